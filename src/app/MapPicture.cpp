/*
 * Builds a top-down map of a level as a single render frame. Track positions are 2D vectors whose
 * y holds the track's z, and shiftOf moves them into the place of each layout column they touch,
 * so one piece can appear in several columns. compose clears the output and then runs the steps in
 * order: camera, level, pieces and run as meshes, then masks, marks and key as interface items.
 * Interface items are placed in pixels from the picture's top left, meshes in world units, and
 * kPpu ties the two scales together. The map and layout are only read, and every step after the
 * camera appends to the same frame.
 */
#include "app/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/graphics/MeshRenderer.h"
#include "platform/object/PieceInfo.h"

namespace {

// Dividing a pixel distance by this gives world units, which is how the layout's pixels become
// camera and column positions.
constexpr float kPpu = MapLayout::kPixelsPerUnit;
// Heights above the track the map's shapes lie at, over everything a level holds, the
// runner's path over the reaches and the ends over the path.
constexpr float kReachHeight = 20.0f;
constexpr float kMoveHeight = 21.0f;
constexpr float kPathHeight = 22.0f;
constexpr float kCoinHeight = 22.5f;  // over the path that takes it
constexpr float kEndHeight = 23.0f;
constexpr float kCameraHeight = 60.0f;
constexpr float kFlat = 0.01f;  // thickness of a shape, in units
constexpr int kRingSegments = 72;

const fb::Vec4 kInk{0.93f, 0.95f, 0.98f, 1.0f};
const fb::Vec4 kFaintInk{0.65f, 0.70f, 0.78f, 1.0f};

// How far a mesh reaches from its centre along the world's x and z.
fb::Vec2 halfReach(const fb::MeshItem& item) {
  // Each world axis sums what the mesh's three own axes add to it, taken absolute so a turn can't
  // cancel them. A unit cube turned 45 degrees about y reaches 0.5 * 0.707 + 0.5 * 0.707 = 0.707
  // along x, not 0.5.
  const fb::Vec3 e = fb::primitiveHalfExtents(item.mesh);
  const glm::mat4& m = item.model;
  return {std::fabs(m[0].x) * e.x + std::fabs(m[1].x) * e.y + std::fabs(m[2].x) * e.z,
          std::fabs(m[0].z) * e.x + std::fabs(m[1].z) * e.y + std::fabs(m[2].z) * e.z};
}

fb::MeshItem flatItem(fb::Primitive mesh, fb::Vec3 at, fb::Vec3 scale, float turnDegrees, fb::Vec3 colour,
                      float opacity) {
  fb::MeshItem item;
  item.mesh = mesh;
  // The scale applies first, then the turn, then the move, so `scale` is measured along the
  // shape's own sides. Scaling after the turn would skew a slanting segment.
  item.model = glm::translate(glm::mat4(1.0f), at) *
               glm::rotate(glm::mat4(1.0f), glm::radians(turnDegrees), glm::vec3(0, 1, 0)) *
               glm::scale(glm::mat4(1.0f), scale);
  // Lit black with the colour as its own light: the key's colour whatever the sun does.
  item.material.color = {0.0f, 0.0f, 0.0f, opacity};
  item.material.emissive = colour;
  return item;
}

std::string oneDecimal(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

}  // namespace

// `level` and `out` must be different frames, because `out` is emptied before `level` is read. The
// masks go in ahead of the marks and the key, which stand partly on the areas the masks fill.
void MapPicture::compose(const fb::RenderFrame& level, const std::string& title, fb::RenderFrame& out) {
  out = fb::RenderFrame{};
  out.light = level.light;
  // One colour at both ends gives a flat ground wherever a column holds no mesh.
  out.sky.top = out.sky.bottom = kOffTrack;
  out.sky.fogStart = out.sky.fogEnd = 0.0f;
  placeCamera(out);
  addLevel(level, out);
  addPieces(out);
  addRun(out);
  addMasks(out);
  addMarks(out);
  addLegend(title, out);
}

// The picture's world starts at 0,0 in its bottom left corner and is as many units wide and high
// as the pixels make at kPpu, so the camera stands over its middle.
void MapPicture::placeCamera(fb::RenderFrame& out) const {
  const float w = static_cast<float>(layout_.width()) / kPpu;
  const float h = static_cast<float>(layout_.height()) / kPpu;
  out.camera.position = {0.5f * w, kCameraHeight, 0.5f * h};
  // Looking straight down, +x to the right and +z up the picture.
  out.camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  out.camera.orthographicHeight = h;
  out.camera.nearPlane = 1.0f;
  // From height 60, planes at 1 and 120 take in everything between heights 59 and -60. A shape
  // placed above 59 would be cut away.
  out.camera.farPlane = 2.0f * kCameraHeight;
}

// Puts the track's left edge on the column's left pixel and farZ on its top pixel. Say 10 pixels
// to a unit, a picture 800 high, top 60 and farZ 120: the shift in z is 74 - 120 = -46, so z 100
// lands at 54 units, 260 pixels from the top, which is 20 units below the column's top.
fb::Vec3 MapPicture::shiftOf(size_t i) const {
  const MapLayout::Column& c = layout_.columns()[i];
  const float h = static_cast<float>(layout_.height());
  return {static_cast<float>(c.left) / kPpu + layout_.halfWidth(), 0.0f,
          (h - static_cast<float>(c.top)) / kPpu - c.farZ};
}

void MapPicture::addLevel(const fb::RenderFrame& level, fb::RenderFrame& out) const {
  const float side = layout_.halfWidth();
  for (size_t i = 0; i < layout_.columns().size(); ++i) {
    const MapLayout::Column& c = layout_.columns()[i];
    const glm::mat4 shift = glm::translate(glm::mat4(1.0f), shiftOf(i));
    for (const fb::MeshItem& item : level.meshes) {
      const fb::Vec2 reach = halfReach(item);
      const fb::Vec3 at(item.model[3]);
      // Only a mesh wholly outside the column is left out. One that straddles the cut between two
      // columns is copied into both, and the masks cover what sticks out past the ends.
      if (at.z + reach.y < c.nearZ || at.z - reach.y > c.farZ || at.x + reach.x < -side || at.x - reach.x > side)
        continue;
      fb::MeshItem copy = item;
      // The shift stands on the left so that it moves the finished mesh in world axes. On the
      // right it would be turned and scaled by the mesh's own matrix.
      copy.model = shift * item.model;
      out.meshes.push_back(copy);
    }
    for (const fb::ShadowItem& shadow : level.shadows) {
      // Shadows are tested by their centre alone, with 2 units to spare, so one centred just past
      // a cut still shows its near part.
      if (shadow.centre.z < c.nearZ - 2.0f || shadow.centre.z > c.farZ + 2.0f) continue;
      fb::ShadowItem copy = shadow;
      copy.centre += shiftOf(i);
      out.shadows.push_back(copy);
    }
  }
}

// `size` is the full width and depth, so a circle takes its diameter. `height` only decides what
// lies over what, as the camera looks straight down without perspective.
void MapPicture::addFlat(fb::RenderFrame& out, fb::Primitive mesh, fb::Vec2 centre, fb::Vec2 size, float turnDegrees,
                         float height, fb::Vec3 colour, float opacity) const {
  // Half the longer side serves for both directions: a shape 6 wide and 1 deep counts as reaching
  // 3 along z. At worst an unturned shape gets a copy in a column it doesn't touch, beyond that
  // column's ends.
  const float reach = 0.5f * std::max(size.x, size.y);
  for (size_t i = 0; i < layout_.columns().size(); ++i) {
    const MapLayout::Column& c = layout_.columns()[i];
    if (centre.y + reach < c.nearZ || centre.y - reach > c.farZ) continue;
    const fb::Vec3 at = fb::Vec3(centre.x, height, centre.y) + shiftOf(i);
    // A cylinder is 2 tall, the cube 1.
    const float thick = mesh == fb::Primitive::Cylinder ? 0.5f * kFlat : kFlat;
    out.meshes.push_back(flatItem(mesh, at, {size.x, thick, size.y}, turnDegrees, colour, opacity));
  }
}

void MapPicture::addSegment(fb::RenderFrame& out, fb::Vec2 from, fb::Vec2 to, float width, float height,
                            fb::Vec3 colour, float opacity) const {
  const fb::Vec2 d = to - from;
  const float length = glm::length(d);
  // Two equal points give no direction to turn to, so nothing is drawn. Callers rely on this for
  // stretches without depth and for a path's last piece.
  if (length < 1e-4f) return;
  // Turned about y from +z towards +x.
  const float turn = std::atan2(d.x, d.y) * fb::kRadToDeg;
  for (size_t i = 0; i < layout_.columns().size(); ++i) {
    const MapLayout::Column& c = layout_.columns()[i];
    if (std::max(from.y, to.y) < c.nearZ - width || std::min(from.y, to.y) > c.farZ + width) continue;
    const fb::Vec2 mid = 0.5f * (from + to);
    const fb::Vec3 at = fb::Vec3(mid.x, height, mid.y) + shiftOf(i);
    // The extra width adds half a width at each end, so segments that meet at an angle overlap and
    // leave no notch. A stretch of 4 units drawn 0.3 wide becomes 4.3 long.
    out.meshes.push_back(flatItem(fb::Primitive::Cube, at, {width, kFlat, length + width}, turn, colour, opacity));
  }
}

// Draws 72 straight chords of 5 degrees each, starting at +x, the last ending where the first
// began. At radius 4 a chord is about 0.35 long, short enough to look round.
void MapPicture::addRing(fb::RenderFrame& out, fb::Vec2 centre, float radius, float width, float height,
                         fb::Vec3 colour) const {
  fb::Vec2 last = centre + fb::Vec2(radius, 0.0f);
  for (int s = 1; s <= kRingSegments; ++s) {
    const float a = 2.0f * fb::kPi * static_cast<float>(s) / kRingSegments;
    const fb::Vec2 next = centre + radius * fb::Vec2(std::cos(a), std::sin(a));
    addSegment(out, last, next, width, height, colour, 0.9f);
    last = next;
  }
}

void MapPicture::addPieces(fb::RenderFrame& out) const {
  for (const LevelMap::Piece& p : map_.pieces()) {
    if (p.role == LevelMap::Role::Hazard || p.role == LevelMap::Role::Obstacle) {
      const fb::Vec3 colour = p.role == LevelMap::Role::Hazard ? kReach : kSolid;
      // A sweeping piece shows its whole circle in kSweep, whatever its role, and its patrol and
      // reach boxes are not drawn.
      if (p.sweeps) {
        addFlat(out, fb::Primitive::Cylinder, p.sweepCentre, fb::Vec2(2.0f * p.sweepRadius), 0.0f, kReachHeight, kSweep,
                kReachOpacity);
        addRing(out, p.sweepCentre, p.sweepRadius, 0.18f, kReachHeight + 0.1f, kSweep);
      } else {
        // The patrol fill and its side lines lie 0.2 and 0.1 below the reach, so the starting
        // place stays on top of them.
        if (p.patrols) {
          // Lighter: where it may be, round the darker place where it starts.
          const LevelMap::Area& w = p.patrol;
          addFlat(out, fb::Primitive::Cube, {0.5f * (w.minX + w.maxX), 0.5f * (w.nearZ + w.farZ)},
                  {w.maxX - w.minX, std::max(w.farZ - w.nearZ, 0.2f)}, 0.0f, kReachHeight - 0.2f, colour,
                  kPatrolOpacity);
          addSegment(out, {w.minX, w.nearZ}, {w.minX, w.farZ}, 0.12f, kReachHeight - 0.1f, colour, 0.6f);
          addSegment(out, {w.maxX, w.nearZ}, {w.maxX, w.farZ}, 0.12f, kReachHeight - 0.1f, colour, 0.6f);
        }
        const LevelMap::Area& a = p.reach;
        const fb::Vec2 centre(0.5f * (a.minX + a.maxX), 0.5f * (a.nearZ + a.farZ));
        // At least 0.2 units each way, so a reach with no depth still shows as a thin strip.
        const fb::Vec2 size(std::max(a.maxX - a.minX, 0.2f), std::max(a.farZ - a.nearZ, 0.2f));
        addFlat(out, fb::Primitive::Cube, centre, size, 0.0f, kReachHeight, colour, kReachOpacity);
        const float h = kReachHeight + 0.1f;
        // The outline follows the true bounds, not the widened size. When the near and far edges
        // coincide, the two side lines have no length and addSegment drops them.
        addSegment(out, {a.minX, a.nearZ}, {a.maxX, a.nearZ}, 0.15f, h, colour, 0.9f);
        addSegment(out, {a.minX, a.farZ}, {a.maxX, a.farZ}, 0.15f, h, colour, 0.9f);
        addSegment(out, {a.minX, a.nearZ}, {a.minX, a.farZ}, 0.15f, h, colour, 0.9f);
        addSegment(out, {a.maxX, a.nearZ}, {a.maxX, a.farZ}, 0.15f, h, colour, 0.9f);
      }
    }
    if (p.role == LevelMap::Role::Coin) {
      // A coin stands on its edge: from above it is a sliver the size of a pixel or two.
      const fb::Vec2 at(p.piece.place.x, p.piece.place.z);
      // The dark disc under the gold one leaves a rim of (0.75 - 0.55) / 2 = 0.1 units, which sets
      // the coin off from the path below it.
      addFlat(out, fb::Primitive::Cylinder, at, fb::Vec2(0.75f), 0.0f, kCoinHeight, kBackground, 1.0f);
      addFlat(out, fb::Primitive::Cylinder, at, fb::Vec2(0.55f), 0.0f, kCoinHeight + 0.1f, kCoin, 1.0f);
    }
    // This stands outside the role tests, so a moving piece of any role gets its line.
    if (p.moves) {
      const fb::Vec3 colour = p.glides ? kGlide : kCarry;
      // Wider than the runner's path, which often follows it.
      addSegment(out, p.moveFrom, p.moveTo, 0.7f, kMoveHeight, colour, 1.0f);
      addFlat(out, fb::Primitive::Cylinder, p.moveFrom, fb::Vec2(0.8f), 0.0f, kMoveHeight, colour, 1.0f);
      // The end is a disc with a smaller background disc over it, which reads as a ring 0.4 wide.
      // The start is a plain dot, so the direction can be told.
      addFlat(out, fb::Primitive::Cylinder, p.moveTo, fb::Vec2(1.6f), 0.0f, kMoveHeight, colour, 1.0f);
      addFlat(out, fb::Primitive::Cylinder, p.moveTo, fb::Vec2(0.8f), 0.0f, kMoveHeight + 0.1f, kBackground, 1.0f);
    }
  }
}

// An empty path draws nothing at all, not even the mark for the ending.
void MapPicture::addRun(fb::RenderFrame& out) const {
  const LevelMap::Run& run = map_.run();
  if (run.path.empty()) return;
  // A point every half unit of the way keeps the line smooth at this scale.
  fb::Vec2 last = run.path.front();
  for (const fb::Vec2& p : run.path) {
    // The distance is measured from the last point kept, not from the one before, so slow movement
    // still adds up. With steps of 0.2, every third point is kept.
    if (glm::length(p - last) < 0.5f) continue;
    addSegment(out, last, p, 0.3f, kPathHeight, kPath, 1.0f);
    last = p;
  }
  // Joins the last kept point to the true end, which the thinning may have skipped. If that end
  // was kept, the segment has no length and vanishes.
  addSegment(out, last, run.path.back(), 0.3f, kPathHeight, kPath, 1.0f);
  // Only a death or a win gets a mark here; with any other ending the line simply stops.
  if (run.ending == LevelMap::Ending::Died) {
    const fb::Vec2 a(1.2f, 1.2f), b(1.2f, -1.2f);
    // The wider white strokes lie under the coloured ones and leave an edge of (0.8 - 0.45) / 2 =
    // 0.175 units on each side of a stroke.
    addSegment(out, run.end - a, run.end + a, 0.8f, kEndHeight, {1, 1, 1}, 1.0f);
    addSegment(out, run.end - b, run.end + b, 0.8f, kEndHeight, {1, 1, 1}, 1.0f);
    addSegment(out, run.end - a, run.end + a, 0.45f, kEndHeight + 0.1f, kDied, 1.0f);
    addSegment(out, run.end - b, run.end + b, 0.45f, kEndHeight + 0.1f, kDied, 1.0f);
  } else if (run.ending == LevelMap::Ending::Won) {
    addFlat(out, fb::Primitive::Cylinder, run.end, fb::Vec2(2.6f), 0.0f, kEndHeight, {1, 1, 1}, 1.0f);
    addFlat(out, fb::Primitive::Cylinder, run.end, fb::Vec2(2.0f), 0.0f, kEndHeight + 0.1f, kWon, 1.0f);
  }
}

void MapPicture::quad(fb::RenderFrame& out, float left, float top, float width, float height, fb::Vec4 colour) const {
  fb::UiItem item;
  item.kind = fb::UiItemKind::Quad;
  // Callers count from the top, the interface from the bottom. In a picture 800 high, a box 20
  // high at top 60 gets y 800 - 60 - 20 = 720.
  item.quad.rect = {left, static_cast<float>(layout_.height()) - top - height, width, height};
  item.quad.color = colour;
  out.ui.push_back(item);
}

void MapPicture::text(fb::RenderFrame& out, const std::string& line, float left, float top, float width, float height,
                      float size, fb::Vec4 colour, fb::TextAlignH align) const {
  fb::UiItem item;
  item.kind = fb::UiItemKind::Text;
  item.text.text = line;
  item.text.rect = {left, static_cast<float>(layout_.height()) - top - height, width, height};
  item.text.fontSize = size;
  item.text.color = colour;
  item.text.alignH = align;
  // Lines are centred in their box, so callers place a label by centring the box on its mark,
  // whatever the font size.
  item.text.alignV = fb::TextAlignV::Middle;
  out.ui.push_back(item);
}

// Covers everything outside the columns: a band above, a band below, then the gaps between. It
// needs at least one column, and takes the first one's top and height for all of them.
void MapPicture::addMasks(fb::RenderFrame& out) const {
  const fb::Vec4 bg(kBackground, 1.0f);
  const float w = static_cast<float>(layout_.width());
  const float h = static_cast<float>(layout_.height());
  const MapLayout::Column& first = layout_.columns().front();
  const float top = static_cast<float>(first.top);
  const float bottom = top + static_cast<float>(first.height);
  quad(out, 0, 0, w, top, bg);
  quad(out, 0, bottom, w, h - bottom, bg);
  float left = 0;
  for (const MapLayout::Column& c : layout_.columns()) {
    quad(out, left, top, static_cast<float>(c.left) - left, bottom - top, bg);
    // The next gap starts at this column's right edge, so the columns must come in order from left
    // to right.
    left = static_cast<float>(c.left + c.width);
  }
  quad(out, left, top, w - left, bottom - top, bg);
}

void MapPicture::addMarks(fb::RenderFrame& out) const {
  const fb::Vec4 line(1.0f, 1.0f, 1.0f, 0.22f);
  for (const MapLayout::Column& c : layout_.columns()) {
    const float left = static_cast<float>(c.left);
    // The first multiple of kMarkEvery at or above nearZ. If marks came every 10 units, a column
    // from 95 would start at 100; the small allowance keeps one from 100.0005 at 100 as well,
    // instead of jumping to 110.
    const float first = std::ceil(c.nearZ / MapLayout::kMarkEvery - 1e-4f) * MapLayout::kMarkEvery;
    // The allowance keeps a mark that falls on farZ despite rounding. A cut that falls on a mark
    // is therefore labelled in both columns, at the top of one and the bottom of the next.
    for (float z = first; z <= c.farZ + 1e-3f; z += MapLayout::kMarkEvery) {
      const float y = static_cast<float>(c.top) + (c.farZ - z) * kPpu;
      quad(out, left, y - 0.5f, static_cast<float>(c.width), 1.0f, line);
      quad(out, left - 6.0f, y - 1.0f, 6.0f, 2.0f, kFaintInk);
      // The label's box ends 8 pixels left of the column, 2 short of the tick, and is centred on
      // the mark's line.
      text(out, std::to_string(static_cast<int>(std::lround(z))), left - MapLayout::kGutter, y - 8.0f,
           MapLayout::kGutter - 8.0f, 16.0f, 13.0f, kFaintInk, fb::TextAlignH::Right);
    }
    // Where the column begins, when no mark says it.
    if (first - c.nearZ >= 3.0f) {
      // A start less than 3 units below its first mark goes without its own number, as the two
      // labels would crowd each other.
      const float y = static_cast<float>(c.top + c.height);
      text(out, std::to_string(static_cast<int>(std::lround(c.nearZ))), left - MapLayout::kGutter, y - 8.0f,
           MapLayout::kGutter - 8.0f, 16.0f, 11.0f, kFaintInk, fb::TextAlignH::Right);
    }
    // The column's frame.
    const fb::Vec4 frame(kFaintInk.r, kFaintInk.g, kFaintInk.b, 0.6f);
    const float top = static_cast<float>(c.top), width = static_cast<float>(c.width);
    const float height = static_cast<float>(c.height);
    // The frame lies one pixel outside the column, so it hides nothing of the track; the two extra
    // pixels of width close the corners.
    quad(out, left - 1, top - 1, width + 2, 1, frame);
    quad(out, left - 1, top + height, width + 2, 1, frame);
    quad(out, left - 1, top, 1, height, frame);
    quad(out, left + width, top, 1, height, frame);
  }
  // The pieces' names beside the reach they take.
  for (const LevelMap::Piece& p : map_.pieces()) {
    if (p.role == LevelMap::Role::Coin) continue;
    // A reach wider than the track is cut back to its edge, so the name starts inside the column.
    const float x = std::min(p.reach.maxX, layout_.halfWidth());
    const float z = p.piece.place.z;
    const fb::Vec2 at = layout_.pixelOf(std::max(x, -layout_.halfWidth()), z);
    if (at.x < 0) continue;
    const MapLayout::Column& c = layout_.columns()[static_cast<size_t>(layout_.columnOf(x, z))];
    const float room = static_cast<float>(c.left + c.width) - at.x - 4.0f;
    // With under 30 pixels left before the column's right edge, a name has no useful room and is
    // left out.
    if (room < 30.0f) continue;
    text(out, p.piece.info->kind, at.x + 4.0f, at.y - 7.0f, room, 14.0f, 11.0f, kInk);
    // Changes the item that text() has just appended, so nothing may be added to the interface
    // list in between.
    out.ui.back().text.outlineColor = {0.0f, 0.0f, 0.0f, 0.85f};
    out.ui.back().text.outlineWidth = 1.5f;
  }
}

void MapPicture::addLegend(const std::string& title, fb::RenderFrame& out) const {
  const float m = MapLayout::kMargin;
  text(out, title, m, m, static_cast<float>(layout_.width()) - 2 * m, MapLayout::kTitleHeight - 12.0f, 18.0f, kInk);
  const float left = static_cast<float>(layout_.legendLeft());
  const float width = MapLayout::kLegendWidth;
  // `y` is the running position in pixels from the top. Each row draws at it and then moves it
  // down, so a new row shifts everything after it.
  float y = static_cast<float>(layout_.columns().front().top);
  const auto entry = [&](fb::Vec3 colour, float opacity, const std::string& what) {
    // Shows the colour as it would look laid over light grey. For kReach at 0.30, red is 0.85 *
    // 0.7 + 0.95 * 0.3 = 0.88 and green 0.63, a pale pink; the strip on top keeps the full colour,
    // like a reach's outline.
    const fb::Vec3 shown = glm::mix(fb::Vec3(0.85f), colour, opacity);
    quad(out, left, y + 3.0f, 22.0f, 14.0f, fb::Vec4(shown, 1.0f));
    quad(out, left, y + 3.0f, 22.0f, 2.0f, fb::Vec4(colour, 1.0f));
    text(out, what, left + 30.0f, y, width - 30.0f, 20.0f, 13.0f, kInk);
    y += 24.0f;
  };
  text(out, "Key", left, y, width, 20.0f, 15.0f, kInk);
  y += 26.0f;
  // Each row repeats the colour and opacity that the drawing code uses, so a change there needs
  // the same change here.
  entry(kReach, kReachOpacity, "a hazard's deadly stretch");
  entry(kReach, kPatrolOpacity, "where a sliding box patrols");
  entry(kSolid, kReachOpacity, "in the way, harmless");
  entry(kSweep, kReachOpacity, "a sweeper's circle");
  entry(kCarry, 1.0f, "a lava carry, to where it ends");
  entry(kGlide, 1.0f, "an ice glide, to where it ends");
  entry(kCoin, 1.0f, "a coin");
  entry(kPath, 1.0f, "the autoplay's runner");
  entry(kDied, 1.0f, "where it died");
  entry(kWon, 1.0f, "where it won");
  y += 12.0f;
  text(out, "The runner runs up each column;", left, y, width, 18.0f, 13.0f, kFaintInk);
  y += 18.0f;
  text(out, "columns of " + std::to_string(static_cast<int>(layout_.columnLength())) + " units, left to right,", left,
       y, width, 18.0f, 13.0f, kFaintInk);
  y += 18.0f;
  text(out, "marks every " + std::to_string(static_cast<int>(MapLayout::kMarkEvery)) + " units of z.", left, y, width,
       18.0f, 13.0f, kFaintInk);
  y += 30.0f;
  text(out, "Scale: " + std::to_string(static_cast<int>(kPpu)) + " px to a unit", left, y, width, 18.0f, 13.0f, kInk);
  y += 22.0f;
  quad(out, left, y, 10.0f * kPpu, 6.0f, kInk);
  // Eleven ticks bound ten units. They grow upwards from the bar, and those at 0, 5 and 10 are
  // twice as tall.
  for (int i = 0; i <= 10; ++i)
    quad(out, left + static_cast<float>(i) * kPpu, y - (i % 5 == 0 ? 4.0f : 2.0f), 1.0f, i % 5 == 0 ? 4.0f : 2.0f,
         kInk);
  text(out, "10 units", left + 10.0f * kPpu + 8.0f, y - 6.0f, 80.0f, 18.0f, 13.0f, kInk);
  const LevelMap::Run& run = map_.run();
  // Without a run the key ends at the scale bar.
  if (run.ending != LevelMap::Ending::None) {
    y += 34.0f;
    // Anything other than a win or a death reads as running out of time, so a new ending would
    // need its own case here.
    const char* how = run.ending == LevelMap::Ending::Won    ? "won"
                      : run.ending == LevelMap::Ending::Died ? "died"
                                                             : "ran out of time";
    text(out, "Autoplay, seed " + std::to_string(run.seed) + ": " + how, left, y, width, 18.0f, 13.0f, kInk);
    y += 18.0f;
    // `end.y` is the track's z, not a height.
    text(out, "after " + oneDecimal(run.seconds) + " s of play, at z " + oneDecimal(run.end.y), left, y, width, 18.0f,
         13.0f, kInk);
  }
}
