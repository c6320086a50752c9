/*
 * Runs the swipe detector in a scene with simulated touches and listens to what it raises on its
 * process-wide event. The path tests build the scene, then a recorder, then play a list of points
 * at one frame per point and compare the directions as a string of first letters. The event
 * outlives the scenes, so whatever subscribes has to leave again, and the last test checks that
 * for the logger.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestScene.h"
#include "platform/object/TypeRegistry.h"
#include "player/ControllerSwipeDetector.h"
#include "player/ControllerSwipeLogger.h"

namespace {

using playertest::PlayerTestScene;

// Listens to the process-wide event for the length of one test.
class SwipeRecorder {
 public:
  SwipeRecorder() {
    // The handler captures this, so the recorder must stay at the address where it was built. The
    // destructor needs the token to take the handler out again.
    token_ = ControllerSwipeDetector::OnSwipe.subscribe([this](SwipeData d) { seen.push_back(d); });
  }
  ~SwipeRecorder() { ControllerSwipeDetector::OnSwipe.unsubscribe(token_); }
  std::string directions() const {
    std::string out;
    // The enum value indexes the name table, so the values have to run from 0 in the order of the
    // names. Left adds an L.
    for (const SwipeData& d : seen) out += enumNames(d.Direction)[static_cast<size_t>(d.Direction)][0];
    return out;
  }
  std::vector<SwipeData> seen;

 private:
  uint64_t token_ = 0;
};

class Swipes : public PlayerTestScene {
 public:
  explicit Swipes(bool onlyAfterRelease = false) {
    fb::SceneObject& o = scene().createObject("Swipe");
    detector = o.addComponent<ControllerSwipeDetector>();
    if (onlyAfterRelease) {
      // The flag is looked up by name in the registered type and written as a bool, so both the
      // name and the field's type must match. It is set before the component comes to life.
      const fb::FieldInfo* f = e().types().typeOf<ControllerSwipeDetector>()->findField("detectSwipeOnlyAfterRelease");
      *static_cast<bool*>(f->address(detector)) = true;
    }
    scene().bringToLife(o);
    frames(1);
  }

  // Presses at the first point, moves through the others one frame each, then lifts.
  void path(const std::vector<fb::Vec2>& points) {
    input().pointerDown(points.front());
    frames(1);
    // Starts at 1 because the press used the first point. A path of one point is a plain tap; an
    // empty one is not allowed.
    for (size_t i = 1; i < points.size(); ++i) {
      input().pointerMove(points[i]);
      frames(1);
    }
    input().pointerUp();
    frames(1);
  }

  ControllerSwipeDetector* detector = nullptr;
};

std::vector<fb::Vec2> line(fb::Vec2 from, fb::Vec2 step, int steps) {
  std::vector<fb::Vec2> out{from};
  for (int i = 1; i <= steps; ++i) out.push_back(from + step * static_cast<float>(i));
  return out;
}

TEST(ControllerSwipeDetectorTest, ReportsEachTwentyPixelsOfTravelOnOneAxis) {
  struct Case {
    const char* name;
    std::vector<fb::Vec2> path;
    std::string expected;  // first letters of the directions, in order
  };
  const fb::Vec2 o(500.0f, 500.0f);
  const Case cases[] = {
      {"tap", {o}, ""},
      {"exactly20Up", {o, o + fb::Vec2(0.0f, 20.0f)}, ""},
      {"21Up", {o, o + fb::Vec2(0.0f, 21.0f)}, "U"},
      {"21Down", {o, o + fb::Vec2(0.0f, -21.0f)}, "D"},
      {"tieIsHorizontal", {o, o + fb::Vec2(30.0f, 30.0f)}, "R"},
      {"mostlyUp", {o, o + fb::Vec2(-25.0f, 26.0f)}, "U"},
      {"100LeftInSmallSteps", line(o, fb::Vec2(-5.0f, 0.0f), 20), "LLLL"},
      {"rightThenBackLeft", {o, o + fb::Vec2(25.0f, 0.0f), o}, "RL"},
  };
  // The limit must be exceeded, and the reference point moves to the finger after a report. In
  // steps of 5 pixels a swipe comes at 25, 50, 75 and 100, so 100 pixels give four letters, not
  // five.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Swipes s;
    SwipeRecorder rec;
    s.path(c.path);
    EXPECT_EQ(rec.directions(), c.expected);
  }
}

TEST(ControllerSwipeDetectorTest, SwipeCarriesTheFingerAndTheReferencePositions) {
  Swipes s;
  SwipeRecorder rec;
  s.path({fb::Vec2(100.0f, 100.0f), fb::Vec2(100.0f, 130.0f)});
  ASSERT_EQ(rec.seen.size(), 1u);
  // StartPosition is where the finger is at the report, EndPosition the point the travel was
  // measured from.
  EXPECT_EQ(rec.seen[0].StartPosition, fb::Vec2(100.0f, 130.0f));
  EXPECT_EQ(rec.seen[0].EndPosition, fb::Vec2(100.0f, 100.0f));
}

TEST(ControllerSwipeDetectorTest, OnlyAfterReleaseReportsOneSwipeOnTheLift) {
  Swipes s(true);
  SwipeRecorder rec;
  s.input().pointerDown(fb::Vec2(500.0f, 500.0f));
  s.frames(1);
  // The same 100 pixels that give LLLL in the default mode stay silent here until the lift.
  for (int i = 1; i <= 20; ++i) {
    s.input().pointerMove(fb::Vec2(500.0f - 5.0f * static_cast<float>(i), 500.0f));
    s.frames(1);
  }
  EXPECT_EQ(rec.directions(), "");
  s.input().pointerUp();
  s.frames(1);
  EXPECT_EQ(rec.directions(), "L");
}

TEST(ControllerSwipeDetectorTest, LoggerWritesSwipesUntilFirstHidden) {
  Swipes s;
  fb::SceneObject& o = s.scene().createObject("Logger");
  o.addComponent<ControllerSwipeLogger>();
  s.scene().bringToLife(o);
  s.path({fb::Vec2(500.0f, 500.0f), fb::Vec2(470.0f, 500.0f)});
  EXPECT_EQ(s.log.infos(), std::vector<std::string>{"Swipe in Direction: Left"});

  o.setActive(false);
  o.setActive(true);  // it does not listen again
  s.path({fb::Vec2(500.0f, 500.0f), fb::Vec2(500.0f, 560.0f)});
  EXPECT_EQ(s.log.infos().size(), 1u);
}

TEST(ControllerSwipeDetectorTest, ADestroyedLoggerLeavesNothingInTheEvent) {
  // The event already holds its empty handler, so the test compares with the count found here and
  // not with a fixed number.
  const size_t before = ControllerSwipeDetector::OnSwipe.subscriberCount();
  {
    Swipes s;
    fb::SceneObject& o = s.scene().createObject("Logger");
    o.addComponent<ControllerSwipeLogger>();
    s.scene().bringToLife(o);
    EXPECT_EQ(ControllerSwipeDetector::OnSwipe.subscriberCount(), before + 1);
    s.scene().destroy(o);
    s.frames(1);
  }
  EXPECT_EQ(ControllerSwipeDetector::OnSwipe.subscriberCount(), before);
  ControllerSwipeDetector::OnSwipe.raise(SwipeData{});  // only the empty handler runs
}

}  // namespace
