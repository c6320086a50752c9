#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"

// The settings panel's language row: each press moves to the next language the game ships
// (in the list's order, round to the first), shows it at once everywhere, and stores it as
// the player's choice ("Language"), which from then on wins over the system's language.
// The row names the chosen language in that language.
class LanguageSwitch : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<LanguageSwitch>& type);
  fb::Ref<fb::Text> valueText;  // the chosen language's own name

  // The row's button action.
  void Next();
  void onShow() override;

 private:
  void ShowChoice();
};
