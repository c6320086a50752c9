#pragma once
#include <string>
#include <vector>

namespace fb {
class SceneObject;
}  // namespace fb

// The spacing rules of docs/levels.md, measured on a loaded level: every instance under the
// level's root is read as what it is (a freezable hazard, a puddle, an ice slide, a fading
// wall, a coin, the finish) with the stretch of track its deadly or solid parts take, and
// each rule broken is one line naming the file, the pieces and the distance found.
class LevelRules {
 public:
  // The numbers of docs/levels.md.
  static constexpr float kBeamWarning = 12.0f;     // clear track in front of a freezable hazard
  static constexpr float kFirstLevelsGap = 25.0f;  // between hazards in the first levels
  static constexpr int kFirstLevels = 2;           // how many levels of the playing order are "first"
  static constexpr float kAfterSlide = 15.0f;      // from a slide's end to a warm hazard's reach
  static constexpr float kRecharge = 15.0f;        // from the last hazard to the finish line
  static constexpr float kTrackReach = 2.5f;       // coins and hazards within this of the centre
  static constexpr float kBesidePuddle = 1.2f;     // free track beside a lava puddle
  static constexpr float kTrackEdge = 3.0f;
  static constexpr float kGroundAfterFinish = 12.0f;
  // A sweeper's turning speed (its hub's speed_rotate), in degrees a frame.
  static constexpr float kSweeperSlowest = 1.0f;
  static constexpr float kSweeperFastest = 1.2f;

  // `first`: the level is one of the first kFirstLevels of the playing order.
  static void Check(const fb::SceneObject& level, const std::string& file, bool first,
                    std::vector<std::string>& errors);
};
