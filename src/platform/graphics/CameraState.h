#pragma once
#include "platform/math/Math.h"

namespace fb {

// What a follow-camera rig builds stage by stage each frame. Extensions read and write it
// in place after each stage.
struct CameraState {
  Vec3 rawPosition{0.0f};
  Quat rawOrientation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 positionCorrection{0.0f};
  Quat orientationCorrection{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
  // What the rig follows and the point it aims at, for a blend that goes round them; a rig
  // that follows nothing has none.
  bool hasPivot = false;
  Vec3 pivot{0.0f};
  Vec3 aimPoint{0.0f};

  Vec3 finalPosition() const { return rawPosition + positionCorrection; }
  Quat finalOrientation() const { return rawOrientation * orientationCorrection; }
};

enum class CameraStage { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

}  // namespace fb
