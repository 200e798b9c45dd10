#pragma once
// A static text of a template taken from LanguageTable: when the object is created, the
// text element on the same object takes row `textID` in the templates' language. All
// templates are written in one language, English (kTemplateLanguage), so a dialog never
// mixes two; the profile's language and Tool::GetLanguageStr are not involved. A row the
// table does not hold leaves the template's own text (logged).
#include "data/tables/PartTypes.h"
#include "engine/core/object.h"

// The one language of every template's static texts.
inline constexpr LanguageType kTemplateLanguage = LanguageType::EN;

class LanguageText : public engine::Component {
 public:
  int textID = 0;

  void onCreate() override;
  // Sets the text again (after a language change).
  void Refresh();
};

void registerLanguageText();
