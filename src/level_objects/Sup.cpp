/*
 * On the character's touch the blocking collider goes off at once, and one Fade routine is started
 * for each wall piece that is set, so the pieces fade side by side over the following frames.
 */
#include "level_objects/Sup.h"

#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

namespace {

constexpr float kFadeTime = 1.0f;

}  // namespace

// Nothing marks the wall as faded: another touch starts the fades again from where the
// alphas stand.
void Sup::onTriggerBegin(fb::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (box) box->setEnabled(false);
  for (const fb::Ref<fb::MeshRenderer>& piece : had) {
    if (piece) startRoutine(Fade(piece, 0.0f, kFadeTime));
  }
}

fb::Routine Sup::Fade(fb::Ref<fb::MeshRenderer> renderer, float aValue, float aTime) {
  const float a = renderer->material.color.a;
  // With aTime 1 and frames of 0.25 s, alpha is written at t 0, 0.25, 0.5 and 0.75.
  for (float t = 0.0f; t < 1.0f; t += engine().time().deltaTime() / aTime) {
    // The piece may be destroyed between frames, so it is tested after each wait.
    if (!renderer) co_return;
    fb::Color& color = renderer->material.color;
    color.a = fb::lerp(a, aValue, t);
    co_await fb::NextFrame{};
  }
}

void Sup::describe(fb::TypeBuilder<Sup>& type) {
  type.name("Sup").field("had", &Sup::had).field("box", &Sup::box).piece({.kind = "fading wall", .inWay = true});
}
