#pragma once
// The scene's root component and composition root of the game. Its creation hook is
// the start-up: bundles, player state, factories, audio, the UI manager and its main
// scene state with the 22 panels, the music and the SDK's initial state. Afterwards
// it is the main loop: one queued action per frame, then the event bus's pump; the
// play-time counter per fixed step; the progress record on focus loss and disable.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/res/template.h"
#include "framework/SingletonTemplate.h"
#include "framework/events/ActionQueue.h"
#include "framework/factories/FactoryType.h"
#include "framework/factories/SpriteFactory.h"

class AudioSourceManager;
class FactoryManager;
class PlayerManager;
class UIManager;
namespace TorvanSDK {
class SDKCallbackListener;
}

class GameManager : public SingletonTemplate<GameManager> {
 public:
  GameManager();
  ~GameManager() override;

  engine::SceneObject* eventSystem = nullptr;
  std::unique_ptr<PlayerManager> playerManager;
  std::unique_ptr<FactoryManager> factoryManager;
  std::unique_ptr<AudioSourceManager> audioSourceManager;
  std::unique_ptr<UIManager> uiManager;

  // Results that arrive on other threads reach game state only through this queue;
  // the per-frame step runs at most one action from it.
  static inline ActionQueue AdsCallBack;

  // Makes the player state at start-up; empty: a PlayerManager over the platform's
  // data folder. Tests put a recording maker here.
  static inline std::function<std::unique_ptr<PlayerManager>()> MakePlayerManager;

  // ---- resources (through the factories)
  engine::AudioClipPtr GetAudioClip(const std::string& path);
  engine::SpritePtr GetSprite(const std::string& path);
  engine::SpritePtr GetSpriteByAtlas(const std::string& name, SpriteFactory::AtlasType atlasType);
  engine::MaterialPtr GetMaterial(const std::string& path);
  engine::SceneObject* GetGameObjectResource(FactoryType factoryType, const std::string& itemName,
                                             engine::SceneObject* parent);
  void PushGameObjectToFactory(FactoryType factoryType, const std::string& itemName,
                               engine::SceneObject* item);
  // A copy of the template under parent, named like the template. A null parent is
  // logged ("父物体为空") and the copy goes to the scene root. Null when the template
  // is null or cannot be built (logged).
  engine::SceneObject* CreateItem(const engine::Template* itemGo, engine::SceneObject* parent);

  // The character picture as Base64 PNG text (id -1: a gallery photo and "").
  std::string Capture(int id);

  // The SDK's initial-state answer. Called on the SDK's thread: it only queues the
  // values; the queued action stores them and asks for the start-up report's state.
  void Result(const std::string& adid, bool is_organic, const std::string& network,
              const std::string& adgroup);

  void onCreate() override;
  void onFrame() override;
  void onFixedStep() override;
  void onFocusChanged(bool focused) override;
  void onDisable() override;
  void onDestroy() override;

 private:
  static void QueueInitState(const std::string& adid, bool is_organic, const std::string& network);
  void PlayStartMusic();
  std::shared_ptr<TorvanSDK::SDKCallbackListener> initListener_;
};
