/*
 * Builds the text of a data error from its parts and escapes the control bytes in it, byte by
 * byte.
 */
#include "platform/services/DataError.h"

namespace fb {

std::string DataError::text() const {
  // A positive line number wins over place, which is then left out.
  if (line > 0) return printable(where + ":" + std::to_string(line) + ": " + what);
  if (place.empty()) return printable(where + ": " + what);
  return printable(where + ": " + place + ": " + what);
}

std::string DataError::printable(std::string_view line) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(line.size());
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += "\\x";
      // Byte 0x1b has the high digit 1 and the low digit b, so it prints as \x1b.
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace fb
