#include "platform/data/SceneData.h"

#include <algorithm>
#include <climits>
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

namespace fb {

using Json = nlohmann::json;

struct SceneData::Impl {
  Json root;
};

SceneData::SceneData() : impl_(std::make_unique<Impl>()) {}
SceneData::~SceneData() = default;

std::unique_ptr<SceneData> SceneData::parse(const std::string& fullPath, const std::string& displayPath,
                                            std::string& error) {
  std::string text, what;
  if (!RegularFile::read(fullPath, RegularFile::kMaxDataBytes, text, what)) {
    error = DataError{displayPath, "", what}.text();
    return nullptr;
  }
  return parseText(text, displayPath, error);
}

std::unique_ptr<SceneData> SceneData::parseText(const std::string& text, const std::string& displayPath,
                                                std::string& error) {
  std::unique_ptr<SceneData> data(new SceneData());
  data->displayPath_ = displayPath;
  if (!FieldReader::parseJson(text, displayPath, data->impl_->root, error)) return nullptr;
  if (!data->impl_->root.is_object() || !data->impl_->root.contains("objects") ||
      !data->impl_->root["objects"].is_array()) {
    error = DataError{displayPath, "", "expected an object with an \"objects\" array"}.text();
    return nullptr;
  }
  return data;
}

namespace {

void collectTemplates(const Json& j, std::vector<std::string>& paths) {
  if (j.is_object()) {
    const auto named = j.find("template");
    if (named != j.end() && named->is_string()) {
      const std::string& path = named->get_ref<const std::string&>();
      if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    }
  }
  if (j.is_structured())
    for (const Json& inner : j) collectTemplates(inner, paths);
}

}  // namespace

std::vector<std::string> SceneData::templatePaths() const {
  std::vector<std::string> paths;
  collectTemplates(impl_->root, paths);
  return paths;
}

namespace {

class Builder : public FieldReader {
 public:
  Builder(DataHost& engine, Scene& scene, const std::string& file, SceneObject* presetRoot)
      : FieldReader(file), engine_(engine), scene_(scene), presetRoot_(presetRoot) {}

  bool build(const Json& root, std::vector<SceneObject*>& roots, std::string& error);
  ObjectIds takeIds() { return std::move(byId_); }

 private:
  struct Instance {
    TemplateInstance copy;
    const Json* entry;
    std::string place;
  };
  SceneObject* makeInstance(const Json& o, const std::string& place, const std::string& id);
  bool applyOverrides(const Instance& instance);
  bool applyOverride(const Instance& instance, const Json& o, const std::string& place);
  bool overrideObject(SceneObject& target, const Json& o, const std::string& place);
  bool checkLoaded(const ComponentType& type, const Component& component, const std::string& place);

  bool readReference(const FieldType& type, const Json& j, void* dst, const std::string& place) override;
  bool readRef(const FieldType& type, const Json& j, void* dst, const std::string& place);
  bool readObjectHeader(const Json& o, const std::string& place, SceneObject& obj);

