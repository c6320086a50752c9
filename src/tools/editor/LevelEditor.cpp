#include "tools/editor/LevelEditor.h"

LevelEditor::LevelEditor(EditorLoader& loader) : loader_(loader) {}

bool LevelEditor::open(const std::string& path, std::string& error) {
  if (!document_.load(path, error)) return false;
  path_ = path;
  return true;
}

bool LevelEditor::openText(const std::string& text, const std::string& path, std::string& error) {
  if (!document_.fromText(text, path, error)) return false;
  path_ = path;
  return true;
}

bool LevelEditor::dirty() const { return history_.state() != savedState_; }

const std::vector<LevelEditor::PaletteEntry>& LevelEditor::palette() {
  if (!palette_) palette_.emplace();
  return *palette_;
}

size_t LevelEditor::place(const std::string& templatePath, fb::Vec3 at) { return 0; }
bool LevelEditor::select(std::optional<size_t> index) { return false; }
bool LevelEditor::moveTo(size_t index, fb::Vec3 at) { return false; }
bool LevelEditor::rotateBy(size_t index, float degrees) { return false; }
std::optional<size_t> LevelEditor::duplicate(size_t index) { return std::nullopt; }
bool LevelEditor::remove(size_t index) { return false; }
std::string LevelEditor::setField(size_t index, const std::string& objectId, const std::string& componentType,
                                  const std::string& field, const LevelDocument::Json& value) {
  return "not yet";
}
bool LevelEditor::undo() { return history_.undo(document_); }
bool LevelEditor::redo() { return history_.redo(document_); }
fb::Vec3 LevelEditor::snap(fb::Vec3 at) const { return snap_.snap(at); }
std::string LevelEditor::kindOf(size_t index) { return {}; }
std::vector<LevelEditor::Field> LevelEditor::fields(size_t index) { return {}; }
const std::vector<LevelEditor::Problem>& LevelEditor::problems() { return problems_; }
void LevelEditor::setFirstLevel(bool first) { first_ = first; }
std::string LevelEditor::save(bool force) { return "not yet"; }
