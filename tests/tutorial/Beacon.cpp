/*
 * Blinks a lamp through a routine that begins at start, counts flashes in a member, then logs the
 * count and places a marker. A trigger by an object tagged Player abandons the current run and
 * begins another from zero.
 */
#include "Beacon.h"

#include <string>

#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/services/Log.h"

void Beacon::describe(fb::TypeBuilder<Beacon>& type) {
  type.name("Beacon")
      .field("lamp", &Beacon::lamp)
      // Faster than a frame or slower than a minute is a mistake in the level.
      .field("interval", &Beacon::interval, fb::FieldRange{0.05, 60.0})
      .field("flashes", &Beacon::flashes, fb::FieldRange{0.0, 100.0})
      .field("marker", &Beacon::marker)
      .method("Restart", &Beacon::Restart)
      .method("SetInterval", &Beacon::SetInterval);
}

void Beacon::onStart() { startRoutine(Blink()); }

void Beacon::onTriggerBegin(fb::Collider& other) {
  if (other.object().compareTag("Player")) Restart();
}

void Beacon::Restart() {
  // Without this, two runs would advance the same flashed_ and fight over the lamp.
  stopAllRoutines();
  startRoutine(Blink());
}

void Beacon::SetInterval(float seconds) { interval = seconds; }

fb::Routine Beacon::Blink() {
  // Two flashes at 0.25 take about a second; zero skips straight to the log and marker.
  for (flashed_ = 0; flashed_ < flashes; ++flashed_) {
    if (fb::SceneObject* l = lamp.get()) l->setActive(true);
    co_await fb::Wait{interval};
    // Looked up again because the lamp may have gone during the wait.
    if (fb::SceneObject* l = lamp.get()) l->setActive(false);
    co_await fb::Wait{interval};
  }
  engine().log().info("Beacon: " + std::to_string(flashed_) + " flashes");
  if (marker) scene().instantiate(*marker.root, object().position(), fb::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}
