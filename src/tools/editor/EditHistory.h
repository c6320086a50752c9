#pragma once
#include <vector>

#include "tools/editor/EditCommand.h"

// The undo and redo stacks of one document. A new command after an undo drops what could
// have been redone; a command that merges with the last one (a drag) becomes part of it,
// unless the drag was ended (endDrag) in between; a drag that comes back to where it started
// leaves no step behind.
class EditHistory {
 public:
  // Applies the command to the document and records it.
  void run(EditCommand command, LevelDocument& document);
  // False when there is nothing to undo or redo.
  bool undo(LevelDocument& document);
  bool redo(LevelDocument& document);
  // The next move starts a new undo step even if it moves the same instance (the mouse
  // button was let go).
  void endDrag() { mergeable_ = false; }

  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < commands_.size(); }
  // The label of what undo or redo would do, or null.
  const EditCommand* nextUndo() const { return canUndo() ? &commands_[done_ - 1] : nullptr; }
  const EditCommand* nextRedo() const { return canRedo() ? &commands_[done_] : nullptr; }
  // Which state the document is in: the serial of the last command applied, 0 at the start.
  // Undoing back to a state gives its number again, so a window can tell a saved state.
  unsigned long long state() const { return done_ ? serials_[done_ - 1] : 0; }

 private:
  std::vector<EditCommand> commands_;
  size_t done_ = 0;                          // commands_[0, done_) are applied
  std::vector<unsigned long long> serials_;  // one per command, never reused
  bool mergeable_ = false;
  unsigned long long nextSerial_ = 1;
};
