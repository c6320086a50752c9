// Plays the game in a window for a few frames (needs a display: scripts/test starts Xvfb)
// and checks its screenshots against what the scene says should be there. The expectations
// come from the same scene run headless in this process, so the checks follow the game's
// data as it changes: a sky pixel is the sky's colour where no mesh is in the way, a track
// pixel the colour of the ground it shows, and the interface's text is inked where its
// labels are.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "platform/data/InputScript.h"
#include "platform/loop/Engine.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/SceneRenderer.h"
#include "support/Screenshot.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

// The interface is up and a level is running by then: Play is pressed at frame 60 and the
// HUD comes a second later.
constexpr int kFirstShot = 20;
constexpr int kHudShot = 170;
constexpr const char* kScript = "{\"frame\": 60, \"click\": \"PlayButton\"}\n";

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("frostbeam-scene-" + std::to_string(::getpid())) / name;
  fs::create_directories(dir);
  return dir;
}

using testsupport::maxDifference;
using testsupport::Png;
using testsupport::readPng;

struct GameRun {
  int status = -1;
  std::string errors;
};

GameRun runGame(const std::string& arguments, const fs::path& dir) {
  const fs::path errors = dir / "stderr.txt";
  // llvmpipe takes a thread per core unless told otherwise; tests run side by side.
  const std::string command = "LP_NUM_THREADS=2 '" + std::string(FROSTBEAM_BINARY) + "' --data-dir '" +
                              (dir / "data").string() + "' " + arguments + " >/dev/null 2>'" + errors.string() + "'";
  GameRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(errors);
  run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

// The same start as the game binary, headless, keeping what the scene hands the renderer on
// the frames that are photographed.
struct Reference {
  RenderFrame first;
  RenderFrame hud;
  std::string error;
};

Reference referenceFrames(int width, int height, const fs::path& dir) {
  Reference ref;
  EngineConfig config;
  config.echoLog = false;
  config.screenWidth = width;
  config.screenHeight = height;
  config.dataFolder = (dir / "reference").string();
  fs::create_directories(config.dataFolder);
  Engine engine(config);
  registerGameComponents(engine);
  if (!engine.loadBuildList() || !engine.startWithScene(engine.buildList().at(0))) {
    ref.error = engine.fatalError();
    return ref;
  }
  std::unique_ptr<InputScript> script = InputScript::fromText(kScript, "script", ref.error);
  if (!script) return ref;
  SceneRenderer scene(engine);
  for (int frame = 0; frame <= kHudShot; ++frame) {
    if (!script->apply(engine, engine.frameIndex(), ref.error)) return ref;
    engine.frame(1.0 / 60.0, [&] {
      if (engine.frameIndex() == kFirstShot) scene.fill(ref.first);
      if (engine.frameIndex() == kHudShot) scene.fill(ref.hud);
    });
  }
  return ref;
}

// A ray through a pixel (y up), by the frame's camera conventions: an unrotated camera
// looks along +z with +x on the right.
struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
};

Ray rayThrough(const Camera& camera, float x, float y, int width, int height) {
  const float tanHalf = std::tan(glm::radians(camera.verticalFovDegrees) * 0.5f);
  const glm::vec2 ndc{2.0f * (x + 0.5f) / width - 1.0f, 2.0f * (y + 0.5f) / height - 1.0f};
  const glm::vec3 local{ndc.x * tanHalf * width / height, ndc.y * tanHalf, 1.0f};
  return {camera.position, glm::normalize(glm::normalize(camera.rotation) * local)};
}

struct Hit {
  float distance = 1e30f;
  const MeshItem* item = nullptr;
  glm::vec3 localNormal{0.0f};
};

