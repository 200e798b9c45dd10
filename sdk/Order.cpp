/*
 * Holds the texts of a payment order and writes them as JSON.
 */
#include "sdk/Order.h"

#include "engine/codec/json.h"

namespace TorvanSDK {

// All five parameters are strings, so swapped arguments still compile; keep to the field order.
Order::Order(std::string productId_, std::string devOrderCode_, std::string serverName_,
             std::string user_, std::string devParams_)
    : productId(std::move(productId_)),
      devOrderCode(std::move(devOrderCode_)),
      serverName(std::move(serverName_)),
      user(std::move(user_)),
      devParams(std::move(devParams_)) {}

std::string Order::ToJson() const {
  engine::Json j = engine::Json::object();
  // An unset text is written as an empty string, not left out.
  j["productId"] = productId;
  j["devOrderCode"] = devOrderCode;
  j["serverName"] = serverName;
  j["user"] = user;
  j["devParams"] = devParams;
  return engine::dumpJson(j);
}

}  // namespace TorvanSDK
