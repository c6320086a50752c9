/*
 * Turns the contacts sampled in each step into Begin, Stay and End events by comparing them with
 * the previous step's. A step runs beginStep, add for each contact, then endStep, which sorts and
 * thins the samples, merges the two lists and keeps the current one for next time. The merge
 * relies on both lists being in pairBefore order.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace fb {

namespace {

// Enough for a busy level without growing; the buffers grow on their own when a scene
// needs more and then keep their size.
constexpr size_t kInitialPairs = 256;

// Pairs are identified by their two slots and by whether they are a trigger pair, so a
// collider switched to a trigger ends its collisions and begins overlaps.
bool samePair(const ContactSample& x, const ContactSample& y) {
  return x.a.index == y.a.index && x.b.index == y.b.index && x.trigger == y.trigger;
}

bool pairBefore(const ContactSample& x, const ContactSample& y) {
  if (x.a.index != y.a.index) {
    return x.a.index < y.a.index;
  }
  if (x.b.index != y.b.index) {
    return x.b.index < y.b.index;
  }
  return x.trigger < y.trigger;
}

bool names(const ContactSample& sample, ShapeId shape) { return sample.a == shape || sample.b == shape; }

}  // namespace

ContactTracker::ContactTracker() {
  current_.reserve(kInitialPairs);
  previous_.reserve(kInitialPairs);
  events_.reserve(kInitialPairs);
}

void ContactTracker::beginStep() {
  current_.clear();
  events_.clear();
}

// The lower slot always becomes a, so a pair reported either way round matches itself. The normal
// points from a to b and has to flip with the swap.
void ContactTracker::add(ContactSample sample) {
  if (sample.a.index > sample.b.index) {
    std::swap(sample.a, sample.b);
    std::swap(sample.userA, sample.userB);
    sample.normal = -sample.normal;
  }
  current_.push_back(sample);
}

void ContactTracker::endStep() {
  std::sort(current_.begin(), current_.end(), [](const ContactSample& x, const ContactSample& y) {
    if (pairBefore(x, y)) {
      return true;
    }
    // Within a pair the smallest distance sorts first, and unique keeps the first, leaving one
    // sample per pair.
    return samePair(x, y) && x.distance < y.distance;
  });
  current_.erase(std::unique(current_.begin(), current_.end(), samePair), current_.end());

  size_t now = 0;
  size_t before = 0;
  while (now < current_.size() || before < previous_.size()) {
    // Previous pairs 1-2 and 1-4 against current 1-2 and 1-3 give Stay for 1-2, Begin for 1-3 and
    // End for 1-4. The size checks come first so that an exhausted list is never indexed.
    if (before == previous_.size() || (now < current_.size() && pairBefore(current_[now], previous_[before]))) {
      emit(current_[now++], ContactPhase::Begin);
    } else if (now == current_.size() || pairBefore(previous_[before], current_[now])) {
      emit(previous_[before++], ContactPhase::End);
    } else {
      emit(current_[now++], ContactPhase::Stay);
      ++before;
    }
  }
  // Swapping keeps both buffers' capacity; the old samples now in current_ are cleared by
  // beginStep.
  std::swap(current_, previous_);
}

// Drops the shape's pairs without an End event. Pairs match by slot alone, so a new shape in the
// same slot would otherwise continue the old contact as Stay. Removal preserves the order endStep
// needs.
void ContactTracker::forgetShape(ShapeId shape) {
  previous_.erase(
      std::remove_if(previous_.begin(), previous_.end(), [shape](const ContactSample& s) { return names(s, shape); }),
      previous_.end());
  events_.erase(std::remove_if(events_.begin(), events_.end(),
                               [shape](const ContactEvent& e) { return e.a == shape || e.b == shape; }),
                events_.end());
}

void ContactTracker::emit(const ContactSample& sample, ContactPhase phase) {
  ContactEvent event;
  event.a = sample.a;
  event.b = sample.b;
  event.userA = sample.userA;
  event.userB = sample.userB;
  event.phase = phase;
  event.trigger = sample.trigger;
  event.point = sample.point;
  event.normal = sample.normal;
  events_.push_back(event);
}

}  // namespace fb
