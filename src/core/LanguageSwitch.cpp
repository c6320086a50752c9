#include "core/LanguageSwitch.h"

#include "platform/loop/GameContext.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"

void LanguageSwitch::describe(fb::TypeBuilder<LanguageSwitch>& type) {
  type.name("LanguageSwitch").field("valueText", &LanguageSwitch::valueText).method("Next", &LanguageSwitch::Next);
}

void LanguageSwitch::onShow() { ShowChoice(); }

void LanguageSwitch::Next() {
  const fb::Localization& strings = engine().localization();
  const auto& list = strings.languages();
  if (list.empty()) return;
  size_t at = 0;
  // From the language last chosen, which may still wait for its glyphs.
  while (at < list.size() && list[at].code != engine().chosenLanguage()) ++at;
  const fb::LanguageInfo& next = list[(at + 1) % list.size()];
  engine().settings().setInt(fb::Localization::kSettingKey, next.id);
  engine().setLanguage(next.code);
  ShowChoice();
}

void LanguageSwitch::ShowChoice() {
  fb::Text* text = valueText.get();
  if (!text) return;
  // Every language's own name is always in the atlas: the row shows the choice at once.
  const fb::LanguageInfo* chosen = engine().localization().findLanguage(engine().chosenLanguage());
  text->key.clear();
  text->text = chosen ? chosen->nativeName : engine().chosenLanguage();
}
