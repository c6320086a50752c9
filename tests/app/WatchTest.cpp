/*
 * Checks the per-frame object lines that fb::ObjectWatch puts in a trace, first inside this
 * process and then from the built binary. Two tests step the Watched engine by kFrame, one reading
 * the lines back and one counting allocations; the last runs the game through the shell with
 * --watch. objectLines turns a finished trace into JSON in file order, which lets the tests find a
 * line by its frame and name.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/loop/ObjectWatch.h"
#include "platform/object/Component.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/EngineHarness.h"
#include "support/TestFiles.h"

namespace {

using testsupport::readLines;
using testsupport::TempDir;

using testsupport::kFrame;

// Every line of the trace has to be valid JSON: parse throws on a bad one, which fails the calling
// test. Records of other types are dropped.
std::vector<nlohmann::json> objectLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  for (const std::string& line : readLines(path)) {
    nlohmann::json j = nlohmann::json::parse(line);
    if (j["type"] == "object") out.push_back(std::move(j));
  }
  return out;
}

// Walks forward and turns a little every frame, as a runner does.
class Walker : public fb::Component {
 public:
  // The turn is set from the frame count, not added to the last one, so three updates give z 1.5
  // and 30 degrees about y. The expected x of 0 also relies on translate not following the
  // object's own turn.
  void onUpdate() override {
    object().translate(fb::Vec3(0.0f, 0.0f, 0.5f));
    object().setRotation(fb::angleAxis(static_cast<float>(++frames_) * 10.0f, fb::Vec3(0.0f, 1.0f, 0.0f)));
  }

 private:
  int frames_ = 0;
};

// The engine alone with a trace, watching a walker, a hidden object and a name that is not there.
struct Watched : testsupport::EngineHarness {
  // The harness base is built first, so the engine exists when this body runs. The trace is opened
  // and both objects are set up before any frame, and no object named Nobody is made, which gives
  // the watch a name it cannot find.
  explicit Watched(const std::string& tracePath) : EngineHarness(testsupport::HarnessOptions::engineOnly()) {
    EXPECT_TRUE(engine->trace().open(tracePath));
    engine->addSystem(std::make_unique<fb::ObjectWatch>(std::vector<std::string>{"Walker", "Hidden", "Nobody"}));
    fb::Scene& s = engine->startEmptyScene();
    walker = &s.createObject("Walker");
    walker->addComponent<Walker>();
    hidden = &s.createObject("Hidden");
    hidden->setPosition(fb::Vec3(1.0f, 2.0f, 3.0f));
    hidden->setActive(false);
    s.bringToLife(*walker);
    s.bringToLife(*hidden);
  }

  fb::SceneObject* walker = nullptr;
  fb::SceneObject* hidden = nullptr;
};

// One line per frame and name, in the order named: a shown object with its place and turn,
// a hidden one with its place, and one that is not there with nulls.
TEST(WatchTest, EachFrameHasOneLinePerNameWithPlaceTurnAndShown) {
  TempDir dir;
  Watched w(dir.file("trace.jsonl"));
  for (int i = 0; i < 3; ++i) w.engine->frame(kFrame);
  // Closed before it is read, so that no line still waiting to be written is missed.
  w.engine->trace().close();

  const std::vector<nlohmann::json> lines = objectLines(dir.file("trace.jsonl"));
  ASSERT_EQ(lines.size(), 9u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["frame"], static_cast<int>(i / 3));
    EXPECT_EQ(lines[i]["name"], (std::vector<std::string>{"Walker", "Hidden", "Nobody"}[i % 3]));
  }
  const nlohmann::json& walker = lines[6];
  EXPECT_EQ(walker["position"], nlohmann::json::parse("[0,0,1.5]"));
  EXPECT_NEAR(walker["rotation"][1].get<double>(), 30.0, 1e-4);
  EXPECT_EQ(walker["shown"], true);
  EXPECT_EQ(lines[7]["position"], nlohmann::json::parse("[1,2,3]"));
  EXPECT_EQ(lines[7]["shown"], false);
  EXPECT_TRUE(lines[8]["position"].is_null());
  EXPECT_TRUE(lines[8]["rotation"].is_null());
  EXPECT_EQ(lines[8]["shown"], false);
}

TEST(WatchTest, WatchedFramesAllocateNothingOnceWarm) {
  if (!testsupport::allocationsCounted()) GTEST_SKIP() << "the sanitizer build keeps its own allocator";
  TempDir dir;
  Watched w(dir.file("trace.jsonl"));
  // The first 30 frames let buffers reach their working size; the 120 after them are counted with
  // the trace still open, so writing the lines is measured too.
  for (int i = 0; i < 30; ++i) w.engine->frame(kFrame);
  const size_t before = testsupport::allocationCount();
  for (int i = 0; i < 120; ++i) w.engine->frame(kFrame);
  EXPECT_EQ(testsupport::allocationCount() - before, 0u);
}

// From outside, as a tool would: the runner's path down the track, from the trace alone.
TEST(WatchTest, TheGameTracesTheRunnersPathFromTheCommandLine) {
  TempDir dir;
  const std::string command = std::string("'") + FROSTBEAM_BINARY +
                              "' --headless --autoplay --frames 240 --seed 1 --watch Player --data-dir '" +
                              dir.file("save") + "' --trace '" + dir.file("trace.jsonl") + "' >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  const std::vector<nlohmann::json> lines = objectLines(dir.file("trace.jsonl"));
  // One watched name gives one line for each of the 240 frames, including those where the position
  // is null.
  ASSERT_EQ(lines.size(), 240u);
  double lastZ = -1e9;
  int shown = 0;
  for (const nlohmann::json& line : lines) {
    if (line["position"].is_null()) continue;
    // Counts the lines that have a position, not the line's own shown flag.
    ++shown;
    const double z = line["position"][2].get<double>();
    EXPECT_GE(z, lastZ - 1e-6) << line.dump();
    lastZ = z;
  }
  // Without this count, a trace of nothing but null positions would pass through the loop
  // unchecked.
  EXPECT_GT(shown, 100);
  EXPECT_GT(lastZ, 3.0) << "the runner has run";
}

}  // namespace
