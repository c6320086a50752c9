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
  // The beam's drain each physics step while it stays, down to the floor.
  static constexpr float kDrainFloor = 0.08f;
  static constexpr float kDrainPerStep = 0.028f;
  float fillAmount = 0.0f;
  fb::Ref<fb::SceneObject> freezing_01;
  fb::Ref<fb::SceneObject> freezing_02;
  fb::Ref<fb::SceneObject> freezing_03;
  fb::Ref<fb::SceneObject> freezing_04;
  fb::Ref<fb::SceneObject> right;
  fb::Ref<fb::SceneObject> left;
  float speed = 0.0f;
  bool stop = false;
  fb::Prefab part;
  bool surve = false;
  bool cube_des = false;
  bool die_once = false;
  fb::Prefab new_winter;
  fb::Ref<fb::SceneObject> my_parent;
  float force = 0.0f;
  bool new_cube = false;
  float ins_speed = 0.0f;
  fb::Ref<fb::SceneObject> partic;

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

  bool right_bol = false;
  bool left_bol = false;
  int random = 0;
  bool once = false;
  bool once_10 = false;
  bool once_11 = false;
  bool once_12 = false;
};
