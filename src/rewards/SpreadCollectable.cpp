/*
 * Rolls one pair of speeds per spreader at creation, then on request clones the coin prefab at the
 * spreader's position, parented to it so that each coin can find its spreader.
 */
#include "rewards/SpreadCollectable.h"

#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

void SpreadCollectable::onCreate() {
  fb::Random& random = engine().random();
  speed = random.range(8, 10);
  spreadSpeed = random.range(2, 4);
}

void SpreadCollectable::Spawn() {
  fb::SceneObject* original = spawnObject.root.get();
  if (!original) return;
  // Up to and including spawnCount.
  for (int i = 0; i <= spawnCount; ++i) {
    fb::SceneObject* coin = scene().instantiate(*original, object().position(), fb::identityRotation());
    if (coin) coin->setParent(&object(), true);
  }
}
