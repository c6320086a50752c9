#include "level_objects/DIe_Lava.h"
