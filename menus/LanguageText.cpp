/*
 * Looks up one table row and writes it into the Text beside this component, both at creation and
 * when the registered "Refresh" operation is called.
 */
#include "menus/LanguageText.h"

#include "data/tables/Tables.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"

void LanguageText::onCreate() { Refresh(); }

void LanguageText::Refresh() {
  // The object may be null here, which is why the error message has "?" in place of a path.
  auto* text = object() ? object()->getComponent<engine::Text>() : nullptr;
  if (!text) {
    engine::logError("LanguageText: no Text on the object: " +
                     (object() ? object()->path() : std::string("?")));
    return;
  }
  const auto& table = LanguageTable::list();
  auto it = table.find(textID);
  // Returning before setText is what keeps the template's wording when the id is unknown.
  if (it == table.end()) {
    engine::logWarning("LanguageText: no row " + std::to_string(textID) +
                       " in the text table; the template's text stays");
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
