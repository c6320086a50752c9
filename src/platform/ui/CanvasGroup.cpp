/*
 * Works out what the groups on an object and its ancestors do to it. Each query starts from a
 * neutral value, 1 or true, and folds in one enabled group after another on the walk up the
 * parents, so an object with no groups gets the neutral value back. Nothing is cached: a changed
 * field counts at the next call.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/math/Math.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

namespace fb {

namespace {

// Every switched-on group on the object and above it, nearest first.
template <class Visit>
void forEachGroup(const SceneObject& object, Visit visit) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (const auto& c : o->components())
      if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) visit(*g);
}

}  // namespace

float CanvasGroup::effectiveAlpha(const SceneObject& object) {
  float a = 1.0f;
  // Each factor is clamped before it is multiplied, so an alpha of 3 above one of 0.5 gives 0.5,
  // not 1.5.
  forEachGroup(object, [&](const CanvasGroup& g) { a *= clamp01(g.alpha); });
  return a;
}

bool CanvasGroup::allowsPresses(const SceneObject& object) {
  bool allowed = true;
  forEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable && g.blocksRaycasts; });
  return allowed;
}

bool CanvasGroup::allowsInteraction(const SceneObject& object) {
  bool allowed = true;
  forEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
  return allowed;
}

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& type) {
  type.name("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace fb
