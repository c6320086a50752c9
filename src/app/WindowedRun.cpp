#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "platform/data/InputScript.h"
#include "platform/loop/Engine.h"
#include "platform/mixer/AudioService.h"
#include "platform/services/DataError.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/StartupSlices.h"

#ifdef FROSTBEAM_HAS_RENDER
#include "app/GameRenderer.h"
#include "platform/host/FrameDriver.h"
#include "platform/host/Host.h"
#include "platform/host/KeyChord.h"
#include "platform/host/PointerFeed.h"
#include "platform/host/ReloadErrorPanel.h"
#include "platform/host/ScreenshotSchedule.h"
#include "platform/host/Window.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/UiSystem.h"
#include "progress/LevelManager.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t gInterrupted = 0;

void onInterrupt(int) { gInterrupted = 1; }

// While the game is paused the window is only kept painted, a few times a second.
constexpr double kPausedRedrawSeconds = 0.1;
constexpr double kFirstFrameSeconds = 1.0 / 60.0;
// A frame that comes this long after the last one means the page or the machine was frozen
// or throttled (a phone's browser in the background, a suspended laptop): the player was
// not playing meanwhile, so the game pauses instead of jumping by the gap.
constexpr double kFrozenGapSeconds = 1.0;
// What the making of other languages' glyphs may take of a frame.
constexpr double kPrepareSeconds = 0.002;
// What the making of the glyphs of a language the player waits for (a switch to one not yet
// prepared, or the first language at start) may take of a frame: well inside the 50 ms a
// switch may take, with the game's own frame beside it.
constexpr double kWaitedPrepareSeconds = 0.03;

// The game in a window: one call of step() is one frame, so that the host's loop, a
// desktop's or a browser's, can drive it.
class WindowedGame final : public fb::FrameDriver {
 public:
  WindowedGame(fb::Engine& engine, const CommandLine& options, fb::InputScript* script,
               std::function<void(fb::Engine&)> beforeFrame)
      : engine_(engine),
        options_(options),
        script_(script),
        beforeFrame_(std::move(beforeFrame)),
        host_(fb::Host::create(engine)) {}

  // False with the reason when there is no window or no way to draw in it.
  bool start(std::string& error);
  // One frame: events, the pointer, the engine's frame with its drawing, presenting and
  // pacing. False once the run is over.
  bool step() override;
  // The quit moment and the end of the trace; returns the exit status.
  int finish() override;
  fb::Host& host() { return *host_; }

 private:
  void handleEvents();
  void handleEvent(fb::WindowEventKind kind);
  bool scriptKey(const fb::InputScript::Event& event, std::string& why);
  void redrawPaused();
  void showLanguage();
  bool runFrame();
  bool languageReady(const std::string& code);
  void resizeScreen();
  void reloadFromDisk();
  void drawFrame();
  void presentPending();
  void takeScreenshots();
  void saveKeyScreenshot();
  bool limitsReached() const;
  void fail(const std::string& line);

  fb::Engine& engine_;
  const CommandLine& options_;
  fb::InputScript* script_;
  std::function<void(fb::Engine&)> beforeFrame_;

  // The window outlives the renderer, whose GL objects need its context.
  fb::Window window_;
  fb::Renderer renderer_;
  std::optional<fb::SceneRenderer> scene_;
  fb::RenderFrame frame_;
  fb::ScreenshotSchedule screenshots_;
  glm::ivec2 framebuffer_{0};
  Clock::time_point lastFrame_{};
  std::string scriptError_;
  int status_ = 0;
  // How the run ended, as in a headless run: bad data stops it on the spot; an input script
  // out of step still closes the trace; otherwise the game gets its quit moment.
  enum class Ending { Normal, ScriptOutOfStep, BadData };
  Ending ending_ = Ending::Normal;
  // A player's run pauses while the window is in the background. A run that a machine
  // drives (a script, the game playing itself, a fixed length, screenshots to take) keeps
  // going: nobody may be there to give the focus back, least of all on a display without a
  // window manager.
  bool pausesWithoutFocus_ = true;
  bool paused_ = false;
  bool over_ = false;
  bool drawn_ = false;
  std::uint64_t fontRevision_ = 0;   // the language revision the atlas was packed for
  bool firstLanguageReady_ = false;  // the glyphs of the language shown at start are made
  // Each language's characters with its preferred face, until their glyphs are made.
  std::vector<std::pair<std::set<std::uint32_t>, int>> toPrepare_;
  // A frame is in the back buffer, drawn but not yet on show.
  bool pending_ = false;
  bool keyScreenshot_ = false;
  // What the last F5 found wrong, over the game until a reload works or a key hides it.
  fb::ReloadErrorPanel reloadErrors_;
  // Gone first, before the renderer and the window it may report on.
  std::unique_ptr<fb::Host> host_;
};

