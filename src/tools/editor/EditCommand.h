#pragma once
#include <string>

#include "tools/editor/LevelDocument.h"

// One change to a level document that can be undone: placing, moving, rotating,
// duplicating or deleting an instance, or setting one field override. Each holds the line
// before and the line after (or none), so undoing puts back the very text it replaced.
class EditCommand {
 public:
  enum class Kind { Place, Move, Rotate, Duplicate, Remove, SetField };

  // A new line at `index` (place, duplicate).
  static EditCommand inserting(Kind kind, size_t index, LevelDocument::Line after);
  // The line at `index` taken out (delete).
  static EditCommand erasing(size_t index, LevelDocument::Line before);
  // The line at `index` changed (move, rotate, set a field).
  static EditCommand changing(Kind kind, size_t index, LevelDocument::Line before, LevelDocument::Line after);

  void apply(LevelDocument& document) const;
  void revert(LevelDocument& document) const;

  // A drag is many moves (or turns) of one instance: one straight after another of the same
  // kind and instance joins it, keeping the first `before` and taking the new `after`.
  bool mergesWith(const EditCommand& next) const;
  void merge(const EditCommand& next);
  // A changed line back to what it was (a drag that ended where it started).
  bool changesNothing() const;

  Kind kind() const { return kind_; }
  size_t index() const { return index_; }
  // What an undo menu shows: "move", "set speed".
  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }

 private:
  Kind kind_ = Kind::Move;
  size_t index_ = 0;
  bool hasBefore_ = false, hasAfter_ = false;
  LevelDocument::Line before_, after_;
  std::string label_;
};
