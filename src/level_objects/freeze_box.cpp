/*
 * Hides the four pieces and the base's renderer on contact with an object tagged Player, then has
 * WaitDie destroy the pieces' objects through a delayed call.
 */
#include "level_objects/freeze_box.h"

#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"

namespace {

constexpr double kRemoveAfter = 1.5;

void switchOff(const fb::Ref<fb::MeshRenderer>& r) {
  if (r) r->setEnabled(false);
}

// Destroys the whole object carrying the renderer, not just the component.
void destroyObjectOf(fb::Scene& scene, const fb::Ref<fb::MeshRenderer>& r) {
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
  // WaitDie is passed as a string, so renaming the method means changing this too.
  invoke("WaitDie", kRemoveAfter);
}

void freeze_box::WaitDie() {
  destroyObjectOf(scene(), box_01);
  destroyObjectOf(scene(), box_02);
  destroyObjectOf(scene(), box_03);
  destroyObjectOf(scene(), box_04);
}
