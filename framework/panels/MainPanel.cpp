/*
 * Builds the menu panel's slide tweens on creation, plays ExitTween backward on entry and lets
 * ExitGame quit through the scene.
 */
#include "framework/panels/MainPanel.h"

#include "engine/tween/shortcuts.h"
#include "framework/animation/KeptTween.h"

void MainPanel::onCreate() {
  BasePanel::onCreate();
  for (auto& t : mainPanelTween) t = pausedKept(engine::moveLocalX(object(), 1920, 0.5f));
}

void MainPanel::EnterPanel() {
  if (ExitTween) ExitTween->playBackward();
}

void MainPanel::ExitGame() {
  if (scene()) scene()->quit();
}
