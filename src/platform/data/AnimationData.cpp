#include "platform/data/AnimationData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/anim/AnimatorController.h"
#include "platform/data/FieldType.h"

namespace fb {
namespace {

using Json = nlohmann::json;

// Fills registered field values from JSON, the way the scene loader does, for the kinds a
// controller holds (no references or templates: a shared controller belongs to no scene).
class FieldReader {
 public:
  explicit FieldReader(const std::string& file) : file_(file) {}

  bool read(const FieldType& type, const Json& j, void* dst, const std::string& place);
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& place, const std::string& what) {
    error_ = file_ + ": " + place + ": " + what;
    return false;
  }
  bool readFloats(const Json& j, const std::string& place, float* out, int n);
  bool readColor(const Json& j, const std::string& place, Color& out);
  bool readEnum(const FieldType& type, const Json& j, void* dst, const std::string& place);
  bool readStruct(const FieldType& type, const Json& j, void* dst, const std::string& place);

  const std::string& file_;
  std::string error_;
};

bool FieldReader::readFloats(const Json& j, const std::string& place, float* out, int n) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    return fail(place, "expected an array of " + std::to_string(n) + " numbers");
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return fail(place + "[" + std::to_string(i) + "]", "expected a number");
    out[i] = j[i].get<float>();
  }
  return true;
}

bool FieldReader::readColor(const Json& j, const std::string& place, Color& out) {
  if (j.is_number()) {
    out = Color(j.get<float>());
    return true;
  }
  if (j.is_array() && j.size() == 3) {
    out.a = 1.0f;
    return readFloats(j, place, &out.x, 3);
  }
  if (j.is_array() && j.size() == 4) return readFloats(j, place, &out.x, 4);
  return fail(place, "expected a number or an array of 3 or 4 numbers");
}

bool FieldReader::readEnum(const FieldType& type, const Json& j, void* dst, const std::string& place) {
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

bool FieldReader::readStruct(const FieldType& type, const Json& j, void* dst, const std::string& place) {
  if (!j.is_object()) return fail(place, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (const FieldInfo& candidate : *type.fields)
      if (candidate.name == it.key()) field = &candidate;
    if (!field) return fail(place + "." + it.key(), "unknown field");
    if (!read(*field->type, it.value(), field->address(dst), place + "." + it.key())) return false;
  }
  return true;
}

bool FieldReader::read(const FieldType& type, const Json& j, void* dst, const std::string& place) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) return fail(place, "expected true or false");
      *static_cast<bool*>(dst) = j.get<bool>();
      return true;
    case FieldKind::Int:
      if (!j.is_number_integer()) return fail(place, "expected a whole number");
      *static_cast<int*>(dst) = j.get<int>();
      return true;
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
    case FieldKind::Vec2:
      return readFloats(j, place, &static_cast<Vec2*>(dst)->x, 2);
    case FieldKind::Vec3:
      return readFloats(j, place, &static_cast<Vec3*>(dst)->x, 3);
    case FieldKind::Color:
      return readColor(j, place, *static_cast<Color*>(dst));
    case FieldKind::Enum:
      return readEnum(type, j, dst, place);
    case FieldKind::List: {
      if (!j.is_array()) return fail(place, "expected an array");
      type.list.resize(dst, j.size());
      for (size_t i = 0; i < j.size(); ++i)
        if (!read(*type.element, j[i], type.list.at(dst, i), place + "[" + std::to_string(i) + "]")) return false;
      return true;
    }
    case FieldKind::Struct:
      return readStruct(type, j, dst, place);
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::Prefab:
      break;
  }
  return fail(place, "references to scene objects or templates cannot appear in a controller file");
}

}  // namespace

bool AnimationData::load(const std::string& fullPath, const std::string& displayPath, AnimatorController& out,
                         std::string& error) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    error = displayPath + ": cannot open the file";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parseText(buffer.str(), displayPath, out, error);
}

bool AnimationData::parseText(const std::string& text, const std::string& displayPath, AnimatorController& out,
                              std::string& error) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    // Parse again with exceptions on only to learn where it broke.
    try {
      const Json again = Json::parse(text);
    } catch (const Json::parse_error& e) {
      error = displayPath + ": byte " + std::to_string(e.byte) + ": malformed JSON";
      return false;
    }
    error = displayPath + ": malformed JSON";
    return false;
  }
  if (!root.is_object()) {
    error = displayPath + ": expected an object with parameters, states, transitions, defaultState";
    return false;
  }
  FieldReader reader(displayPath);
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    bool ok = false;
    if (key == "parameters") {
      ok = reader.read(fieldTypeOf<std::vector<AnimParameter>>(), it.value(), &out.parameters, key);
    } else if (key == "states") {
      ok = reader.read(fieldTypeOf<std::vector<AnimState>>(), it.value(), &out.states, key);
    } else if (key == "transitions") {
      ok = reader.read(fieldTypeOf<std::vector<AnimTransition>>(), it.value(), &out.transitions, key);
    } else if (key == "defaultState") {
      ok = reader.read(fieldTypeOf<std::string>(), it.value(), &out.defaultState, key);
    } else {
      error = displayPath + ": " + key + ": unknown key (expected parameters, states, transitions, defaultState)";
      return false;
    }
    if (!ok) {
      error = reader.error();
      return false;
    }
  }
  const std::string fault = out.firstError();
  if (!fault.empty()) {
    error = displayPath + ": " + fault;
    return false;
  }
  return true;
}

}  // namespace fb
