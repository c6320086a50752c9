#include "app/editor_window/MapOverlay.h"

#include "app/MapPicture.h"

namespace {

// The rims and arrows stand out over the shading as on the map.
constexpr float kEdgeOpacity = 0.85f;
constexpr float kPatrolEdgeOpacity = 0.6f;
constexpr float kStartDot = 4.0f;  // pixels
constexpr float kEndDot = 7.0f;

}  // namespace

void MapOverlay::rebuild(const fb::SceneObject* level) {
  shapes_.clear();
  map_.reset();
  if (level == nullptr) return;
  map_ = LevelMap::Of(*level);
  for (const LevelMap::Piece& piece : map_->pieces()) addPiece(piece);
}

void MapOverlay::add(Kind kind, fb::Vec2 from, fb::Vec2 to, float radius, fb::Vec3 colour, float opacity) {
  shapes_.push_back(Shape{kind, from, to, radius, fb::Vec4(colour, opacity)});
}

// As the map picture draws it: a sweep's circle, else a patrol's stretch round the reach it
// starts in; then where a carry or a glide takes the runner. Coins and scenery show as they
// are in the level's own picture.
void MapOverlay::addPiece(const LevelMap::Piece& p) {
  if (p.role == LevelMap::Role::Hazard || p.role == LevelMap::Role::Obstacle) {
    const fb::Vec3 colour = p.role == LevelMap::Role::Hazard ? MapPicture::kReach : MapPicture::kSolid;
    if (p.sweeps) {
      add(Kind::Disc, p.sweepCentre, p.sweepCentre, p.sweepRadius, MapPicture::kSweep, MapPicture::kReachOpacity);
      add(Kind::Ring, p.sweepCentre, p.sweepCentre, p.sweepRadius, MapPicture::kSweep, kEdgeOpacity);
    } else {
      if (p.patrols) {
        const LevelMap::Area& w = p.patrol;
        add(Kind::Area, {w.minX, w.nearZ}, {w.maxX, w.farZ}, 0.0f, colour, MapPicture::kPatrolOpacity);
        add(Kind::Outline, {w.minX, w.nearZ}, {w.maxX, w.farZ}, 0.0f, colour, kPatrolEdgeOpacity);
      }
      const LevelMap::Area& a = p.reach;
      add(Kind::Area, {a.minX, a.nearZ}, {a.maxX, a.farZ}, 0.0f, colour, MapPicture::kReachOpacity);
      add(Kind::Outline, {a.minX, a.nearZ}, {a.maxX, a.farZ}, 0.0f, colour, kEdgeOpacity);
    }
  }
  if (p.moves) {
    const fb::Vec3 colour = p.glides ? MapPicture::kGlide : MapPicture::kCarry;
    add(Kind::Line, p.moveFrom, p.moveTo, 0.0f, colour, 1.0f);
    add(Kind::Dot, p.moveFrom, p.moveFrom, kStartDot, colour, 1.0f);
    add(Kind::Dot, p.moveTo, p.moveTo, kEndDot, colour, 1.0f);
  }
}
