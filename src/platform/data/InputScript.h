#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/math/Math.h"

namespace fb {

class DataHost;

// A recorded or hand-written input script: JSON Lines of pointer events, button clicks and
// a quit, each on a frame counted from 0 at process start. A window also takes key presses
// ("key": "f5", "ctrl+z"), and the level editor its own named actions ("action": NAME,
// "value": TEXT); a headless run takes neither.
class InputScript {
 public:
  enum class Kind { Down, Move, Up, Click, Quit, Key, Action };
  struct Event {
    int64_t frame = 0;
    Kind kind = Kind::Move;
    Vec2 position{0.0f};
    bool hasPosition = false;
    std::string button;  // Click: the button's object name; Key: the keys; Action: its name
    std::string value;   // Action: what it acts on, when it needs one
    int line = 0;
  };
  // Takes a Key or Action event; false with the reason when it cannot be done.
  using CommandHandler = std::function<bool(const Event& event, std::string& why)>;
  void setCommandHandler(CommandHandler handler) { commands_ = std::move(handler); }

  static std::unique_ptr<InputScript> load(const std::string& path, std::string& error);
  static std::unique_ptr<InputScript> fromText(const std::string& text, const std::string& displayPath,
                                               std::string& error);

  // Feeds this frame's events to the engine's input. False, with the reason, when a click
  // names no button that is shown and accepting presses: a replay out of step must stop.
  bool apply(DataHost& engine, int64_t frame, std::string& error);
  bool finished() const { return next_ >= events_.size() && pendingRelease_.empty(); }

 private:
  bool command(const Event& e, int64_t frame, std::string& error);

  std::string path_;
  std::vector<Event> events_;
  CommandHandler commands_;
  size_t next_ = 0;
  std::string pendingRelease_;
  Vec2 releaseAt_{0.0f};
  int64_t releaseFrame_ = -1;
};

}  // namespace fb