  DataHost& engine_;
  Scene& scene_;
  ObjectIds byId_;
  std::vector<Instance> instances_;
  // A template's root exists before its file is built, so templates may name each other.
  SceneObject* presetRoot_ = nullptr;
  bool rootTaken_ = false;
};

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
  if (it == byId_.end()) return fail(place + ".ref", "unknown object id \"" + id + "\"");
  SceneObject* target = it->second;
  if (type.kind == FieldKind::ObjectRef) {
    ref->reset(target);
    return true;
  }
  const ComponentType* wanted = nullptr;
  if (j.contains("component")) {
    if (!j["component"].is_string()) return fail(place + ".component", "expected a component type name");
    wanted = engine_.types().find(j["component"].get<std::string>());
    if (!wanted)
      return fail(place + ".component", "unknown component type \"" + j["component"].get<std::string>() + "\"");
  }
  for (const auto& c : target->components()) {
    if (wanted && c->type() != wanted) continue;
    if (!type.isTarget(c.get())) continue;
    ref->reset(c.get());
    return true;
  }
  return fail(place, "object \"" + id + "\" has no component of the expected type");
}

bool Builder::readReference(const FieldType& type, const Json& j, void* dst, const std::string& place) {
  if (type.kind != FieldKind::Prefab) return readRef(type, j, dst, place);
  auto* prefab = static_cast<Prefab*>(dst);
  if (j.is_object() && j.contains("template")) {
    if (!j["template"].is_string()) return fail(place + ".template", "expected a path");
    const std::string path = j["template"].get<std::string>();
    std::string why;
    *prefab = engine_.loadPrefab(path, why);
    // The template's own line (its file, its place) follows the place that names it.
    if (!*prefab) return fail(place + ".template", why.empty() ? "cannot load \"" + path + "\"" : why);
    return true;
  }
  static const FieldType objectRef = [] {
    FieldType t{};
    t.kind = FieldKind::ObjectRef;
    return t;
  }();
  return readRef(objectRef, j, &prefab->root, place);
}

bool Builder::readObjectHeader(const Json& o, const std::string& place, SceneObject& obj) {
  if (o.contains("tag")) {
    if (!o["tag"].is_string()) return fail(place + ".tag", "expected a string");
    obj.setTag(o["tag"].get<std::string>());
  }
  if (o.contains("active")) {
    if (!o["active"].is_boolean()) return fail(place + ".active", "expected true or false");
    obj.setActive(o["active"].get<bool>());
  }
  Vec3 v;
  if (o.contains("position")) {
    if (!readFloats(o["position"], place + ".position", &v.x, 3)) return false;
    obj.setLocalPosition(v);
  }
  if (o.contains("rotation")) {
    if (!readFloats(o["rotation"], place + ".rotation", &v.x, 3)) return false;
    obj.setLocalEulerAngles(v);
  }
  if (o.contains("scale")) {
    if (!readFloats(o["scale"], place + ".scale", &v.x, 3)) return false;
    obj.setLocalScale(v);
  }
  return true;
}

SceneObject* Builder::makeInstance(const Json& o, const std::string& place, const std::string& id) {
  if (!o["template"].is_string()) {
    fail(place + ".template", "expected a path");
    return nullptr;
  }
  if (o.contains("components")) {
    fail(place + ".components", "an instance has the components of its template; change them with \"overrides\"");
    return nullptr;
  }
  Instance instance{TemplateInstance{}, &o, place};
  std::string why;
  if (!instance.copy.copy(engine_, scene_, o["template"].get<std::string>(), why)) {
    fail(place + ".template", why);
    return nullptr;
  }
  SceneObject* root = instance.copy.root();
  if (!id.empty())
    for (const auto& [inner, object] : instance.copy.innerIds()) byId_.emplace(id + "/" + inner, object);
  instances_.push_back(std::move(instance));
  return root;
}

bool Builder::overrideObject(SceneObject& target, const Json& o, const std::string& place) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    const std::string& key = it.key();
    if (key == "id") continue;
    if (key == "name") {
      if (!it.value().is_string()) return fail(place + ".name", "expected a string");
      target.setName(it.value().get<std::string>());
    } else if (key != "tag" && key != "active" && key != "position" && key != "rotation" && key != "scale") {
      return fail(place + "." + key, "unknown key (give \"type\" to change a component's fields)");
    }
  }
  return readObjectHeader(o, place, target);
}

// The same checks for every file the game loads, and for the data check, which loads them
// the same way.
bool Builder::checkLoaded(const ComponentType& type, const Component& component, const std::string& place) {
  if (!type.loadCheck) return true;
  std::string field;
  const std::string what = type.loadCheck(component, field);
  if (what.empty()) return true;
  return fail(field.empty() ? place : place + "." + field, what);
}

