#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "tools/editor/AtomicFile.h"
#include "tools/editor/EditHistory.h"
#include "tools/editor/EditorLoader.h"
#include "tools/editor/LevelDocument.h"
#include "tools/editor/TrackSnap.h"

namespace fb {
struct ComponentType;
struct FieldInfo;
}  // namespace fb

// The level editor without its window: one level document, the changes a designer makes to
// it (each undoable), the pieces they may place, the rules checked live, and the save. A
// window draws what it says and calls it on the designer's clicks; a test drives it the same
// way. Instances are named by their line index in the document (LevelDocument::line); a
// position or rotation is the line's own, local to its parent (the level's root for every
// instance of the shipped levels).
class LevelEditor {
 public:
  // A template a designer can drop on the track, found from what its pieces describe of
  // themselves: the described component nearest the template's root is what it is.
  struct PaletteEntry {
    std::string templatePath;   // "templates/box_slider.json", relative to the data folder
    std::string kind;           // the piece's kind for a designer: "sliding box"
    std::string describerType;  // the component type that says so: "Box_Target"
    std::string describerId;    // that component's object id in the template, as overrides name it
  };

  // A number, flag or word of a piece an inspector shows and may change, with its range.
  struct Field {
    std::string objectId;       // the template object it lives on, as an override names it
    std::string componentType;  // "Box_Target"
    std::string field;          // "speed"
    LevelDocument::Json value;  // the override when there is one, else the template's own
    bool overridden = false;
    bool bounded = false;  // min/max hold
    double min = 0, max = 0;
    std::string reads, unit;  // from the piece's range: "turns at", "degrees a frame"
  };

  // A rule the document breaks, with the instances it concerns (line indices) so a window
  // can paint them.
  struct Problem {
    std::string line;
    std::vector<size_t> instances;
  };

  // How save writes the file's bytes to an open file (AtomicFile::Writer).
  using Writer = AtomicFile::Writer;

  // The loader stays owned by the caller and must outlive the editor.
  explicit LevelEditor(EditorLoader& loader);

  // Opens a level file (its path on disk); false with the loader's line. Opening drops the
  // last document and its history: a window asks first when dirty().
  bool open(const std::string& path, std::string& error);
  // A document from text (a new level); saved to `path`, which need not exist yet (a save
  // still refuses to write over a file that is there by then).
  bool openText(const std::string& text, const std::string& path, std::string& error);

  const LevelDocument& document() const { return document_; }
  const std::string& fileName() const { return path_; }
  // Changed since opened or last saved (an undo back to the saved state is clean again).
  bool dirty() const;

  // The pieces a designer can place, sorted by kind; read once from the templates.
  const std::vector<PaletteEntry>& palette();

  // Edits: each is one undo step (a run of moves or turns of one instance is one step until
  // endDrag). Index-taking calls refuse an index past the end and return false or nothing.
  // `place` and `duplicate` return the new instance's index, selected; place puts the new
  // line last, under the level's root, at `at` as given (snap it first), and refuses a
  // template that does not load, with the loader's line in `error`.
  std::optional<size_t> place(const std::string& templatePath, fb::Vec3 at, std::string* error = nullptr);
  bool select(std::optional<size_t> index);
  std::optional<size_t> selected() const { return selected_; }
  bool moveTo(size_t index, fb::Vec3 at);
  bool rotateBy(size_t index, float degrees);  // about the vertical axis
  std::optional<size_t> duplicate(size_t index);
  // Refuses the level's root and any object other lines name as their parent.
  bool remove(size_t index);
  // Sets one field override of an instance; returns an empty string when done, else the
  // refusal a designer reads (an unknown object, type or field, a value of the wrong kind, a
  // number out of the piece's range).
  std::string setField(size_t index, const std::string& objectId, const std::string& componentType,
                       const std::string& field, const LevelDocument::Json& value);
  void endDrag() { history_.endDrag(); }
  bool undo();
  bool redo();
  const EditHistory& history() const { return history_; }

  // Where a piece dropped or dragged at `at` lands (see TrackSnap); the stretch and width of
  // the track follow the document's ground.
  fb::Vec3 snap(fb::Vec3 at) const;
  TrackSnap& snapping() { return snap_; }

  // The kind of piece an instance is ("sliding box"), or empty for scenery and track.
  std::string kindOf(size_t index);
  // The fields an inspector shows for an instance: its piece's own and its ranges.
  std::vector<Field> fields(size_t index);

  // The spacing rules and the coplanar-face check on the document as it is now (built
  // afresh when it changed since the last call), and a load error as a problem of its own.
  // `first`: the level is one of the first of the playing order (tighter spacing).
  const std::vector<Problem>& problems();
  void setFirstLevel(bool first);

  // Writes the document to its file: to a temporary file in the same folder, flushed to
  // disk, renamed over the old one, the folder flushed too. Refuses when the file on disk
  // no longer holds what was opened or last saved (changedOnDisk()), unless `overwrite`: the
  // refusal says the file changed and that it may be written over or reloaded, as a window
  // offers. On any failure the old file is whole and the reason returned; empty when saved.
  std::string save(bool overwrite = false);
  // The file on disk no longer holds what was opened or last saved (changed or removed).
  bool changedOnDisk() const;
  void setWriter(Writer writer) { writer_ = std::move(writer); }

 private:
  // A document becomes the one edited, with the file's bytes the save compares against.
  bool adopt(const std::string& text, const std::string& path, std::optional<std::string> onDisk, std::string& error);
  void run(EditCommand command);
  // A changed line as one command; nothing when it is the same.
  bool change(size_t index, EditCommand::Kind kind, LevelDocument::Json after);
  // The range a number of a template's object keeps: its piece's, else its type's own.
  Field rangeOf(const std::string& templ, const std::string& objectId, const fb::ComponentType& type,
                const fb::FieldInfo& info);
  // The object built from each line, by the order the loader parents them in.
  std::unordered_map<const fb::SceneObject*, size_t> linesOf(const fb::SceneObject& root) const;
  // The stretch of ground, for snapping along the track.
  void readTrack(const fb::SceneObject& root);

  EditorLoader& loader_;
  LevelDocument document_;
  EditHistory history_;
  TrackSnap snap_;
  std::string path_;
  std::optional<std::string> onDisk_;  // the file's bytes as opened or last saved; none: no file yet
  unsigned long long savedState_ = 0;  // the history's state when opened or last saved
  unsigned long long changes_ = 0;     // counts every edit, undo and redo: what problems() caches on
  std::optional<size_t> selected_;
  std::optional<std::vector<PaletteEntry>> palette_;
  std::vector<Problem> problems_;
  unsigned long long checkedChanges_ = ~0ull;
  bool first_ = false;
  Writer writer_;
};
