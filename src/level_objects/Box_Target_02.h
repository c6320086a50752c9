#pragma once
#include "platform/graphics/MeshRenderer.h"
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"

namespace fb {
class Collider;
class SceneObject;
}  // namespace fb
class Player;

// A box that stands on the track, usually behind a barrier. The beam freezes it in three
// stages: warm it kills the character, chilled it knocks the character back, brittle it
// shatters.
class Box_Target_02 : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Box_Target_02>& type);
  // The freeze stages: each fires once, the first time fillAmount falls below its level.
  static constexpr float kChilledBelow = 0.8f;
  static constexpr float kColdBelow = 0.5f;
  static constexpr float kBrittleBelow = 0.3f;
  // The beam's drain each physics step while it stays, down to the floor (held, the beam
  // leaves a standing box brittle but no colder), and its bite on entering, which has none.
  static constexpr float kDrainFloor = 0.2f;
  static constexpr float kDrainPerStep = 0.025f;
  static constexpr float kEntryBite = 0.02f;
  float fillAmount = 0.0f;               // freeze level: 1 warm, lower is colder; only the beam lowers it
  fb::Ref<fb::SceneObject> freezing_01;  // frost overlay shown at the first stage
  fb::Ref<fb::SceneObject> freezing_02;  // frost overlay shown at the second stage
  fb::Ref<fb::SceneObject> freezing_03;  // frost overlay of the brittle stage; without it the box never turns brittle
  fb::Prefab new_winter;                 // the respawn timer spawned on a knock-back (it carries a Move_Ins_02)
  float force = 0.0f;                    // strength of the knock-back impulse on the character
  // Stands for the whole box group: the respawn timer starts where it is, the respawn hides it.
  fb::Ref<fb::SceneObject> my_parent;
  fb::Ref<fb::SceneObject> full_lava;  // hidden when the box shatters
  fb::Ref<fb::SceneObject> partic;     // the warm box's particle effect, hidden at the first stage
  fb::Ref<fb::MeshRenderer> bla_01;    // a piece of the box, turned off when it shatters
  fb::Ref<fb::MeshRenderer> bla_02;    // a piece of the box, turned off when it shatters
  fb::Ref<fb::MeshRenderer> bla_03;    // a piece of the box, turned off when it shatters
  fb::Ref<fb::MeshRenderer> bla_04;    // a piece of the box, turned off when it shatters

  void onUpdate() override;
  void onTriggerBegin(fb::Collider& other) override;
  void onTriggerStay(fb::Collider& other) override;

 private:
  void BelowZero();
  void StageCheck();
  void Shatter();
  void KnockBack(Player& player, fb::Collider& other);

  bool surve = false;     // chilled: the box knocks the character back instead of killing
  bool die_once = false;  // this box has already dealt a death
  bool cube_des = false;  // frozen solid: a contact shatters the box
  bool once = false;      // the below-zero crackle has fired
  bool once_01 = false;   // the first stage has fired
  bool once_02 = false;   // the second stage has fired
  bool once_03 = false;   // the brittle stage has fired
};
