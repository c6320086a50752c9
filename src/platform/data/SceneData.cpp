/*
 * Parses a JSON file of objects and builds them into a scene, either as new objects or, for a
 * template, onto a root made beforehand. Parsing checks only the outer shape; each build then runs
 * a fresh Builder over the stored tree. The Builder works in a fixed order: objects and ids,
 * parents, components, component fields, instance overrides, load checks. Later steps look up what
 * earlier ones made, so the order matters. Mistakes are collected along the way, and if there was
 * one the objects are destroyed and the build reports failure.
 */
#include "platform/data/SceneData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/data/DataHost.h"
#include "platform/data/FieldReader.h"
#include "platform/data/TemplateInstance.h"
#include "platform/input/Input.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/services/DataError.h"
#include "platform/services/RegularFile.h"
#include "platform/text/NearestNames.h"

namespace fb {

using Json = nlohmann::json;

// While a build runs, the Builder keeps pointers into this tree, so it must not change until the
// build is over.
struct SceneData::Impl {
  Json root;
};

SceneData::SceneData() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
SceneData::~SceneData() = default;

// The file is read from fullPath, but every message names displayPath.
std::unique_ptr<SceneData> SceneData::parse(const std::string& fullPath, const std::string& displayPath,
                                            std::string& error) {
  std::string text, what;
  if (!RegularFile::read(fullPath, RegularFile::kMaxDataBytes, text, what)) {
    error = DataError{displayPath, "", what}.text();
    return nullptr;
  }
  return parseText(text, displayPath, error);
}

// Looks no deeper than the "objects" array. What the entries hold is checked by build(), which can
// name the place of each mistake.
std::unique_ptr<SceneData> SceneData::parseText(const std::string& text, const std::string& displayPath,
                                                std::string& error) {
  std::unique_ptr<SceneData> data(new SceneData());
  data->displayPath_ = displayPath;
  if (!FieldReader::parseJson(text, displayPath, data->impl_->root, error)) return nullptr;
  // contains() has to be asked before the [] below, which on a tree that is not const would add a
  // null "objects" entry.
  if (!data->impl_->root.is_object() || !data->impl_->root.contains("objects") ||
      !data->impl_->root["objects"].is_array()) {
    error = DataError{displayPath, "", "expected an object with an \"objects\" array"}.text();
    return nullptr;
  }
  return data;
}

namespace {

// Goes through the whole tree, so it finds the templates of instances as well as those named
// inside component fields and overrides. Each path is listed once, where it is first met.
void collectTemplates(const Json& j, std::vector<std::string>& paths) {
  if (j.is_object()) {
    const auto named = j.find("template");
    if (named != j.end() && named->is_string()) {
      const std::string& path = named->get_ref<const std::string&>();
      if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    }
  }
  // A plain value must not be looped over: nlohmann::json iterates a number or string as a single
  // element, itself, and the recursion would never end.
  if (j.is_structured())
    for (const Json& inner : j) collectTemplates(inner, paths);
}

}  // namespace

// Needs no engine or scene and checks nothing: a path is listed even where build() would refuse
// the entry that names it.
std::vector<std::string> SceneData::templatePaths() const {
  std::vector<std::string> paths;
  collectTemplates(impl_->root, paths);
  return paths;
}

namespace {

// Joins with commas: "x" and "y" give "x, y", and an empty list gives an empty text.
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::vector<std::string> fieldNames(const ComponentType& type) {
  std::vector<std::string> names;
  for (const FieldInfo& f : type.fields) names.push_back(f.name);
  return names;
}

// "unknown field of Box_Target", then the fields nearest the typed one and all of them, so
// the line alone says how to mend it.
std::string unknownField(const std::string& typed, const ComponentType& type, const char* also) {
  std::vector<std::string> names = fieldNames(type);
  // A key that is accepted without being a registered field, such as "enabled", is offered and
  // listed with the rest.
  if (also) names.push_back(also);
  std::string what = "unknown field of " + type.name;
  const std::string hint = NearestNames::hint(typed, names);
  // With a hint the line reads "unknown field of T; HINT fields: a, b", without one "unknown field
  // of T; fields: a, b".
  what += hint.empty() ? ";" : "; " + hint;
  return what + " fields: " + listed(names);
}

// The hint that follows a name that is not among the ones there are: "; did you mean `x`?".
std::string nearest(const std::string& typed, const std::vector<std::string>& names) {
  const std::string hint = NearestNames::hint(typed, names);
  return hint.empty() ? "" : "; " + hint;
}

// Reads a file's objects into a scene. A mistake does not end the build: it is noted (with
// the host, as this file's line) and the build goes on past it to the next, so that one
// pass names every mistake of the file; the objects made are then taken away again.
class Builder : public FieldReader {
 public:
  // presetRoot is null when there is no root to fill. Otherwise the first entry without a parent
  // becomes that object instead of a new one.
  Builder(DataHost& engine, Scene& scene, const std::string& file, SceneObject* presetRoot)
      : FieldReader(file), engine_(engine), scene_(scene), presetRoot_(presetRoot) {}

