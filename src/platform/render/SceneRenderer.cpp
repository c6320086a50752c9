#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/LaserBeam.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/graphics/RendererGroup.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/render/MeshQueue.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace fb {
namespace {

// Far enough for the whole of a level's track; the fog hides where it ends.
constexpr float kFarPlane = 400.0f;
constexpr float kNearPlane = 0.1f;
// What a blob shadow may cover before a thing counts as part of the ground.
constexpr float kLargestShadowedFootprint = 1.6f;
constexpr float kThinnestShadowedHeight = 0.05f;

// The next element of a list being refilled: overwritten in place while the list is long
// enough, so that a warm frame keeps every element's storage.
template <class T>
T& nextSlot(std::vector<T>& list, std::size_t& count) {
  if (count == list.size()) list.emplace_back();
  return list[count++];
}

// The same for interface items, whose texts have storage of their own: items no longer
// needed wait in `spare` with their strings, for when the list grows again.
UiItem& nextWidget(std::vector<UiItem>& list, std::size_t& count, std::vector<UiItem>& spare) {
  if (count == list.size()) {
    if (spare.empty()) {
      list.emplace_back();
    } else {
      list.push_back(std::move(spare.back()));
      spare.pop_back();
    }
  }
  return list[count++];
}

void trimWidgets(std::vector<UiItem>& list, std::size_t count, std::vector<UiItem>& spare) {
  while (list.size() > count) {
    spare.push_back(std::move(list.back()));
    list.pop_back();
  }
}

Vec3 worldHalfExtents(const Mat4& model, const Vec3& half) {
  Vec3 extent{0.0f};
  for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vec3(model[axis])) * half[axis];
  return extent;
}

bool isTurned(const Vec2 (&corners)[4]) {
  constexpr float kSlack = 0.01f;
  return std::fabs(corners[0].y - corners[1].y) > kSlack || std::fabs(corners[0].x - corners[3].x) > kSlack ||
         corners[1].x < corners[0].x || corners[3].y < corners[0].y;
}

}  // namespace

SceneRenderer::SceneRenderer(Engine& engine) : engine_(engine) {
  const TypeRegistry& types = engine.types();
  meshType_ = types.typeOf<MeshRenderer>();
  groupType_ = types.typeOf<RendererGroup>();
  beamType_ = types.typeOf<LaserBeam>();
  particleType_ = types.typeOf<ParticleBurst>();
  canvasType_ = types.typeOf<Canvas>();
  widgets_.reserve(128);
}

// Known types are told apart by their registration, without a cast per component per frame;
// any other type is looked at once, so a type derived from one of ours is drawn as well.
SceneRenderer::Kind SceneRenderer::kindOf(const Component& component) {
  const ComponentType* type = component.type();
  if (type != nullptr) {
    if (type == meshType_) return Kind::Mesh;
    if (type == groupType_) return Kind::Group;
    if (type == beamType_) return Kind::Beam;
    if (type == particleType_) return Kind::Particles;
    if (type == canvasType_) return Kind::Canvas;
    const auto known = kinds_.find(type);
    if (known != kinds_.end()) return known->second;
  }
  Kind kind = Kind::Other;
  if (dynamic_cast<const MeshRenderer*>(&component)) {
    kind = Kind::Mesh;
  } else if (dynamic_cast<const RendererGroup*>(&component)) {
    kind = Kind::Group;
  } else if (dynamic_cast<const LaserBeam*>(&component)) {
    kind = Kind::Beam;
  } else if (dynamic_cast<const ParticleBurst*>(&component)) {
    kind = Kind::Particles;
  } else if (dynamic_cast<const Canvas*>(&component)) {
    kind = Kind::Canvas;
  }
  if (type != nullptr) kinds_.emplace(type, kind);
  return kind;
}

void SceneRenderer::fill(RenderFrame& frame) {
  frame_ = &frame;
  meshCount_ = shadowCount_ = beamCount_ = particleCount_ = 0;
  frame.time = static_cast<float>(engine_.time().time());
  fillCamera(frame);
  frame.sceneObjects = 0;
  if (engine_.hasScene()) {
    const Scene& scene = engine_.scene();
    frame.sceneObjects = static_cast<int>(scene.objects().size());
    for (const auto& object : scene.objects()) {
      if (object->parent() == nullptr) walk(*object, Mat4(1.0f), true, nullptr);
    }
  }
  frame.meshes.resize(meshCount_);
  frame.shadows.resize(shadowCount_);
  frame.beams.resize(beamCount_);
  frame.particles.resize(particleCount_);
  fillInterface(frame);
  frame_ = nullptr;
}

