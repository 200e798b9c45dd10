#include "framework/panels/UINoNetwork.h"

#include "engine/core/log.h"

void UINoNetwork::onCreate() {
  BasePanel::onCreate();
  object()->setActive(false);
  if (auto* go = object()->find("BG/RetryButton")) retryButton = go->getComponent<engine::Button>();
  if (auto* go = object()->find("BG/CloseButton")) closeButton = go->getComponent<engine::Button>();
  if (closeButton) closeButton->onClick.addListener([this] { ExitPanel(); });
  if (retryButton) retryButton->onClick.addListener([this] { Retry(); });
  if (!retryButton || !closeButton)
    engine::logError("UINoNetwork: 缺少 BG/RetryButton 或 BG/CloseButton");
}

void UINoNetwork::InitPanel() { object()->setAsLastSibling(); }

void UINoNetwork::EnterPanel() {
  object()->setActive(true);
  InitPanel();
}

void UINoNetwork::ExitPanel() { object()->setActive(false); }

void UINoNetwork::IsNoNetWork(std::function<void()> callBack) {
  EnterPanel();
  myCallBack = std::move(callBack);
}

void UINoNetwork::Retry() {
  ExitPanel();
  // Run a copy: the retry may refuse again and store a fresh action in myCallBack.
  if (auto pending = myCallBack) pending();
}
