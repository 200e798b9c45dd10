/*
 * Collects the star buttons and their marks, remembers the last star tapped, and acts on it when
 * submitted. buttonList and choseStarList run in parallel, and index carries the choice from
 * StarButtonOnClick to Submit.
 */
#include "menus/UIRate.h"

#include "data/player/PlayerManager.h"
#include "engine/core/registry.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"
#include "sdk/TorvanApp.h"

void UIRate::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
  submitButton = PanelControls::Get<engine::Button>(root, "BG/SubmitButton");
  closeButton = PanelControls::Get<engine::Button>(root, "BG/CloseButton");
  if (engine::SceneObject* stars = PanelControls::Find(root, "BG/Stars")) {
    for (engine::Button* star : stars->getComponentsInChildren<engine::Button>(true)) {
      // A button on the Stars object itself is not a star; keeping it would shift the ids.
      if (star->object() == stars) continue;
      buttonList.push_back(star);
      engine::SceneObject* mark = star->object()->find("ChoseStar");
      if (!mark)
        engine::logError("UIRate: the star " + star->object()->name() + " has no ChoseStar");
      // A missing mark is stored as null, so both lists keep the same positions.
      choseStarList.push_back(mark);
    }
  }
  if (closeButton)
    closeButton->onClick.addListener([this] {
      if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
      ExitPanel();
    });
  for (std::size_t k = 0; k < buttonList.size(); ++k) {
    int id = static_cast<int>(k);
    buttonList[k]->onClick.addListener([this, id] {
      if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
      StarButtonOnClick(id);
    });
  }
  if (submitButton)
    submitButton->onClick.addListener([this] {
      if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
      Submit();
    });
}

void UIRate::InitPanel() { object()->setAsLastSibling(); }

void UIRate::EnterPanel() {
  PlayerManager* pm = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
  // Once isAppReviewed is set, the panel no longer opens.
  if (!pm || pm->isAppReviewed) return;
  object()->setActive(true);
  InitPanel();
}

void UIRate::StarButtonOnClick(int id) {
  // index counts from 1, and 0 means no choice. Tapping the third star gives id 2 and index 3:
  // marks 0 to 2 are shown, the rest hidden.
  index = id + 1;
  for (std::size_t j = 0; j < choseStarList.size(); ++j)
    PanelControls::SetActive(choseStarList[j], static_cast<int>(j) <= id);
}

void UIRate::Submit() {
  if (index == 0) return;
  PlayerManager* pm = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr;
  if (index == 5) {
    TorvanSDK::TorvanApp::CustomEvent("RateFiveStar", pm ? pm->chanel : std::string());
    TorvanSDK::TorvanApp::AppReview();
  }
  // Set for every submitted rating, not just five stars.
  if (pm) pm->isAppReviewed = true;
  object()->setActive(false);
}

void registerUIRate() {
  engine::ComponentRegistry::instance()
      .add<UIRate, BasePanel>("UIRate")
      .op("StarButtonOnClick", &UIRate::StarButtonOnClick)
      .op("Submit", &UIRate::Submit);
}
