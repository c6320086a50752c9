#include "progress/LevelSlider.h"

#include "core/GameManager.h"
#include "platform/math/Math.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/Image.h"

void LevelSlider::onUpdate() {
  // Measured in the first frame both exist, whatever the state, and never again.
  if (CheckTargetsExist() && !once) {
    totalDistance = DistanceToTarget();
    once = true;
  }
  GameManager* game = GameManager::Instance();
  if (!game || !game->CheckState(GameState::Play) || !CheckTargetsExist()) return;
  if (fb::Image* bar = fill.get()) bar->fillAmount = Progress();
}

float LevelSlider::Progress() const {
  if (!CheckTargetsExist()) return 0;
  // A start right on the finish line measures 0: the bar stays empty rather than divide by it.
  if (!(totalDistance > 0)) return 0;
  const float progress = 1 - DistanceToTarget() / totalDistance;
  return progress > 0 ? progress : 0;
}

bool LevelSlider::CheckTargetsExist() const {
  GameManager* game = GameManager::Instance();
  return player && game && game->target;
}

float LevelSlider::DistanceToTarget() const {
  return fb::distance(player->position(), GameManager::Instance()->target->position());
}

void LevelSlider::describe(fb::TypeBuilder<LevelSlider>& type) {
  type.name("LevelSlider").field("player", &LevelSlider::player).field("fill", &LevelSlider::fill);
}
