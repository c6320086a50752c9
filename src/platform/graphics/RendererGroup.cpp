#include "platform/graphics/RendererGroup.h"

#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

namespace fb {

bool RendererGroup::allowsDrawing(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* group = dynamic_cast<const RendererGroup*>(c.get());
      if (group && !group->enabled()) return false;
    }
  }
  return true;
}

void RendererGroup::describe(TypeBuilder<RendererGroup>& type) { type.name("RendererGroup"); }

}  // namespace fb
