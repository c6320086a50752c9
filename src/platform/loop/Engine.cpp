#include "platform/loop/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/data/BuildList.h"
#include "platform/data/DataPath.h"
#include "platform/data/SceneData.h"
#include "platform/loop/BuiltIns.h"
#include "platform/loop/EngineSystem.h"
#include "platform/mixer/AudioService.h"
#include "platform/mixer/OpenAlBackend.h"
#include "platform/mixer/SilentBackend.h"
#include "platform/object/SceneLoop.h"
#include "platform/services/AnalyticsFanout.h"
#include "platform/services/DesktopHaptics.h"
#include "platform/services/FileAnalytics.h"
#include "platform/services/Files.h"
#include "platform/services/Machine.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/StartupSlices.h"
#include "platform/services/TraceAnalytics.h"

namespace fb {

namespace {
Engine* gCurrent = nullptr;
constexpr double kStepEpsilon = 1e-9;
}  // namespace

// The parse of a scene loading in the background; objects are built on the main thread.
struct Engine::AsyncState {
  std::thread worker;
  std::atomic<bool> parsed{false};
  std::unique_ptr<SceneData> data;
  std::string error;
  std::string name;
  int buildIndex = -1;
  std::vector<std::string> templates;  // the ones the scene's file names, each once
  size_t templatesBuilt = 0;           // of those, built ahead into the template cache
};

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  assert(gCurrent == nullptr && "one engine at a time");
  gCurrent = this;
  if (config_.dataRoot.empty()) config_.dataRoot = Files::findGameData(Machine::executableFolder());
  log_.setEcho(config_.echoLog);
  log_.setSink([this](LogLevel level, std::string_view text) { traceLogLine(level, text); });
  trace_.setLog(&log_);
  trace_.setOpenListener([this] { traceStartupErrors(); });
  settings_ =
      config_.dataFolder.empty() ? SettingsStore::openInMemory(log_) : SettingsStore::open(config_.dataFolder, log_);
  settings_->setWriteListener([this](std::string_view key, int value) {
    if (!trace_.isOpen()) return;
    // A value that only this session holds must not pass for one that is saved.
    if (settings_->holdsUnsavedWrites()) {
      trace_.event("setting", {{"key", key}, {"value", value}, {"saved", false}});
    } else {
      trace_.event("setting", {{"key", key}, {"value", value}});
    }
  });
  random_.seed(config_.seed);
  input_.setScreenSize(config_.screenWidth, config_.screenHeight);
  auto fanout = std::make_unique<AnalyticsFanout>();
  fanout->add(std::make_unique<TraceAnalytics>(trace_));
  // A data folder the store could not write in at all was said on one line; every other
  // file there fails for the same reason.
  dataFolderRefused_ = !config_.dataFolder.empty() && (settings_->inMemory() || settings_->readOnly());
  if (!config_.dataFolder.empty()) {
    auto file = std::make_unique<FileAnalytics>(config_.dataFolder, log_);
    if (dataFolderRefused_) file->keepFolderFaultQuiet();
    fanout->add(std::move(file));
  }
  analytics_ = std::move(fanout);
  haptics_ = std::make_unique<DesktopHaptics>(trace_, log_, DesktopHaptics::KindNames{});
  StartupSlices::yieldIfDue();
  audio_ = std::make_unique<AudioService>(openAudioBackend(), &trace_);
  StartupSlices::yieldIfDue();
  templates_ = std::make_unique<Scene>(*this, "templates", -1, true);
  installBuiltIns(*this);
  StartupSlices::yieldIfDue();
  loadStrings();
}

void Engine::loadStrings() {
  std::error_code ec;
  // Data without string tables (a test's own small data folder) shows keys as written.
  if (!std::filesystem::exists(dataPath("strings/languages.json"), ec)) return;
  std::string error;
  if (!localization_.load(dataPath("strings"), "data/strings", error)) {
    reportFatal(error);
    return;
  }
  applyStoredLanguage();
}

void Engine::applyStoredLanguage() {
  if (!localization_.loaded()) return;
  const LanguageInfo* stored = nullptr;
  if (settings_->hasKey(Localization::kSettingKey)) {
    stored = localization_.findLanguageById(settings_->getInt(Localization::kSettingKey, 0));
  }
  setLanguage(stored ? stored->code : localization_.matchLocales(config_.locales));
}

