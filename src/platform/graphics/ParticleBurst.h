#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

// A short burst of particles thrown out from its object when it is shown (frost, shatter,
// coin and win effects). With `looping` it keeps emitting at `rate` per second.
class ParticleBurst : public Component {
 public:
  static void describe(TypeBuilder<ParticleBurst>& type);
  int count = 24;
  float speed = 4.0f;
  float lifetime = 0.8f;
  float size = 0.15f;
  Color color{0.8f, 0.95f, 1.0f, 1.0f};
  Color endColor{0.8f, 0.95f, 1.0f, 0.0f};
  float gravity = 6.0f;
  bool looping = false;
  float rate = 20.0f;

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  Color colorAt(const Particle& p) const;

  void onShow() override;
  void onUpdate() override;

 private:
  void emit(int n);
  std::vector<Particle> particles_;
  float emitDebt_ = 0.0f;
};

}  // namespace fb
