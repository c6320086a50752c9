/*
 * Turns a written key name into a GLFW key code with ctrl and shift flags. The name is lowered and
 * its modifier prefixes are stripped, then the rest is tried as a single letter or digit, as a
 * function key and last against the table of named keys. Whatever fits none of these gives
 * nullopt, so a returned chord has its key set.
 */
#include "platform/host/KeyChord.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace fb {
namespace {

struct Named {
  const char* name;
  int key;
};

constexpr Named kNamedKeys[] = {
    {"delete", GLFW_KEY_DELETE}, {"backspace", GLFW_KEY_BACKSPACE},
    {"escape", GLFW_KEY_ESCAPE}, {"esc", GLFW_KEY_ESCAPE},
    {"tab", GLFW_KEY_TAB},       {"enter", GLFW_KEY_ENTER},
    {"space", GLFW_KEY_SPACE},   {"minus", GLFW_KEY_MINUS},
    {"plus", GLFW_KEY_EQUAL},
};

// F1 to F25: GLFW's function keys.
constexpr int kFunctionKeys = 25;

}  // namespace

std::optional<KeyChord> KeyChord::parse(const std::string& name) {
  std::string rest;
  for (char c : name) rest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  KeyChord chord;
  for (;;) {
    // Prefixes may come in either order or repeat; "ctrl+" alone leaves an empty rest, which
    // matches nothing below.
    if (rest.rfind("ctrl+", 0) == 0) {
      chord.ctrl = true;
      rest.erase(0, 5);
    } else if (rest.rfind("shift+", 0) == 0) {
      chord.shift = true;
      rest.erase(0, 6);
    } else {
      break;
    }
  }
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
    chord.key = std::toupper(static_cast<unsigned char>(rest[0]));  // GLFW's letters and digits are ASCII
    return chord;
  }
  // A lone "f" was taken as a letter above. At most two digits reach stoi, so it cannot overflow:
  // "f5" gives GLFW_KEY_F1 + 4, "f26" gives none.
  if (rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'f' &&
      std::all_of(rest.begin() + 1, rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    const int n = std::stoi(rest.substr(1));
    if (n < 1 || n > kFunctionKeys) return std::nullopt;
    chord.key = GLFW_KEY_F1 + n - 1;
    return chord;
  }
  for (const Named& named : kNamedKeys) {
    if (rest == named.name) {
      chord.key = named.key;
      return chord;
    }
  }
  return std::nullopt;
}

}  // namespace fb
