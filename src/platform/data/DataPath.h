#pragma once
#include <string>

#include "platform/EngineInternal.h"

namespace fb {

// A path that data or the command line names, relative to the game's data folder. Such a
// path joins the folder's own path, so it must stay inside it: no root, no "..", no
// backslash (which some systems take for a separator) and no NUL byte, at which the
// system would cut the name and open another file than the one the data says.
class DataPath {
 public:
  static bool isInside(const std::string& relative);
  // A scene's name in the build list or on the command line: one plain file name, so that
  // "scenes/NAME.json" stays in the scenes folder.
  static bool isSceneName(const std::string& name);
  // For a path that names no file: "; did you mean `templates/box_slider.json`?", from the
  // files of the same folder under dataRoot with the same extension, or "" when none is
  // near (or the file is there and failed to open for another reason).
  static std::string nearestFileHint(const std::string& dataRoot, const std::string& relative);
};

}  // namespace fb
