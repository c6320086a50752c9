/*
 * Measures how a level's hazards, coins and finish are spaced along the track and appends one line
 * of error for each rule broken. Each direct child of the level is first read into a Piece: its
 * kind, told by the components it carries, and the stretch of track it takes. The pieces are then
 * sorted by z, the way the runner goes, and the rules compare each piece with those before it.
 * Distances are mostly taken from a piece's near or far end, not from where it stands, so the
 * reading must be complete before any rule runs.
 */
#include "app/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "level_objects/Box_Target.h"
#include "level_objects/Box_Target_02.h"
#include "level_objects/Coin.h"
#include "level_objects/DIe_Lava.h"
#include "level_objects/Hide_Dude.h"
#include "level_objects/Ice_Dude.h"
#include "level_objects/Lava_Cube.h"
#include "level_objects/Lava_Sup.h"
#include "level_objects/Rot.h"
#include "level_objects/Rot_01.h"
#include "level_objects/Rot_02.h"
#include "level_objects/Rot_03.h"
#include "level_objects/Sup.h"
#include "level_objects/Win_Dude.h"
#include "level_objects/freeze_box.h"
#include "level_objects/winter_box.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "rewards/ChestGate.h"

namespace {

// A new kind needs a word in nameOf, a branch in read, and a decision in freezable, warm and
// onTrack, which choose the rules that apply to it.
enum class Kind {
  SlidingBox,
  StandingBox,
  LavaBlock,
  Windmill,
  Sweeper,
  Puddle,
  Slide,
  Wall,
  Ice,
  LavaFader,
  Coin,
  Finish
};

// Filled by read. nearZ is the end the runner meets first and farZ the one left last, so the clear
// track between two pieces is the later one's freezeZ less the earlier one's farZ.
struct Piece {
  Kind kind;
  const fb::SceneObject* object;
  fb::Vec3 place;     // where the instance stands
  float nearZ, farZ;  // the stretch of track its solid or deadly parts take
  float freezeZ = 0;  // a freezable hazard: where the part the beam must reach begins
  float minX, maxX;
  float slideEnd = 0;  // an ice slide: where the glide puts the runner down
  float turn = 0;      // a sweeper: its hub's speed_rotate, degrees a frame
};

const char* nameOf(Kind kind) {
  switch (kind) {
    case Kind::SlidingBox:
      return "sliding box";
    case Kind::StandingBox:
      return "standing box";
    case Kind::LavaBlock:
      return "lava block";
    case Kind::Windmill:
      return "windmill bar";
    case Kind::Sweeper:
      return "sweeper";
    case Kind::Puddle:
      return "lava puddle";
    case Kind::Slide:
      return "ice slide";
    case Kind::Wall:
      return "fading wall";
    case Kind::Ice:
      return "breakable ice";
    case Kind::LavaFader:
      return "lava fader";
    case Kind::Coin:
      return "coin";
    case Kind::Finish:
      return "finish line";
  }
  // Reached only by a value outside the enum; leaving the switch without a default lets a compiler
  // warn of a kind that has no word.
  return "piece";
}

// These are the kinds held to the centre line and to the beam's clear track in Check.
bool freezable(Kind k) {
  return k == Kind::SlidingBox || k == Kind::StandingBox || k == Kind::LavaBlock || k == Kind::Windmill ||
         k == Kind::Sweeper;
}
// What kills at a touch while warm: the freezable hazards and the puddles.
bool warm(Kind k) { return freezable(k) || k == Kind::Puddle; }
// What stands on the track in the runner's way (the faders stand beside it).
bool onTrack(Kind k) { return k != Kind::Coin && k != Kind::Finish && k != Kind::LavaFader; }

// Two decimals with the idle zeros cut: 12.50 gives "12.5" and 3.00 gives "3". The point stops the
// loop, so 100.00 becomes "100" and not "1".
std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s(text);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.001 is printed as "-0.00" and trimmed to "-0".
  return s == "-0" ? "0" : s;
}

std::string where(const Piece& p) { return std::string(nameOf(p.kind)) + " at z " + number(p.place.z); }

