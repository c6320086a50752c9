#pragma once
// Shared by the game-flow, progress and haptics tests: an engine with the game's types on
// the small fixture data root beside these tests, and recorders for what leaves the game.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/GameComponents.h"
#include "platform/loop/Engine.h"
#include "platform/object/Component.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/HapticsLibrary.h"
#include "support/TestFiles.h"

namespace gameflow_test {

constexpr double kFrame = 1.0 / 60.0;

using testsupport::readFile;
using testsupport::readLines;
using testsupport::TempDir;

// The game binary, headless on the shipped data, with this input script and the data folder
// and trace in `dir` (t.jsonl; its output in out.txt). Returns the exit status.
inline int runShippedGame(const TempDir& dir, const std::string& script, int frames, const std::string& extra = "") {
  std::ofstream(dir.file("input.jsonl"), std::ios::trunc) << script;
  const std::string command = std::string("'") + FROSTBEAM_BINARY + "' --headless --frames " + std::to_string(frames) +
                              " --data-dir '" + dir.path() + "' --trace '" + dir.file("t.jsonl") + "' --input '" +
                              dir.file("input.jsonl") + "' " + extra + " > '" + dir.file("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Trace lines that contain every one of the given fragments.
inline std::vector<std::string> linesWith(const std::vector<std::string>& lines,
                                          std::initializer_list<std::string> fragments) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    bool all = true;
    for (const std::string& f : fragments) all = all && line.find(f) != std::string::npos;
    if (all) found.push_back(line);
  }
  return found;
}

struct Pulse {
  int kind;
  double time;
  long frame;
};

// Keeps every haptic call with the game clock it came at.
class RecordingHaptics final : public fb::HapticsLibrary {
 public:
  explicit RecordingHaptics(std::vector<Pulse>& out) : out_(out) {}
  void play(int kind) override {
    fb::Engine& e = fb::Engine::current();
    out_.push_back(Pulse{kind, e.time().time(), static_cast<long>(e.time().frameCount())});
  }

 private:
  std::vector<Pulse>& out_;
};

struct DesignEvent {
  std::string eventId;
  std::optional<double> value;
};

struct ProgressionEvent {
  fb::ProgressionStatus status;
  std::string progression01;
  std::string progression02;
  std::optional<int> score;
};

class RecordingAnalytics final : public fb::AnalyticsClient {
 public:
  RecordingAnalytics(int& initialized, std::vector<ProgressionEvent>& events,
                     std::vector<DesignEvent>* designs = nullptr)
      : initialized_(initialized), events_(events), designs_(designs) {}
  void initialize() override { ++initialized_; }
  void progressionEvent(fb::ProgressionStatus status, std::string_view p1, std::string_view p2,
                        std::optional<int> score) override {
    events_.push_back(ProgressionEvent{status, std::string(p1), std::string(p2), score});
  }
  void designEvent(std::string_view eventId, std::optional<double> value) override {
    if (designs_) designs_->push_back(DesignEvent{std::string(eventId), value});
  }

 private:
  int& initialized_;
  std::vector<ProgressionEvent>& events_;
  std::vector<DesignEvent>* designs_;
};

// Counts how often its object was shown, so a panel that "acts" twice shows up.
class ShowProbe : public fb::Component {
 public:
  int shows = 0;
  void onShow() override { ++shows; }
};

// The engine on the fixture data root (a Game scene with the managers and five plain
// panels, two level templates), with the game's types and the probe registered.
class GameFixture {
 public:
  explicit GameFixture(std::string dataFolder = {}, uint64_t seed = 7) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.dataRoot = FROSTBEAM_TEST_DIR "/core/fixtures";
    cfg.dataFolder = std::move(dataFolder);
    cfg.seed = seed;
    engine = std::make_unique<fb::Engine>(cfg);
    registerGameComponents(*engine);
    engine->types().add<ShowProbe>("ShowProbe");
    engine->setBuildList({"Loading", "Game"});
  }

  fb::Engine& e() { return *engine; }
  fb::Scene& scene() { return engine->scene(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(kFrame);
  }
  // Runs frames until the game clock has reached t (seconds).
  void runUntil(double t) {
    while (engine->time().time() + 1e-9 < t) engine->frame(kFrame);
  }

  // Opens the game scene as a running game does: from another scene, at the end of a frame,
  // so that "the next frame" is a frame of its own.
  bool openGame() {
    if (!engine->startWithScene("Loading")) return false;
    frames(1);
    engine->loadScene("Game");
    frames(1);
    return engine->scene().name() == "Game";
  }

  fb::SceneObject* object(const std::string& name) const { return engine->scene().find(name, true); }
  bool shown(const std::string& name) const {
    fb::SceneObject* o = object(name);
    return o != nullptr && o->activeSelf();
  }

  std::unique_ptr<fb::Engine> engine;
};

}  // namespace gameflow_test
