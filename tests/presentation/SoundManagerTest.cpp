// What the game plays when, read from the trace's sound events of a headless scene: the
// hazards, the coins, the beam, the end of a run, and the switches and the pause that
// silence it all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../level_objects/HazardFixture.h"
#include "level_objects/Box_Target.h"
#include "level_objects/Lava_Cube.h"
#include "platform/mixer/AudioService.h"
#include "presentation/SoundManager.h"
#include "support/TestFiles.h"

namespace {

using hazard_test::HazardFixture;

// A hazard scene with the sound manager beside the game manager and the trace on.
class SoundRig {
 public:
  // The trace opens before the manager is added, so its first sounds are already in the file, and
  // the closing frame lets the new component run once before a test acts on it.
  SoundRig() {
    f.engine->trace().open(dir.file("trace.jsonl"));
    sound = f.game().object().addComponent<SoundManager>();
    f.game().soundManager = sound;
    f.frames(1);
  }
  // The sound events since the start, as "Name@pitch", and "-Name" for a stopped loop.
  std::vector<std::string> heard(const std::string& bus = "effects") {
    // The whole trace is read again on each call, so the list grows over a rig's life; a test that
    // wants one stretch of time has to subtract an earlier count, as stepsWhileMoving does.
    std::vector<std::string> out;
    for (const std::string& line : testsupport::readLines(dir.file("trace.jsonl"))) {
      if (line.find("\"bus\":\"" + bus + "\"") == std::string::npos) continue;
      // The 8 steps over the characters of the key, its colon and the opening quote, so the name
      // runs from there to the next quote.
      const auto name = line.find("\"name\":\"") + 8;
      const std::string n = line.substr(name, line.find('"', name) - name);
      if (line.find("\"type\":\"soundStop\"") != std::string::npos) {
        out.push_back("-" + n);
        continue;
      }
      // The pitch is cut at the next closing brace, so it has to stay the last field of the event.
      // It is kept as text, and the tests compare its printed digits, not a rounded number.
      const auto pitch = line.find("\"pitch\":") + 8;
      out.push_back(n + "@" + line.substr(pitch, line.find('}', pitch) - pitch));
    }
    return out;
  }

