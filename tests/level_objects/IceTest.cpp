/*
 * Checks the ice slide, which carries the character to an end marker while laying a trail, and the
 * two kinds of ice box that vanish when the character bumps them. Slide spawns the small template
 * round the character; the contact in the first physics step sets Ice_Dude's move flag, and the
 * tests run frames until that flag clears. Settings such as up, down and winterDuration are
 * therefore put in place before the first frame. The box tests use either a falling ball or a
 * collision handed straight to the component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LavaIceFinishFixture.h"
#include "level_objects/Ice_Dude.h"
#include "level_objects/freeze_box.h"
#include "level_objects/winter_box.h"
#include "platform/anim/Animator.h"
#include "platform/graphics/MeshRenderer.h"

namespace {

using lif_test::Fixture;

// The slide's trigger sits round the character, so the slide starts in the first physics
// step. Its end marker lies 2 to the left: the goal keeps the character's own x.
struct Slide {
  explicit Slide(Fixture& fixture)
      : f(fixture),
        root(*fixture.spawn("templates/lif_ice.json", fb::Vec3(2.0f, 0.9f, 0.0f))),
        ice(*root.getComponent<Ice_Dude>()) {}
  // Worked out anew on each call from the character's present x, so the distance to it covers only
  // height and length along the track.
  fb::Vec3 goal() const {
    const fb::Vec3 end = f.object("SlideEnd")->position();
    return fb::Vec3(f.character().position().x, end.y, end.z);
  }
  // Frames until the slide lets go (or the limit).
  int ride(int limit = 600) {
    // Returns 0 if the slide has not started yet, so run a frame or two first. A result equal to
    // the limit means it had not let go by then.
    int n = 0;
    while (ice.move && n < limit) {
      f.frames(1);
      ++n;
    }
    return n;
  }
  Fixture& f;
  // Must stay declared before ice, which is initialised from it.
  fb::SceneObject& root;
  Ice_Dude& ice;
};

TEST(IceTest, TheSlideGlidesToTheEndMarkerKeepingTheCharactersX) {
  Fixture f;
  Slide slide(f);
  const float x = f.character().position().x;
  f.frames(2);
  ASSERT_TRUE(slide.ice.move);
  EXPECT_EQ(slide.ice.player.get(), &f.character());
  EXPECT_FALSE(f.body().useGravity);
  EXPECT_TRUE(f.object("Gazar")->activeSelf());
  // Measured after the two opening frames, with the glide already under way, so the timing below
  // counts only the frames run from here.
  const float distance = fb::distance(f.character().position(), slide.goal());

  int frames = 0;
  while (slide.ice.move && frames < 600) {
    f.frames(1);
    ++frames;
    // Compared exactly: the glide may not disturb x even by rounding.
    EXPECT_EQ(f.character().position().x, x) << "frame " << frames;
  }
  ASSERT_FALSE(slide.ice.move);
  EXPECT_LT(fb::distance(f.character().position(), slide.goal()), 0.001f);
  // distance / speed seconds, plus at most one frame.
  const double seconds = frames * lif_test::kFrame;
  // The slide's speed is 5 units per second. With 10 units left, the ride must take from 2 s up to
  // 2 s and one frame, since it can only end on a whole frame.
  EXPECT_GE(seconds, distance / 5.0 - 1e-6);
  EXPECT_LE(seconds, distance / 5.0 + lif_test::kFrame + 1e-6);
  EXPECT_TRUE(f.body().useGravity);
  EXPECT_FALSE(f.player().mos_01);
  EXPECT_FALSE(f.player().my_Animator->getBool("skate"));
  EXPECT_FALSE(f.object("Gazar")->activeSelf());
}

TEST(IceTest, TheTrailLaysAPiecePerIntervalWithAPulseAndALogLineEach) {
  struct Case {
    bool up, down;
    const char* piece;
    int low, high;  // pieces in a one-second slide
  };
  // Four or five pieces are accepted, because the slide is already two frames old when it is set
  // to last one more second.
  const Case cases[] = {
      {false, true, "PieceDown", 4, 5},
      {true, true, "PieceDown", 4, 5},  // down wins
      {true, false, "PieceUp", 4, 5},
      {false, false, "", 0, 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    Slide slide(f);
    slide.ice.up = c.up;
    slide.ice.down = c.down;
    f.frames(2);
    ASSERT_TRUE(slide.ice.move);
    // A speed that makes the slide last one second from here.
    slide.ice.speed = fb::distance(f.character().position(), slide.goal());
    slide.ride();
    // Both kinds are added up, so a piece of the wrong kind makes the check by name fail.
    const int pieces = static_cast<int>(f.countNamed("PieceDown") + f.countNamed("PieceUp"));
    EXPECT_GE(pieces, c.low) << c.up << c.down;
    EXPECT_LE(pieces, c.high) << c.up << c.down;
    if (*c.piece) {
      EXPECT_EQ(static_cast<int>(f.countNamed(c.piece)), pieces);
    }
    // Equal counts also show that starting and ending the slide give no light pulse of their own;
    // without a trail there is none at all.
    EXPECT_EQ(f.haptics.count(HapticKind::LightImpact), pieces);
    EXPECT_EQ(f.log.count("Light"), pieces);
  }
}

TEST(IceTest, PiecesAppearAtTheCharactersHeelWithTheTemplatesRotation) {
  Fixture f;
  Slide slide(f);
  slide.ice.down = true;
  slide.ice.winterDuration = 0.0f;  // one every frame
  f.frames(3);
  fb::SceneObject* piece = f.object("PieceDown");
  ASSERT_NE(piece, nullptr);
  EXPECT_NEAR(piece->eulerAngles().y, 90.0f, 1e-3f);
  // Without a parent the piece stays where it was laid instead of travelling with the character.
  EXPECT_EQ(piece->parent(), nullptr);
  const fb::Vec3 heel = f.object("WinterPos")->position();
  // The last piece was laid this frame, after the glide moved the heel.
  fb::SceneObject* last = nullptr;
  // Keeps the last match, which relies on the scene listing its objects in the order they were
  // made.
  for (const auto& o : f.scene().objects())
    if (!o->isDestroyed() && o->name() == "PieceDown") last = o.get();
  EXPECT_LT(fb::distance(last->position(), heel), 1e-4f);
}

TEST(IceTest, AnOwnDeathFreezesTheSlideWithGravityLeftOff) {
  Fixture f;
  Slide slide(f);
  slide.ice.down = true;
  f.frames(10);
  ASSERT_TRUE(slide.ice.move);
  // Set from outside in mid-slide. The slide then stands still but is not over: move stays true,
  // no more pieces come, and gravity is not given back.
  f.player().die = true;
  const fb::Vec3 at = f.character().position();
  const size_t pieces = f.countNamed("PieceDown");
  f.frames(60);
  EXPECT_LT(fb::distance(f.character().position(), at), 1e-4f);
  EXPECT_EQ(f.countNamed("PieceDown"), pieces);
  EXPECT_TRUE(slide.ice.move);
  EXPECT_FALSE(f.body().useGravity);
}

TEST(IceTest, AFreezeBoxVanishesOnlyForTheCharacterAndLosesItsPiecesLater) {
  struct Case {
    const char* tag;
    bool vanishes;
  };
  // The same ball falls on the box each time and only its tag changes, so the tag alone decides
  // the outcome.
  const Case cases[] = {{"Player", true}, {"Lazar", false}, {"Untagged", false}};
  for (const Case& c : cases) {
    Fixture f;
    fb::SceneObject& group = *f.spawn("templates/lif_freeze_box.json", fb::Vec3(10.0f, 0.5f, 0.0f));
    fb::SceneObject& ball = f.scene().createObject("Ball");
    ball.setTag(c.tag);
    ball.setPosition(fb::Vec3(10.0f, 2.0f, 0.0f));
    ball.addComponent<fb::Rigidbody>();
    ball.addComponent<fb::SphereCollider>()->radius = 0.3f;
    f.scene().bringToLife(ball);
    // Taken before the bump, because a lookup by name could not tell a removed piece from one that
    // was never there.
    fb::Ref<fb::SceneObject> piece(f.object("Piece1"));

    f.runUntil(1.0);  // the ball has landed on the ice
    auto* base = f.object("Base")->getComponent<fb::MeshRenderer>();
    EXPECT_EQ(!base->enabled(), c.vanishes) << c.tag;
    for (int i = 1; i <= 4; ++i) {
      auto* r = f.object("Piece" + std::to_string(i))->getComponent<fb::MeshRenderer>();
      EXPECT_EQ(!r->enabled(), c.vanishes) << c.tag << " piece " << i;
    }
    // The bump came before 1.0 s, so a removal 1.5 s later is due by 2.5 s, and 3.0 s leaves room.
    f.runUntil(3.0);
    EXPECT_EQ(!piece, c.vanishes) << c.tag << ": pieces removed 1.5 s after the bump";
    EXPECT_NE(f.object("Base"), nullptr) << "the base stays";
    EXPECT_FALSE(group.isDestroyed());
  }
}

TEST(IceTest, TheFreezeBoxRemovesItsPiecesOneAndAHalfSecondsAfterEachBump) {
  Fixture f;
  fb::SceneObject& group = *f.spawn("templates/lif_freeze_box.json", fb::Vec3(10.0f, 0.5f, 0.0f));
  auto& box = *group.getComponent<freeze_box>();
  // Built by hand from the character's capsule and body, so the moment of the bump is known
  // exactly and the 1.5 s can be bracketed closely.
  const fb::Collision bump{f.character().getComponent<fb::CapsuleCollider>(), &f.body()};
  fb::Ref<fb::SceneObject> piece(f.object("Piece3"));
  f.frames(1);
  const double at = f.e().time().time();
  box.onCollisionBegin(bump);
  f.runUntil(at + 1.45);
  EXPECT_TRUE(piece);
  f.runUntil(at + 1.55);
  EXPECT_FALSE(piece);
  // A second bump schedules another removal, which skips what is gone.
  box.onCollisionBegin(bump);
  // The second bump falls about 1.55 s in, so its removal is due near 3.05 s. It must pass over
  // the missing pieces without logging an error.
  f.runUntil(at + 3.5);
  EXPECT_TRUE(f.log.errors().empty());
  EXPECT_NE(f.object("Base"), nullptr);
}

TEST(IceTest, AWinterBoxHidesItsOwnRendererOnlyForTheCharacter) {
  const std::pair<const char*, bool> cases[] = {{"Player", true}, {"Ground", false}, {"Lazar", false}};
  for (const auto& [tag, hides] : cases) {
    Fixture f;
    fb::SceneObject& piece = f.scene().createObject("Piece");
    auto* r = piece.addComponent<fb::MeshRenderer>();
    auto* wb = piece.addComponent<winter_box>();
    f.scene().bringToLife(piece);
    fb::SceneObject& other = f.tagged("Other", tag);
    // Only the collider is given, so the box has to tell the character by it alone. It hides its
    // renderer and leaves the object active.
    wb->onCollisionBegin(fb::Collision{other.getComponent<fb::BoxCollider>()});
    EXPECT_EQ(!r->enabled(), hides) << tag;
    EXPECT_TRUE(piece.activeSelf());
  }
}

// The game's flat slide: the character skates onto the lane, glides to its end keeping its
// x, leaves a trail that clears itself away, and skates no more at the end.
TEST(IceTest, TheGamesIceSlideGlidesTheCharacterDownItsLane) {
  Fixture f(lif_test::Templates::Game);
  ASSERT_TRUE(f.started);
  fb::SceneObject& slide = *f.spawn("templates/ice_slide.json", fb::Vec3(0.0f, 0.0f, -0.2f));
  ASSERT_TRUE(f.e().fatalError().empty()) << f.e().fatalError();
  Ice_Dude& ice = *slide.findChild("IceSlideStart")->getComponent<Ice_Dude>();
  const float x = f.character().position().x;
  f.frames(3);
  ASSERT_TRUE(ice.move);
  EXPECT_TRUE(f.player().mos_01) << "the lane is a skating surface";
  const double from = f.e().time().time();
  // The time limit ends the loop if the slide never lets go; the check after it then fails instead
  // of the test hanging.
  while (ice.move && f.e().time().time() < 5.0) {
    f.frames(1);
    EXPECT_EQ(f.character().position().x, x);
  }
  EXPECT_FALSE(ice.move);
  // Elapsed time over the interval gives the expected number of pieces: 2 s at 0.2 s each would be
  // 10. The tolerance of 1.5 covers the frames before the clock was read and a part interval at
  // the end.
  const double pieces = (f.e().time().time() - from) / ice.winterDuration;
  EXPECT_FALSE(f.player().mos_01);
  EXPECT_NEAR(f.character().position().z, slide.findChild("IceSlideEnd")->position().z, 1e-3f);
  EXPECT_NEAR(f.log.count("Light"), pieces, 1.5) << "one piece every winterDuration seconds";
  EXPECT_GT(f.countNamed("IceTrailShard"), 0u);
  // Three more seconds without a slide lay nothing new, so the count can only fall as the pieces
  // remove themselves.
  f.runUntil(f.e().time().time() + 3.0);
  EXPECT_EQ(f.countNamed("IceTrailShard"), 0u) << "trail pieces remove themselves";
  EXPECT_TRUE(f.log.errors().empty()) << f.log.errors().front();
}

}  // namespace
