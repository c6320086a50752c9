/*
 * Draws the editor's ImGui panels afresh each frame and reports what the designer asked for as
 * actions appended to a list. Most requests are only queued there, but the inspector writes
 * positions, turns and field values into the LevelEditor itself and then queues Changed to tell of
 * it. Between frames the panels keep the inspector's half-typed texts, the recent messages and the
 * questions still waiting for an answer. While the level is being played, a small banner can be
 * drawn instead.
 */
#include "app/editor_window/EditorPanels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/editor_window/EditorKeys.h"
#include "imgui.h"
#include "imgui_stdlib.h"

namespace {

using Kind = EditorAction::Kind;

// Starting sizes in pixels. The side panels fill what the toolbar and messages leave: a display
// 720 high gives them 560.
constexpr float kToolbarHeight = 64.0f;
constexpr float kLeftWidth = 260.0f;
constexpr float kRightWidth = 360.0f;
constexpr float kMessagesHeight = 96.0f;
constexpr size_t kMessagesKept = 40;
const ImVec4 kErrorColour(1.0f, 0.45f, 0.4f, 1.0f);
const ImVec4 kGoodColour(0.55f, 0.9f, 0.55f, 1.0f);
const ImVec4 kDimColour(0.7f, 0.7f, 0.7f, 1.0f);

// Applies only the first time a window ever appears, so panels the designer has moved or resized
// stay where they were put.
void place(float x, float y, float w, float h) {
  ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(w, h), ImGuiCond_FirstUseEver);
}

// A disabled button is greyed and reports no press. BeginDisabled and EndDisabled must stay
// paired, hence the same test on both.
bool button(const char* label, bool enabled = true) {
  if (!enabled) ImGui::BeginDisabled();
  const bool pressed = ImGui::Button(label);
  if (!enabled) ImGui::EndDisabled();
  return pressed && enabled;
}

// The file name without folders or extension: templates/track/meadow.json gives meadow.
std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// A line's one-line name in lists: its kind or template, and where it stands.
std::string describe(LevelEditor& editor, size_t index) {
  const LevelDocument::Json& json = editor.document().line(index).json;
  std::string name = editor.kindOf(index);
  const auto tpl = json.find("template");
  const std::string file = tpl != json.end() && tpl->is_string() ? stem(tpl->get<std::string>()) : "";
  if (name.empty())
    name = !file.empty() ? file : json.value("name", json.value("id", std::string("object")));
  else if (!file.empty())
    name += " (" + file + ")";
  const fb::Vec3 at = LevelDocument::position(json);
  char where[64];
  std::snprintf(where, sizeof where, "  x %.1f z %.1f", at.x, at.z);
  return std::to_string(index) + "  " + name + where;
}

}  // namespace

// New lines go to the back and the oldest leave from the front once more than 40 are held.
void EditorPanels::say(const std::string& line, bool error) {
  messages_.push_back({line, error});
  while (messages_.size() > kMessagesKept) messages_.pop_front();
}

// Messages come after the inspector, so a refusal said while a field is drawn shows in the same
// frame.
void EditorPanels::draw(LevelEditor& editor, const State& state, std::vector<EditorAction>& out) {
  toolbar(editor, state, out);
  palette(editor, state, out);
  inspector(editor, state, out);
  messages(state);
  dialogs(out);
}

// Unlike the other panels, the toolbar is pinned to the top and stretched to the display's width
// every frame.
void EditorPanels::toolbar(LevelEditor& editor, const State& state, std::vector<EditorAction>& out) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, kToolbarHeight), ImGuiCond_Always);
  ImGui::Begin("Level", nullptr,
               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar);
  // Read once for the frame: the buttons that act on a piece are greyed when nothing is selected.
  const bool selected = editor.selected().has_value();
  ImGui::Text("%s%s", editor.fileName().c_str(), editor.dirty() ? "  (not saved)" : "");
  ImGui::SameLine();
  ImGui::TextColored(kDimColour, "   %s", state.topView ? "top view" : "run camera");
  if (button("Undo")) out.push_back({Kind::Undo, {}});
  ImGui::SameLine();
  if (button("Redo")) out.push_back({Kind::Redo, {}});
  ImGui::SameLine();
  if (button("Save")) out.push_back({Kind::Save, {}});
  ImGui::SameLine();
  ImGui::TextUnformatted("|");
  ImGui::SameLine();
  if (button("Turn -15", selected)) out.push_back({Kind::RotateLeft, {}});
  ImGui::SameLine();
  if (button("Turn +15", selected)) out.push_back({Kind::RotateRight, {}});
  ImGui::SameLine();
  if (button("Duplicate", selected)) out.push_back({Kind::Duplicate, {}});
  ImGui::SameLine();
  if (button("Delete", selected)) out.push_back({Kind::Delete, {}});
  ImGui::SameLine();
  ImGui::TextUnformatted("|");
  ImGui::SameLine();
  if (button(state.topView ? "Run camera" : "Top view")) out.push_back({Kind::ToggleView, {}});
  ImGui::SameLine();
  // A level that failed to load cannot be played until the error is gone.
  if (button("Play (F6)", state.loadError == nullptr)) out.push_back({Kind::Play, {}});
  ImGui::SameLine();
  if (button("Play from here (F7)", selected && state.loadError == nullptr)) out.push_back({Kind::PlayHere, {}});
  ImGui::SameLine();
  if (button("Reload")) out.push_back({Kind::Reload, {}});
  ImGui::SameLine();
  ImGui::TextDisabled("(keys)");
  if (ImGui::IsItemHovered()) {
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(480.0f);
    ImGui::TextUnformatted(EditorKeys::help());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
  }
  ImGui::End();
}

