/*
 * Runs the level editor's window one step at a time, either editing the level or playing it in the
 * same window. Keys, script commands and panels put EditorActions in one queue, and act() carries
 * them out once per frame; only a request to close the window goes to act() directly. Edits just
 * mark the view stale, and refreshView() later rebuilds the drawn level, the map shapes and the
 * list of broken rules in one go. start() must succeed before step() is called, and finish() gives
 * the exit status once step() has returned false. Playing hands the engine the document's current
 * text, and stopping builds the editor's view again from that same document.
 */
#include "app/editor_window/EditorWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/CommandLine.h"
#include "app/GameRenderer.h"
#include "imgui.h"
#include "platform/host/PointerFeed.h"
#include "platform/loop/Engine.h"
#include "platform/mixer/AudioService.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "progress/LevelManager.h"
#include "tools/editor/LevelEditor.h"

namespace {

using Kind = EditorAction::Kind;

// The game's scene a level is played in, and the object that carries the runner forward.
constexpr const char* kGameScene = "Game";
constexpr const char* kRunnerRoot = "PlayerRoot";
// A play from a piece starts this far before it along the track: time to see it coming.
constexpr float kRunUp = 14.0f;
// Degrees turned by one rotate action, so six of them make a quarter turn.
constexpr float kTurnStep = 15.0f;
constexpr float kPanelFontSize = 16.0f;
// Play advances by this fixed step unless the command line gives its own, and never by measured
// time.
constexpr double kFrameSeconds = 1.0 / 60.0;
// Script action names, as the input contract lists them.
struct NamedAction {
  const char* name;
  Kind kind;
};
// A script must give one of these names exactly. ReloadNow and QuitNow have no entry, so a script
// cannot skip the question about unsaved work through them; "reload" goes through the check for
// unsaved changes.
constexpr NamedAction kNamedActions[] = {
    {"arm", Kind::Arm},
    {"disarm", Kind::Disarm},
    {"undo", Kind::Undo},
    {"redo", Kind::Redo},
    {"save", Kind::Save},
    {"save-over", Kind::SaveOver},
    {"reload", Kind::Reload},
    {"turn-left", Kind::RotateLeft},
    {"turn-right", Kind::RotateRight},
    {"duplicate", Kind::Duplicate},
    {"delete", Kind::Delete},
    {"deselect", Kind::Deselect},
    {"select", Kind::Select},
    {"frame", Kind::Frame},
    {"toggle-view", Kind::ToggleView},
    {"zoom-in", Kind::ZoomIn},
    {"zoom-out", Kind::ZoomOut},
    {"top-view", Kind::TopView},
    {"run-view", Kind::RunView},
    {"play", Kind::Play},
    {"play-here", Kind::PlayHere},
    {"stop", Kind::Stop},
};

}  // namespace

// openFailed_ is worked out from the member openError_, not from the parameter, which has been
// moved from by then. This holds only while openError_ is declared before openFailed_ in the
// class, since members are initialised in order of declaration.
EditorWindow::EditorWindow(fb::Engine& engine, const CommandLine& options, fb::InputScript* script, LevelEditor& editor,
                           std::string file, std::string levelTemplate, std::string openError)
    : engine_(engine),
      options_(options),
      script_(script),
      editor_(editor),
      file_(std::move(file)),
      levelTemplate_(std::move(levelTemplate)),
      openError_(std::move(openError)),
      openFailed_(!openError_.empty()),
      view_(engine),
      host_(fb::Host::create(engine)) {}

// The body runs before any member is destroyed, so the window still exists while the ImGui layer
// shuts down.
EditorWindow::~EditorWindow() { imgui_.shutdown(); }

// Brings things up in order of need: the window first, then the renderer that draws in it, then
// the panels, which take the window's handle and the font path held in rendererDef. On failure it
// fills `error` and returns false at once. A level that did not open is no failure here: the
// window still starts and shows the reason.
bool EditorWindow::start(std::string& error) {
  fb::WindowDef def;
  def.width = options_.windowWidth;
  def.height = options_.windowHeight;
  def.title = "Frostbeam level editor: " + file_;
  if (!window_.create(def)) {
    error = "frostbeam: --edit: " + window_.lastError();
    return false;
  }
  fb::RendererDef rendererDef;
  if (!GameRenderer::start(engine_, *host_, renderer_, rendererDef, error)) {
    error = "frostbeam: --edit: " + error;
    return false;
  }
  host_->started();
  if (!imgui_.init(window_.nativeHandle(), rendererDef.fontPath, kPanelFontSize)) {
    error = "frostbeam: --edit: the panels cannot draw in this window (ImGui's GLFW or OpenGL 3 backend refused it)";
    return false;
  }
  scene_.emplace(engine_);
  // The schedule counts in unsigned frames, so a negative frame becomes 0; cast directly, -1 would
  // turn into a huge number that is never reached.
  for (const auto& [frame, path] : options_.screenshots)
    screenshots_.add(static_cast<std::uint64_t>(frame < 0 ? 0 : frame), path);
  if (script_ != nullptr) {
    // The handler keeps `this`, so the script must not be applied after this window is gone. It
    // only queues actions, and step() applies the script before it runs the frame, so a command
    // takes effect in the frame it is written for.
    script_->setCommandHandler(
        [this](const fb::InputScript::Event& event, std::string& why) { return scriptCommand(event, why); });
  }
  framebuffer_ = window_.framebufferSize();
  engine_.input().setScreenSize(framebuffer_.x, framebuffer_.y);
  if (!openError_.empty()) say(openError_, true);
  refreshView();
  frameInitialView();
  return true;
}

