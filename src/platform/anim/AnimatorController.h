#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.h"

namespace fb {

// The parts of an animation controller, as a shared controller file holds them and as an
// animator is filled from them.
struct AnimatorController {
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;

  template <class B>
  static void reflect(B& b) {
    b.field("parameters", &AnimatorController::parameters);
    b.field("states", &AnimatorController::states);
    b.field("transitions", &AnimatorController::transitions);
    b.field("defaultState", &AnimatorController::defaultState);
  }
  // The first fault as "place: what expected" (places as in the data, e.g.
  // "states[1].tracks[0].keys[2].time"), or empty when the controller is sound.
  std::string firstError() const { return firstError(parameters, states, transitions, defaultState); }
  static std::string firstError(const std::vector<AnimParameter>& parameters, const std::vector<AnimState>& states,
                                const std::vector<AnimTransition>& transitions, const std::string& defaultState);
};

}  // namespace fb