// Every mesh as its box: exact for cubes, a little generous for round things, which only
// makes more samples be left out.
Hit firstHit(const std::vector<MeshItem>& meshes, const Ray& ray) {
  Hit best;
  for (const MeshItem& item : meshes) {
    const glm::mat4 inverse = glm::inverse(item.model);
    const glm::vec3 o = glm::vec3(inverse * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 d = glm::vec3(inverse * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = glm::max(PrimitiveMesh::halfExtents(item.mesh), glm::vec3(1e-3f));
    float enter = 0.0f, leave = 1e30f;
    glm::vec3 normal{0.0f};
    bool missed = false;
    for (int axis = 0; axis < 3 && !missed; ++axis) {
      if (std::fabs(d[axis]) < 1e-9f) {
        missed = std::fabs(o[axis]) > half[axis];
        continue;
      }
      float t0 = (-half[axis] - o[axis]) / d[axis];
      float t1 = (half[axis] - o[axis]) / d[axis];
      glm::vec3 n{0.0f};
      n[axis] = -1.0f;
      if (t0 > t1) {
        std::swap(t0, t1);
        n[axis] = 1.0f;
      }
      if (t0 > enter) {
        enter = t0;
        normal = n;
      }
      leave = std::min(leave, t1);
      missed = enter > leave;
    }
    if (missed || enter <= 0.0f) continue;
    // Distances in world units, so boxes of different sizes compare.
    const float distance = glm::length(glm::vec3(item.model * glm::vec4(o + d * enter, 1.0f)) - ray.origin);
    if (distance < best.distance) best = {distance, &item, normal};
  }
  return best;
}

bool underInterface(const RenderFrame& frame, float x, float y) {
  constexpr float kMargin = 12.0f;
  for (const UiItem& u : frame.ui) {
    const UiRect& r = u.kind == UiItemKind::Quad ? u.quad.rect : u.text.rect;
    if (x >= r.x - kMargin && x <= r.x + r.w + kMargin && y >= r.y - kMargin && y <= r.y + r.h + kMargin) return true;
  }
  return false;
}

// The sky's colour in a direction, as the sky is drawn: a gradient and the glow of the sun.
glm::vec3 skyColour(const RenderFrame& frame, const glm::vec3& direction) {
  const float t = glm::smoothstep(-0.02f, 0.6f, direction.y);
  glm::vec3 colour = glm::mix(frame.sky.bottom, frame.sky.top, t);
  const float sun = std::max(glm::dot(direction, -glm::normalize(frame.light.direction)), 0.0f);
  colour += frame.light.color * (std::pow(sun, 32.0f) * 0.25f + std::pow(sun, 14.0f) * 0.1f);
  return glm::min(colour, glm::vec3(1.0f));
}

struct Tally {
  int samples = 0;
  int matches = 0;
  std::string firstMiss;
  void add(bool match, const std::string& what) {
    ++samples;
    if (match) {
      ++matches;
    } else if (firstMiss.empty()) {
      firstMiss = what;
    }
  }
  bool mostly() const { return samples >= 10 && matches * 5 >= samples * 4; }
};

std::string describe(const glm::vec3& c) {
  std::ostringstream s;
  s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  return s.str();
}

// Where nothing stands in the way near the top of the picture, the sky shows.
Tally checkSky(const Png& png, const RenderFrame& frame) {
  Tally tally;
  for (int i = 0; i < 24; ++i) {
    for (int row = 0; row < 3; ++row) {
      const float x = (static_cast<float>(i) + 0.5f) * png.width / 24.0f;
      const float y = png.height * (0.985f - 0.02f * row);
      if (underInterface(frame, x, y)) continue;
      const Ray ray = rayThrough(frame.camera, x, y, png.width, png.height);
      if (firstHit(frame.meshes, ray).item != nullptr) continue;
      const glm::vec3 expected = skyColour(frame, ray.direction);
      const glm::vec3 seen = png.at(static_cast<int>(x), static_cast<int>(y));
      tally.add(maxDifference(seen, expected) < 0.05f, "sky at " + std::to_string(static_cast<int>(x)) + "," +
                                                           std::to_string(static_cast<int>(y)) + " is " +
                                                           describe(seen) + ", expected " + describe(expected));
    }
  }
  return tally;
}

// Below the character's feet and ahead of it, the top of the track: its material's colour in
// full light.
Tally checkTrack(const Png& png, const RenderFrame& frame) {
  Tally tally;
  for (int i = 0; i < 20; ++i) {
    for (int row = 0; row < 8; ++row) {
      const float x = png.width * (0.1f + 0.8f * (static_cast<float>(i) + 0.5f) / 20.0f);
      const float y = png.height * (0.27f + 0.035f * row);
      if (underInterface(frame, x, y)) continue;
      const Hit hit = firstHit(frame.meshes, rayThrough(frame.camera, x, y, png.width, png.height));
      if (hit.item == nullptr || hit.item->mesh != Primitive::Cube || hit.item->material.texture != TextureKind::None ||
          hit.item->material.color.a < 0.999f || hit.localNormal != glm::vec3(0, 1, 0) ||
          glm::normalize(glm::vec3(hit.item->model[1])).y < 0.95f) {
        continue;
      }
      const glm::vec3 expected = glm::vec3(hit.item->material.color);
      const glm::vec3 seen = png.at(static_cast<int>(x), static_cast<int>(y));
      tally.add(maxDifference(seen, expected) < 0.22f, "track at " + std::to_string(static_cast<int>(x)) + "," +
                                                           std::to_string(static_cast<int>(y)) + " is " +
                                                           describe(seen) + ", expected about " + describe(expected));
    }
  }
  return tally;
}

// Each label of the interface is inked in its colour inside its rectangle. The ink a line
// of letters leaves grows with the square of their size.
void checkLabels(const Png& png, const RenderFrame& frame, const std::string& where) {
  int labels = 0;
  for (const UiItem& u : frame.ui) {
    const UiText& text = u.text;
    if (u.kind != UiItemKind::Text || text.color.a < 0.9f || text.fontSize < 16.0f) continue;
    int letters = 0;
    for (char c : text.text) letters += c != ' ' ? 1 : 0;
    if (letters == 0) continue;
    const glm::vec3 colour = glm::vec3(text.color);
    int inked = 0;
    for (int y = std::max(0, static_cast<int>(text.rect.y));
         y < std::min(png.height, static_cast<int>(text.rect.y + text.rect.h)); ++y) {
      for (int x = std::max(0, static_cast<int>(text.rect.x));
           x < std::min(png.width, static_cast<int>(text.rect.x + text.rect.w)); ++x) {
        inked += maxDifference(png.at(x, y), colour) < 0.1f ? 1 : 0;
      }
    }
    const float size = text.fontSize;
    const int expectedInk = static_cast<int>(0.04f * size * size * letters);
    EXPECT_GE(inked, expectedInk) << where << ": the label \"" << text.text << "\" at " << text.rect.x << ","
                                  << text.rect.y << " (" << size << " px)";
    ++labels;
  }
  EXPECT_GE(labels, 2) << where << ": the HUD shows its coins and levels";
}

class SceneRenderTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  }
};

