#include "platform/loop/BuiltIns.h"

#include <memory>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/graphics/FollowCamera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/LaserBeam.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/graphics/RendererGroup.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/StartupSlices.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/SoundSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace fb {

namespace {

// One line per component type scene data may name; each type describes itself.
void addComponentTypes(TypeRegistry& types) {
  types.add<Rigidbody>();
  types.add<BoxCollider>();
  types.add<SphereCollider>();
  types.add<CapsuleCollider>();
  types.add<RectTransform>();
  types.add<Canvas>();
  types.add<CanvasGroup>();
  types.add<Text>();
  types.add<Image>();
  types.add<Button>();
  types.add<Joystick>();
  types.add<Animator>();
  types.add<MeshRenderer>();
  types.add<RendererGroup>();
  types.add<FollowCamera>();
  types.add<LaserBeam>();
  types.add<ParticleBurst>();
  types.add<SoundSource>();
}

}  // namespace

void installBuiltIns(Engine& engine) {
  addComponentTypes(engine.types());
  // Systems hook into the frame in the order installed: physics steps, then the interface
  // (which reads the pointer first), animation after the per-frame calls, cameras, and the
  // listener where the cameras left the view. The physics world and the interface's pictures
  // are a good part of the start-up: the browser's page gets its turn between them.
  StartupSlices::yieldIfDue();
  engine.addSystem(std::make_unique<PhysicsSystem>());
  StartupSlices::yieldIfDue();
  UiSystem& ui = engine.addSystem(std::make_unique<UiSystem>(engine));
  StartupSlices::yieldIfDue();
  engine.setButtonLocator(&ui);
  engine.addSystem(std::make_unique<AnimationSystem>());
  engine.addSystem(std::make_unique<GraphicsSystem>());
  engine.addSystem(std::make_unique<AudioSystem>());
}

}  // namespace fb
