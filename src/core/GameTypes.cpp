#include "core/GameTypes.h"

#include "platform/loop/Engine.h"

void registerGameTypes(fb::Engine& engine) { (void)engine; }
