/*
 * Throws out a burst of coins by copying a template under this object and leaves the movement to
 * the copies, which read their target, ranges and speeds back from here.
 */
#include "rewards/SpreadCollectable.h"

#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void SpreadCollectable::onCreate() {
  fb::Random& random = engine().random();
  // The upper bound is excluded, so 8 or 9. UICoin::Fly multiplies it by the frame time: at 8, a
  // 0.02 s frame closes 16% of the remaining way.
  speed = random.range(8, 10);
  spreadSpeed = random.range(2, 4);
}

void SpreadCollectable::Spawn() {
  fb::SceneObject* original = spawnObject.root.get();
  if (!original) return;
  // Up to and including spawnCount.
  for (int i = 0; i <= spawnCount; ++i) {
    fb::SceneObject* coin = scene().instantiate(*original, object().position(), fb::identityRotation());
    // A coin looks for its spreader among its parents when it starts; without one it would neither
    // burst nor fly.
    if (coin) coin->setParent(&object(), true);
  }
}

void SpreadCollectable::describe(fb::TypeBuilder<SpreadCollectable>& type) {
  type.name("SpreadCollectable")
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
}
