#pragma once
// A static text of a template in the player's language: when the object is created,
// the text element on the same object takes the LanguageTable row `textID` in the
// profile's language column. A row the table does not hold leaves the template's own
// text (logged by the lookup).
#include "engine/core/object.h"

class LanguageText : public engine::Component {
 public:
  int textID = 0;

  void onCreate() override;
  // Sets the text again (after a language change).
  void Refresh();
};

void registerLanguageText();