TEST_P(SceneRenderTest, TheGameInAWindowShowsSkyTrackAndItsInterface) {
  const glm::ivec2 size = GetParam();
  const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
  const fs::path dir = scratch(name);
  {
    std::ofstream script(dir / "play.jsonl");
    script << kScript;
  }
  const fs::path first = dir / "first.png";
  const fs::path hud = dir / "hud.png";
  const GameRun run =
      runGame("--window " + name + " --input '" + (dir / "play.jsonl").string() + "' --screenshot " +
                  std::to_string(kFirstShot) + ":'" + first.string() + "' --screenshot " + std::to_string(kHudShot) +
                  ":'" + hud.string() + "' --frames " + std::to_string(kHudShot + 5),
              dir);
  ASSERT_EQ(run.status, 0) << run.errors;

  const Png firstPng = readPng(first);
  const Png hudPng = readPng(hud);
  ASSERT_EQ(firstPng.width, size.x) << first;
  ASSERT_EQ(firstPng.height, size.y);
  ASSERT_EQ(hudPng.width, size.x) << hud;

  const Reference ref = referenceFrames(size.x, size.y, dir);
  ASSERT_TRUE(ref.error.empty()) << ref.error;
  ASSERT_FALSE(ref.first.meshes.empty());

  for (const Png* png : {&firstPng, &hudPng}) {
    // Not blank: a lit scene has many colours.
    std::set<std::uint32_t> colours;
    for (size_t i = 0; i + 2 < png->rgb.size(); i += 3 * 97) {
      colours.insert(png->rgb[i] | (png->rgb[i + 1] << 8) | (png->rgb[i + 2] << 16));
    }
    EXPECT_GT(colours.size(), 300u);
  }
  const struct {
    const char* name;
    const Png& png;
    const RenderFrame& frame;
  } shots[] = {{"first frame", firstPng, ref.first}, {"HUD frame", hudPng, ref.hud}};
  for (const auto& shot : shots) {
    const Tally sky = checkSky(shot.png, shot.frame);
    EXPECT_TRUE(sky.mostly()) << shot.name << ": " << sky.matches << " of " << sky.samples << " sky samples; "
                              << sky.firstMiss;
    const Tally track = checkTrack(shot.png, shot.frame);
    EXPECT_TRUE(track.mostly()) << shot.name << ": " << track.matches << " of " << track.samples << " track samples; "
                                << track.firstMiss;
  }
  checkLabels(hudPng, ref.hud, "HUD frame");
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(PortraitSizes, SceneRenderTest,
                         ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{1080, 1920}), [](const auto& test) {
                           return std::to_string(test.param.x) + "x" + std::to_string(test.param.y);
                         });

