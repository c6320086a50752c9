// Spinning, scrolling textures and random colours.

#include <gtest/gtest.h>

#include "CodeSceneSupport.h"
#include "platform/graphics/MeshRenderer.h"
#include "presentation/Move_Texture.h"
#include "presentation/RandomColor.h"
#include "presentation/Rotation.h"

namespace {

using screens_test::CodeScene;

// The angle in degrees between two rotations. A quaternion and its negative are the same rotation,
// hence the absolute value; the cap at 1 keeps rounding from handing acos a number outside its
// domain, which would give NaN. A dot product of 1 means 0 degrees, and 0 means 180.
float angleBetween(fb::Quat a, fb::Quat b) {
  const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return 2.0f * std::acos(d) * fb::kRadToDeg;
}

TEST(Rotation, TurnsAboutItsOwnAxesInOrder) {
  const fb::Quat start = fb::fromEuler(20, 30, 10);
  const fb::Vec3 at(4, 5, 6);
  constexpr int kFrames = 60;
  // That is 1.5 degrees, so the 60 frames add up to 90 degrees for a single axis.
  const float a = static_cast<float>(1.0 / 60.0) * 90.0f;  // one frame's turn at 90 degrees a second
  const fb::Quat rx = fb::angleAxis(a, fb::Vec3(1, 0, 0));
  const fb::Quat ry = fb::angleAxis(a, fb::Vec3(0, 1, 0));
  const fb::Quat rz = fb::angleAxis(a, fb::Vec3(0, 0, 1));
  const fb::Quat none = fb::identityRotation();

  struct Case {
    const char* name;
    bool x, y, z, reverse;
    int speed;
    fb::Quat perFrame;  // the turn in the object's own axes, each frame
  };
  // A product read from left to right turns about the object's own axes: in rx * ry the second
  // turn uses the y axis as the first has already tilted it. Swapping the factors would describe a
  // different motion.
  const Case cases[] = {
      {"still at speed 0", true, true, true, false, 0, none},
      {"no axis", false, false, false, false, 90, none},
      {"x", true, false, false, false, 90, rx},
      {"x then a tilted y", true, true, false, false, 90, rx * ry},
      {"all three", true, true, true, false, 90, rx * ry * rz},
      {"z reversed", false, false, true, true, 90, fb::inverse(rz)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodeScene s;
    fb::SceneObject& o = s.make("Spinner", at);
    o.setLocalRotation(start);
    auto* r = o.addComponent<Rotation>();
    r->x = c.x;
    r->y = c.y;
    r->z = c.z;
    r->reverse = c.reverse;
    r->speed = c.speed;
    s.live(o);
    s.frames(kFrames);

    fb::Quat expected = start;
    // The small turns are repeated frame by frame because they do not commute: 60 rounds of x then
    // y differ from one 90 degree turn about x followed by one about y.
    for (int i = 0; i < kFrames; ++i) expected = expected * c.perFrame;
    EXPECT_LT(angleBetween(o.rotation(), expected), 0.05f);
    EXPECT_LT(fb::distance(o.position(), at), 1e-4f);
  }
}

TEST(Rotation, APositiveTurnAboutUpTakesForwardToRight) {
  CodeScene s;
  fb::SceneObject& o = s.make("Spinner");
  auto* r = o.addComponent<Rotation>();
  r->y = true;
  r->speed = 90;
  s.live(o);
  // One second at 90 degrees a second is a quarter turn, which carries forward from +z to +x. This
  // pins the sign of the turn.
  s.frames(60);
  EXPECT_NEAR(o.forward().x, 1.0f, 1e-3f);
  EXPECT_NEAR(o.forward().z, 0.0f, 1e-3f);
}

TEST(Move_Texture, OffsetFollowsTheGameClockFromTheStartOfTheGame) {
  CodeScene s;
  s.frames(120);  // the surface appears two seconds into the game
  fb::SceneObject& o = s.make("Lava");
  auto* rend = o.addComponent<fb::MeshRenderer>();
  o.addComponent<Move_Texture>();
  s.live(o);
  // Frames run until the one that starts at 10 s.
  while (s.engine->time().time() + 1e-9 < 10.0) s.frames(1);
  // At 10 s the offset is 1, a tenth for each second of the game. Counted from the surface's own
  // appearance at 2 s it would be only 0.8.
  const fb::Vec2 offset = rend->material.getTextureOffset("_MainTex");
  EXPECT_EQ(offset.x, 0.0f);
  EXPECT_NEAR(offset.y, 1.0f, 1e-4f);
}

TEST(RandomColor, DrawsOneColourPerObjectOnceFromTheRanges) {
  CodeScene s;
  // Saturation and value are pinned to 1, so hue is all that can vary. The ranges have to be set
  // before the object goes live, since the colour is read straight after that without running a
  // frame.
  auto make = [&](float hueMin, float hueMax) {
    fb::SceneObject& o = s.make("Box");
    auto* rend = o.addComponent<fb::MeshRenderer>();
    auto* rc = o.addComponent<RandomColor>();
    rc->hueMin = hueMin;
    rc->hueMax = hueMax;
    rc->saturationMin = rc->saturationMax = 1.0f;
    rc->valueMin = rc->valueMax = 1.0f;
    s.live(o);
    return rend;
  };
  // Equal ends: always the same colour (a hue of one half is cyan).
  for (int i = 0; i < 3; ++i) {
    const fb::Color c = make(0.5f, 0.5f)->material.color;
    EXPECT_NEAR(c.r, 0.0f, 1e-5f);
    EXPECT_NEAR(c.g, 1.0f, 1e-5f);
    EXPECT_NEAR(c.b, 1.0f, 1e-5f);
    EXPECT_EQ(c.a, 1.0f);
  }
  fb::MeshRenderer* a = make(0.0f, 1.0f);
  fb::MeshRenderer* b = make(0.0f, 1.0f);
  const fb::Color first = a->material.color;
  // Two objects with the same range draw separately. The scene's seed is fixed, so this outcome
  // repeats from run to run.
  EXPECT_NE(first, b->material.color);
  // The colour must survive later frames: it is drawn once, not on each update.
  s.frames(5);
  EXPECT_EQ(a->material.color, first);
}

}  // namespace