bool WindowedGame::start(std::string& error) {
  fb::WindowDef def;
  def.width = options_.windowWidth;
  def.height = options_.windowHeight;
  def.title = "Frostbeam";
  if (!window_.create(def)) {
    error = "frostbeam: " + window_.lastError() + " (--headless runs without a window)";
    return false;
  }
  fb::StartupSlices::yieldIfDue();
  fb::RendererDef rendererDef;
  if (!GameRenderer::start(engine_, *host_, renderer_, rendererDef, error)) {
    error = "frostbeam: " + error;
    return false;
  }
  // A switch to a language whose glyphs are not all made waits for them, a frame's share at a
  // time, with the labels in the language they showed; the atlas then only packs.
  engine_.setLanguageGate([this](const std::string& code) { return languageReady(code); });
  if (!renderer_.missingFonts().empty()) {
    engine_.log().error("frostbeam: fonts missing, their scripts show as '?': " + renderer_.missingFonts());
  }
  host_->started();
  if (fb::UiSystem* ui = engine_.system<fb::UiSystem>()) renderer_.setPictures(&ui->pictures());
  renderer_.uploadPictures();
  scene_.emplace(engine_);
  if (script_ != nullptr) {
    script_->setCommandHandler(
        [this](const fb::InputScript::Event& event, std::string& why) { return scriptKey(event, why); });
  }
  for (const auto& [frame, path] : options_.screenshots) {
    screenshots_.add(static_cast<std::uint64_t>(frame < 0 ? 0 : frame), path);
  }
  pausesWithoutFocus_ =
      script_ == nullptr && !options_.autoplay && !options_.frames && !options_.seconds && options_.screenshots.empty();
  resizeScreen();
  // The first language's glyphs are drawn now, in the start-up's slices, rather than in
  // the first frame.
  showLanguage();
  fb::StartupSlices::end();
  gInterrupted = 0;
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);
  return true;
}

void WindowedGame::fail(const std::string& line) {
  std::cerr << line << "\n";
  if (status_ == 0) status_ = 2;
}

void WindowedGame::reloadFromDisk() {
  // A level played on its own need not be in the scene's lists: it is checked too.
  std::vector<std::string> alsoCheck;
  if (!LevelManager::OnlyLevel().empty()) alsoCheck.push_back(LevelManager::OnlyLevel());
  std::vector<std::string> errors;
  if (!engine_.reloadFromDisk(alsoCheck, errors)) {
    // A mistake in the edit keeps the level running, so the next F5 can try again.
    for (const std::string& line : errors) std::cerr << fb::DataError::printable(line) << "\n";
    std::cerr << "frostbeam: F5: " << errors.size() << (errors.size() == 1 ? " mistake" : " mistakes")
              << "; the level plays on as it was\n";
    reloadErrors_.show(std::move(errors));
    return;
  }
  reloadErrors_.hide();
  std::cout << "frostbeam: reloaded the data from disk\n";
  // The edited level starts at once, as after a completed one.
  engine_.settings().setInt("LevelUp", 1);
}

void WindowedGame::resizeScreen() {
  const glm::ivec2 size = window_.framebufferSize();
  // A minimised window has no pixels; the interface keeps the last real size meanwhile.
  if (size.x <= 0 || size.y <= 0) return;
  framebuffer_ = size;
  engine_.input().setScreenSize(size.x, size.y);
  const glm::vec4 safe = window_.safeInsets();
  engine_.input().setSafeInsets({safe.x, safe.y, safe.z, safe.w});
  engine_.input().setMinTouchSize(window_.fingertip());
}

void WindowedGame::handleEvents() {
  for (const fb::WindowEvent& event : window_.events()) handleEvent(event.kind);
  // Focus may go and come back within one poll; the window's state now is what counts.
  paused_ = pausesWithoutFocus_ && !window_.focused();
  engine_.audio().setSuspended(paused_);
}