void SceneRenderer::fillCamera(RenderFrame& frame) {
  Camera& camera = frame.camera;
  camera.nearPlane = kNearPlane;
  camera.farPlane = kFarPlane;
  if (const GraphicsSystem* graphics = engine_.system<GraphicsSystem>()) {
    const CameraState& view = graphics->view();
    camera.position = view.finalPosition();
    camera.rotation = view.finalOrientation();
    camera.verticalFovDegrees = view.fieldOfView;
  }
}

// Depth first from each root, carrying the world placement and whether a switched-off
// renderer group above holds the drawing back, so that each object costs the same however
// deep it sits.
void SceneRenderer::walk(const SceneObject& object, const Mat4& parentWorld, bool drawable, Figure* figure) {
  // A level built only to be looked at (the editor's) never comes to life: its objects
  // are drawn by their own shown flags, under shown parents.
  const bool shown = object.live() ? object.activeInHierarchy() : object.activeSelf();
  if (!shown || object.isDestroyed()) return;
  const Mat4 world = parentWorld * trs(object.localPosition(), object.localRotation(), object.localScale());
  const auto& components = object.components();
  Figure own;
  Figure* parts = figure;
  for (const auto& c : components) {
    const Kind kind = kindOf(*c);
    // The interface is drawn from its canvases, in screen pixels, not as part of the world.
    if (kind == Kind::Canvas) return;
    if (kind != Kind::Group) continue;
    if (!c->enabled()) drawable = false;
    if (parts == nullptr) parts = &own;
  }
  for (const auto& c : components) {
    if (object.live() ? !c->isActiveAndEnabled() : !c->enabled()) continue;
    switch (kindOf(*c)) {
      case Kind::Mesh:
        if (drawable) addMesh(static_cast<const MeshRenderer&>(*c), world, parts);
        break;
      case Kind::Beam:
        addBeam(static_cast<const LaserBeam&>(*c), world);
        break;
      case Kind::Particles:
        addParticles(static_cast<const ParticleBurst&>(*c));
        break;
      default:
        break;
    }
  }
  for (const SceneObject* child : object.children()) walk(*child, world, drawable, parts);
  if (parts == &own && own.open) closeFigure(own);
}

void SceneRenderer::copyMaterial(const Material& from, MaterialData& to) {
  to.color = from.color;
  to.texture = from.texture;
  to.textureOffset = from.mainTextureOffset;
  to.textureScale = from.mainTextureScale;
  to.emissive = from.emissive;
  // Ice reads as ice when it also shines and glints like it, not only by its pattern.
  to.frost = from.texture == TextureKind::Ice ? 1.0f : 0.0f;
}

bool SceneRenderer::castsShadowByItself(Primitive mesh, const Mat4& model, float alpha) {
  if (mesh == Primitive::Plane || mesh == Primitive::Quad || alpha < 0.5f) return false;
  const Vec3 extent = worldHalfExtents(model, PrimitiveMesh::halfExtents(mesh));
  const float footprint = std::max(extent.x, extent.z);
  const float bottom = model[3].y - extent.y;
  return extent.y >= kThinnestShadowedHeight && footprint <= kLargestShadowedFootprint && bottom >= kGroundY - 0.05f;
}

void SceneRenderer::addMesh(const MeshRenderer& renderer, const Mat4& world, Figure* figure) {
  MeshItem& item = nextSlot(frame_->meshes, meshCount_);
  item.mesh = renderer.mesh;
  item.model = world;
  copyMaterial(renderer.material, item.material);
  item.shadowGroundY = kGroundY;
  if (figure == nullptr) {
    item.castsBlobShadow = renderer.castShadow || castsShadowByItself(renderer.mesh, world, renderer.material.color.a);
    return;
  }
  // The parts of a figure share one shadow; each of its own would pile up in a dark smudge.
  item.castsBlobShadow = false;
  const float alpha = renderer.material.color.a;
  if (alpha < 0.5f && !renderer.castShadow) return;
  const Vec3 extent = worldHalfExtents(world, PrimitiveMesh::halfExtents(renderer.mesh));
  const Vec3 centre(world[3]);
  if (!figure->open) {
    figure->open = true;
    figure->min = centre - extent;
    figure->max = centre + extent;
  } else {
    figure->min = glm::min(figure->min, centre - extent);
    figure->max = glm::max(figure->max, centre + extent);
  }
  figure->alpha = std::max(figure->alpha, alpha);
}

