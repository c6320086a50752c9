/*
 * Enters the graphics components in the type registry under their names, tying each field name to
 * a member, and adds the graphics system to the engine. Some numeric fields carry a range that
 * bounds their size.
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

// The names given here are separate strings from the C++ identifiers, so renaming a member leaves
// its registered name as it was until the string is changed too.
void registerGraphicsTypes(TypeRegistry& types) {
  // The material is registered as one field; Material::reflect names the parts inside it.
  types.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("material", &MeshRenderer::material)
      .field("castShadow", &MeshRenderer::castShadow);
  // It has no fields of its own: being switched on or off is all that it holds.
  types.add<RendererGroup>("RendererGroup");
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
  // Far beyond any level and any screen, yet each keeps the mesh and the collider finite.
  types.add<LaserBeam>("LaserBeam")
      .field("length", &LaserBeam::length, FieldRange{0.0, 1000.0})
      .field("width", &LaserBeam::width, FieldRange{0.0, 100.0})
      .field("color", &LaserBeam::color)
      .field("fadeTime", &LaserBeam::fadeTime)
      .field("flicker", &LaserBeam::flicker);
  // A burst keeps at most count + rate x lifetime particles alive: 10,000 + 1,000 x 60.
  types.add<ParticleBurst>("ParticleBurst")
      .field("count", &ParticleBurst::count, FieldRange{0.0, 10000.0})
      .field("speed", &ParticleBurst::speed)
      .field("lifetime", &ParticleBurst::lifetime, FieldRange{0.0, 60.0})
      .field("size", &ParticleBurst::size, FieldRange{0.0, 100.0})
      .field("color", &ParticleBurst::color)
      .field("endColor", &ParticleBurst::endColor)
      .field("gravity", &ParticleBurst::gravity)
      .field("looping", &ParticleBurst::looping)
      .field("rate", &ParticleBurst::rate, FieldRange{0.0, 1000.0});
}

// The engine takes ownership of the system. FollowCamera::onShow looks it up and does nothing when
// it finds none, so the system has to be installed before the first rig is shown.
void installGraphicsSystem(Engine& engine) { engine.addSystem(std::make_unique<GraphicsSystem>()); }

}  // namespace fb