  // Adds to roots only on success. On failure roots is left as it was, and error gets the first
  // failure.
  bool build(const Json& root, std::vector<SceneObject*>& roots, std::string& error);
  // Empties the map, so it is to be called once, after a build that succeeded.
  ObjectIds takeIds() { return std::move(byId_); }

 private:
  // An instance made in the first pass, kept until its overrides can be applied. The entry points
  // into the file's JSON, and place is where messages about it start.
  struct Instance {
    TemplateInstance copy;
    const Json* entry;
    std::string place;
  };
  SceneObject* makeInstance(const Json& o, const std::string& place, const std::string& id);
  void applyOverrides(const Instance& instance);
  void applyOverride(const Instance& instance, const Json& o, const std::string& place);
  void overrideObject(SceneObject& target, const Json& o, const std::string& place);
  void overrideFields(const ComponentType& type, Component& component, const Json& o, const std::string& place);
  void checkLoaded(const ComponentType& type, const Component& component, const std::string& place);
  void readComponentFields(const ComponentType& type, Component& component, const Json& c, const std::string& place);

  bool readReference(const FieldType& type, const Json& j, void* dst, const std::string& place) override;
  bool readRef(const FieldType& type, const Json& j, void* dst, const std::string& place);
  bool readObjectHeader(const Json& o, const std::string& place, SceneObject& obj);
  // A template this file names: false when it failed, after saying so where it belongs.
  bool templateLoaded(bool loaded, const std::string& path, const std::string& place, const std::string& why);
  // "; did you mean `Box_Target`?" for a type name that is not registered.
  std::string typeHint(const std::string& typed) const;

  // The mistake just made by fail() is one of this file's own: noted, and the build goes on.
  void keep();
  // A template this file names failed on mistakes inside it, which its own lines noted:
  // this file fails too, with no line of its own. The run's one line still names the chain.
  void keepNested(const std::string& line);
  // first_ is set by a nested template failure too, so a file can fail with nothing in own_.
  bool failed() const { return !first_.empty(); }
  // Hands this file's mistakes to the host, in the order of the file's objects.
  void noteOwn();