bool Builder::applyOverride(const Instance& instance, const Json& o, const std::string& place) {
  if (!o.is_object() || !o.contains("id") || !o["id"].is_string())
    return fail(place, "expected an object with the \"id\" of an object of the template");
  const std::string id = o["id"].get<std::string>();
  SceneObject* target = instance.copy.inner(id);
  if (!target) return fail(place + ".id", "no object \"" + id + "\" in " + instance.copy.file());
  if (!o.contains("type")) return overrideObject(*target, o, place);
  if (!o["type"].is_string()) return fail(place + ".type", "expected a component type name");
  const std::string typeName = o["type"].get<std::string>();
  const ComponentType* type = engine_.types().find(typeName);
  if (!type) return fail(place + ".type", "unknown component type \"" + typeName + "\"");
  int index = 0;
  if (o.contains("index") && (!o["index"].is_number_unsigned() || o["index"].get<uint64_t>() > 1000))
    return fail(place + ".index", "expected a whole number from 0");
  if (o.contains("index")) index = o["index"].get<int>();
  Component* component = nullptr;
  int seen = 0;
  for (const auto& c : target->components())
    if (c->type() == type && seen++ == index) component = c.get();
  if (!component)
    return fail(place + ".type", "object \"" + id + "\" of " + instance.copy.file() + " has no " +
                                     (index > 0 ? "component " + std::to_string(index) + " of type " : "") + typeName);
  void* self = type->self(component);
  for (auto it = o.begin(); it != o.end(); ++it) {
    const std::string& key = it.key();
    if (key == "id" || key == "type" || key == "index") continue;
    if (key == "enabled") {
      if (!it.value().is_boolean()) return fail(place + ".enabled", "expected true or false");
      component->setEnabled(it.value().get<bool>());
      continue;
    }
    const FieldInfo* f = type->findField(key);
    if (!f) return fail(place + "." + key, "unknown field of " + type->name);
    // Held to the field's range as the template's own value was.
    if (!readField(*f, it.value(), self, place + "." + key)) return false;
  }
  return checkLoaded(*type, *component, place);
}

bool Builder::applyOverrides(const Instance& instance) {
  const Json& entry = *instance.entry;
  if (!entry.contains("overrides")) return true;
  const std::string place = instance.place + ".overrides";
  const Json& list = entry["overrides"];
  if (!list.is_array()) return fail(place, "expected an array");
  for (size_t k = 0; k < list.size(); ++k)
    if (!applyOverride(instance, list[k], place + "[" + std::to_string(k) + "]")) return false;
  return true;
}

