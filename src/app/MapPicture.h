#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/render/RenderFrame.h"
#include "tools/LevelMap.h"
#include "tools/MapLayout.h"

// A level's map as one frame for the game's renderer: the level as it draws (its meshes and
// shadows, cut into the layout's columns and laid side by side), the map's shapes over it
// as flat see-through meshes, and the marks, labels and key as interface items, which also
// mask what a column's pieces spill past its ends. Seen from above by an orthographic camera
// at the layout's scale, so the frame's pixels are the picture's.
class MapPicture {
 public:
  // The colours the map's shapes are drawn in, for a reader of the key and for the tests.
  static constexpr fb::Vec3 kBackground{0.13f, 0.15f, 0.19f};  // round and between the columns
  static constexpr fb::Vec3 kOffTrack{0.22f, 0.25f, 0.30f};    // a column where no level is
  static constexpr fb::Vec3 kReach{0.95f, 0.12f, 0.10f};       // a hazard's solid or deadly stretch
  static constexpr fb::Vec3 kSolid{0.06f, 0.08f, 0.20f};       // what stands in the way, harmless
  static constexpr fb::Vec3 kSweep{0.75f, 0.20f, 0.95f};       // a sweeper's circle
  static constexpr fb::Vec3 kCarry{1.00f, 0.55f, 0.05f};       // a carry over lava, to its end
  static constexpr fb::Vec3 kGlide{0.05f, 0.85f, 1.00f};       // a glide on ice, to its end
  static constexpr fb::Vec3 kCoin{1.00f, 0.84f, 0.10f};
  static constexpr fb::Vec3 kPath{1.00f, 0.25f, 0.80f};  // the autoplay's runner
  static constexpr fb::Vec3 kDied{1.00f, 0.05f, 0.05f};
  static constexpr fb::Vec3 kWon{0.20f, 1.00f, 0.35f};
  static constexpr float kReachOpacity = 0.30f;
  static constexpr float kPatrolOpacity = 0.22f;

  MapPicture(const LevelMap& map, const MapLayout& layout) : map_(map), layout_(layout) {}

  // Fills `out` from the level's own frame (what the scene renderer made of it, standing at
  // its place) with the title line above the columns.
  void compose(const fb::RenderFrame& level, const std::string& title, fb::RenderFrame& out);

 private:
  void placeCamera(fb::RenderFrame& out) const;
  void addLevel(const fb::RenderFrame& level, fb::RenderFrame& out) const;
  void addPieces(fb::RenderFrame& out) const;
  void addRun(fb::RenderFrame& out) const;
  void addMasks(fb::RenderFrame& out) const;
  void addMarks(fb::RenderFrame& out) const;
  void addLegend(const std::string& title, fb::RenderFrame& out) const;

  // A mesh in track coordinates, in every column it reaches into.
  void addFlat(fb::RenderFrame& out, fb::Primitive mesh, fb::Vec2 centre, fb::Vec2 size, float turnDegrees,
               float height, fb::Vec3 colour, float opacity) const;
  void addSegment(fb::RenderFrame& out, fb::Vec2 from, fb::Vec2 to, float width, float height, fb::Vec3 colour,
                  float opacity) const;
  void addRing(fb::RenderFrame& out, fb::Vec2 centre, float radius, float width, float height, fb::Vec3 colour) const;
  // Where track coordinates of column i stand in the picture's world.
  fb::Vec3 shiftOf(size_t column) const;
  void quad(fb::RenderFrame& out, float left, float top, float width, float height, fb::Vec4 colour) const;
  void text(fb::RenderFrame& out, const std::string& line, float left, float top, float width, float height, float size,
            fb::Vec4 colour, fb::TextAlignH align = fb::TextAlignH::Left) const;

  const LevelMap& map_;
  const MapLayout& layout_;
};
