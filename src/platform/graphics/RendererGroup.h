#pragma once
#include "platform/object/Component.h"

namespace fb {

class SceneObject;

// Stands for every renderer below its object, the way a skinned body stands for its parts:
// switching it off hides them all at once while the objects stay where they are.
class RendererGroup : public Component {
 public:
  static void describe(TypeBuilder<RendererGroup>& type);
};

}  // namespace fb
