#pragma once
#include <string>
#include <vector>

#include "platform/EngineInternal.h"

namespace fb {

class SceneObject;

// Finds the pieces of one level that would flicker: two box or plane renderers, unturned or
// turned by quarter turns only, whose faces point the same way, lie less than kMinGap apart
// and overlap over some area, with different materials. The depth buffer cannot tell such
// faces apart, so each frame shows a different mix of the two. Hidden pieces count too
// (frost overlays, effects shown later): they flicker once shown. Faces that look down or
// sideways within the track's top layer are left out (see kTrackTopLayer).
class SurfaceCheck {
 public:
  // Parallel faces of different looks closer than this fight at the far end of the track
  // (a 24-bit depth buffer from 0.1 resolves about 2 mm at 60 units).
  static constexpr float kMinGap = 0.005f;
  // Overlaps narrower than this (pieces that only touch at an edge) do not count.
  static constexpr float kMinOverlap = 0.001f;
  // Faces that look down or sideways no higher than this are never seen from the camera
  // above the track: pieces rest on the track and meet edge to edge there.
  static constexpr float kTrackTopLayer = 0.05f;

  // One line per pair found, each starting with `file` and naming both pieces by their path
  // under the root, the plane they share and where they overlap.
  static void run(const SceneObject& root, const std::string& file, std::vector<std::string>& errors);
  // The same with the two objects of each pair, for a tool that shows them.
  struct Pair {
    std::string line;
    const SceneObject* a = nullptr;
    const SceneObject* b = nullptr;
  };
  static void run(const SceneObject& root, const std::string& file, std::vector<Pair>& pairs);
};

}  // namespace fb
