/*
 * Links one piece of a bar to the freeze level held by its Rot. Beam contacts lower that shared
 * level, and onUpdate turns the first low reading into the frozen state: new material, bar
 * stopped, sur set. Contact with the character then reads sur to choose between shattering and
 * killing.
 */
#include "level_objects/Rot_01.h"

#include "level_objects/FreezeStage.h"
#include "level_objects/Hazard.h"
#include "level_objects/Rot.h"
#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace {

void wear(fb::SceneObject& piece, const fb::Material& look) {
  if (auto* renderer = piece.getComponent<fb::MeshRenderer>()) renderer->material = look;
}

void turnOff(const fb::Ref<fb::MeshRenderer>& renderer) {
  if (renderer) renderer->setEnabled(false);
}

}  // namespace

void Rot_01::onUpdate() {
  if (!rot) return;
  // The pieces of a bar freeze together; one crackle for the bar, from the first piece.
  const bool partnerFroze = nog && nog->once;
  if (!FreezeStage::Reached(rot->ami, kFreezesBelow, once)) return;
  if (!partnerFroze) Hazard::FreezeSound(4, object());
  // The partner only gets the look here. Its sur stays as it is until its own onUpdate sees the
  // level, so each piece becomes harmless by itself.
  if (nog) wear(nog->object(), mat);
  wear(object(), mat);
  rot->rotate = false;
  sur = true;
}

void Rot_01::onTriggerStay(fb::Collider& other) {
  if (!other.object().compareTag("Lazar") || !rot) return;
  // Two pieces of one bar in the beam each take a step from the same level. From 0.12 a step still
  // runs and leaves 0.08; at 0.1 or less no more is taken.
  if (static_cast<double>(rot->ami) > kDrainFloor) rot->ami -= kDrainPerStep;
}

void Rot_01::onTriggerBegin(fb::Collider& other) {
  Player* player = Hazard::PlayerOf(other);
  if (!player) return;
  // Tested before die_once, so a piece that has already killed can still shatter once frozen.
  if (sur) {
    if (!once_dude) Shatter();
    return;
  }
  if (die_once) return;
  // One death per bar: the partner piece goes harmless along with this one.
  if (nog) nog->die_once = true;
  ShowPieces(false);
  player->Die(Player::Killer::Hazard, &die_once);
}

void Rot_01::Shatter() {
  Hazard::Pulse(HapticKind::LightImpact);
  Hazard::ShatterFeedback(object());
  ShowPieces(true);
  if (end_part) scene().instantiate(*end_part.root, object().position(), fb::identityRotation());
  turnOff(gg_01);
  turnOff(gg_02);
  turnOff(gg_03);
  // Set on this piece alone; the partner keeps its own flag and can shatter at its own contact.
  once_dude = true;
}

void Rot_01::ShowPieces(bool shown) {
  if (but_01) but_01->setActive(shown);
  if (but_02) but_02->setActive(shown);
}

void Rot_01::describe(fb::TypeBuilder<Rot_01>& type) {
  type.name("Rot_01")
      .field("end_part", &Rot_01::end_part)
      .field("mat", &Rot_01::mat)
      .field("rot", &Rot_01::rot)
      .field("nog", &Rot_01::nog)
      .field("gg_01", &Rot_01::gg_01)
      .field("gg_02", &Rot_01::gg_02)
      .field("gg_03", &Rot_01::gg_03)
      .field("but_01", &Rot_01::but_01)
      .field("but_02", &Rot_01::but_02)
      .field("once_dude", &Rot_01::once_dude);
}
