/*
 * Carries the advertisement policy's requests to the game's managers. Each method looks up the
 * GameManager afresh through one helper and then tests the managers below it, so a call that comes
 * too early falls through without effect.
 */
#include "sdk/GameAdsHost.h"

#include "data/player/PlayerManager.h"
#include "engine/core/log.h"
#include "framework/audio/AudioSourceManager.h"
#include "framework/panels/UIFacade.h"
#include "framework/panels/UIManager.h"
#include "framework/shell/GameManager.h"

namespace {
GameManager* Game(const char* what) {
  GameManager* gm = SingletonTemplate<GameManager>::_instance;
  // The warning covers a missing game manager; a null manager beneath it is passed over by the
  // callers without a log line.
  if (!gm)
    engine::logWarning(std::string("ShowAdsEvent: the game manager does not exist yet; ") + what);
  return gm;
}
}  // namespace

void GameAdsHost::ShowTips(const std::string& tips, float seconds) {
  GameManager* gm = Game("no tip is shown");
  if (gm && gm->uiManager && gm->uiManager->m_UIFacade) {
    gm->uiManager->m_UIFacade->ShowTips(tips, seconds);
  }
}

void GameAdsHost::CloseBGMusic() {
  GameManager* gm = Game("the music is not stopped");
  if (gm && gm->audioSourceManager) gm->audioSourceManager->CloseBGMusic();
}

void GameAdsHost::OpenBGMusic() {
  GameManager* gm = Game("the music is not played");
  if (gm && gm->audioSourceManager) gm->audioSourceManager->OpenBGMusic();
}

bool GameAdsHost::PlayBGMusic() const {
  GameManager* gm = Game("the music switch counts as off");
  // Evaluation stops at the first null pointer, so a missing player manager also reads as off.
  return gm && gm->playerManager && gm->playerManager->playBGMusic;
}
