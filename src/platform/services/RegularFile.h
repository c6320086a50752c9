#pragma once

#include <cstddef>
#include <string>

namespace fb {

// Reads whole files the game depends on, with two guards: only a regular file is read (a
// named pipe or a device put where a data file belongs would hang the game, or feed it
// without end), and no file is read past a size limit. The limits are generous: the
// largest shipped data file is a few tens of kilobytes, a recorded hour of play about
// 15 MB.
class RegularFile {
 public:
  // Scene, template, level, build-list, animation and picture-list files, and fonts.
  static constexpr std::size_t kMaxDataBytes = std::size_t{16} << 20;
  // Input scripts (--input), which a long recorded session makes large.
  static constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;

  enum class Kinds {
    RegularOnly,  // every file the game finds by itself
    AlsoStreams,  // a file the player names on the command line: a pipe is theirs to give
  };

  // The whole file into out. False with what is wrong as a phrase that follows the file's
  // name ("is a named pipe, not a regular file"); out is then empty.
  static bool read(const std::string& path, std::size_t limit, std::string& out, std::string& what,
                   Kinds kinds = Kinds::RegularOnly);

  // What a file of this st_mode is, when it is not a regular file ("a named pipe"); empty
  // for a regular file.
  static std::string otherKind(unsigned mode);
  // "16 MB" for a limit.
  static std::string sizeText(std::size_t bytes);
};

}  // namespace fb
