#pragma once
// Shared by the engine-core tests: a component that writes every moment it receives into one
// log, the field types the loader must handle, and an engine pointed at the fixture data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "support/TestFiles.h"

namespace coretest {

inline constexpr double kFrame = 1.0 / 60.0;

// Every moment of every probe, in the order received, as "label:moment".
inline std::vector<std::string>& momentLog() {
  static std::vector<std::string> log;
  return log;
}

// The log without the per-frame noise, for tests about creation, showing and destruction.
inline std::vector<std::string> lifecycleOnly(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& line : log) {
    const std::string_view m = std::string_view(line).substr(line.find(':') + 1);
    if (m != "update" && m != "late" && m != "fixed") out.push_back(line);
  }
  return out;
}

// Takes what the log holds so far and empties it.
inline std::vector<std::string> takeLog() { return std::exchange(momentLog(), {}); }

enum class Mood : int { Calm, Angry, Sleepy };
inline std::span<const char* const> enumNames(Mood) {
  static const char* const names[] = {"Calm", "Angry", "Sleepy"};
  return names;
}

struct Waypoint {
  fb::Vec3 at{0.0f};
  float pause = 0;
  fb::Ref<fb::SceneObject> marker;
  template <class B>
  static void reflect(B& b) {
    b.field("at", &Waypoint::at).field("pause", &Waypoint::pause).field("marker", &Waypoint::marker);
  }
};

class Probe : public fb::Component {
 public:
  std::string label = "?";
  // Scripted reactions: the first action waiting for a moment runs when that moment comes.
  std::vector<std::pair<std::string, std::function<void(Probe&)>>> actions;
  int marks = 0;
  int counted = 0;

  void when(std::string moment, std::function<void(Probe&)> action) {
    actions.emplace_back(std::move(moment), std::move(action));
  }

  void onCreate() override { record("create"); }
  void onStart() override { record("start"); }
  void onUpdate() override { record("update"); }
  void onLateUpdate() override { record("late"); }
  void onFixedUpdate() override { record("fixed"); }
  void onShow() override { record("show"); }
  void onHide() override { record("hide"); }
  void onDestroy() override { record("destroy"); }
  void onQuit() override { record("quit"); }

  void Mark() {
    ++marks;
    record("Mark");
  }
  fb::Routine Count() {
    for (;;) {
      ++counted;
      co_await fb::NextFrame{};
    }
  }

 private:
  void record(const char* moment) {
    momentLog().push_back(label + ":" + moment);
    for (size_t i = 0; i < actions.size(); ++i) {
      if (actions[i].first != moment) continue;
      auto action = std::move(actions[i].second);
      actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
      action(*this);
      return;
    }
  }
};

// Holds one of every field kind the scene data knows.
class Holder : public fb::Component {
 public:
  bool flag = false;
  int count = 7;
  float speed = 1.5f;
  double weight = 0;
  std::string title = "untitled";
  fb::Vec2 size{0.0f};
  fb::Vec3 offset{0.0f};
  fb::Color tint{1.0f};
  Mood mood = Mood::Calm;
  fb::Ref<fb::SceneObject> target;
  fb::Ref<Probe> probe;
  fb::Ref<fb::Component> anyComponent;
  fb::Prefab part;
  std::vector<int> steps;
  std::vector<fb::Ref<fb::SceneObject>> targets;
  Waypoint waypoint;
  std::vector<Waypoint> route;
};

inline void registerTestTypes(fb::TypeRegistry& types) {
  types.add<Probe>("Probe").field("label", &Probe::label).method("Mark", &Probe::Mark).routine("Count", &Probe::Count);
  types.add<Holder>("Holder")
      .field("flag", &Holder::flag)
      .field("count", &Holder::count)
      .field("speed", &Holder::speed)
      .field("weight", &Holder::weight)
      .field("title", &Holder::title)
      .field("size", &Holder::size)
      .field("offset", &Holder::offset)
      .field("tint", &Holder::tint)
      .field("mood", &Holder::mood)
      .field("target", &Holder::target)
      .field("probe", &Holder::probe)
      .field("anyComponent", &Holder::anyComponent)
      .field("part", &Holder::part)
      .field("steps", &Holder::steps)
      .field("targets", &Holder::targets)
      .field("waypoint", &Holder::waypoint)
      .field("route", &Holder::route);
}

inline fb::EngineConfig fixtureConfig() {
  fb::EngineConfig cfg;
  cfg.dataRoot = FROSTBEAM_TEST_DIR "/platform/core/fixtures";
  cfg.echoLog = false;
  return cfg;
}

// An engine on the fixture data with the test types registered and the log emptied.
inline std::unique_ptr<fb::Engine> makeEngine() {
  auto engine = std::make_unique<fb::Engine>(fixtureConfig());
  registerTestTypes(engine->types());
  engine->loadBuildList();
  momentLog().clear();
  return engine;
}

// Parses and builds the text into a fresh empty scene, as the file `displayPath`; the error
// line, empty on success. A refused file must leave nothing behind.
inline std::string buildText(fb::Engine& engine, const std::string& text, const std::string& displayPath,
                             std::vector<fb::SceneObject*>& roots) {
  fb::Scene& scene = engine.startEmptyScene();
  std::string error;
  auto data = fb::SceneData::parseText(text, displayPath, error);
  if (!data) return error;
  if (!data->build(engine, scene, roots, error)) {
    EXPECT_TRUE(roots.empty());
    EXPECT_TRUE(scene.roots().empty()) << "a refused file leaves nothing behind";
    return error;
  }
  EXPECT_TRUE(error.empty());
  return {};
}

inline void runFrames(fb::Engine& engine, int n, double dt = kFrame) {
  for (int i = 0; i < n; ++i) engine.frame(dt);
}

// A live object with one probe, made in code.
inline Probe& addProbe(fb::Scene& scene, const std::string& label, fb::SceneObject* parent = nullptr) {
  fb::SceneObject& o = scene.createObject(label, parent);
  Probe* p = o.addComponent<Probe>();
  p->label = label;
  scene.bringToLife(o);
  return *p;
}

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

}  // namespace coretest
