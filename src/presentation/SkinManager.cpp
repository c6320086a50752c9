/*
 * Keeps the choice of skin as a number in the settings store and looks it up in the list on
 * demand. A change stores the number before raising the event, so handlers that read the selection
 * back get the new one.
 */
#include "presentation/SkinManager.h"

#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"

fb::Ref<SkinManager> SkinManager::instance;
fb::Event<> SkinManager::OnChange;

namespace {
constexpr const char* kSkinIndexKey = "SkinIndex";
}

SkinManager* SkinManager::Instance() { return instance.get(); }

const SkinData* SkinManager::SelectedSkin() const {
  const int index = engine().settings().getInt(kSkinIndexKey, 0);
  // With three skins, 0 to 2 are found, while -1 and 3 give null.
  if (index < 0 || static_cast<size_t>(index) >= skins.size()) return nullptr;
  return &skins[static_cast<size_t>(index)];
}

void SkinManager::ChangeSkin(int index) {
  engine().settings().setInt(kSkinIndexKey, index);
  OnChange.raise();
}

void SkinManager::onCreate() {
  SkinManager* live = instance.get();
  // A second manager returns before ChangeSkin, so it does not raise the event.
  if (live && live != this) {
    scene().destroy(object());
    return;
  }
  instance = this;
  // Every load of the game scene starts on the first skin, whatever was stored before.
  ChangeSkin(0);
}

void SkinManager::describe(fb::TypeBuilder<SkinManager>& type) {
  type.name("SkinManager").field("skins", &SkinManager::skins).method("ChangeSkin", &SkinManager::ChangeSkin);
}
