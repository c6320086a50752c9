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
  int spreadRangeX = 0;
  int spreadRangeY = 0;
  // Both drawn at creation, whatever the scene says, and shared by all coins of this spreader.
  int speed = 8;
  int spreadSpeed = 2;
  float startSize = 1;
  // A burst makes spawnCount + 1 coins.
  int spawnCount = 0;

  void Spawn();

  void onCreate() override;
};
