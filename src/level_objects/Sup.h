#pragma once
#include <vector>

#include "platform/graphics/MeshRenderer.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"
#include "platform/physics/Collider.h"

// A wall that lets the character through: its collider goes off at the touch and each of
// its pieces fades out over a second.
class Sup : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Sup>& type);
  std::vector<fb::Ref<fb::MeshRenderer>> had;  // the wall pieces to fade out
  fb::Ref<fb::BoxCollider> box;                // the wall's collider, switched off at the contact

  void onTriggerBegin(fb::Collider& other) override;

  // Fades one renderer towards aValue over aTime seconds. It stops while t is still below
  // 1, so the last alpha written is close to aValue but never aValue itself.
  fb::Routine Fade(fb::Ref<fb::MeshRenderer> renderer, float aValue, float aTime);
};
