#include "presentation/Move_Texture.h"

#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

void Move_Texture::onStart() { rend = object().getComponent<fb::MeshRenderer>(); }

void Move_Texture::onUpdate() {
  fb::MeshRenderer* r = rend.get();
  if (!r) return;
  // Set from the clock rather than added to, so frame times never pile up rounding.
  const float t = static_cast<float>(engine().time().time());
  r->material.setTextureOffset("_MainTex", fb::Vec2(0.0f, t * scrollSpeed));
}

void Move_Texture::describe(fb::TypeBuilder<Move_Texture>& type) {
  type.name("Move_Texture").field("scrollSpeed", &Move_Texture::scrollSpeed);
}
