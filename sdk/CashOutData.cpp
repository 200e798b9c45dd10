/*
 * Converts a cash-out record to and from JSON under the same six keys in both directions, so a
 * record written here can be read back here.
 */
#include "sdk/CashOutData.h"

namespace TorvanSDK {

bool CashOutData::FromJson(const engine::Json& json, CashOutData& out) {
  if (!json.is_object()) return false;
  // Each field's current value is its own fallback, so a reused `out` would carry old values over;
  // Response passes a new record for each element.
  out.country = engine::jsonGetString(json, "country", out.country);
  out.abbr = engine::jsonGetString(json, "abbr", out.abbr);
  out.amount = engine::jsonGetDouble(json, "amount", out.amount);
  out.gold = engine::jsonGetInt(json, "gold", out.gold);
  out.days = engine::jsonGetInt(json, "days", out.days);
  out.watch = engine::jsonGetInt(json, "watch", out.watch);
  return true;
}

engine::Json CashOutData::ToJsonValue() const {
  engine::Json j = engine::Json::object();
  j["country"] = country;
  j["abbr"] = abbr;
  j["amount"] = amount;
  j["gold"] = gold;
  j["days"] = days;
  j["watch"] = watch;
  return j;
}

std::string CashOutData::ToJson() const { return engine::dumpJson(ToJsonValue()); }

}  // namespace TorvanSDK