// The start of the track in the top view, the whole width and some way along, with the
// first pieces in reach of the run camera.
void EditorWindow::frameInitialView() {
  camera_.topSpan = 44.0f;
  camera_.topCentre = fb::Vec3(0.0f, 0.0f, 18.0f);
  camera_.runZ = 0.0f;
}

void EditorWindow::say(const std::string& line, bool error) {
  (error ? std::cerr : std::cout) << "frostbeam: --edit: " << line << "\n";
  panels_.say(line, error);
}

// One pass: events, pointer, script, then an editing or playing frame. windowFrame_ goes up only
// after the frame, so the script, the screenshots and the frame limit all count alike. With a
// limit of 3, frames 0, 1 and 2 are run and the next call returns false. over_ is tested again
// after each stage that can set it, so that nothing more is done once the editor has closed.
bool EditorWindow::step() {
  if (over_) return false;
  window_.pollEvents();
  handleWindowEvents();
  if (over_) return false;
  readPointer();
  if (script_ != nullptr) {
    std::string error;
    if (!script_->apply(engine_, windowFrame_, error)) {
      std::cerr << error << "\n";
      status_ = 2;
      return false;
    }
  }
  if (engine_.quitRequested()) return false;
  // A run told its length stops there, as a game's does (screenshots of a fixed frame).
  if (options_.frames && windowFrame_ >= *options_.frames) return false;
  if (mode_ == Mode::Edit) {
    editFrame();
  } else {
    playFrame();
  }
  ++windowFrame_;
  if (over_) return false;
  host_->frameDone(framebuffer_, window_.windowSize(), renderer_.stats());
  host_->pace(window_);
  return true;
}

// A screenshot still waiting was asked for a frame that never came, which counts as a failure. A
// status already set by an earlier error is kept.
int EditorWindow::finish() {
  for (const fb::ScreenshotSchedule::Request& request : screenshots_.pending()) {
    std::cerr << "frostbeam: --screenshot " << request.frame << ":" << request.path << ": the editor closed at frame "
              << windowFrame_ << ", before that frame\n";
    if (status_ == 0) status_ = 2;
  }
  return status_;
}

void EditorWindow::handleWindowEvents() {
  for (const fb::WindowEvent& event : window_.events()) {
    switch (event.kind) {
      case fb::WindowEventKind::CloseRequested:
        // Acts at once instead of queueing. With unsaved edits during a run this switches back to
        // editing, so the same step goes on to an editing frame in which the panels can ask.
        act({Kind::Quit, {}});
        break;
      case fb::WindowEventKind::KeyF11:
        window_.toggleFullscreen();
        break;
      case fb::WindowEventKind::KeyF12:
        keyScreenshot_ = true;
        break;
      case fb::WindowEventKind::KeyF3:
        renderer_.setStatsOverlayVisible(!renderer_.statsOverlayVisible());
        break;
      case fb::WindowEventKind::Resized: {
        const glm::ivec2 size = window_.framebufferSize();
        // A minimised window reports a size of zero. The last real size is kept, so projections
        // and drawing go on with usable dimensions.
        if (size.x > 0 && size.y > 0) {
          framebuffer_ = size;
          engine_.input().setScreenSize(size.x, size.y);
        }
        break;
      }
      default:
        // Esc, P and F5 are the editor's own keys (EditorKeys), read with the others.
        break;
    }
  }
}

void EditorWindow::readPointer() { fb::PointerFeed::apply(window_.pointer(), engine_.input()); }

// The window's keys through the editor's one table; none while a text field has them.
void EditorWindow::pollKeys() {
  // The table ends at the entry whose key is 0. Modifiers must match exactly, so Ctrl+Shift+Z does
  // not also set off a Ctrl+Z entry, and key repeat is turned off, so holding a key gives one
  // action.
  if (imgui_.wantsKeys()) return;
  const ImGuiIO& io = ImGui::GetIO();
  for (const EditorKeys::Chord* chord = EditorKeys::all(); chord->key != 0; ++chord) {
    if (chord->ctrl != io.KeyCtrl || chord->shift != io.KeyShift) continue;
    if (!ImGui::IsKeyPressed(chord->key, false)) continue;
    const Kind kind = mode_ == Mode::Edit ? EditorKeys::editing(*chord) : EditorKeys::playing(*chord);
    if (kind != Kind::None) actions_.push_back({kind, {}});
  }
}

