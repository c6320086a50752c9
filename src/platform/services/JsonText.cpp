/*
 * Appends JSON strings, numbers and literals to the end of a string without clearing it. Text is
 * checked as UTF-8 while it is copied: plain characters pass, special ones are escaped, and broken
 * bytes are replaced one at a time. Numbers are printed into a stack buffer and tidied there
 * before they are appended. Commas, colons and braces are left to the caller.
 */
#include "platform/services/JsonText.h"

#include <cmath>
#include <cstdio>

namespace fb {

namespace {

// Written as an ASCII escape, so it must be appended as it is and not passed through appendString,
// which would double the backslash.
constexpr std::string_view kReplacementCharacter = "\\ufffd";

// Length of the valid UTF-8 sequence that starts at text[i], or 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  // The usual range of a second byte; some lead bytes narrow it below. After E0 it starts at A0,
  // so E0 9F BF is refused as a longer spelling of a two-byte character.
  unsigned char secondMin = 0x80;
  unsigned char secondMax = 0xBF;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondMin = 0xA0;  // overlong forms
    if (lead == 0xED) secondMax = 0x9F;  // UTF-16 surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondMin = 0x90;  // overlong forms
    if (lead == 0xF4) secondMax = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past the end of a cut-off
  // sequence.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < secondMin || byte(i + 1) > secondMax) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

void appendControlEscape(std::string& out, unsigned char c) {
  switch (c) {
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  static constexpr char hex[] = "0123456789abcdef";
  out += "\\u00";
  out += hex[c >> 4];
  out += hex[c & 0x0F];
}

}  // namespace

void JsonText::appendString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c < 0x20) {
        appendControlEscape(out, c);
      } else {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const std::size_t length = utf8SequenceLength(text, i);
    if (length == 0) {
      out += kReplacementCharacter;
      // Moves on by one byte only, so a valid character right after a bad byte is kept. A text
      // that ends in E2 82 gets two replacements.
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out += '"';
}

void JsonText::appendInt(std::string& out, std::int64_t value) {
  char buffer[24];
  const int n = std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  out.append(buffer, static_cast<std::size_t>(n));
}

void JsonText::appendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    appendNull(out);
    return;
  }
  // %.6f of the largest double needs 316 characters; stay on the stack either way.
  char buffer[352];
  // The fraction is always printed, which makes the trimming below correct: 100 gives
  // "100.000000", and dropping zeros stops at the point, so the zeros of 100 stay.
  int n = std::snprintf(buffer, sizeof buffer, "%.6f", value);
  if (n <= 0 || n >= static_cast<int>(sizeof buffer)) {
    appendNull(out);
    return;
  }
  // A locale set by some library may print a decimal comma; JSON only knows the point.
  for (int k = 0; k < n; ++k) {
    if (buffer[k] != '-' && (buffer[k] < '0' || buffer[k] > '9')) buffer[k] = '.';
  }
  while (buffer[n - 1] == '0') --n;
  // Removes a point left bare: "100." becomes "100", while "2.5" is untouched.
  if (buffer[n - 1] == '.') --n;
  std::string_view text(buffer, static_cast<std::size_t>(n));
  // A small negative such as -0.0000001 prints as "-0.000000" and is trimmed to "-0".
  if (text == "-0") text = "0";
  out.append(text);
}

void JsonText::appendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

void JsonText::appendNull(std::string& out) { out += "null"; }

}  // namespace fb
