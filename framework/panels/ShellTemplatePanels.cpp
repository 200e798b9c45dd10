/*
 * Implements the start, main and settings panels and a reusable slide animation. The slides share
 * one pattern: pausedKept prepares a tween that is kept, and later calls play it forward or
 * backward. StartLoadPanel waits and then moves the facade to a new MainSceneState. SetPanel has
 * three pages, and its page methods go through ShowPage, which hides the other two.
 */
#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/shortcuts.h"
#include "framework/panels/MainPanel.h"
#include "framework/shell/MainSceneState.h"
#include "framework/animation/PanelAnimation.h"
#include "framework/panels/SetPanel.h"
#include "framework/panels/StartLoadPanel.h"
#include "framework/panels/UIFacade.h"

namespace {

engine::TweenPtr pausedKept(engine::TweenPtr t) {
  // Keeps the tween after it finishes, so that it can be played again or backward; the pause stops
  // it from running before it is asked to. The pointer must not be null.
  t->setAutoKill(false);
  t->pause();
  return t;
}

}  // namespace

void StartLoadPanel::onCreate() {
  BasePanel::onCreate();
  // The method is named by a string, so renaming LoadNextScene means changing it here too.
  invoke("LoadNextScene", 2.0f);
}

void StartLoadPanel::LoadNextScene() {
  if (!m_UIFacade) {
    engine::logError("StartLoadPanel: 没有 UIFacade");
    return;
  }
  // The current state is saved first, since the next line overwrites it.
  m_UIFacade->lastSceneState = m_UIFacade->currentSceneState;
  m_UIFacade->currentSceneState = std::make_shared<MainSceneState>(m_UIFacade);
  m_UIFacade->ExitSceneComplete();
}

void MainPanel::onCreate() {
  BasePanel::onCreate();
  // The loop builds a new tween per slot, so the two can be played independently.
  for (auto& t : mainPanelTween) t = pausedKept(engine::moveLocalX(object(), 1920, 0.5f));
}

void MainPanel::EnterPanel() {
  if (ExitTween) ExitTween->playBackward();
}

void MainPanel::ExitGame() {
  if (scene()) scene()->quit();
}

void SetPanel::onCreate() {
  BasePanel::onCreate();
  setPanelTween = pausedKept(engine::moveLocalX(object(), 0, 0.5f));
  if (object()) {
    optipnPageGo = object()->find("OptipnPage");
    statisticsPageGo = object()->find("StatisticsPage");
    producerPageGo = object()->find("ProducerPage");
    panel_ResetGo = object()->find("Panel_Reset");
    if (auto* o = object()->find("OptipnPage/Btn_EffectAudio"))
      img_EffectAidio = o->getComponent<engine::UIImage>();
    if (auto* o = object()->find("OptipnPage/Btn_BGAudio"))
      img_BGtAidio = o->getComponent<engine::UIImage>();
  }
  InitPanel();
}

void SetPanel::InitPanel() {
  if (!object()) return;
  // Parks the panel at x -1920, away from the tween's target of 0.
  object()->setLocalPosition({-1920, 0, 0});
  object()->setAsLastSibling();
}

void SetPanel::EnterPanel() {
  ShowOptionPage();
  if (setPanelTween) setPanelTween->playForward();
}

void SetPanel::MoveToCenter() {
  if (setPanelTween) setPanelTween->playForward();
}

void SetPanel::ShowPage(engine::SceneObject* page) {
  for (auto* p : {optipnPageGo, statisticsPageGo, producerPageGo})
    if (p) p->setActive(p == page);
}

void SetPanel::ShowOptionPage() { ShowPage(optipnPageGo); }
void SetPanel::ShowStatisticsPage() { ShowPage(statisticsPageGo); }
void SetPanel::ShowProducerPage() { ShowPage(producerPageGo); }

void SetPanel::CloseOrOpenBGMuisc() {
  playBGMuisc = !playBGMuisc;
  if (m_UIFacade) m_UIFacade->CloseOrOpenBGMusic();
  if (img_BGtAidio) img_BGtAidio->sprite = Sprite(playBGMuisc ? 2 : 3);
}

void SetPanel::CloseOrOpenEffectMuisc() {
  playEffectMuisc = !playEffectMuisc;
  if (m_UIFacade) m_UIFacade->CloseOrOpenEffectMusic();
  // Reads the flag after the flip: from the initial true, the first call picks index 1 and the
  // second index 0.
  if (img_EffectAidio) img_EffectAidio->sprite = Sprite(playEffectMuisc ? 0 : 1);
}

void SetPanel::ShowRestPanel() {
  if (panel_ResetGo) panel_ResetGo->setActive(true);
}

void SetPanel::CloseResetPanel() {
  if (panel_ResetGo) panel_ResetGo->setActive(false);
}

void PanelAnimation::PlayAnimtion(std::function<void()> callBack) {
  if (!需要使用动画的目标) return;
  // Built on first use and then kept, so later changes to the target or duration do not affect it.
  if (!tween) tween = pausedKept(engine::moveLocalX(需要使用动画的目标, 0, 动画时长));
  tween->onComplete([callBack] {
    if (callBack) callBack();
  });
  tween->playForward();
}

void PanelAnimation::Back(std::function<void()> callBack) {
  // There is nothing to reverse until PlayAnimtion has built the tween; callBack is not run in
  // that case.
  if (!tween) return;
  tween->onRewind([callBack] {
    if (callBack) callBack();
  });
  tween->playBackward();
}
