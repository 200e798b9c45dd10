#pragma once
// A payment order as the SDK's Pay takes it: five texts, sent as one compact JSON
// object with the field names as keys, in field order.
#include <string>

namespace TorvanSDK {

struct Order {
  std::string productId;
  std::string devOrderCode;
  std::string serverName;
  std::string user;
  std::string devParams;

  Order() = default;
  Order(std::string productId, std::string devOrderCode, std::string serverName, std::string user,
        std::string devParams);

  std::string ToJson() const;
};

}  // namespace TorvanSDK
