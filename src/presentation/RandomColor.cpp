/*
 * Draws one HSV colour at creation and writes it to the mesh renderer's material; an object
 * without such a renderer is left alone.
 */
#include "presentation/RandomColor.h"

#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"

void RandomColor::onCreate() {
  fb::MeshRenderer* rend = object().getComponent<fb::MeshRenderer>();
  if (!rend) return;
  rend->material.color = engine().random().colorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax);
}
