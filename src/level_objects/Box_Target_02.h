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
  // The beam's drain each physics step while it stays, down to the floor, and its bite on
  // entering, which has none.
  static constexpr float kDrainFloor = 0.2f;
  static constexpr float kDrainPerStep = 0.025f;
  static constexpr float kEntryBite = 0.02f;
  float fillAmount = 0.0f;
  fb::Ref<fb::SceneObject> freezing_01;
  fb::Ref<fb::SceneObject> freezing_02;
  fb::Ref<fb::SceneObject> freezing_03;
  fb::Prefab new_winter;
  float force = 0.0f;
  fb::Ref<fb::SceneObject> my_parent;
  fb::Ref<fb::SceneObject> full_lava;
  fb::Ref<fb::SceneObject> partic;
  fb::Ref<fb::MeshRenderer> bla_01;
  fb::Ref<fb::MeshRenderer> bla_02;
  fb::Ref<fb::MeshRenderer> bla_03;
  fb::Ref<fb::MeshRenderer> bla_04;

  void onUpdate() override;
  void onTriggerBegin(fb::Collider& other) override;
  void onTriggerStay(fb::Collider& other) override;

 private:
  void BelowZero();
  void StageCheck();
  void Shatter();
  void KnockBack(Player& player, fb::Collider& other);

  bool surve = false;
  bool die_once = false;
  bool cube_des = false;
  bool once = false;
  bool once_01 = false;
  bool once_02 = false;
  bool once_03 = false;
};
