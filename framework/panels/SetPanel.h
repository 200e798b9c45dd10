/*
 * Declares a settings panel that keeps its page objects, button images and slide tween from
 * onCreate onward. The raw pointers refer to objects inside the panel's template and are not owned
 * here. The two play flags choose which button sprite is shown.
 */
#pragma once
// A three-page settings panel with music and effects toggles and a reset page.
#include <vector>

#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/panels/BasePanel.h"

class SetPanel : public BasePanel {
 public:
  engine::SceneObject* optipnPageGo = nullptr;
  engine::SceneObject* statisticsPageGo = nullptr;
  engine::SceneObject* producerPageGo = nullptr;
  engine::SceneObject* panel_ResetGo = nullptr;
  engine::TweenPtr setPanelTween;
  bool playBGMuisc = true;
  bool playEffectMuisc = true;
  // [0] effects on, [1] effects off, [2] music on, [3] music off.
  std::vector<engine::SpritePtr> btnSprite;
  engine::UIImage* img_EffectAidio = nullptr;
  engine::UIImage* img_BGtAidio = nullptr;
  engine::Text* statisticesText = nullptr;

  void onCreate() override;
  void InitPanel() override;
  void EnterPanel() override;
  // Slides in like EnterPanel but keeps the current page.
  void MoveToCenter();
  void ShowOptionPage();
  void ShowStatisticsPage();
  void ShowProducerPage();
  void CloseOrOpenBGMuisc();
  void CloseOrOpenEffectMuisc();
  void ShowRestPanel();
  void CloseResetPanel();
  void ShowStatistics() {}
  void RestGame() {}

 private:
  void ShowPage(engine::SceneObject* page);
  // A short or empty btnSprite gives null instead of an out-of-range read: with two entries, index
  // 2 returns null.
  engine::SpritePtr Sprite(std::size_t i) const {
    return i < btnSprite.size() ? btnSprite[i] : nullptr;
  }
};