bool Engine::setLanguage(std::string_view code) {
  if (localization_.table(code) == nullptr) return false;
  pendingLanguage_.clear();
  if (code != localization_.language() && languageGate_ && !languageGate_(std::string(code))) {
    pendingLanguage_.assign(code.data(), code.size());
    return true;
  }
  return showLanguage(code);
}

void Engine::showPendingLanguage() {
  if (pendingLanguage_.empty() || (languageGate_ && !languageGate_(pendingLanguage_))) return;
  const std::string code = std::move(pendingLanguage_);
  pendingLanguage_.clear();
  showLanguage(code);
}

bool Engine::showLanguage(std::string_view code) {
  const std::uint64_t before = localization_.revision();
  if (!localization_.setLanguage(code)) return false;
  if (localization_.revision() == before) return true;
  for (const auto& listener : languageListeners_) listener();
  return true;
}

std::unique_ptr<AudioBackend> Engine::openAudioBackend() {
  std::string reason;
  if (config_.renderSoundRate > 0) {
    if (auto mixer = OpenAlBackend::openRendering(config_.renderSoundRate, reason)) return mixer;
    log_.error("audio: " + reason + "; nothing can be recorded");
    return std::make_unique<SilentBackend>();
  }
  if (!config_.sound) return std::make_unique<SilentBackend>();
  if (auto device = OpenAlBackend::open(reason)) return device;
  // A machine without sound plays on; the one line says why it is quiet.
  log_.info("audio: " + reason + "; the game runs silently");
  return std::make_unique<SilentBackend>();
}

// The trace is opened after the engine (and its settings store) is made, so error lines
// logged while the game starts are kept until it opens; once frames run, a run without a
// trace keeps nothing. Start-up info lines (say, a machine without sound) stay out: they
// depend on the machine, and the trace must not.
void Engine::traceLogLine(LogLevel level, std::string_view text) {
  if (trace_.isOpen()) {
    trace_.event(level == LogLevel::Info ? "log" : "error", {{"text", text}});
  } else if (!framesStarted_ && level == LogLevel::Error) {
    startupErrors_.emplace_back(text);
  }
}

void Engine::traceStartupErrors() {
  std::vector<std::string> lines = std::move(startupErrors_);
  startupErrors_.clear();
  for (const std::string& text : lines) traceLogLine(LogLevel::Error, text);
}

Engine::~Engine() {
  if (asyncState_ && asyncState_->worker.joinable()) asyncState_->worker.join();
  if (scene_) {
    for (auto& s : systems_) s->sceneUnloading(*scene_);
    SceneLoop::unload(*scene_);
    scene_.reset();
  }
  templates_.reset();
  systems_.clear();
  audio_.reset();
  gCurrent = nullptr;
}

Engine& Engine::current() {
  assert(gCurrent);
  return *gCurrent;
}
bool Engine::hasCurrent() { return gCurrent != nullptr; }

void Engine::setAnalytics(std::unique_ptr<AnalyticsClient> client) { analytics_ = std::move(client); }
void Engine::setHaptics(std::unique_ptr<HapticsLibrary> library) { haptics_ = std::move(library); }

std::string Engine::dataPath(std::string_view relative) const { return config_.dataRoot + "/" + std::string(relative); }

void Engine::reportFatal(std::string message) {
  // Only the first message is kept, so later errors that follow from it do not hide the cause.
  if (fatal_.empty()) fatal_ = std::move(message);
}

bool Engine::setBuildList(std::vector<std::string> names) {
  buildList_ = std::move(names);
  return true;
}

bool Engine::loadBuildList() {
  std::vector<std::string> names;
  std::string error;
  if (!BuildList::load(dataPath("build.json"), "data/build.json", names, error)) {
    reportFatal(error);
    return false;
  }
  // A listed scene without its file would stop the game only when it is reached.
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string rel = "scenes/" + names[i] + ".json";
    std::string text, what;
    if (!RegularFile::read(dataPath(rel), RegularFile::kMaxDataBytes, text, what)) {
      std::string place = "[";
      place += std::to_string(i);
      place += ']';
      reportFatal(DataError{"data/build.json", place,
                            "expected a scene with its file in data/scenes (data/" + rel + ": " + what + ")"});
      return false;
    }
  }
  return setBuildList(std::move(names));
}

