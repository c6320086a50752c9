/*
 * Cuts a level's track into columns of equal length and turns points of track into picture pixels.
 * The constructor fixes the columns and the picture's size from the map's bounds; the lookups then
 * only read them.
 */
#include "tools/MapLayout.h"

#include <algorithm>
#include <cmath>

#include "tools/LevelMap.h"

MapLayout::MapLayout(const LevelMap& map) : halfWidth_(map.halfWidth()) {
  // From a round number just before the track begins: a mark's step of empty space would cost
  // a long level a column.
  const float start = std::floor(map.bounds().nearZ / kStartStep) * kStartStep;
  const float end = std::max(map.bounds().farZ, start + kMarkEvery);
  // A track of 230 needs 3 columns of 76.7 each, rounded up to 4 marks, so 80. The 1e-4 keeps
  // rounding noise on an exact 200 from adding a third column.
  const int count = std::max(1, static_cast<int>(std::ceil((end - start) / kColumnLength - 1e-4f)));
  const float marks = std::ceil((end - start) / static_cast<float>(count) / kMarkEvery - 1e-4f);
  columnLength_ = std::max(marks * kMarkEvery, kShortestColumn);
  const int columnWidth = static_cast<int>(std::lround(2.0f * halfWidth_ * kPixelsPerUnit));
  const int columnHeight = static_cast<int>(std::lround(columnLength_ * kPixelsPerUnit));
  int left = kMargin;
  for (int i = 0; i < count; ++i) {
    Column c;
    c.nearZ = start + static_cast<float>(i) * columnLength_;
    c.farZ = c.nearZ + columnLength_;
    c.left = left + kGutter;
    c.top = kMargin + kTitleHeight;
    c.width = columnWidth;
    c.height = columnHeight;
    columns_.push_back(c);
    left = c.left + c.width + kGap;
  }
  legendLeft_ = left + kGap;
  width_ = legendLeft_ + kLegendWidth + kMargin;
  height_ = kMargin + kTitleHeight + columnHeight + kFooterHeight + kMargin;
}

int MapLayout::columnOf(float x, float z) const {
  if (std::fabs(x) > halfWidth_) return -1;
  // The far end is left out, so a point on a shared border belongs to the next column only.
  for (size_t i = 0; i < columns_.size(); ++i)
    if (z >= columns_[i].nearZ && z < columns_[i].farZ) return static_cast<int>(i);
  return -1;
}

fb::Vec2 MapLayout::pixelOf(float x, float z) const {
  const int i = columnOf(x, z);
  if (i < 0) return {-1.0f, -1.0f};
  const Column& c = columns_[static_cast<size_t>(i)];
  // The picture's y runs down while z runs up, hence the distance from farZ.
  return {static_cast<float>(c.left) + (x + halfWidth_) * kPixelsPerUnit,
          static_cast<float>(c.top) + (c.farZ - z) * kPixelsPerUnit};
}
