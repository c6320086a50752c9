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
  bool up = false;                  // lay freeze_up pieces (when down is clear)
  bool down = false;                // lay freeze_down pieces; takes precedence over up
  fb::Ref<fb::SceneObject> target;  // end marker; its height and place along the track are the slide's goal
  bool move = false;                // the slide is carrying the character
  fb::Ref<fb::SceneObject> player;  // the character's object, recorded on entry
  float speed = 0.0f;               // gliding speed in units per second
  float winterDuration = 0.0f;      // seconds between two ice pieces
  fb::Prefab freeze_down;           // the ice piece laid when down is chosen
  fb::Prefab freeze_up;             // the ice piece laid when up is chosen

  void onTriggerBegin(fb::Collider& other) override;
  void onUpdate() override;

 private:
  fb::Vec3 Goal() const;
  void Glide();
  void LayTrail(Player& rider);
  void Arrive(Player& rider);
  const fb::Prefab* TrailPiece() const;

  float winterTimer = 0.0f;  // seconds since the last ice piece
};