void SceneRenderer::closeFigure(const Figure& figure) {
  const Vec3 half = 0.5f * (figure.max - figure.min);
  const Vec3 centre = 0.5f * (figure.max + figure.min);
  Mat4 box(1.0f);
  box[0] = Color(half.x, 0.0f, 0.0f, 0.0f);
  box[1] = Color(0.0f, half.y, 0.0f, 0.0f);
  box[2] = Color(0.0f, 0.0f, half.z, 0.0f);
  box[3] = Color(centre, 1.0f);
  ShadowItem shadow;
  if (!MeshQueue::shadowOf(box, Vec3(1.0f), kGroundY, figure.alpha, shadow)) return;
  nextSlot(frame_->shadows, shadowCount_) = shadow;
}

void SceneRenderer::addBeam(const LaserBeam& beam, const Mat4& world) {
  const Vec3 forward(world[2]);
  const float length = glm::length(forward);
  if (!(length > 1e-6f) || !(beam.intensity() > 0.0f)) return;
  BeamItem& item = nextSlot(frame_->beams, beamCount_);
  item.start = Vec3(world[3]);
  item.direction = forward / length;
  item.length = beam.length;
  item.width = beam.currentWidth();
  item.intensity = beam.intensity();
  item.color = Vec3(beam.color);
}

void SceneRenderer::addParticles(const ParticleBurst& burst) {
  for (const ParticleBurst::Particle& p : burst.particles()) {
    ParticleItem& item = nextSlot(frame_->particles, particleCount_);
    item.position = p.position;
    item.size = burst.size;
    item.color = burst.colorAt(p);
  }
}

void SceneRenderer::copyWidget(const UiDrawItem& from, UiItem& to) {
  const UiRect rect{from.rect.x, from.rect.y, from.rect.width, from.rect.height};
  if (from.image != nullptr) {
    const Image& image = *from.image;
    to.kind = UiItemKind::Quad;
    UiQuad& quad = to.quad;
    quad.rect = rect;
    quad.color = from.color;
    quad.picture = image.sprite;
    quad.fillMethod = image.fillMethod;
    quad.fillAmount = image.fillAmount;
    // The interface fills from the left, from the bottom, or round from twelve o'clock.
    quad.fillOrigin = image.fillMethod == FillMethod::Radial360 ? 2 : 0;
    quad.fillClockwise = true;
    quad.cornerRadius = 0.0f;
    // A picture kept to its shape sits inside the widget's rectangle and is not turned.
    quad.turned = !image.preserveAspect && isTurned(from.corners);
    for (int i = 0; i < 4; ++i) quad.corners[i] = from.corners[i];
    quad.slice = from.slice;
    quad.sliceUv = from.sliceUv;
    return;
  }
  const Text& label = *from.text;
  to.kind = UiItemKind::Text;
  UiText& text = to.text;
  text.text = label.text;
  text.rect = rect;
  text.fontSize = from.fontSize;
  text.minFontSize = from.fontSize * label.minScale;
  text.color = from.color;
  text.alignH = static_cast<TextAlignH>(Text::horizontalPlace(label.alignment));
  text.alignV = static_cast<TextAlignV>(Text::verticalPlace(label.alignment));
  text.bold = label.bold;
  text.outlineColor = from.outlineColor;
  text.outlineWidth = from.outlineWidth;
  text.plateColor = from.plateColor;
}

void SceneRenderer::fillInterface(RenderFrame& frame) {
  UiSystem* ui = engine_.system<UiSystem>();
  widgets_.clear();
  if (ui != nullptr && engine_.hasScene()) ui->collectDrawItems(widgets_);
  std::size_t count = 0;
  for (const UiDrawItem& widget : widgets_) {
    if (widget.image == nullptr && widget.text == nullptr) continue;
    copyWidget(widget, nextWidget(frame.ui, count, spareWidgets_));
  }
  trimWidgets(frame.ui, count, spareWidgets_);
}

}  // namespace fb
