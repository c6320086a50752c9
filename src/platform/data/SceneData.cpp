#include "platform/data/SceneData.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/data/TypeRegistry.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

namespace fb {

using Json = nlohmann::json;

struct SceneData::Impl {
  Json root;
};

namespace {

// A person fixing the file looks for a line and a column, not a byte offset. The parser
// counts bytes from 1 and points at the byte it stopped on.
std::string lineAndColumn(const std::string& text, size_t byte) {
  const size_t upto = std::min(byte == 0 ? size_t{1} : byte, text.size() + 1);
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i + 1 < upto; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(upto - lineStart);
}

}  // namespace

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
  data->impl_->root = Json::parse(text, nullptr, false);
  if (data->impl_->root.is_discarded()) {
    // Re-parse with exceptions on only to learn where it broke.
    try {
      const Json again = Json::parse(text);
      (void)again;
    } catch (const Json::parse_error& e) {
      error = displayPath + ": " + lineAndColumn(text, e.byte) + ": malformed JSON";
      return nullptr;
    }
    error = displayPath + ": malformed JSON";
    return nullptr;
  }
  if (!data->impl_->root.is_object() || !data->impl_->root.contains("objects") ||
      !data->impl_->root["objects"].is_array()) {
    error = displayPath + ": expected an object with an \"objects\" array";
    return nullptr;
  }
  return data;
}

namespace {

class Builder {
 public:
  Builder(Engine& engine, Scene& scene, const std::string& file, SceneObject* presetRoot)
      : engine_(engine), scene_(scene), file_(file), presetRoot_(presetRoot) {}

  bool build(const Json& root, std::vector<SceneObject*>& roots, std::string& error);

 private:
  bool fail(const std::string& place, const std::string& what) {
    error_ = file_ + ": " + place + ": " + what;
    return false;
  }
  bool readVec(const Json& j, const std::string& place, float* out, int n);
  bool readValue(const FieldType& type, const Json& j, void* dst, const std::string& place);
  bool readRef(const FieldType& type, const Json& j, void* dst, const std::string& place);
  bool readObjectHeader(const Json& o, const std::string& place, SceneObject& obj);

  Engine& engine_;
  Scene& scene_;
  const std::string& file_;
  std::string error_;
  std::unordered_map<std::string, SceneObject*> byId_;
  // A template's root exists before its file is built, so templates may name each other.
  SceneObject* presetRoot_ = nullptr;
  bool rootTaken_ = false;
};

bool Builder::readVec(const Json& j, const std::string& place, float* out, int n) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    return fail(place, "expected an array of " + std::to_string(n) + " numbers");
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return fail(place + "[" + std::to_string(i) + "]", "expected a number");
    out[i] = j[i].get<float>();
  }
  return true;
}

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
    if (!wanted) return fail(place + ".component", "unknown component type \"" + j["component"].get<std::string>() + "\"");
  }
  for (const auto& c : target->components()) {
    if (wanted && c->type() != wanted) continue;
    if (!type.isTarget(c.get())) continue;
    ref->reset(c.get());
    return true;
  }
  return fail(place, "object \"" + id + "\" has no component of the expected type");
}

bool Builder::readValue(const FieldType& type, const Json& j, void* dst, const std::string& place) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) return fail(place, "expected true or false");
      *static_cast<bool*>(dst) = j.get<bool>();
      return true;
    case FieldKind::Int: {
      if (!j.is_number_integer()) return fail(place, "expected a whole number");
      // Wider numbers would wrap silently into a plainly wrong value.
      const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                               : j.get<int64_t>() >= INT_MIN && j.get<int64_t>() <= INT_MAX;
      if (!fits) return fail(place, "expected a whole number from -2147483648 to 2147483647");
      *static_cast<int*>(dst) = static_cast<int>(j.get<int64_t>());
      return true;
    }
    case FieldKind::Float:
      if (!j.is_number()) return fail(place, "expected a number");
      *static_cast<float*>(dst) = j.get<float>();
      return true;
    case FieldKind::Double:
      if (!j.is_number()) return fail(place, "expected a number");
      *static_cast<double*>(dst) = j.get<double>();
      return true;
    case FieldKind::String:
      if (!j.is_string()) return fail(place, "expected a string");
      *static_cast<std::string*>(dst) = j.get<std::string>();
      return true;
    case FieldKind::Vec2: return readVec(j, place, &static_cast<Vec2*>(dst)->x, 2);
    case FieldKind::Vec3: return readVec(j, place, &static_cast<Vec3*>(dst)->x, 3);
    case FieldKind::Color: {
      // Colours may leave out the alpha.
      if (j.is_array() && j.size() == 3) {
        static_cast<Color*>(dst)->a = 1.0f;
        return readVec(j, place, &static_cast<Color*>(dst)->x, 3);
      }
      return readVec(j, place, &static_cast<Color*>(dst)->x, 4);
    }
    case FieldKind::Enum: {
      if (j.is_string()) {
        const std::string name = j.get<std::string>();
        for (size_t i = 0; i < type.enumNames.size(); ++i)
          if (type.enumNames[i] == name) {
            *static_cast<int*>(dst) = static_cast<int>(i);
            return true;
          }
      }
      std::string names;
      for (const auto& n : type.enumNames) names += (names.empty() ? "" : ", ") + n;
      return fail(place, "expected one of " + names);
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: return readRef(type, j, dst, place);
    case FieldKind::Prefab: {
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
    case FieldKind::List: {
      if (!j.is_array()) return fail(place, "expected an array");
      type.list.resize(dst, j.size());
      for (size_t i = 0; i < j.size(); ++i)
        if (!readValue(*type.element, j[i], type.list.at(dst, i), place + "[" + std::to_string(i) + "]")) return false;
      return true;
    }
    case FieldKind::Struct: {
      if (!j.is_object()) return fail(place, "expected an object");
      for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = nullptr;
        for (const FieldInfo& candidate : *type.fields)
          if (candidate.name == it.key()) f = &candidate;
        if (!f) return fail(place + "." + it.key(), "unknown field");
        if (!readValue(*f->type, it.value(), f->address(dst), place + "." + it.key())) return false;
      }
      return true;
    }
  }
  return fail(place, "unsupported field");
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
    if (!readVec(o["position"], place + ".position", &v.x, 3)) return false;
    obj.setLocalPosition(v);
  }
  if (o.contains("rotation")) {
    if (!readVec(o["rotation"], place + ".rotation", &v.x, 3)) return false;
    obj.setLocalEulerAngles(v);
  }
  if (o.contains("scale")) {
    if (!readVec(o["scale"], place + ".scale", &v.x, 3)) return false;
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
  static const char* kObjectKeys[] = {"id", "name", "tag", "active", "parent", "position", "rotation", "scale", "components"};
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
      if (!readValue(*f->type, it.value(), f->address(self), p.place + "." + it.key())) return bail();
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
