#include "level_objects/Lazer_Dude.h"
