#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fb {

// Appends JSON tokens to a caller-owned buffer, so that a writer that reuses its buffer
// line after line allocates nothing once the buffer has grown to its working size.
class JsonText {
 public:
  // Quoted and escaped. Bytes that are not valid UTF-8 become U+FFFD, so a stray byte in a
  // key or a log text never makes the whole line unreadable to a strict JSON parser.
  static void appendString(std::string& out, std::string_view text);

  static void appendInt(std::string& out, std::int64_t value);

  // Rounded to 6 decimals with trailing zeros trimmed ("0.016667", "1", "2.5"); a value that
  // rounds to zero prints "0", never "-0". Not-a-number and infinities print null, which is
  // the only JSON that can stand for them. printf's fixed notation is exactly rounded on
  // every C library we ship on, so the text is the same across runs and platforms.
  static void appendNumber(std::string& out, double value);

  static void appendBool(std::string& out, bool value);
  static void appendNull(std::string& out);
};

}  // namespace fb
