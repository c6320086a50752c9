#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class MeshRenderer;
}

// Scrolls a surface's texture along its second axis with the game clock.
class Move_Texture : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Move_Texture>& type);
  float scrollSpeed = 0.1f;  // texture offset gained per second along the texture's second axis

  void onStart() override;
  void onUpdate() override;

 private:
  fb::Ref<fb::MeshRenderer> rend;  // the renderer on the same object, found when first active
};
