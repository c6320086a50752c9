/*
 * Slides a box between two markers and turns the falling fillAmount into one-time stages that slow
 * it, stop it and change what a contact does. The trigger callbacks lower the level or answer a
 * touch, and onUpdate turns the level into flags and speeds. Each update runs the speed-up, the
 * stages, the solid stage and then the patrol, so a stop set in that update already holds the box
 * still. Contacts read surve, die_once and cube_des to choose between death, knock-back and
 * shattering.
 */
#include "level_objects/Box_Target.h"

#include "level_objects/FreezeStage.h"
#include "level_objects/Hazard.h"
#include "level_objects/Winter_Bla2.h"
#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace {

// A fresh box stops speeding up once it is faster than this.
constexpr float kFreshTopSpeed = 2.5f;
// Close enough to a marker to count as there.
constexpr float kArrived = 0.001f;

void show(const fb::Ref<fb::SceneObject>& overlay) {
  if (overlay) overlay->setActive(true);
}

}  // namespace

void Box_Target::onStart() {
  // Exactly one of the two flags must end up set: Patrol flips both together, and with neither set
  // it finds no target and the box stays put.
  random = engine().random().range(0, 2);
  if (random == 1) left_bol = true;
  if (random == 0) right_bol = true;
}

void Box_Target::onUpdate() {
  SpeedUp();
  StageCheck();
  SolidStage();
  if (stop) return;
  Patrol();
}

void Box_Target::SpeedUp() {
  if (!new_cube) return;
  speed += ins_speed * engine().time().deltaTime();
  // The limit is tested after the step and speed is not clamped: 2.4 with a gain of 0.2 ends at
  // 2.6 and then gains no more.
  if (speed > kFreshTopSpeed) new_cube = false;
}

// The tests run warmest first and each assigns speed outright, so the coldest stage reached wins:
// a fall from 1 to 0.25 in one frame shows all three overlays and leaves speed at 0, not 1.4.
void Box_Target::StageCheck() {
  if (fillAmount < 0.0f) fillAmount = 0.0f;
  // One pass tests every stage, so a big drop between two frames fires them all at once.
  if (FreezeStage::Reached(fillAmount, kChilledBelow, once_10)) {
    show(freezing_01);
    speed = 1.4f;
    surve = true;
    Hazard::Pulse(HapticKind::LightImpact);
    Hazard::FreezeSound(1, object());
    if (partic) partic->setActive(false);
  }
  if (FreezeStage::Reached(fillAmount, kColdBelow, once_11)) {
    show(freezing_02);
    speed = 0.7f;
    Hazard::Pulse(HapticKind::LightImpact);
    Hazard::FreezeSound(2, object());
  }
  if (FreezeStage::Reached(fillAmount, kHaltedBelow, once_12)) {
    show(freezing_03);
    speed = 0.0f;
    Hazard::Pulse(HapticKind::LightImpact);
    Hazard::FreezeSound(3, object());
  }
}

// Relies on StageCheck having run first in the same update: a level below 0.1 is also below 0.8,
// so the chilled stage has fired by the time cube_des is set.
void Box_Target::SolidStage() {
  if (!FreezeStage::Reached(fillAmount, kSolidBelow, once)) return;
  stop = true;
  show(freezing_04);
  if (part) scene().instantiate(*part.root, object().position(), fb::identityRotation());
  Hazard::Pulse(HapticKind::LightImpact);
  Hazard::FreezeSound(4, object());
  engine().log().info("Heavy Box");
  cube_des = true;
}

void Box_Target::Patrol() {
  const fb::Ref<fb::SceneObject>* target = nullptr;
  if (right_bol) {
    target = &right;
  } else if (left_bol) {
    target = &left;
  }
  if (!target || !*target) return;
  const fb::Vec3 goal = (*target)->position();
  const fb::Vec3 now = fb::moveTowards(object().position(), goal, speed * engine().time().deltaTime());
  object().setPosition(now);
  if (fb::distance(now, goal) < kArrived) {
    // The two flags flip together, so one stays set and the next frame heads for the other marker.
    right_bol = !right_bol;
    left_bol = !left_bol;
  }
}