bool Builder::build(const Json& root, std::vector<SceneObject*>& roots, std::string& error) {
  const Json& objects = root["objects"];
  std::vector<SceneObject*> made;
  made.reserve(objects.size());
  auto bail = [&] {
    for (SceneObject* o : made) scene_.destroyNow(*o);
    error = error_;
    return false;
  };
  static const char* kObjectKeys[] = {"id",       "name",  "tag",        "active",   "parent",   "position",
                                      "rotation", "scale", "components", "template", "overrides"};
  // Pass 1: objects and ids, so references may point forwards.
  for (size_t i = 0; i < objects.size(); ++i) {
    const std::string place = "objects[" + std::to_string(i) + "]";
    const Json& o = objects[i];
    if (!o.is_object()) {
      fail(place, "expected an object");
      return bail();
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool known = false;
      for (const char* k : kObjectKeys) known = known || it.key() == k;
      if (!known) {
        fail(place + "." + it.key(), "unknown key");
        return bail();
      }
    }
    std::string id, name;
    if (o.contains("id")) {
      if (!o["id"].is_string()) {
        fail(place + ".id", "expected a string");
        return bail();
      }
      id = o["id"].get<std::string>();
    }
    if (o.contains("name")) {
      if (!o["name"].is_string()) {
        fail(place + ".name", "expected a string");
        return bail();
      }
      name = o["name"].get<std::string>();
    } else {
      name = id.empty() ? "Object" : id;
    }
    const bool isRoot = presetRoot_ && !rootTaken_ && (!o.contains("parent") || o["parent"].is_null());
    const bool isInstance = o.contains("template");
    if (isInstance && isRoot) {
      fail(place + ".template", "the root of a template cannot be an instance; put the instance under a root object");
      return bail();
    }
    if (!isInstance && o.contains("overrides")) {
      fail(place + ".overrides", "only an instance (an object with a \"template\") takes overrides");
      return bail();
    }
    SceneObject* instance = isInstance ? makeInstance(o, place, id) : nullptr;
    if (isInstance && !instance) return bail();
    SceneObject& obj = isInstance ? *instance : isRoot ? *presetRoot_ : scene_.createObject(name);
    if (isRoot) {
      rootTaken_ = true;
      obj.setName(name);
    }
    // An instance keeps its template's name unless the entry gives one.
    if (isInstance && o.contains("name")) obj.setName(name);
    made.push_back(&obj);
    if (!id.empty() && !byId_.emplace(id, &obj).second) {
      fail(place + ".id", "duplicate id \"" + id + "\"");
      return bail();
    }
    if (!readObjectHeader(o, place, obj)) return bail();
  }
  // Pass 2: parents, then components, then their fields (which may name components).
  for (size_t i = 0; i < objects.size(); ++i) {
    const Json& o = objects[i];
    if (!o.contains("parent") || o["parent"].is_null()) continue;
    const std::string place = "objects[" + std::to_string(i) + "].parent";
    if (!o["parent"].is_string()) {
      fail(place, "expected an object id");
      return bail();
    }
    auto it = byId_.find(o["parent"].get<std::string>());
    if (it == byId_.end()) {
      fail(place, "unknown object id \"" + o["parent"].get<std::string>() + "\"");
      return bail();
    }
    if (it->second == made[i] || it->second->isChildOf(*made[i])) {
      fail(place, "an object cannot be its own parent");
      return bail();
    }
    made[i]->setParent(it->second, false);
  }
  struct Pending {
    Component* component;
    const ComponentType* type;
    const Json* json;
    std::string place;
  };
  std::vector<Pending> pending;
  for (size_t i = 0; i < objects.size(); ++i) {
    const Json& o = objects[i];
    if (!o.contains("components")) continue;
    const std::string place = "objects[" + std::to_string(i) + "].components";
    if (!o["components"].is_array()) {
      fail(place, "expected an array");
      return bail();
    }
    const Json& comps = o["components"];
    for (size_t k = 0; k < comps.size(); ++k) {
      const std::string cplace = place + "[" + std::to_string(k) + "]";
      const Json& c = comps[k];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        fail(cplace, "expected an object with a \"type\"");
        return bail();
      }
      const ComponentType* type = engine_.types().find(c["type"].get<std::string>());
      if (!type) {
        fail(cplace + ".type", "unknown component type \"" + c["type"].get<std::string>() + "\"");
        return bail();
      }
      Component* madeComponent = made[i]->addComponent(type->create(), type);
      pending.push_back(Pending{madeComponent, type, &c, cplace});
    }
  }
  for (const Pending& p : pending) {
    void* self = p.type->self(p.component);
    for (auto it = p.json->begin(); it != p.json->end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        if (!it.value().is_boolean()) {
          fail(p.place + ".enabled", "expected true or false");
          return bail();
        }
        p.component->setEnabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* f = p.type->findField(it.key());
      if (!f) {
        fail(p.place + "." + it.key(), "unknown field of " + p.type->name);
        return bail();
      }
      if (!readField(*f, it.value(), self, p.place + "." + it.key())) return bail();
    }
  }
  for (const Instance& instance : instances_)
    if (!applyOverrides(instance)) return bail();
  for (const Pending& p : pending)
    if (!checkLoaded(*p.type, *p.component, p.place)) return bail();
  for (SceneObject* o : made)
    if (!o->parent()) roots.push_back(o);
  return true;
}

}  // namespace

bool SceneData::build(DataHost& engine, Scene& scene, std::vector<SceneObject*>& roots, std::string& error,
                      SceneObject* presetRoot, ObjectIds* ids) const {
  Builder builder(engine, scene, displayPath_, presetRoot);
  if (!builder.build(impl_->root, roots, error)) return false;
  if (ids) *ids = builder.takeIds();
  return true;
}

}  // namespace fb
