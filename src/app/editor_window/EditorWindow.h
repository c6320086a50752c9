#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/editor_window/EditorAction.h"
#include "app/editor_window/EditorCamera.h"
#include "app/editor_window/EditorKeys.h"
#include "app/editor_window/EditorPanels.h"
#include "app/editor_window/ImGuiLayer.h"
#include "app/editor_window/LevelView.h"
#include "app/editor_window/MapOverlay.h"
#include "platform/EngineInternal.h"
#include "platform/data/InputScript.h"
#include "platform/host/FrameDriver.h"
#include "platform/host/Host.h"
#include "platform/host/ScreenshotSchedule.h"
#include "platform/host/Window.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"

struct CommandLine;
struct ImDrawList;
class LevelDocument;
class LevelEditor;
namespace fb {
class Engine;
}  // namespace fb

// `frostbeam --edit LEVEL`: the level drawn as the game draws it, seen from above or through
// the run's camera, with the editor's panels over it; the mouse places, picks and drags
// pieces, and one key plays the level in this same window and another brings the editor
// back where it was (views, selection and history kept).
class EditorWindow final : public fb::FrameDriver {
 public:
  // `levelTemplate` is the level's path under the game's data (what the game loads it as);
  // `openError` a load error of the file to show at once, if it did not open.
  EditorWindow(fb::Engine& engine, const CommandLine& options, fb::InputScript* script, LevelEditor& editor,
               std::string file, std::string levelTemplate, std::string openError);
  ~EditorWindow() override;

  bool start(std::string& error);
  void setBeforePlayFrame(std::function<void(fb::Engine&)> hook) { beforePlayFrame_ = std::move(hook); }
  bool step() override;
  int finish() override;
  fb::Host& host() { return *host_; }

 private:
  enum class Mode { Edit, Play };

  // The frame, in its order.
  void handleWindowEvents();
  void readPointer();
  void pollKeys();
  void editFrame();
  void playFrame();
  void drawEdit();
  void present();

  // What the designer asked for, however they asked.
  void act(const EditorAction& action);
  bool scriptCommand(const fb::InputScript::Event& event, std::string& why);
  void viewportPointer();
  void beginDrag(size_t line, fb::Vec3 grabbed);
  void save(bool overwrite);
  void reload();
  void rotate(float degrees);
  void startPlay(bool fromSelection);
  void stopPlay();
  void changed();
  void refreshView();
  void frameInitialView();
  void say(const std::string& line, bool error);
  bool pickable(size_t line);
  float standingHeight(const std::string& templatePath);
  static std::optional<float> heightIn(const LevelDocument& document, const std::string& templatePath);
  void readShippedHeights();
  void place(fb::Vec3 ground);
  void paintOverlay();
  void paintMap(ImDrawList& draw, float scale);
  void showLanguage();

  fb::Engine& engine_;
  const CommandLine& options_;
  fb::InputScript* script_;
  LevelEditor& editor_;
  std::string file_;  // the level's file on disk, as given
  std::string levelTemplate_;
  std::string openError_;  // why the file does not open or the document does not build
  bool openFailed_ = false;

  fb::Window window_;
  fb::Renderer renderer_;
  std::optional<fb::SceneRenderer> scene_;
  fb::RenderFrame frame_;
  fb::ScreenshotSchedule screenshots_;
  ImGuiLayer imgui_;
  glm::ivec2 framebuffer_{0};
  EditorCamera camera_;
  LevelView view_;
  EditorPanels panels_;
  std::vector<EditorAction> actions_;

  Mode mode_ = Mode::Edit;
  int64_t windowFrame_ = 0;  // the script's frames: every frame of the window, editing or playing
  bool over_ = false;
  int status_ = 0;
  bool viewStale_ = true;
  bool viewBuilt_ = false;
  std::string armed_;  // the palette's template a click drops; empty: clicks select
  // A drag of the selection: the offset from the point grabbed to the piece's place.
  bool dragging_ = false;
  bool draggedAny_ = false;
  fb::Vec3 grabOffset_{0.0f};
  float grabHeight_ = 0.0f;
  // A pan of the view with the right or middle button, or with the left on empty track.
  bool panning_ = false;
  fb::Vec2 lastPointer_{0.0f};
  std::uint64_t fontRevision_ = 0;
  std::set<size_t> problemLines_;
  // The map's shapes of the level as last built (reaches, sweeps, patrols, carries' ends).
  MapOverlay map_;
  std::string lastProblems_ = "-";               // what the terminal heard last; none yet
  std::map<std::string, float> shippedHeights_;  // a template's height in the shipped levels
  bool keyScreenshot_ = false;
  std::function<void(fb::Engine&)> beforePlayFrame_;
  std::unique_ptr<fb::Host> host_;
};
