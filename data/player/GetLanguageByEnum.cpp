/*
 * Looks a row up by id in LanguageTable and leaves the choice of language column to the row's
 * TextInLanguage, so this code holds no fallback language.
 */
#include "data/player/GetLanguageByEnum.h"

#include <sstream>

#include "data/tables/LanguageTable.h"
#include "engine/core/log.h"

std::string GetLanguageByEnum::GetLanguageStr(double id, int curLanguage) {
  const auto& table = LanguageTable::list();
  auto it = table.find(id);
  if (it == table.end()) {
    std::ostringstream message;
    message << "GetLanguageStr: no text with id " << id;
    engine::logError(message.str());
    return {};
  }
  return it->second.TextInLanguage(curLanguage);
}