// The world box of every box collider in the subtree, the ground and the edge strips left out.
void extent(const fb::SceneObject& root, Piece& p) {
  std::vector<fb::BoxCollider*> boxes;
  root.getComponentsInChildren(boxes, true);
  // The bounds start inside out, so the first box counted sets them all, and if none is counted
  // nearZ stays above farZ, which the test after the loop looks for.
  p.nearZ = p.minX = std::numeric_limits<float>::max();
  p.farZ = p.maxX = std::numeric_limits<float>::lowest();
  for (const fb::BoxCollider* box : boxes) {
    const fb::SceneObject& o = box->object();
    const fb::Vec3 c = o.transformPoint(box->center);
    const fb::Vec3 half = glm::abs(o.lossyScale() * box->size) * 0.5f;
    // A box is left out when even its inner side lies at or past the edge: with a half width of 1,
    // one centred at kTrackEdge + 1 is dropped and one at kTrackEdge + 0.5 counts.
    if (o.compareTag("Ground") || std::fabs(c.x) - half.x >= LevelRules::kTrackEdge) continue;
    p.nearZ = std::min(p.nearZ, c.z - half.z);
    p.farZ = std::max(p.farZ, c.z + half.z);
    p.minX = std::min(p.minX, c.x - half.x);
    p.maxX = std::max(p.maxX, c.x + half.x);
  }
  // With no box to measure, the piece shrinks to the point where it stands; otherwise the limits
  // of float would go into the distances.
  if (p.nearZ > p.farZ) {
    p.nearZ = p.farZ = p.place.z;
    p.minX = p.maxX = p.place.x;
  }
}

// A sweeper's arms turn about its hub over the track: they reach as far along the track as
// the arms are long, towards the runner too.
void sweep(const fb::SceneObject& hub, Piece& p) {
  std::vector<Rot_03*> arms;
  hub.getComponentsInChildren(arms, true);
  const fb::Vec3 centre = hub.position();
  float reach = 0;
  for (const Rot_03* arm : arms) {
    const fb::SceneObject& o = arm->object();
    const fb::Vec3 half = glm::abs(o.lossyScale()) * 0.5f;
    const fb::Vec3 c = o.position();
    // Distance from the hub to the arm's middle, seen from above, plus half the arm's longer side.
    const float along = std::hypot(c.x - centre.x, c.z - centre.z) + std::max(half.x, half.z);
    // The far corner sweeps the widest circle. An arm 2 from the hub with halves of 2 and 1 gives
    // along = 4 and a reach of hypot(4, 1), about 4.12.
    reach = std::max(reach, std::hypot(along, std::min(half.x, half.z)));
  }
  // Replaces the stretch extent measured from the arms as they stand in the file; minX and maxX
  // are left alone.
  p.nearZ = centre.z - reach;
  p.farZ = centre.z + reach;
}

// Where the first of the parts carrying T begins along the track: the part to freeze.
template <class T>
float nearestPart(const fb::SceneObject& root, float otherwise) {
  std::vector<T*> parts;
  root.getComponentsInChildren(parts, true);
  float nearZ = std::numeric_limits<float>::max();
  for (const T* part : parts) {
    std::vector<fb::BoxCollider*> boxes;
    // Only boxes on the part's own object count, not those on its children.
    part->object().getComponents(boxes);
    for (const fb::BoxCollider* box : boxes) {
      const fb::SceneObject& o = box->object();
      nearZ = std::min(nearZ, o.transformPoint(box->center).z - std::fabs(o.lossyScale().z * box->size.z) * 0.5f);
    }
  }
  // If no part has a box, the caller's value is used, which is the near end of the whole piece.
  return nearZ == std::numeric_limits<float>::max() ? otherwise : nearZ;
}

template <class T>
bool has(const fb::SceneObject& o) {
  return o.getComponentInChildren<T>(true) != nullptr;
}

