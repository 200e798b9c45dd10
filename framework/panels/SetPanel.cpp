/*
 * Parks a settings panel at x -1920, slides it in, switches between its three pages and flips the
 * sound toggles. onCreate finds the template's children and parks the panel; EnterPanel picks the
 * option page and plays the kept tween. Children that are not found stay null, and their uses
 * check for that.
 */
#include "framework/panels/SetPanel.h"

#include "engine/tween/shortcuts.h"
#include "framework/animation/KeptTween.h"
#include "framework/panels/UIFacade.h"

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
  object()->setLocalPosition({-1920, 0, 0});
  object()->setAsLastSibling();
}

// Replaces the base entry, so the facade's PlayNoSaveADV step and the enter animation are not run.
void SetPanel::EnterPanel() {
  ShowOptionPage();
  if (setPanelTween) setPanelTween->playForward();
}

void SetPanel::MoveToCenter() {
  if (setPanelTween) setPanelTween->playForward();
}

void SetPanel::ShowPage(engine::SceneObject* page) {
  // Compares pointers, so only the given page is active; a null page hides all those that were
  // found.
  for (auto* p : {optipnPageGo, statisticsPageGo, producerPageGo})
    if (p) p->setActive(p == page);
}

void SetPanel::ShowOptionPage() { ShowPage(optipnPageGo); }

void SetPanel::ShowStatisticsPage() { ShowPage(statisticsPageGo); }

void SetPanel::ShowProducerPage() { ShowPage(producerPageGo); }

void SetPanel::CloseOrOpenBGMuisc() {
  playBGMuisc = !playBGMuisc;
  if (m_UIFacade) m_UIFacade->CloseOrOpenBGMusic();
  // The flag has already flipped: from the initial true, the first call picks sprite 3.
  if (img_BGtAidio) img_BGtAidio->sprite = Sprite(playBGMuisc ? 2 : 3);
}

void SetPanel::CloseOrOpenEffectMuisc() {
  playEffectMuisc = !playEffectMuisc;
  if (m_UIFacade) m_UIFacade->CloseOrOpenEffectMusic();
  if (img_EffectAidio) img_EffectAidio->sprite = Sprite(playEffectMuisc ? 0 : 1);
}

void SetPanel::ShowRestPanel() {
  if (panel_ResetGo) panel_ResetGo->setActive(true);
}

void SetPanel::CloseResetPanel() {
  if (panel_ResetGo) panel_ResetGo->setActive(false);
}
