#pragma once
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/graphics/CameraState.h"

namespace fb {

class Scene;
class SceneObject;

// How the view goes from one rig's camera to the next's when the live rig changes. A straight
// line between two cameras that look at the runner from opposite sides runs over the runner's
// head and through whatever stands beside it (a finish arch), and turning the view on its own
// meanwhile leaves the runner out of the picture half way. So the view goes round what the
// rigs follow instead, turning about it while its distance and height change, always aimed
// at the point the rigs aim at; the way round (left or right, and how high over the middle)
// is the best of a few: first out of the level's pieces, then with the runner in sight the
// longest, tried once when the blend begins.
class BlendPath {
 public:
  // The camera keeps this far from every piece (nearer, a piece fills the picture), and the
  // runner's middle this far above its feet is what it keeps in sight.
  static constexpr float kClearance = 1.0f;
  static constexpr float kSightHeight = 0.9f;

  // False when either rig follows nothing or stands right over what it follows: the blend
  // is a straight one then. `skip` and `skip2` (may be null) are left out of the pieces: the
  // runner itself.
  bool begin(const CameraState& from, const CameraState& to, const Scene& scene, const SceneObject* skip,
             const SceneObject* skip2);
  // The view at `eased` (0 the first rig's camera, 1 the second's), from the two rigs' states.
  void at(const CameraState& from, const CameraState& to, float eased, CameraState& out) const;

  float turn() const { return turn_; }
  float lift() const { return lift_; }

 private:
  struct End {
    Vec3 pivot;
    float yaw, radius, height;
    Vec3 aim;       // the aim point from the pivot: across, up, and along the line of sight
    Quat residual;  // what the rig's turn adds to looking straight at its aim point
  };
  struct Piece {
    Vec3 lo, hi;
  };
  static bool endOf(const CameraState& state, End& out);
  static float yawTurn(float from, float to, float direction);
  // Where the camera stands and what it aims at, `eased` along a way round.
  void place(const End& a, const End& b, float turn, float lift, float eased, Vec3& position, Vec3& aim,
             Vec3& pivot) const;
  // How bad a way round is: many points for each sample that has the camera in a piece, one
  // for each that has a piece between it and the runner.
  int hits(const End& a, const End& b, float turn, float lift) const;
  void gather(const Scene& scene, const SceneObject* skip, const SceneObject* skip2);

  std::vector<Piece> pieces_;
  float direction_ = 1.0f;  // the way round, as the sign of the turn
  float turn_ = 0.0f;
  float lift_ = 0.0f;
};

}  // namespace fb
