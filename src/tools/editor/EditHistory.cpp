#include "tools/editor/EditHistory.h"

void EditHistory::run(EditCommand command, LevelDocument& document) {
  command.apply(document);
  commands_.resize(done_);
  serials_.resize(done_);
  if (mergeable_ && done_ > 0 && commands_[done_ - 1].mergesWith(command)) {
    commands_[done_ - 1].merge(command);
    // Dragged back to where it started: no step to undo, and the document is in the state
    // it was before (clean again when that was saved). The drag's next move starts afresh.
    if (commands_[done_ - 1].changesNothing()) {
      commands_.pop_back();
      serials_.pop_back();
      --done_;
      mergeable_ = false;
      return;
    }
    // A drag that changed the document is a state of its own: a save in the middle of a drag
    // ended it (endDrag), so no saved state is ever merged away.
    serials_[done_ - 1] = nextSerial_++;
    return;
  }
  commands_.push_back(std::move(command));
  serials_.push_back(nextSerial_++);
  ++done_;
  mergeable_ = true;
}

bool EditHistory::undo(LevelDocument& document) {
  if (!canUndo()) return false;
  commands_[--done_].revert(document);
  mergeable_ = false;
  return true;
}

bool EditHistory::redo(LevelDocument& document) {
  if (!canRedo()) return false;
  commands_[done_++].apply(document);
  mergeable_ = false;
  return true;
}
