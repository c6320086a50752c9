/*
 * Builds, applies and reverts edits of one line of a level document. Which of the two lines a
 * command holds decides what it does, not its kind: only an after inserts, only a before erases,
 * both replace, and reverting does the opposite. An index fits the document only as it stood at
 * that step, so commands must be reverted in the reverse order of applying.
 */
#include "tools/editor/EditCommand.h"

namespace {

const char* labelOf(EditCommand::Kind kind) {
  switch (kind) {
    case EditCommand::Kind::Place:
      return "place";
    case EditCommand::Kind::Move:
      return "move";
    case EditCommand::Kind::Rotate:
      return "rotate";
    case EditCommand::Kind::Duplicate:
      return "duplicate";
    case EditCommand::Kind::Remove:
      return "delete";
    case EditCommand::Kind::SetField:
      return "set a field";
  }
  return "";
}

}  // namespace

EditCommand EditCommand::inserting(Kind kind, size_t index, LevelDocument::Line after) {
  EditCommand c;
  c.kind_ = kind;
  c.index_ = index;
  c.hasAfter_ = true;
  c.after_ = std::move(after);
  c.label_ = labelOf(kind);
  return c;
}

EditCommand EditCommand::erasing(size_t index, LevelDocument::Line before) {
  EditCommand c;
  c.kind_ = Kind::Remove;
  c.index_ = index;
  c.hasBefore_ = true;
  c.before_ = std::move(before);
  c.label_ = labelOf(c.kind_);
  return c;
}

EditCommand EditCommand::changing(Kind kind, size_t index, LevelDocument::Line before, LevelDocument::Line after) {
  EditCommand c;
  c.kind_ = kind;
  c.index_ = index;
  c.hasBefore_ = c.hasAfter_ = true;
  c.before_ = std::move(before);
  c.after_ = std::move(after);
  c.label_ = labelOf(kind);
  return c;
}

void EditCommand::apply(LevelDocument& document) const {
  if (hasBefore_ && hasAfter_)
    document.replace(index_, after_);
  else if (hasAfter_)
    document.insert(index_, after_);
  else
    document.erase(index_);
}

void EditCommand::revert(LevelDocument& document) const {
  if (hasBefore_ && hasAfter_)
    document.replace(index_, before_);
  else if (hasAfter_)
    document.erase(index_);
  else
    document.insert(index_, before_);
}

// The index stands for the instance, which holds only for commands in direct succession: an insert
// or erase between them could shift it.
bool EditCommand::mergesWith(const EditCommand& next) const {
  return (kind_ == Kind::Move || kind_ == Kind::Rotate) && next.kind_ == kind_ && next.index_ == index_ && hasBefore_ &&
         hasAfter_ && next.hasBefore_ && next.hasAfter_;
}

// The first before stays, so moves from 0 to 1 and 1 to 3 undo in one step to 0.
void EditCommand::merge(const EditCommand& next) { after_ = next.after_; }

// Compares the values, not the texts, so a difference in spacing alone is no change.
bool EditCommand::changesNothing() const { return hasBefore_ && hasAfter_ && before_.json == after_.json; }