void EditorPanels::palette(LevelEditor& editor, const State& state, std::vector<EditorAction>& out) {
  const ImGuiIO& io = ImGui::GetIO();
  place(0, kToolbarHeight, kLeftWidth, io.DisplaySize.y - kToolbarHeight - kMessagesHeight);
  ImGui::Begin("Pieces");
  const std::string& armed = *state.armed;
  if (!armed.empty()) {
    ImGui::TextColored(kGoodColour, "Click the track to drop it\n(Shift+click: drop and keep it)");
    if (button("Stop dropping (Esc)")) out.push_back({Kind::Disarm, {}});
  } else {
    ImGui::TextColored(kDimColour, "Choose a piece, then click the track");
  }
  ImGui::Separator();
  for (const LevelEditor::PaletteEntry& entry : editor.palette()) {
    // Kinds repeat (two slides, an ice box of each colour): the template tells them apart.
    const std::string label = entry.kind + "  (" + stem(entry.templatePath) + ")##" + entry.templatePath;
    if (ImGui::Selectable(label.c_str(), entry.templatePath == armed)) {
      // Clicking the piece already chosen puts it down again.
      out.push_back({entry.templatePath == armed ? Kind::Disarm : Kind::Arm, entry.templatePath});
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s (%s)", entry.templatePath.c_str(), entry.describerType.c_str());
  }
  ImGui::Separator();
  instances(editor, out);
  ImGui::End();
}

// While the header is folded nothing is listed, which spares describing every line each frame.
void EditorPanels::instances(LevelEditor& editor, std::vector<EditorAction>& out) {
  if (!ImGui::CollapsingHeader("Every instance of the file")) return;
  const std::optional<size_t> selected = editor.selected();
  for (size_t i = 0; i < editor.document().size(); ++i) {
    const std::string label = describe(editor, i) + "##line" + std::to_string(i);
    // The line index travels as text, since an action's value is a string.
    if (ImGui::Selectable(label.c_str(), selected && *selected == i)) out.push_back({Kind::Select, std::to_string(i)});
  }
}

void EditorPanels::inspector(LevelEditor& editor, const State& state, std::vector<EditorAction>& out) {
  const ImGuiIO& io = ImGui::GetIO();
  const float height = io.DisplaySize.y - kToolbarHeight - kMessagesHeight;
  place(io.DisplaySize.x - kRightWidth, kToolbarHeight, kRightWidth, height * 0.6f);
  ImGui::Begin("Selected");
  const std::optional<size_t> selected = editor.selected();
  // The index is checked against the document as well, so a selection past its end shows the hint
  // instead of reading beyond the lines.
  if (!selected || *selected >= editor.document().size()) {
    ImGui::TextColored(kDimColour, "Click a piece to select it");
    // Forgetting the last selection makes the next one, even of the same line, read its values
    // anew.
    inspected_.reset();
  } else {
    const size_t index = *selected;
    // The boxes are refilled only when the selection or the revision changes. Doing it every frame
    // would wipe out what the designer is typing.
    if (inspected_ != selected || inspectedRevision_ != state.revision) {
      inspected_ = selected;
      inspectedRevision_ = state.revision;
      fields_ = editor.fields(index);
      // texts_ and refusals_ run parallel to fields_ and are indexed by the same k, so all three
      // must be resized together.
      texts_.assign(fields_.size(), {});
      // The text is JSON, so a string value shows with its quotes.
      for (size_t k = 0; k < fields_.size(); ++k) texts_[k] = fields_[k].value.dump();
      // The values shown are the document's again: an old refusal no longer stands beside them.
      refusals_.assign(fields_.size(), {});
      const LevelDocument::Json& json = editor.document().line(index).json;
      const fb::Vec3 at = LevelDocument::position(json);
      place_[0] = at.x, place_[1] = at.y, place_[2] = at.z;
      turn_ = LevelDocument::rotation(json).y;
    }
    ImGui::TextWrapped("%s", describe(editor, index).c_str());
    if (button("Frame it (F)")) out.push_back({Kind::Frame, {}});
    placement(editor, index, out);
    ImGui::Separator();
    if (fields_.empty()) ImGui::TextColored(kDimColour, "No fields to set on this one");
    for (size_t k = 0; k < fields_.size(); ++k) field(editor, index, k, out);
  }
  ImGui::End();
  // The inspector's column is split 60 to 40: of 560 pixels, 336 go to the selection and 224 to
  // the rules.
  place(io.DisplaySize.x - kRightWidth, kToolbarHeight + height * 0.6f, kRightWidth, height * 0.4f);
  ImGui::Begin("Rules");
  problems(editor, out);
  ImGui::End();
}

// Where the selection stands (x, height, z) and its turn about the vertical, typed exactly:
// a drag snaps, a number typed here is kept as typed.
void EditorPanels::placement(LevelEditor& editor, size_t index, std::vector<EditorAction>& out) {
  ImGui::TextUnformatted("x, height, z");
  ImGui::SetNextItemWidth(-1.0f);
  ImGui::InputFloat3("##place", place_, "%.2f");
  // True once, when the box is left after a change, so half-typed numbers never reach the
  // document. If moveTo declines, nothing is reported.
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    if (editor.moveTo(index, fb::Vec3(place_[0], place_[1], place_[2]))) {
      editor.endDrag();
      out.push_back({Kind::Changed, {}});
    }
  }
  ImGui::TextUnformatted("turn (degrees)");
  ImGui::SetNextItemWidth(-1.0f);
  ImGui::InputFloat("##turn", &turn_, 15.0f, 90.0f, "%.1f");
  // The second half takes a change made while the box is not active. During typing it is active,
  // so the 4 of 45 is not applied on its own.
  if (ImGui::IsItemDeactivatedAfterEdit() || (ImGui::IsItemEdited() && !ImGui::IsItemActive())) {
    const float now = LevelDocument::rotation(editor.document().line(index).json).y;
    // rotateBy takes a difference: typing 45 over a turn of 30 passes 15. An unchanged angle is
    // skipped.
    if (turn_ != now && editor.rotateBy(index, turn_ - now)) {
      editor.endDrag();
      out.push_back({Kind::Changed, {}});
    }
  }
}

