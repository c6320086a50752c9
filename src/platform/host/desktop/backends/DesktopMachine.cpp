// The desktop's answers to Machine (see platform/services/Machine.h).
#include <filesystem>
#include <system_error>

#include "platform/services/Machine.h"
#include "platform/text/Localization.h"

namespace fb {

std::string Machine::executableFolder() {
  std::error_code ec;
  // Linux links this path to the running binary, so the answer does not depend on the working
  // directory. With the error code a failed read does not throw but gives an empty string.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

bool Machine::workerThreads() { return true; }

std::vector<std::string> Machine::preferredLanguages() { return Localization::desktopLocales(); }

bool Machine::prefersReducedMotion() { return false; }

}  // namespace fb