// Takes either a key chord, looked up in the same table as real keys, or a named action. It
// returns false with the reason in `why` when nothing can be queued. The mode is read when the
// command arrives, not when the action runs: a key that follows "play" in the same frame is still
// looked up as an editing key.
bool EditorWindow::scriptCommand(const fb::InputScript::Event& event, std::string& why) {
  if (event.kind == fb::InputScript::Kind::Key) {
    const std::optional<EditorKeys::Chord> chord = EditorKeys::parse(event.button);
    if (!chord) {
      why = "expected keys such as \"ctrl+z\", \"delete\", \"q\" or \"f6\"";
      return false;
    }
    const Kind kind = mode_ == Mode::Edit ? EditorKeys::editing(*chord) : EditorKeys::playing(*chord);
    if (kind == Kind::None) {
      why = std::string("these keys do nothing while ") + (mode_ == Mode::Edit ? "editing" : "playing");
      return false;
    }
    actions_.push_back({kind, {}});
    return true;
  }
  for (const NamedAction& named : kNamedActions) {
    if (event.button != named.name) continue;
    // Only the presence of a value is checked here. A Select whose value is no valid line number
    // is accepted and then ignored by act().
    if ((named.kind == Kind::Arm || named.kind == Kind::Select) && event.value.empty()) {
      why = std::string("expected a \"value\": ") + (named.kind == Kind::Arm ? "the piece's template" : "a line");
      return false;
    }
    actions_.push_back({named.kind, event.value});
    return true;
  }
  why = "not an action of the editor (see docs/level-design.md, Editor)";
  return false;
}

// Keys and the mouse come first, then the panels, and only then the queued actions, so the panels
// are drawn from the state before those actions. refreshView() follows the actions so that many
// edits cost one rebuild, and the overlay comes after it because it needs the boxes of the level
// as rebuilt.
void EditorWindow::editFrame() {
  engine_.input().beginFrame();
  imgui_.beginFrame(engine_.input().pointer(), framebuffer_.y);
  pollKeys();
  viewportPointer();
  EditorPanels::State state;
  state.topView = camera_.mode == EditorCamera::Mode::Top;
  state.armed = &armed_;
  state.loadError = viewBuilt_ ? nullptr : &openError_;
  // Mixes the instance count into the top 16 bits of the history's state, so that the panels see a
  // change when either one differs. State 5 with 3 instances gives 0x0003000000000005.
  state.revision = editor_.history().state() ^ (static_cast<unsigned long long>(editor_.document().size()) << 48);
  panels_.draw(editor_, state, actions_);
  // The actions run in the order asked; one may queue another (a modal's "save and quit").
  for (size_t i = 0; i < actions_.size(); ++i) {
    // Copied, and reached by index, because a push onto actions_ during act() could move the
    // vector's storage; a reference would dangle, while the index still reaches the new entry.
    const EditorAction action = actions_[i];
    act(action);
    // Whatever was queued behind a successful play or a quit is dropped by the clear below, not
    // kept for the next frame.
    if (mode_ != Mode::Edit || over_) break;
  }
  actions_.clear();
  // ImGui needs every frame it begins to be closed, by Render or by EndFrame, before the next
  // begins. Returning without either would break the next beginFrame.
  if (mode_ != Mode::Edit) {
    // The play started: this frame's panels are dropped, the game draws from the next.
    ImGui::EndFrame();
    return;
  }
  refreshView();
  paintOverlay();
  drawEdit();
}

// The scene fills frame_ first, and the editor's camera and fog are put over it afterwards, so the
// level is seen through the editor's view. The panels are rendered last to lie on top.
void EditorWindow::drawEdit() {
  showLanguage();
  scene_->fill(frame_);
  frame_.camera = camera_.camera(framebuffer_);
  // From above, the distance fog would wash the whole track out.
  if (camera_.mode == EditorCamera::Mode::Top) frame_.sky.fogEnd = frame_.sky.fogStart = 0.0f;
  renderer_.draw(frame_, framebuffer_.x, framebuffer_.y);
  imgui_.render();
  present();
}

