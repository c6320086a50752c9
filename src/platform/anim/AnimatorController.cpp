/*
 * Checks a controller's parts in a fixed order and returns the first fault with its place in the
 * data. Parameters and states come first, then the transitions and the default state that refer to
 * them by name. Both a shared file on loading and an animator after merging its data go through
 * firstError, so a rule added here applies to both.
 */
#include "platform/anim/AnimatorController.h"

#include <string_view>

namespace fb {
namespace {

std::string at(std::string_view list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

bool namesState(const std::vector<AnimState>& states, const std::string& name) {
  for (const AnimState& s : states)
    if (s.name == name) return true;
  return false;
}

std::string stateError(const std::vector<AnimState>& states, size_t i) {
  const AnimState& state = states[i];
  const std::string place = at("states", i);
  if (state.name.empty()) return place + ".name: expected a state name";
  // Looking only at earlier states puts the fault on the second of two equal names.
  for (size_t k = 0; k < i; ++k)
    if (states[k].name == state.name) return place + ".name: a second state named \"" + state.name + "\"";
  // Negated comparisons also refuse NaN, which would pass a plain test for length < 0. Zero is
  // allowed for a state that does not loop.
  if (!(state.length >= 0.0f)) return place + ".length: expected a length of 0 or more seconds";
  // apply wraps the time of a looping state by its length, which needs a length above 0.
  if (state.loop && !(state.length > 0.0f)) return place + ".length: a looping state needs a length above 0";
  for (size_t t = 0; t < state.tracks.size(); ++t) {
    const std::vector<AnimKey>& keys = state.tracks[t].keys;
    const std::string track = place + "." + at("tracks", t);
    if (keys.empty()) return track + ".keys: expected at least one key";
    // Equal times are accepted, which lets a track jump from one value to another; sample relies
    // on this order.
    for (size_t k = 1; k < keys.size(); ++k)
      if (!(keys[k].time >= keys[k - 1].time))
        return track + "." + at("keys", k) + ".time: expected a time not before the previous key's";
  }
  return {};
}

}  // namespace

std::string AnimatorController::firstError(const std::vector<AnimParameter>& parameters,
                                           const std::vector<AnimState>& states,
                                           const std::vector<AnimTransition>& transitions,
                                           const std::string& defaultState) {
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string place = at("parameters", i);
    if (parameters[i].name.empty()) return place + ".name: expected a parameter name";
    for (size_t k = 0; k < i; ++k)
      if (parameters[k].name == parameters[i].name)
        return place + ".name: a second parameter named \"" + parameters[i].name + "\"";
  }
  for (size_t i = 0; i < states.size(); ++i) {
    std::string error = stateError(states, i);
    if (!error.empty()) return error;
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimTransition& t = transitions[i];
    const std::string place = at("transitions", i);
    if (!t.from.empty() && !namesState(states, t.from)) return place + ".from: unknown state \"" + t.from + "\"";
    // State names are known to be non-empty by now, so an empty target is refused here too, unlike
    // an empty from.
    if (!namesState(states, t.to)) return place + ".to: unknown state \"" + t.to + "\"";
    // Without a parameter a transition fires at once: only sensible when it waits for the end.
    if (t.parameter.empty() && !t.exitTime)
      return place + ".parameter: expected a parameter name (or \"exitTime\": true)";
  }
  // An empty default is valid: enterDefault then starts the first state.
  if (!defaultState.empty() && !namesState(states, defaultState))
    return "defaultState: unknown state \"" + defaultState + "\"";
  return {};
}

}  // namespace fb