  DataHost& engine_;
  Scene& scene_;
  // Holds this file's own ids and those inside its instances. When an id comes twice, the first
  // object keeps it.
  ObjectIds byId_;
  std::vector<Instance> instances_;
  // Ids of instances whose template failed: references into them were said already.
  std::vector<std::string> failedInstances_;
  // A template's root exists before its file is built, so templates may name each other.
  SceneObject* presetRoot_ = nullptr;
  // Only one entry may take the preset root; later entries without a parent become objects of
  // their own.
  bool rootTaken_ = false;
  std::string first_;             // the first failure, this file's own or a template's chain
  std::vector<std::string> own_;  // this file's own mistakes, as met
};

// Compares the typed name with every registered component type. The text is empty when none is
// near enough for a hint.
std::string Builder::typeHint(const std::string& typed) const {
  std::vector<std::string> names;
  for (const auto& type : engine_.types().all()) names.push_back(type->name);
  return nearest(typed, names);
}

// fail() overwrites error_ each time, so this has to follow it before the next fail(), or the
// earlier mistake is lost.
void Builder::keep() {
  own_.push_back(error_);
  if (first_.empty()) first_ = error_;
}

void Builder::noteOwn() {
  // In the file's order of objects, whichever pass of the build met each mistake.
  const std::string prefix = file_ + ": objects[";
  // Reads the number after "objects[", so a line that goes on with "12].parent" gives 12. Sorting
  // the lines as text would put objects[10] before objects[2]. A line that does not begin with the
  // prefix counts as 0.
  const auto objectIndex = [&](const std::string& line) {
    if (line.compare(0, prefix.size(), prefix) != 0) return size_t{0};
    return static_cast<size_t>(std::strtoull(line.c_str() + prefix.size(), nullptr, 10));
  };
  // Stable, so mistakes within one object stay in the order they were met.
  std::stable_sort(own_.begin(), own_.end(),
                   [&](const std::string& a, const std::string& b) { return objectIndex(a) < objectIndex(b); });
  for (const std::string& line : own_) engine_.noteDataError(line);
  own_.clear();
}

// Leaves own_ alone, so the host gets no line from here, yet failed() turns true and the build is
// undone at the end.
void Builder::keepNested(const std::string& line) {
  if (first_.empty()) first_ = line;
}

// Passes loaded through and, on failure, decides whose mistake it is. If the engine says the
// template failed on its own, only the chain is kept. Otherwise the failure belongs to the entry
// that names the template, and is noted as this file's own.
bool Builder::templateLoaded(bool loaded, const std::string& path, const std::string& place, const std::string& why) {
  if (loaded) return true;
  const std::string line = DataError{file_, place, why}.text();
  if (engine_.failedOnItsOwn(path)) {
    keepNested(line);
  } else {
    error_ = line;
    keep();
  }
  return false;
}

// Fills an object or component reference from {"ref": ID}, with an optional "component" to pick
// the type; null clears it. On false only error_ is set, and the caller still has to keep() it.
bool Builder::readRef(const FieldType& type, const Json& j, void* dst, const std::string& place) {
  auto* ref = static_cast<RefBase*>(dst);
  if (j.is_null()) {
    ref->reset(nullptr);
    return true;
  }
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
    return fail(place, "expected {\"ref\": \"ID\"} or null");
  const std::string id = j["ref"].get<std::string>();
  auto it = byId_.find(id);
  if (it == byId_.end()) {
    // Into an instance whose template failed: that failure was said, and this follows from it.
    const std::string outer = id.substr(0, id.find('/'));
    if (id.find('/') != std::string::npos &&
        std::find(failedInstances_.begin(), failedInstances_.end(), outer) != failedInstances_.end()) {
      // True is returned although nothing was found, so that the caller notes no second line. The
      // file fails all the same, through first_.
      keepNested(DataError{file_, place + ".ref", "unknown object id \"" + id + "\""}.text());
      ref->reset(nullptr);
      return true;
    }
    std::vector<std::string> ids;
    for (const auto& [known, object] : byId_) ids.push_back(known);
    std::sort(ids.begin(), ids.end());
    return fail(place + ".ref", "unknown object id \"" + id + "\"" + nearest(id, ids));
  }
  SceneObject* target = it->second;
  if (type.kind == FieldKind::ObjectRef) {
    ref->reset(target);
    return true;
  }
  // Stays null when the entry names no component type, and then the first component the field
  // accepts is taken.
  const ComponentType* wanted = nullptr;
  if (j.contains("component")) {
    if (!j["component"].is_string()) return fail(place + ".component", "expected a component type name");
    const std::string name = j["component"].get<std::string>();
    wanted = engine_.types().find(name);
    if (!wanted) return fail(place + ".component", "unknown component type \"" + name + "\"" + typeHint(name));
  }
  // A named type has to match exactly, and the field must accept the component as well. The first
  // match in the object's order wins. This relies on build() having added the components of every
  // object before any field is read.
  for (const auto& c : target->components()) {
    if (wanted && c->type() != wanted) continue;
    if (!type.isTarget(c.get())) continue;
    ref->reset(c.get());
    return true;
  }
  return fail(place, "object \"" + id + "\" has no component of the expected type");
}

// A prefab field takes either a template's path or a reference to an object of this file. All
// other kinds go straight to readRef().
bool Builder::readReference(const FieldType& type, const Json& j, void* dst, const std::string& place) {
  if (type.kind != FieldKind::Prefab) return readRef(type, j, dst, place);
  auto* prefab = static_cast<Prefab*>(dst);
  if (j.is_object() && j.contains("template")) {
    if (!j["template"].is_string()) return fail(place + ".template", "expected a path");
    const std::string path = j["template"].get<std::string>();
    std::string why;
    *prefab = engine_.loadPrefab(path, why);
    // The template's own line (its file, its place) follows the place that names it. Said
    // here already, so the caller goes on without saying it again.
    templateLoaded(static_cast<bool>(*prefab), path, place + ".template",
                   why.empty() ? "cannot load \"" + path + "\"" : why);
    return true;
  }
  static const FieldType objectRef = [] {
    FieldType t{};
    t.kind = FieldKind::ObjectRef;
    return t;
  }();
  return readRef(objectRef, j, &prefab->root, place);
}

// Serves both object entries and overrides. Each bad value is noted here at once and the rest are
// still applied, so callers must not keep() again when this returns false.
bool Builder::readObjectHeader(const Json& o, const std::string& place, SceneObject& obj) {
  bool sound = true;
  if (o.contains("tag")) {
    if (!o["tag"].is_string()) {
      sound = fail(place + ".tag", "expected a string");
      keep();
    } else {
      obj.setTag(o["tag"].get<std::string>());
    }
  }
  if (o.contains("active")) {
    if (!o["active"].is_boolean()) {
      sound = fail(place + ".active", "expected true or false");
      keep();
    } else {
      obj.setActive(o["active"].get<bool>());
    }
  }
  // Shared by the three reads below; it is used only after readFloats() has succeeded and filled
  // x, y and z.
  Vec3 v;
  if (o.contains("position")) {
    if (readFloats(o["position"], place + ".position", &v.x, 3)) {
      obj.setLocalPosition(v);
    } else {
      sound = false;
      keep();
    }
  }
  if (o.contains("rotation")) {
    if (readFloats(o["rotation"], place + ".rotation", &v.x, 3)) {
      obj.setLocalEulerAngles(v);
    } else {
      sound = false;
      keep();
    }
  }
  if (o.contains("scale")) {
    if (readFloats(o["scale"], place + ".scale", &v.x, 3)) {
      obj.setLocalScale(v);
    } else {
      sound = false;
      keep();
    }
  }
  return sound;
}

// Copies the template into the scene and returns the copy's root, or null once the failure has
// been recorded. Overrides wait until the end of the build, because they may refer to objects
// further down the file.
SceneObject* Builder::makeInstance(const Json& o, const std::string& place, const std::string& id) {
  if (!o["template"].is_string()) {
    fail(place + ".template", "expected a path");
    keep();
    return nullptr;
  }
  if (o.contains("components")) {
    fail(place + ".components", "an instance has the components of its template; change them with \"overrides\"");
    keep();
    return nullptr;
  }
  Instance instance{TemplateInstance{}, &o, place};
  std::string why;
  const std::string path = o["template"].get<std::string>();
  if (!templateLoaded(instance.copy.copy(engine_, scene_, path, why), path, place + ".template", why)) return nullptr;
  // Fetched before the instance is moved into the list below.
  SceneObject* root = instance.copy.root();
  // Instance "lamp" with an inner "bulb" is entered as "lamp/bulb". Without an id of its own, an
  // instance's inner objects cannot be referenced from this file, though its overrides still reach
  // them through the copy.
  if (!id.empty())
    for (const auto& [inner, object] : instance.copy.innerIds()) byId_.emplace(id + "/" + inner, object);
  instances_.push_back(std::move(instance));
  return root;
}

// Handles an override without a "type", which changes the object itself rather than one of its
// components. Unknown keys are noted first, and the known ones are still applied after them.
void Builder::overrideObject(SceneObject& target, const Json& o, const std::string& place) {
  // Used only for hints. "type" is among them although an entry that has it never gets here, so
  // that a misspelt "type" can be suggested.
  static const std::vector<std::string> kKeys = {"name", "tag", "active", "position", "rotation", "scale", "type"};
  for (auto it = o.begin(); it != o.end(); ++it) {
    const std::string& key = it.key();
    if (key == "id") continue;
    if (key == "name") {
      if (!it.value().is_string()) {
        fail(place + ".name", "expected a string");
        keep();
      } else {
        target.setName(it.value().get<std::string>());
      }
    } else if (key != "tag" && key != "active" && key != "position" && key != "rotation" && key != "scale") {
      fail(place + "." + key, "unknown key (give \"type\" to change a component's fields)" + nearest(key, kKeys));
      keep();
    }
  }
  readObjectHeader(o, place, target);
}

// The same checks for every file the game loads, and for the data check, which loads them
// the same way.
void Builder::checkLoaded(const ComponentType& type, const Component& component, const std::string& place) {
  // A type without a check passes. An empty answer also means that nothing is wrong; otherwise
  // field, when set, narrows the place to that one field.
  if (!type.loadCheck) return;
  std::string field;
  const std::string what = type.loadCheck(component, field);
  if (what.empty()) return;
  fail(field.empty() ? place : place + "." + field, what);
  keep();
}

// Writes only the fields the override names; the others keep what the template gave them. One bad
// field is noted and the next is still read.
void Builder::overrideFields(const ComponentType& type, Component& component, const Json& o, const std::string& place) {
  void* self = type.self(&component);
  for (auto it = o.begin(); it != o.end(); ++it) {
    const std::string& key = it.key();
    // These keys chose the object and component in applyOverride() and are no fields.
    if (key == "id" || key == "type" || key == "index") continue;
    if (key == "enabled") {
      if (!it.value().is_boolean()) {
        fail(place + ".enabled", "expected true or false");
        keep();
      } else {
        component.setEnabled(it.value().get<bool>());
      }
      continue;
    }
    const FieldInfo* f = type.findField(key);
    if (!f) {
      fail(place + "." + key, unknownField(key, type, "enabled"));
      keep();
      continue;
    }
    // Held to the field's range as the template's own value was.
    if (!readField(*f, it.value(), self, place + "." + key)) keep();
  }
}

// Finds the object by its id inside the template, then either changes the object or, with a
// "type", one of its components. Each mistake found here ends this one override; the next in the
// list still runs.
void Builder::applyOverride(const Instance& instance, const Json& o, const std::string& place) {
  if (!o.is_object() || !o.contains("id") || !o["id"].is_string()) {
    fail(place, "expected an object with the \"id\" of an object of the template");
    return keep();
  }
  const std::string id = o["id"].get<std::string>();
  SceneObject* target = instance.copy.inner(id);
  if (!target) {
    std::vector<std::string> ids;
    for (const auto& [inner, object] : instance.copy.innerIds()) ids.push_back(inner);
    std::sort(ids.begin(), ids.end());
    fail(place + ".id", "no object \"" + id + "\" in " + instance.copy.file() + nearest(id, ids));
    return keep();
  }
  if (!o.contains("type")) return overrideObject(*target, o, place);
  if (!o["type"].is_string()) {
    fail(place + ".type", "expected a component type name");
    return keep();
  }
  const std::string typeName = o["type"].get<std::string>();
  // The distinct type names on the object, for the hint and for the message when the wanted
  // component is not there.
  std::vector<std::string> onTarget;
  for (const auto& c : target->components())
    if (std::find(onTarget.begin(), onTarget.end(), c->type()->name) == onTarget.end())
      onTarget.push_back(c->type()->name);
  const ComponentType* type = engine_.types().find(typeName);
  if (!type) {
    // The object's own components are what an override of it can mean.
    std::string hint = nearest(typeName, onTarget);
    if (hint.empty()) hint = typeHint(typeName);
    fail(place + ".type", "unknown component type \"" + typeName + "\"" + hint);
    return keep();
  }
  int index = 0;
  // Tested as a 64-bit number before it is narrowed to int below, so a huge index cannot wrap
  // round to a small one. Negative numbers are not unsigned and are refused too.
  if (o.contains("index") && (!o["index"].is_number_unsigned() || o["index"].get<uint64_t>() > 1000)) {
    fail(place + ".index", "expected a whole number from 0");
    return keep();
  }
  if (o.contains("index")) index = o["index"].get<int>();
  Component* component = nullptr;
  // Counts only components of the wanted type, from 0: with components A, B, B, type B and index 1
  // pick the last one.
  int seen = 0;
  for (const auto& c : target->components())
    if (c->type() == type && seen++ == index) component = c.get();
  if (!component) {
    fail(place + ".type", "object \"" + id + "\" of " + instance.copy.file() + " has no " +
                              (index > 0 ? "component " + std::to_string(index) + " of type " : "") + typeName +
                              (onTarget.empty() ? "; it has no components" : "; its components: " + listed(onTarget)));
    return keep();
  }
  overrideFields(*type, *component, o, place);
  // Runs after each override, so values that the check compares with each other have to be changed
  // in the same entry; a later one comes too late.
  checkLoaded(*type, *component, place);
}

// Overrides are applied in list order, so the later of two that set the same field wins. Messages
// start from a place such as objects[3].overrides[0].
void Builder::applyOverrides(const Instance& instance) {
  const Json& entry = *instance.entry;
  if (!entry.contains("overrides")) return;
  const std::string place = instance.place + ".overrides";
  const Json& list = entry["overrides"];
  if (!list.is_array()) {
    fail(place, "expected an array");
    return keep();
  }
  for (size_t k = 0; k < list.size(); ++k) applyOverride(instance, list[k], place + "[" + std::to_string(k) + "]");
}

// Sets the fields the file gives; the rest keep the values the component was created with. Keys
// come in alphabetical order, as nlohmann::json stores them, not in the order of the file.
void Builder::readComponentFields(const ComponentType& type, Component& component, const Json& c,
                                  const std::string& place) {
  void* self = type.self(&component);
  for (auto it = c.begin(); it != c.end(); ++it) {
    if (it.key() == "type") continue;
    if (it.key() == "enabled") {
      if (!it.value().is_boolean()) {
        fail(place + ".enabled", "expected true or false");
        keep();
      } else {
        component.setEnabled(it.value().get<bool>());
      }
      continue;
    }
    const FieldInfo* f = type.findField(it.key());
    if (!f) {
      fail(place + "." + it.key(), unknownField(it.key(), type, "enabled"));
      keep();
      continue;
    }
    if (!readField(*f, it.value(), self, place + "." + it.key())) keep();
  }
}

// Expects a root that parseText() has accepted, as "objects" is read without a further check.
// Entries that fail are skipped or replaced, and everything is undone only at the end.
bool Builder::build(const Json& root, std::vector<SceneObject*>& roots, std::string& error) {
  const Json& objects = root["objects"];
  // One entry per object of the file; null where the entry could not be made at all.
  std::vector<SceneObject*> made;
  made.reserve(objects.size());
  static const std::vector<std::string> kObjectKeys = {
      "id", "name", "tag", "active", "parent", "position", "rotation", "scale", "components", "template", "overrides"};
  // Pass 1: objects and ids, so references may point forwards.
  for (size_t i = 0; i < objects.size(); ++i) {
    const std::string place = "objects[" + std::to_string(i) + "]";
    const Json& o = objects[i];
    // Pushed before any check, so that made[i] still belongs to objects[i] when an entry is
    // skipped.
    made.push_back(nullptr);
    if (!o.is_object()) {
      fail(place, "expected an object");
      keep();
      continue;
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
      if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) != kObjectKeys.end()) continue;
      fail(place + "." + it.key(), "unknown key" + nearest(it.key(), kObjectKeys));
      keep();
    }
    std::string id, name;
    if (o.contains("id")) {
      if (!o["id"].is_string()) {
        fail(place + ".id", "expected a string");
        keep();
      } else {
        id = o["id"].get<std::string>();
      }
    }
    if (o.contains("name")) {
      if (!o["name"].is_string()) {
        fail(place + ".name", "expected a string");
        keep();
      } else {
        name = o["name"].get<std::string>();
      }
    }
    // An entry with the id "crate" and no name is called "crate"; with neither it is "Object". A
    // name given as an empty string stays empty.
    if (name.empty() && !o.contains("name")) name = id.empty() ? "Object" : id;
    // Unset parent and null parent mean the same here.
    const bool isRoot = presetRoot_ && !rootTaken_ && (!o.contains("parent") || o["parent"].is_null());
    bool isInstance = o.contains("template");
    if (isInstance && isRoot) {
      fail(place + ".template", "the root of a template cannot be an instance; put the instance under a root object");
      keep();
      // The entry goes on as a plain root, so the template still has its root and later entries
      // that name it as parent resolve.
      isInstance = false;
    }
    if (!isInstance && o.contains("overrides") && !o.contains("template")) {
      fail(place + ".overrides", "only an instance (an object with a \"template\") takes overrides");
      keep();
    }
    SceneObject* instance = isInstance ? makeInstance(o, place, id) : nullptr;
    if (isInstance && !instance) {
      // A stand-in keeps the file's other objects where they are, so that a child or a
      // reference of it adds no line of its own to the one said.
      instance = &scene_.createObject(name);
      // Lets readRef() tell references into this instance from plain unknown ids.
      if (!id.empty()) failedInstances_.push_back(id);
    }
    SceneObject& obj = isInstance ? *instance : isRoot ? *presetRoot_ : scene_.createObject(name);
    if (isRoot) {
      rootTaken_ = true;
      obj.setName(name);
    }
    // An instance keeps its template's name unless the entry gives one.
    if (isInstance && o.contains("name")) obj.setName(name);
    made.back() = &obj;
    // emplace() leaves the earlier entry in place, so references go on to the first object with
    // that id.
    if (!id.empty() && !byId_.emplace(id, &obj).second) {
      fail(place + ".id", "duplicate id \"" + id + "\"");
      keep();
    }
    // For an instance this comes after the copy, so a position or tag in the entry replaces the
    // one of the template's root.
    readObjectHeader(o, place, obj);
  }
  // Pass 2: parents, then components, then their fields (which may name components).
  for (size_t i = 0; i < objects.size(); ++i) {
    const Json& o = objects[i];
    if (!made[i] || !o.contains("parent") || o["parent"].is_null()) continue;
    const std::string place = "objects[" + std::to_string(i) + "].parent";
    if (!o["parent"].is_string()) {
      fail(place, "expected an object id");
      keep();
      continue;
    }
    const std::string parent = o["parent"].get<std::string>();
    // An id inside an instance, such as "lamp/bulb", is found here too and may serve as a parent.
    auto it = byId_.find(parent);
    if (it == byId_.end()) {
      std::vector<std::string> ids;
      // Only the file's own ids are offered as hints, to keep an instance's inner objects out of
      // them.
      for (const auto& [known, object] : byId_)
        if (known.find('/') == std::string::npos) ids.push_back(known);
      std::sort(ids.begin(), ids.end());
      fail(place, "unknown object id \"" + parent + "\"" + nearest(parent, ids));
      keep();
      continue;
    }
    // Tested against the links set so far. If a was put under b, then b under a is refused,
    // because a is already a child of b; without this the two would form a loop.
    if (it->second == made[i] || it->second->isChildOf(*made[i])) {
      fail(place, "an object cannot be its own parent");
      keep();
      continue;
    }
    made[i]->setParent(it->second, false);
  }
  // A component that exists but whose fields are not read yet. The JSON pointer stays good because
  // the tree is not touched during a build.
  struct Pending {
    Component* component;
    const ComponentType* type;
    const Json* json;
    std::string place;
  };
  std::vector<Pending> pending;
  for (size_t i = 0; i < objects.size(); ++i) {
    const Json& o = objects[i];
    // Entries with a template are left out: makeInstance() has already refused any components
    // given there.
    if (!made[i] || !o.contains("components") || o.contains("template")) continue;
    const std::string place = "objects[" + std::to_string(i) + "].components";
    if (!o["components"].is_array()) {
      fail(place, "expected an array");
      keep();
      continue;
    }
    const Json& comps = o["components"];
    for (size_t k = 0; k < comps.size(); ++k) {
      const std::string cplace = place + "[" + std::to_string(k) + "]";
      const Json& c = comps[k];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        fail(cplace, "expected an object with a \"type\"");
        keep();
        continue;
      }
      const std::string typeName = c["type"].get<std::string>();
      const ComponentType* type = engine_.types().find(typeName);
      if (!type) {
        fail(cplace + ".type", "unknown component type \"" + typeName + "\"" + typeHint(typeName));
        keep();
        continue;
      }
      Component* madeComponent = made[i]->addComponent(type->create(), type);
      // Fields are put off until every object has its components, so a reference can name a
      // component of an object further down.
      pending.push_back(Pending{madeComponent, type, &c, cplace});
    }
  }
  for (const Pending& p : pending) readComponentFields(*p.type, *p.component, *p.json, p.place);
  // Comes after the file's own fields and before their checks, so a check that follows a reference
  // into an instance sees the overridden values.
  for (const Instance& instance : instances_) applyOverrides(instance);
  for (const Pending& p : pending) checkLoaded(*p.type, *p.component, p.place);
  if (failed()) {
    noteOwn();
    // A preset root that an entry took is in this list as well, and goes with the others.
    for (SceneObject* o : made)
      if (o) scene_.destroyNow(*o);
    error = first_;
    return false;
  }
  // No test for null is needed: an entry is null only after a noted mistake, and then the build
  // has already returned.
  for (SceneObject* o : made)
    if (!o->parent()) roots.push_back(o);
  return true;
}

}  // namespace

// Each call uses a new Builder and leaves the stored tree as it is, so one parsed file can be
// built many times. ids may be null, and is written only on success.
bool SceneData::build(DataHost& engine, Scene& scene, std::vector<SceneObject*>& roots, std::string& error,
                      SceneObject* presetRoot, ObjectIds* ids) const {
  Builder builder(engine, scene, displayPath_, presetRoot);
  if (!builder.build(impl_->root, roots, error)) return false;
  if (ids) *ids = builder.takeIds();
  return true;
}

}  // namespace fb
