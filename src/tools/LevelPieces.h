#pragma once
#include <vector>

#include "platform/math/Math.h"

namespace fb {
class Component;
class SceneObject;
struct PieceInfo;
}  // namespace fb

// One instance of a level read as the piece it is, from the description its component type
// gives of itself, with the stretch of track it takes.
struct LevelPiece {
  const fb::PieceInfo* info = nullptr;
  const fb::SceneObject* object = nullptr;   // the instance under the level's root
  const fb::Component* describer = nullptr;  // the component whose type says what it is
  fb::Vec3 place{0.0f};                      // where the instance stands
  float nearZ = 0, farZ = 0;                 // the stretch of track its solid or deadly parts take
  float minX = 0, maxX = 0;                  // and across it
  float freezeZ = 0;                         // where the part the beam must reach begins
  // A sweeper: the circle its arms sweep about the hub.
  fb::Vec3 sweepCentre{0.0f};
  float sweepReach = 0;
  // A slide or a carry: where it puts the runner down.
  bool carries = false;
  fb::Vec3 carriedTo{0.0f};
  bool glides = false;
  float glideEnd = 0;  // a glide's end along the track (its place, when it names no end)
  // A patrol across the track: from where to where its solid part sweeps, edge to edge.
  bool patrols = false;
  float patrolMinX = 0, patrolMaxX = 0;
};

// Reads the pieces of a level (track, scenery and hints are no pieces), in the order of the
// level's children. An instance is what the described component nearest its root says; at
// the same depth, the first in the file.
class LevelPieces {
 public:
  // Box colliders this far or further from the centre line are the edge strips, not the piece.
  static constexpr float kTrackEdge = 3.0f;

  static std::vector<LevelPiece> Read(const fb::SceneObject& level);
  // One instance, or false when it is no piece.
  static bool ReadOne(const fb::SceneObject& instance, LevelPiece& out);
};
