#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/render/RenderFrame.h"

namespace fb {

// The mistakes a reload from disk (F5) found, drawn over the game in the window with the
// interface's own plate and text: the designer sees them where they look, while the level
// plays on as it was. Shown until the next reload that works, or a key hides them.
class ReloadErrorPanel {
 public:
  // The size a text takes in pixels at a font size, wrapped at a width (the renderer's).
  using Measure = std::function<glm::vec2(std::string_view text, float fontSize, float wrapWidth)>;

  void show(std::vector<std::string> errors);
  void hide() {
    errors_.clear();
    laidOut_ = {};
  }
  bool shown() const { return !errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }

  // Adds the plate and its text on top of frame.ui for a screen of width x height pixels:
  // across the top, wrapped at the plate's width, as many of the lines as fit, the rest
  // counted on the last line (all of them are in the terminal).
  void addTo(RenderFrame& frame, int width, int height, const Measure& measure) const;

  // The text as laid out for the lines that fit: the heading, then one paragraph each.
  std::string text(size_t shownLines) const;

  // The font's size: a thirty-sixth of the screen's smaller side, never below what reads on a
  // laptop's screen (pixels).
  static float fontSize(int width, int height);
  static constexpr float kMinFontSize = 13.0f;
  static constexpr glm::vec4 kPlateColor{0.28f, 0.04f, 0.05f, 0.9f};
  static constexpr glm::vec4 kTextColor{1.0f, 0.95f, 0.9f, 1.0f};

 private:
  std::vector<std::string> errors_;
  // The text as last laid out, and for which screen (0 x 0: not yet).
  struct LaidOut {
    int width = 0;
    int height = 0;
    std::string body;
    glm::vec2 extent{0.0f};
  };
  mutable LaidOut laidOut_;
};

}  // namespace fb
