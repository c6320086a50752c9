#pragma once
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"

namespace fb {
class Collider;
class SceneObject;
}  // namespace fb
class Player;

// A box that slides back and forth across the track between two markers. The beam freezes
// it in stages that slow it down and finally stop it; warm it kills the character, chilled
// it knocks the character back (and a respawn timer later replaces the whole group), frozen
// solid it shatters.
class Box_Target : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Box_Target>& type);
  // The freeze stages: each fires once, the first time fillAmount falls below its level.
  static constexpr float kChilledBelow = 0.8f;
  static constexpr float kColdBelow = 0.5f;
  static constexpr float kHaltedBelow = 0.3f;
  static constexpr float kSolidBelow = 0.1f;
  // The beam's drain each physics step while it stays, down to the floor: the beam alone
  // leaves a little warmth and never takes the box much below the solid stage.
  static constexpr float kDrainFloor = 0.08f;
  static constexpr float kDrainPerStep = 0.028f;
  float fillAmount = 0.0f;               // freeze level: 1 warm, lower is colder; only the beam lowers it
  fb::Ref<fb::SceneObject> freezing_01;  // frost overlay shown at the first stage
  fb::Ref<fb::SceneObject> freezing_02;  // frost overlay shown at the second stage
  fb::Ref<fb::SceneObject> freezing_03;  // frost overlay shown at the third stage
  fb::Ref<fb::SceneObject> freezing_04;  // frost overlay shown at the solid stage
  fb::Ref<fb::SceneObject> right;        // one end of the patrol
  fb::Ref<fb::SceneObject> left;         // the other end of the patrol
  float speed = 0.0f;                    // patrol speed in units per second; each stage slows it
  bool stop = false;                     // the box no longer moves; set at the solid stage
  fb::Prefab part;                       // effect spawned at the solid stage
  bool surve = false;                    // chilled: the box knocks the character back instead of killing
  bool cube_des = false;                 // frozen solid: a contact shatters the box
  bool die_once = false;                 // this box has already dealt a death
  fb::Prefab new_winter;                 // the respawn timer spawned on a knock-back (it carries a Winter_Bla2)
  // Stands for the whole box group: the respawn timer starts where it is, the respawn hides it.
  fb::Ref<fb::SceneObject> my_parent;
  float force = 0.0f;               // strength of the knock-back impulse on the character
  bool new_cube = false;            // a fresh copy still speeding up from rest
  float ins_speed = 0.0f;           // speed a fresh copy gains per second, in units per second
  fb::Ref<fb::SceneObject> partic;  // the warm box's particle effect, hidden at the first stage

  void onStart() override;
  void onUpdate() override;
  void onTriggerBegin(fb::Collider& other) override;
  void onTriggerStay(fb::Collider& other) override;

 private:
  void SpeedUp();
  void StageCheck();
  void SolidStage();
  void Patrol();
  void Shatter();
  void KnockBack(Player& player, fb::Collider& other);

  bool right_bol = false;  // heading for right
  bool left_bol = false;   // heading for left
  int random = 0;          // the start-side roll: 1 heads for left, 0 for right
  bool once = false;       // the solid stage has fired
  bool once_10 = false;    // the first stage has fired
  bool once_11 = false;    // the second stage has fired
  bool once_12 = false;    // the third stage has fired
};
