#include "platform/data/FieldReader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <sstream>

#include "platform/object/MethodArgument.h"
#include "platform/services/DataError.h"

namespace fb {

using Json = nlohmann::json;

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

// Reads nothing; remembers where the parser gave up and whether a value was out of range.
class ErrorFinder : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) override {
    outOfRange = dynamic_cast<const nlohmann::detail::out_of_range*>(&e) != nullptr;
    message = e.what();
    // The parser stops on the last byte of a number it cannot hold; point at its first.
    position = outOfRange && token.size() < at ? at - token.size() + 1 : at;
    return false;
  }

  size_t position = 0;
  bool outOfRange = false;
  std::string message;  // the parser's own words
};

// The parser's names of tokens, as a person reads them.
std::string tokenName(const std::string& token) {
  if (token == "number literal") return "a number";
  if (token == "string literal") return "a string";
  if (token == "end of input") return "the end of the file";
  if (token == "'[', '{', or a literal") return "a value";
  return token;
}

// What the parser expected and what it met, from its message ("syntax error while parsing
// array - unexpected '{'; expected ']'"), in the words of the data files: ", expected ','
// or ']' after an element, got '{'". Empty when the message has no such parts.
std::string expectedToken(const std::string& message) {
  const std::string marker = "while parsing ";
  const size_t at = message.find(marker);
  if (at == std::string::npos) return {};
  const size_t dash = message.find(" - ", at);
  if (dash == std::string::npos) return {};
  const std::string context = message.substr(at + marker.size(), dash - at - marker.size());
  const std::string rest = message.substr(dash + 3);
  const std::string unexpected = "unexpected ";
  const size_t semi = rest.find("; expected ");
  if (rest.rfind(unexpected, 0) != 0 || semi == std::string::npos) return ": " + rest;
  const std::string got = tokenName(rest.substr(unexpected.size(), semi - unexpected.size()));
  const std::string wanted = rest.substr(semi + 11);
  std::string expected;
  if (context == "array" && wanted == "']'") {
    expected = "',' or ']' after an array's element";
  } else if (context == "object" && wanted == "'}'") {
    expected = "',' or '}' after an object's member";
  } else if (context == "object key") {
    expected = "a key in double quotes";
  } else if (context == "object separator") {
    expected = "':' after a key";
  } else if (wanted == "end of input") {
    expected = "the end of the file after the top-level value";
  } else {
    expected = tokenName(wanted);
  }
  std::string text = ": expected " + expected + ", got " + got;
  // The slip that makes most of these: a comma left before a closing bracket.
  if ((context == "value" || context == "object key") && (got == "']'" || got == "'}'"))
    text += " (a comma before it?)";
  return text;
}

}  // namespace

bool FieldReader::parseJson(const std::string& text, const std::string& displayPath, Json& out, std::string& error) {
  // The parser takes a NUL byte for the end of the text and would quietly drop the rest.
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    error = DataError{displayPath, lineAndColumn(text, nul + 1), "a NUL byte cannot appear in a data file"}.text();
    return false;
  }
  out = Json::parse(text, nullptr, false);
  if (!out.is_discarded()) return true;
  // Parse again, without building anything, only to learn where and why it broke: a number
  // too large for a double is refused as well, by an error of another kind than a syntax error.
  ErrorFinder finder;
  Json::sax_parse(text, &finder, nlohmann::json::input_format_t::json, true, false);
  const std::string what = finder.outOfRange ? "number out of range" : "malformed JSON" + expectedToken(finder.message);
  error = DataError{displayPath, lineAndColumn(text, finder.position), what}.text();
  return false;
}

bool FieldReader::readFloats(const Json& j, const std::string& place, float* out, int n) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    return fail(place, "expected an array of " + std::to_string(n) + " numbers");
  for (int i = 0; i < n; ++i) {
    if (!readFloat(j[i], place + "[" + std::to_string(i) + "]", out[i])) return false;
  }
  return true;
}

bool FieldReader::readFloat(const Json& j, const std::string& place, float& out) {
  if (!j.is_number()) return fail(place, "expected a number");
  // Converting a double beyond a float's range is undefined, and an infinity would poison
  // every sum it enters.
  const double value = j.get<double>();
  if (!(std::fabs(value) <= static_cast<double>(FLT_MAX)))
    return fail(place, "expected a number from -3.4e38 to 3.4e38");
  out = static_cast<float>(value);
  return true;
}

// Integers only: 2.0 is parsed as a floating number and refused. The unsigned case is compared on
// its own because 18446744073709551615 read as int64_t would be -1 and pass the range check.
bool FieldReader::readInt(const Json& j, const std::string& place, int& out) {
  if (!j.is_number_integer()) return fail(place, "expected a whole number");
  // Wider numbers would wrap silently into a plainly wrong value.
  const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                           : j.get<int64_t>() >= INT_MIN && j.get<int64_t>() <= INT_MAX;
  if (!fits) return fail(place, "expected a whole number from -2147483648 to 2147483647");
  out = static_cast<int>(j.get<int64_t>());
  return true;
}