// The build list is data like any other: a scene that is asked for and not listed stops the
// run, or the game would wait on a load that never comes.
void Engine::reportMissingBuildIndex(int buildIndex) {
  reportFatal(DataError{"data/build.json", "",
                        "no scene at build index " + std::to_string(buildIndex) + " (the list has " +
                            std::to_string(buildList_.size()) + (buildList_.size() == 1 ? " scene)" : " scenes)")});
}

int Engine::indexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

// A failure here becomes fatal for the engine, whereas loadPrefab hands the reason to its caller.
Prefab Engine::prefab(const std::string& path) {
  std::string error;
  Prefab p = loadPrefab(path, error);
  if (!p) reportFatal(error);
  return p;
}

Prefab Engine::loadPrefab(const std::string& path, std::string& error) {
  auto it = prefabCache_.find(path);
  if (it != prefabCache_.end()) {
    // A template still being built is named by one it contains: hand out its root, which
    // exists already and is complete before anything can be spawned from it.
    error = it->second.error;
    return it->second.prefab;
  }
  std::string failure;
  if (!DataPath::isInside(path)) {
    error = DataError{"data/" + path, "", "expected a path inside the data folder"}.text();
    return {};
  }
  // Not kept: the same file may load from a shallower place.
  if (prefabsLoading_.size() >= kMaxTemplateDepth) {
    error =
        DataError{"data/" + path, "", "templates nest more than " + std::to_string(kMaxTemplateDepth) + " files deep"}
            .text();
    return {};
  }
  const auto given = templateTexts_.find(path);
  std::string text, what;
  if (given != templateTexts_.end()) {
    text = given->second;
  } else if (!RegularFile::read(dataPath(path), RegularFile::kMaxDataBytes, text, what)) {
    // The file that names it is at fault, and says so at its place.
    error = DataError{"data/" + path, "", what + DataPath::nearestFileHint(config_.dataRoot, path)}.text();
    prefabCache_[path] = CachedPrefab{{}, error, false, {}, false};
    return {};
  }
  auto data = SceneData::parseText(text, "data/" + path, failure);
  if (!data) {
    noteDataError(failure);
    prefabCache_[path] = CachedPrefab{{}, failure, false, {}, true};
    error = failure;
    return {};
  }
  SceneObject& root = templates_->createObject(path);
  prefabCache_[path] = CachedPrefab{Prefab{&root}, {}, true, {}};
  ObjectIds ids;
  // A failure is kept too: the data does not change while the game runs.
  auto finish = [&](Prefab p, std::string reason) {
    prefabsLoading_.pop_back();
    CachedPrefab& entry = prefabCache_[path];  // looked up again: building may have added others
    entry = CachedPrefab{p, reason, false, p ? std::move(ids) : ObjectIds{}, !p};
    error = std::move(reason);
    return p;
  };
  prefabsLoading_.push_back(path);
  std::vector<SceneObject*> roots;
  if (!data->build(*this, *templates_, roots, failure, &root, &ids)) {
    if (!root.isDestroyed()) templates_->destroyNow(root);
    return finish({}, failure);
  }
  if (roots.empty() || roots[0] != &root) {
    templates_->destroyNow(root);
    const std::string line = "data/" + path + ": objects: a template needs at least one object without a parent";
    noteDataError(line);
    return finish({}, line);
  }
  // Any further top-level objects of a template travel with its root.
  for (size_t i = 1; i < roots.size(); ++i) roots[i]->setParent(roots[0], false);
  return finish(Prefab{roots[0]}, {});
}

void Engine::setTemplateText(const std::string& path, std::string text) {
  templateTexts_[path] = std::move(text);
  const auto it = prefabCache_.find(path);
  // One being built goes on from the text it started with.
  if (it != prefabCache_.end() && !it->second.loading) prefabCache_.erase(it);
}

