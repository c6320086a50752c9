#include "presentation/ColorVisionAid.h"

#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"
#include "presentation/SettingKeys.h"

void ColorVisionAid::describe(fb::TypeBuilder<ColorVisionAid>& type) {
  type.name("ColorVisionAid").field("marked", &ColorVisionAid::marked);
}

void ColorVisionAid::onCreate() {
  if (const fb::MeshRenderer* r = object().getComponent<fb::MeshRenderer>()) {
    own_ = r->material.texture;
    ownKnown_ = true;
  }
  Apply();
}

void ColorVisionAid::onShow() { Apply(); }

// The switch may change while the surface is on show (the settings panel over the title).
void ColorVisionAid::onUpdate() { Apply(); }

void ColorVisionAid::Apply() {
  fb::MeshRenderer* r = object().getComponent<fb::MeshRenderer>();
  if (!r || !ownKnown_) return;
  const int on = engine().settings().getInt(kColorVisionSetting, 0) != 0 ? 1 : 0;
  // Written only when the switch moves, so that nothing else's texture is undone.
  if (on == applied_) return;
  applied_ = on;
  r->material.texture = on ? marked : own_;
}
