/*
 * Shows and hides the dialog and passes a stored action from the network gate to the Retry button.
 */
#include "framework/panels/UINoNetwork.h"

#include "engine/core/log.h"
#include "framework/panels/PanelControls.h"

void UINoNetwork::onCreate() {
  BasePanel::onCreate();
  object()->setActive(false);
  retryButton = PanelControls::Get<engine::Button>(object(), "BG/RetryButton");
  closeButton = PanelControls::Get<engine::Button>(object(), "BG/CloseButton");
  if (closeButton) closeButton->onClick.addListener([this] { ExitPanel(); });
  if (retryButton) retryButton->onClick.addListener([this] { Retry(); });
}

void UINoNetwork::InitPanel() { object()->setAsLastSibling(); }

void UINoNetwork::EnterPanel() {
  object()->setActive(true);
  InitPanel();
}

void UINoNetwork::ExitPanel() { object()->setActive(false); }

void UINoNetwork::IsNoNetWork(std::function<void()> callBack) {
  EnterPanel();
  // The gate's closure is moved in, so an earlier pending request is overwritten, not queued.
  myCallBack = std::move(callBack);
}

void UINoNetwork::Retry() {
  // Hide first: the action may show the dialog again, and hiding afterwards would close it.
  ExitPanel();
  // Run a copy: the retry may refuse again and store a fresh action in myCallBack.
  if (auto pending = myCallBack) pending();
}