Prefab Engine::loadTemplateFile(const std::string& path, const ObjectIds*& ids, std::string& error) {
  auto it = prefabCache_.find(path);
  if (it != prefabCache_.end() && it->second.loading) {
    std::string chain;
    bool inCycle = false;
    for (const std::string& p : prefabsLoading_) {
      inCycle = inCycle || p == path;
      if (inCycle) chain += "data/" + p + " -> ";
    }
    error = "a cycle of templates: " + chain + "data/" + path;
    return {};
  }
  Prefab p = loadPrefab(path, error);
  if (p) ids = &prefabCache_[path].ids;
  return p;
}

bool Engine::failedOnItsOwn(const std::string& path) const {
  auto it = prefabCache_.find(path);
  return it != prefabCache_.end() && !it->second.loading && it->second.ownFault;
}

bool Engine::reloadFromDisk(const std::vector<std::string>& alsoCheck, std::vector<std::string>& errors) {
  errors.clear();
  if (!scene_) return false;
  if (!buildsAside(alsoCheck, errors)) return false;
  forgetTemplatesAtSwitch_ = true;
  loadScene(scene_->name());
  return true;
}

bool Engine::reloadFromDisk(const std::vector<std::string>& alsoCheck, std::string& error) {
  std::vector<std::string> errors;
  const bool reloaded = reloadFromDisk(alsoCheck, errors);
  error = errors.empty() ? std::string() : errors.front();
  return reloaded;
}

// Builds the scene's file and every template it names into scenes of their own that never
// come to life, while the running scene keeps its templates; then puts those back. A file
// that fails does not stop the others: every mistake of every file is in errors.
bool Engine::buildsAside(const std::vector<std::string>& alsoCheck, std::vector<std::string>& errors) {
  const std::string rel = "scenes/" + scene_->name() + ".json";
  std::string error;
  auto data = SceneData::parse(dataPath(rel), "data/" + rel, error);
  auto keptCache = std::move(prefabCache_);
  auto keptTemplates = std::move(templates_);
  auto keptErrors = takeDataErrors();
  prefabCache_.clear();
  templates_ = std::make_unique<Scene>(*this, "templates", -1, true);
  bool ok = static_cast<bool>(data);
  if (!data) noteDataError(error);
  {
    Scene aside(*this, "aside", -1, true);
    std::vector<SceneObject*> roots;
    // A scene that fails on a template's mistakes only has no line of its own: the
    // template's lines say them.
    if (data && !data->build(*this, aside, roots, error)) {
      ok = false;
      if (dataErrors_.empty()) noteDataError(error);
    }
    for (const std::string& path : alsoCheck) {
      const size_t before = dataErrors_.size();
      if (loadPrefab(path, error)) continue;
      ok = false;
      // A file that could not be opened notes nothing itself, unless the scene named it.
      const bool said = std::any_of(dataErrors_.begin(), dataErrors_.end(), [&](const std::string& line) {
        return line.size() >= error.size() && line.compare(line.size() - error.size(), error.size(), error) == 0;
      });
      if (dataErrors_.size() == before && !failedOnItsOwn(path) && !said) noteDataError(error);
    }
  }
  errors = std::exchange(dataErrors_, std::move(keptErrors));
  templates_ = std::move(keptTemplates);
  prefabCache_ = std::move(keptCache);
  return ok;
}

void Engine::forgetTemplates() {
  prefabCache_.clear();
  templates_ = std::make_unique<Scene>(*this, "templates", -1, true);
}

