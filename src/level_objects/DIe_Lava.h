#pragma once
#include "platform/object/Component.h"

// Marks a deadly lava surface in the scene data; the character's own contacts do the killing.
class DIe_Lava : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<DIe_Lava>& type);

 private:
  [[maybe_unused]] bool die_once = false;
};
