/*
 * At creation, draws one random colour from the ranges in its six fields and writes it to the mesh
 * renderer on its object, or does nothing if there is none. The ranges must be set before
 * onCreate, the only place that reads them.
 */
#include "presentation/RandomColor.h"

#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void RandomColor::onCreate() {
  fb::MeshRenderer* rend = object().getComponent<fb::MeshRenderer>();
  if (!rend) return;
  rend->material.color = engine().random().colorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax);
}

void RandomColor::describe(fb::TypeBuilder<RandomColor>& type) {
  type.name("RandomColor")
      .field("hueMin", &RandomColor::hueMin)
      .field("hueMax", &RandomColor::hueMax)
      .field("saturationMin", &RandomColor::saturationMin)
      .field("saturationMax", &RandomColor::saturationMax)
      .field("valueMin", &RandomColor::valueMin)
      .field("valueMax", &RandomColor::valueMax);
}
