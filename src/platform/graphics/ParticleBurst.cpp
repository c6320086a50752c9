/*
 * Simulates particles on the CPU: showing the component restarts the burst, and each update ages,
 * moves and removes particles before a looping burst adds new ones. Those therefore start at age
 * zero, at the object's current position.
 */
#include "platform/graphics/ParticleBurst.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

namespace fb {

void ParticleBurst::emit(int n) {
  const Vec3 origin = object().position();
  Random& rnd = engine().random();
  for (int i = 0; i < n; ++i) {
    Vec3 dir = rnd.insideUnitSphere();
    // Sends every particle upwards, and keeps the vector at least 0.2 long so that it can be
    // normalized.
    dir.y = std::abs(dir.y) + 0.2f;
    particles_.push_back(Particle{origin, normalized(dir) * speed * rnd.range(0.5f, 1.0f), 0.0f});
  }
}

void ParticleBurst::onShow() {
  particles_.clear();
  // Room for the burst plus a steady stream: count 24, rate 20 and lifetime 0.8 reserve 24 + 16 +
  // 1 = 41 when looping.
  particles_.reserve(static_cast<size_t>(std::max(count, 0)) +
                     (looping ? static_cast<size_t>(rate * lifetime) + 1 : 0));
  emit(count);
}

void ParticleBurst::onUpdate() {
  const float dt = engine().time().deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
  if (looping) {
    // Fractions carry over between frames: at rate 20 and 60 frames a second each adds a third, so
    // about every third frame emits one.
    emitDebt_ += rate * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
  }
}

Color ParticleBurst::colorAt(const Particle& p) const {
  // Without a positive lifetime the end colour is used, avoiding a division by zero.
  return lerp(color, endColor, lifetime > 0.0f ? p.age / lifetime : 1.0f);
}

void ParticleBurst::describe(TypeBuilder<ParticleBurst>& type) {
  // A burst keeps at most count + rate x lifetime particles alive: 10,000 + 1,000 x 60.
  type.name("ParticleBurst")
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

}  // namespace fb
