#pragma once

namespace fb {

// The loudness of a tone over its life: a rise, a fall to the held level, and a fade at
// the end. Times in seconds; the release is the last part of the tone's duration.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;

  // The same curve for one length, with its divisions done once: the synthesiser asks for a
  // level at every sample.
  struct Curve {
    float attack, decayEnd, sustain, fallPerSecond, releaseStart, length, invAttack, invRelease;
    float level(float t) const {
      float held = sustain;
      if (t < attack) {
        held = t * invAttack;
      } else if (t < decayEnd) {
        held = 1.0f - fallPerSecond * (t - attack);
      }
      if (t > releaseStart) held *= (length - t) * invRelease;
      return held;
    }
  };
  Curve curve(float length) const {
    return Curve{attack,
                 attack + decay,
                 sustain,
                 decay > 0.0f ? (1.0f - sustain) / decay : 0.0f,
                 release > 0.0f ? length - release : length,
                 length,
                 attack > 0.0f ? 1.0f / attack : 0.0f,
                 release > 0.0f ? 1.0f / release : 0.0f};
  }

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
