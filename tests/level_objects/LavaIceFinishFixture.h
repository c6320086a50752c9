#pragma once
// Shared by the lava, ice and finish tests: the engine on the small fixture scene beside
// these tests (game manager with its managers, five plain panels, two camera rigs, a
// character on the ground), with haptics and log lines recorded.

#include <memory>
#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/HapticsLibrary.h"
#include "player/Player.h"
#include "presentation/HapticKind.h"

namespace lif_test {

constexpr double kFrame = 1.0 / 60.0;

class RecordingHaptics final : public fb::HapticsLibrary {
 public:
  explicit RecordingHaptics(std::vector<int>& out) : out_(out) {}
  void play(int kind) override { out_.push_back(kind); }

 private:
  std::vector<int>& out_;
};

// Where templates come from: the small ones beside these tests, or the game's own.
enum class Templates { Fixtures, Game };

class Fixture {
 public:
  explicit Fixture(Templates templates = Templates::Fixtures) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    if (templates == Templates::Fixtures) cfg.dataRoot = FROSTBEAM_TEST_DIR "/level_objects/fixtures";
    engine = std::make_unique<fb::Engine>(cfg);
    registerGameComponents(*engine);
    engine->setHaptics(std::make_unique<RecordingHaptics>(pulses));
    engine->log().setSink([this](fb::LogLevel level, std::string_view text) {
      (level == fb::LogLevel::Info ? logs : errors).emplace_back(text);
    });
    started = loadScene();
  }

  fb::Engine& e() { return *engine; }
  fb::Scene& scene() { return engine->scene(); }
  GameManager& game() { return *GameManager::Instance(); }
  fb::SceneObject& character() { return *scene().find("Character", true); }
  Player& player() { return *character().getComponent<Player>(); }
  fb::Rigidbody& body() { return *character().getComponent<fb::Rigidbody>(); }
  fb::SceneObject* object(const std::string& name) const { return engine->scene().find(name, true); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(kFrame);
  }
  // Runs frames until the game clock has reached t seconds.
  void runUntil(double t) {
    while (engine->time().time() + 1e-9 < t) engine->frame(kFrame);
  }

  // A copy of a fixture template, live at once.
  fb::SceneObject& spawn(const std::string& path, fb::Vec3 at = fb::Vec3(0.0f)) {
    fb::Prefab prefab = engine->prefab(path);
    return *scene().instantiate(*prefab.root, at, fb::identityRotation());
  }

  // A plain tagged object with a trigger box, for calling contact handlers directly.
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

  int count(HapticKind kind) const {
    int n = 0;
    for (int k : pulses) n += k == static_cast<int>(kind) ? 1 : 0;
    return n;
  }
  int count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : logs) n += l == line ? 1 : 0;
    return n;
  }
  size_t countNamed(const std::string& name) const {
    size_t n = 0;
    for (const auto& o : engine->scene().objects()) n += !o->isDestroyed() && o->name() == name ? 1 : 0;
    return n;
  }

  // The fixture scene is read from beside the tests whatever the templates' data root.
  bool loadScene() {
    std::string error;
    auto data = fb::SceneData::parse(FROSTBEAM_TEST_DIR "/level_objects/fixtures/scenes/LavaIceFinish.json",
                                     "LavaIceFinish.json", error);
    fb::Scene& s = engine->startEmptyScene("LavaIceFinish");
    std::vector<fb::SceneObject*> roots;
    if (!data || !data->build(*engine, s, roots, error)) {
      errors.push_back(error);
      return false;
    }
    s.bringToLife(roots);
    return true;
  }

  std::vector<int> pulses;
  std::vector<std::string> logs;
  std::vector<std::string> errors;
  std::unique_ptr<fb::Engine> engine;
  bool started = false;
};

}  // namespace lif_test
