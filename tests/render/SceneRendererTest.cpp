// What the scene hands the renderer: read from a small fixture scene in a headless engine,
// so these cases need no display.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/data/SceneData.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/LaserBeam.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RendererGroup.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace fb {
namespace {

// A 9:16 portrait screen, 540 by 960 pixels. The canvas scales and screen rectangles used in the
// interface test follow from it.
constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;

// Holds a headless engine running the fixture scene, a renderer built on that engine, and the one
// frame the tests fill. The usual order is frames(), then renderer->fill(frame), then the lookups.
// meshesAt, meshOf and widget read only what the last fill left in the frame, so a change to the
// scene does not show in them until fill runs again.
struct DrawnScene {
  DrawnScene() {
    EngineConfig config;
    config.dataRoot = FROSTBEAM_TEST_DIR "/render/fixtures";
    config.echoLog = false;
    config.screenWidth = kScreenWidth;
    config.screenHeight = kScreenHeight;
    engine = std::make_unique<Engine>(config);
    // A gtest ASSERT cannot be used in a constructor, because it returns from the function it
    // fails in. The result is kept in ok instead, and each test asserts it first, before it
    // touches any object.
    ok = engine->startWithScene("Drawn");
    renderer = std::make_unique<SceneRenderer>(*engine);
  }
  // Steps the engine by a fixed sixtieth of a second, so a number of frames is also a length of
  // time: 30 frames are half a second, however fast the test runs.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60.0);
  }
  // The name must be one in the current scene, since the result comes back as a reference and
  // leaves the caller no null to check. Objects that are not shown are found as well; the tests
  // look up "Hidden" this way.
  SceneObject& object(const char* name) {
    SceneObject* o = engine->scene().find(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // The mesh items placed exactly where this object is.
  int meshesAt(const SceneObject& o) const {
    // All four columns of the matrix are compared, so rotation and scale must agree as well as
    // position. Returning a count rather than a yes or no lets a test tell an object drawn once
    // from one drawn twice.
    const Mat4 model = o.localToWorld();
    return static_cast<int>(std::count_if(frame.meshes.begin(), frame.meshes.end(), [&](const MeshItem& m) {
      for (int c = 0; c < 4; ++c)
        if (glm::length(m.model[c] - model[c]) > 1e-4f) return false;
      return true;
    }));
  }
  // Looser than meshesAt: only the translation column is compared, and the first match in frame
  // order wins. The pointer goes into frame.meshes, so it is good only until the next fill. Null
  // means nothing is drawn at that position.
  const MeshItem* meshOf(const SceneObject& o) const {
    const Vec3 at = o.position();
    for (const MeshItem& m : frame.meshes)
      if (glm::length(Vec3(m.model[3]) - at) < 1e-4f) return &m;
    return nullptr;
  }
  // Finds an interface item by its kind and its place on screen, each side within half a pixel.
  // Tests pass the rectangle the scene's RectTransform reports, so a hit also proves that the item
  // was laid out where the scene says it is.
  const UiItem* widget(UiItemKind kind, const RectTransform::Rect& rect) const {
    for (const UiItem& u : frame.ui) {
      // The rectangle is chosen by the kind asked for, before the item's own kind is known. An
      // item of the other kind is turned away by the first test in the condition below.
      const UiRect& r = kind == UiItemKind::Quad ? u.quad.rect : u.text.rect;
      if (u.kind == kind && std::abs(r.x - rect.x) < 0.5f && std::abs(r.y - rect.y) < 0.5f &&
          std::abs(r.w - rect.width) < 0.5f && std::abs(r.h - rect.height) < 0.5f)
        return &u;
    }
    return nullptr;
  }

  // The renderer is built from a reference to the engine. Members are destroyed in reverse order,
  // so declaring the engine first keeps it alive until the renderer is gone.
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SceneRenderer> renderer;
  RenderFrame frame;
  bool ok = false;
};

TEST(SceneRenderer, DrawsEveryRendererThatIsShownSwitchedOnAndNotHeldBackByItsGroup) {
  DrawnScene s;
  ASSERT_TRUE(s.ok) << s.engine->fatalError();
  s.frames(1);
  s.renderer->fill(s.frame);
  // Ground, the runner's three parts, crate and the fading box; not the hidden one nor the
  // one switched off.
  EXPECT_EQ(s.frame.meshes.size(), 6u);
  for (const char* name : {"Ground", "Body", "Arm", "Head", "Crate", "Fading"}) {
    EXPECT_EQ(s.meshesAt(s.object(name)), 1) << name << " drawn once, at its place in the world";
  }
  EXPECT_EQ(s.meshesAt(s.object("Hidden")), 0);
  EXPECT_EQ(s.meshesAt(s.object("Off")), 0);

  // The steps run on one scene and add up, so each count is a running total and their order
  // matters. Starting from 6, the group off takes the runner's 3 parts and leaves 3; group on
  // gives 6, "Off" 7 and "Hidden" 8. Hiding Body takes away two meshes, its own and one more that
  // goes with it, which leaves 6, and the crate's switch makes it 5.
  const struct {
    const char* name;
    std::function<void(DrawnScene&)> change;
    size_t meshes;
  } steps[] = {
      {"group off hides every part",
       [](DrawnScene& d) { d.object("Runner").getComponent<RendererGroup>()->setEnabled(false); }, 3},
      {"group on again", [](DrawnScene& d) { d.object("Runner").getComponent<RendererGroup>()->setEnabled(true); }, 6},
      {"a renderer switched on", [](DrawnScene& d) { d.object("Off").getComponent<MeshRenderer>()->setEnabled(true); },
       7},
      {"an object shown", [](DrawnScene& d) { d.object("Hidden").setActive(true); }, 8},
      {"a part's object hidden", [](DrawnScene& d) { d.object("Body").setActive(false); }, 6},
      {"a renderer switched off",
       [](DrawnScene& d) { d.object("Crate").getComponent<MeshRenderer>()->setEnabled(false); }, 5},
  };
  for (const auto& step : steps) {
    step.change(s);
    s.frames(1);
    s.renderer->fill(s.frame);
    EXPECT_EQ(s.frame.meshes.size(), step.meshes) << step.name;
  }
}

// A level built only to be looked at (the editor's) never comes to life, and is drawn as
// it would be once live: by its objects' own shown flags and its renderers' switches.
TEST(SceneRenderer, ASceneNeverBroughtToLifeIsDrawnAsItWouldBeLive) {
  DrawnScene s;
  ASSERT_TRUE(s.ok) << s.engine->fatalError();
  std::string error;
  auto data = SceneData::parse(s.engine->dataPath("scenes/Drawn.json"), "Drawn.json", error);
  ASSERT_TRUE(data) << error;
  // The parsed level is built into this second scene, not into the one startWithScene made. The
  // lookups by name further down go through engine->scene().
  Scene& scene = s.engine->startEmptyScene("Editor");
  std::vector<SceneObject*> roots;
  ASSERT_TRUE(data->build(*s.engine, scene, roots, error)) << error;
  ASSERT_FALSE(roots.empty());
  EXPECT_FALSE(roots[0]->live());
  // No frame is run between build and fill. Whatever the renderer needs to know about what is
  // shown has to come from the objects and components as they were built.
  s.renderer->fill(s.frame);
  EXPECT_EQ(s.frame.meshes.size(), 6u);
  for (const char* name : {"Ground", "Body", "Arm", "Head", "Crate", "Fading"}) {
    EXPECT_EQ(s.meshesAt(s.object(name)), 1) << name;
  }
  EXPECT_EQ(s.meshesAt(s.object("Hidden")), 0);
  EXPECT_EQ(s.meshesAt(s.object("Off")), 0);
}

TEST(SceneRenderer, CopiesEachRenderersOwnMaterialAndShadowsSolidThingsAndFiguresOnce) {
  DrawnScene s;
  ASSERT_TRUE(s.ok) << s.engine->fatalError();
  s.frames(1);
  // A scrolled texture on one renderer shows on that one only.
  s.object("Crate").getComponent<MeshRenderer>()->material.setTextureOffset("_MainTex", Vec2(0.75f, 0.125f));
  // The offset was set after the last engine frame and must already show here, so fill reads the
  // material as it stands when called. The ground's zero offset below proves that the two
  // renderers do not share one material.
  s.renderer->fill(s.frame);

  const MeshItem* crate = s.meshOf(s.object("Crate"));
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->mesh, Primitive::Cube);
  EXPECT_EQ(crate->material.color, Color(0.8f, 0.95f, 1.0f, 1.0f));
  EXPECT_EQ(crate->material.texture, TextureKind::Ice);
  EXPECT_EQ(crate->material.textureOffset, Vec2(0.75f, 0.125f));
  EXPECT_EQ(crate->material.textureScale, Vec2(2.0f, 3.0f));
  EXPECT_EQ(crate->material.emissive, Vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(crate->material.frost, 1.0f) << "ice also shines like ice";
  const MeshItem* ground = s.meshOf(s.object("Ground"));
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->material.textureOffset, Vec2(0.0f));
  EXPECT_EQ(ground->material.frost, 0.0f);

  // The crate casts its own shadow; the ground, the see-through box and the runner's parts
  // do not, and the runner casts one under all of its parts.
  EXPECT_TRUE(crate->castsBlobShadow);
  EXPECT_FALSE(ground->castsBlobShadow);
  EXPECT_FALSE(s.meshOf(s.object("Fading"))->castsBlobShadow);
  for (const char* part : {"Body", "Head"}) EXPECT_FALSE(s.meshOf(s.object(part))->castsBlobShadow) << part;
  // Shadows reach the frame in two ways: as a flag on a mesh that casts its own, and as an entry
  // in this list for a whole figure. The crate is therefore not counted here, and the single entry
  // is the runner's.
  ASSERT_EQ(s.frame.shadows.size(), 1u);
  const ShadowItem& figure = s.frame.shadows[0];
  const Vec3 runner = s.object("Runner").position();
  EXPECT_NEAR(figure.centre.y, SceneRenderer::kGroundY, 1e-5f);
  // Height is checked apart, so only x and z are compared here. The centre may lie up to half a
  // unit from the runner's own position.
  EXPECT_LT(glm::length(Vec2(figure.centre.x, figure.centre.z) - Vec2(runner.x, runner.z)), 0.5f);
  EXPECT_GT(figure.opacity, 0.2f);
  // Either axis may be the longer one, so the larger of the two lengths is tested.
  EXPECT_GT(std::max(glm::length(figure.axisA), glm::length(figure.axisB)), 0.25f) << "as wide as the body";

  s.object("Runner").getComponent<RendererGroup>()->setEnabled(false);
  s.frames(1);
  s.renderer->fill(s.frame);
  EXPECT_TRUE(s.frame.shadows.empty()) << "an undrawn figure casts nothing";
}

TEST(SceneRenderer, ShadowsOnlyForCompactSolidThingsAboveTheGround) {
  // Builds the model matrix from position and scale with no rotation, so a case's height range can
  // be read straight from its numbers.
  const auto placed = [](Vec3 position, Vec3 scale) { return trs(position, identityRotation(), scale); };
  // Taking a cube as one unit high around its position, the sunk box spans -0.25 ± 0.2 and tops
  // out at -0.05, below the ground, while the slab's top is exactly at 0. The rail does rise above
  // it, but only to 0.04 while being 5.8 wide. The coin is just as flat at 0.05, yet it is small
  // across and floats, so it casts.
  const struct {
    const char* name;
    Primitive mesh;
    Mat4 model;
    float alpha;
    bool casts;
  } cases[] = {
      {"box on the ground", Primitive::Cube, placed({0, 0.5f, 0}, Vec3(1)), 1.0f, true},
      {"coin floating", Primitive::Cylinder, placed({0, 0.9f, 0}, {0.6f, 0.05f, 0.6f}), 1.0f, true},
      {"ground slab", Primitive::Cube, placed({0, -0.5f, 0}, {6, 1, 60}), 1.0f, false},
      {"thin rail", Primitive::Cube, placed({0, 0.02f, 0}, {5.8f, 0.04f, 0.36f}), 1.0f, false},
      {"see-through overlay", Primitive::Cube, placed({0, 0.5f, 0}, Vec3(1.1f)), 0.3f, false},
      {"sunk in the ground", Primitive::Cube, placed({0, -0.25f, 0}, {2, 0.4f, 2}), 1.0f, false},
      {"a plane", Primitive::Plane, placed({0, 0.1f, 0}, Vec3(0.1f)), 1.0f, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SceneRenderer::castsShadowByItself(c.mesh, c.model, c.alpha), c.casts) << c.name;
  }
}

TEST(SceneRenderer, BeamsStartAtTheirObjectAlongItsForwardAndParticlesAreWhereTheyFlew) {
  DrawnScene s;
  ASSERT_TRUE(s.ok) << s.engine->fatalError();
  s.frames(3);
  s.renderer->fill(s.frame);
  ASSERT_EQ(s.frame.beams.size(), 1u);
  const BeamItem& beam = s.frame.beams[0];
  EXPECT_LT(glm::length(beam.start - Vec3(0, 1, 0)), 1e-5f);
  EXPECT_LT(glm::length(beam.direction - Vec3(1, 0, 0)), 1e-5f) << "turned 90 degrees to the right";
  EXPECT_FLOAT_EQ(beam.length, 8.0f);
  EXPECT_FLOAT_EQ(beam.color.r, 0.5f);

  LaserBeam& laser = *s.object("Laser").getComponent<LaserBeam>();
  // Switching off takes time. One frame later the beam must still be there but narrower than 0.3,
  // and after 30 more, about half a second in all, it must be gone.
  laser.prepareToDisable();
  s.frames(1);
  s.renderer->fill(s.frame);
  ASSERT_EQ(s.frame.beams.size(), 1u);
  // Compared with the component's own values after the same frame, so the test holds for whatever
  // curve the beam fades along.
  EXPECT_FLOAT_EQ(s.frame.beams[0].width, laser.currentWidth());
  EXPECT_FLOAT_EQ(s.frame.beams[0].intensity, laser.intensity());
  EXPECT_LT(s.frame.beams[0].width, 0.3f) << "shrinking as it switches off";
  s.frames(30);
  s.renderer->fill(s.frame);
  EXPECT_TRUE(s.frame.beams.empty()) << "faded out entirely";

  ASSERT_EQ(s.frame.particles.size(), 0u) << "the burst is over by now";
  // 34 frames have run by now and the first burst has died out. Hiding the object and showing it
  // again starts a new one, and after a single frame all five particles are in flight.
  s.object("Sparks").setActive(false);
  s.object("Sparks").setActive(true);
  s.frames(1);
  s.renderer->fill(s.frame);
  ASSERT_EQ(s.frame.particles.size(), 5u);
  for (const ParticleItem& p : s.frame.particles) {
    EXPECT_FLOAT_EQ(p.size, 0.2f);
    EXPECT_GT(p.position.y, 2.0f) << "thrown upwards from the object";
    EXPECT_LT(p.color.a, 1.0f) << "fading towards the end colour";
  }
}

TEST(SceneRenderer, TheInterfaceComesInDrawOrderWithItsFillsTextsGroupsAndButtonLooks) {
  DrawnScene s;
  ASSERT_TRUE(s.ok) << s.engine->fatalError();
  s.frames(1);
  s.renderer->fill(s.frame);
  // The back canvas first (lower sorting order), then the front one in file order.
  ASSERT_EQ(s.frame.ui.size(), 5u);
  EXPECT_EQ(s.frame.ui[0].kind, UiItemKind::Quad);
  EXPECT_EQ(s.frame.ui[0].quad.color, Color(0, 0, 0, 0.5f));

  // The second item also belongs to the back canvas, which is why its size is checked against that
  // canvas's scale. The distance between two neighbouring corners is the length of an edge at any
  // angle, so 100 units times the scale must come out however far it is turned.
  const UiItem& tilted = s.frame.ui[1];
  EXPECT_TRUE(tilted.quad.turned);
  EXPECT_NEAR(glm::length(tilted.quad.corners[1] - tilted.quad.corners[0]), 100.0f * s.object("Back").localScale().x,
              0.5f)
      << "keeps its size while turned";
  EXPECT_FALSE(s.frame.ui[0].quad.turned);

  const UiItem* dial = s.widget(UiItemKind::Quad, s.object("Dial").getComponent<RectTransform>()->screenRect());
  ASSERT_NE(dial, nullptr);
  EXPECT_EQ(dial->quad.picture, "Circle");
  EXPECT_EQ(dial->quad.fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(dial->quad.fillAmount, 0.25f);
  EXPECT_EQ(dial->quad.fillOrigin, 2) << "round from twelve o'clock";
  EXPECT_TRUE(dial->quad.fillClockwise);

  const RectTransform& labelRect = *s.object("Label").getComponent<RectTransform>();
  const UiItem* label = s.widget(UiItemKind::Text, labelRect.screenRect());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text.text, "Level 3");
  EXPECT_TRUE(label->text.bold);
  EXPECT_EQ(label->text.alignH, TextAlignH::Right);
  EXPECT_EQ(label->text.alignV, TextAlignV::Middle);
  EXPECT_FLOAT_EQ(label->text.color.a, 0.5f) << "faded by its group";
  EXPECT_NEAR(label->text.fontSize, 60.0f * s.object("Front").localScale().x, 1e-3f) << "scaled to the screen";

  // Held down, the button shows its pressed look.
  const RectTransform::Rect press = s.object("Press").getComponent<RectTransform>()->screenRect();
  // The press goes through the engine's input, and a frame runs before the look is read. The
  // rectangle was copied beforehand, so press and release hit the same point.
  s.engine->input().pointerDown(press.centre());
  s.frames(1);
  s.renderer->fill(s.frame);
  const UiItem* button = s.widget(UiItemKind::Quad, press);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->quad.color, Color(0.5f, 0.5f, 0.5f, 1.0f));
  s.engine->input().pointerUp(press.centre());
  s.frames(1);
  s.renderer->fill(s.frame);
  // The widget is looked up again because the fill above rewrote the frame that the earlier
  // pointer led into.
  EXPECT_EQ(s.widget(UiItemKind::Quad, press)->quad.color, Color(1.0f));
}

