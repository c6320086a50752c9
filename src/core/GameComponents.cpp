/*
 * Gives the engine what is particular to this game: its component types, its sounds and its
 * haptics. One function does it all in a straight run, taking the type registry and the audio
 * service from the context it is passed and then installing a haptics service there. It keeps no
 * state of its own, so everything it sets up lives with that context.
 */
#include "core/GameComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameOverPanel.h"
#include "core/HUDPanel.h"
#include "core/HomePanel.h"
#include "core/LanguageSwitch.h"
#include "core/LevelCompletePanel.h"
#include "core/OverlayStack.h"
#include "core/PanelManager.h"
#include "core/PauseMenu.h"
#include "core/SceneLoader.h"
#include "core/SettingSwitch.h"
#include "core/SettingsPanel.h"
#include "core/ShopPanel.h"
#include "core/ShopSlot.h"
#include "core/ShopTab.h"
#include "level_objects/BarFrostMarks.h"
#include "level_objects/Box_Target.h"
#include "level_objects/Box_Target_02.h"
#include "level_objects/Coin.h"
#include "level_objects/DIe_Lava.h"
#include "level_objects/Destroy_Dude.h"
#include "level_objects/Hide_Dude.h"
#include "level_objects/Ice.h"
#include "level_objects/Ice_Dude.h"
#include "level_objects/Lava_Cube.h"
#include "level_objects/Lava_Sup.h"
#include "level_objects/Lazer_Dude.h"
#include "level_objects/Lazer_Script.h"
#include "level_objects/Move_Ins_02.h"
#include "level_objects/Rot.h"
#include "level_objects/Rot_01.h"
#include "level_objects/Rot_02.h"
#include "level_objects/Rot_03.h"
#include "level_objects/Sup.h"
#include "level_objects/Tip.h"
#include "level_objects/Tip_02.h"
#include "level_objects/Win_Dude.h"
#include "level_objects/Winter_Bla2.h"
#include "level_objects/WorldSounds.h"
#include "level_objects/freeze_box.h"
#include "level_objects/winter_box.h"
#include "platform/loop/GameContext.h"
#include "platform/object/TypeRegistry.h"
#include "platform/services/DesktopHaptics.h"
#include "player/ControllerFollowFinger.h"
#include "player/ControllerFollowFingerRotate.h"
#include "player/ControllerJoystickSmooth.h"
#include "player/ControllerSwipeDetector.h"
#include "player/ControllerSwipeLogger.h"
#include "player/Movement.h"
#include "player/Player.h"
#include "presentation/CameraShake.h"
#include "presentation/CameraShakeView.h"
#include "presentation/ColorVisionAid.h"
#include "presentation/GameSounds.h"
#include "presentation/HapticKind.h"
#include "presentation/LevelMusic.h"
#include "presentation/LockCameraZ.h"
#include "presentation/Move_Texture.h"
#include "presentation/OutfitManager.h"
#include "presentation/OutfitWearer.h"
#include "presentation/RandomColor.h"
#include "presentation/Rotation.h"
#include "presentation/Skin.h"
#include "presentation/SkinManager.h"
#include "presentation/SoundManager.h"
#include "presentation/TapticManager.h"
#include "progress/CoinManager.h"
#include "progress/FileManager.h"
#include "progress/LevelManager.h"
#include "progress/LevelSlider.h"
#include "progress/ScoreManager.h"
#include "rewards/ChestGate.h"
#include "rewards/ChestPanel.h"
#include "rewards/ChestUI.h"
#include "rewards/Prize.h"
#include "rewards/SpreadCollectable.h"
#include "rewards/UICoin.h"

// A new component needs both its include above and an add line here. The class is passed as a
// template argument and supplies its own static describe, so a forward declaration is not enough.
void registerGameComponents(fb::GameContext& engine) {
  fb::TypeRegistry& types = engine.types();
  // GameManager describes only its scene references as fields. Its managers, such as PanelManager
  // and LevelManager below, are looked up by type on its own object when it is created, so they
  // have no field names to keep in step.
  types.add<GameManager>();
  types.add<PanelManager>();
  types.add<SceneLoader>();
  types.add<LevelManager>();
  types.add<CoinManager>();
  types.add<ScoreManager>();
  types.add<FileManager>();
  types.add<Player>();
  types.add<Movement>();
  types.add<ControllerFollowFinger>();
  types.add<ControllerFollowFingerRotate>();
  types.add<ControllerJoystickSmooth>();
  types.add<ControllerSwipeDetector>();
  types.add<ControllerSwipeLogger>();
  types.add<Box_Target>();
  types.add<Box_Target_02>();
  types.add<Winter_Bla2>();
  types.add<Move_Ins_02>();
  types.add<Tip>();
  types.add<Tip_02>();
  types.add<Rot>();
  types.add<Rot_01>();
  types.add<BarFrostMarks>();
  types.add<Rot_02>();
  types.add<Rot_03>();
  types.add<Lava_Cube>();
  types.add<Lava_Sup>();
  types.add<Lazer_Script>();
  types.add<Lazer_Dude>();
  types.add<DIe_Lava>();
  types.add<Ice_Dude>();
  types.add<freeze_box>();
  types.add<winter_box>();
  types.add<Ice>();
  types.add<Win_Dude>();
  types.add<Coin>();
  types.add<Sup>();
  types.add<Hide_Dude>();
  types.add<Destroy_Dude>();
  types.add<HomePanel>();
  types.add<HUDPanel>();
  // The names a type is known by are the strings in its describe, here "GameOverPanel" with two
  // fields and the method "Replay". Renaming a C++ member alone leaves those strings as they were.
  types.add<GameOverPanel>();
  types.add<LevelCompletePanel>();
  types.add<OverlayStack>();
  types.add<PauseMenu>();
  types.add<SettingsPanel>();
  types.add<SettingSwitch>();
  types.add<LanguageSwitch>();
  types.add<ShopPanel>();
  types.add<ShopSlot>();
  types.add<ShopTab>();
  types.add<LevelSlider>();
  types.add<SpreadCollectable>();
  types.add<UICoin>();
  types.add<ChestPanel>();
  types.add<ChestUI>();
  types.add<Prize>();
  types.add<ChestGate>();
  types.add<SkinManager>();
  types.add<Skin>();
  types.add<OutfitManager>();
  types.add<OutfitWearer>();
  types.add<LockCameraZ>();
  types.add<CameraShakeView>();
  // GameManager::ShakeCamera looks for this type on the run's camera rig and does nothing when the
  // rig has none.
  types.add<CameraShake>();
  types.add<ColorVisionAid>();
  types.add<Move_Texture>();
  types.add<RandomColor>();
  types.add<Rotation>();
  types.add<TapticManager>();
  types.add<SoundManager>();
  types.add<WorldSounds>();
  types.add<LevelMusic>();
  AddGameSounds(engine.audio());

  // The value-initialised HapticKind serves to tell enumNames which enum is meant; no particular
  // kind is being chosen. Taking the names from the enum spares a second list here that would have
  // to follow it.
  const auto kinds = enumNames(HapticKind{});
  // The names are copied into strings of their own, so the service does not depend on kinds, which
  // ends with this function. The unique_ptr hands the service over to the engine, while the trace
  // and the log are the engine's own.
  engine.setHaptics(std::make_unique<fb::DesktopHaptics>(engine.trace(), engine.log(),
                                                         std::vector<std::string>(kinds.begin(), kinds.end())));
}
