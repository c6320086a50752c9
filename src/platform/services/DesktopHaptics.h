#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/HapticsLibrary.h"

namespace fb {

class Log;
class TraceWriter;

// A desktop cannot vibrate: each haptic becomes a "haptic" trace event with its kind's member
// name, and a debug log line. The engine does not know the game's enumeration, so the names
// come from the game: a table indexed by the kind's number, or a naming function. A kind with
// no name is written as its number.
class DesktopHaptics final : public HapticsLibrary {
 public:
  using KindNames = std::vector<std::string>;
  using KindNamer = std::function<std::string(int)>;

  // The trace writer and the log must outlive the library.
  DesktopHaptics(TraceWriter& trace, Log& log, KindNames names);
  DesktopHaptics(TraceWriter& trace, Log& log, KindNamer namer);

  void play(int kind) override;

 private:
  const std::string& nameOf(int kind);

  TraceWriter& trace_;
  Log& log_;
  KindNames names_;
  KindNamer namer_;
  // Reused between calls so a steady stream of haptics allocates nothing.
  std::string scratch_;
  std::string line_;
};

}  // namespace fb
