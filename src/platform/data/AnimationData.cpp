/*
 * Turns the JSON text of an animation controller into an AnimatorController. load reads the whole
 * file and hands it to parseText, which passes each top-level value to one FieldReader and then
 * asks the controller itself for a fault. The first mistake ends the work with one line in error,
 * and out keeps whatever was read before it.
 */
#include "platform/data/AnimationData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/anim/AnimatorController.h"
#include "platform/data/FieldReader.h"
#include "platform/object/FieldType.h"

namespace fb {
namespace {

using Json = nlohmann::json;

}  // namespace

bool AnimationData::load(const std::string& fullPath, const std::string& displayPath, AnimatorController& out,
                         std::string& error) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    error = displayPath + ": cannot open the file";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parseText(buffer.str(), displayPath, out, error);
}

bool AnimationData::parseText(const std::string& text, const std::string& displayPath, AnimatorController& out,
                              std::string& error) {
  Json root;
  if (!FieldReader::parseJson(text, displayPath, root, error)) return false;
  if (!root.is_object()) {
    error = displayPath + ": expected an object with parameters, states, transitions, defaultState";
    return false;
  }
  FieldReader reader(displayPath);
  // The JSON object iterates in sorted key order, not file order, so defaultState is read before
  // states. An absent key is no error here: its member of out stays as the caller passed it.
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    bool ok = false;
    if (key == "parameters") {
      ok = reader.read(fieldTypeOf<std::vector<AnimParameter>>(), it.value(), &out.parameters, key);
    } else if (key == "states") {
      ok = reader.read(fieldTypeOf<std::vector<AnimState>>(), it.value(), &out.states, key);
    } else if (key == "transitions") {
      ok = reader.read(fieldTypeOf<std::vector<AnimTransition>>(), it.value(), &out.transitions, key);
    } else if (key == "defaultState") {
      ok = reader.read(fieldTypeOf<std::string>(), it.value(), &out.defaultState, key);
    } else {
      error = displayPath + ": " + key + ": unknown key (expected parameters, states, transitions, defaultState)";
      return false;
    }
    if (!ok) {
      // The reader was given displayPath when it was built, so its text is passed on without
      // adding the path.
      error = reader.error();
      return false;
    }
  }
  // Checked after the loop because only then is every part of the controller in place.
  const std::string fault = out.firstError();
  if (!fault.empty()) {
    error = displayPath + ": " + fault;
    return false;
  }
  return true;
}

}  // namespace fb
