/*
 * Runs one arm of a Rot_02 hub, with a freeze level of its own. The beam lowers ami at stay
 * callbacks, onUpdate applies the freeze once and stops the hub, and later contacts shatter the
 * arm instead of killing. The describe callbacks report the same state as a danger and a turning
 * hub.
 */
#include "level_objects/Rot_03.h"

#include "level_objects/FreezeStage.h"
#include "level_objects/Hazard.h"
#include "level_objects/Rot_02.h"
#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace {

void turnOff(const fb::Ref<fb::MeshRenderer>& renderer) {
  if (renderer) renderer->setEnabled(false);
}

}  // namespace

void Rot_03::onUpdate() {
  if (!FreezeStage::Reached(ami, kFreezesBelow, once)) return;
  if (auto* own = object().getComponent<fb::MeshRenderer>()) own->material = mat;
  if (gg) gg->material = mat;
  // This halts the whole hub, yet other arms keep their own ami and sur, so a stopped arm can
  // still kill until it is frozen too.
  if (rot) rot->rotate = false;
  sur = true;
  Hazard::FreezeSound(4, object());
}

void Rot_03::onTriggerStay(fb::Collider& other) {
  if (!other.object().compareTag("Lazar")) return;
  // The floor is checked before the step, so ami can end below it by less than one kDrainPerStep.
  if (static_cast<double>(ami) > kDrainFloor) ami -= kDrainPerStep;
}

void Rot_03::onTriggerBegin(fb::Collider& other) {
  Player* player = Hazard::PlayerOf(other);
  if (!player) return;
  if (sur) {
    Shatter();
    return;
  }
  // Reached only while the arm is unfrozen. Its die_once is not set here but passed to Die by
  // address.
  if (die_once) return;
  if (mos) mos->setActive(false);
  player->Die(Player::Killer::Hazard, &die_once);
}

void Rot_03::Shatter() {
  // Unlike the Rot pieces this repeats at every contact: the effect and the shards again.
  if (end_part) scene().instantiate(*end_part.root, object().position(), fb::identityRotation());
  Hazard::ShatterFeedback(object());
  turnOff(gg);
  turnOff(gg_01);
  turnOff(gg_02);
  turnOff(gg_03);
  // Undoes the hiding done at a deadly contact, so the shards show even if this arm killed
  // earlier.
  if (mos) mos->setActive(true);
}

namespace {
// Half the length of an arm, and a little: how far from its middle a player keeps clear of it.
constexpr float kHalfLength = 1.6f;
}  // namespace

void Rot_03::describe(fb::TypeBuilder<Rot_03>& type) {
  type.name("Rot_03")
      .field("end_part", &Rot_03::end_part)
      .field("mat", &Rot_03::mat)
      .field("gg", &Rot_03::gg)
      .field("rot", &Rot_03::rot)
      .field("gg_01", &Rot_03::gg_01)
      .field("gg_02", &Rot_03::gg_02)
      .field("gg_03", &Rot_03::gg_03)
      .field("ami", &Rot_03::ami)
      .field("mos", &Rot_03::mos)
      .piece({.kind = "sweeper arm", .part = true, .aimed = true, .half = kHalfLength})
      .danger([](const Rot_03& arm) {
        // Judged from ami rather than sur, so the answer changes as soon as the level drops,
        // before onUpdate has applied the freeze.
        return static_cast<double>(arm.ami) < kFreezesBelow ? fb::PieceDanger::Safe : fb::PieceDanger::Freeze;
      })
      .turningHub([](const Rot_03& arm) -> const fb::SceneObject* {
        // Gives null for an arm without a hub and also once rotate is cleared, so a stopped hub is
        // no longer reported as turning.
        const Rot_02* hub = arm.rot.get();
        return hub && hub->rotate ? &hub->object() : nullptr;
      });
}
