#pragma once
#include <string>
#include <string_view>

namespace fb {

// The one shape in which the engine reports bad data, whether a loader refuses a file or a
// component meets a fault at run time: where it is (a file, or the component that met it),
// the place inside it, and what was expected there. The text is the one line that players,
// level designers and tools read, so every report is made through here and its form stays
// put: "where: place: what", with the place left out when the whole of `where` is meant.
// Line-numbered files (JSON Lines) name their line as compilers do: "where:12: what".
struct DataError {
  std::string where;
  std::string place;
  std::string what;
  int line = 0;

  // One line whatever the values in it hold: control characters (a newline in a name
  // from a file) are written as escapes (\n, \t, \x01).
  std::string text() const;

  // The same escaping for any line the game prints.
  static std::string printable(std::string_view line);
};

}  // namespace fb