void Box_Target::onTriggerStay(fb::Collider& other) {
  if (!other.object().compareTag("Lazar")) return;
  // The floor is tested before the subtraction, so the last step may land below it: from 1, 32
  // steps leave about 0.104, the next gives about 0.076, under the solid stage's 0.1, and the
  // drain then ends.
  if (fillAmount > kDrainFloor) {
    fillAmount -= kDrainPerStep;
    engine().log().info("bla2");
  }
}

void Box_Target::onTriggerBegin(fb::Collider& other) {
  Player* player = Hazard::PlayerOf(other);
  if (!player) return;
  // die_once sends later contacts down this branch too, so a box that has killed does not call Die
  // again: it knocks back, or shatters once cube_des is set.
  if (surve || die_once) {
    if (cube_des) {
      Shatter();
    } else {
      KnockBack(*player, other);
    }
    return;
  }
  die_once = true;
  player->Die(Player::Killer::Hazard);
}

void Box_Target::Shatter() {
  Hazard::TurnOffRenderer(freezing_01.get());
  Hazard::TurnOffRenderer(freezing_02.get());
  Hazard::TurnOffRenderer(freezing_03.get());
  Hazard::TurnOffRenderer(freezing_04.get());
  Hazard::TurnOffRenderer(&object());
  Hazard::Pulse(HapticKind::LightImpact);
  Hazard::ShatterFeedback(object());
  engine().log().info("Heavy morgoh");
  // Contacts still reach a switched-off component, so a later touch shatters again.
  setEnabled(false);
}

void Box_Target::KnockBack(Player& player, fb::Collider& other) {
  player.morgoh = true;
  // The timer needs both the prefab and the group; the push, the sound and the flag changes happen
  // either way.
  if (new_winter && my_parent) {
    fb::SceneObject* timer = scene().instantiate(*new_winter.root, my_parent->position(), fb::identityRotation());
    if (Winter_Bla2* respawn = timer ? timer->getComponentInChildren<Winter_Bla2>(true) : nullptr) {
      respawn->last_winter = my_parent;
      respawn->last_move = &object();
    }
  }
  surve = false;
  speed = 0.0f;
  Hazard::Push(player, other, force);
  Hazard::Sound("Thud", object());
}

void Box_Target::describe(fb::TypeBuilder<Box_Target>& type) {
  type.name("Box_Target")
      .field("fillAmount", &Box_Target::fillAmount)
      .field("freezing_01", &Box_Target::freezing_01)
      .field("freezing_02", &Box_Target::freezing_02)
      .field("freezing_03", &Box_Target::freezing_03)
      .field("freezing_04", &Box_Target::freezing_04)
      .field("right", &Box_Target::right)
      .field("left", &Box_Target::left)
      .field("speed", &Box_Target::speed)
      .field("stop", &Box_Target::stop)
      .field("part", &Box_Target::part)
      .field("surve", &Box_Target::surve)
      .field("cube_des", &Box_Target::cube_des)
      .field("die_once", &Box_Target::die_once)
      .field("new_winter", &Box_Target::new_winter)
      .field("my_parent", &Box_Target::my_parent)
      .field("force", &Box_Target::force)
      .field("new_cube", &Box_Target::new_cube)
      .field("ins_speed", &Box_Target::ins_speed)
      .field("partic", &Box_Target::partic)
      .piece({.kind = "sliding box",
              .inWay = true,
              .freezes = true,
              .warm = true,
              .freezePart = "Box_Target",
              .aimed = true,
              .dodged = true,
              .half = 0.5f})
      .patrolEnds([](const Box_Target& box) {
        return std::pair<const fb::SceneObject*, const fb::SceneObject*>(box.right.get(), box.left.get());
      })
      .danger([](const Box_Target& box) {
        // Once it has knocked the runner back it never freezes safe again: its chill stage has
        // passed and the knock-back cleared the flag that lets it shatter.
        if (!box.surve && box.fillAmount < kChilledBelow) return fb::PieceDanger::Spent;
        // Past the test above, at 0.6 with surve set and cube_des clear the result is Freeze, and
        // at 1 with both clear it is Warm.
        if (box.surve && box.cube_des) return fb::PieceDanger::Safe;
        return box.surve ? fb::PieceDanger::Freeze : fb::PieceDanger::Warm;
      });
}
