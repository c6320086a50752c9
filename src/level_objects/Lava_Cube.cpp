#include "level_objects/Lava_Cube.h"

#include "level_objects/FreezeStage.h"
#include "level_objects/Hazard.h"
#include "platform/loop/GameContext.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"

namespace {

// Close enough to the target to let the character go; the carry never lands exactly.
constexpr float kArrival = 0.1f;

void show(const fb::Ref<fb::SceneObject>& o, bool shown) {
  if (o) o->setActive(shown);
}

}  // namespace

void Lava_Cube::onStart() { renderer = object().getComponent<fb::MeshRenderer>(); }

void Lava_Cube::onUpdate() {
  ScrollTexture();
  SolidStage();
  if (!stoping) StageCheck();
  Carry();
}

void Lava_Cube::ScrollTexture() {
  if (!renderer) return;
  const float t = static_cast<float>(engine().time().time());
  renderer->material.setTextureOffset("_MainTex", fb::Vec2(0.0f, -kFlowSpeed * t));
}

// Checked before the other stages, so a level that drops from warm to solid in one frame
// fires the solid stage first and then stages 1 to 3.
void Lava_Cube::SolidStage() {
  if (FreezeStage::Reached(fillAmount, kSolidBelow, once)) FireStage(4, freezing_04, number_04);
}

void Lava_Cube::StageCheck() {
  if (fillAmount < 0.0f) {
    // Spent: the level is pinned at zero once and the stages are never looked at again.
    stoping = true;
    fillAmount = 0.0f;
  }
  if (FreezeStage::Reached(fillAmount, kChilledBelow, once_01)) {
    FireStage(1, freezing_01, number_01);
    show(partic, false);
  }
  if (FreezeStage::Reached(fillAmount, kColdBelow, once_02)) FireStage(2, freezing_02, number_02);
  if (FreezeStage::Reached(fillAmount, kHaltedBelow, once_03)) FireStage(3, freezing_03, number_03);
}

void Lava_Cube::FireStage(int stage, const fb::Ref<fb::SceneObject>& overlay, const fb::Ref<fb::SceneObject>& number) {
  Hazard::FreezeSound(stage, object());
  if (overlay) {
    overlay->setActive(true);
    if (part) scene().instantiate(*part.root, overlay->position(), fb::identityRotation());
  }
  show(number, false);
}

// Neither the game state nor the character's death stops a carry under way: the block
// simply finishes delivering whatever it picked up.
void Lava_Cube::Carry() {
  if (!player || !moving || !target) return;
  fb::SceneObject& body = player->object();
  const fb::Vec3 goal = target->position();
  body.setPosition(fb::moveTowards(body.position(), goal, speed * engine().time().deltaTime()));
  if (fb::distance(body.position(), goal) >= kArrival) return;
  if (auto* rb = body.getComponent<fb::Rigidbody>()) rb->setUseGravity(true);
  player->mos = false;
  moving = false;
}

void Lava_Cube::describe(fb::TypeBuilder<Lava_Cube>& type) {
  type.name("Lava_Cube")
      .field("freezing_01", &Lava_Cube::freezing_01)
      .field("freezing_02", &Lava_Cube::freezing_02)
      .field("freezing_03", &Lava_Cube::freezing_03)
      .field("freezing_04", &Lava_Cube::freezing_04)
      .field("fillAmount", &Lava_Cube::fillAmount)
      .field("part", &Lava_Cube::part)
      .field("renderer", &Lava_Cube::renderer)
      .field("number_01", &Lava_Cube::number_01)
      .field("number_02", &Lava_Cube::number_02)
      .field("number_03", &Lava_Cube::number_03)
      .field("number_04", &Lava_Cube::number_04)
      .field("moving", &Lava_Cube::moving)
      .field("player", &Lava_Cube::player)
      .field("speed", &Lava_Cube::speed)
      .field("target", &Lava_Cube::target)
      .field("partic", &Lava_Cube::partic)
      .piece({.kind = "lava pool", .part = true, .keepCentred = true});
}
