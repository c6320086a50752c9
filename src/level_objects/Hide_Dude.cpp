/*
 * Answers the player's touch by fading two blocks to clear and switching off a set of linked
 * objects at once. The fade runs on as a routine over later frames, while everything else is
 * hidden within the same call. References left unset are skipped throughout.
 */
#include "level_objects/Hide_Dude.h"

#include "level_objects/Lava_Cube.h"
#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace {

constexpr float kFadeTime = 0.5f;

void hide(const fb::Ref<fb::SceneObject>& o) {
  if (o) o->setActive(false);
}

void setAlpha(const fb::Ref<fb::MeshRenderer>& r, float alpha) {
  if (r) r->material.color.a = alpha;
}

float alphaOf(const fb::Ref<fb::MeshRenderer>& r) { return r ? r->material.color.a : 0.0f; }

}  // namespace

// No once-guard: each touch starts another fade alongside any still running.
void Hide_Dude::onTriggerBegin(fb::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  startRoutine(Fade(obj_01, obj_02, 0.0f, kFadeTime));
  hide(Mos);
  hide(Mos_01);
  HideParticles(obj_01);
  HideParticles(obj_02);
  hide(no_01);
  hide(no_02);
  hide(no_03);
  hide(no_04);
  hide(no_05);
}

void Hide_Dude::HideParticles(const fb::Ref<fb::MeshRenderer>& block) {
  if (!block) return;
  if (auto* lava = block->object().getComponent<Lava_Cube>()) hide(lava->partic);
}

// The references are taken by value because the routine outlives the call that starts it and needs
// its own copies.
fb::Routine Hide_Dude::Fade(fb::Ref<fb::MeshRenderer> first, fb::Ref<fb::MeshRenderer> second, float aValue,
                            float aTime) {
  // Read once as the fade begins, so a fade started midway goes on from the alpha it finds, such
  // as 0.4, instead of from 1.
  const float a1 = alphaOf(first);
  const float a2 = alphaOf(second);
  // Runs on to t = 2 rather than 1: the clamped lerp holds the target for the second half.
  for (float t = 0.0f; t < 2.0f; t += engine().time().deltaTime() / aTime) {
    if (!first && !second) co_return;
    // With aTime 0.5 and frames of 0.1 s, t grows by 0.2 a frame: an alpha of 1 goes 1, 0.8, 0.6
    // and reaches 0 after 0.5 s, and the loop ends after about 1 s.
    setAlpha(first, fb::lerp(a1, aValue, t));
    setAlpha(second, fb::lerp(a2, aValue, t));
    co_await fb::NextFrame{};
  }
}

void Hide_Dude::describe(fb::TypeBuilder<Hide_Dude>& type) {
  type.name("Hide_Dude")
      .field("obj_01", &Hide_Dude::obj_01)
      .field("obj_02", &Hide_Dude::obj_02)
      .field("Mos", &Hide_Dude::Mos)
      .field("Mos_01", &Hide_Dude::Mos_01)
      .field("no_01", &Hide_Dude::no_01)
      .field("no_02", &Hide_Dude::no_02)
      .field("no_03", &Hide_Dude::no_03)
      .field("no_04", &Hide_Dude::no_04)
      .field("no_05", &Hide_Dude::no_05)
      // It stands beside the track, not in the runner's way.
      .piece({.kind = "lava fader"});
}
