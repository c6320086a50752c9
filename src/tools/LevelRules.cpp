/*
 * Measures a loaded level against the spacing rules and reports each breach as a line of text with
 * the objects it names. The overload taking strings runs the other one and keeps the lines. The
 * pieces are read and sorted by z once, then one pass checks each piece alone and against others
 * while noting the last warm hazard. The finish is checked after that pass, because it needs that
 * hazard and the end of the ground. Limits are loosened by 1e-3, so a value sitting on a limit
 * passes despite rounding.
 */
#include "tools/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/object/Component.h"
#include "platform/object/ComponentType.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"

namespace {

using Piece = LevelPiece;

std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s(text);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string where(const Piece& p) { return p.info->kind + " at z " + number(p.place.z); }

// The value of a float field of the piece's describing component, or false.
bool fieldValue(const Piece& p, const std::string& field, float& value) {
  const fb::ComponentType& type = *p.describer->type();
  const fb::FieldInfo* info = type.findField(field);
  // Field types are compared by address. The cast below holds only for a float, so any other type
  // is turned away here with the unknown names.
  if (!info || info->type != &fb::fieldTypeOf<float>()) return false;
  value = *static_cast<const float*>(info->address(type.self(const_cast<fb::Component*>(p.describer))));
  return true;
}

// The farthest z of the solid boxes tagged Ground: a centre at 50 with size 20 and scale 2 ends at
// 70. The absolute value keeps a mirrored scale from shortening it. With no such box the result is
// the lowest float, which fails the ground rule.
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

void LevelRules::Check(const fb::SceneObject& level, const std::string& file, bool first,
                       std::vector<std::string>& errors) {
  std::vector<Broken> broken;
  Check(level, file, first, broken);
  for (Broken& b : broken) errors.push_back(std::move(b.line));
}

void LevelRules::Check(const fb::SceneObject& level, const std::string& file, bool first, std::vector<Broken>& broken) {
  std::vector<Piece> pieces = LevelPieces::Read(level);
  // The gap between neighbours and the choice of finish and last hazard rely on this order;
  // stable, so pieces at one z stay in the order they were read.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.place.z < b.place.z; });
  auto fail = [&](const std::string& what, std::vector<const fb::SceneObject*> named = {}) {
    broken.push_back(Broken{file + ": " + what + " (docs/levels.md)", std::move(named)});
  };

  const Piece* finish = nullptr;
  // With several finishes the farthest one is kept, as later pieces overwrite earlier ones.
  for (const Piece& p : pieces)
    if (p.info->finish) finish = &p;

  const Piece* lastHazard = nullptr;
  const Piece* previous = nullptr;  // the last hazard before, for the first levels' gap
  for (const Piece& p : pieces) {
    if (p.info->finish) continue;
    // Finishes and pickups leave the loop early, so they never count as a previous or last hazard.
    if (p.info->pickup) {
      if (std::fabs(p.place.x) > kTrackReach + 1e-3f)
        fail(where(p) + ": x " + number(p.place.x) + " is beyond " + number(kTrackReach) + " of the centre line",
             {p.object});
      continue;
    }
    if (p.info->freezes && std::fabs(p.place.x) > 1e-3f)
      fail(where(p) + ": placed at x " + number(p.place.x) + ", off the centre line", {p.object});
    for (const fb::PieceRange& range : p.info->ranges) {
      float v = 0;
      // A field the describer lacks, or one that is not a float, is passed over without a line.
      if (!fieldValue(p, range.field, v) || (v >= range.min - 1e-3f && v <= range.max + 1e-3f)) continue;
      fail(where(p) + ": " + range.reads + " " + number(v) + " " + range.unit + ", outside " + number(range.min) +
               " to " + number(range.max) + "; override its " + range.holder + "'s " + range.field + " ({\"id\": \"" +
               range.holder + "\", \"type\": \"" + p.describer->type()->name + "\", \"" + range.field +
               "\": ...}) with a value in that range",
           {p.object});
    }
    if (p.info->flat) {
      if (std::max(std::fabs(p.minX), std::fabs(p.maxX)) > kTrackReach + 1e-3f)
        fail(where(p) + ": reaches x " + number(std::fabs(p.minX) > std::fabs(p.maxX) ? p.minX : p.maxX) + ", beyond " +
                 number(kTrackReach) + " of the centre line",
             {p.object});
      // Only the wider side has to leave room. Were the edge at 3, a piece from -2 to 1 would
      // leave 1 and 2, so 2 is what counts.
      const float free = std::max(p.minX + kTrackEdge, kTrackEdge - p.maxX);
      if (free < kBesidePuddle - 1e-3f)
        fail(where(p) + ": " + number(free) + " of track free beside it, less than " + number(kBesidePuddle),
             {p.object});
    }
    if (p.info->freezes) {
      // Every earlier piece in the way is measured, not just the nearest, since a long one farther
      // back may end later.
      for (const Piece& q : pieces) {
        if (&q == &p || !q.info->inWay || q.place.z >= p.place.z) continue;
        const float clear = p.freezeZ - q.farZ;
        if (clear < kBeamWarning - 1e-3f)
          fail(where(p) + ": " + number(clear) + " of clear track in front of it after the " + where(q) +
                   ", less than the beam's reach of " + number(kBeamWarning),
               {p.object, q.object});
      }
    }
    if (p.info->warm) {
      for (const Piece& q : pieces) {
        // Slides ending well past the hazard's reach do not count. For a freezeZ of 100, a slide
        // ending at 85 passes, 90 or 110 fails, and 116 is skipped.
        if (!q.glides || q.glideEnd > p.freezeZ + kAfterSlide || q.place.z >= p.place.z) continue;
        const float after = p.freezeZ - q.glideEnd;
        if (after < kAfterSlide - 1e-3f)
          fail(where(p) + ": reaches " + number(after) + " after the end of the " + where(q) + " (its end at z " +
                   number(q.glideEnd) + "), less than " + number(kAfterSlide),
               {p.object, q.object});
      }
    }
    if (first && previous && p.place.z - previous->place.z < kFirstLevelsGap - 1e-3f)
      fail(where(p) + ": " + number(p.place.z - previous->place.z) + " after the " + where(*previous) +
               "; the first levels leave " + number(kFirstLevelsGap) + " or more between hazards",
           {p.object, previous->object});
    // Set after the checks, so that a piece is compared with the one before it and not with
    // itself.
    if (p.info->inWay) previous = &p;
    if (p.info->warm) lastHazard = &p;
  }

  // The rules below all measure from the finish, so none can be checked without one.
  if (!finish) {
    fail("no finish line or chest gate");
    return;
  }
  if (std::fabs(finish->place.x) > 1e-3f)
    fail(where(*finish) + ": placed at x " + number(finish->place.x), {finish->object});
  // Measured from the hazard's far end, not its place; a level with no warm hazard skips this
  // rule.
  if (lastHazard && finish->place.z - lastHazard->farZ < kRecharge - 1e-3f)
    fail(where(*finish) + ": " + number(finish->place.z - lastHazard->farZ) + " after the last hazard, the " +
             where(*lastHazard) + ", less than " + number(kRecharge) + " to recharge",
         {finish->object, lastHazard->object});
  const float ground = groundEnd(level);
  if (ground - finish->place.z < kGroundAfterFinish - 1e-3f)
    fail(where(*finish) + ": " + number(ground - finish->place.z) + " of ground after it, less than " +
             number(kGroundAfterFinish),
         {finish->object});
}