// Pictures are saved before the buffers are swapped, as the back buffer's contents are undefined
// afterwards. A scheduled picture that fails sets the exit status, since a scripted run depends on
// it; one taken with F12 does not.
void EditorWindow::present() {
  for (const std::string& path : screenshots_.take(static_cast<std::uint64_t>(windowFrame_))) {
    if (!renderer_.saveScreenshot(path)) {
      std::cerr << "frostbeam: --screenshot: " << renderer_.lastError() << "\n";
      status_ = 2;
    }
  }
  if (keyScreenshot_) {
    keyScreenshot_ = false;
    const std::string folder = engine_.dataFolder().empty() ? "." : engine_.dataFolder();
    const std::string path = fb::ScreenshotSchedule::keyPressPath(folder, std::time(nullptr));
    if (renderer_.saveScreenshot(path)) say("screenshot saved to " + path, false);
  }
  window_.swapBuffers();
}

bool EditorWindow::pickable(size_t line) {
  // Pieces are what a click means; the track and scenery under them are picked from the
  // list of every instance.
  return !editor_.kindOf(line).empty();
}

// The mouse on the level (not on a panel): drop the armed piece, pick and drag the one
// under it, or pan the view.
void EditorWindow::viewportPointer() {
  const fb::PointerState& pointer = engine_.input().pointer();
  const ImGuiIO& io = ImGui::GetIO();
  const bool overPanel = imgui_.wantsPointer();
  // Wheel and the right or middle button: the views, wherever the left button is.
  if (!overPanel && io.MouseWheel != 0.0f) camera_.zoom(io.MouseWheel, pointer.position, framebuffer_);
  const fb::Vec2 here = pointer.position;
  // The first frame of a pan only sets the flag and movement counts from the second, so an old
  // lastPointer_, for instance from before a run, cannot make the view jump.
  if ((io.MouseDown[1] || io.MouseDown[2]) && !overPanel) {
    if (panning_) camera_.pan(here - lastPointer_, framebuffer_);
    panning_ = true;
  } else if (!pointer.held) {
    panning_ = false;
  }
  if (pointer.pressed && !overPanel) {
    // Empty when the pointer's ray does not meet the plane. An armed piece is then not dropped,
    // yet it is still put down unless Shift is held.
    const std::optional<fb::Vec3> ground = camera_.pointOnPlane(here, framebuffer_);
    if (!armed_.empty()) {
      if (ground) place(*ground);
      // One drop a choice; with Shift held the piece stays in hand for another (a row of coins).
      if (!io.KeyShift) armed_.clear();
    } else {
      fb::Vec3 origin, direction;
      camera_.ray(here, framebuffer_, origin, direction);
      // The filter keeps track and scenery from being hit, so a click on them counts as a click on
      // nothing: it clears the selection and starts a pan.
      const std::optional<size_t> hit = view_.pick(origin, direction, [this](size_t i) { return pickable(i); });
      if (hit) {
        editor_.select(*hit);
        beginDrag(*hit, ground.value_or(fb::Vec3(0.0f)));
      } else {
        editor_.select(std::nullopt);
        // The left button on empty track pans too, as a map does.
        panning_ = true;
      }
    }
  } else if (pointer.held && dragging_) {
    const std::optional<fb::Vec3> ground = camera_.pointOnPlane(here, framebuffer_);
    const std::optional<size_t> selected = editor_.selected();
    if (ground && selected) {
      // The offset keeps the piece under the point where it was grabbed, and the height is put
      // back after snapping, so a drag moves it only across the track.
      fb::Vec3 target = editor_.snap(*ground + grabOffset_);
      target.y = grabHeight_;
      const fb::Vec3 now = LevelDocument::position(editor_.document().line(*selected).json);
      // Snapping sends many pointer positions to the same spot. Comparing with the current place
      // avoids a move and a full rebuild for each frame in which the piece stays put.
      if (glm::length(target - now) > 1e-4f) {
        editor_.moveTo(*selected, target);
        draggedAny_ = true;
        changed();
      }
    }
  } else if (pointer.held && panning_ && !io.MouseDown[1] && !io.MouseDown[2]) {
    // Reached only with the right and middle buttons up; they pan further above, and the same
    // movement would otherwise be applied twice.
    camera_.pan(here - lastPointer_, framebuffer_);
  }
  // The second condition ends a drag whose release was never seen as an event. endDrag() closes
  // the history step, so the moves of one drag are undone together and the next drag starts a step
  // of its own.
  if (pointer.released || (!pointer.held && dragging_)) {
    if (dragging_) editor_.endDrag();
    dragging_ = false;
    if (!io.MouseDown[1] && !io.MouseDown[2]) panning_ = false;
  }
  lastPointer_ = here;
}

// Snaps the point, then replaces its height with the one this template usually stands at. If the
// editor refuses the piece, the reason is said and the view is not marked stale.
void EditorWindow::place(fb::Vec3 ground) {
  fb::Vec3 at = editor_.snap(ground);
  at.y = standingHeight(armed_);
  std::string error;
  if (!editor_.place(armed_, at, &error)) {
    say(error, true);
    return;
  }
  changed();
}

