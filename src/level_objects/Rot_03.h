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
  fb::Prefab end_part;              // shatter effect
  fb::Material mat;                 // the frozen look, put on this piece and on gg
  fb::Ref<fb::MeshRenderer> gg;     // a second renderer that takes the frozen look and is turned off on shatter
  fb::Ref<Rot_02> rot;              // the bar this piece stops when it freezes
  fb::Ref<fb::MeshRenderer> gg_01;  // turned off on shatter
  fb::Ref<fb::MeshRenderer> gg_02;  // turned off on shatter
  fb::Ref<fb::MeshRenderer> gg_03;  // turned off on shatter
  float ami = 1.0f;                 // this piece's own freeze level: 1 warm, lower is colder
  fb::Ref<fb::SceneObject> mos;     // shown when the frozen piece is touched, hidden when the piece kills

  void onUpdate() override;
  void onTriggerBegin(fb::Collider& other) override;
  void onTriggerStay(fb::Collider& other) override;

 private:
  void Shatter();

  bool once = false;      // the freeze has been applied
  bool sur = false;       // the piece is frozen and safe
  bool die_once = false;  // this piece has dealt a death
};
