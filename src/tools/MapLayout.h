#pragma once
#include <vector>

#include "platform/math/Math.h"

class LevelMap;

// Where a map picture puts the track: cut into side-by-side columns of a fixed length, the
// runner running up each, first column on the left, at a fixed number of pixels to a unit so
// that every map has one scale. Pixels count from the picture's top left, y down.
class MapLayout {
 public:
  static constexpr float kPixelsPerUnit = 10.0f;  // of track, across and along alike
  // Units of track in a column at most; a level is cut into as few columns as that allows,
  // of even lengths in whole marks, and no shorter than kShortestColumn.
  static constexpr float kColumnLength = 100.0f;
  static constexpr float kShortestColumn = 60.0f;
  static constexpr float kMarkEvery = 20.0f;  // units between the z marks beside a column
  static constexpr float kStartStep = 5.0f;   // the first column starts on a multiple of it
  static constexpr int kMargin = 16;          // pixels round the picture's edge
  static constexpr int kTitleHeight = 44;     // pixels above the columns
  static constexpr int kGutter = 40;          // pixels left of each column, for its z marks
  static constexpr int kGap = 12;             // pixels between a column and the next gutter
  static constexpr int kLegendWidth = 250;    // pixels of the key, right of the columns
  static constexpr int kFooterHeight = 24;    // pixels below the columns

  struct Column {
    float nearZ = 0, farZ = 0;  // the stretch of track it shows, the runner going up
    int left = 0, top = 0;      // its picture's top left corner
    int width = 0, height = 0;  // in pixels
  };

  explicit MapLayout(const LevelMap& map);

  const std::vector<Column>& columns() const { return columns_; }
  // The half width of track coordinates each column shows beside the centre line.
  float halfWidth() const { return halfWidth_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int legendLeft() const { return legendLeft_; }
  // The column showing a point of track, or -1 off every column.
  int columnOf(float x, float z) const;
  // The units of track in each column.
  float columnLength() const { return columnLength_; }
  // The pixel showing a point of track, in its column; (-1, -1) where no column shows it.
  fb::Vec2 pixelOf(float x, float z) const;

 private:
  std::vector<Column> columns_;
  float halfWidth_ = 0;
  float columnLength_ = 0;
  int width_ = 0;
  int height_ = 0;
  int legendLeft_ = 0;
};
