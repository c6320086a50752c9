// The editor window's arithmetic without a window: the views' pixels and the track's points
// (what every click, drag and outline stands on), the keys' table, and picking by boxes.
#include <gtest/gtest.h>

#include "app/editor_window/EditorCamera.h"
#include "app/editor_window/EditorKeys.h"
#include "app/editor_window/LevelView.h"
#include "app/editor_window/MapOverlay.h"
#include "support/EngineHarness.h"
#include "support/FixtureLevel.h"
#include "tools/editor/LevelDocument.h"

namespace {

using Kind = EditorAction::Kind;

const glm::ivec2 kWindow{1400, 900};

EditorCamera camera(EditorCamera::Mode mode) {
  EditorCamera c;
  c.mode = mode;
  c.topCentre = fb::Vec3(0.0f, 0.0f, 18.0f);
  c.topSpan = 44.0f;
  c.runZ = 30.0f;
  return c;
}

TEST(EditorCamera, TrackPointsAndPixelsAreEachOthersInBothViews) {
  const fb::Vec3 points[] = {{0, 0, 18}, {2, 0, 24}, {-2.5f, 0, 5}, {1, 0, 36}};
  for (EditorCamera::Mode mode : {EditorCamera::Mode::Top, EditorCamera::Mode::Run}) {
    const EditorCamera c = camera(mode);
    for (const fb::Vec3& p : points) {
      if (mode == EditorCamera::Mode::Run && p.z < c.runZ) continue;  // behind the runner
      SCOPED_TRACE(testing::Message() << (mode == EditorCamera::Mode::Top ? "top " : "run ") << p.x << "," << p.z);
      const std::optional<fb::Vec2> pixel = c.pixelOf(p, kWindow);
      ASSERT_TRUE(pixel);
      const std::optional<fb::Vec3> back = c.pointOnPlane(*pixel, kWindow);
      ASSERT_TRUE(back);
      EXPECT_NEAR(back->x, p.x, 1e-3f);
      EXPECT_NEAR(back->z, p.z, 1e-3f);
      EXPECT_NEAR(back->y, 0.0f, 1e-4f);
    }
  }
}

// The top view is a map: forward up the window, +x to the right, to scale (the scripted
// sessions' pixels rest on exactly this).
TEST(EditorCamera, TheTopViewShowsTheTrackUpTheWindowToScale) {
  const EditorCamera c = camera(EditorCamera::Mode::Top);
  const float pixelsPerUnit = 900.0f / 44.0f;
  const fb::Vec2 middle = *c.pixelOf({0, 0, 18}, kWindow);
  EXPECT_NEAR(middle.x, 700.0f, 1e-2f);
  EXPECT_NEAR(middle.y, 450.0f, 1e-2f);
  const fb::Vec2 ahead = *c.pixelOf({2, 0, 28}, kWindow);
  EXPECT_NEAR(ahead.x - middle.x, 2 * pixelsPerUnit, 1e-2f);
  EXPECT_NEAR(ahead.y - middle.y, 10 * pixelsPerUnit, 1e-2f);
  // A piece's height does not move it on a map.
  const fb::Vec2 raised = *c.pixelOf({2, 3, 28}, kWindow);
  EXPECT_NEAR(raised.x, ahead.x, 1e-2f);
  EXPECT_NEAR(raised.y, ahead.y, 1e-2f);
  // The run camera looks forward: what is further along is higher up the window.
  const EditorCamera run = camera(EditorCamera::Mode::Run);
  EXPECT_GT(run.pixelOf({0, 0, 50}, kWindow)->y, run.pixelOf({0, 0, 35}, kWindow)->y);
  EXPECT_FALSE(run.pixelOf({0, 0, 10}, kWindow)) << "behind the camera";
}

TEST(EditorCamera, ZoomKeepsThePointUnderTheMouseAndStaysInBounds) {
  EditorCamera c = camera(EditorCamera::Mode::Top);
  const fb::Vec2 mouse(900.0f, 300.0f);
  const fb::Vec3 before = *c.pointOnPlane(mouse, kWindow);
  c.zoom(3.0f, mouse, kWindow);
  EXPECT_LT(c.topSpan, 44.0f);
  const fb::Vec3 after = *c.pointOnPlane(mouse, kWindow);
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.z, before.z, 1e-3f);
  for (int i = 0; i < 100; ++i) c.zoom(-1.0f, mouse, kWindow);
  const float widest = c.topSpan;
  c.zoom(-1.0f, mouse, kWindow);
  EXPECT_EQ(c.topSpan, widest) << "zooming out ends somewhere";
  // A pan by a drag moves the track with the mouse.
  EditorCamera p = camera(EditorCamera::Mode::Top);
  const fb::Vec3 grabbed = *p.pointOnPlane(mouse, kWindow);
  p.pan(fb::Vec2(40.0f, -120.0f), kWindow);
  const fb::Vec3 underMouse = *p.pointOnPlane(mouse + fb::Vec2(40.0f, -120.0f), kWindow);
  EXPECT_NEAR(underMouse.x, grabbed.x, 1e-3f);
  EXPECT_NEAR(underMouse.z, grabbed.z, 1e-3f);
}

