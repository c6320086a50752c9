#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/data/DataHost.h"
#include "platform/input/Input.h"
#include "platform/loop/AsyncSceneLoad.h"
#include "platform/loop/GameContext.h"
#include "platform/loop/Time.h"
#include "platform/object/Prefab.h"
#include "platform/object/SceneHost.h"
#include "platform/object/TypeRegistry.h"
#include "platform/services/DataError.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/TraceWriter.h"
#include "platform/text/Localization.h"

namespace fb {

class AnalyticsClient;
class AudioBackend;
class AudioService;
class HapticsLibrary;
class ButtonLocator;
class EngineSystem;
class Scene;
class SceneData;
class SettingsStore;

struct EngineConfig {
  std::string dataRoot;    // the game's read-only data files; empty = found beside the binary
  std::string dataFolder;  // persistent: settings, save file, analytics; empty = in memory
  uint64_t seed = 0;
  bool headless = true;
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool echoLog = true;
  // Sound through the machine's device; without it (headless runs) nothing is mixed, but
  // every sound is still traced.
  bool sound = false;
  // The languages the system asks for, most wanted first (the desktop's locale variables,
  // the browser's navigator.languages); the game follows them until the player chooses one.
  // Empty: English.
  std::vector<std::string> locales;
  // Mixes the sound at the game's clock for a recording instead of to a device (rate in Hz);
  // 0 for none.
  int renderSoundRate = 0;
  // What a frame may spend (seconds) on building, ahead of the switch, the templates that a
  // background load's scene names; 0 leaves them to the switch's own frame. A browser, which
  // has no worker threads, gives them a slice of each loading frame so that no one frame
  // holds the whole build; at least one template is built in each frame.
  double templateSliceSeconds = 0.0;
};

// The application object: owns the services, the current scene and the frame. It is the
// one object the engine keeps in a static slot, because the game's own single instances
// need a place to reach the services from. The host, the tools and the engine's own
// components hold it whole; the game's components see it as a GameContext.
class Engine final : public SceneHost, public DataHost, public GameContext {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool hasCurrent();

  // What scenes ask of their host.
  Engine& application() override { return *this; }
  GameContext& context() override { return *this; }
  double sceneTime() const override { return time_.time(); }

  // Services.
  Log& log() override { return log_; }
  TraceWriter& trace() override { return trace_; }
  SettingsStore& settings() override { return *settings_; }
  Random& random() override { return random_; }
  TypeRegistry& types() override { return types_; }
  Input& input() override { return input_; }
  const Time& time() const override { return time_; }
  AnalyticsClient& analytics() override { return *analytics_; }
  HapticsLibrary& haptics() override { return *haptics_; }
  AudioService& audio() override { return *audio_; }
  const Localization& localization() const override { return localization_; }
  // Shows every keyed label of the scene in the language, at once unless the language gate
  // holds it; false for a language the game does not ship. Storing the choice is the settings
  // panel's business.
  bool setLanguage(std::string_view code) override;
  // The language last asked for: the one shown, or the one waiting at the gate.
  const std::string& chosenLanguage() const override {
    return pendingLanguage_.empty() ? localization_.language() : pendingLanguage_;
  }
  // A window that draws text installs a gate: true when a language can be drawn at once (its
  // glyphs are made); otherwise it does a frame's share of that work and says false. A change
  // of language then waits at the gate, asked again at the start of every frame, and the
  // labels keep the language they show until the new one is ready, all at once: a switch
  // never stalls a frame, and no label shows a character the atlas does not hold yet.
  void setLanguageGate(std::function<bool(const std::string&)> ready) { languageGate_ = std::move(ready); }
  // The player's stored choice ("Language"), or the system's language when there is none;
  // done at start, and again by whoever writes the settings behind the engine's back (--set).
  void applyStoredLanguage();
  // Called after each change of language (the interface brings its labels to it).
  void addLanguageListener(std::function<void()> listener) { languageListeners_.push_back(std::move(listener)); }
  void setAnalytics(std::unique_ptr<AnalyticsClient> client);
  void setHaptics(std::unique_ptr<HapticsLibrary> library) override;
  const EngineConfig& config() const { return config_; }

