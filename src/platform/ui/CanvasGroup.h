#pragma once
#include "platform/object/Component.h"

namespace fb {

// An opacity for everything below this object; nested groups multiply. A group that is not
// interactable (or whose opacity blocks nothing) keeps its buttons from taking presses.
// A switched-off group has no effect, as if it were not there.
class CanvasGroup : public Component {
 public:
  static void describe(TypeBuilder<CanvasGroup>& type);
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The product of every group's alpha from here up to the canvas, kept within 0..1.
  static float effectiveAlpha(const SceneObject& object);
  // Every group above lets presses through: interactable and blocking raycasts.
  static bool allowsPresses(const SceneObject& object);
  // Every group above is interactable (what decides a button's disabled look).
  static bool allowsInteraction(const SceneObject& object);
};

}  // namespace fb