bool FieldReader::readColor(const Json& j, const std::string& place, Color& out) {
  // A lone number fills every channel (an alpha key reads it from x); three numbers leave
  // the alpha at 1.
  if (j.is_number()) {
    float value = 0.0f;
    if (!readFloat(j, place, value)) return false;
    out = Color(value);
    return true;
  }
  if (j.is_array() && j.size() == 3) {
    out.a = 1.0f;
    return readFloats(j, place, &out.x, 3);
  }
  if (j.is_array() && j.size() == 4) return readFloats(j, place, &out.x, 4);
  return fail(place, "expected a number or an array of 3 or 4 numbers");
}

// The position of a name in enumNames is the stored value: with names Idle and Run, "Run" stores
// 1. Writing through int* is valid because fieldTypeOf admits only enums of int's size. Numbers
// are refused, even ones in range.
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
    if (!readField(*field, it.value(), dst, place + "." + it.key())) return false;
  }
  return true;
}

bool FieldReader::readArgument(const Json& j, MethodArgument& out, const std::string& place) {
  out = MethodArgument{};
  if (j.is_null()) return true;
  if (j.is_number_integer()) {
    if (!readInt(j, place, out.intValue)) return false;
    out.kind = ArgumentKind::Int;
    out.floatValue = static_cast<float>(out.intValue);
    return true;
  }
  if (j.is_number()) {
    out.kind = ArgumentKind::Float;
    out.floatValue = j.get<float>();
    return true;
  }
  if (j.is_string()) {
    out.kind = ArgumentKind::String;
    out.text = j.get<std::string>();
    return true;
  }
  if (j.is_object() && j.contains("ref")) {
    out.kind = ArgumentKind::Object;
    return readReference(fieldTypeOf<Ref<SceneObject>>(), j, &out.object, place);
  }
  return fail(place, "expected a number, a string, {\"ref\": \"ID\"} or null");
}

bool FieldReader::readReference(const FieldType&, const Json&, void*, const std::string& place) {
  return fail(place, "references to scene objects or templates cannot appear here");
}

namespace {

std::string rangeText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

// Channels run from 0 to 1, as the format says; a field that holds four numbers of another
// kind (a border in pixels, a key that moves a position) gives a range of its own.
bool FieldReader::checkColour(const FieldInfo& field, const void* dst, const std::string& place) {
  const FieldRange range = field.range.bounded() ? field.range : FieldRange{0.0, 1.0};
  const auto* channels = static_cast<const float*>(dst);
  for (int i = 0; i < 4; ++i) {
    if (!range.contains(channels[i]))
      return fail(place + "[" + std::to_string(i) + "]",
                  "expected a number from " + rangeText(range.min) + " to " + rangeText(range.max));
  }
  return true;
}

bool FieldReader::readField(const FieldInfo& field, const Json& j, void* owner, const std::string& place) {
  void* dst = field.address(owner);
  if (!read(*field.type, j, dst, place)) return false;
  if (field.type->kind == FieldKind::Colour) return checkColour(field, dst, place);
  if (!field.range.bounded()) return true;
  double value = 0.0;
  const char* what = "a number";
  switch (field.type->kind) {
    case FieldKind::Int:
      value = *static_cast<const int*>(dst);
      what = "a whole number";
      break;
    case FieldKind::Float:
      value = *static_cast<const float*>(dst);
      break;
    case FieldKind::Double:
      value = *static_cast<const double*>(dst);
      break;
    case FieldKind::Vector2:
    case FieldKind::Vector3: {
      // Every axis is held to the same range (the sides of a box).
      const auto* axes = static_cast<const float*>(dst);
      const int n = field.type->kind == FieldKind::Vector2 ? 2 : 3;
      for (int i = 0; i < n; ++i) {
        if (!field.range.contains(axes[i]))
          return fail(place + "[" + std::to_string(i) + "]",
                      "expected a number from " + rangeText(field.range.min) + " to " + rangeText(field.range.max));
      }
      return true;
    }
    default:
      return true;
  }
  if (field.range.contains(value)) return true;
  return fail(place, std::string("expected ") + what + " from " + rangeText(field.range.min) + " to " +
                         rangeText(field.range.max));
}

bool FieldReader::read(const FieldType& type, const Json& j, void* dst, const std::string& place) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) return fail(place, "expected true or false");
      *static_cast<bool*>(dst) = j.get<bool>();
      return true;
    case FieldKind::Int:
      return readInt(j, place, *static_cast<int*>(dst));
    case FieldKind::Float:
      return readFloat(j, place, *static_cast<float*>(dst));
    case FieldKind::Double:
      if (!j.is_number()) return fail(place, "expected a number");
      *static_cast<double*>(dst) = j.get<double>();
      return true;
    case FieldKind::String:
      if (!j.is_string()) return fail(place, "expected a string");
      *static_cast<std::string*>(dst) = j.get<std::string>();
      return true;
    case FieldKind::Vector2:
      return readFloats(j, place, &static_cast<Vec2*>(dst)->x, 2);
    case FieldKind::Vector3:
      return readFloats(j, place, &static_cast<Vec3*>(dst)->x, 3);
    case FieldKind::Colour:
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
    case FieldKind::Argument:
      return readArgument(j, *static_cast<MethodArgument*>(dst), place);
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::Prefab:
      return readReference(type, j, dst, place);
  }
  return fail(place, "unsupported field");
}

}  // namespace fb
