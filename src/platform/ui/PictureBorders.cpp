/*
 * Reads the nine-slice borders from a file into a map by picture name, checking each entry on the
 * way. The load is all or nothing: the first bad entry empties the map and fills the error, so
 * find then gives null for every name until a later load succeeds.
 */
#include "platform/ui/PictureBorders.h"

#include <filesystem>

#include "platform/data/StructFile.h"
#include "platform/ui/PictureCatalog.h"

namespace fb {

bool PictureBorders::load(const std::string& fullPath, const std::string& displayPath, std::string& error) {
  // Cleared before anything can fail, so a second load never mixes with the first.
  borders_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(fullPath), ec)) return true;
  File file;
  if (!StructFile::load(fullPath, displayPath, fieldTypeOf<File>(), &file, error)) return false;
  for (size_t i = 0; i < file.pictures.size(); ++i) {
    const Entry& e = file.pictures[i];
    const std::string place = displayPath + ": pictures[" + std::to_string(i) + "]";
    if (!PictureCatalog::isPlainName(e.name)) {
      error = place + ".name: expected a picture name (letters, digits, spaces, '-', '_', '.'), got \"" + e.name + "\"";
      borders_.clear();
      return false;
    }
    for (int side = 0; side < 4; ++side) {
      const float v = e.border[side];
      // The negated range test also refuses NaN.
      if (!(v >= 0.0f && v <= static_cast<float>(PictureCatalog::kMaxSide))) {
        error = place + ".border[" + std::to_string(side) + "]: expected pixels from 0 to " +
                std::to_string(PictureCatalog::kMaxSide);
        borders_.clear();
        return false;
      }
    }
    // emplace leaves an existing entry alone and says so, which is how a repeated name is noticed.
    if (!borders_.emplace(e.name, e.border).second) {
      error = place + ".name: \"" + e.name + "\" is given a border twice";
      borders_.clear();
      return false;
    }
  }
  return true;
}

const Vec4* PictureBorders::find(const std::string& name) const {
  const auto it = borders_.find(name);
  // The pointer leads into the map and holds only until the next load.
  return it == borders_.end() ? nullptr : &it->second;
}

}  // namespace fb
