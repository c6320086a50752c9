#pragma once
#include "platform/graphics/MeshRenderer.h"
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"

namespace fb {
class Collider;
class SceneObject;
}  // namespace fb
class Rot;

// A piece of a Rot bar. The beam on it lowers the bar's shared freeze level; cold enough,
// the bar stops and takes the frozen look. A turning bar kills the character, a frozen one
// shatters once when the character runs into it.
class Rot_01 : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Rot_01>& type);
  // A piece freezes the first time the level is below kFreezesBelow; the beam drains it
  // each physics step while above the floor. Both compare in double precision.
  static constexpr double kFreezesBelow = 0.2;
  static constexpr double kDrainFloor = 0.1;
  static constexpr float kDrainPerStep = 0.04f;
  fb::Prefab end_part;
  fb::Material mat;
  fb::Ref<Rot> rot;
  fb::Ref<Rot_01> nog;
  fb::Ref<fb::MeshRenderer> gg_01;
  fb::Ref<fb::MeshRenderer> gg_02;
  fb::Ref<fb::MeshRenderer> gg_03;
  fb::Ref<fb::SceneObject> but_01;
  fb::Ref<fb::SceneObject> but_02;
  bool once_dude = false;

  void onUpdate() override;
  void onTriggerBegin(fb::Collider& other) override;
  void onTriggerStay(fb::Collider& other) override;

 private:
  void Shatter();
  void ShowPieces(bool shown);

  bool sur = false;
  bool die_once = false;
  bool once = false;
};
