/*
 * Registers the lava puddle's type name and piece traits; no contact is handled here.
 */
#include "level_objects/DIe_Lava.h"

#include "platform/object/TypeBuilder.h"

void DIe_Lava::describe(fb::TypeBuilder<DIe_Lava>& type) {
  type.name("DIe_Lava")
      .piece({.kind = "lava puddle", .inWay = true, .warm = true, .flat = true, .sceneryOffTrack = true});
}
