/*
 * A bump from the character hides the four pieces and the base at once and schedules WaitDie,
 * which destroys the pieces' objects later. References that are not set are skipped throughout.
 */
#include "level_objects/freeze_box.h"

#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace {

void switchOff(const fb::Ref<fb::MeshRenderer>& r) {
  if (r) r->setEnabled(false);
}

void destroyObjectOf(fb::Scene& scene, const fb::Ref<fb::MeshRenderer>& r) {
  // Destroys the whole scene object that carries the renderer, not just the renderer.
  if (r) scene.destroy(r->object());
}

}  // namespace

void freeze_box::onCollisionBegin(const fb::Collision& contact) {
  if (!contact.object().compareTag("Player")) return;
  switchOff(box_01);
  switchOff(box_02);
  switchOff(box_03);
  switchOff(box_04);
  if (parent) {
    if (auto* base = parent->object().getComponent<fb::MeshRenderer>()) base->setEnabled(false);
  }
  // The method is found by name, so this string must match the one registered in describe. Nothing
  // marks the ice as broken, so another bump schedules another call.
  invoke("WaitDie", kRemoveAfter);
}

void freeze_box::WaitDie() {
  destroyObjectOf(scene(), box_01);
  destroyObjectOf(scene(), box_02);
  destroyObjectOf(scene(), box_03);
  destroyObjectOf(scene(), box_04);
}

void freeze_box::describe(fb::TypeBuilder<freeze_box>& type) {
  type.name("freeze_box")
      .field("box_01", &freeze_box::box_01)
      .field("box_02", &freeze_box::box_02)
      .field("box_03", &freeze_box::box_03)
      .field("box_04", &freeze_box::box_04)
      .field("parent", &freeze_box::parent)
      .method("WaitDie", &freeze_box::WaitDie)
      .piece({.kind = "breakable ice", .inWay = true});
}
