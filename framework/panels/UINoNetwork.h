#pragma once
// The no-network dialog: holds the one request the network gate refused last. Close
// drops it; Retry hides the dialog and runs the gate again with it.
#include <functional>

#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class UINoNetwork : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UINoNetwork;
  engine::Button* retryButton = nullptr;  // "BG/RetryButton"
  engine::Button* closeButton = nullptr;  // "BG/CloseButton"
  std::function<void()> myCallBack;

  // Shows the dialog and keeps callBack as the pending retry (replacing any other).
  void IsNoNetWork(std::function<void()> callBack);
  void Retry();

  void onCreate() override;
  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;
};
