#pragma once

// A stage of a hazard's freezing: it fires once, the first time the hazard's freeze level
// (1 warm, lower is colder; only the beam lowers it) falls below the stage's threshold. The
// boxes and the lava compare in 32 bits and the bars in double precision, as each has always
// done: the threshold's type says which.
class FreezeStage {
 public:
  // True exactly once: the first call that finds level below the threshold, which marks
  // `fired`. A stage already fired stays quiet whatever the level does afterwards.
  template <typename Threshold>
  static bool Reached(float level, Threshold below, bool& fired) {
    if (fired || !(level < below)) return false;
    fired = true;
    return true;
  }
};
