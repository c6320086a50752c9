/*
 * Carries out a designer's edits on one level document and reports what is wrong with the result.
 * An edit of a line copies its JSON, changes the copy and passes it as a command through run(),
 * which applies it by way of the history and raises changes_. problems() compares that counter
 * with the one it last checked and, when they differ, rebuilds the level from the document's
 * current text. Questions about a template (its kind, fields and ranges) go through the loader and
 * LevelPieces. adopt() resets document, history, selection and saved state together, and save()
 * compares the file on disk with the bytes kept in onDisk_.
 */
#include "tools/editor/LevelEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <unordered_map>

#include "platform/object/Component.h"
#include "platform/object/ComponentType.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "tools/LevelPieces.h"
#include "tools/LevelRules.h"

namespace {

using Json = LevelDocument::Json;

// Three decimals with the trailing zeros cut, for messages: 12.5 prints as "12.500" and becomes
// "12.5", 3 becomes "3." and then "3". The zero loop stops at the point, so the zeros of 100
// survive.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s(text);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0001 rounds to "-0.000" and is cut down to "-0", which would read
  // oddly in a message.
  return s == "-0" ? "0" : s;
}

// A missing key and a value that is not a string both read as empty, so callers test for empty
// alone. find() on a value that is not an object gives end(), so a stray entry in an overrides
// array is passed over instead of throwing.
std::string stringKey(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// How far apart two names are in single-letter edits, for "did you mean".
size_t editDistance(const std::string& a, const std::string& b) {
  // One row of the usual table is enough: before pass i, row[j] is the cost of turning the first
  // i-1 letters of `a` into the first j of `b`. For "sped" and "speed" the last cell ends at 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // row[j] is about to be overwritten but is the diagonal neighbour of the next column, so it
      // is saved first.
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// "; did you mean `speed`? fields: a, b, c" for a name not among `names`.
std::string suggest(const std::string& given, const std::vector<std::string>& names, const char* what) {
  std::string nearest;
  size_t best = std::numeric_limits<size_t>::max();
  for (const std::string& n : names) {
    const size_t d = editDistance(given, n);
    // Strictly less, so among equally near names the first in the list wins.
    if (d < best) {
      best = d;
      nearest = n;
    }
  }
  std::string out;
  // A guess is offered up to two edits away, or a third of the length for longer names: 12 letters
  // allow 4. Beyond that the list of names stands alone.
  if (!nearest.empty() && best <= std::max<size_t>(2, given.size() / 3)) out += "; did you mean `" + nearest + "`?";
  out += std::string(out.empty() ? "; " : " ") + what + ": ";
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out;
}

// The value of a plain field of a component as the file would write it, or null for kinds an
// inspector does not show as one value.
Json valueOf(const fb::Component& c, const fb::FieldInfo& f) {
  const fb::ComponentType& type = *c.type();
  // The field's address is worked out from what self() returns, not from the Component pointer
  // directly. The cast drops const just for that call; the value is only read here.
  const void* at = f.address(type.self(const_cast<fb::Component*>(&c)));
  switch (f.type->kind) {
    case fb::FieldKind::Bool:
      return *static_cast<const bool*>(at);
    case fb::FieldKind::Int:
      return *static_cast<const int*>(at);
    case fb::FieldKind::Float:
      return LevelDocument::number(*static_cast<const float*>(at));
    case fb::FieldKind::Double:
      return *static_cast<const double*>(at);
    case fb::FieldKind::String:
      return *static_cast<const std::string*>(at);
    default:
      return nullptr;
  }
}

// Has to list the same kinds as valueOf() turns into a value: a kind added here alone would appear
// in the inspector as null.
bool shown(const fb::FieldInfo& f) {
  switch (f.type->kind) {
    case fb::FieldKind::Bool:
    case fb::FieldKind::Int:
    case fb::FieldKind::Float:
    case fb::FieldKind::Double:
    case fb::FieldKind::String:
      return true;
    default:
      return false;
  }
}

// Gives the first component whose type has this name. Components without a type are skipped, and
// null means the object has none of that type.
const fb::Component* componentOf(const fb::SceneObject& o, const std::string& type) {
  for (const auto& c : o.components())
    if (c->type() && c->type()->name == type) return c.get();
  return nullptr;
}

// The place a loader's line names, "objects[12]", as the line index it is.
std::optional<size_t> lineNamed(const std::string& error) {
  const size_t at = error.find("objects[");
  if (at == std::string::npos) return std::nullopt;
  // Eight is the length of "objects[", so `i` starts on the first digit; "objects[12]" builds 1,
  // then 12. The caller still has to check the number against the document's size.
  size_t n = 0, i = at + 8;
  if (i >= error.size() || !std::isdigit(static_cast<unsigned char>(error[i]))) return std::nullopt;
  while (i < error.size() && std::isdigit(static_cast<unsigned char>(error[i]))) n = n * 10 + (error[i++] - '0');
  return n;
}

}  // namespace

LevelEditor::LevelEditor(EditorLoader& loader) : loader_(loader) {}

// The same bytes are parsed and kept as the file's known content, so a change made between two
// reads cannot slip past changedOnDisk().
bool LevelEditor::open(const std::string& path, std::string& error) {
  const std::optional<std::string> bytes = AtomicFile::read(path);
  if (!bytes) {
    error = path + ": cannot open the file";
    return false;
  }
  return adopt(*bytes, path, bytes, error);
}

// With no file at `path` the kept content is nullopt. A file that appears there later then differs
// from it, and save() refuses unless told to overwrite.
bool LevelEditor::openText(const std::string& text, const std::string& path, std::string& error) {
  return adopt(text, path, AtomicFile::read(path), error);
}

bool LevelEditor::adopt(const std::string& text, const std::string& path, std::optional<std::string> onDisk,
                        std::string& error) {
  // Parsed into a local first: text that fails to parse leaves the open document, its history and
  // its selection as they were.
  LevelDocument document;
  if (!document.fromText(text, path, error)) return false;
  document_ = std::move(document);
  path_ = path;
  onDisk_ = std::move(onDisk);
  history_ = EditHistory{};
  // Taken from the fresh history, so dirty() is false straight after opening.
  savedState_ = history_.state();
  selected_.reset();
  ++changes_;
  problems();  // reads the track's stretch for snapping, too
  return true;
}

// Compares history states rather than counting edits, so undoing back to the saved point makes the
// document unmodified again.
bool LevelEditor::dirty() const { return history_.state() != savedState_; }

const std::vector<LevelEditor::PaletteEntry>& LevelEditor::palette() {
  if (palette_) return *palette_;
  // Filled before the loop, so even an empty result is kept and the templates are not loaded again
  // on later calls.
  palette_.emplace();
  for (const std::string& path : loader_.templateFiles()) {
    std::string error;
    const fb::Prefab prefab = loader_.loadTemplate(path, error);
    LevelPiece piece;
    // A template that does not load cannot be placed; the data check names it.
    if (!prefab || !LevelPieces::ReadOne(*prefab.root, piece)) continue;
    // The describer's id is stored as the loader names it within the template, the form setField()
    // expects as `objectId`.
    palette_->push_back(PaletteEntry{path, piece.info->kind, piece.describer->type()->name,
                                     loader_.templateId(path, piece.describer->object())});
  }
  std::stable_sort(palette_->begin(), palette_->end(), [](const PaletteEntry& a, const PaletteEntry& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.templatePath < b.templatePath;
  });
  return *palette_;
}

// New edits pass through here so that applying the command and raising changes_ stay together. An
// edit sent to history_ directly would leave problems() answering from its old result.
void LevelEditor::run(EditCommand command) {
  history_.run(std::move(command), document_);
  ++changes_;
}

std::optional<size_t> LevelEditor::place(const std::string& templatePath, fb::Vec3 at, std::string* error) {
  std::string why;
  // Loaded just to find out whether it can be: a bad template is refused before anything is added
  // to the document.
  if (!loader_.loadTemplate(templatePath, why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  // Keys are written in the order they are set here, since the JSON type keeps insertion order.
  Json line = Json::object();
  line["template"] = templatePath;
  const std::string root = document_.rootId();
  if (!root.empty()) line["parent"] = root;
  LevelDocument::setVec3(line, "position", at);
  const size_t index = document_.size();
  // Ending the drag before and after keeps this insertion an undo step of its own, joined neither
  // to an earlier run of moves nor to a following one.
  history_.endDrag();
  run(EditCommand::inserting(EditCommand::Kind::Place, index, LevelDocument::Line{std::move(line), {}}));
  history_.endDrag();
  selected_ = index;
  return index;
}

bool LevelEditor::select(std::optional<size_t> index) {
  if (index && *index >= document_.size()) return false;
  // Picking another instance closes the current run of moves or turns. Selecting the same one
  // again does not, so a drag may reselect as it goes.
  if (index != selected_) history_.endDrag();
  selected_ = index;
  return true;
}

bool LevelEditor::change(size_t index, EditCommand::Kind kind, Json after) {
  const LevelDocument::Line& before = document_.line(index);
  // An edit that changes nothing adds no undo step and keeps the line's original text, but still
  // counts as success.
  if (after == before.json) return true;
  // The new line carries no text, which makes the document write it afresh from its JSON.
  run(EditCommand::changing(kind, index, before, LevelDocument::Line{std::move(after), {}}));
  return true;
}

// Does not end the drag, so successive calls while dragging can join into one undo step; the
// caller ends it with endDrag().
bool LevelEditor::moveTo(size_t index, fb::Vec3 at) {
  if (index >= document_.size()) return false;
  Json line = document_.line(index).json;
  LevelDocument::setVec3(line, "position", at);
  return change(index, EditCommand::Kind::Move, std::move(line));
}

// Turns about y and leaves x and z alone. The result lies between -180 and 180: 170 turned by 30
// gives 200, which becomes -160.
bool LevelEditor::rotateBy(size_t index, float degrees) {
  if (index >= document_.size()) return false;
  Json line = document_.line(index).json;
  fb::Vec3 r = LevelDocument::rotation(line);
  // Kept within a half turn either way, to the step the designer turned by.
  r.y = std::remainder(r.y + degrees, 360.0f);
  // Turns that cancel out can leave a tiny float remainder. Making it exactly zero lets the test
  // below drop the key instead of writing a near-zero angle.
  if (std::fabs(r.y) < 1e-4f) r.y = 0.0f;
  if (r == fb::Vec3{0.0f})
    line.erase("rotation");
  else
    LevelDocument::setVec3(line, "rotation", r);
  return change(index, EditCommand::Kind::Rotate, std::move(line));
}

// Copies a single line. Lines that name the original as their parent are not copied, and the copy
// starts at the original's position.
std::optional<size_t> LevelEditor::duplicate(size_t index) {
  if (index >= document_.size()) return std::nullopt;
  Json line = document_.line(index).json;
  // The level's root, a line without a template that carries the root id, is not copied.
  if (line.contains("template") == false && document_.rootId() == stringKey(line, "id")) return std::nullopt;
  // Ids are unique in a file: the copy gets the first free one after the original's.
  const std::string id = stringKey(line, "id");
  if (!id.empty()) {
    // With "box" and "box_2" in the file the copy becomes "box_3"; copying "box_2" itself starts
    // at "box_2_2".
    for (int n = 2;; ++n) {
      const std::string next = id + "_" + std::to_string(n);
      bool taken = false;
      for (const LevelDocument::Line& l : document_.lines()) taken = taken || stringKey(l.json, "id") == next;
      if (!taken) {
        line["id"] = next;
        break;
      }
    }
  }
  history_.endDrag();
  run(EditCommand::inserting(EditCommand::Kind::Duplicate, index + 1, LevelDocument::Line{std::move(line), {}}));
  history_.endDrag();
  selected_ = index + 1;
  return index + 1;
}

bool LevelEditor::remove(size_t index) {
  if (index >= document_.size()) return false;
  const LevelDocument::Line& line = document_.line(index);
  // Children refer to a parent by id, so a line without an id cannot have any and skips that
  // search.
  const std::string id = stringKey(line.json, "id");
  if (!id.empty())
    for (const LevelDocument::Line& l : document_.lines())
      if (stringKey(l.json, "parent") == id) return false;
  if (!id.empty() && id == document_.rootId()) return false;
  history_.endDrag();
  run(EditCommand::erasing(index, line));
  history_.endDrag();
  // Lines after the removed one move down by one, so the selection follows its instance: with 5
  // selected, removing 3 leaves 4.
  if (selected_ && *selected_ == index)
    selected_.reset();
  else if (selected_ && *selected_ > index)
    --*selected_;
  return true;
}

// Works from the template to the value: find the object, its component and the field, check the
// value's kind and range, then edit the overrides on a copy of the line. Each refusal returns
// before the document is touched.
std::string LevelEditor::setField(size_t index, const std::string& objectId, const std::string& componentType,
                                  const std::string& field, const Json& value) {
  if (index >= document_.size()) return "no instance " + std::to_string(index);
  const Json& line = document_.line(index).json;
  const std::string templ = stringKey(line, "template");
  if (templ.empty()) return "only an instance of a template takes overrides";
  const fb::SceneObject* holder = loader_.templateObject(templ, objectId);
  if (!holder) return "no object `" + objectId + "` in " + templ;
  const fb::Component* component = componentOf(*holder, componentType);
  if (!component) {
    std::vector<std::string> types;
    for (const auto& c : holder->components())
      if (c->type()) types.push_back(c->type()->name);
    return "no " + componentType + " on `" + objectId + "` of " + templ + suggest(componentType, types, "it has");
  }
  const fb::ComponentType& type = *component->type();
  const fb::FieldInfo* info = type.findField(field);
  if (!info) {
    std::vector<std::string> names;
    for (const fb::FieldInfo& f : type.fields) names.push_back(f.name);
    return "unknown field `" + field + "` of " + componentType + suggest(field, names, "fields");
  }
  Json written = value;
  switch (info->type->kind) {
    case fb::FieldKind::Bool:
      if (!value.is_boolean()) return field + " takes true or false";
      break;
    case fb::FieldKind::Int:
      // Whole numbers written as decimals are taken too: 3.0 passes and is stored as 3, while 3.5
      // is refused.
      if (!value.is_number_integer() &&
          !(value.is_number() && std::nearbyint(value.get<double>()) == value.get<double>()))
        return field + " takes a whole number";
      written = static_cast<long long>(value.get<double>());
      break;
    case fb::FieldKind::Float:
    case fb::FieldKind::Double:
      if (!value.is_number()) return field + " takes a number";
      if (!std::isfinite(value.get<double>())) return field + " takes a finite number";
      // Rounded through float exactly as valueOf() does, so the comparison with the template's
      // value further down can match, and the file gets the short form.
      if (info->type->kind == fb::FieldKind::Float) written = LevelDocument::number(value.get<float>());
      break;
    case fb::FieldKind::String:
      if (!value.is_string()) return field + " takes a text";
      break;
    case fb::FieldKind::Enum: {
      const auto& names = info->type->enumNames;
      if (!value.is_string() || std::find(names.begin(), names.end(), value.get<std::string>()) == names.end())
        return field + " takes one of its names" +
               suggest(value.is_string() ? value.get<std::string>() : "", names, "names");
      break;
    }
    default:
      return field + " is not a number, flag or name; edit it in the level file";
  }
  if (written.is_number()) {
    // The same lookup that fields() uses, so the limits an inspector shows are the ones enforced
    // here.
    const Field range = rangeOf(templ, objectId, type, *info);
    const double v = written.get<double>();
    // The small slack lets a value on the limit pass despite rounding. With a range of 1 to 6 that
    // reads "turns at" in "degrees a frame", 9 is refused as "turns at 9 degrees a frame, outside
    // 1 to 6".
    if (range.bounded && (v < range.min - 1e-6 || v > range.max + 1e-6)) {
      std::string what = range.reads.empty() ? field + " " + number(v) : range.reads + " " + number(v);
      if (!range.unit.empty()) what += " " + range.unit;
      return what + ", outside " + number(range.min) + " to " + number(range.max) + "; give " + field +
             " a value in that range";
    }
  }
  Json after = line;
  // Indexing creates the key when it is missing, which is why an array left empty is erased again
  // below rather than written to the file.
  Json& overrides = after["overrides"];
  if (!overrides.is_array()) overrides = Json::array();
  Json* entry = nullptr;
  for (Json& o : overrides)
    if (stringKey(o, "id") == objectId && stringKey(o, "type") == componentType) entry = &o;
  const bool isDefault = valueOf(*component, *info) == written;
  // The value already equals the template's and no entry exists to take it out of, so no undo step
  // is made.
  if (!entry && isDefault) {
    if (overrides.empty()) after.erase("overrides");
    return {};
  }
  if (!entry) {
    overrides.push_back(Json{{"id", objectId}, {"type", componentType}});
    entry = &overrides.back();
  }
  // Set back to the template's own value, the override goes: the file says only what differs.
  if (isDefault) {
    entry->erase(field);
    // An entry holds id and type besides its fields, so two keys left means it overrides nothing.
    // Array elements lie side by side, so the pointer difference is the entry's index.
    if (entry->size() <= 2) overrides.erase(static_cast<size_t>(entry - &overrides[0]));
    if (overrides.empty()) after.erase("overrides");
  } else {
    (*entry)[field] = written;
  }
  // Closed on both sides, so setting the same field twice gives two undo steps.
  history_.endDrag();
  change(index, EditCommand::Kind::SetField, std::move(after));
  history_.endDrag();
  return {};
}

bool LevelEditor::undo() {
  if (!history_.undo(document_)) return false;
  // Counts up on an undo too: the document differs from what was last checked, even if it matches
  // an earlier state.
  ++changes_;
  // Undoing an insertion can leave the selection past the end of the document.
  if (selected_ && *selected_ >= document_.size()) selected_.reset();
  return true;
}

bool LevelEditor::redo() {
  if (!history_.redo(document_)) return false;
  ++changes_;
  if (selected_ && *selected_ >= document_.size()) selected_.reset();
  return true;
}

fb::Vec3 LevelEditor::snap(fb::Vec3 at) const { return snap_.snap(at); }

std::string LevelEditor::kindOf(size_t index) {
  if (index >= document_.size()) return {};
  const std::string templ = stringKey(document_.line(index).json, "template");
  if (templ.empty()) return {};
  std::string error;
  const fb::Prefab prefab = loader_.loadTemplate(templ, error);
  LevelPiece piece;
  // Empty covers a template that does not load as well as one in which no piece is described.
  return prefab && LevelPieces::ReadOne(*prefab.root, piece) ? piece.info->kind : std::string{};
}

// Fills in names and limits but not the value, which fields() adds. The piece's range goes before
// the type's own; with neither, `bounded` stays false and setField() takes a number of any size.
LevelEditor::Field LevelEditor::rangeOf(const std::string& templ, const std::string& objectId,
                                        const fb::ComponentType& type, const fb::FieldInfo& info) {
  Field out;
  out.objectId = objectId;
  out.componentType = type.name;
  out.field = info.name;
  std::string error;
  const fb::Prefab prefab = loader_.loadTemplate(templ, error);
  LevelPiece piece;
  // A piece's ranges concern its describer's type, compared by address, so components of other
  // types go straight to the range their field declares.
  if (prefab && LevelPieces::ReadOne(*prefab.root, piece) && piece.describer->type() == &type) {
    for (const fb::PieceRange& r : piece.info->ranges) {
      // A range names the object its override names; an empty holder is the describer's own.
      const std::string holder = r.holder.empty() ? loader_.templateId(templ, piece.describer->object()) : r.holder;
      if (r.field != info.name || holder != objectId) continue;
      out.bounded = true;
      out.min = r.min;
      out.max = r.max;
      out.reads = r.reads;
      out.unit = r.unit;
      return out;
    }
  }
  if (info.range.bounded()) {
    out.bounded = true;
    out.min = info.range.min;
    out.max = info.range.max;
  }
  return out;
}

std::vector<LevelEditor::Field> LevelEditor::fields(size_t index) {
  std::vector<Field> out;
  if (index >= document_.size()) return out;
  const Json& line = document_.line(index).json;
  const std::string templ = stringKey(line, "template");
  if (templ.empty()) return out;
  std::string error;
  const fb::Prefab prefab = loader_.loadTemplate(templ, error);
  LevelPiece piece;
  if (!prefab || !LevelPieces::ReadOne(*prefab.root, piece)) return out;
  // The describing component's own plain fields, then each range held on another object.
  struct Shown {
    // Both are kept because the id an override uses comes from the object, while the default
    // values come from the component.
    const fb::SceneObject* object;
    const fb::Component* component;
  };
  std::vector<Shown> shownOn{{&piece.describer->object(), piece.describer}};
  for (const fb::PieceRange& r : piece.info->ranges) {
    // An empty holder means the describer itself, which already heads the list.
    if (r.holder.empty()) continue;
    const fb::SceneObject* holder = loader_.templateObject(templ, r.holder);
    const fb::Component* c = holder ? componentOf(*holder, piece.describer->type()->name) : nullptr;
    if (c && c != piece.describer) shownOn.push_back({holder, c});
  }
  const Json* overrides = line.contains("overrides") && line["overrides"].is_array() ? &line["overrides"] : nullptr;
  for (const Shown& s : shownOn) {
    const fb::ComponentType& type = *s.component->type();
    const std::string id = loader_.templateId(templ, *s.object);
    for (const fb::FieldInfo& f : type.fields) {
      if (!shown(f)) continue;
      Field field = rangeOf(templ, id, type, f);
      field.value = valueOf(*s.component, f);
      // Entries are applied in file order, so when two set the same field the later one is shown.
      if (overrides)
        for (const Json& o : *overrides)
          if (stringKey(o, "id") == id && stringKey(o, "type") == type.name && o.contains(f.name)) {
            field.value = o[f.name];
            field.overridden = true;
          }
      out.push_back(std::move(field));
    }
  }
  return out;
}

void LevelEditor::setFirstLevel(bool first) {
  if (first == first_) return;
  first_ = first;
  // The document is unchanged, but the spacing rules depend on this flag, so the kept problems
  // have to be worked out again.
  ++changes_;
}

const std::vector<LevelEditor::Problem>& LevelEditor::problems() {
  if (checkedChanges_ == changes_) return problems_;
  // Recorded before the work starts, so a level that fails to build is not rebuilt on each call
  // but waits for the next change.
  checkedChanges_ = changes_;
  problems_.clear();
  std::string error;
  // Built from the document's text rather than the file, so unsaved edits are checked as well.
  const fb::SceneObject* root = loader_.buildLevel(document_.text(), path_, error);
  if (!root) {
    Problem p{error, {}};
    if (const std::optional<size_t> line = lineNamed(error); line && *line < document_.size())
      p.instances.push_back(*line);
    problems_.push_back(std::move(p));
    return problems_;
  }
  const std::unordered_map<const fb::SceneObject*, size_t> lines = linesOf(*root);
  // The line of an object, or of the nearest of its parents that is one.
  auto lineOf = [&](const fb::SceneObject* o) -> std::optional<size_t> {
    // Problems can concern an object deep inside a template; climbing its parents ends at the
    // instance line it came from. A null object gives no line.
    for (; o; o = o->parent())
      if (auto it = lines.find(o); it != lines.end()) return it->second;
    return std::nullopt;
  };
  // An instance is listed once per problem, even if both faces that clash belong to it.
  auto add = [&](std::string text, const std::vector<const fb::SceneObject*>& objects) {
    Problem p{std::move(text), {}};
    for (const fb::SceneObject* o : objects)
      if (const auto line = lineOf(o);
          line && std::find(p.instances.begin(), p.instances.end(), *line) == p.instances.end())
        p.instances.push_back(*line);
    problems_.push_back(std::move(p));
  };
  std::vector<EditorLoader::Flicker> flickers;
  loader_.checkSurfaces(*root, path_, flickers);
  for (EditorLoader::Flicker& f : flickers) add(std::move(f.line), {f.a, f.b});
  std::vector<LevelRules::Broken> broken;
  LevelRules::Check(*root, path_, first_, broken);
  for (LevelRules::Broken& b : broken) add(std::move(b.line), b.pieces);
  // Reached only when the level was built, so while a level does not load, snapping keeps the last
  // stretch it had.
  readTrack(*root);
  return problems_;
}

// Pairs lines with built objects by walking down from the root. Lines whose parents do not lead
// back to the root get no entry.
std::unordered_map<const fb::SceneObject*, size_t> LevelEditor::linesOf(const fb::SceneObject& root) const {
  // The loader gives each object its parent in file order, after whatever children a
  // template gave it: the lines under a parent are the last of its children, in order.
  std::unordered_map<const fb::SceneObject*, size_t> out;
  std::map<std::string, std::vector<size_t>> under;
  std::optional<size_t> rootLine;
  for (size_t i = 0; i < document_.size(); ++i) {
    const Json& l = document_.line(i).json;
    const std::string parent = stringKey(l, "parent");
    if (!parent.empty())
      under[parent].push_back(i);
    else if (!rootLine)
      rootLine = i;
  }
  if (!rootLine) return out;
  std::vector<std::pair<size_t, const fb::SceneObject*>> open{{*rootLine, &root}};
  while (!open.empty()) {
    // Copied out, because the pop on the next line destroys the stack's element.
    const auto [line, object] = open.back();
    open.pop_back();
    out[object] = line;
    const std::string id = stringKey(document_.line(line).json, "id");
    const auto it = under.find(id);
    if (id.empty() || it == under.end()) continue;
    const auto& children = object->children();
    // With fewer children than lines the two cannot be paired, so the lines under this parent are
    // left out.
    if (children.size() < it->second.size()) continue;
    // A parent with 4 children and 3 lines naming it has 1 child from its template: the lines
    // match children 1, 2 and 3.
    const size_t first = children.size() - it->second.size();
    for (size_t k = 0; k < it->second.size(); ++k) open.push_back({it->second[k], children[first + k]});
  }
  return out;
}

void LevelEditor::readTrack(const fb::SceneObject& root) {
  std::vector<fb::BoxCollider*> boxes;
  root.getComponentsInChildren(boxes, true);
  // Starting the wrong way round lets the first ground box set both ends. If there is none, start
  // stays above end and the snapping stretch is left alone.
  float start = std::numeric_limits<float>::max(), end = std::numeric_limits<float>::lowest();
  for (const fb::BoxCollider* box : boxes) {
    const fb::SceneObject& o = box->object();
    if (!o.compareTag("Ground") || box->isTrigger) continue;
    const fb::Vec3 c = o.transformPoint(box->center);
    // The absolute value keeps the half length positive under a negative scale. A size of 10 at
    // scale 2 gives 10, so a box centred at 30 covers 20 to 40.
    const float half = std::fabs(o.lossyScale().z * box->size.z) * 0.5f;
    // The boxes are merged into one stretch from the lowest edge to the highest, with gaps between
    // them included.
    start = std::min(start, c.z - half);
    end = std::max(end, c.z + half);
  }
  if (start <= end) {
    snap_.start = start;
    snap_.end = end;
  }
}

// Two absent values are equal, so a new level whose file does not exist yet counts as unchanged,
// while a file removed since opening counts as changed.
bool LevelEditor::changedOnDisk() const { return !path_.empty() && AtomicFile::read(path_) != onDisk_; }

std::string LevelEditor::save(bool overwrite) {
  if (path_.empty()) return "no file to save to";
  if (!overwrite && changedOnDisk()) {
    // Said to a designer who is asked at once whether to write over it or read it again.
    if (!AtomicFile::read(path_))
      return path_ + " was removed from disk since it was opened or last saved; write it again with the level " +
             "as you see it, or leave it gone";
    return path_ + " changed on disk since it was opened or last saved; write over it with the level as you see " +
           "it, or reload it to see the change (and lose your edits since)";
  }
  const std::string text = document_.text();
  std::string error;
  // A failed write returns before the lines below, so the document stays dirty and the kept bytes
  // still describe the old file.
  if (!AtomicFile::write(path_, text, error, writer_)) return error;
  onDisk_ = text;
  // Ends the drag before the state is recorded, so a move after the save starts a new step instead
  // of growing the saved one.
  history_.endDrag();
  savedState_ = history_.state();
  return {};
}