// How high a dropped piece stands: as the level's other copies of it do, else as the
// shipped levels' copies do (coins float at the runner's waist), else on the track.
float EditorWindow::standingHeight(const std::string& templatePath) {
  const std::optional<float> own = heightIn(editor_.document(), templatePath);
  if (own) return *own;
  if (shippedHeights_.empty()) readShippedHeights();
  const auto it = shippedHeights_.find(templatePath);
  return it != shippedHeights_.end() ? it->second : 0.0f;
}

// The first match in document order decides when copies stand at different heights. Instances with
// no "template" string are passed over, and no match at all gives nullopt, which lets the caller
// look elsewhere.
std::optional<float> EditorWindow::heightIn(const LevelDocument& document, const std::string& templatePath) {
  for (size_t i = 0; i < document.size(); ++i) {
    const LevelDocument::Json& json = document.line(i).json;
    const auto tpl = json.find("template");
    if (tpl != json.end() && tpl->is_string() && tpl->get<std::string>() == templatePath)
      return LevelDocument::position(json).y;
  }
  return std::nullopt;
}

void EditorWindow::readShippedHeights() {
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(engine_.dataPath("levels"), ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path().string());
  // Directory order is unspecified and emplace keeps the first height found, so sorting makes the
  // answer the same everywhere. If a.json has a piece at 1.0 and b.json has it at 1.5, the height
  // is 1.0. A missing folder gives no files, and a level that does not load is skipped.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    LevelDocument shipped;
    std::string error;
    if (!shipped.load(file, error)) continue;
    for (size_t i = 0; i < shipped.size(); ++i) {
      const LevelDocument::Json& json = shipped.line(i).json;
      const auto tpl = json.find("template");
      if (tpl == json.end() || !tpl->is_string()) continue;
      shippedHeights_.emplace(tpl->get<std::string>(), LevelDocument::position(json).y);
    }
  }
  // Read once, even when there is nothing to read.
  shippedHeights_.emplace(std::string(), 0.0f);
}

// Keeps the way from the grabbed point to the piece's own place. A piece at x 2, z 30 grabbed at x
// 2.5, z 29 gives an offset of -0.5 and 1; with the pointer at x 5.5, z 39 the piece heads for x
// 5, z 40 before snapping.
void EditorWindow::beginDrag(size_t line, fb::Vec3 grabbed) {
  const fb::Vec3 at = LevelDocument::position(editor_.document().line(line).json);
  grabOffset_ = fb::Vec3(at.x - grabbed.x, 0.0f, at.z - grabbed.z);
  grabHeight_ = at.y;
  dragging_ = true;
  draggedAny_ = false;
}

void EditorWindow::changed() { viewStale_ = true; }

// Cheap to call when nothing has changed. openError_ serves two cases: a file that did not open
// keeps its message until a reload succeeds, while a document that does not build gets a new
// message here, cleared by the next build that works. The rules are checked in both cases, and the
// map is given no root when there is no built view.
void EditorWindow::refreshView() {
  if (!viewStale_) return;
  viewStale_ = false;
  std::string error;
  // A file that did not open has no document to show: its own error stays up.
  viewBuilt_ = !openFailed_ && view_.rebuild(editor_.document(), error);
  if (!viewBuilt_ && !openFailed_) openError_ = error;
  if (viewBuilt_) openError_.clear();
  map_.rebuild(viewBuilt_ ? view_.root() : nullptr);
  problemLines_.clear();
  // lastProblems_ starts as "-", which this text never equals, so the first pass prints even when
  // no rule is broken. Later rebuilds that find the same lines print nothing.
  std::string said;
  for (const LevelEditor::Problem& problem : editor_.problems()) {
    problemLines_.insert(problem.instances.begin(), problem.instances.end());
    said += "\n  " + problem.line;
  }
  // The terminal hears of the rules too, when what they say changes.
  if (said != lastProblems_) {
    const size_t count = editor_.problems().size();
    std::cout << "frostbeam: --edit: "
              << (count == 0 ? std::string("the level breaks no rule")
                             : std::to_string(count) + (count == 1 ? " problem:" : " problems:"))
              << said << "\n";
    lastProblems_ = said;
  }
}