  // Application.
  std::string version() const override { return FROSTBEAM_VERSION; }
  const std::string& dataFolder() const override { return config_.dataFolder; }
  // The settings store could not write in the data folder and has said so; other files
  // there fail for the same reason and need not say it again.
  bool dataFolderRefused() const override { return dataFolderRefused_; }
  std::string dataPath(std::string_view relative) const;  // inside the game's data files
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  void quit() override { quitRequested_ = true; }

  // Pause: while paused a frame reads the pointer and runs the interface (so the pause
  // panel's buttons work), lays out and draws, and nothing else. The game clock, physics,
  // per-frame calls, routines, animation and sound all stand still.
  void setPaused(bool paused) override;
  bool paused() const { return paused_; }
  // The window asks for a pause (a key, losing the focus); the game decides in its handler
  // whether a pause makes sense now. Handled in the next frame, after input.
  void requestPause(bool toggle);
  void setPauseHandler(std::function<void(bool toggle)> handler) override { pauseHandler_ = std::move(handler); }
  bool quitRequested() const { return quitRequested_; }
  // Bad data found while running (a template that failed to load): the run must stop.
  void reportFatal(std::string message) override;
  void reportFatal(const DataError& fault) { reportFatal(fault.text()); }
  const std::string& fatalError() const { return fatal_; }

  // Systems join the frame at their hooks, in the order added.
  template <class T>
  T& addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* system() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  void setButtonLocator(ButtonLocator* locator) { buttonLocator_ = locator; }
  ButtonLocator* buttonLocator() const override { return buttonLocator_; }

  // Scenes.
  bool setBuildList(std::vector<std::string> names);
  bool loadBuildList();  // data/build.json
  const std::vector<std::string>& buildList() const override { return buildList_; }
  // Loads at once (before the first frame). False with the reason in fatalError().
  bool startWithScene(const std::string& name);
  // An empty scene to fill in code (tests, tools).
  Scene& startEmptyScene(const std::string& name = "Empty");
  // Replaces the current scene after the current frame.
  void loadScene(const std::string& name) override;
  void loadScene(int buildIndex);
  AsyncSceneLoad& loadSceneAsync(int buildIndex) override;
  Scene& scene() { return *scene_; }
  bool hasScene() const { return scene_ != nullptr; }
  // A template file (relative to the data folder), loaded once and kept inert. A template
  // that fails to load stops the run (reportFatal).
  Prefab prefab(const std::string& path) override;
  // The same, with the reason for a failure returned instead, for a loader that names the
  // place asking for the template.
  // Templates may name templates, to kMaxTemplateDepth files deep: every level of nesting is
  // a level of the loader's recursion, and a chain thousands deep would overflow the stack.
  static constexpr size_t kMaxTemplateDepth = 64;
  Prefab loadPrefab(const std::string& path, std::string& error) override;
  // The same for a template copied whole into another file (an instance), with the ids of
  // its objects. A template still being built cannot be copied: that is a cycle of files,
  // named in the error.
  Prefab loadTemplateFile(const std::string& path, const ObjectIds*& ids, std::string& error) override;
  // Replaces the current scene after the current frame with a fresh load of the same one,
  // every template read again from its file: what a designer's edit needs to show. The new
  // files are built aside first, with `alsoCheck` (templates the scene may not name); a
  // mistake in them leaves the running scene as it is and returns false with its line.
  // Every mistake of the new files is in errors, each once, as its own file's line.
  bool reloadFromDisk(const std::vector<std::string>& alsoCheck, std::vector<std::string>& errors);
  // The same with the first of them only.
  bool reloadFromDisk(const std::vector<std::string>& alsoCheck, std::string& error);
  void noteDataError(const std::string& line) override { dataErrors_.push_back(line); }
  bool failedOnItsOwn(const std::string& path) const override;
  // The mistakes noted since the last call, in the order they were met; cleared.
  std::vector<std::string> takeDataErrors() { return std::exchange(dataErrors_, {}); }
  Scene& templates() { return *templates_; }
  // A template file's text as a designer's editor holds it, saved or not: from now on a load
  // of that path builds from this text instead of the file. A copy already made of the old
  // one keeps it (it stays among the templates, inert), so nothing live loses what it holds.
  void setTemplateText(const std::string& path, std::string text);

