#pragma once
#include "platform/object/Component.h"

namespace fb {

// An opacity for everything below this object; nested groups multiply. A group that is not
// interactable (or whose opacity blocks nothing) keeps its buttons from taking presses.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The product of every group's alpha from here up to the canvas.
  static float effectiveAlpha(const SceneObject& object);
  static bool allowsPresses(const SceneObject& object);
};

}  // namespace fb
