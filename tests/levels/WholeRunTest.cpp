// Every level of the game's lists played whole by the game's own autoplay over several seeds,
// frame by frame from the first frame of play to the finish or the death: the runner faces
// down the track, every watched transform stays finite, the runner stays on the track unless
// it dies, and the run camera keeps the runner in the picture and stays out of the level.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "core/GameManager.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "player/ControllerFollowFinger.h"
#include "player/Player.h"
#include "support/LevelRun.h"
#include "support/ShippedLevels.h"
#include "support/ViewCheck.h"

namespace {

constexpr uint64_t kSeeds[] = {1, 2, 3, 4, 5};
// Steering turns the runner towards the marker, never past this off the track's direction.
constexpr float kMostOffTrackDegrees = 75.0f;
// A runner steered hard to the rail stands with its capsule over the edge.
constexpr float kTrackMargin = 0.6f;

bool finite(fb::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(fb::Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// The angle in degrees between two directions, seen from above.
float degreesApart(fb::Vec3 a, fb::Vec3 b) {
  const fb::Vec2 p(a.x, a.z), q(b.x, b.z);
  const float lengths = glm::length(p) * glm::length(q);
  if (lengths < 1e-6f) return 0.0f;
  return std::acos(fb::clamp(glm::dot(p, q) / lengths, -1.0f, 1.0f)) * fb::kRadToDeg;
}

struct Faults {
  int backwards = 0, notFinite = 0, offTrack = 0, cameraInside = 0, outOfPicture = 0;
  float worstDegrees = 0;
  std::string first;
  void note(int& count, const std::string& what) {
    if (count++ == 0 && first.empty()) first = what;
  }
  int total() const { return backwards + notFinite + offTrack + cameraInside + outOfPicture; }
};

class WholeRun : public testing::TestWithParam<std::string> {};

TEST_P(WholeRun, TheRunnerFacesDownTheTrackStaysOnItAndInThePictureEveryFrame) {
  const std::string level = GetParam();
  for (const uint64_t seed : kSeeds) {
    const std::string run = testsupport::levelName(level) + " seed " + std::to_string(seed);
    SCOPED_TRACE(run);
    testsupport::LevelRun game(level, seed);
    ASSERT_TRUE(game.started) << game.e().fatalError();
    Autoplay hand(game.e());
    const float aspect = 1080.0f / 1920.0f;
    std::vector<testsupport::Span> ground;
    Faults f;
    const testsupport::RunEnd end =
        game.play([&] { hand.beforeFrame(); },
                  [&](GameManager& gm) {
                    Player& player = *gm.player;
                    fb::SceneObject& rig = player.object();
                    const std::string at = run + " frame " + std::to_string(game.playFrames) + ": ";
                    if (ground.empty())
                      for (fb::SceneObject* root : game.scene().roots()) {
                        const std::vector<testsupport::Span> more = testsupport::groundOf(*root);
                        ground.insert(ground.end(), more.begin(), more.end());
                      }
                    const fb::SceneObject* holder = rig.parent();
                    const ControllerFollowFinger* steering = gm.horder.get();
                    const fb::SceneObject* marker = steering ? steering->indicatorChild.get() : nullptr;
                    if (!finite(rig.position()) || !finite(rig.rotation()) || (holder && !finite(holder->position())) ||
                        (marker && !finite(marker->position())))
                      f.note(f.notFinite, at + "a position or rotation is not a number");
                    const fb::Vec3 track = player.myParent ? player.myParent->forward() : fb::Vec3(0, 0, 1);
                    const float off = degreesApart(rig.forward(), track);
                    f.worstDegrees = std::max(f.worstDegrees, off);
                    if (off > kMostOffTrackDegrees)
                      f.note(f.backwards, at + "the runner faces " + std::to_string(off) + " degrees off the track");
                    if (!player.die && !testsupport::onGround(ground, rig.position(), kTrackMargin))
                      f.note(f.offTrack, at + "the runner left the track alive");
                    const fb::CameraState& view = game.e().system<fb::GraphicsSystem>()->view();
                    if (!testsupport::inPicture(view, rig.position() + fb::Vec3(0, 0.9f, 0), aspect))
                      f.note(f.outOfPicture, at + "the runner is out of the picture");
                    for (const testsupport::Box& box : testsupport::pieces(game.scene(), rig))
                      if (testsupport::distanceTo(box, view.finalPosition()) < testsupport::kNearPlane)
                        f.note(f.cameraInside, at + "the camera is inside " + box.name);
                  });
    EXPECT_GT(game.playFrames, 300) << "the run hardly started";
    EXPECT_EQ(f.total(), 0) << f.first;
    std::printf("%s: %s after %d frames of play; facing at worst %.0f degrees off; faults %d\n", run.c_str(),
                testsupport::runEndName(end), game.playFrames, f.worstDegrees, f.total());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, WholeRun, testing::ValuesIn(testsupport::shippedLevels().all()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return testsupport::levelName(param.param);
                         });

}  // namespace
