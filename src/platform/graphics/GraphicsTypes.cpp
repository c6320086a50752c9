/*
 * Makes the graphics components known to the type registry and adds the GraphicsSystem to an
 * engine. The strings are the names that lookups match exactly, so changing one breaks scene data
 * that uses it, while a member left out of a chain cannot be found by name.
 */
#include "platform/data/EngineTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/FollowCamera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/LaserBeam.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/graphics/RendererGroup.h"
#include "platform/loop/Engine.h"

namespace fb {

void registerGraphicsTypes(TypeRegistry& types) {
  // Material lists its own parts in Material::reflect, so it appears here as one field.
  types.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("material", &MeshRenderer::material)
      .field("castShadow", &MeshRenderer::castShadow);
  // A group has no settings of its own; only its enabled state matters to allowsDrawing.
  types.add<RendererGroup>("RendererGroup");
  // Running state such as the damped position and the noise time is left out, so it starts from
  // the class defaults.
  types.add<FollowCamera>("FollowCamera")
      .field("follow", &FollowCamera::follow)
      .field("lookAt", &FollowCamera::lookAt)
      .field("followOffset", &FollowCamera::followOffset)
      .field("damping", &FollowCamera::damping)
      .field("aimOffset", &FollowCamera::aimOffset)
      .field("aimDamping", &FollowCamera::aimDamping)
      .field("noiseAmplitude", &FollowCamera::noiseAmplitude)
      .field("noiseFrequency", &FollowCamera::noiseFrequency)
      .field("fieldOfView", &FollowCamera::fieldOfView)
      .field("priority", &FollowCamera::priority);
  types.add<LaserBeam>("LaserBeam")
      .field("length", &LaserBeam::length)
      .field("width", &LaserBeam::width)
      .field("color", &LaserBeam::color)
      .field("fadeTime", &LaserBeam::fadeTime)
      .field("flicker", &LaserBeam::flicker);
  types.add<ParticleBurst>("ParticleBurst")
      .field("count", &ParticleBurst::count)
      .field("speed", &ParticleBurst::speed)
      .field("lifetime", &ParticleBurst::lifetime)
      .field("size", &ParticleBurst::size)
      .field("color", &ParticleBurst::color)
      .field("endColor", &ParticleBurst::endColor)
      .field("gravity", &ParticleBurst::gravity)
      .field("looping", &ParticleBurst::looping)
      .field("rate", &ParticleBurst::rate);
}

// The engine takes ownership; FollowCamera later finds this instance through
// engine().system<GraphicsSystem>().
void installGraphicsSystem(Engine& engine) { engine.addSystem(std::make_unique<GraphicsSystem>()); }

}  // namespace fb
