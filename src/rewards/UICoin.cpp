/*
 * Carries one coin through two timed phases. onStart finds the spreader among the parents and
 * starts WaitForSend, which sets the spread point and, after its first wait, clears isSpread;
 * onLateUpdate reads that flag to choose between Spread and Fly. The routine keeps time while the
 * frame callback does the moving, so the arrival effects come by the clock, not by distance.
 */
#include "rewards/UICoin.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "presentation/HapticKind.h"
#include "presentation/SoundManager.h"
#include "presentation/TapticManager.h"
#include "rewards/SpreadCollectable.h"

namespace {
// The two waits of randomDelay take at most 2 s together, so the coin outlasts its arrival
// effects.
constexpr double kLifetime = 2.5;
}

void UICoin::onStart() {
  fb::SceneObject& self = object();
  fb::Random& random = engine().random();
  spreadCollectable = self.getComponentInParent<SpreadCollectable>();
  euler = self.eulerAngles();
  euler.z = random.range(0.0f, 360.0f);
  self.setEulerAngles(euler);
  randomDelay = random.range(0.8f, 1.0f);
  SpreadCollectable* spreader = spreadCollectable.get();
  if (spreader && spreader->targetObject) animator = spreader->targetObject->getComponent<fb::Animator>();
  const float size = spreader ? spreader->startSize : 1.0f;
  self.setLocalScale(fb::Vec3(size));
  startRoutine("WaitForSend");
}

fb::Routine UICoin::WaitForSend() {
  fb::SceneObject& self = object();
  // Booked before the spreader is checked, so that a coin without one is removed too.
  scene().destroy(self, kLifetime);
  SpreadCollectable* spreader = spreadCollectable.get();
  if (!spreader) co_return;
  self.setParent(&spreader->object(), true);
  fb::Random& random = engine().random();
  const fb::Vec3 local = self.localPosition();
  const int a = random.range(-spreader->spreadRangeX, spreader->spreadRangeX);
  const int b = random.range(-spreader->spreadRangeY, spreader->spreadRangeY);
  spreadPositon = fb::Vec3(local.x + static_cast<float>(a), local.y + static_cast<float>(b), local.z);

  co_await fb::Wait{randomDelay};
  spreader = spreadCollectable.get();
  fb::SceneObject* target = spreader ? spreader->targetObject.get() : nullptr;
  // Under the target, local zero is the target's own place, which Fly heads for; with no target
  // the coin stays under the spreader and closes on that instead.
  if (target) self.setParent(target, true);
  isSpread = false;

  co_await fb::Wait{randomDelay};
  if (fb::Animator* anim = animator.get()) anim->play("CollectableScale");
  GameManager* game = GameManager::Instance();
  if (game && game->tapticManager) game->tapticManager->Impact(HapticKind::LightImpact, 0, 1);
  if (game && game->soundManager) game->soundManager->Play("CoinTick");
}

void UICoin::onLateUpdate() {
  SpreadCollectable* spreader = spreadCollectable.get();
  if (!spreader) return;
  if (isSpread) {
    Spread();
    return;
  }
  Fly(engine().time().deltaTime());
}

void UICoin::Spread() {
  SpreadCollectable* spreader = spreadCollectable.get();
  if (!spreader) return;
  const float t = engine().time().deltaTime();
  fb::SceneObject& self = object();
  // Covers a fraction of what is left each frame, so the coin slows as it nears the point.
  self.setLocalPosition(fb::lerp(self.localPosition(), spreadPositon, t * static_cast<float>(spreader->spreadSpeed)));
}

// Uses the spreader unchecked: onLateUpdate has already returned if there is none.
void UICoin::Fly(float t) {
  const float factor = t * static_cast<float>(spreadCollectable->speed);
  fb::SceneObject& self = object();
  self.setLocalPosition(fb::lerp(self.localPosition(), fb::Vec3(0.0f), factor));
  self.setLocalRotation(fb::lerp(self.localRotation(), fb::identityRotation(), factor));
  // Shrinks until the scale has gone below zero, then holds there until removed.
  const fb::Vec3 scale = self.localScale();
  // Takes off one unit a second at any frame rate, so a local scale of 1 lasts about one second.
  if (scale.x >= 0) self.setLocalScale(scale - fb::Vec3(t));
}

void UICoin::describe(fb::TypeBuilder<UICoin>& type) {
  type.name("UICoin").method("Spread", &UICoin::Spread).routine("WaitForSend", &UICoin::WaitForSend);
}