// The one place where a request takes effect, whether it came from a key, a panel, a script or the
// window. The selection is read once before the switch, and actions that need one do nothing
// without it.
void EditorWindow::act(const EditorAction& action) {
  const std::optional<size_t> selected = editor_.selected();
  switch (action.kind) {
    case Kind::None:
      break;
    case Kind::Arm:
      armed_ = action.value;
      break;
    case Kind::Disarm:
      armed_.clear();
      break;
    case Kind::Undo:
      if (editor_.undo()) changed();
      break;
    case Kind::Redo:
      if (editor_.redo()) changed();
      break;
    case Kind::Save:
      save(false);
      break;
    case Kind::SaveOver:
      save(true);
      break;
    case Kind::Reload:
      if (editor_.dirty()) {
        panels_.askReload();
      } else {
        reload();
      }
      break;
    case Kind::ReloadNow:
      reload();
      break;
    case Kind::RotateLeft:
      rotate(-kTurnStep);
      break;
    case Kind::RotateRight:
      rotate(kTurnStep);
      break;
    case Kind::Duplicate:
      if (selected && editor_.duplicate(*selected)) changed();
      break;
    case Kind::Delete:
      if (selected && editor_.remove(*selected)) {
        // The selection is a line number, which no longer stands for the removed piece, so it must
        // not be kept.
        editor_.select(std::nullopt);
        changed();
      }
      break;
    case Kind::Deselect:
      // With a piece in hand the first Deselect only puts it down; a second one clears the
      // selection.
      if (!armed_.empty()) {
        armed_.clear();
      } else {
        editor_.select(std::nullopt);
      }
      break;
    case Kind::Select: {
      char* end = nullptr;
      const unsigned long line = std::strtoul(action.value.c_str(), &end, 10);
      // The whole text must be a number inside the document. "12" passes if there are more than 12
      // lines, "12x" fails on the leftover letter, and "-1" wraps to a huge value that fails the
      // size test.
      if (end != action.value.c_str() && *end == '\0' && line < editor_.document().size()) editor_.select(line);
      break;
    }
    case Kind::Changed:
      changed();
      break;
    case Kind::Frame:
      if (selected) camera_.lookAt(LevelDocument::position(editor_.document().line(*selected).json));
      break;
    case Kind::ToggleView:
      camera_.mode = camera_.mode == EditorCamera::Mode::Top ? EditorCamera::Mode::Run : EditorCamera::Mode::Top;
      break;
    case Kind::ZoomIn:
    case Kind::ZoomOut:
      camera_.zoom(action.kind == Kind::ZoomIn ? 1.0f : -1.0f, fb::Vec2(framebuffer_) * 0.5f, framebuffer_);
      break;
    case Kind::TopView:
      camera_.mode = EditorCamera::Mode::Top;
      break;
    case Kind::RunView:
      camera_.mode = EditorCamera::Mode::Run;
      break;
    case Kind::Play:
      startPlay(false);
      break;
    case Kind::PlayHere:
      startPlay(true);
      break;
    case Kind::Stop:
      stopPlay();
      break;
    case Kind::Quit:
      // The question is asked over the editor, not over a run of the game.
      if (editor_.dirty() && mode_ == Mode::Play) stopPlay();
      // With unsaved changes this only raises the question, and the window stays open. QuitNow
      // closes it without looking at them.
      if (editor_.dirty()) {
        panels_.askQuit();
      } else {
        over_ = true;
      }
      break;
    case Kind::QuitNow:
      over_ = true;
      break;
  }
}

void EditorWindow::rotate(float degrees) {
  const std::optional<size_t> selected = editor_.selected();
  if (!selected || !editor_.rotateBy(*selected, degrees)) return;
  // Each press is its own step of the history, not one long turn.
  editor_.endDrag();
  changed();
}

void EditorWindow::save(bool overwrite) {
  // save() gives a single refusal text for every cause, so the disk is checked separately to know
  // whether to raise the overwrite question. Saving over skips the check, so the question is not
  // asked twice. Other refusals are only reported.
  const bool changedOnDisk = !overwrite && editor_.changedOnDisk();
  const std::string refusal = editor_.save(overwrite);
  if (refusal.empty()) {
    panels_.settled();
    say("saved " + editor_.fileName(), false);
    return;
  }
  // Changed or removed since: the window asks, with the model's line, what to do.
  if (changedOnDisk) panels_.askOverwrite(refusal, std::filesystem::exists(editor_.fileName()));
  say(refusal, true);
}

void EditorWindow::reload() {
  std::string error;
  panels_.settled();
  // While openFailed_ is set, refreshView() does not try to build the document, so the message
  // from here stays up.
  openFailed_ = !editor_.open(file_, error);
  if (openFailed_) {
    say(error, true);
    openError_ = error;
  } else {
    openError_.clear();
    say("opened " + file_ + " again from disk", false);
  }
  changed();
}

