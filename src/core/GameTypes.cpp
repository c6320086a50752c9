/*
 * Fills the engine's type registry with the game's components, one folder after another, and then
 * hands the engine the game's sounds and its haptics service. Some folders take only the registry,
 * others the whole engine. TapticManager and SoundManager are added here directly.
 */
#include "core/GameTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "core/ScreenTypes.h"
#include "level_objects/LevelObjectTypes.h"
#include "platform/loop/Engine.h"
#include "platform/services/DesktopHaptics.h"
#include "player/PlayerTypes.h"
#include "presentation/GameSounds.h"
#include "presentation/HapticKind.h"
#include "presentation/PresentationTypes.h"
#include "presentation/SoundManager.h"
#include "presentation/TapticManager.h"
#include "rewards/ChestTypes.h"
#include "rewards/FlyingCoinTypes.h"

void registerGameTypes(fb::Engine& engine) {
  fb::TypeRegistry& types = engine.types();
  registerCoreTypes(types);
  registerProgressTypes(types);
  registerPlayerTypes(engine);
  registerLevelObjectTypes(engine);
  registerScreenTypes(engine);
  registerFlyingCoinTypes(engine);
  registerChestTypes(engine);
  registerPresentationTypes(engine);
  types.add<TapticManager>("TapticManager");
  types.add<SoundManager>("SoundManager");
  AddGameSounds(engine.audio());

  // The value passed only selects the overload by its type; the names are copied into strings
  // below.
  const auto kinds = enumNames(HapticKind{});
  engine.setHaptics(std::make_unique<fb::DesktopHaptics>(engine.trace(), engine.log(),
                                                         std::vector<std::string>(kinds.begin(), kinds.end())));
}