TEST(EditorKeys, NamesReadAsTheChordsTheWindowPolls) {
  struct Case {
    const char* name;
    Kind editing;
    Kind playing;
  };
  const Case cases[] = {
      {"ctrl+z", Kind::Undo, Kind::None},
      {"Ctrl+Y", Kind::Redo, Kind::None},
      {"ctrl+shift+z", Kind::Redo, Kind::None},
      {"shift+ctrl+z", Kind::Redo, Kind::None},
      {"ctrl+s", Kind::Save, Kind::None},
      {"delete", Kind::Delete, Kind::None},
      {"q", Kind::RotateLeft, Kind::None},
      {"e", Kind::RotateRight, Kind::None},
      {"ctrl+d", Kind::Duplicate, Kind::None},
      {"tab", Kind::ToggleView, Kind::None},
      {"f6", Kind::Play, Kind::Stop},
      {"F7", Kind::PlayHere, Kind::Stop},
      {"escape", Kind::Deselect, Kind::Stop},
      {"minus", Kind::ZoomOut, Kind::None},
      {"z", Kind::None, Kind::None},  // without Ctrl, Z is no undo
      {"s", Kind::None, Kind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<EditorKeys::Chord> chord = EditorKeys::parse(c.name);
    ASSERT_TRUE(chord);
    EXPECT_EQ(EditorKeys::editing(*chord), c.editing);
    EXPECT_EQ(EditorKeys::playing(*chord), c.playing);
  }
  // A function key's number past any int is refused like f99, not thrown on.
  for (const char* bad : {"", "ctrl+", "ctrl+alt+q", "f0", "f99", "f99999999999", "hyper", "zz"}) {
    EXPECT_FALSE(EditorKeys::parse(bad)) << bad;
  }
  // Every chord the table binds is one the window polls.
  int polled = 0;
  for (const EditorKeys::Chord* chord = EditorKeys::all(); chord->key != 0; ++chord) {
    EXPECT_NE(EditorKeys::editing(*chord), Kind::None);
    ++polled;
  }
  EXPECT_GT(polled, 0);
}

TEST(LevelView, ARayMeetsABoxOnlyWhereItPasses) {
  LevelView::Box box;
  box.min = fb::Vec3(-1, 0, 10);
  box.max = fb::Vec3(1, 2, 12);
  box.empty = false;
  const fb::Vec3 down(0, -1, 0);
  struct Case {
    fb::Vec3 origin, direction;
    std::optional<float> distance;
  };
  const Case cases[] = {
      {{0, 50, 11}, down, 48.0f},                                     // from above, onto its top
      {{1.5f, 50, 11}, down, std::nullopt},                           // beside it
      {{0, 1, 0}, {0, 0, 1}, 10.0f},                                  // along the track, into its front
      {{0, 1, 20}, {0, 0, 1}, std::nullopt},                          // pointing away, past it
      {{0, 1, 11}, {0, 0, 1}, 0.0f},                                  // from inside
      {{0, 5, 0}, glm::normalize(fb::Vec3(0, -1, 1)), std::nullopt},  // down onto the track before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y << "," << c.origin.z);
    const std::optional<float> t = LevelView::hit(box, c.origin, c.direction);
    ASSERT_EQ(t.has_value(), c.distance.has_value());
    if (t) {
      EXPECT_NEAR(*t, *c.distance, 1e-4f);
    }
  }
  EXPECT_FALSE(LevelView::hit(LevelView::Box{}, {0, 50, 11}, down)) << "an empty box is never hit";
}

// The top view paints the map's own shapes of the level as built: a sweeper's circle, a
// sliding box's patrol round its reach, a glide's line to its end; a coin nothing (its mesh
// shows it). Moved in the document and built again, the shapes follow the piece.
TEST(MapOverlay, TheTopViewPaintsTheMapsShapesOfTheLevelAsBuilt) {
  testsupport::EngineHarness h;
  auto piece = [](const char* templ, float x, float z) {
    return std::string(R"(, { "template": "templates/)") + templ + R"(.json", "parent": "level", "position": [)" +
           std::to_string(x) + ", 0, " + std::to_string(z) + "] }";
  };
  auto build = [&](float sweeperX, LevelView& view, MapOverlay& overlay) {
    LevelDocument document;
    std::string error;
    ASSERT_TRUE(document.fromText(testsupport::levelWith(piece("coin", 2, 10) + piece("ice_slide", 0, 20) +
                                                         piece("rot_y", sweeperX, 40) + piece("box_slider", 0, 70)),
                                  "data/levels/overlay.json", error))
        << error;
    ASSERT_TRUE(view.rebuild(document, error)) << error;
    overlay.rebuild(view.root());
  };
  auto count = [](const MapOverlay& overlay, MapOverlay::Kind kind, auto match) {
    int n = 0;
    for (const MapOverlay::Shape& s : overlay.shapes())
      if (s.kind == kind && match(s)) ++n;
    return n;
  };
  auto near = [](fb::Vec2 a, fb::Vec2 b) { return glm::length(a - b) < 1e-3f; };
  std::optional<float> firstCentre;  // the sweeper's hub, where the first build has it
  for (const float sweeperX : {0.0f, 1.5f}) {
    SCOPED_TRACE(testing::Message() << "sweeper at x " << sweeperX);
    LevelView view(*h.engine);
    MapOverlay overlay;
    build(sweeperX, view, overlay);
    ASSERT_TRUE(overlay.map());
    const LevelMap fresh = LevelMap::Of(*view.root());
    ASSERT_EQ(overlay.map()->pieces().size(), fresh.pieces().size());
    int sweeps = 0, patrols = 0, moves = 0;
    for (const LevelMap::Piece& p : fresh.pieces()) {
      SCOPED_TRACE(p.piece.info->kind);
      if (p.sweeps) {
        ++sweeps;
        if (!firstCentre) firstCentre = p.sweepCentre.x;
        EXPECT_NEAR(p.sweepCentre.x, *firstCentre + sweeperX, 1e-3f);
        EXPECT_EQ(count(overlay, MapOverlay::Kind::Disc,
                        [&](const MapOverlay::Shape& s) {
                          return near(s.from, p.sweepCentre) && std::fabs(s.radius - p.sweepRadius) < 1e-3f;
                        }),
                  1);
      }
      if (p.patrols) {
        ++patrols;
        EXPECT_EQ(
            count(overlay, MapOverlay::Kind::Area,
                  [&](const MapOverlay::Shape& s) {
                    return near(s.from, {p.patrol.minX, p.patrol.nearZ}) && near(s.to, {p.patrol.maxX, p.patrol.farZ});
                  }),
            1);
      }
      if (p.moves) {
        ++moves;
        EXPECT_EQ(count(overlay, MapOverlay::Kind::Line,
                        [&](const MapOverlay::Shape& s) { return near(s.from, p.moveFrom) && near(s.to, p.moveTo); }),
                  1);
        EXPECT_EQ(
            count(overlay, MapOverlay::Kind::Dot, [&](const MapOverlay::Shape& s) { return near(s.from, p.moveTo); }),
            1);
      }
      if (p.role == LevelMap::Role::Coin) {
        const fb::Vec2 at(p.piece.place.x, p.piece.place.z);
        EXPECT_EQ(count(overlay, MapOverlay::Kind::Dot, [&](const MapOverlay::Shape& s) { return near(s.from, at); }),
                  0);
      }
    }
    EXPECT_EQ(sweeps, 1);
    EXPECT_EQ(patrols, 1);
    EXPECT_EQ(moves, 1);
  }
  // A document that did not build shows nothing of the last one.
  MapOverlay overlay;
  LevelView view(*h.engine);
  build(0.0f, view, overlay);
  ASSERT_FALSE(overlay.shapes().empty());
  overlay.rebuild(nullptr);
  EXPECT_TRUE(overlay.shapes().empty());
  EXPECT_FALSE(overlay.map());
}

}  // namespace
