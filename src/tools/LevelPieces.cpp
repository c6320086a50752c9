#include "tools/LevelPieces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/ComponentType.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"

namespace {

// The described component nearest the instance's root, level by level.
const fb::Component* describerOf(const fb::SceneObject& root) {
  std::vector<const fb::SceneObject*> level{&root};
  std::vector<const fb::SceneObject*> next;
  while (!level.empty()) {
    for (const fb::SceneObject* o : level)
      for (const auto& c : o->components())
        if (c->type() && c->type()->piece && !c->type()->piece->part) return c.get();
    next.clear();
    for (const fb::SceneObject* o : level) next.insert(next.end(), o->children().begin(), o->children().end());
    level.swap(next);
  }
  return nullptr;
}

// Every component in the subtree whose type is named so, in the order of the subtree.
void partsNamed(const fb::SceneObject& root, const std::string& name, std::vector<const fb::Component*>& out) {
  for (const auto& c : root.components())
    if (c->type() && c->type()->name == name) out.push_back(c.get());
  for (const fb::SceneObject* child : root.children()) partsNamed(*child, name, out);
}

// The world box of every box collider in the subtree, the ground and the edge strips left out.
void extent(const fb::SceneObject& root, LevelPiece& p) {
  std::vector<fb::BoxCollider*> boxes;
  root.getComponentsInChildren(boxes, true);
  p.nearZ = p.minX = std::numeric_limits<float>::max();
  p.farZ = p.maxX = std::numeric_limits<float>::lowest();
  for (const fb::BoxCollider* box : boxes) {
    const fb::SceneObject& o = box->object();
    const fb::Vec3 c = o.transformPoint(box->center);
    const fb::Vec3 half = glm::abs(o.lossyScale() * box->size) * 0.5f;
    if (o.compareTag("Ground") || std::fabs(c.x) - half.x >= LevelPieces::kTrackEdge) continue;
    p.nearZ = std::min(p.nearZ, c.z - half.z);
    p.farZ = std::max(p.farZ, c.z + half.z);
    p.minX = std::min(p.minX, c.x - half.x);
    p.maxX = std::max(p.maxX, c.x + half.x);
  }
  if (p.nearZ > p.farZ) {
    p.nearZ = p.farZ = p.place.z;
    p.minX = p.maxX = p.place.x;
  }
}

// Arms turning about a hub reach as far along the track as they are long, towards the runner
// too.
void sweep(const fb::SceneObject& hub, const std::string& arms, LevelPiece& p) {
  std::vector<const fb::Component*> found;
  partsNamed(hub, arms, found);
  const fb::Vec3 centre = hub.position();
  float reach = 0;
  for (const fb::Component* arm : found) {
    const fb::SceneObject& o = arm->object();
    const fb::Vec3 half = glm::abs(o.lossyScale()) * 0.5f;
    const fb::Vec3 c = o.position();
    const float along = std::hypot(c.x - centre.x, c.z - centre.z) + std::max(half.x, half.z);
    reach = std::max(reach, std::hypot(along, std::min(half.x, half.z)));
  }
  p.nearZ = centre.z - reach;
  p.farZ = centre.z + reach;
  p.sweepCentre = centre;
  p.sweepReach = reach;
}

// Where the first of the parts of that type begins along the track: the part to freeze.
float nearestPart(const fb::SceneObject& root, const std::string& type, float otherwise) {
  std::vector<const fb::Component*> parts;
  partsNamed(root, type, parts);
  float nearZ = std::numeric_limits<float>::max();
  for (const fb::Component* part : parts) {
    std::vector<fb::BoxCollider*> boxes;
    part->object().getComponents(boxes);
    for (const fb::BoxCollider* box : boxes) {
      const fb::SceneObject& o = box->object();
      nearZ = std::min(nearZ, o.transformPoint(box->center).z - std::fabs(o.lossyScale().z * box->size.z) * 0.5f);
    }
  }
  return nearZ == std::numeric_limits<float>::max() ? otherwise : nearZ;
}

}  // namespace

bool LevelPieces::ReadOne(const fb::SceneObject& o, LevelPiece& p) {
  const fb::Component* describer = describerOf(o);
  if (!describer) return false;  // track pieces, scenery, hints
  const fb::PieceInfo& info = *describer->type()->piece;
  if (info.sceneryOffTrack && std::fabs(describer->object().position().x) >= kTrackEdge) return false;
  p = LevelPiece{};
  p.info = &info;
  p.object = &o;
  p.describer = describer;
  p.place = o.position();
  extent(o, p);
  if (!info.sweepArms.empty()) sweep(describer->object(), info.sweepArms, p);
  p.freezeZ = info.freezePart.empty() ? p.nearZ : nearestPart(o, info.freezePart, p.nearZ);
  const fb::SceneObject* end = info.carriesTo ? info.carriesTo(*describer) : nullptr;
  if (end) {
    p.carries = true;
    p.carriedTo = end->position();
  }
  if (info.patrolEnds) {
    const auto [one, other] = info.patrolEnds(*describer);
    if (one && other) {
      // The solid part's own width, either side of each end it reaches.
      const float half = 0.5f * (p.maxX - p.minX);
      p.patrols = true;
      p.patrolMinX = std::min(one->position().x, other->position().x) - half;
      p.patrolMaxX = std::max(one->position().x, other->position().x) + half;
    }
  }
  if (info.glides) {
    p.glides = true;
    p.glideEnd = end ? end->position().z : p.place.z;
  } else if (end) {
    // A carry reaches on past what it carries over, to where the runner is put down.
    p.farZ = std::max(p.farZ, end->position().z);
  }
  return true;
}

std::vector<LevelPiece> LevelPieces::Read(const fb::SceneObject& level) {
  std::vector<LevelPiece> pieces;
  for (const fb::SceneObject* child : level.children()) {
    LevelPiece p;
    if (ReadOne(*child, p)) pieces.push_back(p);
  }
  return pieces;
}
