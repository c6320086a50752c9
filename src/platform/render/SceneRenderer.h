#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/UiSystem.h"

namespace fb {

class Component;
class Engine;
class LaserBeam;
class MeshRenderer;
class ParticleBurst;
class SceneObject;
struct ComponentType;

// Reads the scene and fills the frame description the renderer draws: every mesh renderer
// that is switched on, shown and not held back by a renderer group; the beams, particles and
// the interface; the camera of the graphics system's view; the sky and the sun. It only
// reads: the game never learns that it is drawn.
//
// Once warm it allocates nothing: the frame's lists are overwritten in place and keep their
// storage.
class SceneRenderer {
 public:
  explicit SceneRenderer(Engine& engine);

  void fill(RenderFrame& frame);

  // The world's ground, where shadows fall.
  static constexpr float kGroundY = 0.0f;
  // Whether a mesh gets a blob shadow without asking for one: solid, compact things that
  // stand on or float above the ground (boxes, coins, bars, rocks), not the ground itself,
  // thin plates lying on it, or see-through overlays.
  static bool castsShadowByItself(Primitive mesh, const Mat4& model, float alpha);
  // A renderer's material as the frame describes it.
  static void copyMaterial(const Material& from, MaterialData& to);
  // A widget from the interface as a frame item.
  static void copyWidget(const UiDrawItem& from, UiItem& to);

 private:
  enum class Kind : unsigned char { Other, Mesh, Group, Beam, Particles, Canvas };
  // A figure of many parts under one renderer group casts one shadow.
  struct Figure {
    bool open = false;
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    float alpha = 0.0f;
  };

  Kind kindOf(const Component& component);
  void walk(const SceneObject& object, const Mat4& parentWorld, bool drawable, Figure* figure);
  void addMesh(const MeshRenderer& renderer, const Mat4& world, Figure* figure);
  void addBeam(const LaserBeam& beam, const Mat4& world);
  void addParticles(const ParticleBurst& burst);
  void closeFigure(const Figure& figure);
  void fillCamera(RenderFrame& frame);
  void fillInterface(RenderFrame& frame);

  Engine& engine_;
  RenderFrame* frame_ = nullptr;
  std::size_t meshCount_ = 0;
  std::size_t shadowCount_ = 0;
  std::size_t beamCount_ = 0;
  std::size_t particleCount_ = 0;
  const ComponentType* meshType_ = nullptr;
  const ComponentType* groupType_ = nullptr;
  const ComponentType* beamType_ = nullptr;
  const ComponentType* particleType_ = nullptr;
  const ComponentType* canvasType_ = nullptr;
  std::unordered_map<const ComponentType*, Kind> kinds_;
  std::vector<UiDrawItem> widgets_;
  std::vector<UiItem> spareWidgets_;
};

}  // namespace fb
