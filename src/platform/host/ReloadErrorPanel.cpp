#include "platform/host/ReloadErrorPanel.h"

#include <algorithm>

namespace fb {

void ReloadErrorPanel::show(std::vector<std::string> errors) {
  errors_ = std::move(errors);
  laidOut_ = {};
  // A reload that failed with nothing to say still failed: the panel must not stay blank.
  if (errors_.empty()) errors_.push_back("the reload failed");
}

float ReloadErrorPanel::fontSize(int width, int height) {
  return std::max(kMinFontSize, static_cast<float>(std::min(width, height)) / 36.0f);
}

std::string ReloadErrorPanel::text(size_t shownLines) const {
  const size_t n = errors_.size();
  std::string out = "F5: " + std::to_string(n) + (n == 1 ? " mistake" : " mistakes") +
                    " in the data; the level plays on as it was. Mend and press F5 again, or any key to hide this.";
  for (size_t i = 0; i < shownLines && i < n; ++i) out += "\n\n" + errors_[i];
  if (shownLines < n) out += "\n\n... and " + std::to_string(n - shownLines) + " more in the terminal";
  return out;
}

void ReloadErrorPanel::addTo(RenderFrame& frame, int width, int height, const Measure& measure) const {
  if (errors_.empty() || width <= 0 || height <= 0) return;
  const float size = fontSize(width, height);
  const float margin = size * 0.5f;
  const float pad = size * 0.6f;
  const float wrap = static_cast<float>(width) - 2.0f * (margin + pad);
  const float room = static_cast<float>(height) - 2.0f * (margin + pad);
  // A window too small for one word has no room for the panel; the terminal has the lines.
  if (wrap <= size || room <= size) return;
  // Laid out once for each set of lines and screen size, not every frame.
  if (laidOut_.width != width || laidOut_.height != height) {
    // As many whole lines as the screen holds; the first is always shown.
    size_t shown = errors_.size();
    laidOut_.body = text(shown);
    laidOut_.extent = measure(laidOut_.body, size, wrap);
    while (laidOut_.extent.y > room && shown > 1) {
      --shown;
      laidOut_.body = text(shown);
      laidOut_.extent = measure(laidOut_.body, size, wrap);
    }
    laidOut_.width = width;
    laidOut_.height = height;
  }
  const float textHeight = std::min(laidOut_.extent.y, room);
  UiItem& plate = frame.ui.emplace_back();
  plate.kind = UiItemKind::Quad;
  plate.quad.rect = {margin, static_cast<float>(height) - margin - textHeight - 2.0f * pad,
                     static_cast<float>(width) - 2.0f * margin, textHeight + 2.0f * pad};
  plate.quad.color = kPlateColor;
  plate.quad.cornerRadius = margin;
  UiItem& words = frame.ui.emplace_back();
  words.kind = UiItemKind::Text;
  words.text.text = laidOut_.body;
  words.text.rect = {margin + pad, static_cast<float>(height) - margin - pad - textHeight, wrap, textHeight};
  words.text.fontSize = size;
  words.text.color = kTextColor;
  words.text.alignH = TextAlignH::Left;
  words.text.alignV = TextAlignV::Top;
}

}  // namespace fb
