#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/EngineInternal.h"
#include "platform/object/FieldType.h"
#include "platform/services/DataError.h"

namespace fb {

// Fills registered field values from JSON, naming the file and the place in every error.
// References and templates need a scene to resolve them: a reader that has one (the scene
// loader) handles them; elsewhere (shared animation controllers) they are refused.
class FieldReader {
 public:
  explicit FieldReader(std::string file) : file_(std::move(file)) {}
  virtual ~FieldReader() = default;

  bool read(const FieldType& type, const nlohmann::json& j, void* dst, const std::string& place);
  // One registered field of the object at owner, held to the field's range.
  bool readField(const FieldInfo& field, const nlohmann::json& j, void* owner, const std::string& place);
  const std::string& error() const { return error_; }

  // Parses a whole file's text; a malformed one is reported with its line and column.
  static bool parseJson(const std::string& text, const std::string& displayPath, nlohmann::json& out,
                        std::string& error);

 protected:
  bool fail(const std::string& place, const std::string& what) {
    error_ = DataError{file_, place, what}.text();
    return false;
  }
  bool readFloat(const nlohmann::json& j, const std::string& place, float& out);
  bool readFloats(const nlohmann::json& j, const std::string& place, float* out, int n);
  virtual bool readReference(const FieldType& type, const nlohmann::json& j, void* dst, const std::string& place);

  std::string file_;
  std::string error_;

 private:
  bool readInt(const nlohmann::json& j, const std::string& place, int& out);
  bool readColor(const nlohmann::json& j, const std::string& place, Color& out);
  bool checkColour(const FieldInfo& field, const void* dst, const std::string& place);
  bool readEnum(const FieldType& type, const nlohmann::json& j, void* dst, const std::string& place);
  bool readArgument(const nlohmann::json& j, MethodArgument& out, const std::string& place);
  bool readStruct(const FieldType& type, const nlohmann::json& j, void* dst, const std::string& place);
};

}  // namespace fb
