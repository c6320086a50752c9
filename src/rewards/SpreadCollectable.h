#pragma once
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}

// Pays coins out on screen: a burst of coin sprites springs out around this spreader, then
// each flies to the target icon. Purely a show; the caller puts the coins in the wallet.
class SpreadCollectable : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<SpreadCollectable>& type);
  fb::Prefab spawnObject;  // the coin sprite, carrying a UICoin
  // Where the coins fly; its animator has a "CollectableScale" state for each arrival.
  fb::Ref<fb::SceneObject> targetObject;
  int spreadRangeX = 0;  // reach of the burst across, in the spreader's local units
  int spreadRangeY = 0;  // reach of the burst up and down, in the spreader's local units
  // Both drawn at creation, whatever the scene says, and shared by all coins of this spreader.
  int speed = 8;
  int spreadSpeed = 2;  // speed factor of the burst; drawn 2 or 3
  float startSize = 1;  // uniform scale of a new coin
  // A burst makes spawnCount + 1 coins.
  int spawnCount = 0;

  void Spawn();

  void onCreate() override;
};
