#pragma once
// The one way tests stand the game up: a headless engine with the game's types on a data
// root (the game's own, or a small one beside the tests), a scene from a fixture file, and
// recorders for what leaves the game, attached by the fixtures that look at it. Fixtures
// for one folder's tests derive from this and add only what their tests ask about.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "core/PanelManager.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Prefab.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Text.h"
#include "presentation/SoundManager.h"
#include "presentation/TapticManager.h"
#include "progress/CoinManager.h"
#include "progress/FileManager.h"
#include "progress/LevelManager.h"
#include "progress/ScoreManager.h"
#include "support/AnalyticsRecorder.h"
#include "support/HapticsRecorder.h"
#include "support/LogRecorder.h"

namespace testsupport {

inline constexpr double kFrame = 1.0 / 60.0;

// A fixture file's path as tests name it: relative to tests/.
inline std::string testPath(const std::string& relative) { return std::string(FROSTBEAM_TEST_DIR) + "/" + relative; }

struct HarnessOptions {
  HarnessOptions() = default;
  explicit HarnessOptions(std::string root, uint64_t seedValue = 0, std::string folder = {})
      : dataRoot(std::move(root)), dataFolder(std::move(folder)), seed(seedValue) {}
  // The engine alone, without the game's types: the engine's own tests and the tutorial.
  static HarnessOptions engineOnly(std::string root = {}) {
    HarnessOptions o(std::move(root));
    o.gameTypes = false;
    return o;
  }

  // Relative to tests/; empty means the game's shipped data.
  std::string dataRoot;
  // The persistent folder (settings, save file, analytics log); empty keeps them in memory.
  std::string dataFolder;
  uint64_t seed = 0;
  bool gameTypes = true;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // The system's languages, most wanted first; empty: English.
  std::vector<std::string> locales;
};

class EngineHarness {
 public:
  explicit EngineHarness(const HarnessOptions& options = {}) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.seed = options.seed;
    cfg.dataFolder = options.dataFolder;
    cfg.screenWidth = options.screenWidth;
    cfg.screenHeight = options.screenHeight;
    cfg.locales = options.locales;
    if (!options.dataRoot.empty()) cfg.dataRoot = testPath(options.dataRoot);
    engine = std::make_unique<fb::Engine>(cfg);
    if (options.gameTypes) registerGameComponents(*engine);
  }
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  fb::Engine& e() { return *engine; }
  fb::Scene& scene() { return engine->scene(); }
  GameManager& game() { return *GameManager::Instance(); }
  double now() const { return engine->time().time(); }

  // Settings written before the first scene loads, as --set does.
  void store(const std::vector<std::pair<std::string, int>>& settings) {
    for (const auto& [key, value] : settings) engine->settings().setInt(key, value);
  }
  // The build list of the data root, then that scene, as the game starts.
  bool startGame(const std::string& first = "Game") { return engine->loadBuildList() && engine->startWithScene(first); }

  // Builds a scene file (relative to tests/) into a fresh scene of that name and brings it
  // to life; a refused file fails the test with the loader's line.
  bool loadScene(const std::string& file, const std::string& sceneName) {
    std::string error;
    return bringToLife(fb::SceneData::parse(testPath(file), "tests/" + file, error), sceneName, error);
  }
  // The same for scene text, named `displayPath` in any error.
  bool loadSceneText(const std::string& text, const std::string& displayPath, const std::string& sceneName) {
    std::string error;
    return bringToLife(fb::SceneData::parseText(text, displayPath, error), sceneName, error);
  }

  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  // Runs frames until the game clock has reached t seconds.
  void runUntil(double t) {
    while (now() + 1e-9 < t) engine->frame(kFrame);
  }
  void runFor(double seconds) { runUntil(now() + seconds); }
  // Runs frames until the condition holds and returns the game clock of the frame in which
  // it first did; -1 when it did not within the limit.
  template <class Condition>
  double timeWhen(Condition holds, double limitSeconds) {
    const double end = now() + limitSeconds;
    while (now() < end) {
      engine->frame(kFrame);
      if (holds()) return now();
    }
    return -1;
  }

  // A live copy of a template (relative to the data root).
  fb::SceneObject* spawn(const std::string& templatePath, fb::Vec3 at = fb::Vec3(0.0f)) {
    fb::Prefab p = engine->prefab(templatePath);
    EXPECT_TRUE(p) << engine->fatalError();
    if (!p) return nullptr;
    return scene().instantiate(*p.root, at, fb::identityRotation());
  }

