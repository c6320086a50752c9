#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/editor_window/EditorAction.h"
#include "tools/editor/LevelEditor.h"

// The editor's panels, drawn with Dear ImGui over the level: the tool bar, the palette of
// pieces, the inspector of the selection's fields, the rules the level breaks, every
// instance of the file, and what the editor has to say (saves, refusals, load errors). They
// change nothing themselves but the inspector's fields: everything else they ask for as an
// action, the same a key or a script would give.
class EditorPanels {
 public:
  struct State {
    bool topView = true;
    const std::string* armed = nullptr;      // the palette's piece a click drops, or empty
    const std::string* loadError = nullptr;  // the document does not build: why
    unsigned long long revision = 0;         // changes whenever the document does
  };

  void draw(LevelEditor& editor, const State& state, std::vector<EditorAction>& out);
  // The few words while the level plays in the window.
  void drawPlaying(const std::string& level);

  // A line for the designer; errors stay until the next save or edit.
  void say(const std::string& line, bool error);
  // Asks before writing over a file that changed on disk, or before quitting unsaved.
  // `canReload`: the file is still there to read again instead.
  void askOverwrite(const std::string& why, bool canReload) {
    overwrite_ = why;
    overwriteCanReload_ = canReload;
  }
  // The file was written or read again: nothing is left to ask about it.
  void settled() {
    overwrite_.clear();
    reloadAsked_ = false;
  }
  void askQuit() { quitAsked_ = true; }
  void askReload() { reloadAsked_ = true; }

 private:
  void toolbar(LevelEditor& editor, const State& state, std::vector<EditorAction>& out);
  void palette(LevelEditor& editor, const State& state, std::vector<EditorAction>& out);
  void inspector(LevelEditor& editor, const State& state, std::vector<EditorAction>& out);
  void field(LevelEditor& editor, size_t index, size_t k, std::vector<EditorAction>& out);
  void problems(LevelEditor& editor, std::vector<EditorAction>& out);
  void instances(LevelEditor& editor, std::vector<EditorAction>& out);
  void messages(const State& state);
  void dialogs(std::vector<EditorAction>& out);

  struct Message {
    std::string line;
    bool error = false;
  };
  std::deque<Message> messages_;
  // The inspector's fields of the selection, read again when the selection or the document
  // changes, with the refusal of the last value typed into each.
  std::optional<size_t> inspected_;
  unsigned long long inspectedRevision_ = ~0ull;
  std::vector<LevelEditor::Field> fields_;
  std::vector<std::string> texts_;
  std::vector<std::string> refusals_;
  // The selection's place and turn as typed, read again with the fields.
  float place_[3] = {0, 0, 0};
  float turn_ = 0;
  void placement(LevelEditor& editor, size_t index, std::vector<EditorAction>& out);
  std::string overwrite_;
  bool overwriteCanReload_ = true;
  bool quitAsked_ = false;
  bool reloadAsked_ = false;
};
