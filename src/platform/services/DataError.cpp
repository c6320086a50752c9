#include "platform/services/DataError.h"

namespace fb {

std::string DataError::text() const {
  if (line > 0) return where + ":" + std::to_string(line) + ": " + what;
  if (place.empty()) return where + ": " + what;
  return where + ": " + place + ": " + what;
}

}  // namespace fb