void WindowedGame::handleEvent(fb::WindowEventKind kind) {
  switch (kind) {
    case fb::WindowEventKind::CloseRequested:
      over_ = true;
      break;
    case fb::WindowEventKind::KeyOther:
      reloadErrors_.hide();
      break;
    case fb::WindowEventKind::KeyEscape:
      // The reload's mistakes go first, the game underneath them goes on.
      if (reloadErrors_.shown()) {
        reloadErrors_.hide();
        break;
      }
      // A player pauses with it (and goes on with it again); a run a machine drives never
      // pauses unless its script presses the button, so there the key still quits.
      if (pausesWithoutFocus_) {
        engine_.requestPause(true);
      } else {
        over_ = true;
      }
      break;
    case fb::WindowEventKind::KeyP:
      if (pausesWithoutFocus_) engine_.requestPause(true);
      break;
    case fb::WindowEventKind::KeyF11:
      window_.toggleFullscreen();
      break;
    case fb::WindowEventKind::KeyF12:
      keyScreenshot_ = true;
      break;
    case fb::WindowEventKind::KeyF5:
      reloadFromDisk();
      break;
    case fb::WindowEventKind::KeyF3:
      renderer_.setStatsOverlayVisible(!renderer_.statsOverlayVisible());
      break;
    case fb::WindowEventKind::Resized:
      resizeScreen();
      break;
    case fb::WindowEventKind::FocusGained:
      // The time away is no frame: a page hidden for minutes gets no frames at all.
      lastFrame_ = Clock::time_point{};
      break;
    case fb::WindowEventKind::FocusLost:
      // The player comes back to the pause panel, whatever happened meanwhile.
      if (pausesWithoutFocus_) engine_.requestPause(false);
      break;
  }
}

// A script's key is pressed on the window's own road: the event a real press of it queues,
// handled in the frame the line names, before the game's step of that frame.
bool WindowedGame::scriptKey(const fb::InputScript::Event& event, std::string& why) {
  if (event.kind != fb::InputScript::Kind::Key) {
    why = "the game takes no actions from a script (the level editor, --edit, does)";
    return false;
  }
  const std::optional<fb::KeyChord> chord = fb::KeyChord::parse(event.button);
  if (!chord) {
    why = "expected keys such as \"f5\", \"escape\", \"f12\" or \"q\"";
    return false;
  }
  handleEvent(fb::Window::keyEvent(chord->key));
  return true;
}

bool WindowedGame::limitsReached() const {
  if (options_.frames && engine_.frameIndex() >= *options_.frames) return true;
  return options_.seconds && engine_.elapsedTime() + 1e-9 >= *options_.seconds;
}

bool WindowedGame::step() {
  if (over_) return false;
  if (paused_) {
    // No game time passes until the window has the focus again; the last picture stays up.
    window_.waitEvents(kPausedRedrawSeconds);
  } else {
    window_.pollEvents();
  }
  handleEvents();
  if (gInterrupted != 0 || limitsReached()) over_ = true;
  if (over_) return false;
  if (paused_) {
    redrawPaused();
    return true;
  }
  if (!runFrame()) {
    over_ = true;
    return false;
  }
  host_->frameDone(framebuffer_, window_.windowSize(), renderer_.stats());
  host_->pace(window_);
  return true;
}

void WindowedGame::redrawPaused() {
  lastFrame_ = Clock::time_point{};
  if (!drawn_) return;
  presentPending();
  renderer_.draw(frame_, framebuffer_.x, framebuffer_.y);
  if (keyScreenshot_) saveKeyScreenshot();
  window_.swapBuffers();
}

// The pointer and the script, then the engine's frame with the real time since the last
// one; false when the run must end.
bool WindowedGame::runFrame() {
  // The language shown at start has its glyphs made before the game's first frame, a frame's
  // share at a time, so that a first start in Japanese or Chinese never holds one frame for
  // them all; the frames before draw nothing and count for nothing.
  if (!firstLanguageReady_) {
    if (!languageReady(engine_.localization().language())) return true;
    firstLanguageReady_ = true;
  }
  fb::PointerFeed::apply(window_.pointer(), engine_.input());
  if (script_ != nullptr && !script_->apply(engine_, engine_.frameIndex(), scriptError_)) {
    fail(scriptError_);
    ending_ = Ending::ScriptOutOfStep;
    return false;
  }
  if (beforeFrame_) beforeFrame_(engine_);
  const Clock::time_point now = Clock::now();
  double dt =
      lastFrame_ == Clock::time_point{} ? kFirstFrameSeconds : std::chrono::duration<double>(now - lastFrame_).count();
  lastFrame_ = now;
  if (dt > kFrozenGapSeconds && pausesWithoutFocus_) {
    engine_.requestPause(false);
    dt = kFirstFrameSeconds;
  }
  // A run told its frame time shows the same moment at the same frame on any machine,
  // however long each picture takes to draw.
  if (options_.dtGiven) dt = options_.dt;
  engine_.frame(dt, [this] { drawFrame(); });
  // A scene that loaded at the end of this frame has its pictures on the GPU before its
  // first frame is drawn.
  renderer_.uploadPictures();
  if (!engine_.fatalError().empty()) {
    fail(engine_.fatalError());
    ending_ = Ending::BadData;
    return false;
  }
  return !engine_.quitRequested();
}

