#pragma once
#include "platform/graphics/MeshRenderer.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

// A group of four ice pieces on a base that vanish when the character bumps into them; the
// pieces are removed for good a moment later, the base stays behind hidden.
class freeze_box : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<freeze_box>& type);
  // How long the broken pieces stay after the bump before they are removed.
  static constexpr double kRemoveAfter = 1.5;
  fb::Ref<fb::MeshRenderer> box_01;  // a piece of the ice, turned off and later removed on contact
  fb::Ref<fb::MeshRenderer> box_02;  // a piece of the ice, turned off and later removed on contact
  fb::Ref<fb::MeshRenderer> box_03;  // a piece of the ice, turned off and later removed on contact
  fb::Ref<fb::MeshRenderer> box_04;  // a piece of the ice, turned off and later removed on contact
  fb::Ref<fb::MeshRenderer> parent;  // the ice's base, turned off on contact

  void onCollisionBegin(const fb::Collision& contact) override;
  // Destroys the four pieces; runs 1.5 s after each bump, skipping pieces already gone.
  void WaitDie();
};
