#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/loop/AsyncSceneLoad.h"
#include "platform/loop/Time.h"
#include "platform/mixer/AudioService.h"
#include "platform/object/Prefab.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/DataError.h"
#include "platform/services/HapticsLibrary.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/TraceWriter.h"
#include "platform/text/Localization.h"

namespace fb {

class TypeRegistry;

// What the game's components may ask of the engine that runs them: its services, the
// scenes to go to, pause and the frame rate. The engine is the one implementation; the host
// and the tools keep the whole engine, and the game sees only this, so nothing in a game
// component can step the frame, swap a backend or reach the systems behind it.
class GameContext {
 public:
  // The game clock, the frame's input and the seeded random numbers.
  virtual const Time& time() const = 0;
  virtual Input& input() = 0;
  virtual Random& random() = 0;
  // The player's stored choices and the progress the game keeps between runs.
  virtual SettingsStore& settings() = 0;
  virtual AudioService& audio() = 0;
  virtual Log& log() = 0;
  // The run's record of events (what the game traces beside the engine's own).
  virtual TraceWriter& trace() = 0;
  virtual AnalyticsClient& analytics() = 0;
  virtual HapticsLibrary& haptics() = 0;
  // The game names its kinds of haptic once, at registration; a host may later replace it.
  virtual void setHaptics(std::unique_ptr<HapticsLibrary> library) = 0;
  // The component types the game registers at start.
  virtual TypeRegistry& types() = 0;

  // The strings of the language shown and the choice of another; false for a language the
  // game does not ship.
  virtual const Localization& localization() const = 0;
  virtual bool setLanguage(std::string_view code) = 0;
  // The language last asked for: the one shown, or the one waiting to be drawn.
  virtual const std::string& chosenLanguage() const = 0;

  // The game's version, as analytics reports it.
  virtual std::string version() const = 0;
  // Where the game keeps its files between runs; empty when it keeps them in memory.
  virtual const std::string& dataFolder() const = 0;
  // The data folder refused a write and the player has been told once.
  virtual bool dataFolderRefused() const = 0;

  // A template file (relative to the data folder), loaded once and kept inert.
  virtual Prefab prefab(const std::string& path) = 0;
  // The scenes the game is built of, in order, and the moves between them: after the
  // current frame, or loaded in the background with the switch held back until allowed.
  virtual const std::vector<std::string>& buildList() const = 0;
  virtual void loadScene(const std::string& name) = 0;
  virtual AsyncSceneLoad& loadSceneAsync(int buildIndex) = 0;

  // Pause stills the clock and everything that runs on it but the interface; the handler
  // decides whether a pause the window asks for makes sense now.
  virtual void setPaused(bool paused) = 0;
  virtual void setPauseHandler(std::function<void(bool toggle)> handler) = 0;
  // Frames per second the host aims for; -1 for the platform's own.
  virtual void setTargetFrameRate(int fps) = 0;

 protected:
  ~GameContext() = default;
};

}  // namespace fb
