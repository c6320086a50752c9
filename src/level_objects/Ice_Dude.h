#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}
class Player;

// An ice slide: takes the character that runs into it, glides it with gravity off to the
// height and depth of the end marker (its own x stays), lays a trail of ice behind it and
// gives it back its gravity and its run at the end.
class Ice_Dude : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Ice_Dude>& type);
  bool up = false;
  bool down = false;
  fb::Ref<fb::SceneObject> target;
  bool move = false;
  fb::Ref<fb::SceneObject> player;
  float speed = 0.0f;
  float winterDuration = 0.0f;
  fb::Prefab freeze_down;
  fb::Prefab freeze_up;

  void onTriggerBegin(fb::Collider& other) override;
  void onUpdate() override;

 private:
  fb::Vec3 Goal() const;
  void Glide();
  void LayTrail(Player& rider);
  void Arrive(Player& rider);
  const fb::Prefab* TrailPiece() const;

  float winterTimer = 0.0f;
};
