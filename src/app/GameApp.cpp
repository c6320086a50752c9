#include "app/GameApp.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Autoplay.h"
#include "core/GameComponents.h"
#include "core/GameTexts.h"
#include "platform/builtin/DataCheck.h"
#include "platform/data/DataPath.h"
#include "platform/data/InputRecorder.h"
#include "platform/data/InputScript.h"
#include "platform/data/SceneData.h"
#include "platform/loop/Engine.h"
#include "platform/loop/ObjectWatch.h"
#include "platform/mixer/AudioService.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/services/DataError.h"
#include "platform/services/Files.h"
#include "platform/services/Machine.h"
#include "platform/services/ScratchFolder.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/StartupSlices.h"
#include "presentation/SettingKeys.h"
#include "progress/LevelManager.h"
#include "tools/LevelRules.h"

#ifdef FROSTBEAM_HAS_EDITOR
#include "app/editor_window/EditLevel.h"
#endif

namespace {

// Set by the signal handler, which can interrupt any code and so does no more than store this
// flag; the headless loop reads it once per frame.
std::atomic<bool> gSignalled{false};

void onSignal(int) { gSignalled = true; }

// A phone's own rate: what a player's speaker is given.
constexpr int kSoundOutRate = 48000;
// What a loading frame may spend on building the game scene's templates ahead: with the
// loading screen's own drawing, well inside the 50 ms a phone four times slower may take.
constexpr double kTemplateSliceSeconds = 0.008;

int fail(const std::string& line) {
  // A value from a file or the command line may hold a newline; the line stays one line.
  std::cerr << fb::DataError::printable(line) << "\n";
  return 2;
}

// A trace the player asked for that could not be written is a failed run, though the game
// itself played on; its one line was said when the write failed.
int endStatus(fb::Engine& engine, int status) { return status == 0 && engine.trace().failed() ? 2 : status; }

// Whichever limit is reached first ends the run. With neither set, the headless loop goes on until
// a quit request or an error.
struct RunLimits {
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  bool reached(const fb::Engine& engine) const {
    if (frames && engine.frameIndex() >= *frames) return true;
    // The time of the frames run so far: --seconds 1 at 1/60 s runs 60 frames, not 61.
    if (seconds && engine.elapsedTime() + 1e-9 >= *seconds) return true;
    return false;
  }
};

int runHeadless(fb::Engine& engine, const CommandLine& options, fb::InputScript* script, Autoplay* autoplay) {
  RunLimits limits{options.frames, options.seconds};
  std::string error;
  while (!limits.reached(engine)) {
    // One more frame still runs after this, since quitRequested() is looked at only after frame().
    if (gSignalled) engine.quit();
    if (script && !script->apply(engine, engine.frameIndex(), error)) {
      engine.writeEndTrace();
      return fail(error);
    }
    if (autoplay) autoplay->beforeFrame();
    engine.frame(options.dt);
    if (!engine.fatalError().empty()) return fail(engine.fatalError());
    if (engine.quitRequested()) break;
  }
  engine.quitApplication();
  engine.writeEndTrace();
  return 0;
}

}  // namespace

// --level takes a name from data/levels or a path under data/.
std::string levelPath(const std::string& name) {
  const bool isPath = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
  return isPath ? name : "levels/" + name + ".json";
}

namespace {

bool chooseLevel(fb::Engine& engine, const std::string& name, std::string& error) {
  const std::string path = levelPath(name);
  std::string why;
  if (!engine.loadPrefab(path, why)) {
    // Every mistake of the level, each on its own line; the run stops after the last.
    std::vector<std::string> lines = engine.takeDataErrors();
    if (lines.empty()) lines.push_back(why);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      std::cerr << fb::DataError::printable("frostbeam: --level " + name + ": " + lines[i]) << "\n";
    error = "frostbeam: --level " + name + ": " + lines.back();
    return false;
  }
  LevelManager::PlayOnly(path);
  return true;
}

}  // namespace

