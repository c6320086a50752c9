/*
 * A collision with the object tagged Player turns off this object's own mesh renderer, if it has
 * one; the object itself is not destroyed here.
 */
#include "level_objects/winter_box.h"

#include "platform/graphics/MeshRenderer.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"

void winter_box::onCollisionBegin(const fb::Collision& contact) {
  if (!contact.object().compareTag("Player")) return;
  if (auto* r = object().getComponent<fb::MeshRenderer>()) r->setEnabled(false);
}

void winter_box::describe(fb::TypeBuilder<winter_box>& type) {
  type.name("winter_box").piece({.kind = "breakable ice", .inWay = true});
}