// Returns false for a child no rule is about, and p is then to be dropped. The order of the tests
// matters: the first match wins, so an object that carries the marks of two kinds is taken as the
// earlier one.
bool read(const fb::SceneObject& o, Piece& p) {
  p.object = &o;
  p.place = o.position();
  if (has<Win_Dude>(o) || has<ChestGate>(o)) {
    p.kind = Kind::Finish;
  } else if (has<Box_Target>(o)) {
    p.kind = Kind::SlidingBox;
  } else if (has<Box_Target_02>(o)) {
    p.kind = Kind::StandingBox;
  } else if (has<Lava_Sup>(o)) {
    p.kind = Kind::LavaBlock;
  } else if (has<Rot>(o)) {
    p.kind = Kind::Windmill;
  } else if (has<Rot_02>(o)) {
    p.kind = Kind::Sweeper;
  } else if (const Ice_Dude* slide = o.getComponentInChildren<Ice_Dude>(true)) {
    p.kind = Kind::Slide;
    // Without a target the slide is taken to end where it stands.
    p.slideEnd = slide->target ? slide->target->position().z : p.place.z;
  } else if (has<Hide_Dude>(o)) {
    p.kind = Kind::LavaFader;
  } else if (has<Sup>(o)) {
    p.kind = Kind::Wall;
  } else if (has<freeze_box>(o) || has<winter_box>(o)) {
    p.kind = Kind::Ice;
  } else if (has<Coin>(o)) {
    p.kind = Kind::Coin;
  } else if (const DIe_Lava* lava = o.getComponentInChildren<DIe_Lava>(true);
             lava && std::fabs(lava->object().position().x) < LevelRules::kTrackEdge) {
    p.kind = Kind::Puddle;
  } else {
    return false;  // track pieces, scenery, hints
  }
  // Needs p.place, its fallback when there are no boxes, and must come before sweep, which
  // overwrites the stretch found here.
  extent(o, p);
  if (p.kind == Kind::Sweeper) {
    // Cannot be null, since the kind became Sweeper only because a Rot_02 was found.
    const Rot_02* hub = o.getComponentInChildren<Rot_02>(true);
    sweep(hub->object(), p);
    p.turn = hub->speed_rotate;
  }
  switch (p.kind) {
    case Kind::SlidingBox:
      p.freezeZ = nearestPart<Box_Target>(o, p.nearZ);
      break;
    // The barrier halts the runner in front of the box; the beam reaches past it.
    case Kind::StandingBox:
      p.freezeZ = nearestPart<Box_Target_02>(o, p.nearZ);
      break;
    case Kind::LavaBlock:
      p.freezeZ = nearestPart<Lava_Cube>(o, p.nearZ);
      break;
    case Kind::Windmill:
      p.freezeZ = nearestPart<Rot_01>(o, p.nearZ);
      break;
    default:
      // For a sweeper this is the near end of the circle its arms sweep, so sweep has to run
      // before the switch. Puddles need the value too, for the distance after a slide.
      p.freezeZ = p.nearZ;
      break;
  }
  if (p.kind == Kind::LavaBlock) {
    // The carry ends past the pool, where the runner is put down.
    const Lava_Sup* sup = o.getComponentInChildren<Lava_Sup>(true);
    // Taken as a maximum, so a target short of the block's own end does not shorten it. The next
    // hazard's clear track and the finish's recharge are both measured from here.
    if (sup && sup->lava && sup->lava->target) p.farZ = std::max(p.farZ, sup->lava->target->position().z);
  }
  return true;
}

// The far end of the solid ground. A level with none gives the lowest float, so the last rule in
// Check reports it.
float groundEnd(const fb::SceneObject& level) {
  std::vector<fb::BoxCollider*> boxes;
  level.getComponentsInChildren(boxes, true);
  float end = std::numeric_limits<float>::lowest();
  for (const fb::BoxCollider* box : boxes) {
    const fb::SceneObject& o = box->object();
    if (!o.compareTag("Ground") || box->isTrigger) continue;
    end = std::max(end, o.transformPoint(box->center).z + std::fabs(o.lossyScale().z * box->size.z) * 0.5f);
  }
  return end;
}

}  // namespace