// One field: its value as the file would hold it, its range, and the refusal of a value
// out of it. A value is tried when the designer presses Enter or leaves the box.
void EditorPanels::field(LevelEditor& editor, size_t index, size_t k, std::vector<EditorAction>& out) {
  const LevelEditor::Field& f = fields_[k];
  // Each field uses the same hidden labels, so without an id of its own ImGui would take their
  // boxes for one another.
  ImGui::PushID(static_cast<int>(k));
  ImGui::TextUnformatted((f.componentType + "." + f.field + (f.overridden ? "  (set here)" : "")).c_str());
  if (f.bounded) {
    ImGui::TextColored(kDimColour, "  %s %g to %g %s", f.reads.empty() ? "from" : f.reads.c_str(), f.min, f.max,
                       f.unit.c_str());
  }
  bool commit = false;
  LevelDocument::Json value;
  if (f.value.is_boolean()) {
    bool on = f.value.get<bool>();
    // A tick box has no half-typed state, so it commits at the click.
    if (ImGui::Checkbox("##on", &on)) {
      value = on;
      commit = true;
    }
  } else {
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputText("##value", &texts_[k]);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
      // Parsed with exceptions off, so bad text comes back as discarded. 12 becomes a number, "12"
      // in quotes stays a string, and a bare ice fails to parse.
      value = LevelDocument::Json::parse(texts_[k], nullptr, false);
      // A word typed without its quotes is meant as the word.
      if (value.is_discarded()) value = texts_[k];
      commit = true;
    }
  }
  if (commit) {
    // An empty answer means the value was taken. Otherwise the refusal stays under the box, with
    // the typed text kept for mending, until the next try or refill.
    refusals_[k] = editor.setField(index, f.objectId, f.componentType, f.field, value);
    if (refusals_[k].empty()) {
      out.push_back({Kind::Changed, {}});
    } else {
      say(refusals_[k], true);
    }
  }
  if (!refusals_[k].empty()) ImGui::TextColored(kErrorColour, "%s", refusals_[k].c_str());
  ImGui::PopID();
}