// The game's data: the folder --data names, else the one beside the binary (the build
// folder's, or the installed prefix's share folder).
bool findGameData(const CommandLine& options, std::string& root, std::string& error) {
  if (!options.gameData.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(options.gameData) / "build.json", ec)) {
      error = "frostbeam: --data " + options.gameData + ": expected the game's data folder, with build.json in it";
      return false;
    }
    root = std::filesystem::absolute(options.gameData, ec).lexically_normal().string();
    return true;
  }
  const std::string binary = fb::Machine::executableFolder();
  root = fb::Files::findGameData(binary);
  if (!root.empty()) return true;
  error = "frostbeam: no game data in " + fb::Files::gameDataCandidates(binary) + "; give its folder with --data DIR";
  return false;
}

// The levels as the game plays them: the level manager's list in the first scene of the
// build list that has one, then its bonus levels. Built aside and never brought to life.
std::vector<fb::Prefab> playingOrder(fb::Engine& engine) {
  std::vector<fb::Prefab> order;
  for (const std::string& name : engine.buildList()) {
    std::string error;
    const std::string rel = "scenes/" + name + ".json";
    auto data = fb::SceneData::parse(engine.dataPath(rel), "data/" + rel, error);
    std::vector<fb::SceneObject*> roots;
    if (!data || !data->build(engine, engine.startEmptyScene("LevelOrder"), roots, error)) continue;
    for (fb::SceneObject* root : roots) {
      const LevelManager* manager = root->getComponentInChildren<LevelManager>(true);
      if (!manager) continue;
      order = manager->levels;
      order.insert(order.end(), manager->bonusLevels.begin(), manager->bonusLevels.end());
      return order;
    }
  }
  return order;
}

bool isFirstLevel(const std::vector<fb::Prefab>& order, const fb::SceneObject& level) {
  for (size_t i = 0; i < order.size() && static_cast<int>(i) < LevelRules::kFirstLevels; ++i)
    if (order[i].root.get() == &level) return true;
  return false;
}

bool isFirstLevel(fb::Engine& engine, const std::string& levelTemplate) {
  const std::vector<fb::Prefab> order = playingOrder(engine);
  std::string error;
  const fb::Prefab level = engine.loadPrefab(levelTemplate, error);
  return level && isFirstLevel(order, *level.root);
}

#ifdef FROSTBEAM_HAS_RENDER
int runWindowed(fb::Engine& engine, const CommandLine& options, fb::InputScript* script,
                const std::function<void(fb::Engine&)>& beforeFrame);
#endif

