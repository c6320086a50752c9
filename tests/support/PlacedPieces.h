#pragma once
// Where a runner meets each piece of a level, read by what the pieces' types describe of
// themselves, so a new kind of piece joins every level test by its description alone.

#include <cmath>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/ComponentType.h"
#include "platform/object/SceneObject.h"
#include "tools/LevelPieces.h"

namespace testsupport {

struct Placed {
  std::string what;  // the piece's kind
  fb::Vec3 at;
  bool pickup = false;
};

inline void armsNamed(const fb::SceneObject& root, const std::string& type, std::vector<const fb::SceneObject*>& out) {
  for (const auto& c : root.components())
    if (c->type() && c->type()->name == type) out.push_back(&c->object());
  for (const fb::SceneObject* child : root.children()) armsNamed(*child, type, out);
}

// Every piece but the finish, where its describing part stands (a flat piece, sunk into the
// track, where its instance stands). Turning arms stand wherever
// their turn has taken them; what must lie on the track is the circle each sweeps round the
// hub, at its point nearest the centre line, as far along the track as the hub.
inline std::vector<Placed> placedPieces(const fb::SceneObject& level) {
  std::vector<Placed> out;
  for (const LevelPiece& p : LevelPieces::Read(level)) {
    if (p.info->finish) continue;
    const fb::SceneObject& part = p.describer->object();
    if (p.info->sweepArms.empty()) {
      out.push_back({p.info->kind, p.info->flat ? p.place : part.position(), p.info->pickup});
      continue;
    }
    std::vector<const fb::SceneObject*> arms;
    armsNamed(part, p.info->sweepArms, arms);
    const fb::Vec3 pivot = part.position();
    for (const fb::SceneObject* arm : arms) {
      const fb::Vec3 at = arm->position();
      const float radius = std::hypot(at.x - pivot.x, at.z - pivot.z);
      const float x = std::fabs(pivot.x) <= radius ? 0.0f : pivot.x - std::copysign(radius, pivot.x);
      out.push_back({p.info->kind + " arm", fb::Vec3(x, at.y, pivot.z)});
    }
  }
  return out;
}

}  // namespace testsupport
