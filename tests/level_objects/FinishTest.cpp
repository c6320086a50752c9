/*
 * Drives the finish line, coins, the fading wall, the lava fader and timed self-removal through
 * the engine, and checks when each effect shows. A typical test builds a fresh Fixture, spawns a
 * template, runs frames until the contact gives its first sign, and measures later deadlines from
 * that moment. Deadlines such as the coin's removal are checked one frame early and one frame
 * late. An fb::Ref turns false once its object is gone, so it can still be asked after a removal.
 * The last two tests repeat the run on the game's own templates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LavaIceFinishFixture.h"
#include "level_objects/Coin.h"
#include "level_objects/Destroy_Dude.h"
#include "level_objects/Hide_Dude.h"
#include "level_objects/Lava_Cube.h"
#include "level_objects/Sup.h"
#include "level_objects/Win_Dude.h"
#include "platform/anim/Animator.h"
#include "platform/graphics/LaserBeam.h"
#include "platform/graphics/MeshRenderer.h"
#include "progress/CoinManager.h"

namespace {

using lif_test::Fixture;
using lif_test::kFrame;

// A laser copy on the character, as the character's own firing leaves it.
fb::SceneObject& fireLaser(Fixture& f) {
  fb::SceneObject& copy = f.scene().createObject("LaserCopy", &f.character());
  auto* beam = copy.addComponent<fb::LaserBeam>();
  f.scene().bringToLife(copy);
  // The player holds both the copy and its beam, so both fields are set: the finish test expects
  // the beam to be disabling at once and the copy to be gone later.
  f.player().Instance = &copy;
  f.player().LaserScript = beam;
  return copy;
}

// The finish line is laid far ahead, then moved onto the character: the contact begins in
// the next physics step, within the frame this returns after.
double crossFinish(Fixture& f, fb::SceneObject& line) {
  line.setPosition(f.character().position() + fb::Vec3(0.0f, 0.9f, 0.0f));
  Win_Dude& win = *line.getComponent<Win_Dude>();
  (void)win;
  // Counting from the present total lets a test cross twice. On a second crossing that logs
  // nothing, the loop gives up after five frames instead of hanging.
  const size_t before = static_cast<size_t>(f.log.count("Victory Success"));
  for (int i = 0; i < 5 && static_cast<size_t>(f.log.count("Victory Success")) == before; ++i) f.frames(1);
  // The time of the frame that logged the victory, or of the fifth frame if none did. Callers add
  // their delays to it.
  return f.e().time().time();
}

TEST(FinishTest, TheFinishEndsTheRunOnceAndOpensTheLevelCompletePanelTwoSecondsLater) {
  Fixture f;
  ASSERT_TRUE(f.started) << f.e().fatalError();
  // At 40 ahead there is no contact yet, so the registration in game().target can be checked apart
  // from the crossing.
  fb::SceneObject& line = *f.spawn("templates/lif_finish.json", fb::Vec3(0.0f, 1.0f, 40.0f));
  f.frames(1);
  EXPECT_EQ(f.game().target.get(), &line) << "registered when first active";
  fb::Ref<fb::SceneObject> laser(&fireLaser(f));
  auto* beam = laser->getComponent<fb::LaserBeam>();

  const double at = crossFinish(f, line);
  ASSERT_EQ(f.log.count("Victory Success"), 1);
  EXPECT_EQ(f.game().gameState, GameState::Completed);
  EXPECT_TRUE(f.player().finish);
  EXPECT_FALSE(f.object("GaugeCanvas")->activeSelf());
  EXPECT_FALSE(f.object("CameraRun")->activeSelf());
  EXPECT_TRUE(f.object("CameraFinish")->activeSelf());
  EXPECT_NEAR(f.object("Model")->eulerAngles().y, 180.0f, 1e-3f);
  EXPECT_TRUE(f.player().my_Animator->getBool("win"));
  EXPECT_TRUE(f.object("WinEffect")->activeSelf());
  EXPECT_EQ(f.haptics.count(HapticKind::Success), 1);
  EXPECT_TRUE(beam->isDisabling()) << "prepared to disable at the finish";

  // The HUD is looked at one frame after the finish, because even a delay of 0 is given a frame to
  // take effect.
  f.frames(1);
  EXPECT_FALSE(f.object("HUDPanel")->activeSelf()) << "the HUD goes with a delay of 0";
  EXPECT_FALSE(f.object("LevelCompletePanel")->activeSelf());
  // Each deadline is bracketed: still there a frame before it, gone a frame after. With the laser
  // due at 1 s and the panel at 2 s, the checks fall in time order and the clock only runs
  // forward.
  f.runUntil(at + Win_Dude::kLaserLinger - kFrame);
  EXPECT_TRUE(laser);
  f.runUntil(at + Win_Dude::kLaserLinger + kFrame);
  EXPECT_FALSE(laser) << "the laser copy goes 1 s after the finish";
  f.runUntil(at + Win_Dude::kPanelDelay - kFrame);
  EXPECT_FALSE(f.object("LevelCompletePanel")->activeSelf());
  f.runUntil(at + Win_Dude::kPanelDelay + kFrame);
  EXPECT_TRUE(f.object("LevelCompletePanel")->activeSelf());

  // Leaving and crossing again changes nothing.
  line.setPosition(fb::Vec3(0.0f, 1.0f, 40.0f));
  // Three frames apart let the first contact end, so that moving the line back makes a new one.
  f.frames(3);
  // Switched back on by hand as a marker: a finish that ran again would switch it off, as the
  // first one did.
  f.object("CameraRun")->setActive(true);
  crossFinish(f, line);
  f.frames(3);
  EXPECT_EQ(f.log.count("Victory Success"), 1);
  EXPECT_EQ(f.haptics.count(HapticKind::Success), 1);
  EXPECT_TRUE(f.object("CameraRun")->activeSelf());
}

TEST(FinishTest, OnlyTheCharacterCrossesTheFinish) {
  Fixture f;
  fb::SceneObject& line = *f.spawn("templates/lif_finish.json", fb::Vec3(0.0f, 1.0f, 40.0f));
  f.frames(1);
  fb::SceneObject& beam = f.tagged("Beam", "Lazar");
  // The handler is called directly with a collider tagged Lazar, so the result depends on who
  // touches the line and not on the physics reporting it.
  line.getComponent<Win_Dude>()->onTriggerBegin(*beam.getComponent<fb::BoxCollider>());
  f.frames(1);
  EXPECT_EQ(f.log.count("Victory Success"), 0);
  EXPECT_NE(f.game().gameState, GameState::Completed);
}

TEST(FinishTest, ACoinPaysExactlyOnceHoweverLongTheCharacterStaysInIt) {
  struct Case {
    bool showText, showParticle;
  };
  // Label and sparkle are independent options, so all four combinations run, each in its own
  // engine.
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    Fixture f;
    fb::SceneObject& coinObject = *f.spawn("templates/lif_coin.json", fb::Vec3(2.0f, 0.9f, 0.0f));
    Coin& coin = *coinObject.getComponent<Coin>();
    coin.showText = c.showText;
    coin.showParticle = c.showParticle;
    fb::Ref<fb::SceneObject> ref(&coinObject);
    // Read before the pick-up, because the total need not start at zero; the level's own count is
    // checked as exactly 1.
    const int total = f.game().coinManager->GetTotalCoin();

    int frames = 0;
    // The light pulse marks the pick-up. The limit of ten frames keeps a coin that is never
    // touched from looping for ever.
    while (f.haptics.count(HapticKind::LightImpact) == 0 && frames < 10) {
      f.frames(1);
      ++frames;
    }
    const double at = f.e().time().time();
    auto* animator = coinObject.getComponent<fb::Animator>();
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->currentState(), "CoinPickUp");
    EXPECT_FALSE(coinObject.getComponent<fb::BoxCollider>()->enabled());
    EXPECT_EQ(f.countNamed("CoinLabel"), c.showText ? 1u : 0u);
    EXPECT_EQ(f.countNamed("CoinSparkle"), c.showParticle ? 1u : 0u);
    if (c.showText) {
      EXPECT_EQ(f.object("CoinLabel")->position(), fb::Vec3(2.0f, 0.9f, 0.0f));
    }

    // Two contacts reported in the same step pay once too.
    coin.onTriggerBegin(*f.character().getComponent<fb::CapsuleCollider>());
    // The extra contact just above must neither pay again nor move the removal, which is still
    // timed from the first pick-up.
    f.runUntil(at + Coin::kRemoveAfter - kFrame);
    EXPECT_TRUE(ref);
    f.runUntil(at + Coin::kRemoveAfter + kFrame);
    EXPECT_FALSE(ref) << "removed 0.45 s after the pick-up";
    EXPECT_EQ(f.game().coinManager->GetTotalCoin(), total + 1);
    EXPECT_EQ(f.game().coinManager->LevelCoin(), 1);
    EXPECT_EQ(f.haptics.count(HapticKind::LightImpact), 1);
  }
}

// Two renderers share one fade here. The wall ends just above zero and stays there, unlike the
// lava fader below, which must reach zero exactly.
TEST(FinishTest, AFadingWallSwitchesOffItsColliderAndNeverReachesAlphaZero) {
  Fixture f;
  fb::SceneObject& wall = *f.spawn("templates/lif_wall.json", fb::Vec3(2.0f, 1.0f, 0.6f));
  auto* solid = wall.getComponent<fb::BoxCollider>();
  auto* left = f.object("WallLeft")->getComponent<fb::MeshRenderer>();
  auto* right = f.object("WallRight")->getComponent<fb::MeshRenderer>();
  const fb::Color leftColour = left->material.color;
  while (solid->enabled() && f.e().frameIndex() < 10) f.frames(1);
  ASSERT_FALSE(solid->enabled());
  // The collider goes off at the contact, so this is taken as the start of the fade.
  const double at = f.e().time().time();

  float lowest = 1.0f;
  // Runs half a second past the one-second fade, so that the held value is seen as well as the
  // falling one.
  while (f.e().time().time() < at + 1.5) {
    f.frames(1);
    lowest = std::min(lowest, std::min(left->material.color.a, right->material.color.a));
    EXPECT_GT(left->material.color.a, 0.0f);
    EXPECT_GT(right->material.color.a, 0.0f);
  }
  // The last step leaves at most one frame's share of a fade lasting 1.0 s, which gives the bound
  // kFrame / 1.0; the small term absorbs rounding.
  EXPECT_LE(left->material.color.a, kFrame / 1.0 + 1e-6);
  EXPECT_LE(right->material.color.a, kFrame / 1.0 + 1e-6);
  // The lowest alpha seen on either side over the whole run equals the left one now, so nothing
  // dipped lower and came back.
  EXPECT_EQ(lowest, left->material.color.a) << "the fade has ended and holds its last value";
  // Going through Vec3 drops the alpha, so only red, green and blue are compared.
  EXPECT_EQ(fb::Vec3(left->material.color), fb::Vec3(leftColour)) << "only the alpha fades";
}

TEST(FinishTest, TheLavaFaderEndsExactlyAtZeroAndKeepsEachBlocksColour) {
  Fixture f;
  f.spawn("templates/lif_lava_fader.json", fb::Vec3(2.0f, 0.9f, 0.0f));
  auto* a = f.object("LavaA")->getComponent<fb::MeshRenderer>();
  auto* b = f.object("LavaB")->getComponent<fb::MeshRenderer>();
  while (f.object("CrustA")->activeSelf() && f.e().frameIndex() < 10) f.frames(1);
  ASSERT_FALSE(f.object("CrustA")->activeSelf());
  const double at = f.e().time().time();
  EXPECT_FALSE(f.object("CrustB")->activeSelf());
  EXPECT_FALSE(f.object("SparksA")->activeSelf());
  EXPECT_FALSE(f.object("SparksB")->activeSelf());
  EXPECT_FALSE(f.object("RockA")->activeSelf());
  EXPECT_FALSE(f.object("RockB")->activeSelf());

  // Halfway through a fade of 0.5 s. Both alphas shrink by the same factor, so their ratio stays
  // at 0.8: when A is at 0.5, B is at 0.4.
  f.runUntil(at + 0.25);
  EXPECT_GT(a->material.color.a, 0.3f);
  EXPECT_LT(a->material.color.a, 0.7f);
  EXPECT_NEAR(b->material.color.a / a->material.color.a, 0.8f, 1e-4f) << "each from its own start";
  f.runUntil(at + 0.5 + kFrame);
  // Exact comparison on purpose: the fade must land on zero, not merely near it.
  EXPECT_EQ(a->material.color.a, 0.0f);
  EXPECT_EQ(b->material.color.a, 0.0f);
  EXPECT_EQ(a->material.color, fb::Color(1.0f, 0.3f, 0.0f, 0.0f));
  EXPECT_EQ(b->material.color, fb::Color(0.9f, 0.1f, 0.2f, 0.0f));

  // Held at zero for as long again: something raising the alpha meanwhile is pulled back.
  a->material.color.a = 0.7f;
  f.frames(1);
  EXPECT_EQ(a->material.color.a, 0.0f);
  // Twice the fade time is 1.0 s, so at 1.1 s the hold has ended and a raised alpha is left alone.
  f.runUntil(at + 1.1);
  a->material.color.a = 0.7f;
  f.frames(2);
  EXPECT_EQ(a->material.color.a, 0.7f) << "the fade is over after twice its time";
}

TEST(FinishTest, DestroyDudeRemovesItsObjectAfterItsLifetimeOfShownFrames) {
  struct Case {
    float lifetime;
    int hiddenFrames;
    int frames;  // the frame, counted from the first one shown, in which it goes
  };
  // A lifetime of 0.1 s lasts six shown frames, whether or not 30 hidden ones came first. Zero and
  // negative lifetimes both go in the first shown frame.
  const Case cases[] = {{0.0f, 0, 1}, {0.1f, 0, 6}, {0.1f, 30, 6}, {-1.0f, 0, 1}};
  for (const Case& c : cases) {
    Fixture f;
    fb::SceneObject& fx = f.scene().createObject("Effect");
    // Hidden before it is brought to life, so the hidden cases have no shown frame at the start.
    fx.setActive(c.hiddenFrames == 0);
    fx.addComponent<Destroy_Dude>()->DesDuration = c.lifetime;
    f.scene().bringToLife(fx);
    fb::Ref<fb::SceneObject> ref(&fx);
    // With no hidden frames this runs nothing, and the count below starts at the very first frame.
    f.frames(c.hiddenFrames);
    EXPECT_TRUE(ref) << "hidden frames do not count";
    fx.setActive(true);
    int n = 0;
    // The handle turning false ends the count; 100 is only a stop for an object that never goes.
    while (ref && n < 100) {
      f.frames(1);
      ++n;
    }
    EXPECT_EQ(n, c.frames) << "lifetime " << c.lifetime;
  }
}

// Every template of these objects, and the test level that holds one of each hazard,
// loads, comes to life and runs without an error.
TEST(FinishTest, TheGamesTemplatesAndTheTestLevelLoadAndRun) {
  const char* paths[] = {
      "templates/lava_block.json",     "templates/fade_lava.json",
      "templates/fade_wall.json",      "templates/finish_line.json",
      "templates/coin.json",           "templates/coin_label.json",
      "templates/coin_sparkle.json",   "templates/destroy_frost_burst.json",
      "templates/ice_slide.json",      "templates/ice_slide_up.json",
      "templates/ice_trail_down.json", "templates/ice_trail_up.json",
      "templates/ice_freeze_box.json", "templates/ice_winter_box.json",
      "levels/level_test.json",
  };
  for (const char* path : paths) {
    // A new engine for each path keeps one template's errors and objects out of the next one's
    // result.
    Fixture f(lif_test::Templates::Game);
    ASSERT_TRUE(f.started);
    fb::Prefab prefab = f.e().prefab(path);
    ASSERT_TRUE(prefab) << f.e().fatalError();
    // Placed 30 ahead of the origin, so the template runs mostly by itself for its 30 frames.
    f.scene().instantiate(*prefab.root, fb::Vec3(0.0f, 0.0f, 30.0f), fb::identityRotation());
    f.frames(30);
    EXPECT_TRUE(f.e().fatalError().empty()) << path << ": " << f.e().fatalError();
    // The message is evaluated only when the check fails, so front() is reached only with at least
    // one error in the list.
    EXPECT_TRUE(f.log.errors().empty()) << path << ": " << f.log.errors().front();
  }
}

TEST(FinishTest, TheGamesCoinPaysOnceAndItsLabelAndSparkleClearThemselvesAway) {
  Fixture f(lif_test::Templates::Game);
  ASSERT_TRUE(f.started);
  fb::Ref<fb::SceneObject> coin(f.spawn("templates/coin.json", fb::Vec3(2.0f, 0.9f, 0.0f)));
  const int total = f.game().coinManager->GetTotalCoin();
  // Times here count from the engine's start, not from the pick-up. At 0.3 s the coin has paid and
  // its label and sparkle are still up; by 1.5 s all three must be gone.
  f.runUntil(0.3);
  EXPECT_EQ(f.game().coinManager->GetTotalCoin(), total + 1);
  EXPECT_EQ(f.countNamed("CoinLabel"), 1u);
  EXPECT_EQ(f.countNamed("CoinSparkle"), 1u);
  f.runUntil(1.5);
  EXPECT_FALSE(coin);
  EXPECT_EQ(f.countNamed("CoinLabel"), 0u);
  EXPECT_EQ(f.countNamed("CoinSparkle"), 0u);
  EXPECT_EQ(f.game().coinManager->GetTotalCoin(), total + 1);
  EXPECT_TRUE(f.log.errors().empty()) << f.log.errors().front();
}

}  // namespace