TEST(SceneRenderer, TheCameraIsTheGraphicsSystemsView) {
  DrawnScene s;
  ASSERT_TRUE(s.ok) << s.engine->fatalError();
  s.frames(2);
  s.renderer->fill(s.frame);
  const CameraState& view = s.engine->system<GraphicsSystem>()->view();
  // Exact equality is meant: the camera has to be the view's final values copied over, not worked
  // out a second time.
  EXPECT_EQ(s.frame.camera.position, view.finalPosition());
  EXPECT_EQ(s.frame.camera.rotation, view.finalOrientation());
  EXPECT_FLOAT_EQ(s.frame.camera.verticalFovDegrees, 50.0f);
  // The fixture's camera sits 6 above the runner and 8 behind it along z, and has to be there
  // after two frames.
  EXPECT_LT(glm::length(s.frame.camera.position - (s.object("Runner").position() + Vec3(0, 6, -8))), 1e-3f);
  EXPECT_GT(s.frame.camera.farPlane, 150.0f) << "a level's whole track is in view";
}

TEST(SceneRenderer, WarmFramesReuseTheFramesStorage) {
  DrawnScene s;
  ASSERT_TRUE(s.ok) << s.engine->fatalError();
  s.frames(1);
  s.renderer->fill(s.frame);
  s.frames(1);
  s.renderer->fill(s.frame);
  // Two fills have already sized the storage, so growth during warm-up does not count. If a later
  // fill reallocated either array, its data pointer would differ from the one noted here.
  const MeshItem* meshes = s.frame.meshes.data();
  const UiItem* ui = s.frame.ui.data();
  // The characters of the last text item are noted too, which catches a string that was given a
  // new buffer although the array around it stayed.
  const char* text = nullptr;
  for (const UiItem& u : s.frame.ui)
    if (u.kind == UiItemKind::Text) text = u.text.text.data();
  for (int i = 0; i < 10; ++i) {
    s.frames(1);
    s.renderer->fill(s.frame);
  }
  EXPECT_EQ(s.frame.meshes.data(), meshes);
  EXPECT_EQ(s.frame.ui.data(), ui);
  const char* textNow = nullptr;
  for (const UiItem& u : s.frame.ui)
    if (u.kind == UiItemKind::Text) textNow = u.text.text.data();
  EXPECT_EQ(textNow, text);
}

TEST(SceneRenderer, AnEmptySceneGivesAnEmptyFrame) {
  EngineConfig config;
  config.echoLog = false;
  Engine engine(config);
  engine.startEmptyScene();
  SceneRenderer renderer(engine);
  RenderFrame frame;
  // Leftover entries are put in first. An empty result then proves that fill clears what an
  // earlier scene left, not merely that it adds nothing.
  frame.meshes.resize(3);
  frame.ui.resize(2);
  engine.frame(1.0 / 60.0);
  renderer.fill(frame);
  EXPECT_TRUE(frame.meshes.empty());
  EXPECT_TRUE(frame.ui.empty());
  EXPECT_TRUE(frame.beams.empty());
  EXPECT_EQ(frame.sceneObjects, 0);
}

}  // namespace
}  // namespace fb
