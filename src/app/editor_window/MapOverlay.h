#pragma once
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "tools/LevelMap.h"

namespace fb {
class SceneObject;
}  // namespace fb

// What the editor's top view paints over the level: the shapes of the level's map picture
// (tools/LevelMap, in the map's colours), so that the map and the editor show the same
// reaches, sweeps, patrols and ends. Worked out when the level is built again after an edit;
// a frame only projects the shapes to the window.
class MapOverlay {
 public:
  enum class Kind {
    Area,     // a shaded rectangle of track: `from` and `to` are opposite corners (x, z)
    Outline,  // its edges
    Disc,     // a shaded circle of track round `from`, `radius` in units
    Ring,     // its rim
    Line,     // from `from` to `to`
    Dot,      // a mark at `from`, `radius` in pixels whatever the zoom
  };
  struct Shape {
    Kind kind = Kind::Area;
    fb::Vec2 from{0.0f}, to{0.0f};  // track coordinates: x across, z along
    float radius = 0.0f;
    fb::Vec4 colour{0.0f};  // with its opacity
  };

  // The shapes of the level built from the document (its root), or none when it did not build.
  void rebuild(const fb::SceneObject* level);
  const std::vector<Shape>& shapes() const { return shapes_; }
  // The map the shapes come from, when the level built.
  const std::optional<LevelMap>& map() const { return map_; }

 private:
  void addPiece(const LevelMap::Piece& piece);
  void add(Kind kind, fb::Vec2 from, fb::Vec2 to, float radius, fb::Vec3 colour, float opacity);

  std::optional<LevelMap> map_;
  std::vector<Shape> shapes_;
};
