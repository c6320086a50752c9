#include "tools/editor/TrackSnap.h"

#include <algorithm>
#include <cmath>

namespace {

float toStep(float v, float step) { return step > 0.0f ? std::round(v / step) * step : v; }

}  // namespace

fb::Vec3 TrackSnap::snap(fb::Vec3 at) const {
  fb::Vec3 out = at;
  out.z = std::clamp(toStep(at.z, step), start, std::max(start, end));
  if (!lanes.empty()) {
    float best = lanes.front();
    for (float lane : lanes)
      if (std::fabs(lane - at.x) < std::fabs(best - at.x)) best = lane;
    out.x = best;
  } else {
    out.x = toStep(at.x, laneStep);
  }
  // A lane or a step past the side lands on the last place within it.
  if (out.x > halfWidth)
    out.x = laneStep > 0.0f && lanes.empty() ? std::floor(halfWidth / laneStep) * laneStep : halfWidth;
  if (out.x < -halfWidth)
    out.x = laneStep > 0.0f && lanes.empty() ? -std::floor(halfWidth / laneStep) * laneStep : -halfWidth;
  if (out.x == 0.0f) out.x = 0.0f;  // no -0 in a saved file
  if (out.z == 0.0f) out.z = 0.0f;
  return out;
}
