// A hazard the game does not have, described once beside its component the way a new one
// would be: the level rules, the autoplay's reading of threats and the level tests take it in
// with no edit of their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/object/Component.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/object/TypeRegistry.h"
#include "support/EngineHarness.h"
#include "support/FixtureLevel.h"
#include "support/PlacedPieces.h"
#include "tools/LevelRules.h"

namespace {

// A block of spikes that the beam freezes through; warm, it kills at a touch.
class Spike : public fb::Component {
 public:
  // The danger function is given the component itself, so its answer follows chill: 0.99 is still
  // Warm, 1.0 and above is Safe. The half of 0.5 is the reach from which the distances expected in
  // the tests below are worked out.
  static void describe(fb::TypeBuilder<Spike>& type) {
    type.name("Spike")
        .field("chill", &Spike::chill)
        .piece({.kind = "spike block",
                .inWay = true,
                .freezes = true,
                .warm = true,
                .aimed = true,
                .dodged = true,
                .half = 0.5f})
        .danger([](const Spike& s) { return s.chill >= 1.0f ? fb::PieceDanger::Safe : fb::PieceDanger::Warm; });
  }
  float chill = 0;  // how far frozen through, from 0 (warm) to 1 (safe)
};

using testsupport::levelWith;

// The id is the same on each call, so the levels here hold one spike block apiece. Its components
// are written out in the entry, where kSlider names a template.
std::string spikeAt(float x, float z) {
  return R"(, { "id": "spike", "name": "Spike", "parent": "level", "position": [)" + std::to_string(x) + ", 0.5, " +
         std::to_string(z) + R"(], "components": [ { "type": "Spike" }, { "type": "BoxCollider" } ] })";
}

const std::string kSlider =
    R"(, { "template": "templates/box_slider.json", "parent": "level", "position": [0, 0, 20] })";

class NewPiece : public testing::Test {
 protected:
  // The type has to be registered before a level naming "Spike" is built. h is constructed before
  // this body runs, and each test has a fixture of its own, so each engine is given the type once.
  NewPiece() { h.engine->types().add<Spike>(); }

  // Builds the fixture level with these lines in a newly started scene and returns its first root,
  // or null with the failure already recorded, so a caller must check the result before using it.
  fb::SceneObject* build(const std::string& lines) {
    std::string error;
    auto data = fb::SceneData::parseText(levelWith(lines), "data/levels/fixture.json", error);
    EXPECT_TRUE(data) << error;
    std::vector<fb::SceneObject*> roots;
    if (!data || !data->build(*h.engine, h.engine->startEmptyScene("Fixture"), roots, error) || roots.empty()) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    return roots[0];
  }

  testsupport::EngineHarness h;
};

TEST_F(NewPiece, TheLevelRulesHoldItToTheRulesOfAFreezableHazard) {
  const std::string f = "data/levels/fixture.json: ";
  struct Case {
    const char* what;
    std::string lines;
    std::vector<std::string> errors;
  };
  // The box and the spike block each reach 0.5 from their z: at 20 and 30 they are 10 apart, which
  // leaves 10 - 0.5 - 0.5 = 9 clear. A block at 85 leaves 95 - 85 - 0.5 = 9.5 before the finish.
  const Case cases[] = {
      {"well spaced", kSlider + spikeAt(0, 50), {}},
      {"too close behind a box",
       kSlider + spikeAt(0, 30),
       {f + "spike block at z 30: 9 of clear track in front of it after the sliding box at z 20, less than the "
            "beam's reach of 12 (docs/levels.md)"}},
      {"off the centre line",
       spikeAt(1, 50),
       {f + "spike block at z 50: placed at x 1, off the centre line (docs/levels.md)"}},
      {"no room to recharge",
       spikeAt(0, 85),
       {f + "finish line at z 95: 9.5 after the last hazard, the spike block at z 85, less than 15 to recharge "
            "(docs/levels.md)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fb::SceneObject* level = build(c.lines);
    ASSERT_NE(level, nullptr);
    std::vector<std::string> errors;
    LevelRules::Check(*level, "data/levels/fixture.json", false, errors);
    EXPECT_EQ(errors, c.errors);
  }
}

TEST_F(NewPiece, TheAutoplayFiresAtItWhileWarmAndStepsRoundItWhenTooClose) {
  ASSERT_TRUE(h.loadSceneText(levelWith(spikeAt(0, 30)), "data/levels/fixture.json", "Fixture"));
  Spike* live = h.scene().findComponent<Spike>();
  ASSERT_NE(live, nullptr);
  const fb::SceneObject* spike = &live->object();
  Autoplay hand(*h.engine);

  // Distance is taken to the block's centre: 30 - 22 = 8, inside the beam's reach of 12.
  const Autoplay::Threat far = hand.lookFrom(fb::Vec3(0, 0.5f, 22)).threat;
  EXPECT_TRUE(far.found);
  EXPECT_EQ(far.object, spike);
  EXPECT_FLOAT_EQ(far.distance, 8.0f);
  EXPECT_TRUE(far.needsAim) << "it takes the beam only lined up with it";
  EXPECT_TRUE(hand.lookFrom(fb::Vec3(0, 0.5f, 22)).obstacles.empty()) << "still time to freeze it";

  // From z 28.5 the centre is 1.5 away and the near face, at 30 - 0.5 = 29.5, is 1 away.
  const Autoplay::Sight close = hand.lookFrom(fb::Vec3(0, 0.5f, 28.5f));
  ASSERT_EQ(close.obstacles.size(), 1u) << "too close to freeze in time, it is kept clear of";
  EXPECT_FLOAT_EQ(close.obstacles[0].halfWidth, 0.5f);
  EXPECT_FLOAT_EQ(close.obstacles[0].zNear, 29.5f);

  EXPECT_FALSE(hand.lookFrom(fb::Vec3(0, 0.5f, 16)).threat.found) << "beyond the beam's reach";
  // Set on the component in the running scene, not in the level text: the look from z 22 that
  // found a threat above now finds none, because 1.0 is where the danger function turns to Safe.
  live->chill = 1.0f;
  EXPECT_FALSE(hand.lookFrom(fb::Vec3(0, 0.5f, 22)).threat.found) << "frozen safe";
}

TEST_F(NewPiece, TheLevelTestsFindItWhereItStands) {
  fb::SceneObject* level = build(kSlider + spikeAt(0, 50));
  ASSERT_NE(level, nullptr);
  const std::vector<testsupport::Placed> placed = testsupport::placedPieces(*level);
  bool found = false;
  // The position is compared exactly, which works because 0.5 and 50 come through the level text
  // without rounding.
  for (const testsupport::Placed& p : placed)
    found = found || (p.what == "spike block" && p.at == fb::Vec3(0, 0.5f, 50));
  EXPECT_TRUE(found);
  EXPECT_EQ(placed.size(), 2u) << "the sliding box and the spike block; the finish is no hazard";
}

}  // namespace