// Appends to errors without clearing it and goes on after a broken rule, so one run lists them
// together. `first` adds only the wider gap between hazards.
void LevelRules::Check(const fb::SceneObject& level, const std::string& file, bool first,
                       std::vector<std::string>& errors) {
  std::vector<Piece> pieces;
  for (const fb::SceneObject* child : level.children()) {
    Piece p{};
    if (read(*child, p)) pieces.push_back(p);
  }
  // The rules rely on this order: `previous` and `lastHazard` are simply the latest ones passed.
  // Pieces at the same z keep the level's own order.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.place.z < b.place.z; });
  auto fail = [&](const std::string& what) { errors.push_back(file + ": " + what + " (docs/levels.md)"); };

  // Pointers into `pieces` are taken only now, when the vector is sorted and no longer grows;
  // either would make them point at the wrong piece or at freed memory.
  const Piece* finish = nullptr;
  for (const Piece& p : pieces)
    if (p.kind == Kind::Finish) finish = &p;

  const Piece* lastHazard = nullptr;
  const Piece* previous = nullptr;  // the last hazard before, for the first levels' gap
  for (const Piece& p : pieces) {
    if (p.kind == Kind::Finish) continue;
    // The 1e-3 here and in the rules below absorbs float rounding, so a piece placed exactly on a
    // limit passes.
    if (p.kind == Kind::Coin) {
      if (std::fabs(p.place.x) > kTrackReach + 1e-3f)
        fail(where(p) + ": x " + number(p.place.x) + " is beyond " + number(kTrackReach) + " of the centre line");
      continue;
    }
    if (freezable(p.kind) && std::fabs(p.place.x) > 1e-3f)
      fail(where(p) + ": placed at x " + number(p.place.x) + ", off the centre line");
    // Faster, the arm comes round more often than the beam can freeze it from the centre line and
    // stands somewhere else when the runner arrives than the levels were laid out for.
    if (p.kind == Kind::Sweeper && (p.turn < kSweeperSlowest - 1e-3f || p.turn > kSweeperFastest + 1e-3f))
      fail(where(p) + ": turns at " + number(p.turn) + " degrees a frame, outside " + number(kSweeperSlowest) + " to " +
           number(kSweeperFastest) + "; override its hub's speed_rotate ({\"id\": \"hub\", \"type\": " +
           "\"Rot_02\", \"speed_rotate\": ...}) with a value in that range");
    if (p.kind == Kind::Puddle) {
      if (std::max(std::fabs(p.minX), std::fabs(p.maxX)) > kTrackReach + 1e-3f)
        fail(where(p) + ": reaches x " + number(std::fabs(p.minX) > std::fabs(p.maxX) ? p.minX : p.maxX) + ", beyond " +
             number(kTrackReach) + " of the centre line");
      // The wider of the two gaps, left and right, since the runner needs only one way past. Were
      // the edge at 3, a puddle from x -1 to 2 would leave 2 on the left and 1 on the right, and 2
      // would count.
      const float free = std::max(p.minX + kTrackEdge, kTrackEdge - p.maxX);
      if (free < kBesidePuddle - 1e-3f)
        fail(where(p) + ": " + number(free) + " of track free beside it, less than " + number(kBesidePuddle));
    }
    if (freezable(p.kind)) {
      // Looks at all the earlier pieces and not just the nearest, because a long one further back
      // may reach past it.
      for (const Piece& q : pieces) {
        if (&q == &p || !onTrack(q.kind) || q.place.z >= p.place.z) continue;
        // Negative when the earlier piece reaches past the part to freeze, which fails like any
        // gap that is too short.
        const float clear = p.freezeZ - q.farZ;
        if (clear < kBeamWarning - 1e-3f)
          fail(where(p) + ": " + number(clear) + " of clear track in front of it after the " + where(q) +
               ", less than the beam's reach of " + number(kBeamWarning));
      }
    }
    if (warm(p.kind)) {
      for (const Piece& q : pieces) {
        // A slide that puts the runner down more than kAfterSlide past this piece has carried the
        // runner over it and is skipped. One that ends nearer is measured: an end at z 45 before a
        // part at z 50 leaves 5.
        if (q.kind != Kind::Slide || q.slideEnd > p.freezeZ + kAfterSlide || q.place.z >= p.place.z) continue;
        const float after = p.freezeZ - q.slideEnd;
        if (after < kAfterSlide - 1e-3f)
          fail(where(p) + ": reaches " + number(after) + " after the end of the " + where(q) + " (its end at z " +
               number(q.slideEnd) + "), less than " + number(kAfterSlide));
      }
    }
    if (first && previous && p.place.z - previous->place.z < kFirstLevelsGap - 1e-3f)
      fail(where(p) + ": " + number(p.place.z - previous->place.z) + " after the " + where(*previous) +
           "; the first levels leave " + number(kFirstLevelsGap) + " or more between hazards");
    // Set after p's own checks, so p is not measured against itself. Slides, walls and ice count
    // for the first levels' gap, but only what kills while warm becomes lastHazard.
    if (onTrack(p.kind)) previous = &p;
    if (warm(p.kind)) lastHazard = &p;
  }

  // The remaining rules are all measured from the finish, so there is nothing left to check
  // without one.
  if (!finish) {
    fail("no finish line or chest gate");
    return;
  }
  if (std::fabs(finish->place.x) > 1e-3f) fail(where(*finish) + ": placed at x " + number(finish->place.x));
  // Measured from the hazard's far end, so a lava block counts from where its carry ends. A level
  // with no warm piece has nothing to recharge from and skips the rule.
  if (lastHazard && finish->place.z - lastHazard->farZ < kRecharge - 1e-3f)
    fail(where(*finish) + ": " + number(finish->place.z - lastHazard->farZ) + " after the last hazard, the " +
         where(*lastHazard) + ", less than " + number(kRecharge) + " to recharge");
  const float ground = groundEnd(level);
  if (ground - finish->place.z < kGroundAfterFinish - 1e-3f)
    fail(where(*finish) + ": " + number(ground - finish->place.z) + " of ground after it, less than " +
         number(kGroundAfterFinish));
}
