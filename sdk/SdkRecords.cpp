/*
 * Turns order and cash-out records into JSON for the SDK and reads cash-out records back, with the
 * key names written here as the format.
 */
#include "sdk/CashOutData.h"
#include "sdk/Order.h"

namespace TorvanSDK {

Order::Order(std::string productId_, std::string devOrderCode_, std::string serverName_,
             std::string user_, std::string devParams_)
    : productId(std::move(productId_)),
      devOrderCode(std::move(devOrderCode_)),
      serverName(std::move(serverName_)),
      user(std::move(user_)),
      devParams(std::move(devParams_)) {}

std::string Order::ToJson() const {
  engine::Json j = engine::Json::object();
  j["productId"] = productId;
  j["devOrderCode"] = devOrderCode;
  j["serverName"] = serverName;
  j["user"] = user;
  j["devParams"] = devParams;
  return engine::dumpJson(j);
}

bool CashOutData::FromJson(const engine::Json& json, CashOutData& out) {
  // Anything but an object is refused before out is touched, so the caller's record stays as it
  // was.
  if (!json.is_object()) return false;
  // Each field is passed as its own fallback, so a missing key leaves the value already in out:
  // {"gold": 500} changes the gold alone.
  out.country = engine::jsonGetString(json, "country", out.country);
  out.abbr = engine::jsonGetString(json, "abbr", out.abbr);
  out.amount = engine::jsonGetDouble(json, "amount", out.amount);
  out.gold = engine::jsonGetInt(json, "gold", out.gold);
  out.days = engine::jsonGetInt(json, "days", out.days);
  out.watch = engine::jsonGetInt(json, "watch", out.watch);
  return true;
}

// Has to write the same six keys that FromJson reads, or a field would be lost on the way out and
// back.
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
