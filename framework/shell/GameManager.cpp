/*
 * Builds the game's services in one fixed order when the root component is created, then keeps
 * them running from the engine's hooks. The resource getters stand between callers and the
 * factories, and return null until onCreate has made those factories. The SDK's answer takes the
 * longest path: the listener queues an action, onFrame runs it, the action stores the values in
 * the player manager and asks Network for the start-up state, and the reply may switch ads off.
 * Focus loss and disabling both write the player record.
 */
#include "framework/shell/GameManager.h"

#include "data/player/PlayerManager.h"
#include "engine/codec/leftovers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/paths.h"
#include "framework/audio/AudioSourceManager.h"
#include "framework/events/EventManager.h"
#include "framework/factories/ABManager.h"
#include "framework/factories/FactoryManager.h"
#include "framework/panels/UIFacade.h"
#include "framework/panels/UIManager.h"
#include "framework/shell/SetCameraAndCanvas.h"
#include "menus/CameraCapture.h"
#include "sdk/SDKCallbackListener.h"
#include "sdk/TorvanApp.h"
#include "server/Network.h"

GameManager::GameManager() = default;

GameManager::~GameManager() = default;

// The later steps lean on the earlier ones: PlayStartMusic gets its clip through factoryManager
// and plays it through audioSourceManager, and the scene state entered in step 9 belongs to the
// facade inside uiManager. A missing scene, event system or canvas fit does not stop the start-up.
void GameManager::onCreate() {
  // 1. The singleton: everything below reaches the game manager through it.
  SingletonTemplate<GameManager>::onCreate();
  engine::Scene* s = scene();

  // 2. The input event system.
  eventSystem = s ? s->find("EventSystem") : nullptr;
  if (!eventSystem) engine::logError("GameManager: no EventSystem in the scene");

  // 3. Canvas fit.
  if (auto* fit = object()->getComponent<SetCameraAndCanvas>())
    fit->UpdateCanvas();
  else
    engine::logError("GameManager: no SetCameraAndCanvas");

  // Before anything reads or writes the data folder: what interrupted writes left there
  // (the atomic writer's temporary files) goes.
  engine::removeAtomicWriteLeftovers(engine::platform::dataFolder());

  // 4. The asset bundles the sprite factory's atlases come from.
  ABManager::LoadAssetBundle("chosepanelicon");
  ABManager::LoadAssetBundle("modelpanelicon");

  // 5-8. The managers, in dependency order: the facade built by UIManager copies the
  // player and audio managers.
  playerManager = MakePlayerManager ? MakePlayerManager() : std::make_unique<PlayerManager>();
  factoryManager = std::make_unique<FactoryManager>();
  audioSourceManager = std::make_unique<AudioSourceManager>();
  uiManager = std::make_unique<UIManager>();

  // 9. The main scene state: the 22 panels, created then initialised.
  if (uiManager->m_UIFacade && uiManager->m_UIFacade->currentSceneState)
    uiManager->m_UIFacade->currentSceneState->EnterScene();

  // 10. One finger at a time.
  if (s) s->setMultiTouchEnabled(false);

  // 11. Music.
  PlayStartMusic();

  // 12. The SDK's initial state; the answer comes later on the SDK's thread.
  initListener_ = TorvanSDK::SDKCallbackListener::Make(
      [](const std::string& adid, bool is_organic, const std::string& network,
         const std::string& /*adgroup*/) { QueueInitState(adid, is_organic, network); });
  // The listener's callback captures nothing and calls a static method, so an answer that comes
  // after this component is destroyed only adds to the static queue.
  TorvanSDK::TorvanApp::GetInitState(initListener_);
}

void GameManager::PlayStartMusic() {
  engine::AudioClipPtr bgm = GetAudioClip("BGM");
  if (!audioSourceManager || !playerManager) return;
  if (playerManager->playBGMusic) {
    audioSourceManager->PlayBGMusic(bgm);
  } else if (!audioSourceManager->audioSource.empty() && audioSourceManager->audioSource[0]) {
    // Music switched off by the player: the channel holds the clip but stays silent.
    audioSourceManager->audioSource[0]->clip = bgm;
  }
}

void GameManager::Result(const std::string& adid, bool is_organic, const std::string& network,
                         const std::string& /*adgroup*/) {
  QueueInitState(adid, is_organic, network);
}

