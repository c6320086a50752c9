/*
 * Loads an animation controller in two stages: StructFile fills the structure from a file or from
 * text, then check asks the controller itself for its first fault. Both entries share that check,
 * so they accept the same controllers.
 */
#include "platform/anim/AnimationData.h"

#include "platform/anim/AnimatorController.h"
#include "platform/data/StructFile.h"
#include "platform/services/DataError.h"

namespace fb {

bool AnimationData::load(const std::string& fullPath, const std::string& displayPath, AnimatorController& out,
                         std::string& error) {
  // When reading fails, StructFile's error is passed on and the controller is not checked.
  if (!StructFile::load(fullPath, displayPath, fieldTypeOf<AnimatorController>(), &out, error)) return false;
  return check(displayPath, out, error);
}

bool AnimationData::parseText(const std::string& text, const std::string& displayPath, AnimatorController& out,
                              std::string& error) {
  if (!StructFile::parseText(text, displayPath, fieldTypeOf<AnimatorController>(), &out, error)) return false;
  return check(displayPath, out, error);
}

bool AnimationData::check(const std::string& displayPath, const AnimatorController& controller, std::string& error) {
  const std::string fault = controller.firstError();
  if (fault.empty()) return true;
  // The fault text comes from the controller, so the place part is left empty.
  error = DataError{displayPath, "", fault}.text();
  return false;
}

}  // namespace fb
