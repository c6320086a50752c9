/*
 * Turns a label's key and arguments into the text it shows, and works out its faded colour.
 * setKey(), onShow() and refreshLanguage() lead to resolve(), which fills `text` and records the
 * language revision it used. With an empty key resolve() returns at once, so `text` stays as
 * written.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>

#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"

namespace fb {

std::span<const char* const> enumNames(TextAnchor) {
  // Kept in the order of TextAnchor, row by row: MiddleRight is 5, so horizontalPlace() gives 5 %
  // 3 = 2 and verticalPlace() 5 / 3 = 1.
  static constexpr std::array<const char*, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
  return kNames;
}

Color Text::displayColor() const {
  Color c = color;
  c.a *= CanvasGroup::effectiveAlpha(object());
  return c;
}

void Text::setKey(std::string_view newKey, std::vector<TextArg> args) {
  key.assign(newKey);
  args_ = std::move(args);
  resolve();
}

void Text::refreshLanguage() {
  if (key.empty()) return;
  if (!Engine::hasCurrent() || revision_ == Engine::current().localization().revision()) return;
  resolve();
}

void Text::onShow() {
  if (!key.empty()) resolve();
}

void Text::resolve() {
  if (key.empty() || !Engine::hasCurrent()) return;
  const Localization& strings = Engine::current().localization();
  // A count passed to setKey() wins over the field; without one, a field of 3 goes in as "3".
  if (count >= 0 && std::none_of(args_.begin(), args_.end(), [](const TextArg& a) { return a.name == "count"; })) {
    args_.push_back({"count", std::to_string(count)});
  }
  strings.format(key, args_, text);
  // Lets refreshLanguage() return early until the revision changes.
  revision_ = strings.revision();
}

void Text::describe(TypeBuilder<Text>& type) {
  type.name("Text")
      .field("text", &Text::text)
      .field("key", &Text::key)
      .field("count", &Text::count, FieldRange{-1.0, 1e9})
      .field("minScale", &Text::minScale, FieldRange{0.1, 1.0})
      .field("plate", &Text::plate)
      .field("color", &Text::color)
      .field("fontSize", &Text::fontSize, FieldRange{0.0, 2048.0})
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold)
      .field("outlineColor", &Text::outlineColor)
      .field("outlineWidth", &Text::outlineWidth, FieldRange{0.0, 64.0});
}

}  // namespace fb