// A picture that was asked for and not written is a failed run, not a quiet one.
TEST(WindowedRun, ScreenshotsThatCannotBeTakenFailTheRun) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  const fs::path dir = scratch("failing");
  const std::string unwritable = (dir / "no" / "such" / "folder" / "shot.png").string();
  const struct {
    const char* name;
    std::string arguments;
    std::string says;
  } cases[] = {
      {"a frame the run never reaches", "--screenshot 50:'" + (dir / "late.png").string() + "' --frames 3",
       "the run ended at frame 3"},
      {"a folder that does not exist", "--screenshot 1:'" + unwritable + "' --frames 3", unwritable},
      {"a device that takes no bytes", "--screenshot 1:/dev/full --frames 3", "/dev/full"},
  };
  for (const auto& c : cases) {
    const GameRun run = runGame("--window 180x320 " + c.arguments, dir);
    EXPECT_EQ(run.status, 2) << c.name << "\n" << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.name << "\n" << run.errors;
  }
  const GameRun good = runGame("--window 180x320 --screenshot 1:'" + (dir / "good.png").string() + "' --frames 3", dir);
  EXPECT_EQ(good.status, 0) << good.errors;
  EXPECT_EQ(readPng(dir / "good.png").width, 180);
  if (!HasFailure()) fs::remove_all(dir);
}

// A script presses the window's keys as a hand would (Escape ends a run a machine drives, at
// the end of its frame); a name that is no key, and the level editor's actions, stop the run
// with the script's line rather than be skipped.
TEST(WindowedRun, AScriptPressesTheWindowsKeysAndStopsAtWhatIsNone) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  const fs::path dir = scratch("keys");
  const fs::path script = dir / "keys.jsonl";
  const fs::path trace = dir / "trace.jsonl";
  const struct {
    const char* lines;
    int status;
    std::string says;
  } cases[] = {
      {"{\"frame\": 2, \"key\": \"f3\"}\n{\"frame\": 4, \"key\": \"Escape\"}\n", 0, ""},
      {"{\"frame\": 2, \"key\": \"ctrl+alt+q\"}\n", 2,
       script.string() + ":1: key \"ctrl+alt+q\" on frame 2: expected keys"},
      {"{\"frame\": 2, \"key\": \"f99999999999\"}\n", 2, script.string() + ":1: key \"f99999999999\" on frame 2"},
      {"{\"frame\": 2, \"action\": \"undo\"}\n", 2,
       script.string() + ":1: action \"undo\" on frame 2: the game takes no actions from a script"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    std::ofstream(script) << c.lines;
    const GameRun run =
        runGame("--window 180x320 --frames 30 --input '" + script.string() + "' --trace '" + trace.string() + "'", dir);
    EXPECT_EQ(run.status, c.status) << run.errors;
    if (c.status == 0) {
      std::ifstream in(trace);
      const std::string text(std::istreambuf_iterator<char>(in), {});
      EXPECT_NE(text.find("\"type\":\"end\",\"frames\":5,"), std::string::npos) << text;
    } else {
      EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    }
  }
  if (!HasFailure()) fs::remove_all(dir);
}

