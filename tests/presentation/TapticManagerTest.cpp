/*
 * Checks how many haptic pulses the game asks for, of which kind and when, by calling the taptic
 * manager in an opened game and reading the pulses recorded on the way to the haptics library.
 * Pulses after the first need frames to pass, so each test asks, runs frames and then counts. One
 * test leaves the manager out and plays the kinds straight into the library to read their names
 * from the trace.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/GameFlowTestSupport.h"
#include "core/GameManager.h"
#include "presentation/TapticManager.h"

namespace {

using gameflow_test::GameFixture;
using gameflow_test::kFrame;
using gameflow_test::linesWith;
using gameflow_test::Pulse;
using gameflow_test::readLines;
using gameflow_test::TempDir;

// Recorded pulses hold their kind as a plain number, so the enum values are converted once for the
// comparisons.
constexpr int kLight = static_cast<int>(HapticKind::LightImpact);
constexpr int kFailure = static_cast<int>(HapticKind::Failure);

class TapticRig {
 public:
  // Recording begins after the opening frame, so the list holds only what a test asks for. A
  // constructor cannot use the ASSERT macros, hence EXPECT.
  TapticRig() {
    EXPECT_TRUE(f.openGame());
    f.frames(1);
    f.recordHaptics();
  }
  TapticManager& taptic() { return *GameManager::Instance()->tapticManager; }
  // The frame last run, as the pulses record it.
  long frame() { return static_cast<long>(f.e().time().frameCount()); }

  GameFixture f;
  // Bound to the fixture's own list, so the fixture has to be declared first.
  std::vector<Pulse>& pulses = f.haptics.pulses;
};

TEST(TapticManagerTest, PulsesComeOnePerWaitStartingAtOnce) {
  struct Case {
    int count;
    size_t pulses;
  };
  // Count asked for, then pulses expected: zero and below ask for nothing. With 3 the pulses fall
  // in the frame of the call and the two after it, well within the five frames run.
  const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 3}};
  for (const Case& c : cases) {
    TapticRig rig;
    const long asked = rig.frame();
    rig.taptic().Impact(HapticKind::MediumImpact, 0, c.count);
    EXPECT_EQ(rig.pulses.size(), c.count > 0 ? 1u : 0u) << "count " << c.count << ": the first pulse is at once";
    rig.f.frames(5);
    ASSERT_EQ(rig.pulses.size(), c.pulses) << "count " << c.count;
    // With no delay, one pulse in each of consecutive frames.
    for (size_t i = 0; i < rig.pulses.size(); ++i) {
      EXPECT_EQ(rig.pulses[i].kind, static_cast<int>(HapticKind::MediumImpact));
      EXPECT_EQ(rig.pulses[i].frame, asked + static_cast<long>(i)) << "pulse " << i;
    }
  }
}

TEST(TapticManagerTest, TheSuccessPatternIsFiveLightPulsesATenthApart) {
  TapticRig rig;
  const double asked = rig.f.e().time().time();
  rig.taptic().ImpactPattern(HapticKind::Success);
  rig.f.runUntil(asked + 1);
  ASSERT_EQ(rig.pulses.size(), 5u);
  for (size_t i = 0; i < rig.pulses.size(); ++i) {
    EXPECT_EQ(rig.pulses[i].kind, kLight);
    // A wait ends on the first frame at or after its due time, and the next wait counts from
    // there, so lateness can add up by one frame per pulse: pulse 4, due at 0.4 s, may be up to
    // four frames late, while pulse 0 has no slack.
    const double late = rig.pulses[i].time - (asked + 0.1 * static_cast<double>(i));
    EXPECT_GE(late, -1e-6) << "pulse " << i;
    EXPECT_LT(late, kFrame * static_cast<double>(i) + 1e-6) << "pulse " << i;
  }
}

TEST(TapticManagerTest, OnlySuccessAndFailureHavePatterns) {
  TapticRig rig;
  for (HapticKind kind :
       {HapticKind::Selection, HapticKind::Warning, HapticKind::LightImpact, HapticKind::SoftImpact, HapticKind::None})
    rig.taptic().ImpactPattern(kind);
  rig.f.frames(30);
  EXPECT_TRUE(rig.pulses.empty());
  rig.taptic().ImpactPattern(HapticKind::Failure);
  rig.f.frames(30);
  ASSERT_EQ(rig.pulses.size(), 1u);
  EXPECT_EQ(rig.pulses[0].kind, kFailure);
}

TEST(TapticManagerTest, AReloadCutsAPatternShort) {
  TapticRig rig;
  rig.taptic().ImpactPattern(HapticKind::Success);
  rig.f.frames(8);  // the first two pulses
  GameManager::Instance()->SetState(GameState::Replay);
  // Time enough for the three remaining pulses, had the pattern outlived the reload.
  rig.f.frames(60);
  EXPECT_EQ(rig.pulses.size(), 2u);
}

TEST(TapticManagerTest, TheDesktopLibraryNamesEachKindInTheTrace) {
  TempDir dir;
  GameFixture f;
  ASSERT_TRUE(f.e().trace().open(dir.file("t.jsonl")));
  for (int kind = 0; kind <= 9; ++kind) f.e().haptics().play(kind);
  // The trace is closed before it is read back.
  f.e().trace().close();
  const auto lines = linesWith(readLines(dir.file("t.jsonl")), {"\"type\":\"haptic\""});
  ASSERT_EQ(lines.size(), 10u);
  const char* names[] = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                         "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
  for (int kind = 0; kind <= 9; ++kind)
    EXPECT_NE(lines[kind].find(std::string("\"kind\":\"") + names[kind] + "\""), std::string::npos) << lines[kind];
}

}  // namespace

TEST(TapticManagerTest, WithVibrationSwitchedOffTheLibraryIsNeverCalled) {
  for (int setting : {0, 1}) {
    TapticRig rig;
    // The switch changes after the game has opened, so the manager has to heed it without a
    // reload. Switched on, three pulses from Impact and five from the pattern make eight.
    rig.f.e().settings().setInt("Vibration", setting);
    rig.taptic().Impact(HapticKind::LightImpact, 0, 3);
    rig.taptic().ImpactPattern(HapticKind::Success);
    rig.f.frames(40);
    EXPECT_EQ(rig.pulses.size(), setting == 0 ? 0u : 8u) << "Vibration " << setting;
  }
}
