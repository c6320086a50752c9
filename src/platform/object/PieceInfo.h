#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fb {

class Component;
class SceneObject;

// How a live hazard part stands, each frame, for a player about to meet it.
enum class PieceDanger {
  Safe,    // touching it does nothing, or it is frozen safe already
  Freeze,  // still to be frozen before the runner gets there
  Warm,    // kills at a touch right now, and can still be frozen
  Spent,   // kills at a touch and can no longer be frozen: only kept clear of
};

// A number of a piece's field that the level rules hold within a range, with what a
// designer reads in the rule's line: "turns at 1.5 degrees a frame, outside 1 to 1.2".
struct PieceRange {
  std::string field{};  // a float field of the described type
  float min = 0;
  float max = 0;
  std::string reads{};   // "turns at"
  std::string unit{};    // "degrees a frame"
  std::string holder{};  // the template object's id an override names: "hub"
};

// What a level piece is to everything that reads a level rather than plays it: the level
// rules, the autoplay, the level tests, and any map or editor of levels. Given once, in the
// component type's describe(); an instance of a template is what the described component
// nearest its root says it is. A part (a bar's piece, a lava block's pool) describes what the
// players and tools need of it without being what an instance is.
struct PieceInfo {
  std::string kind{};  // a designer's name for it, as rule lines and palettes show it: "sliding box"
  bool part = false;   // part of another piece, never what an instance is

  bool inWay = false;    // stands on the track in the runner's way (a coin, a finish or a fader does not)
  bool freezes = false;  // the beam freezes it safe
  bool warm = false;     // kills at a touch while warm
  bool finish = false;   // ends the level: the finish line, the chest gate
  bool pickup = false;   // taken by running through it: a coin
  bool flat = false;     // lies on the track and is stepped round, so track must stay free beside it
  // Beside the track it is scenery, not a piece (lava seen past the verge).
  bool sceneryOffTrack = false;

  // The type of the part the beam must reach, where that is not the whole piece (a lava
  // block's pool, a windmill's pieces); empty: the piece's own solid parts.
  std::string freezePart{};
  // The type of the arms turning about this piece's hub: its reach along the track is the
  // circle they sweep, towards the runner too.
  std::string sweepArms{};
  // Where it puts the runner down (an ice slide's glide, a lava block's carry), or null.
  std::function<const SceneObject*(const Component&)> carriesTo{};
  bool glides = false;  // carriesTo ends a glide on ice, after which warm hazards keep their distance
  // The two ends it patrols between across the track (a sliding box's markers), or nulls: a
  // map shows the whole stretch across that it sweeps, not only where it stands at the start.
  std::function<std::pair<const SceneObject*, const SceneObject*>(const Component&)> patrolEnds{};
  std::vector<PieceRange> ranges{};

  // For a player: how it stands now, or null for a piece that never needs the beam.
  std::function<PieceDanger(const Component&)> danger{};
  bool aimed = false;   // takes the beam only lined up with it (a bar sweeps through it wherever the runner is)
  bool dodged = false;  // too close to freeze in time while warm, it is stepped round
  float half = 0;       // half its size along and across the track, as a player keeps clear of it
  // A part turning about a hub: the hub while it turns, null once stopped.
  std::function<const SceneObject*(const Component&)> turningHub{};
  // From a little before it to just past it the runner keeps to the middle (a carry's pool).
  bool keepCentred = false;
};

}  // namespace fb
