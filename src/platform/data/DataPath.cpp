/*
 * Judges paths from data by their text alone, and looks at the disk only to suggest a name for a
 * file that was not found.
 */
#include "platform/data/DataPath.h"

#include <algorithm>
#include <filesystem>

#include "platform/text/NearestNames.h"

namespace fb {

bool DataPath::isInside(const std::string& relative) {
  if (relative.empty() || relative.front() == '/') return false;
  // The explicit length 2 keeps the NUL in the search set; without it the string would end after
  // the backslash.
  if (relative.find_first_of(std::string("\\\0", 2)) != std::string::npos) return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    // Compares whole pieces: "a/../b" is refused at its second piece, while "a..b" passes.
    if (relative.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool DataPath::isSceneName(const std::string& name) {
  return isInside(name) && name != "." && name.find('/') == std::string::npos;
}

std::string DataPath::nearestFileHint(const std::string& dataRoot, const std::string& relative) {
  namespace fs = std::filesystem;
  const fs::path wanted(relative);
  // symlink_status does not follow links, so a link whose target is missing still counts as
  // present.
  std::error_code ec;
  // A name that is there, as a file or a link, failed for another reason than a typo.
  if (fs::symlink_status(fs::path(dataRoot) / wanted, ec).type() != fs::file_type::not_found) return {};
  std::vector<std::string> files;
  for (fs::directory_iterator it(fs::path(dataRoot) / wanted.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code kind;
    if (it->path().extension() == wanted.extension() && !fs::is_directory(it->path(), kind))
      files.push_back((wanted.parent_path() / it->path().filename()).generic_string());
  }
  // Directory order is unspecified; sorting gives the same hint on each system.
  std::sort(files.begin(), files.end());
  const std::string hint =
      NearestNames::hint(relative, files, NearestNames::kMost, NearestNames::reach(wanted.stem().string()));
  return hint.empty() ? "" : "; " + hint;
}

}  // namespace fb
