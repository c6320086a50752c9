/*
 * Registers the three components of the game's core with the type registry, pairing a text name
 * with a member pointer for each field. registerGameTypes calls it, ahead of the other folders'
 * registrations. The text name and the C++ member are tied only by these pairs, so renaming a
 * member does not change the name it is registered under.
 */
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/PanelManager.h"
#include "core/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ControllerFollowFinger.h"
#include "player/Player.h"

void registerCoreTypes(fb::TypeRegistry& types) {
  // The managers are collected from the object at creation, so only the scene's own
  // references are fields.
  types.add<GameManager>("GameManager")
      .field("camera_dude", &GameManager::camera_dude)
      .field("camera_dude_02", &GameManager::camera_dude_02)
      .field("target", &GameManager::target)
      .field("player", &GameManager::player)
      .field("hud_dude", &GameManager::hud_dude)
      .field("horder", &GameManager::horder);
  // Only the panel references are fields; the queue of early requests and the shown-once flag are
  // run-time state and start fresh with each component.
  types.add<PanelManager>("PanelManager")
      .field("homePanel", &PanelManager::homePanel)
      .field("hudPanel", &PanelManager::hudPanel)
      .field("levelCompletePanel", &PanelManager::levelCompletePanel)
      .field("gameOverPanel", &PanelManager::gameOverPanel)
      .field("chestPanel", &PanelManager::chestPanel);
  types.add<SceneLoader>("SceneLoader")
      .field("loadingScreen", &SceneLoader::loadingScreen)
      .field("canvasGroup", &SceneLoader::canvasGroup)
      .field("loadingProgressText", &SceneLoader::loadingProgressText)
      .field("loadingSlider", &SceneLoader::loadingSlider);
}
