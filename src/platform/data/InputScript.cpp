/*
 * Turns JSON Lines text into events ordered by frame and plays them into the engine's input.
 * Loading reads the bytes and hands them to the line parser, which gives back either a whole
 * script or null with an error. At run time apply() is called with rising frame numbers: it moves
 * a cursor through the events, sends pointer events to the input, and passes keys and actions to
 * the command handler, which has to be set before such an event comes due. A click is spread over
 * two frames, so a release can still be waiting after the last event has been taken.
 */
#include "platform/data/InputScript.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/data/DataHost.h"
#include "platform/input/ButtonLocator.h"
#include "platform/input/Input.h"
#include "platform/object/TypeRegistry.h"
#include "platform/services/DataError.h"
#include "platform/services/RegularFile.h"

namespace fb {

using Json = nlohmann::json;

namespace {

// Far beyond any screen, yet small enough that a float holds it and arithmetic on it stays finite.
constexpr double kMaxPixel = 1e6;

// Both ends are allowed: 1000000 passes and 1000000.5 does not. The test is made on the double,
// before the value is narrowed to float.
bool isPixel(const Json& j) { return j.is_number() && std::fabs(j.get<double>()) <= kMaxPixel; }

}  // namespace

std::unique_ptr<InputScript> InputScript::load(const std::string& path, std::string& error) {
  // The player names the script, so a pipe will do (--input <(...)); a folder reads as empty,
  // which would pass for a script with nothing in it.
  std::string text, what;
  // The read is capped at kMaxScriptBytes. A failure here has no line to name, so the error
  // carries only the path and the reason.
  if (!RegularFile::read(path, RegularFile::kMaxScriptBytes, text, what, RegularFile::Kinds::AlsoStreams)) {
    error = DataError{path, "", what}.text();
    return nullptr;
  }
  return fromText(text, path, error);
}

// The first bad line ends the load with null, so no half-read script is ever played. Empty text
// gives a script with no events, which is finished from the start.
std::unique_ptr<InputScript> InputScript::fromText(const std::string& text, const std::string& displayPath,
                                                   std::string& error) {
  auto script = std::make_unique<InputScript>();
  script->path_ = displayPath;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    error = DataError{displayPath, "", what, number}.text();
    return nullptr;
  };
  while (std::getline(lines, line)) {
    // Blank lines count too, so the number in an error matches the one an editor shows.
    ++number;
    // The parser would end the line at a NUL byte and quietly drop what follows.
    if (line.find('\0') != std::string::npos) return fail("a NUL byte cannot appear in an input script");
    // The \r lets a blank line of a file with CRLF line ends pass as blank.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line tests for.
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("expected one JSON object");
    // A frame written as 3.0 is refused, because the parser holds it as a floating-point number.
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<int64_t>() < 0)
      return fail("frame: expected a whole number from 0");
    Event e;
    e.frame = j["frame"].get<int64_t>();
    e.line = number;
    // One coordinate without the other is refused, whatever kind of event the line holds.
    if (j.contains("x") || j.contains("y")) {
      if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
        return fail("x, y: expected two numbers");
      if (!isPixel(j["x"]) || !isPixel(j["y"])) return fail("x, y: expected two numbers from -1000000 to 1000000");
      e.position = Vec2(j["x"].get<float>(), j["y"].get<float>());
      e.hasPosition = true;
    }
    // A line with several of these keys is taken by the first match in this order: pointer, click,
    // quit, key, action. The others are ignored.
    if (j.contains("pointer")) {
      const std::string p = j["pointer"].is_string() ? j["pointer"].get<std::string>() : "";
      if (p == "down")
        e.kind = Kind::Down;
      else if (p == "move")
        e.kind = Kind::Move;
      else if (p == "up")
        e.kind = Kind::Up;
      else
        return fail("pointer: expected \"down\", \"move\" or \"up\"");
      // Only "up" may leave out the place; apply() then releases through the pointerUp() that
      // takes none.
      if (e.kind != Kind::Up && !e.hasPosition) return fail("pointer " + p + ": expected x and y");
    } else if (j.contains("click")) {
      if (!j["click"].is_string()) return fail("click: expected a button's object name");
      e.kind = Kind::Click;
      e.button = j["click"].get<std::string>();
    } else if (j.contains("quit")) {
      // "quit": false must not end a run.
      if (!j["quit"].is_boolean() || !j["quit"].get<bool>()) return fail("quit: expected true");
      e.kind = Kind::Quit;
    } else if (j.contains("key")) {
      if (!j["key"].is_string() || j["key"].get<std::string>().empty())
        return fail("key: expected the keys pressed together (\"ctrl+z\")");
      e.kind = Kind::Key;
      e.button = j["key"].get<std::string>();
    } else if (j.contains("action")) {
      if (!j["action"].is_string() || j["action"].get<std::string>().empty())
        return fail("action: expected an action's name");
      if (j.contains("value") && !j["value"].is_string()) return fail("value: expected text");
      e.kind = Kind::Action;
      e.button = j["action"].get<std::string>();
      // value() would throw on a value of another type, so the check above has to come first.
      e.value = j.value("value", std::string());
    } else {
      return fail("expected \"pointer\", \"click\", \"key\", \"action\" or \"quit\"");
    }
    script->events_.push_back(std::move(e));
  }
  // Lines may come in any order of frames. The sort must be stable: a "down" and an "up" on the
  // same frame have to stay in the order they were written.
  std::stable_sort(script->events_.begin(), script->events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

bool InputScript::apply(DataHost& engine, int64_t frame, std::string& error) {
  Input& input = engine.input();
  // The release goes out before this frame's own events. A click on frame 10 presses on 10 and
  // lets go on 11, ahead of whatever the script has for 11.
  if (!pendingRelease_.empty() && frame >= releaseFrame_) {
    input.pointerUp(releaseAt_);
    pendingRelease_.clear();
  }
  // Events of frames that were passed over are caught up here, since the test is <= and not ==.
  // The cursor moves before the event is played, so one that fails is not tried again.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Kind::Down:
        input.pointerDown(e.position);
        break;
      case Kind::Move:
        input.pointerMove(e.position);
        break;
      case Kind::Up:
        if (e.hasPosition)
          input.pointerUp(e.position);
        else
          input.pointerUp();
        break;
      case Kind::Quit:
        engine.quit();
        break;
      case Kind::Key:
      case Kind::Action:
        if (!command(e, frame, error)) return false;
        break;
      case Kind::Click: {
        Vec2 centre;
        const ButtonLocator* locator = engine.buttonLocator();
        // The button is looked up on the frame of the click, not at load, so the press lands where
        // the button is then. An engine without a locator fails the same way as an unknown name.
        if (!locator || !locator->shownButtonCentre(e.button, centre)) {
          error = DataError{path_, "",
                            "no shown button \"" + e.button + "\" accepts presses on frame " + std::to_string(frame),
                            e.line}
                      .text();
          return false;
        }
        input.pointerDown(centre);
        pendingRelease_ = e.button;
        releaseAt_ = centre;
        releaseFrame_ = frame + 1;
        break;
      }
    }
  }
  return true;
}

bool InputScript::command(const Event& e, int64_t frame, std::string& error) {
  const std::string what = (e.kind == Kind::Key ? "key \"" : "action \"") + e.button + "\"";
  std::string why;
  if (!commands_) {
    // Only a window has keys to press; actions are the level editor's buttons.
    why = what + (e.kind == Kind::Key ? ": a headless run has no window to press keys in (a windowed run and the level "
                                        "editor, --edit, take them)"
                                      : ": the game takes no actions from a script (the level editor, --edit, does)");
  } else if (!commands_(e, why)) {
    // The handler's bare reason gets the key or action and the frame in front of it; the script's
    // line number is added below.
    why = what + " on frame " + std::to_string(frame) + ": " + why;
  } else {
    return true;
  }
  error = DataError{path_, "", why, e.line}.text();
  return false;
}

}  // namespace fb