  // Members are destroyed in reverse order: the fixture with its engine goes before the folder
  // that holds the open trace.
  testsupport::TempDir dir;
  HazardFixture f;
  SoundManager* sound = nullptr;
};

Box_Target* slidingBox(HazardFixture& f) {
  fb::SceneObject* group = f.spawn("templates/box_slider.json");
  return HazardFixture::inside(*group, "Box")->getComponent<Box_Target>();
}

TEST(SoundManagerTest, EachFreezeStageCrackleOnceAndHigherThanTheLast) {
  {
    SoundRig rig;
    Box_Target* box = slidingBox(rig.f);
    // Seven levels give only four crackles, so a level that enters no new stage must stay silent,
    // as must the second frame spent at each level.
    for (float level : {0.7f, 0.6f, 0.45f, 0.25f, 0.2f, 0.05f, 0.0f}) {
      box->fillAmount = level;
      rig.f.frames(2);
    }
    // Each stage multiplies the pitch by 1.189: squared that is 1.413721, cubed 1.680914. The ice
    // sets after the last crackle here, while the lava block below sounds its solid stage and the
    // ice first.
    const std::vector<std::string> want = {"Crackle@1", "Crackle@1.189", "Crackle@1.413721", "Crackle@1.680914",
                                           "IceCrack@1"};
    EXPECT_EQ(rig.heard(), want);
  }

  // A lava block that goes from warm to solid between two frames fires every stage at once,
  // the solid one first as its own order has it.
  SoundRig lava;
  fb::SceneObject* block = lava.f.spawn("templates/lava_block.json");
  ASSERT_NE(block, nullptr);
  Lava_Cube* cube = block->getComponentInChildren<Lava_Cube>(true);
  ASSERT_NE(cube, nullptr);
  lava.f.frames(1);
  cube->fillAmount = 0.05f;
  lava.f.frames(3);
  const std::vector<std::string> all = {"Crackle@1.680914", "IceCrack@1", "Crackle@1", "Crackle@1.189",
                                        "Crackle@1.413721"};
  EXPECT_EQ(lava.heard(), all);
}

TEST(SoundManagerTest, CoinsInQuickSuccessionClimbAndAPauseInTheRunStartsAgain) {
  SoundRig rig;
  // Seconds waited before each coin. The steps are semitones, a factor of 1.059463 each: the wait
  // of 0.5 still climbs to the third step, 1.189207, and the wait of 1.0 drops back to 1, so the
  // limit lies between them.
  const double gaps[] = {0.0, 0.2, 0.3, 0.5, 1.0, 0.1};
  for (double gap : gaps) {
    // Adding a half rounds to the nearest frame at 60 a second; without it a product just under 18
    // would be cut to 17.
    rig.f.frames(static_cast<int>(gap * 60.0 + 0.5));
    rig.sound->PlayCoin(fb::Vec3(0.0f));
  }
  const std::vector<std::string> want = {"Coin@1",        "Coin@1.059463", "Coin@1.122462",
                                         "Coin@1.189207", "Coin@1",        "Coin@1.059463"};
  EXPECT_EQ(rig.heard(), want);
}

TEST(SoundManagerTest, TheHumStartsAndStopsWithTheBeamAndFollowsTheGauge) {
  SoundRig rig;
  // The beam's template is set on the runner before Enable_Lazer is called.
  rig.f.runner->Prefab = rig.f.engine->prefab("templates/laser.json");
  rig.f.game().SetState(GameState::Play);
  rig.f.frames(2);
  rig.f.runner->Enable_Lazer();
  rig.f.frames(30);
  rig.f.runner->Disable_Lazer();
  rig.f.frames(2);
  const std::vector<std::string> heard = rig.heard();
  // Exactly two events for thirty frames of beam: the loop starts once and is not started again
  // each frame. Stopping here on another count also keeps the indexing below in range.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].substr(0, 4), "Hum@");
  EXPECT_EQ(heard[1], "-Hum");
  // A fuller gauge sings higher.
  EXPECT_GT(std::stof(heard[0].substr(4)), 1.05f);
}

TEST(SoundManagerTest, DeathAndFinishAnswerOncePerRun) {
  {
    SoundRig rig;
    rig.f.game().SetState(GameState::Play);
    rig.f.frames(1);
    rig.f.game().SetState(GameState::Completed);
    rig.f.frames(3);
    // Writing the field directly goes round SetState and leaves the state at Completed, which must
    // not bring a second fanfare.
    rig.f.game().gameState = GameState::Completed;
    rig.f.frames(3);
    EXPECT_EQ(rig.heard(), std::vector<std::string>{"Fanfare@1"});
  }

  SoundRig death;
  death.f.game().SetState(GameState::Play);
  death.f.frames(1);
  death.f.game().SetState(GameState::GameOver);
  death.f.frames(3);
  EXPECT_EQ(death.heard(), std::vector<std::string>{"Death@1"});
  EXPECT_EQ(death.f.engine->audio().music(), "") << "a death silences the music";
}

TEST(SoundManagerTest, NothingSoundsWhilePaused) {
  SoundRig rig;
  Box_Target* box = slidingBox(rig.f);
  // One frame at the starting fill comes before the pause, so the drop to 0.05 happens wholly
  // inside it.
  rig.f.frames(1);
  rig.f.engine->setPaused(true);
  rig.sound->PlayCoin(fb::Vec3(0.0f));
  box->fillAmount = 0.05f;
  rig.f.frames(10);
  EXPECT_TRUE(rig.heard().empty()) << "a paused game does not even look at its hazards";
  rig.f.engine->setPaused(false);
  rig.f.frames(1);
  // The box's drop is noticed on the first frame after the pause, but the coin asked for meanwhile
  // is lost, not postponed: it would have made six.
  EXPECT_EQ(rig.heard().size(), 5u) << "four stages and the ice setting";
}

// The runner carried forward at `pace` metres a second for so many frames; returns how many
// footfalls were heard in them.
int stepsWhileMoving(SoundRig& rig, float pace, int frames) {
  // Counts every footfall since the rig began; the caller takes the difference. Searching
  // backwards from position 0 matches only a name that starts with the prefix.
  auto count = [&] {
    int n = 0;
    for (const std::string& h : rig.heard()) n += h.rfind("Step@", 0) == 0 ? 1 : 0;
    return n;
  };
  const int before = count();
  for (int i = 0; i < frames; ++i) {
    fb::SceneObject& body = rig.f.runner->object();
    // The test moves the body itself, so the pace is exact whatever the runner's own movement
    // adds: at 6 m/s each frame covers 0.1 m, and 120 frames cover 12 m, about nine strides.
    body.setPosition(body.position() + fb::Vec3(0.0f, 0.0f, pace / 60.0f));
    rig.f.frames(1);
  }
  return count() - before;
}

TEST(SoundManagerTest, FootstepsFollowThePaceAndStopWhileCarriedOrSkating) {
  SoundRig rig;
  rig.f.game().SetState(GameState::Play);
  rig.f.frames(1);
  const int running = stepsWhileMoving(rig, 6.0f, 120);
  EXPECT_GE(running, 7) << "a stride of about a metre and a third at 6 m/s, for 2 s";
  EXPECT_LE(running, 11);
  EXPECT_LT(stepsWhileMoving(rig, 3.0f, 120), running) << "slower pace, fewer steps";
  EXPECT_EQ(stepsWhileMoving(rig, 0.0f, 60), 0) << "standing still";

  // The body still covers the same 12 m, so only the flag can account for the silence. Each flag
  // is cleared before the next check, which tests them one at a time.
  rig.f.runner->mos = true;
  EXPECT_EQ(stepsWhileMoving(rig, 6.0f, 120), 0) << "carried by a lava block";
  rig.f.runner->mos = false;
  rig.f.runner->mos_01 = true;
  EXPECT_EQ(stepsWhileMoving(rig, 6.0f, 120), 0) << "skating";
  rig.f.runner->mos_01 = false;
  EXPECT_GT(stepsWhileMoving(rig, 6.0f, 60), 0) << "on its feet again";
}

TEST(SoundManagerTest, TheGaugeSignalsRunningDryAndFullAgainOnce) {
  SoundRig rig;
  rig.f.game().SetState(GameState::Play);
  rig.f.frames(1);
  // The gauge starts full without a cue, and the repeated 0 and the repeated 1 add none, so a cue
  // belongs to a change and not to a value.
  for (float gauge : {1.0f, 0.6f, 0.2f, 0.0f, 0.0f, 0.3f, 0.99f, 1.0f, 1.0f}) {
    rig.f.runner->shoot_bal = gauge;
    rig.f.frames(1);
  }
  std::vector<std::string> cues;
  // Other effects may sound during the run, so only names starting with Beam are compared.
  for (const std::string& h : rig.heard())
    if (h.rfind("Beam", 0) == 0) cues.push_back(h);
  EXPECT_EQ(cues, (std::vector<std::string>{"BeamDry@1", "BeamFull@1"}));
}

TEST(SoundManagerTest, NothingSoundsWithSoundSwitchedOff) {
  SoundRig off;
  off.f.engine->settings().setInt("Sound", 0);
  // The manager is told to take up the changed setting before anything could sound. The same drop
  // to 0.05 gives five sounds when the switch is on.
  off.sound->ApplySettings();
  Box_Target* quiet = slidingBox(off.f);
  off.f.frames(1);
  quiet->fillAmount = 0.05f;
  off.sound->PlayCoin(fb::Vec3(0.0f));
  off.f.frames(5);
  EXPECT_TRUE(off.heard().empty());
}

}  // namespace