void GameManager::QueueInitState(const std::string& adid, bool is_organic,
                                 const std::string& network) {
  // The strings are captured by value because the references end with this call, while the action
  // runs later from onFrame.
  AdsCallBack.Enqueue([adid, is_organic, network] {
    // Looked up when the action runs rather than captured, since the manager may have changed or
    // gone since the answer was queued.
    GameManager* gm = SingletonTemplate<GameManager>::_instance;
    if (!gm || !gm->playerManager) return;
    gm->playerManager->adid = adid;
    gm->playerManager->isOrganic = is_organic;
    gm->playerManager->chanel = network;
    if (!Network::instance) {
      engine::logWarning("GameManager: no Network; the start-up state is not read");
      return;
    }
    // The reply handler looks the instance up again instead of capturing gm, so it holds no
    // pointer that could outlive the manager.
    Network::instance->GetGameInitState([](const Network::GameInitState& state) {
      GameManager* g = SingletonTemplate<GameManager>::_instance;
      // A true options1 turns ads off; a false one leaves showADS at the value it had.
      if (state.options1 && g && g->playerManager) g->playerManager->showADS = false;
    });
  });
}

void GameManager::onFrame() {
  ActionQueue::Action action;
  // Three queued results take three frames. An empty action is still taken off the queue and uses
  // up its frame.
  if (AdsCallBack.TryDequeue(action) && action) action();
  EventManager::MainThreadCall();
}

void GameManager::onFixedStep() {
  if (playerManager && scene()) playerManager->gameTime += scene()->deltaTime();
}

void GameManager::onFocusChanged(bool focused) {
  if (focused) return;
  engine::logInfo("保存");
  // The tip appears only after a save that ran and returned false; without a player manager there
  // is nothing to save and no tip.
  if (playerManager && !playerManager->SavePlayerByBin() && uiManager && uiManager->m_UIFacade)
    uiManager->m_UIFacade->ShowTips(UIFacade::kSaveFailedTip, 1);
}

void GameManager::onDisable() {
  // The save's result is not looked at here, so a failure at this point shows no tip.
  if (playerManager) playerManager->SavePlayerByBin();
}

void GameManager::onDestroy() {
  // Actions still queued when the scene ends are never run: they would reach a game
  // that no longer exists.
  AdsCallBack.Clear();
  SingletonTemplate<GameManager>::onDestroy();
}

// ---- resources

engine::AudioClipPtr GameManager::GetAudioClip(const std::string& path) {
  // Missing factories give null without a log entry, unlike the scene object calls below, which
  // log it.
  if (!factoryManager || !factoryManager->audioClipFactory) return nullptr;
  return factoryManager->audioClipFactory->GetSingleResources(path);
}

engine::SpritePtr GameManager::GetSprite(const std::string& path) {
  if (!factoryManager || !factoryManager->spriteFactory) return nullptr;
  return factoryManager->spriteFactory->GetSingleResources(path);
}

engine::SpritePtr GameManager::GetSpriteByAtlas(const std::string& name,
                                                SpriteFactory::AtlasType atlasType) {
  if (!factoryManager || !factoryManager->spriteFactory) return nullptr;
  return factoryManager->spriteFactory->GetSingleResourcesByAtlas(name, atlasType);
}

engine::MaterialPtr GameManager::GetMaterial(const std::string& path) {
  if (!factoryManager || !factoryManager->materialFactory) return nullptr;
  return factoryManager->materialFactory->GetSingleResources(path);
}

// The type picks the factory and the name picks the item within it; PushGameObjectToFactory routes
// an object back by the same two values.
engine::SceneObject* GameManager::GetGameObjectResource(FactoryType factoryType,
                                                        const std::string& itemName,
                                                        engine::SceneObject* parent) {
  IBaseFactory* factory = factoryManager ? factoryManager->GetFactory(factoryType) : nullptr;
  if (!factory) {
    engine::logError("GameManager: no factory " + std::to_string(static_cast<int>(factoryType)));
    return nullptr;
  }
  return factory->GetItem(itemName, parent);
}

void GameManager::PushGameObjectToFactory(FactoryType factoryType, const std::string& itemName,
                                          engine::SceneObject* item) {
  IBaseFactory* factory = factoryManager ? factoryManager->GetFactory(factoryType) : nullptr;
  if (!factory) {
    engine::logError("GameManager: no factory " + std::to_string(static_cast<int>(factoryType)));
    // The item is left as it is, neither pooled nor destroyed.
    return;
  }
  factory->PushItem(itemName, item);
}

engine::SceneObject* GameManager::CreateItem(const engine::Template* itemGo,
                                             engine::SceneObject* parent) {
  if (!itemGo) {
    engine::logError("CreateItem: no template");
    return nullptr;
  }
  engine::Scene* s = scene();
  // A missing scene is the one case that returns null without a log entry.
  if (!s) return nullptr;
  if (!parent) engine::logError("父物体为空");
  std::string err;
  engine::SceneObject* go = itemGo->instantiate(*s, parent, err);
  if (!go) engine::logError("CreateItem: " + err);
  return go;
}

std::string GameManager::Capture(int id) {
  // The capture component must sit on the same object as this one; without it the result is an
  // empty string.
  auto* capture = object()->getComponent<CameraCapture>();
  if (!capture) {
    engine::logError("GameManager: no CameraCapture");
    return {};
  }
  return capture->Capture(id);
}
