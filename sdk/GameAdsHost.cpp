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
  if (!gm) engine::logWarning(std::string("ShowAdsEvent: 游戏管理器还不存在, ") + what);
  return gm;
}
}  // namespace

void GameAdsHost::ShowTips(const std::string& tips, float seconds) {
  GameManager* gm = Game("不显示提示");
  if (gm && gm->uiManager && gm->uiManager->m_UIFacade) {
    gm->uiManager->m_UIFacade->ShowTips(tips, seconds);
  }
}

void GameAdsHost::CloseBGMusic() {
  GameManager* gm = Game("不停止音乐");
  if (gm && gm->audioSourceManager) gm->audioSourceManager->CloseBGMusic();
}

void GameAdsHost::OpenBGMusic() {
  GameManager* gm = Game("不播放音乐");
  if (gm && gm->audioSourceManager) gm->audioSourceManager->OpenBGMusic();
}

bool GameAdsHost::PlayBGMusic() const {
  GameManager* gm = Game("音乐开关视为关闭");
  return gm && gm->playerManager && gm->playerManager->playBGMusic;
}
