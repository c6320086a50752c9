#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "tools/LevelPieces.h"

namespace fb {
class SceneObject;
}

// What a top view of a level shows, as shapes in track coordinates: x across the track, z
// along it, in world units with the level at its place. Worked out once from a loaded level
// through the pieces' own description, so that a map picture and an editor's top view draw
// the same things.
class LevelMap {
 public:
  // A rectangle of track, x from minX to maxX and z from nearZ to farZ.
  struct Area {
    float minX = 0, maxX = 0;
    float nearZ = 0, farZ = 0;
  };
  // What a piece is to a reader of the map, which decides how it is shown.
  enum class Role {
    Hazard,    // kills at a touch while warm: its reach is shaded
    Obstacle,  // stands in the runner's way without killing (a slide, a wall that fades)
    Coin,      // taken by running through it
    Finish,    // ends the level
    Aside,     // stands beside the track or only looks (a fader)
  };
  struct Piece {
    LevelPiece piece;  // what it is and its reach, as the pieces describe themselves
    Role role = Role::Aside;
    Area reach{};  // the stretch of track its solid or deadly parts take
    // Patrolling across the track (a sliding box): the stretch it sweeps between its ends.
    bool patrols = false;
    Area patrol{};
    bool sweeps = false;  // arms turning about a hub: the circle below is its reach
    fb::Vec2 sweepCentre{0.0f};
    float sweepRadius = 0;
    // A carry or a glide: from where it takes the runner (the piece's place, on the track's
    // line it stands on) to where it puts the runner down.
    bool moves = false;
    bool glides = false;  // on ice, rather than carried over lava
    fb::Vec2 moveFrom{0.0f};
    fb::Vec2 moveTo{0.0f};
  };
  // How a run of the level by the autoplay ended.
  enum class Ending { None, Won, Died, OutOfTime };
  struct Run {
    std::vector<fb::Vec2> path;  // the runner's place each frame of the run, x and z
    Ending ending = Ending::None;
    fb::Vec2 end{0.0f};  // where it won or died
    double seconds = 0;  // of play, from the first step to the end
    uint64_t seed = 0;
  };

  // The level's track (its "Ground" boxes) and pieces.
  static LevelMap Of(const fb::SceneObject& level);

  const std::vector<Area>& track() const { return track_; }
  const std::vector<Piece>& pieces() const { return pieces_; }
  // All the track and every piece's reach on it, together.
  const Area& bounds() const { return bounds_; }
  // Half the width of track coordinates a view should show each side of the centre line to
  // take in the track, the pieces on it and their sweeps.
  float halfWidth() const { return halfWidth_; }

  void setRun(Run run);
  const Run& run() const { return run_; }

 private:
  std::vector<Area> track_;
  std::vector<Piece> pieces_;
  Area bounds_{};
  float halfWidth_ = 0;
  Run run_{};
};
