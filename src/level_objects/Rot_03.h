#pragma once
#include "platform/graphics/MeshRenderer.h"
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"

namespace fb {
class Collider;
class SceneObject;
}  // namespace fb
class Rot_02;

// A piece of a Rot_02 bar with a freeze level of its own. Frozen, it stops the bar and
// shatters at every contact; still warm, it kills the character once.
class Rot_03 : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Rot_03>& type);
  // A piece freezes the first time the level is below kFreezesBelow; the beam drains it
  // each physics step while above the floor. Both compare in double precision.
  static constexpr double kFreezesBelow = 0.2;
  static constexpr double kDrainFloor = 0.1;
  static constexpr float kDrainPerStep = 0.04f;
  fb::Prefab end_part;
  fb::Material mat;
  fb::Ref<fb::MeshRenderer> gg;
  fb::Ref<Rot_02> rot;
  fb::Ref<fb::MeshRenderer> gg_01;
  fb::Ref<fb::MeshRenderer> gg_02;
  fb::Ref<fb::MeshRenderer> gg_03;
  float ami = 1.0f;
  fb::Ref<fb::SceneObject> mos;

  void onUpdate() override;
  void onTriggerBegin(fb::Collider& other) override;
  void onTriggerStay(fb::Collider& other) override;

 private:
  void Shatter();

  bool once = false;
  bool sur = false;
  bool die_once = false;
};
