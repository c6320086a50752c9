/*
 * Lowers the fillAmount of the lava blocks the beam touches, once on entry and again at each stay
 * callback. Lava_Cube watches that level in its own update and fires the freeze stages, so nothing
 * is shown from here.
 */
#include "level_objects/Lazer_Script.h"

#include "core/GameManager.h"
#include "level_objects/Lava_Cube.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "presentation/TapticManager.h"

Lava_Cube* Lazer_Script::LavaBlockOf(fb::Collider& other) {
  fb::SceneObject& hit = other.object();
  return hit.compareTag("Lava_Saad") ? hit.getComponent<Lava_Cube>() : nullptr;
}

// Entries have no lower bound: only repeated entries take a block below zero.
void Lazer_Script::onTriggerBegin(fb::Collider& other) {
  if (Lava_Cube* lava = LavaBlockOf(other)) lava->fillAmount -= kDrain;
}

void Lazer_Script::onTriggerStay(fb::Collider& other) {
  Lava_Cube* lava = LavaBlockOf(other);
  if (!lava) return;
  if (static_cast<double>(lava->fillAmount) > kPulseAbove && !once) {
    GameManager* game = GameManager::Instance();
    if (game && game->tapticManager) game->tapticManager->Impact(HapticKind::LightImpact, 0.0f, 1);
    once = true;
    engine().log().info("Light Holdooh");
  }
  // The test comes before the subtraction, so the last step may cross the floor: 0.11 becomes
  // 0.09, which is below the block's solid stage at 0.1.
  if (static_cast<double>(lava->fillAmount) > kHoldAbove) lava->fillAmount -= kDrain;
}

void Lazer_Script::describe(fb::TypeBuilder<Lazer_Script>& type) { type.name("Lazer_Script"); }