int runGame(const CommandLine& options) {
  std::string error;
  std::unique_ptr<fb::InputScript> script;
  if (!options.inputPath.empty()) {
    script = fb::InputScript::load(options.inputPath, error);
    if (!script) return fail(error);
  }

  fb::EngineConfig config;
  if (!findGameData(options, config.dataRoot, error)) return fail(error);
  config.headless = options.headless;
  config.sound = !options.headless;
  // A recording is mixed at the game's clock, never to the device as well.
  if (!options.soundPath.empty()) config.renderSoundRate = kSoundOutRate;
  config.seed = options.seed;
  // With the trace on standard output the log's own echo would interleave with it.
  config.echoLog = options.tracePath != "-";
  config.screenWidth = options.headless || options.screenGiven ? options.screenWidth : options.windowWidth;
  config.screenHeight = options.headless || options.screenGiven ? options.screenHeight : options.windowHeight;
  // A designer's run of one level keeps its progress in a folder of its own, removed at the
  // end, so that test runs never grow the designer's own wallet; --data-dir keeps it. What
  // the editor plays keeps to memory unless a folder is named.
  const bool editing = !options.edit.empty();
  std::optional<fb::ScratchFolder> scratch;
  CommandLine run = options;
  if (!editing && !options.level.empty() && options.dataDir.empty()) {
    scratch.emplace("frostbeam-level-", &error);
    if (scratch->path().empty()) return fail("frostbeam: --level: a scratch progress folder: " + error);
    run.dataDir = scratch->path();
    // Pictures taken with F12 are the designer's to keep: they go where a player's go.
    if (!options.headless) run.keyScreenshotFolder = fb::Files::resolveDataFolder({});
  }
  if (!editing || !options.dataDir.empty()) config.dataFolder = fb::Files::resolveDataFolder(run.dataDir, &error);
  if (config.dataFolder.empty() && !editing) {
    std::cerr << "frostbeam: data folder: " << error << "; progress is kept in memory only\n";
  }
  config.locales = fb::Machine::preferredLanguages();
  // Without worker threads the game scene's whole build would land in one frame of the
  // loading screen; its templates are built ahead in slices of the loading frames instead.
  if (!options.headless && !fb::Machine::workerThreads()) config.templateSliceSeconds = kTemplateSliceSeconds;
  // The browser's page gets its turns during the start-up (the window's start ends them).
  fb::StartupSlices::begin();
  fb::Engine engine(config);
  if (!engine.fatalError().empty()) return fail(engine.fatalError());
  fb::StartupSlices::yieldIfDue();
  if (!options.tracePath.empty() && !engine.trace().open(options.tracePath))
    return fail(
        fb::DataError{"frostbeam: --trace " + options.tracePath, "", "cannot open the file for writing"}.text());

  if (!options.soundPath.empty() && !engine.audio().record(options.soundPath, error))
    return fail(fb::DataError{"frostbeam: --sound-out " + options.soundPath, "", error}.text());

  std::unique_ptr<fb::InputRecorder> recorder;
  if (!options.recordPath.empty()) {
    recorder = fb::InputRecorder::open(options.recordPath, error);
    if (!recorder) return fail(error);
    recorder->attach(engine);
  }

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  registerGameComponents(engine);
  fb::StartupSlices::yieldIfDue();
  if (!options.watch.empty()) engine.addSystem(std::make_unique<fb::ObjectWatch>(options.watch));
  if (!engine.loadBuildList()) return fail(engine.fatalError());
  fb::StartupSlices::yieldIfDue();
  {
    // The keys given together stand together, as the game's own saves do.
    fb::SettingsStore::Group together(engine.settings());
    for (const auto& [key, value] : options.settings) engine.settings().setInt(key, value);
  }
  engine.applyStoredLanguage();
  // A first start follows the system's wish for reduced motion; the switch decides after.
  if (!engine.settings().hasKey(kReducedMotionSetting) && fb::Machine::prefersReducedMotion()) {
    engine.settings().setInt(kReducedMotionSetting, 1);
  }
  LevelManager::PlayOnly({});
  if (editing) {
#ifdef FROSTBEAM_HAS_EDITOR
    // --autoplay plays the level whenever the designer plays it; made at the first play,
    // when the window has given the screen its size.
    std::unique_ptr<Autoplay> hand;
    std::function<void(fb::Engine&)> beforePlayFrame;
    if (options.autoplay) {
      beforePlayFrame = [&hand](fb::Engine& playing) {
        if (!hand) hand = std::make_unique<Autoplay>(playing);
        hand->beforeFrame();
      };
    }
    const auto firstLevel = [&engine](const std::string& levelTemplate) { return isFirstLevel(engine, levelTemplate); };
    return endStatus(engine, editLevel(engine, options, script.get(), beforePlayFrame, firstLevel));
#else
    return fail("frostbeam: --edit: this build has no level editor (it is in the desktop build)");
#endif
  }
  if (!options.level.empty() && !chooseLevel(engine, options.level, error)) return fail(error);
  const std::string first =
      options.scene.empty() ? (engine.buildList().empty() ? "" : engine.buildList()[0]) : options.scene;
  if (first.empty()) return fail(fb::DataError{"data/build.json", "", "expected at least one scene"}.text());
  {
    fb::StartupSlices::Hold componentsRun;
    if (!engine.startWithScene(first)) return fail(engine.fatalError());
  }
  fb::StartupSlices::yieldIfDue();

  std::unique_ptr<Autoplay> autoplay;
  if (options.autoplay) autoplay = std::make_unique<Autoplay>(engine);
  if (options.headless) return endStatus(engine, runHeadless(engine, options, script.get(), autoplay.get()));
#ifdef FROSTBEAM_HAS_RENDER
  std::function<void(fb::Engine&)> beforeFrame;
  if (autoplay) beforeFrame = [&autoplay](fb::Engine&) { autoplay->beforeFrame(); };
  return endStatus(engine, runWindowed(engine, run, script.get(), beforeFrame));
#else
  return fail("frostbeam: this build has no window; run with --headless");
#endif
}

