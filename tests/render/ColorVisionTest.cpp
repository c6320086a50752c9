// The freeze stages of the hazards (lava blocks, sliding boxes and sweeper bars) and a
// deadly puddle as a player with deuteranopia or protanopia sees them: screenshots of fixture
// scenes with the colour-blind aid off and on, passed through the Machado (2009) simulation at
// full severity, and the difference between neighbouring stages measured in CIELAB. With the
// aid on, every pair of stages of each hazard and the puddle against the warm block must
// differ by more than kThreshold.
//
// The figure of a pair is the distance between the two patches' mean colours (delta E 1976)
// together with the difference of their lightness spread (the pattern): sqrt(dE^2 + dSigma^2).
// Set FROSTBEAM_COLOR_VISION_OUT to a folder to keep the simulated pictures (scripts/screenshots).

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Screenshot.h"

namespace {

namespace fs = std::filesystem;

constexpr double kThreshold = 10.0;

using Image = testsupport::Png;

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toSrgb(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

using Matrix = double[3][3];
// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
constexpr Matrix kProtanopia = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr Matrix kDeuteranopia = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};

Image simulate(const Image& in, const Matrix& m) {
  Image out = in;
  for (size_t i = 0; i + 2 < in.rgb.size(); i += 3) {
    const double r = toLinear(in.rgb[i] / 255.0);
    const double g = toLinear(in.rgb[i + 1] / 255.0);
    const double b = toLinear(in.rgb[i + 2] / 255.0);
    for (int c = 0; c < 3; ++c) {
      out.rgb[i + c] = static_cast<unsigned char>(std::lround(toSrgb(m[c][0] * r + m[c][1] * g + m[c][2] * b) * 255.0));
    }
  }
  return out;
}

struct Lab {
  double l, a, b;
};

Lab toLab(const unsigned char* p) {
  const double r = toLinear(p[0] / 255.0);
  const double g = toLinear(p[1] / 255.0);
  const double b = toLinear(p[2] / 255.0);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// A patch of the picture in fractions of its size, from the top left.
struct Patch {
  const char* name;
  double x0, y0, x1, y1;
};

// Where a fixture's camera puts each hazard at each stage, warm first and frozen solid last.
struct Hazard {
  const char* name;
  Patch stages[5];
};

struct Fixture {
  const char* folder;  // in tests/render/fixtures
  std::vector<Hazard> hazards;
  bool puddle;  // the first hazard's warm patch is held against kPuddle too
};

const Patch kPuddle = {"puddle", 0.25, 0.57, 0.31, 0.62};

const Fixture kFixtures[] = {
    {"stages",
     {{"lava block",
       {{"warm", 0.52, 0.92, 0.80, 0.99},
        {"stage 1", 0.52, 0.72, 0.80, 0.86},
        {"stage 2", 0.52, 0.54, 0.80, 0.66},
        {"stage 3", 0.52, 0.38, 0.78, 0.48},
        {"frozen", 0.52, 0.24, 0.78, 0.33}}}},
     true},
    {"bars_boxes",
     {{"box",
       {{"warm", 0.19, 0.92, 0.27, 0.975},
        {"stage 1", 0.19, 0.765, 0.27, 0.815},
        {"stage 2", 0.19, 0.61, 0.27, 0.665},
        {"stage 3", 0.19, 0.47, 0.27, 0.53},
        {"frozen", 0.19, 0.34, 0.27, 0.40}}},
      {"bar",
       {{"warm", 0.45, 0.935, 0.68, 0.965},
        {"stage 1", 0.45, 0.77, 0.68, 0.805},
        {"stage 2", 0.45, 0.625, 0.68, 0.655},
        {"stage 3", 0.45, 0.485, 0.68, 0.515},
        {"frozen", 0.45, 0.355, 0.68, 0.385}}}},
     false},
};

struct Look {
  Lab mean;
  double spread;  // standard deviation of L*
};

Look lookOf(const Image& image, const Patch& p) {
  double l = 0, a = 0, b = 0, l2 = 0;
  int n = 0;
  for (int y = static_cast<int>(p.y0 * image.height); y < static_cast<int>(p.y1 * image.height); ++y) {
    for (int x = static_cast<int>(p.x0 * image.width); x < static_cast<int>(p.x1 * image.width); ++x) {
      const Lab c = toLab(&image.rgb[(static_cast<size_t>(y) * image.width + x) * 3]);
      l += c.l;
      a += c.a;
      b += c.b;
      l2 += c.l * c.l;
      ++n;
    }
  }
  const double mean = l / n;
  return {{mean, a / n, b / n}, std::sqrt(std::max(0.0, l2 / n - mean * mean))};
}

double difference(const Look& p, const Look& q) {
  const double de =
      std::sqrt(std::pow(p.mean.l - q.mean.l, 2) + std::pow(p.mean.a - q.mean.a, 2) + std::pow(p.mean.b - q.mean.b, 2));
  return std::sqrt(de * de + std::pow(p.spread - q.spread, 2));
}

// The fixture's scene in a window, with the game's templates and fonts beside it.
Image screenshot(const std::string& folder, bool aid, const fs::path& dir) {
  const fs::path data = dir / (folder + (aid ? "-data-on" : "-data-off"));
  fs::create_directories(data);
  const fs::path built = fs::path(FROSTBEAM_BINARY).parent_path() / "data";
  for (const auto& entry : fs::directory_iterator(built)) {
    const std::string name = entry.path().filename().string();
    if (name == "scenes" || name == "build.json") continue;
    fs::create_symlink(fs::canonical(entry.path()), data / name);
  }
  const fs::path fixture = fs::path(FROSTBEAM_TEST_DIR) / "render" / "fixtures" / folder;
  fs::create_symlink(fixture / "scenes", data / "scenes");
  fs::copy_file(fixture / "build.json", data / "build.json");
  const fs::path shot = dir / (folder + (aid ? "-on.png" : "-off.png"));
  const std::string command = "LP_NUM_THREADS=2 '" + std::string(FROSTBEAM_BINARY) + "' --data '" + data.string() +
                              "' --data-dir '" + (dir / (folder + (aid ? "-dd-on" : "-dd-off"))).string() +
                              "' --set ColorBlind=" + (aid ? "1" : "0") + " --screenshot 30:'" + shot.string() +
                              "' --frames 31 >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return testsupport::readPng(shot);
}

TEST(ColorVision, StagesAndPuddlesStayApartForDeuteranopiaAndProtanopiaWithTheAid) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  const fs::path dir = fs::temp_directory_path() / ("frostbeam-color-vision-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const char* keep = std::getenv("FROSTBEAM_COLOR_VISION_OUT");
  const struct {
    const char* name;
    const Matrix& matrix;
  } visions[] = {{"deuteranopia", kDeuteranopia}, {"protanopia", kProtanopia}};
  for (const Fixture& fixture : kFixtures) {
    for (bool aid : {false, true}) {
      const Image shot = screenshot(fixture.folder, aid, dir);
      ASSERT_GT(shot.width, 0) << fixture.folder;
      for (const auto& vision : visions) {
        const Image seen = simulate(shot, vision.matrix);
        if (keep) {
          const std::string out =
              std::string(keep) + "/" + fixture.folder + "_" + vision.name + (aid ? "_aid" : "") + ".png";
          stbi_write_png(out.c_str(), seen.width, seen.height, 3, seen.rgb.data(), seen.width * 3);
        }
        for (const Hazard& hazard : fixture.hazards) {
          std::vector<Look> looks;
          for (const Patch& p : hazard.stages) looks.push_back(lookOf(seen, p));
          double smallest = 1e9;
          std::string figures;
          for (size_t i = 1; i < looks.size(); ++i) {
            const double d = difference(looks[i - 1], looks[i]);
            smallest = std::min(smallest, d);
            figures +=
                std::string(hazard.stages[i - 1].name) + "/" + hazard.stages[i].name + " " + std::to_string(d) + "; ";
          }
          double puddle = 1e9;
          if (fixture.puddle && &hazard == &fixture.hazards.front()) {
            puddle = difference(looks[0], lookOf(seen, kPuddle));
            figures += "warm/puddle " + std::to_string(puddle);
          }
          // The figures before and after, for the record of the suite's run.
          std::printf("%s, %s, aid %s: %s\n", hazard.name, vision.name, aid ? "on" : "off", figures.c_str());
          if (aid) {
            EXPECT_GT(smallest, kThreshold) << hazard.name << ", " << vision.name << ": " << figures;
            EXPECT_GT(puddle, kThreshold) << hazard.name << ", " << vision.name << ": " << figures;
          }
        }
      }
    }
  }
  fs::remove_all(dir);
}

}  // namespace