void EditorPanels::problems(LevelEditor& editor, std::vector<EditorAction>& out) {
  const std::vector<LevelEditor::Problem>& found = editor.problems();
  if (found.empty()) {
    ImGui::TextColored(kGoodColour, "The level breaks no rule");
    return;
  }
  ImGui::TextColored(kErrorColour, "%zu %s (red on the track)", found.size(),
                     found.size() == 1 ? "problem" : "problems");
  // The panel is the file's own: its name in front of every line says nothing here.
  const std::string prefix = editor.fileName() + ": ";
  for (size_t i = 0; i < found.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    const std::string& line = found[i].line;
    // Searching backwards from position 0 can match only at the very start, so a file name later
    // in the line is left alone.
    const bool named = line.rfind(prefix, 0) == 0;
    // A problem tied to no instance has nothing to show and gets no button.
    if (!found[i].instances.empty()) {
      if (ImGui::SmallButton("show")) {
        // Select must come before Frame, which brings the views to whatever is selected by then.
        // Of several instances the first is taken.
        out.push_back({Kind::Select, std::to_string(found[i].instances.front())});
        out.push_back({Kind::Frame, {}});
      }
      ImGui::SameLine();
    }
    ImGui::TextWrapped("%s", named ? line.c_str() + prefix.size() : line.c_str());
    ImGui::PopID();
  }
}

void EditorPanels::messages(const State& state) {
  const ImGuiIO& io = ImGui::GetIO();
  place(0, io.DisplaySize.y - kMessagesHeight, io.DisplaySize.x, kMessagesHeight);
  ImGui::Begin("Messages");
  // The load error is not part of the log: it stands on top for as long as the state carries it,
  // and cannot scroll away.
  if (state.loadError != nullptr) ImGui::TextColored(kErrorColour, "%s", state.loadError->c_str());
  // Walked from the back, so the newest line is at the top.
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
    ImGui::TextColored(it->error ? kErrorColour : kDimColour, "%s", it->line.c_str());
  }
  ImGui::End();
}

// Each question lives in a member, and its popup is asked to open on every frame that member is
// set. An answer must therefore clear the member as well as close the popup, or the question would
// be back on the next frame. The title given to OpenPopup must match the one given to
// BeginPopupModal.
void EditorPanels::dialogs(std::vector<EditorAction>& out) {
  if (!overwrite_.empty()) ImGui::OpenPopup("Write over the file?");
  if (ImGui::BeginPopupModal("Write over the file?", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    // Answered another way (a key, a script's action): the question goes.
    if (overwrite_.empty()) ImGui::CloseCurrentPopup();
    // The model's line says what happened and what the buttons below do.
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 36.0f);
    ImGui::TextUnformatted(overwrite_.c_str());
    ImGui::PopTextWrapPos();
    // The wording follows whether a reload is possible; when it is not, the only choices are to
    // write again or cancel.
    if (ImGui::Button(overwriteCanReload_ ? "Write over it" : "Write it again")) {
      out.push_back({Kind::SaveOver, {}});
      overwrite_.clear();
      ImGui::CloseCurrentPopup();
    }
    if (overwriteCanReload_) {
      ImGui::SameLine();
      if (ImGui::Button("Reload it instead")) {
        out.push_back({Kind::ReloadNow, {}});
        overwrite_.clear();
        ImGui::CloseCurrentPopup();
      }
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
      overwrite_.clear();
      ImGui::CloseCurrentPopup();
    }
    // Needed whenever BeginPopupModal returned true, even if the popup was closed on the way.
    ImGui::EndPopup();
  }
  if (reloadAsked_) ImGui::OpenPopup("Drop your changes?");
  if (ImGui::BeginPopupModal("Drop your changes?", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::TextUnformatted("Reloading reads the file again and drops the changes not saved.");
    if (ImGui::Button("Reload")) {
      out.push_back({Kind::ReloadNow, {}});
      reloadAsked_ = false;
      ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
      reloadAsked_ = false;
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
  if (quitAsked_) ImGui::OpenPopup("Quit without saving?");
  if (ImGui::BeginPopupModal("Quit without saving?", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::TextUnformatted("The level has changes that are not saved.");
    if (ImGui::Button("Save and quit")) {
      out.push_back({Kind::Save, {}});
      // Quit follows Save and is not QuitNow: should the save leave changes unsaved, Quit asks
      // again and does not drop them.
      out.push_back({Kind::Quit, {}});
      quitAsked_ = false;
      ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Quit without saving")) {
      out.push_back({Kind::QuitNow, {}});
      quitAsked_ = false;
      ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
      quitAsked_ = false;
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
}

// The banner takes no input, so clicks over it pass through to the game, and it leaves no entry in
// ImGui's saved layout.
void EditorPanels::drawPlaying(const std::string& level) {
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("Playing", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings);
  ImGui::Text("Playing %s   Esc: back to the editor", level.c_str());
  ImGui::End();
}
