/*
 * Fills a described struct from the members of one JSON object by matching keys to field names.
 * load reads the text and passes it to parseText, which has one FieldReader convert the values.
 * The first failure ends the work, and fields read before it stay written in out.
 */
#include "platform/data/StructFile.h"

#include <nlohmann/json.hpp>

#include "platform/data/FieldReader.h"
#include "platform/services/DataError.h"
#include "platform/services/RegularFile.h"

namespace fb {

namespace {

std::string fieldNames(const FieldType& type) {
  std::string names;
  for (const FieldInfo& f : *type.fields) names += (names.empty() ? "" : ", ") + f.name;
  return names;
}

}  // namespace

bool StructFile::load(const std::string& fullPath, const std::string& displayPath, const FieldType& type, void* out,
                      std::string& error) {
  std::string text, what;
  if (!RegularFile::read(fullPath, RegularFile::kMaxDataBytes, text, what)) {
    error = DataError{displayPath, "", what}.text();
    return false;
  }
  return parseText(text, displayPath, type, out, error);
}

bool StructFile::parseText(const std::string& text, const std::string& displayPath, const FieldType& type, void* out,
                           std::string& error) {
  nlohmann::json root;
  if (!FieldReader::parseJson(text, displayPath, root, error)) return false;
  if (!root.is_object()) {
    error = DataError{displayPath, "", "expected an object with " + fieldNames(type)}.text();
    return false;
  }
  FieldReader reader(displayPath);
  // The loop follows the file's keys, not the struct's fields, so a field the file leaves out
  // keeps the value out already had.
  for (auto it = root.begin(); it != root.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : *type.fields)
      if (f.name == it.key()) field = &f;
    if (!field) {
      error = DataError{displayPath, it.key(), "unknown key (expected " + fieldNames(type) + ")"}.text();
      return false;
    }
    // out must point to the struct that type describes, since the field's address is worked out
    // from an untyped pointer.
    if (!reader.read(*field->type, it.value(), field->address(out), it.key())) {
      error = reader.error();
      return false;
    }
  }
  return true;
}

}  // namespace fb