  // A fresh empty scene with one object holding a T, which `fill` sets up before the object
  // comes to life, as scene data would.
  template <class T, class Fill>
  T& startWith(const std::string& objectName, Fill fill, const std::string& sceneName = "Game") {
    fb::Scene& s = engine->startEmptyScene(sceneName);
    fb::SceneObject& holder = s.createObject(objectName);
    T& c = *holder.addComponent<T>();
    fill(c);
    s.bringToLife(holder);
    return c;
  }
  template <class T>
  T& startWith(const std::string& objectName) {
    return startWith<T>(objectName, [](T&) {});
  }

  // A new object, not yet live, for arrangements built in code: add components, then
  // live(), as a scene load builds everything first and then brings it to life.
  fb::SceneObject& make(const std::string& name, fb::Vec3 position = fb::Vec3(0.0f),
                        fb::SceneObject* parent = nullptr) {
    fb::SceneObject& o = scene().createObject(name, parent);
    o.setLocalPosition(position);
    return o;
  }
  void live(fb::SceneObject& root) { scene().bringToLife(root); }

  // A plain tagged object with a trigger box and the given components, live at once, for
  // calling contact handlers directly.
  template <class... Extra>
  fb::SceneObject& tagged(const std::string& name, const std::string& tag, fb::Vec3 at = fb::Vec3(0.0f, 50.0f, 0.0f)) {
    fb::SceneObject& o = scene().createObject(name);
    o.setTag(tag);
    o.setPosition(at);
    o.addComponent<fb::BoxCollider>()->isTrigger = true;
    (o.addComponent<Extra>(), ...);
    scene().bringToLife(o);
    return o;
  }

  fb::SceneObject* object(const std::string& name) const { return engine->scene().find(name, true); }
  // The same lookups for objects a test cannot go on without: a missing one fails the test.
  fb::SceneObject& expectObject(const std::string& name) const {
    fb::SceneObject* o = object(name);
    EXPECT_NE(o, nullptr) << "no object named " << name;
    return *o;
  }
  template <class T>
  T& expectComponent(const std::string& name) const {
    T* c = expectObject(name).getComponent<T>();
    EXPECT_NE(c, nullptr) << "no such component on " << name;
    return *c;
  }
  template <class T>
  T* component(const std::string& name) const {
    fb::SceneObject* o = object(name);
    return o ? o->getComponent<T>() : nullptr;
  }
  // What a text widget shows; "<missing>" names a widget that is not there.
  std::string text(const std::string& name) const {
    const fb::Text* t = component<fb::Text>(name);
    return t ? t->text : "<missing>";
  }
  bool shown(const std::string& name) const {
    fb::SceneObject* o = object(name);
    return o != nullptr && o->activeInHierarchy();
  }
  // The first object of that name inside a subtree.
  static fb::SceneObject* inside(fb::SceneObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (fb::SceneObject* c : root.children())
      if (fb::SceneObject* found = inside(*c, name)) return found;
    return nullptr;
  }
  // Live objects of that name, anywhere / among the roots.
  size_t countNamed(const std::string& name) const {
    size_t n = 0;
    for (const auto& o : engine->scene().objects()) n += !o->isDestroyed() && o->name() == name ? 1 : 0;
    return n;
  }
  int countRoots(const std::string& name) const {
    int n = 0;
    for (fb::SceneObject* r : engine->scene().roots()) n += (r->name() == name && !r->isDestroyed()) ? 1 : 0;
    return n;
  }

  void recordHaptics() { haptics.attach(*engine); }
  void recordAnalytics() { analytics.attach(*engine); }
  void recordLog() { log.attach(engine->log()); }

  // Declared before the engine, so they outlive whatever it reports while it shuts down.
  HapticsRecorder haptics;
  AnalyticsRecorder analytics;
  LogRecorder log;
  std::unique_ptr<fb::Engine> engine;

 private:
  bool bringToLife(std::unique_ptr<fb::SceneData> data, const std::string& sceneName, std::string& error) {
    fb::Scene& s = engine->startEmptyScene(sceneName);
    std::vector<fb::SceneObject*> roots;
    if (!data || !data->build(*engine, s, roots, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    s.bringToLife(roots);
    return true;
  }
};

}  // namespace testsupport
