/*
 * Freezes a standing box in steps and decides by its flags what a touch does to the player. The
 * beam's trigger calls lower fillAmount, and onUpdate turns it into flags, first handling a level
 * below zero and then the stages. Contacts with the player read those flags: they kill at first,
 * knock back once surve or die_once is set, and shatter once cube_des is set too. No method here
 * clears a flag, so a stage once reached stays in force.
 */
#include "level_objects/Box_Target_02.h"

#include "level_objects/FreezeStage.h"
#include "level_objects/Hazard.h"
#include "level_objects/Move_Ins_02.h"
#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace {

void show(const fb::Ref<fb::SceneObject>& overlay) {
  if (overlay) overlay->setActive(true);
}

void turnOff(const fb::Ref<fb::MeshRenderer>& renderer) {
  if (renderer) renderer->setEnabled(false);
}

}  // namespace

void Box_Target_02::onUpdate() {
  BelowZero();
  StageCheck();
}

void Box_Target_02::BelowZero() {
  // Must come before the clamp below: the test is for strictly less than 0, which a level raised
  // back to 0 can never meet.
  if (FreezeStage::Reached(fillAmount, 0.0f, once)) {
    Hazard::Pulse(HapticKind::LightImpact);
    Hazard::FreezeSound(4, object());
    engine().log().info("Heavy Box");
  }
  if (fillAmount < 0.0f) fillAmount = 0.0f;
}

void Box_Target_02::StageCheck() {
  if (FreezeStage::Reached(fillAmount, kChilledBelow, once_01)) {
    surve = true;
    show(freezing_01);
    Hazard::Pulse(HapticKind::LightImpact);
    Hazard::FreezeSound(1, object());
    if (partic) partic->setActive(false);
  }
  if (FreezeStage::Reached(fillAmount, kColdBelow, once_02)) {
    show(freezing_02);
    Hazard::Pulse(HapticKind::LightImpact);
    Hazard::FreezeSound(2, object());
  }
  if (FreezeStage::Reached(fillAmount, kBrittleBelow, once_03)) {
    // Without its last overlay the box never turns brittle and keeps knocking back.
    if (freezing_03) {
      show(freezing_03);
      cube_des = true;
    }
    Hazard::Pulse(HapticKind::LightImpact);
    Hazard::FreezeSound(3, object());
  }
}

void Box_Target_02::onTriggerStay(fb::Collider& other) {
  if (!other.object().compareTag("Lazar")) return;
  // From 1, an entry bite leaves 0.98 and 32 of these steps bring it to about 0.18, where the
  // floor ends the drain; the brittle stage's 0.3 is passed at the 28th, near 0.28.
  if (fillAmount > kDrainFloor) fillAmount -= kDrainPerStep;
}

void Box_Target_02::onTriggerBegin(fb::Collider& other) {
  if (other.object().compareTag("Lazar")) {
    // There is no floor here, so repeated entries can take the level under zero: from 0.19, nine
    // leave about 0.01 and the tenth about -0.01, which BelowZero answers and resets to 0.
    fillAmount -= kEntryBite;
    return;
  }
  Player* player = Hazard::PlayerOf(other);
  if (!player) return;
  // StageCheck sets surve before cube_des and nothing here clears it, so a brittle box always
  // takes this branch and shatters.
  if (surve || die_once) {
    if (cube_des) {
      Shatter();
    } else {
      KnockBack(*player, other);
    }
    return;
  }
  // die_once is not set in this method but handed to Die by address; it is the same flag the
  // branch above tests.
  player->Die(Player::Killer::Hazard, &die_once);
}

void Box_Target_02::Shatter() {
  Hazard::Pulse(HapticKind::LightImpact);
  Hazard::ShatterFeedback(object());
  engine().log().info("Heavy morgoh");
  if (full_lava) full_lava->setActive(false);
  turnOff(bla_01);
  turnOff(bla_02);
  turnOff(bla_03);
  turnOff(bla_04);
}

void Box_Target_02::KnockBack(Player& player, fb::Collider& other) {
  player.morgoh = true;
  Hazard::Sound("Thud", object());
  // The box stays chilled, so every further contact knocks back again and starts a timer
  // of its own.
  if (new_winter && my_parent) {
    fb::SceneObject* timer = scene().instantiate(*new_winter.root, my_parent->position(), fb::identityRotation());
    if (Move_Ins_02* respawn = timer ? timer->getComponentInChildren<Move_Ins_02>(true) : nullptr)
      respawn->last_winter = my_parent;
  }
  Hazard::Push(player, other, force);
}

void Box_Target_02::describe(fb::TypeBuilder<Box_Target_02>& type) {
  type.name("Box_Target_02")
      .field("fillAmount", &Box_Target_02::fillAmount)
      .field("freezing_01", &Box_Target_02::freezing_01)
      .field("freezing_02", &Box_Target_02::freezing_02)
      .field("freezing_03", &Box_Target_02::freezing_03)
      .field("new_winter", &Box_Target_02::new_winter)
      .field("force", &Box_Target_02::force)
      .field("my_parent", &Box_Target_02::my_parent)
      .field("full_lava", &Box_Target_02::full_lava)
      .field("partic", &Box_Target_02::partic)
      .field("bla_01", &Box_Target_02::bla_01)
      .field("bla_02", &Box_Target_02::bla_02)
      .field("bla_03", &Box_Target_02::bla_03)
      .field("bla_04", &Box_Target_02::bla_04)
      // The barrier halts the runner in front of the box; the beam reaches past it, to the box.
      .piece({.kind = "standing box",
              .inWay = true,
              .freezes = true,
              .warm = true,
              .freezePart = "Box_Target_02",
              .aimed = true,
              .half = 0.5f})
      .danger([](const Box_Target_02& box) {
        // Goes by the level alone: exactly 0.3 still counts as Freeze, since the brittle stage
        // needs a level strictly below it.
        return box.fillAmount >= kBrittleBelow ? fb::PieceDanger::Freeze : fb::PieceDanger::Safe;
      });
}
