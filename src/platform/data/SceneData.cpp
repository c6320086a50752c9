#include "platform/data/SceneData.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/data/FieldReader.h"
#include "platform/data/TypeRegistry.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

namespace fb {

using Json = nlohmann::json;

struct SceneData::Impl {
  Json root;
};

SceneData::SceneData() : impl_(std::make_unique<Impl>()) {}
SceneData::~SceneData() = default;

std::unique_ptr<SceneData> SceneData::parse(const std::string& fullPath, const std::string& displayPath,
                                            std::string& error) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    error = displayPath + ": cannot open the file";
    return nullptr;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parseText(buffer.str(), displayPath, error);
}

std::unique_ptr<SceneData> SceneData::parseText(const std::string& text, const std::string& displayPath,
                                                std::string& error) {
  std::unique_ptr<SceneData> data(new SceneData());
  data->displayPath_ = displayPath;
  if (!FieldReader::parseJson(text, displayPath, data->impl_->root, error)) return nullptr;
  if (!data->impl_->root.is_object() || !data->impl_->root.contains("objects") ||
      !data->impl_->root["objects"].is_array()) {
    error = displayPath + ": expected an object with an \"objects\" array";
    return nullptr;
  }
  return data;
}

namespace {

class Builder : public FieldReader {
 public:
  Builder(Engine& engine, Scene& scene, const std::string& file, SceneObject* presetRoot)
      : FieldReader(file), engine_(engine), scene_(scene), presetRoot_(presetRoot) {}

  bool build(const Json& root, std::vector<SceneObject*>& roots, std::string& error);

 private:
  bool readReference(const FieldType& type, const Json& j, void* dst, const std::string& place) override;
  bool readRef(const FieldType& type, const Json& j, void* dst, const std::string& place);
  bool readObjectHeader(const Json& o, const std::string& place, SceneObject& obj);

  Engine& engine_;
  Scene& scene_;
  std::unordered_map<std::string, SceneObject*> byId_;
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

bool Builder::build(const Json& root, std::vector<SceneObject*>& roots, std::string& error) {
  const Json& objects = root["objects"];
  std::vector<SceneObject*> made;
  made.reserve(objects.size());
  auto bail = [&] {
    for (SceneObject* o : made) scene_.destroyNow(*o);
    error = error_;
    return false;
  };
  static const char* kObjectKeys[] = {"id",       "name",     "tag",   "active",    "parent",
                                      "position", "rotation", "scale", "components"};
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
    SceneObject& obj = isRoot ? *presetRoot_ : scene_.createObject(name);
    if (isRoot) {
      rootTaken_ = true;
      obj.setName(name);
    }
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
      Component* made_c = made[i]->addComponent(type->create(), type);
      pending.push_back(Pending{made_c, type, &c, cplace});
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
      if (!read(*f->type, it.value(), f->address(self), p.place + "." + it.key())) return bail();
    }
  }
  for (SceneObject* o : made)
    if (!o->parent()) roots.push_back(o);
  return true;
}

}  // namespace

bool SceneData::build(Engine& engine, Scene& scene, std::vector<SceneObject*>& roots, std::string& error,
                      SceneObject* presetRoot) const {
  Builder builder(engine, scene, displayPath_, presetRoot);
  return builder.build(impl_->root, roots, error);
}

}  // namespace fb
