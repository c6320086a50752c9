#include "platform/graphics/LaserBeam.h"

#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/object/TypeBuilder.h"

namespace fb {

void LaserBeam::prepareToDisable() { disabling_ = true; }

void LaserBeam::onShow() {
  age_ = 0.0f;
  intensity_ = disabling_ ? intensity_ : 1.0f;
}

void LaserBeam::onUpdate() {
  const float dt = engine().time().deltaTime();
  age_ += dt;
  if (disabling_) {
    const float step = fadeTime > 0.0f ? dt / fadeTime : 1.0f;
    intensity_ = std::max(0.0f, intensity_ - step);
    return;
  }
  // A steady beam with a quick shimmer, so it reads as energy rather than a rod.
  intensity_ = 1.0f - flicker * 0.5f * (1.0f + std::sin(age_ * 47.0f) * std::sin(age_ * 13.0f));
}

void LaserBeam::describe(TypeBuilder<LaserBeam>& type) {
  // Far beyond any level and any screen, yet each keeps the mesh and the collider finite.
  type.name("LaserBeam")
      .field("length", &LaserBeam::length, FieldRange{0.0, 1000.0})
      .field("width", &LaserBeam::width, FieldRange{0.0, 100.0})
      .field("color", &LaserBeam::color)
      .field("fadeTime", &LaserBeam::fadeTime)
      .field("flicker", &LaserBeam::flicker);
}

}  // namespace fb
