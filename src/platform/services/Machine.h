#pragma once

#include <string>
#include <vector>

namespace fb {

// What the engine must know of the machine it runs on, where a desktop and a browser answer
// differently. The host's build compiles one answer: host/desktop/backends/DesktopMachine.cpp
// or host/web/backends/BrowserMachine.cpp.
class Machine {
 public:
  // The folder the running binary is in, or empty when the system will not say.
  static std::string executableFolder();
  // Whether a scene may be parsed on a thread of its own while frames go on.
  static bool workerThreads();
  // The languages the player's system asks for, most wanted first (the desktop's locale
  // variables, the browser's navigator.languages).
  static std::vector<std::string> preferredLanguages();
  // Whether the player asked the system for less motion (browsers say; a desktop does not).
  static bool prefersReducedMotion();
};

}  // namespace fb
