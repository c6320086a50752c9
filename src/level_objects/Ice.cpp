/*
 * Registers the ice marker's two scene values by name; it has no per-frame work.
 */
#include "level_objects/Ice.h"

#include "platform/object/TypeBuilder.h"

void Ice::describe(fb::TypeBuilder<Ice>& type) {
  type.name("Ice").field("speed", &Ice::speed).field("move", &Ice::move);
}
