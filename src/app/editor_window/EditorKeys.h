#pragma once
#include <optional>
#include <string>

#include "app/editor_window/EditorAction.h"
#include "platform/host/KeyChord.h"

// The editor's keys: one table for the window's keys and an input script's "key" lines
// ("ctrl+z", "delete", "f6"), so both reach the same actions.
class EditorKeys {
 public:
  using Chord = fb::KeyChord;

  // "ctrl+shift+z" as a chord; none for a name that is no key.
  static std::optional<Chord> parse(const std::string& name) { return Chord::parse(name); }
  // What a chord does while editing and while playing.
  static EditorAction::Kind editing(const Chord& chord);
  static EditorAction::Kind playing(const Chord& chord);
  // Every chord the table knows, for the window to poll: null-terminated by key 0.
  static const Chord* all();
  // The keys' one-line help for the window.
  static const char* help();
};
