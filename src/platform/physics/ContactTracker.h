#pragma once
#include <cstdint>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/math/Math.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/PhysicsIds.h"

namespace fb {

// One pair found touching during a step.
struct ContactSample {
  ShapeId a;
  ShapeId b;
  uint64_t userA = 0;
  uint64_t userB = 0;
  bool trigger = false;
  Vec3 point{0.0f, 0.0f, 0.0f};
  // From a towards b.
  Vec3 normal{0.0f, 0.0f, 0.0f};
  // Negative when sunk in; a pair reported several times keeps its deepest sample.
  float distance = 0.0f;
};

// Turns the set of pairs touching in each step into begin / stay / end events by comparing
// it with the previous step's set. Both sets are kept sorted, so the comparison is one walk
// over the touching pairs, and the buffers are reused from step to step.
class ContactTracker {
 public:
  ContactTracker();

  void beginStep();
  void add(ContactSample sample);
  void endStep();

  // The shape is gone or switched off: its pairs end without an End event, and events of
  // the last step that name it are withdrawn.
  void forgetShape(ShapeId shape);

  const std::vector<ContactEvent>& events() const { return events_; }

 private:
  void emit(const ContactSample& sample, ContactPhase phase);

  std::vector<ContactSample> current_;
  std::vector<ContactSample> previous_;
  std::vector<ContactEvent> events_;
};

}  // namespace fb
