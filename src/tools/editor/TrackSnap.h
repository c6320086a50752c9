#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "tools/LevelRules.h"

// Where a dropped or dragged piece lands: along the track to a step, across it to the
// nearest lane (or to a step when no lanes are set), and never past the track's sides or
// ends. Height is kept as given: a piece's template says how it stands.
struct TrackSnap {
  float step = 0.5f;                   // along the track, in units
  std::vector<float> lanes{-2, 0, 2};  // across it, x of each lane; empty: snap x to laneStep
  float laneStep = 0.5f;               // across, when lanes is empty
  // The most |x| a piece stands at: as far from the middle as the rules let a piece stand.
  float halfWidth = LevelRules::kTrackReach;
  float start = 0, end = 1e9f;  // the stretch of track pieces may stand on, z (the editor reads its ground)

  fb::Vec3 snap(fb::Vec3 at) const;
};
