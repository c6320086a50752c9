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
  fb::Prefab end_part;              // shatter effect spawned when the frozen piece is touched
  fb::Material mat;                 // the frozen look, put on this piece and its partner
  fb::Ref<Rot> rot;                 // the bar whose freeze level this piece lowers and reads
  fb::Ref<Rot_01> nog;              // the partner piece of the same bar
  fb::Ref<fb::MeshRenderer> gg_01;  // a part of the bar, turned off when it shatters
  fb::Ref<fb::MeshRenderer> gg_02;  // a part of the bar, turned off when it shatters
  fb::Ref<fb::MeshRenderer> gg_03;  // a part of the bar, turned off when it shatters
  fb::Ref<fb::SceneObject> but_01;  // shards shown when the frozen bar is touched, hidden when the bar kills
  fb::Ref<fb::SceneObject> but_02;  // shards shown when the frozen bar is touched, hidden when the bar kills
  bool once_dude = false;           // the frozen piece has shattered

  void onUpdate() override;
  void onTriggerBegin(fb::Collider& other) override;
  void onTriggerStay(fb::Collider& other) override;

 private:
  void Shatter();
  void ShowPieces(bool shown);

  bool sur = false;       // the bar is frozen and safe
  bool die_once = false;  // this piece (or its partner) has dealt a death
  bool once = false;      // the freeze has been applied
};