// Refreshes first because an earlier action in the same frame may have changed the document, and
// viewBuilt_ would then be out of date. The refusals come before anything is handed to the engine,
// so a refused play leaves the editor as it was.
void EditorWindow::startPlay(bool fromSelection) {
  refreshView();
  if (!viewBuilt_) {
    say("the level cannot be played while it does not load: " + openError_, true);
    return;
  }
  const std::optional<size_t> selected = editor_.selected();
  if (fromSelection && !selected) {
    say("select a piece to play from it", true);
    return;
  }
  // A piece at z 60 gives a start at 46. One at z 10 gives -4, which is not above zero, so the
  // runner keeps its usual start.
  const float from = fromSelection ? LevelDocument::position(editor_.document().line(*selected).json).z - kRunUp : 0.0f;
  // The level as it is in the editor, saved or not, is what the game loads.
  engine_.setTemplateText(levelTemplate_, editor_.document().text());
  LevelManager::PlayOnly(levelTemplate_);
  // Straight into the run, as after a completed level: no title screen.
  engine_.settings().setInt("LevelUp", 1);
  // The view lets go before the engine starts the game's scene. If that start fails there is no
  // view to go back to, so the window closes with status 2.
  view_.forget();
  if (!engine_.startWithScene(kGameScene)) {
    say(engine_.fatalError(), true);
    over_ = true;
    status_ = 2;
    return;
  }
  if (from > 0.0f) {
    for (const auto& object : engine_.scene().objects()) {
      if (object->name() != kRunnerRoot || object->parent() != nullptr) continue;
      fb::Vec3 at = object->localPosition();
      // Moves the runner only forward: with a start of 6 and a root already at 8, it stays at 8.
      at.z = std::max(at.z, from);
      object->setLocalPosition(at);
    }
  }
  mode_ = Mode::Play;
  // The button may be released during the run, where viewportPointer() is not called, so a drag or
  // pan must not be left open for the return.
  dragging_ = panning_ = false;
  say(std::string("playing ") + (fromSelection ? "from the selected piece" : "from the start") +
          "; Esc brings the editor back",
      false);
}

// Does nothing outside a run. The sound is resumed in case the run ended with it suspended, and
// the view is rebuilt at once from the document, which the run did not edit through this window.
// The camera and the selection are left alone, so the editor comes back where it was.
void EditorWindow::stopPlay() {
  if (mode_ != Mode::Play) return;
  mode_ = Mode::Edit;
  engine_.audio().setSuspended(false);
  viewStale_ = true;
  refreshView();
}

void EditorWindow::playFrame() {
  imgui_.beginFrame(engine_.input().pointer(), framebuffer_.y);
  pollKeys();
  // Unlike editFrame(), this loops over the queue directly, so act() must not add to actions_
  // here: growing the vector would invalidate the loop's iterators.
  for (const EditorAction& action : actions_) act(action);
  actions_.clear();
  if (mode_ != Mode::Play) {
    ImGui::EndFrame();
    return;
  }
  if (beforePlayFrame_) beforePlayFrame_(engine_);
  const double dt = options_.dtGiven ? options_.dt : kFrameSeconds;
  // Tells whether the engine called the drawing callback. If it did not, the ImGui frame was never
  // rendered and has to be closed by EndFrame instead.
  bool drawn = false;
  engine_.frame(dt, [this, &drawn] {
    showLanguage();
    scene_->fill(frame_);
    renderer_.draw(frame_, framebuffer_.x, framebuffer_.y);
    panels_.drawPlaying(file_);
    imgui_.render();
    drawn = true;
  });
  renderer_.uploadPictures();
  if (!drawn) ImGui::EndFrame();
  present();
  if (!engine_.fatalError().empty()) {
    say(engine_.fatalError(), true);
    over_ = true;
    status_ = 2;
  }
}

// The atlas of the game's texts follows the language shown, as in the game's own window.
void EditorWindow::showLanguage() {
  const fb::Localization& strings = engine_.localization();
  // The font atlas is set again only when the texts' revision moves. Both modes call this before
  // drawing, so a change of language shows in the same frame.
  if (fontRevision_ == strings.revision()) return;
  fontRevision_ = strings.revision();
  renderer_.setFontCharacters(strings.codepointsInUse(), GameRenderer::preferredFace(strings.language()));
  if (fb::UiSystem* ui = engine_.system<fb::UiSystem>()) renderer_.setPictures(&ui->pictures());
  renderer_.uploadPictures();
}

