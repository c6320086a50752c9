#pragma once
#include "platform/object/Component.h"

// Marks a deadly lava surface in the scene data; the character's own contacts do the killing.
class DIe_Lava : public fb::Component {
 private:
  [[maybe_unused]] bool die_once = false;
};