// A file named to --check-data, as a path relative to the game's data folder. A file given
// by its path must lie inside that folder (or inside a folder one of its entries links to,
// as the build's data folder does to the sources'); a name that is no file is read as
// --level reads it ("level_mine" is levels/level_mine.json).
bool dataRelative(const std::string& root, const std::string& file, std::string& rel, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    rel = levelPath(file);
    if (fb::DataPath::isInside(rel) && fs::is_regular_file(fs::path(root) / rel, ec)) return true;
    error = fb::DataError{file, "",
                          "cannot open the file (give a path, or a level's name as --level takes it)" +
                              (fb::DataPath::isInside(rel) ? fb::DataPath::nearestFileHint(root, rel) : "")}
                .text();
    return false;
  }
  const fs::path real = fs::canonical(file, ec);
  const auto under = [&](const fs::path& folder, fs::path& inside) {
    std::error_code bad;
    const fs::path base = fs::canonical(folder, bad);
    if (bad) return false;
    const fs::path relative = real.lexically_relative(base);
    if (relative.empty() || *relative.begin() == "..") return false;
    inside = relative;
    return true;
  };
  fs::path inside;
  if (under(root, inside)) {
    rel = inside.generic_string();
    return true;
  }
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!under(it->path(), inside)) continue;
    rel = (it->path().filename() / inside).generic_string();
    return true;
  }
  error = fb::DataError{file, "", "expected a file inside the game's data folder " + root}.text();
  return false;
}

int checkData(const CommandLine& options) {
  fb::EngineConfig config;
  std::string error;
  if (!findGameData(options, config.dataRoot, error)) return fail(error);
  std::vector<std::string> named;
  for (const std::string& file : options.checkFiles) {
    std::string rel;
    if (!dataRelative(config.dataRoot, file, rel, error)) return fail(error);
    named.push_back(rel);
  }
  config.echoLog = false;
  fb::Engine engine(config);
  registerGameComponents(engine);
  fb::DataCheck check(engine);
  check.setCodeKeys({GameTexts::kCodeKeys.begin(), GameTexts::kCodeKeys.end()});
  // The spacing rules hold for the levels the game plays. A level in no list (the test
  // level) is only checked as data in the whole-folder check; named on its own, it is one
  // the designer is making, measured as a level after the first ones.
  std::vector<fb::Prefab> order;
  bool ordered = false;
  check.setLevelRules([&](const std::string& rel, const fb::SceneObject& root, std::vector<std::string>& out) {
    if (!ordered) order = playingOrder(engine);
    ordered = true;
    for (const fb::Prefab& level : order)
      if (level.root.get() == &root) return LevelRules::Check(root, "data/" + rel, isFirstLevel(order, root), out);
    if (!named.empty()) LevelRules::Check(root, "data/" + rel, false, out);
  });
  const std::vector<std::string> errors = named.empty() ? check.run() : check.runFiles(named);
  for (const std::string& line : errors) std::cerr << fb::DataError::printable(line) << "\n";
  std::cout << "frostbeam: --check-data: " << check.filesChecked()
            << (check.filesChecked() == 1 ? " file, " : " files, ") << errors.size()
            << (errors.size() == 1 ? " error" : " errors") << std::endl;
  // A count that never arrived (a full disk under a redirect) must not read as a pass.
  if (!std::cout) return fail("frostbeam: --check-data: cannot write the count to standard output");
  return errors.empty() ? 0 : 2;
}