// On a display without a window manager (Xvfb) a new window takes the focus, which here
// stands for a player switching to another program.
TEST(WindowedRun, APlayersRunPausesWhileAnotherWindowHasTheFocus) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
  if (std::getenv("XDG_CURRENT_DESKTOP") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr)
    GTEST_SKIP() << "a desktop's window manager decides the focus itself";
  const fs::path dir = scratch("focus");
  const fs::path trace = dir / "trace.jsonl";
  const fs::path pid = dir / "pid";
  const fs::path otherTrace = dir / "other.jsonl";
  const std::string binary = "LP_NUM_THREADS=1 '" + std::string(FROSTBEAM_BINARY) + "' --window 180x320";
  const auto seconds = [](double s) { ::usleep(static_cast<useconds_t>(s * 1e6)); };
  const auto read = [](const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // The game time of the last whole line of a trace, -1 before the first.
  const auto lastTime = [&](const fs::path& file) {
    const std::string text = read(file);
    const std::size_t at = text.rfind("\"t\":");
    return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + 4);
  };
  // Waits, on a slow machine too, until a trace's game time has passed `t`.
  const auto waitFor = [&](const fs::path& file, double t) {
    for (int i = 0; i < 1200 && lastTime(file) < t; ++i) seconds(0.05);
    return lastTime(file) >= t;
  };
  // The player's run has no end of its own; the machine's run below does not pause.
  ASSERT_EQ(std::system((binary + " --watch Player --data-dir '" + (dir / "player").string() + "' --trace '" +
                         trace.string() + "' >/dev/null 2>&1 & echo $! > '" + pid.string() + "'")
                            .c_str()),
            0);
  int player = 0;
  for (int i = 0; i < 100 && player == 0; ++i) {
    seconds(0.05);
    std::ifstream(pid) >> player;
  }
  ASSERT_GT(player, 0);
  if (!waitFor(trace, 0.5)) {
    // Other tests' windows open beside this one; one that took the focus first keeps this
    // run paused from its first frame, which shows nothing about going to the background.
    ::kill(player, SIGTERM);
    GTEST_SKIP() << "another window held the focus from the start";
  }
  ASSERT_EQ(std::system((binary + " --frames 2000 --watch Player --data-dir '" + (dir / "other").string() +
                         "' --trace '" + otherTrace.string() + "' >/dev/null 2>&1 &")
                            .c_str()),
            0);
  const bool otherUp = waitFor(otherTrace, 0.5);
  // The other window has had the focus for a while; from here the player's clock stands.
  seconds(1.0);
  const double pausedAt = lastTime(trace);
  seconds(3.0);
  ::kill(player, SIGTERM);
  std::string text;
  for (int i = 0; i < 600 && text.find("\"end\"") == std::string::npos; ++i) {
    seconds(0.05);
    text = read(trace);
  }
  ASSERT_TRUE(otherUp) << "the other window never got going";
  ASSERT_NE(text.find("\"end\""), std::string::npos) << "the player's run ends with its trace when told to stop";
  // Three seconds of play would move the clock three seconds; paused it stands (a loaded
  // machine may still be handing the focus over when the count starts).
  EXPECT_LT(lastTime(trace) - pausedAt, 1.0)
      << "the game went on while in the background: " << lastTime(trace) - pausedAt << " s";
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace fb
