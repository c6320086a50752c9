#pragma once
#include <string>

// One thing a designer asks of the editor, whichever way they asked: a key, a panel's
// button, or a line of an input script. All of them go through EditorWindow::act, so a
// scripted session takes the same road as a designer's hand.
struct EditorAction {
  enum class Kind {
    None,
    Arm,     // the palette's piece to drop with the next click on the track (value: template)
    Disarm,  // no piece to drop; the click selects again
    Undo,
    Redo,
    Save,
    SaveOver,    // save over a file that changed on disk since it was opened
    Reload,      // open the file again from disk; asks first when there is something unsaved
    ReloadNow,   // the same, dropping what is not saved
    RotateLeft,  // the selection turned about the vertical, by a step
    RotateRight,
    Duplicate,
    Delete,
    Deselect,
    Select,      // one instance (value: its line in the document)
    Changed,     // a panel changed the document itself (an inspector's field)
    Frame,       // both views brought to the selection
    ToggleView,  // top view <-> run camera
    ZoomIn,      // a step of the wheel, about the middle of the window
    ZoomOut,
    TopView,
    RunView,
    Play,      // the level from its start, in this window
    PlayHere,  // from just before the selected piece
    Stop,      // back to editing where it was
    Quit,      // asks first when there is something unsaved
    QuitNow,   // drops what is unsaved
  };
  Kind kind = Kind::None;
  std::string value;
};
