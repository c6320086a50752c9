// The physics workload that the other engine runs too (see the peer benchmark's notes):
// N box triggers sliding across a long track, a character running down it with a beam
// in front, and the overlaps counted each step.
//
//   peer_workload N [--trace]
//
// prints one line of figures:
//   n=N steps=3000 char_begins=C beam_begins=B stays=S freeze_sum=F ms_per_step=X peak_rss_mb=M
// after a "# detail:" line; --trace also prints "event KIND STEP BOX" for each begin, in the
// other engine's trace form, to compare the two event by event. Contacts are tested at the poses a step starts from, so
// step k sees the boxes after k moves and the character after k steps: the boxes move after each step, ready for the
// next one.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "platform/physics/PhysicsWorld.h"

// ---- allocation count ------------------------------------------------------------------
// Every heap allocation of the process, Bullet's included, goes through malloc; counting
// it here shows whether a step allocates once the workload is under way.

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {
size_t gAllocations = 0;
}

extern "C" {
void* malloc(size_t size) {
  ++gAllocations;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  ++gAllocations;
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
  ++gAllocations;
  return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size) {
  ++gAllocations;
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  ++gAllocations;
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size) {
  ++gAllocations;
  *result = __libc_memalign(alignment, size);
  return *result ? 0 : 12;  // ENOMEM
}
void free(void* pointer) { __libc_free(pointer); }
}

namespace {

using fb::ContactEvent;
using fb::ContactPhase;
using fb::PhysicsWorld;
using fb::ShapeId;
using fb::Vec3;

constexpr float kDt = 0.02f;
constexpr int kSteps = 3000;
constexpr double kFreezeRate = 0.028;
constexpr double kBoxSpeed = 2.0;
constexpr double kTrackHalfWidth = 3.0;
constexpr float kRunSpeed = 8.0f;
constexpr float kSteerLimit = 20.0f;
// Steps before allocations are counted: the first contacts fill Bullet's pools.
constexpr int kWarmUpSteps = 100;

// What each shape's user data says it is; boxes carry their index.
constexpr uint64_t kCharacterTag = uint64_t(1) << 62;
constexpr uint64_t kBeamTag = uint64_t(1) << 61;
constexpr uint64_t kGroundTag = uint64_t(1) << 60;
constexpr uint64_t kBoxTag = uint64_t(1) << 59;

bool isBox(uint64_t user) { return (user & kBoxTag) != 0; }

struct Counts {
  long charBegins = 0;
  long beamBegins = 0;
  long stays = 0;
};

class Workload {
 public:
  Workload(int boxes, bool trace) : trace_(trace) {
    world_.setGravity(Vec3(0.0f, -20.0f, 0.0f));

    fb::ShapeDef ground;
    ground.boxSize = Vec3(20.0f, 1.0f, 540.0f);
    ground.userData = kGroundTag;
    world_.createShape(fb::BodyId{}, ground, Vec3(0.0f, -0.5f, 250.0f));

    fb::BodyDef body;
    body.position = Vec3(0.0f, 0.91f, -11.0f);
    body.lockRotation = true;
    body.friction = 0.0f;
    body.linearDamping = 0.0f;
    body.angularDamping = 0.0f;
    character_ = world_.createBody(body);

    fb::ShapeDef capsule;
    capsule.kind = fb::ShapeKind::Capsule;
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    capsule.userData = kCharacterTag;
    world_.createShape(character_, capsule);

    fb::ShapeDef beam;
    beam.boxSize = Vec3(0.3f, 0.3f, 10.0f);
    beam.isTrigger = true;
    beam.userData = kBeamTag;
    world_.createShape(character_, beam, Vec3(0.0f, -0.4f, 5.0f));

    x_.resize(boxes);
    direction_.resize(boxes);
    freeze_.assign(boxes, 1.0);
    boxes_.resize(boxes);
    fb::ShapeDef box;
    box.isTrigger = true;
    for (int i = 0; i < boxes; ++i) {
      x_[i] = -3.0 + std::fmod(1.37 * i, 6.0);
      direction_[i] = i % 2 == 0 ? 1.0 : -1.0;
      box.userData = kBoxTag | uint64_t(i);
      boxes_[i] = world_.createShape(fb::BodyId{}, box, boxPosition(i));
    }
  }

  // One step as timed: steer, simulate, read the contacts, move the boxes on.
  void step(int k) {
    steer(k);
    world_.step(kDt);
    count(k, world_.contactEvents());
    moveBoxes();
  }

  const Counts& counts() const { return counts_; }
  double freezeSum() const {
    double sum = 0.0;
    for (double value : freeze_) sum += value;
    return sum;
  }
  Vec3 characterPosition() const { return world_.bodyPosition(character_); }

