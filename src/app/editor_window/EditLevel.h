#pragma once
#include <functional>
#include <string>

#include "platform/EngineInternal.h"

struct CommandLine;
namespace fb {
class Engine;
class InputScript;
}  // namespace fb

// `frostbeam --edit LEVEL` on an engine the game's components are registered with and its
// build list loaded: opens the level (a new one from a starting track when the file is not
// there yet), then runs the editor's window until it closes. Returns the exit status.
// `beforePlayFrame`, if given, runs before each frame of a play (--autoplay's hand).
// `firstLevel` says whether the level at a path under the data folder is one of the first
// of the game's playing order, whose tighter spacing the editor then checks.
int editLevel(fb::Engine& engine, const CommandLine& options, fb::InputScript* script,
              const std::function<void(fb::Engine&)>& beforePlayFrame,
              const std::function<bool(const std::string&)>& firstLevel);
