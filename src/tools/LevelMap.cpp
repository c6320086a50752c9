#include "tools/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/object/ComponentType.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"

namespace {

// Track coordinates a view shows each side of the centre line beyond the widest thing on
// it, and the least and most it shows however narrow or wide the level.
constexpr float kSideRoom = 2.0f;
constexpr float kLeastHalfWidth = 8.0f;
constexpr float kMostHalfWidth = 20.0f;

LevelMap::Role roleOf(const fb::PieceInfo& info) {
  if (info.pickup) return LevelMap::Role::Coin;
  if (info.finish) return LevelMap::Role::Finish;
  if (info.warm) return LevelMap::Role::Hazard;
  if (info.inWay) return LevelMap::Role::Obstacle;
  return LevelMap::Role::Aside;
}

void grow(LevelMap::Area& to, const LevelMap::Area& a, bool& first) {
  if (first) {
    to = a;
    first = false;
    return;
  }
  to.minX = std::min(to.minX, a.minX);
  to.maxX = std::max(to.maxX, a.maxX);
  to.nearZ = std::min(to.nearZ, a.nearZ);
  to.farZ = std::max(to.farZ, a.farZ);
}

LevelMap::Piece mapPiece(const LevelPiece& p) {
  LevelMap::Piece m;
  m.piece = p;
  m.role = roleOf(*p.info);
  m.reach = {p.minX, p.maxX, p.nearZ, p.farZ};
  // A piece with no solid box of its own (a pick-up, a trigger) takes what a player keeps
  // clear of, round its place.
  if (m.reach.maxX <= m.reach.minX && p.info->half > 0) {
    m.reach.minX = p.place.x - p.info->half;
    m.reach.maxX = p.place.x + p.info->half;
  }
  if (m.reach.farZ <= m.reach.nearZ && p.info->half > 0) {
    m.reach.nearZ = p.place.z - p.info->half;
    m.reach.farZ = p.place.z + p.info->half;
  }
  if (p.patrols) {
    m.patrols = true;
    m.patrol = {p.patrolMinX, p.patrolMaxX, m.reach.nearZ, m.reach.farZ};
  }
  if (p.sweepReach > 0) {
    m.sweeps = true;
    m.sweepCentre = {p.sweepCentre.x, p.sweepCentre.z};
    m.sweepRadius = p.sweepReach;
    m.reach = {m.sweepCentre.x - m.sweepRadius, m.sweepCentre.x + m.sweepRadius, p.nearZ, p.farZ};
  }
  if (p.glides) {
    m.moves = m.glides = true;
    m.moveFrom = {p.place.x, p.place.z};
    m.moveTo = {p.carries ? p.carriedTo.x : p.place.x, p.glideEnd};
  } else if (p.carries) {
    m.moves = true;
    m.moveFrom = {p.place.x, p.place.z};
    m.moveTo = {p.carriedTo.x, p.carriedTo.z};
  }
  return m;
}

}  // namespace

LevelMap LevelMap::Of(const fb::SceneObject& level) {
  LevelMap map;
  std::vector<fb::BoxCollider*> boxes;
  level.getComponentsInChildren(boxes);
  for (const fb::BoxCollider* box : boxes) {
    const fb::SceneObject& o = box->object();
    if (!o.compareTag("Ground") || box->isTrigger) continue;
    const fb::Vec3 half = glm::abs(o.lossyScale() * box->size) * 0.5f;
    const fb::Vec3 c = o.transformPoint(box->center);
    map.track_.push_back({c.x - half.x, c.x + half.x, c.z - half.z, c.z + half.z});
  }
  for (const LevelPiece& p : LevelPieces::Read(level)) map.pieces_.push_back(mapPiece(p));

  bool first = true;
  float widest = 0;
  for (const Area& a : map.track_) {
    grow(map.bounds_, a, first);
    widest = std::max({widest, std::fabs(a.minX), std::fabs(a.maxX)});
  }
  for (const Piece& p : map.pieces_) {
    grow(map.bounds_, p.reach, first);
    // Scenery far beside the track does not widen the view.
    const float side = std::max(std::fabs(p.reach.minX), std::fabs(p.reach.maxX));
    if (side < kMostHalfWidth) widest = std::max(widest, side);
  }
  map.halfWidth_ = std::clamp(widest + kSideRoom, kLeastHalfWidth, kMostHalfWidth);
  return map;
}

void LevelMap::setRun(Run run) { run_ = std::move(run); }