 private:
  Vec3 boxPosition(int i) const { return Vec3(static_cast<float>(x_[i]), 0.5f, 3.0f * static_cast<float>(i)); }

  // The velocity that puts the character on the path x = 2.5 sin(1.5 t) at the end of
  // step k, keeping whatever vertical speed the simulation left it.
  void steer(int k) {
    Vec3 velocity = world_.bodyLinearVelocity(character_);
    float x = world_.bodyPosition(character_).x;
    float target = 2.5f * std::sin(1.5f * static_cast<float>(k + 1) * kDt);
    float vx = std::clamp((target - x) / kDt, -kSteerLimit, kSteerLimit);
    world_.setBodyLinearVelocity(character_, Vec3(vx, velocity.y, kRunSpeed));
  }

  void count(int k, const std::vector<ContactEvent>& events) {
    for (const ContactEvent& event : events) {
      if (!event.trigger || event.phase == ContactPhase::End) continue;
      uint64_t box = isBox(event.userA) ? event.userA : event.userB;
      uint64_t other = box == event.userA ? event.userB : event.userA;
      if (!isBox(box) || isBox(other)) continue;
      bool begins = event.phase == ContactPhase::Begin;
      if (begins && trace_ && (other == kCharacterTag || other == kBeamTag)) {
        std::printf("event %s %d %llu\n", other == kCharacterTag ? "char" : "beam", k,
                    static_cast<unsigned long long>(box & ~kBoxTag));
      }
      if (other == kCharacterTag && begins) ++counts_.charBegins;
      if (other != kBeamTag) continue;
      if (begins) ++counts_.beamBegins;
      ++counts_.stays;
      double& freeze = freeze_[box & ~kBoxTag];
      freeze = std::max(0.0, freeze - kFreezeRate);
    }
  }

  void moveBoxes() {
    for (size_t i = 0; i < x_.size(); ++i) {
      double x = x_[i] + direction_[i] * kBoxSpeed * kDt;
      if (x > kTrackHalfWidth) {
        x = 2.0 * kTrackHalfWidth - x;
        direction_[i] = -1.0;
      } else if (x < -kTrackHalfWidth) {
        x = -2.0 * kTrackHalfWidth - x;
        direction_[i] = 1.0;
      }
      x_[i] = x;
      world_.setShapeTransform(boxes_[i], boxPosition(static_cast<int>(i)), fb::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  }

  bool trace_ = false;
  PhysicsWorld world_;
  fb::BodyId character_;
  std::vector<ShapeId> boxes_;
  std::vector<double> x_;
  std::vector<double> direction_;
  std::vector<double> freeze_;
  Counts counts_;
};

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  long n = argc >= 2 ? std::strtol(argv[1], &end, 10) : -1;
  bool trace = argc == 3 && std::strcmp(argv[2], "--trace") == 0;
  if (argc < 2 || argc > 3 || (argc == 3 && !trace) || *end != '\0' || n < 0 || n > 10000000) {
    std::fprintf(stderr, "usage: peer_workload N [--trace]   (N boxes, 0 or more)\n");
    return 2;
  }
  Workload workload(static_cast<int>(n), trace);
  std::vector<double> milliseconds(kSteps);
  size_t allocationsAfterWarmUp = 0;
  for (int k = 0; k < kSteps; ++k) {
    if (k == kWarmUpSteps) allocationsAfterWarmUp = gAllocations;
    auto start = std::chrono::steady_clock::now();
    workload.step(k);
    auto stop = std::chrono::steady_clock::now();
    milliseconds[k] = std::chrono::duration<double, std::milli>(stop - start).count();
  }
  allocationsAfterWarmUp = gAllocations - allocationsAfterWarmUp;

  double mean = 0.0;
  for (double value : milliseconds) mean += value / kSteps;
  std::vector<double> sorted = milliseconds;
  std::nth_element(sorted.begin(), sorted.begin() + kSteps / 2, sorted.end());
  double median = sorted[kSteps / 2];
  Vec3 where = workload.characterPosition();
  const Counts& counts = workload.counts();
  std::printf("# detail: mean_ms=%.4f allocations_in_steps_%d_to_%d=%zu character_at=(%.3f, %.3f, %.3f)\n", mean,
              kWarmUpSteps, kSteps - 1, allocationsAfterWarmUp, where.x, where.y, where.z);
  std::printf(
      "n=%ld steps=%d char_begins=%ld beam_begins=%ld stays=%ld freeze_sum=%.3f ms_per_step=%.4f "
      "peak_rss_mb=%.1f\n",
      n, kSteps, counts.charBegins, counts.beamBegins, counts.stays, workload.freezeSum(), median, peakResidentMiB());
  return 0;
}
