// The browser's answers to Machine (see platform/services/Machine.h).
#include "platform/host/web/BrowserPreferences.h"
#include "platform/services/Machine.h"

namespace fb {

// In the browser the program sits at the root of its own file system, its data packed into
// /data beside it.
std::string Machine::executableFolder() { return "/"; }

bool Machine::workerThreads() {
  // A browser build without shared memory has no worker threads.
#ifdef __EMSCRIPTEN_PTHREADS__
  return true;
#else
  return false;
#endif
}

std::vector<std::string> Machine::preferredLanguages() { return browserLanguages(); }

bool Machine::prefersReducedMotion() { return browserPrefersReducedMotion(); }

}  // namespace fb
