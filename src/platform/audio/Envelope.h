#pragma once

namespace fb {

// The loudness of a tone over its life: a rise, a fall to the held level, and a fade at
// the end. Times in seconds; the release is the last part of the tone's duration.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;

  // 0..1 at t seconds into a tone that lasts `length` seconds.
  float level(float t, float length) const {
    if (t < 0.0f || t >= length) return 0.0f;
    float held = sustain;
    if (t < attack) {
      held = t / attack;
    } else if (t < attack + decay) {
      held = 1.0f - (1.0f - sustain) * (t - attack) / decay;
    }
    const float releaseStart = length - release;
    if (release > 0.0f && t > releaseStart) held *= (length - t) / release;
    return held;
  }
};

}  // namespace fb