// The map's shapes under the outlines, projected to the window each frame: a top view only,
// where they lie flat on the track as on the map.
void EditorWindow::paintMap(ImDrawList& draw, float scale) {
  // Turns a track point into ImGui's coordinates. Pixels count from the bottom and ImGui from the
  // top, in units of `scale` pixels: with a framebuffer 1440 high and a scale of 2, pixel y 1040
  // becomes 200. False means the point has no place in the window, and the shape using it is left
  // out.
  auto screen = [&](fb::Vec2 track, ImVec2& out) {
    const std::optional<fb::Vec2> pixel = camera_.pixelOf(fb::Vec3(track.x, 0.0f, track.y), framebuffer_);
    if (!pixel) return false;
    out = ImVec2(pixel->x / scale, (static_cast<float>(framebuffer_.y) - pixel->y) / scale);
    return true;
  };
  for (const MapOverlay::Shape& shape : map_.shapes()) {
    const ImU32 colour =
        ImGui::ColorConvertFloat4ToU32(ImVec4(shape.colour.r, shape.colour.g, shape.colour.b, shape.colour.a));
    ImVec2 a, b;
    switch (shape.kind) {
      case MapOverlay::Kind::Area:
      case MapOverlay::Kind::Outline: {
        // The corners go round the rectangle in order, a, b, c, d; any other order would make the
        // quad cross itself.
        ImVec2 c, d;
        if (!screen(shape.from, a) || !screen({shape.to.x, shape.from.y}, b) || !screen(shape.to, c) ||
            !screen({shape.from.x, shape.to.y}, d))
          break;
        if (shape.kind == MapOverlay::Kind::Area)
          draw.AddQuadFilled(a, b, c, d, colour);
        else
          draw.AddQuad(a, b, c, d, colour, 1.5f);
        break;
      }
      case MapOverlay::Kind::Disc:
      case MapOverlay::Kind::Ring: {
        // The radius is in track units, so a point on the rim is projected too and the distance on
        // screen is measured. A Dot's radius is used as it is, and keeps its size when zoomed.
        if (!screen(shape.from, a) || !screen(shape.from + fb::Vec2(shape.radius, 0.0f), b)) break;
        const float radius = std::hypot(b.x - a.x, b.y - a.y);
        if (shape.kind == MapOverlay::Kind::Disc)
          draw.AddCircleFilled(a, radius, colour, 48);
        else
          draw.AddCircle(a, radius, colour, 48, 1.5f);
        break;
      }
      case MapOverlay::Kind::Line:
        if (screen(shape.from, a) && screen(shape.to, b)) draw.AddLine(a, b, colour, 2.0f);
        break;
      case MapOverlay::Kind::Dot:
        if (screen(shape.from, a)) draw.AddCircleFilled(a, shape.radius, colour);
        break;
    }
  }
}

// The selection and the pieces that break a rule, outlined on the level where they stand.
void EditorWindow::paintOverlay() {
  // The background list is drawn behind ImGui's windows, so the outlines never cover a panel.
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const ImGuiIO& io = ImGui::GetIO();
  const float scale = io.DisplayFramebufferScale.y > 0.0f ? io.DisplayFramebufferScale.y : 1.0f;
  auto outline = [&](size_t line, ImU32 colour, float thickness, float margin, ImU32 fill) {
    const LevelView::Box& box = view_.boxOf(line);
    if (box.empty) return;
    // Projects the box's eight corners and frames their extent on screen. The bits of `corner`
    // choose min or max for x, y and z: 5 is binary 101, so max x, min y, max z. If one corner
    // cannot be projected the whole outline is skipped, as a partial one would mislead.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
      const fb::Vec3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                       (corner & 4) ? box.max.z : box.min.z);
      const std::optional<fb::Vec2> pixel = camera_.pixelOf(p, framebuffer_);
      if (!pixel) return;
      const float x = pixel->x / scale;
      const float y = (static_cast<float>(framebuffer_.y) - pixel->y) / scale;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const ImVec2 low(minX - margin, minY - margin), high(maxX + margin, maxY + margin);
    if (fill != 0) draw->AddRectFilled(low, high, fill, 2.0f);
    draw->AddRect(low, high, colour, 2.0f, 0, thickness);
  };
  if (camera_.mode == EditorCamera::Mode::Top) paintMap(*draw, scale);
  // A piece that breaks a rule is tinted red; the selection's frame goes round outside it,
  // so a selected piece still shows its fault.
  for (size_t line : problemLines_) outline(line, IM_COL32(255, 70, 60, 255), 3.0f, 2.0f, IM_COL32(255, 60, 50, 60));
  if (const std::optional<size_t> selected = editor_.selected())
    outline(*selected, IM_COL32(255, 230, 80, 255), 2.0f, 6.0f, 0);
  if (!armed_.empty() && !imgui_.wantsPointer()) {
    const std::optional<fb::Vec3> ground = camera_.pointOnPlane(engine_.input().position(), framebuffer_);
    if (ground) {
      // Snapped just as place() does it, so the ring shows where a click would drop the piece
      // along the track. Its height is the ground's, not the one place() gives the piece.
      const fb::Vec3 at = editor_.snap(*ground);
      if (const std::optional<fb::Vec2> pixel = camera_.pixelOf(at, framebuffer_)) {
        const ImVec2 centre(pixel->x / scale, (static_cast<float>(framebuffer_.y) - pixel->y) / scale);
        draw->AddCircle(centre, 10.0f, IM_COL32(120, 255, 140, 255), 16, 2.0f);
      }
    }
  }
}
