// The HUD's texts that a player must read while running stand out from whatever is behind
// them: the first level's hint over the pale track, the coin count over the sky, the
// gauge's lock-out warning and the gauge's own name over the track. The game is played in a window (needs a display:
// scripts/test starts Xvfb) and each label's letters are found in the screenshot; what
// hugs the letters (an outline or a plate, else the scenery) is compared with their colour
// by the contrast ratio of the web's accessibility rules, which must reach 4.5:1.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/object/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineHarness.h"
#include "support/Screenshot.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
// The finger lifts at frame 30 and the beam drains the full gauge a step a frame: it runs
// dry about 100 frames later, and the warning stays up while it refills, 100 frames more.
constexpr int kHintShot = 20;
constexpr int kWarningShot = 185;
constexpr double kLeast = 4.5;

using testsupport::maxDifference;
using testsupport::Png;
using testsupport::readPng;

double luminance(const glm::vec3& c) {
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const glm::vec3& a, const glm::vec3& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Label {
  std::string name;
  fb::RectTransform::Rect rect;  // in the window's pixels, y up
  glm::vec3 colour{0.0f};
};

struct Measure {
  int ink = 0;
  int around = 0;
  double ratio = 0;  // the worst tenth of what hugs the letters
};

// The letters are the pixels in the label's box of the label's own colour; what is behind
// them is read two to four pixels off their edges, past the soft edge of the letters.
Measure measure(const Png& png, const Label& label) {
  const int x0 = std::max(0, static_cast<int>(label.rect.x) - 6);
  const int y0 = std::max(0, static_cast<int>(label.rect.y) - 6);
  const int x1 = std::min(png.width - 1, static_cast<int>(label.rect.x + label.rect.width) + 6);
  const int y1 = std::min(png.height - 1, static_cast<int>(label.rect.y + label.rect.height) + 6);
  const int w = x1 - x0 + 1;
  const int h = y1 - y0 + 1;
  std::vector<char> ink(static_cast<size_t>(w) * h, 0);
  Measure m;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (maxDifference(png.at(x, y), label.colour) < 0.12f) {
        ink[static_cast<size_t>(y - y0) * w + (x - x0)] = 1;
        ++m.ink;
      }
  std::vector<double> ratios;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (ink[static_cast<size_t>(y - y0) * w + (x - x0)]) continue;
      int nearest = 99;
      for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
          const int xx = x + dx - x0;
          const int yy = y + dy - y0;
          if (xx >= 0 && yy >= 0 && xx < w && yy < h && ink[static_cast<size_t>(yy) * w + xx])
            nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
        }
      if (nearest < 2 || nearest > 4) continue;
      ratios.push_back(contrast(png.at(x, y), label.colour));
    }
  }
  m.around = static_cast<int>(ratios.size());
  if (ratios.empty()) return m;
  std::sort(ratios.begin(), ratios.end());
  m.ratio = ratios[ratios.size() / 10];
  return m;
}

// Where the labels sit on a window of this size, and their colours, from the same scene
// headless: the HUD is laid out by the screen alone.
std::vector<Label> hudLabels() {
  testsupport::HarnessOptions o;
  o.screenWidth = kWidth;
  o.screenHeight = kHeight;
  testsupport::EngineHarness h(o);
  std::vector<Label> labels;
  if (!h.startGame()) return labels;
  fb::SceneObject& hud = h.expectObject("HUDPanel");
  hud.setActive(true);
  h.expectObject("Danger").setActive(true);
  h.frames(1);
  fb::SceneObject* coins = testsupport::EngineHarness::inside(hud, "CoinText");
  // Each is the text on or under its widget (a label may stand on its own plate).
  for (fb::SceneObject* widget : {h.object("Tip"), coins, h.object("Danger"), h.object("GaugeLabel")}) {
    const fb::Text* text = widget ? widget->getComponentInChildren<fb::Text>(true) : nullptr;
    if (!text) continue;
    labels.push_back({widget->name(), fb::RectTransform::screenRectOf(text->object()), glm::vec3(text->color)});
  }
  return labels;
}

int runGame(const std::string& arguments, const fs::path& dir, std::string& errors) {
  const fs::path errorFile = dir / "stderr.txt";
  const std::string command = "LP_NUM_THREADS=2 '" + std::string(FROSTBEAM_BINARY) + "' --data-dir '" +
                              (dir / "data").string() + "' " + arguments + " >/dev/null 2>'" + errorFile.string() + "'";
  const int raw = std::system(command.c_str());
  std::ifstream in(errorFile);
  errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(HudContrast, TheHintTheCoinCountAndTheWarningStandOutFromWhatIsBehindThem) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  const fs::path dir = fs::temp_directory_path() / ("frostbeam-contrast-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ofstream script(dir / "play.jsonl");
    script << "{\"frame\": 10, \"pointer\": \"down\", \"x\": " << kWidth / 2 << ", \"y\": " << kHeight / 2 << "}\n"
           << "{\"frame\": 30, \"pointer\": \"up\"}\n";
  }
  const fs::path hint = dir / "hint.png";
  const fs::path warning = dir / "warning.png";
  std::string errors;
  const int status =
      runGame("--dt 0.016666666666666666 --window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                  " --level level_01 --input '" + (dir / "play.jsonl").string() + "' --screenshot " +
                  std::to_string(kHintShot) + ":'" + hint.string() + "' --screenshot " + std::to_string(kWarningShot) +
                  ":'" + warning.string() + "' --frames " + std::to_string(kWarningShot + 2),
              dir, errors);
  ASSERT_EQ(status, 0) << errors;
  const Png hintPng = readPng(hint);
  const Png warningPng = readPng(warning);
  ASSERT_EQ(hintPng.width, kWidth);
  ASSERT_EQ(warningPng.width, kWidth);

  const std::vector<Label> labels = hudLabels();
  ASSERT_EQ(labels.size(), 4u) << "the hint, the coin count, the warning and the gauge's name";
  for (const Label& label : labels) {
    const Png& png = label.name == "Danger" ? warningPng : hintPng;
    const Measure m = measure(png, label);
    std::cout << "contrast " << label.name << ": " << m.ratio << ":1 (" << m.ink << " letter pixels, " << m.around
              << " around them)\n";
    ASSERT_GT(m.ink, 20) << label.name << " is not drawn in its colour where it is laid out";
    ASSERT_GT(m.around, 20) << label.name;
    EXPECT_GE(m.ratio, kLeast) << label.name << " reads at " << m.ratio << ":1 against what is behind it";
  }
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