  // One frame: input, physics steps, per-frame calls, animation, routines, after-frame
  // calls, render, end of frame.
  void frame(double dt, const std::function<void()>& render = {});
  int64_t frameIndex() const override { return frameIndex_; }
  // The frame running now or, between frames, the one that ran last (-1 before the first):
  // waits and delayed calls started outside a frame count from here.
  int64_t latestFrame() const override { return inFrame_ ? frameIndex_ : frameIndex_ - 1; }
  // Game time run so far: the sum of the frame times of every frame completed.
  double elapsedTime() const { return clock_; }
  void quitApplication();  // the quit moment
  void writeEndTrace();

 private:
  // Forgets every loaded template, so that the next use reads its file again. Only between
  // scenes: a live object may hold a template until its scene goes.
  void forgetTemplates();
  struct PendingLoad {
    std::string name;
    int buildIndex = -1;
  };
  void switchScene(const PendingLoad& load);
  void pausedFrame(const std::function<void()>& render);
  void endFrame(Scene& scene);
  std::unique_ptr<AudioBackend> openAudioBackend();
  bool buildScene(const std::string& name, int buildIndex);
  void updateAsyncLoad();
  bool buildTemplatesAhead();
  int indexOf(const std::string& name) const;
  void reportMissingBuildIndex(int buildIndex);
  void traceLogLine(LogLevel level, std::string_view text);
  void traceStartupErrors();
  void loadStrings();
  bool showLanguage(std::string_view code);
  void showPendingLanguage();

  EngineConfig config_;
  Log log_;
  TraceWriter trace_;
  std::vector<std::string> startupErrors_;
  bool framesStarted_ = false;
  std::unique_ptr<SettingsStore> settings_;
  Localization localization_;
  std::vector<std::function<void()>> languageListeners_;
  std::function<bool(const std::string&)> languageGate_;
  std::string pendingLanguage_;  // waiting at the gate, empty when none waits
  Random random_;
  TypeRegistry types_;
  Input input_;
  Time time_;
  std::unique_ptr<AnalyticsClient> analytics_;
  std::unique_ptr<HapticsLibrary> haptics_;
  std::unique_ptr<AudioService> audio_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  ButtonLocator* buttonLocator_ = nullptr;

  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> templates_;
  struct CachedPrefab {
    Prefab prefab;
    std::string error;
    bool loading = false;  // being built now: naming it again would never end
    ObjectIds ids;
    // Failed on mistakes inside the file, noted with its own lines (not on opening it).
    bool ownFault = false;
  };
  std::vector<std::string> dataErrors_;  // see takeDataErrors()
  std::vector<std::string> prefabsLoading_;
  bool forgetTemplatesAtSwitch_ = false;
  bool buildsAside(const std::vector<std::string>& alsoCheck,
                   std::vector<std::string>& errors);  // the chain of templates being built, outermost first
  std::unordered_map<std::string, CachedPrefab> prefabCache_;
  std::unordered_map<std::string, std::string> templateTexts_;  // setTemplateText's
  std::unique_ptr<PendingLoad> pendingLoad_;
  std::unique_ptr<AsyncSceneLoad> asyncLoad_;
  struct AsyncState;
  std::unique_ptr<AsyncState> asyncState_;

  int64_t frameIndex_ = 0;
  double clock_ = 0;
  double physicsAccumulator_ = 0;
  int targetFrameRate_ = -1;
  bool inFrame_ = false;
  bool paused_ = false;
  bool pauseRequested_ = false;
  bool pauseToggles_ = false;
  std::function<void(bool)> pauseHandler_;
  bool quitRequested_ = false;
  bool quitDelivered_ = false;
  bool dataFolderRefused_ = false;
  std::string fatal_;
};

}  // namespace fb
