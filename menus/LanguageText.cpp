#include "menus/LanguageText.h"

#include "data/tables/Tables.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"

void LanguageText::onCreate() { Refresh(); }

void LanguageText::Refresh() {
  auto* text = object() ? object()->getComponent<engine::Text>() : nullptr;
  if (!text) {
    engine::logError("LanguageText: 物体上没有文本: " +
                     (object() ? object()->path() : std::string("?")));
    return;
  }
  const auto& table = LanguageTable::list();
  auto it = table.find(textID);
  if (it == table.end()) {
    engine::logWarning("LanguageText: 文本表中没有 " + std::to_string(textID) + ", 保留模板文本");
    return;
  }
  text->setText(it->second.TextInLanguage(static_cast<int>(kTemplateLanguage)));
}

void registerLanguageText() {
  engine::ComponentRegistry::instance()
      .add<LanguageText>("LanguageText")
      .field("textID", &LanguageText::textID)
      .op("Refresh", &LanguageText::Refresh);
}
