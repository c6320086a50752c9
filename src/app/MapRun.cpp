// --map: a level drawn from above, headless, through the game's renderer on an off-screen
// context, with the autoplay's run of it.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/services/DataError.h"
#include "player/Player.h"
#include "progress/LevelManager.h"
#include "tools/LevelMap.h"
#include "tools/MapLayout.h"

#ifdef FROSTBEAM_HAS_RENDER
#include "app/GameRenderer.h"
#include "app/MapPicture.h"
#include "platform/host/OffscreenContext.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// As long as the longest level takes a slow runner, and then some: a run still going by then
// is drawn as far as it got.
constexpr double kLongestRunSeconds = 150.0;
constexpr double kFrame = 1.0 / 60.0;
// Anti-aliased edges read better on a picture that is looked at closely.
constexpr int kMapSamples = 4;

int fail(const std::string& line) {
  std::cerr << fb::DataError::printable(line) << "\n";
  return 2;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The level played from its start by the autoplay, as a designer's run plays it; the runner's
// place each frame of play.
bool playLevel(fb::Engine& engine, const std::string& path, uint64_t seed, LevelMap::Run& run, std::string& error) {
  // The seed is only recorded here for the map; the engine got its own from the config in drawMap,
  // so both must come from the same option.
  run.seed = seed;
  LevelManager::PlayOnly(path);
  if (!engine.startWithScene(engine.buildList()[0])) {
    error = engine.fatalError();
    return false;
  }
  Autoplay hand(engine);
  int playFrames = 0;
  // The limit counts simulated time, not the clock: 150 s at 60 frames a second is about 9000
  // frames. Frames skipped below by continue use it up as well.
  for (int frame = 0; frame < static_cast<int>(kLongestRunSeconds / kFrame); ++frame) {
    hand.beforeFrame();
    engine.frame(kFrame);
    if (!engine.fatalError().empty()) {
      error = engine.fatalError();
      return false;
    }
    GameManager* game = GameManager::Instance();
    if (!game || !game->player) continue;
    const GameState state = game->gameState;
    const fb::Vec3 at = game->player->object().position();
    if (state == GameState::Completed) {
      run.ending = LevelMap::Ending::Won;
      // The winning place is read directly, since this frame adds no point to the path.
      run.end = {at.x, at.z};
      break;
    }
    // The die flag counts only once a frame of play has been recorded. The end is then the last
    // recorded point, not the player's place in this frame.
    if (state == GameState::GameOver || (playFrames > 0 && game->player->die)) {
      run.ending = LevelMap::Ending::Died;
      if (!run.path.empty()) run.end = run.path.back();
      break;
    }
    if (state != GameState::Play) continue;
    ++playFrames;
    run.path.push_back({at.x, at.z});
  }
  // A run that used up its frames gets here with no ending. If it never reached play, the path is
  // empty and the ending stays None, which drawMap reports as running out of time too.
  if (run.ending == LevelMap::Ending::None && !run.path.empty()) {
    run.ending = LevelMap::Ending::OutOfTime;
    run.end = run.path.back();
  }
  // Only frames in the Play state count: 1800 of them make 30 s.
  run.seconds = playFrames * kFrame;
  LevelManager::PlayOnly({});
  return true;
}

std::string levelName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

// Plays the level first and then builds it afresh for the picture, so the path comes from the run
// while the pieces are drawn in their starting places. Returns 0 once the picture is saved and 2
// on a failure.
int drawMap(const CommandLine& options) {
#ifndef FROSTBEAM_HAS_RENDER
  return fail("frostbeam: --map: this build has no renderer");
#else
  const Clock::time_point start = Clock::now();
  fb::EngineConfig config;
  std::string error;
  if (!findGameData(options, config.dataRoot, error)) return fail(error);
  config.headless = true;
  config.sound = false;
  config.seed = options.seed;
  config.echoLog = false;
  // Progress kept in memory: a map never writes into the designer's own save.
  config.dataFolder.clear();
  fb::Engine engine(config);
  if (!engine.fatalError().empty()) return fail(engine.fatalError());
  // Comes before any scene or level is loaded, because their data names these components.
  registerGameComponents(engine);
  if (!engine.loadBuildList()) return fail(engine.fatalError());
  const std::string path = levelPath(options.mapLevel);
  // Loaded ahead of the run, so that a wrong level name fails before thousands of frames are
  // simulated.
  fb::Prefab prefab = engine.loadPrefab(path, error);
  if (!prefab) return fail("frostbeam: --map " + options.mapLevel + ": " + error);

  LevelMap::Run run;
  if (!playLevel(engine, path, options.seed, run, error)) return fail(error);
  const double runSeconds = secondsSince(start);

  // The level as it stands before anything moves, alone in a scene of its own.
  fb::Scene& scene = engine.startEmptyScene("Map");
  fb::SceneObject* level = scene.instantiate(*prefab.root, fb::Vec3(0.0f), fb::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!level) return fail("frostbeam: --map " + options.mapLevel + ": the level cannot be placed");
  LevelMap map = LevelMap::Of(*level);
  // The track's extent below starts from front(), which needs at least one area.
  if (map.track().empty())
    return fail(fb::DataError{"data/" + path, "", "expected track: a box collider tagged \"Ground\""}.text());
  // The local run is given up by this move; from here on it is read back through map.run().
  map.setRun(std::move(run));
  fb::RenderFrame levelFrame;
  fb::SceneRenderer(engine).fill(levelFrame);

  const Clock::time_point drawStart = Clock::now();
  const MapLayout layout(map);
  // Declared ahead of the renderer so that it is destroyed after it: the renderer's GL objects
  // need the context.
  fb::OffscreenContext context;
  if (!context.create(layout.width(), layout.height())) return fail("frostbeam: --map: " + context.lastError());
  fb::Renderer renderer;
  fb::RendererDef def;
  def.fontPath = GameRenderer::mainFace(engine);
  def.samples = kMapSamples;
  if (!renderer.init(def)) return fail("frostbeam: --map: " + renderer.lastError());
  const double startSeconds = secondsSince(drawStart);
  renderer.setLog(&engine.log());

  const LevelMap::Run& played = map.run();
  // The length goes from the lowest near edge to the highest far edge, gaps included: areas from 0
  // to 40 and from 50 to 90 give 90 units.
  float trackNear = map.track().front().nearZ, trackFar = map.track().front().farZ;
  for (const LevelMap::Area& a : map.track()) {
    trackNear = std::min(trackNear, a.nearZ);
    trackFar = std::max(trackFar, a.farZ);
  }
  const std::string title = levelName(path) + ": " +
                            std::to_string(static_cast<int>(std::lround(trackFar - trackNear))) + " units of track, " +
                            std::to_string(map.pieces().size()) + " pieces";
  fb::RenderFrame frame;
  MapPicture(map, layout).compose(levelFrame, title, frame);
  renderer.draw(frame, layout.width(), layout.height());
  // Drawing errors are read from lastError before saving, so that a failed drawing is not written
  // out as a picture.
  if (!renderer.lastError().empty()) return fail("frostbeam: --map: " + renderer.lastError());
  if (!renderer.saveScreenshot(options.mapPath)) return fail("frostbeam: --map: " + renderer.lastError());
  const char* how = played.ending == LevelMap::Ending::Won    ? "won"
                    : played.ending == LevelMap::Ending::Died ? "died"
                                                              : "ran out of time";
  char times[96];
  // The run's time starts at the top of drawMap and so includes the engine's start and loading;
  // the drawing's time includes saving the file.
  std::snprintf(times, sizeof times, "the run took %.2f s, the drawing %.2f s (%.2f s of it the renderer's start)",
                runSeconds, secondsSince(drawStart), startSeconds);
  std::cout << "frostbeam: --map: " << options.mapPath << ": " << layout.width() << " x " << layout.height()
            << " pixels, " << static_cast<int>(MapLayout::kPixelsPerUnit) << " to a unit; the autoplay " << how
            << " (seed " << options.seed << "); " << times << std::endl;
  return 0;
#endif
}
