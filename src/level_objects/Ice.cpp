#include "level_objects/Ice.h"
