#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/text/StringTable.h"

namespace fb {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
std::span<const char* const> enumNames(TextAnchor);

// A text label in its rectangle. A label for players names a key of the string tables and
// shows that key's text in the chosen language; `text` is then what is shown, kept up to date
// when the language changes. A label without a key shows `text` as written (numbers).
class Text : public Component {
 public:
  static void describe(TypeBuilder<Text>& type);
  std::string text;
  std::string key;
  // The number a keyed text's {count} stands for, which also picks its plural form; below 0
  // the text has no count from the data (code may give one with setKey()).
  int count = -1;
  // The smallest size, as a fraction of fontSize, that a text too wide for its box may shrink
  // to before it wraps onto more lines.
  float minScale = 0.6f;
  // A HUD label: drawn on a dark plate when the player chooses high contrast.
  bool plate = false;
  Color color{0.196f, 0.196f, 0.196f, 1.0f};
  int fontSize = 48;  // reference pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  // An outline round every letter, so a light title reads over any scenery; width in
  // reference pixels, 0 (or a clear colour) for none.
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  float outlineWidth = 0.0f;

  // Shows the key's text in the chosen language with these placeholder values; the values
  // are kept, so that a change of language shows the same text in the new language.
  void setKey(std::string_view newKey, std::vector<TextArg> args = {});
  // Brings a keyed label to the chosen language if it shows another one.
  void refreshLanguage();
  void onShow() override;

  // The colour to draw with: the label's own, faded by the groups above it.
  Color displayColor() const;
  // 0 left, 1 centre, 2 right; 0 top, 1 middle, 2 bottom.
  static int horizontalPlace(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }
  static int verticalPlace(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }

 private:
  void resolve();
  std::vector<TextArg> args_;
  std::uint64_t revision_ = 0;  // the language revision `text` was resolved in
};

}  // namespace fb