// The atlas follows the language: packed for the one shown when it changes, before the frame
// that first shows it is drawn.
//
// The other languages' glyphs are made a little in every frame from the start (a few
// milliseconds of each), so that a later switch only packs the atlas; a switch before that
// is done waits at the engine's language gate (languageReady) for the glyphs it lacks.
void WindowedGame::showLanguage() {
  const fb::Localization& strings = engine_.localization();
  if (fontRevision_ == strings.revision()) {
    if (!toPrepare_.empty() &&
        renderer_.prepareFontCharacters(toPrepare_.back().first, toPrepare_.back().second, kPrepareSeconds)) {
      toPrepare_.pop_back();
    }
    return;
  }
  if (fontRevision_ == 0) {
    // In the settings row's order from the language after this one, so that the next press
    // of the row finds its glyphs ready first; the list is taken from the back.
    const auto& list = strings.languages();
    size_t at = 0;
    while (at < list.size() && list[at].code != strings.language()) ++at;
    for (size_t k = list.size(); k >= 1; --k) {
      const fb::LanguageInfo& language = list[(at + k) % list.size()];
      std::set<std::uint32_t> characters;
      strings.table(language.code)->collectCodepoints(characters);
      toPrepare_.emplace_back(std::move(characters), GameRenderer::preferredFace(language.code));
    }
  }
  fontRevision_ = strings.revision();
  renderer_.setFontCharacters(strings.codepointsInUse(), GameRenderer::preferredFace(strings.language()));
}

bool WindowedGame::languageReady(const std::string& code) {
  const fb::StringTable* table = engine_.localization().table(code);
  if (table == nullptr) return true;
  std::set<std::uint32_t> characters;
  table->collectCodepoints(characters);
  return renderer_.prepareFontCharacters(characters, GameRenderer::preferredFace(code), kWaitedPrepareSeconds);
}

void WindowedGame::drawFrame() {
  showLanguage();
  scene_->fill(frame_);
  if (reloadErrors_.shown()) {
    reloadErrors_.addTo(frame_, framebuffer_.x, framebuffer_.y, [this](std::string_view text, float size, float wrap) {
      return renderer_.measureText(text, size, wrap);
    });
  }
  renderer_.prepare(frame_, framebuffer_.x, framebuffer_.y);
  // The previous frame goes on show only now, so that the rasteriser finishes it while this
  // frame's game step and preparation run on the processor.
  presentPending();
  renderer_.submit(frame_);
  drawn_ = true;
  pending_ = true;
  // The frame is still in the back buffer until the swap.
  takeScreenshots();
  if (keyScreenshot_) saveKeyScreenshot();
}

void WindowedGame::presentPending() {
  if (!pending_) return;
  window_.swapBuffers();
  pending_ = false;
}

void WindowedGame::takeScreenshots() {
  if (screenshots_.empty()) return;
  for (const std::string& path : screenshots_.take(static_cast<std::uint64_t>(engine_.frameIndex()))) {
    if (!renderer_.saveScreenshot(path)) fail("frostbeam: --screenshot: " + renderer_.lastError());
  }
}

void WindowedGame::saveKeyScreenshot() {
  keyScreenshot_ = false;
  const std::string& folder =
      options_.keyScreenshotFolder.empty() ? engine_.dataFolder() : options_.keyScreenshotFolder;
  if (folder.empty()) {
    std::cerr << "frostbeam: screenshot: there is no data folder to save it in (see --data-dir)\n";
    return;
  }
  const std::string path = fb::ScreenshotSchedule::keyPressPath(folder, std::time(nullptr));
  if (renderer_.saveScreenshot(path)) {
    std::cout << "frostbeam: screenshot saved to " << path << "\n";
  } else {
    std::cerr << "frostbeam: screenshot: " << renderer_.lastError() << "\n";
  }
}

int WindowedGame::finish() {
  presentPending();
  if (ending_ == Ending::BadData) return status_;
  if (ending_ == Ending::Normal) engine_.quitApplication();
  engine_.writeEndTrace();
  // A picture that was asked for and never written must not pass for a good run.
  for (const fb::ScreenshotSchedule::Request& request : screenshots_.pending()) {
    fail("frostbeam: --screenshot " + std::to_string(request.frame) + ":" + request.path + ": the run ended at frame " +
         std::to_string(engine_.frameIndex()) + ", before that frame");
  }
  return status_;
}

}  // namespace

int runWindowed(fb::Engine& engine, const CommandLine& options, fb::InputScript* script,
                const std::function<void(fb::Engine&)>& beforeFrame) {
  WindowedGame game(engine, options, script, beforeFrame);
  std::string error;
  if (!game.start(error)) {
    std::cerr << error << "\n";
    game.host().startFailed(error);
    return 2;
  }
  return game.host().run(game);
}

int runWindowed(fb::Engine& engine, const CommandLine& options, fb::InputScript* script) {
  return runWindowed(engine, options, script, {});
}
#endif