bool Engine::buildScene(const std::string& name, int buildIndex) {
  std::string error;
  const std::string rel = "scenes/" + name + ".json";
  if (!DataPath::isSceneName(name)) {
    reportFatal(DataError{"data/" + rel, "", "expected a scene's name, a plain file name in data/scenes"});
    return false;
  }
  std::unique_ptr<SceneData> data;
  if (asyncState_ && asyncState_->name == name && asyncState_->parsed) {
    data = std::move(asyncState_->data);
    error = asyncState_->error;
  } else {
    data = SceneData::parse(dataPath(rel), "data/" + rel, error);
  }
  if (!data) {
    reportFatal(error);
    return false;
  }
  if (scene_) {
    for (auto& s : systems_) s->sceneUnloading(*scene_);
    SceneLoop::unload(*scene_);
    scene_.reset();
  }
  // Only now that nothing live holds a template may they go.
  if (forgetTemplatesAtSwitch_) {
    forgetTemplatesAtSwitch_ = false;
    forgetTemplates();
  }
  scene_ = std::make_unique<Scene>(*this, name, buildIndex);
  std::vector<SceneObject*> roots;
  if (!data->build(*this, *scene_, roots, error)) {
    reportFatal(error);
    return false;
  }
  for (auto& s : systems_) s->sceneLoaded(*scene_);
  scene_->bringToLife(roots);
  if (trace_.isOpen()) trace_.event("scene", {{"name", name}});
  return true;
}

// Builds at once instead of waiting for the end of a frame. A name outside the build list gets
// index -1 and is still loaded.
bool Engine::startWithScene(const std::string& name) {
  int index = indexOf(name);
  return buildScene(name, index);
}

Scene& Engine::startEmptyScene(const std::string& name) {
  if (scene_) {
    for (auto& sys : systems_) sys->sceneUnloading(*scene_);
    SceneLoop::unload(*scene_);
  }
  scene_ = std::make_unique<Scene>(*this, name, indexOf(name));
  for (auto& sys : systems_) sys->sceneLoaded(*scene_);
  return *scene_;
}

void Engine::loadScene(const std::string& name) {
  // Only records the request, and a later call in the same frame replaces it.
  pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, indexOf(name)});
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    reportMissingBuildIndex(buildIndex);
    return;
  }
  loadScene(buildList_[buildIndex]);
}

AsyncSceneLoad& Engine::loadSceneAsync(int buildIndex) {
  asyncLoad_ = std::make_unique<AsyncSceneLoad>();
  if (asyncState_ && asyncState_->worker.joinable()) asyncState_->worker.join();
  asyncState_ = std::make_unique<AsyncState>();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    reportMissingBuildIndex(buildIndex);
    return *asyncLoad_;
  }
  AsyncState& st = *asyncState_;
  st.name = buildList_[buildIndex];
  st.buildIndex = buildIndex;
  const std::string rel = "scenes/" + st.name + ".json";
  std::string full = dataPath(rel);
  auto parse = [&st, full, rel] {
    st.data = SceneData::parse(full, "data/" + rel, st.error);
    if (st.data) st.templates = st.data->templatePaths();
    st.parsed = true;
  };
  // Headless runs must land the progress on the same frame every time: parse at once. So
  // does a browser without worker threads, within the frame that asked.
  if (config_.headless || !Machine::workerThreads()) {
    parse();
  } else {
    st.worker = std::thread(parse);
  }
  return *asyncLoad_;
}

void Engine::updateAsyncLoad() {
  if (!asyncLoad_ || asyncLoad_->done_ || !asyncState_ || asyncState_->name.empty()) return;
  AsyncState& st = *asyncState_;
  if (!st.parsed) return;
  if (st.worker.joinable()) st.worker.join();
  if (!buildTemplatesAhead()) return;
  asyncLoad_->progress_ = 0.9f;
  if (asyncLoad_->allowSceneActivation) {
    const PendingLoad load{st.name, st.buildIndex};
    switchScene(load);
    // The load object outlives the switch (until the next background load), so that a
    // holder of it never reads freed memory; its state is final now.
    asyncLoad_->progress_ = 1.0f;
    asyncLoad_->done_ = true;
    asyncState_.reset();
  }
}

// Builds the next of the loading scene's templates while this frame's slice lasts; true once
// none is left. A template that fails is kept in the cache with its reason, which the scene's
// build then reports at the place that names it, as it would have without this.
bool Engine::buildTemplatesAhead() {
  AsyncState& st = *asyncState_;
  // A reload forgets the cache at the switch: what is built now would go with it.
  if (config_.templateSliceSeconds <= 0.0 || forgetTemplatesAtSwitch_) return true;
  const auto start = std::chrono::steady_clock::now();
  const std::chrono::duration<double> slice(config_.templateSliceSeconds);
  while (st.templatesBuilt < st.templates.size()) {
    std::string kept;
    loadPrefab(st.templates[st.templatesBuilt++], kept);
    if (std::chrono::steady_clock::now() - start >= slice) break;
  }
  // The parse was the first step; each template is one more, and the last brings 0.9.
  const float steps = static_cast<float>(st.templates.size() + 1);
  asyncLoad_->progress_ = 0.9f * static_cast<float>(st.templatesBuilt + 1) / steps;
  return st.templatesBuilt == st.templates.size();
}

