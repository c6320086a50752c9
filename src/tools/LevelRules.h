#pragma once
#include <string>
#include <vector>

#include "tools/LevelPieces.h"

namespace fb {
class SceneObject;
}  // namespace fb

// The spacing rules of docs/levels.md, measured on a loaded level: every instance under the
// level's root is read as the piece its description says (tools/LevelPieces.h) with the
// stretch of track its deadly or solid parts take, and each rule broken is one line naming
// the file, the pieces and the distance found.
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
  static constexpr float kTrackEdge = LevelPieces::kTrackEdge;
  static constexpr float kGroundAfterFinish = 12.0f;

  // `first`: the level is one of the first kFirstLevels of the playing order.
  static void Check(const fb::SceneObject& level, const std::string& file, bool first,
                    std::vector<std::string>& errors);
  // A rule broken, with the instances under the level's root its line names (none for a
  // rule of the whole level, such as a missing finish), so an editor can show them.
  struct Broken {
    std::string line;
    std::vector<const fb::SceneObject*> pieces;
  };
  static void Check(const fb::SceneObject& level, const std::string& file, bool first, std::vector<Broken>& broken);
};
