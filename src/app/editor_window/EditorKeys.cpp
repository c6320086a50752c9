/*
 * One table pairs each key chord with what it does while editing and while playing, and the
 * lookups and the polling list are all read from it. A new key therefore needs just a new row,
 * though the help text is written by hand and must be kept in step.
 */
#include "app/editor_window/EditorKeys.h"

#include <GLFW/glfw3.h>

#include <iterator>

namespace {

using Kind = EditorAction::Kind;

// A row's two meanings are independent: F6 plays while editing and stops while playing. None means
// the chord does nothing in that mode.
struct Binding {
  EditorKeys::Chord chord;
  Kind editing;
  Kind playing;
};

constexpr Binding kBindings[] = {
    {{GLFW_KEY_Z, true, false}, Kind::Undo, Kind::None},
    {{GLFW_KEY_Y, true, false}, Kind::Redo, Kind::None},
    {{GLFW_KEY_Z, true, true}, Kind::Redo, Kind::None},
    {{GLFW_KEY_S, true, false}, Kind::Save, Kind::None},
    {{GLFW_KEY_D, true, false}, Kind::Duplicate, Kind::None},
    {{GLFW_KEY_DELETE, false, false}, Kind::Delete, Kind::None},
    {{GLFW_KEY_BACKSPACE, false, false}, Kind::Delete, Kind::None},
    {{GLFW_KEY_Q, false, false}, Kind::RotateLeft, Kind::None},
    {{GLFW_KEY_E, false, false}, Kind::RotateRight, Kind::None},
    {{GLFW_KEY_F, false, false}, Kind::Frame, Kind::None},
    {{GLFW_KEY_TAB, false, false}, Kind::ToggleView, Kind::None},
    {{GLFW_KEY_EQUAL, false, false}, Kind::ZoomIn, Kind::None},
    {{GLFW_KEY_KP_ADD, false, false}, Kind::ZoomIn, Kind::None},
    {{GLFW_KEY_MINUS, false, false}, Kind::ZoomOut, Kind::None},
    {{GLFW_KEY_KP_SUBTRACT, false, false}, Kind::ZoomOut, Kind::None},
    {{GLFW_KEY_F6, false, false}, Kind::Play, Kind::Stop},
    {{GLFW_KEY_F7, false, false}, Kind::PlayHere, Kind::Stop},
    {{GLFW_KEY_ESCAPE, false, false}, Kind::Deselect, Kind::Stop},
    {{GLFW_KEY_F5, false, false}, Kind::Reload, Kind::None},
};

// The array is static because callers keep the pointer. Its extra last slot holds an empty chord,
// the end mark a polling loop stops at.
const EditorKeys::Chord* chords() {
  static EditorKeys::Chord list[std::size(kBindings) + 1];
  for (size_t i = 0; i < std::size(kBindings); ++i) list[i] = kBindings[i].chord;
  list[std::size(kBindings)] = EditorKeys::Chord{};
  return list;
}

}  // namespace

// The first matching row wins, so a chord listed twice would only ever use its earlier row.
EditorAction::Kind EditorKeys::editing(const Chord& chord) {
  for (const Binding& b : kBindings)
    if (b.chord == chord) return b.editing;
  return Kind::None;
}

EditorAction::Kind EditorKeys::playing(const Chord& chord) {
  for (const Binding& b : kBindings)
    if (b.chord == chord) return b.playing;
  return Kind::None;
}

// The list is built on the first call and shared by later ones.
const EditorKeys::Chord* EditorKeys::all() {
  static const Chord* list = chords();
  return list;
}

const char* EditorKeys::help() {
  return "click: select, or drop the chosen piece (Shift+click: and keep it for another)   drag: move   Q/E: turn   "
         "Ctrl+D: duplicate   Del: delete   "
         "Ctrl+Z/Ctrl+Y: undo/redo   Ctrl+S: save   Tab: top view/run camera   F: frame   wheel or +/-: zoom   "
         "right drag: pan   F6: play   F7: play from the selection   Esc: back";
}