void Engine::switchScene(const PendingLoad& load) { buildScene(load.name, load.buildIndex); }

void Engine::frame(double dt, const std::function<void()>& render) {
  if (!framesStarted_) {
    framesStarted_ = true;
    startupErrors_ = {};
  }
  time_.beginFrame(frameIndex_, clock_, static_cast<float>(dt));
  trace_.setClock(static_cast<long>(frameIndex_), clock_);
  if (!scene_) return;
  inFrame_ = true;
  Scene& scene = *scene_;
  SceneLoop::routines(scene).setClock(clock_, frameIndex_);

  showPendingLanguage();
  input_.beginFrame();
  for (auto& s : systems_) s->afterInput(*this);
  if (pauseRequested_) {
    pauseRequested_ = false;
    if (pauseHandler_) pauseHandler_(pauseToggles_);
  }
  if (paused_) {
    pausedFrame(render);
    return;
  }

  physicsAccumulator_ += std::min(dt, Time::kMaxFrameTime);
  while (physicsAccumulator_ + kStepEpsilon >= Time::kFixedStep) {
    physicsAccumulator_ -= Time::kFixedStep;
    time_.setInFixedStep(true);
    SceneLoop::fixedUpdate(scene);
    for (auto& s : systems_) s->physicsStep(*this, Time::kFixedStep);
    time_.setInFixedStep(false);
  }

  SceneLoop::update(scene);
  for (auto& s : systems_) s->afterUpdate(*this);
  SceneLoop::resumeRoutines(scene);
  SceneLoop::lateUpdate(scene);
  for (auto& s : systems_) s->afterLateUpdate(*this);
  if (render) render();
  endFrame(scene);
  clock_ += dt;
}

// End of frame: destroys, then any pending scene switch or finished background load.
void Engine::endFrame(Scene& scene) {
  SceneLoop::endOfFrame(scene);
  if (quitRequested_ && !quitDelivered_) quitApplication();
  if (pendingLoad_) {
    PendingLoad load = *pendingLoad_;
    pendingLoad_.reset();
    switchScene(load);
  }
  updateAsyncLoad();
  inFrame_ = false;
  ++frameIndex_;
}

void Engine::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  audio_->setPaused(paused);
  if (trace_.isOpen()) trace_.event("pause", {{"paused", paused}});
}

void Engine::requestPause(bool toggle) {
  pauseRequested_ = true;
  pauseToggles_ = toggle;
}

// The rest of a frame while paused: no game time passes, so the frame time reads 0.
void Engine::pausedFrame(const std::function<void()>& render) {
  Scene& scene = *scene_;
  time_.beginFrame(frameIndex_, clock_, 0.0f);
  for (auto& s : systems_) s->afterLateUpdate(*this);
  if (render) render();
  endFrame(scene);
}

void Engine::quitApplication() {
  if (quitDelivered_) return;
  quitDelivered_ = true;
  quitRequested_ = true;
  if (scene_) SceneLoop::quit(*scene_);
}

void Engine::writeEndTrace() {
  // The last chance for values that waited for room on the disk; whatever still cannot be
  // saved is said, so that no one takes the end's settings for stored ones.
  settings_->saveWaiting();
  if (!trace_.isOpen()) return;
  for (const std::string& key : settings_->unsavedKeys()) {
    if (settings_->hasKey(key)) {
      trace_.event("unsaved", {{"key", key}, {"value", settings_->getInt(key, 0)}});
    } else {
      trace_.event("unsaved", {{"key", key}, {"deleted", true}});
    }
  }
  trace_.eventWithSettings("end", {{"frames", frameIndex_}}, settings_->all());
}

}  // namespace fb
