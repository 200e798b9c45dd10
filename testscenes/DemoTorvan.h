#pragma once
// Developer component that exercises the native SDK bridge when placed in a test scene.
// On creation it asks for the SDK's initial state and sends level and custom events;
// every init answer (on the SDK's thread) starts the cash-out, offer-wall, payment and
// login sequence again with new listeners. Results go to the log. It has no fields and
// touches no game state.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "sdk/CashOutData.h"

class DemoTorvan : public engine::Component {
 public:
  void onCreate() override;
  void onStart() override {}
  void onFrame() override {}

  // The init answer; runs on the SDK's thread.
  static void Result(const std::string& adid, bool is_organic, const std::string& network,
                     const std::string& adgroup);

 private:
  // The option list's answer; runs on the SDK's thread.
  static void OnCashOutOptions(const std::vector<TorvanSDK::CashOutData>& list);
};
