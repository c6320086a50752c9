/*
 * Registers the laser marker and its single scene reference, without any behaviour.
 */
#include "level_objects/Lazer_Dude.h"

#include "platform/object/TypeBuilder.h"

void Lazer_Dude::describe(fb::TypeBuilder<Lazer_Dude>& type) { type.name("Lazer_Dude").field("hit", &Lazer_Dude::hit); }
