#pragma once
#include <vector>

#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "presentation/SkinData.h"

// Holds the skins and the selection (kept in the settings store), and tells every styled
// element when the selection changes. One per game scene.
class SkinManager : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<SkinManager>& type);
  // The live manager, or null when there is none (before the first, after it has gone).
  static SkinManager* Instance();
  // Raised when the selection changes. Process-wide: its subscribers outlive reloads.
  static fb::Event<> OnChange;

  // A skin's number is its place in this list.
  std::vector<SkinData> skins;

  // The stored selection, read afresh each time; null when it names no skin of the list.
  const SkinData* SelectedSkin() const;
  void ChangeSkin(int index);

  void onCreate() override;

 private:
  static fb::Ref<SkinManager> instance;  // the live skin manager, read through Instance
};
