#pragma once
#include "platform/graphics/MeshRenderer.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class SceneObject;
}

// The lava fader: as the character passes, two lava blocks fade out together, their lava
// particles stop and the objects around them are cleared away.
class Hide_Dude : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Hide_Dude>& type);
  fb::Ref<fb::MeshRenderer> obj_01;  // a lava block's renderer to fade out
  fb::Ref<fb::MeshRenderer> obj_02;  // the other lava block's renderer to fade out
  fb::Ref<fb::SceneObject> Mos;      // hidden at the contact
  fb::Ref<fb::SceneObject> Mos_01;   // hidden at the contact
  // Optional: cleared only when assigned.
  fb::Ref<fb::SceneObject> no_01;
  fb::Ref<fb::SceneObject> no_02;  // optional; hidden at the contact
  fb::Ref<fb::SceneObject> no_03;  // optional; hidden at the contact
  fb::Ref<fb::SceneObject> no_04;  // optional; hidden at the contact
  fb::Ref<fb::SceneObject> no_05;  // optional; hidden at the contact

  void onTriggerBegin(fb::Collider& other) override;

  // Fades both renderers towards aValue over aTime seconds, each keeping its own colour,
  // and holds them there as long again, so both end exactly on aValue.
  fb::Routine Fade(fb::Ref<fb::MeshRenderer> first, fb::Ref<fb::MeshRenderer> second, float aValue, float aTime);

 private:
  static void HideParticles(const fb::Ref<fb::MeshRenderer>& block);
};
