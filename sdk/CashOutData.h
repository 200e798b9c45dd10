#pragma once
// One cash-out option as the SDK describes it. The game reads none of its fields; it
// hands the record back whole to TorvanApp::Cashout.
#include <cstdint>
#include <string>

#include "engine/codec/json.h"

namespace TorvanSDK {

struct CashOutData {
  std::string country;
  std::string abbr;
  double amount = 0;
  std::int32_t gold = 0;
  std::int32_t days = 0;
  std::int32_t watch = 0;

  // Fields are matched by name; a missing or mistyped member keeps its initial value.
  // False when `json` is not an object.
  static bool FromJson(const engine::Json& json, CashOutData& out);
  engine::Json ToJsonValue() const;
  std::string ToJson() const;
};

}  // namespace TorvanSDK
