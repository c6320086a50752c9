#pragma once
#include "platform/object/Component.h"

// A single ice piece that vanishes when the character bumps into it.
class winter_box : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<winter_box>& type);
  void onCollisionBegin(const fb::Collision& contact) override;
};
