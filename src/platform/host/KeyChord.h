#pragma once
#include <optional>
#include <string>

namespace fb {

// A key with the modifiers held down with it, as an input script names it ("ctrl+z",
// "shift+ctrl+z", "delete", "f5", "q"): the one reading of key names for every window that
// takes keys from a script, the game's and the level editor's alike.
struct KeyChord {
  int key = 0;  // GLFW's key code
  bool ctrl = false;
  bool shift = false;
  bool operator==(const KeyChord&) const = default;

  // The chord a name stands for, in any case, modifiers first; none for a name that is no key.
  static std::optional<KeyChord> parse(const std::string& name);
};

}  // namespace fb
