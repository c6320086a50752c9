#pragma once
#include <string>

#include "platform/EngineInternal.h"
#include "platform/object/FieldType.h"

namespace fb {

// Reads a file whose top level is one JSON object with the fields of a described struct,
// each optional, as shared settings files are (animation controllers, for one).
class StructFile {
 public:
  // False with one line "FILE: place: what was expected" in error; out is then unusable.
  static bool load(const std::string& fullPath, const std::string& displayPath, const FieldType& type, void* out,
                   std::string& error);
  static bool parseText(const std::string& text, const std::string& displayPath, const FieldType& type, void* out,
                        std::string& error);
};

}  // namespace fb
