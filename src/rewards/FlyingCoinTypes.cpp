/*
 * Enters the coin spreader and its flying coins into the engine's type registry, each with its
 * fields and methods by name. The entries match those in the two classes' own describe functions,
 * ranges included, so a change belongs in both places.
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
      .field("spreadRangeX", &SpreadCollectable::spreadRangeX, fb::FieldRange{0.0, 100000.0})
      .field("spreadRangeY", &SpreadCollectable::spreadRangeY, fb::FieldRange{0.0, 100000.0})
      .field("speed", &SpreadCollectable::speed)
      .field("spreadSpeed", &SpreadCollectable::spreadSpeed)
      .field("startSize", &SpreadCollectable::startSize)
      // Each one is a scene object flying across the screen.
      .field("spawnCount", &SpreadCollectable::spawnCount, fb::FieldRange{0.0, 1000.0})
      .method("Spawn", &SpreadCollectable::Spawn);
  // UICoin::onStart starts its routine by this string, so the two must agree.
  types.add<UICoin>("UICoin").method("Spread", &UICoin::Spread).routine("WaitForSend", &UICoin::WaitForSend);
}
