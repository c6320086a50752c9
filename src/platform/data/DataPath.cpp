#include "platform/data/DataPath.h"

namespace fb {

bool DataPath::isInside(const std::string& relative) {
  if (relative.empty() || relative.front() == '/') return false;
  if (relative.find_first_of(std::string("\\\0", 2)) != std::string::npos) return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (relative.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool DataPath::isSceneName(const std::string& name) {
  return isInside(name) && name != "." && name.find('/') == std::string::npos;
}

}  // namespace fb
