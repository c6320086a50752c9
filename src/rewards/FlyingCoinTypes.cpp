/*
 * Enters the spreader and its coin in the engine's type registry, tying each name string to a
 * member so that it can be set or called by name.
 */
#include "rewards/FlyingCoinTypes.h"

#include "platform/loop/Engine.h"
#include "rewards/SpreadCollectable.h"
#include "rewards/UICoin.h"

void registerFlyingCoinTypes(fb::Engine& engine) {
  fb::TypeRegistry& types = engine.types();
  types.add<SpreadCollectable>("SpreadCollectable")
      .field("spawnObject", &SpreadCollectable::spawnObject)
      .field("targetObject", &SpreadCollectable::targetObject)
      .field("spreadRangeX", &SpreadCollectable::spreadRangeX)
      .field("spreadRangeY", &SpreadCollectable::spreadRangeY)
      .field("speed", &SpreadCollectable::speed)
      .field("spreadSpeed", &SpreadCollectable::spreadSpeed)
      .field("startSize", &SpreadCollectable::startSize)
      .field("spawnCount", &SpreadCollectable::spawnCount)
      .method("Spawn", &SpreadCollectable::Spawn);
  // Spread is entered as a plain method and WaitForSend as a routine; UICoin lists no fields.
  types.add<UICoin>("UICoin").method("Spread", &UICoin::Spread).routine("WaitForSend", &UICoin::WaitForSend);
}
