/*
 * Gives the group its type name; there are no fields to describe.
 */
#include "platform/graphics/RendererGroup.h"

#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

namespace fb {

void RendererGroup::describe(TypeBuilder<RendererGroup>& type) { type.name("RendererGroup"); }

}  // namespace fb
