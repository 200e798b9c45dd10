#pragma once
// The service front of every panel: the registered panels by name, the three
// canvases, the network gate before every advertisement, purchase and advertised panel
// entry, advertisement and purchase forwarding, character saves, part and model
// queries, resources, audio, the input lock and the tips. Main thread only.
//
// A character type of 0 given to the operations that take one means the character of
// the current save.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "data/tables/PartTypes.h"
#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "framework/factories/FactoryType.h"
#include "framework/factories/SpriteFactory.h"
#include "framework/panels/IBasePanel.h"
#include "framework/panels/UIUnlockMode.h"
#include "framework/shell/IBaseSceneState.h"

class AudioSourceManager;
class ContentController;
class GameManager;
class ModelItemController;
class UIManager;
class UITips;
struct Class_PricingTable;

class UIFacade {
 public:
  using Action = std::function<void()>;
  enum class CanvasType { ChoseCanvas = 0, UICanvas = 1, ModelCanvas = 2 };

  explicit UIFacade(UIManager* uiManager);

  UIManager* m_UIManager = nullptr;
  GameManager* m_GameManager = nullptr;
  AudioSourceManager* m_AudioSourceManager = nullptr;
  PlayerManager* m_PlayerManager = nullptr;
  // Registered name -> panel, filled by InitDic in registration order.
  engine::OrderedMap<std::string, IBasePanel*> currentScenePanelDic;
  engine::SceneObject* choseCanvas = nullptr;
  engine::SceneObject* uiCanvas = nullptr;
  engine::SceneObject* modelCanvas = nullptr;
  engine::SceneObject* currntCanvas = nullptr;
  std::shared_ptr<IBaseSceneState> currentSceneState;
  std::shared_ptr<IBaseSceneState> lastSceneState;
  UITips* uiTips = nullptr;

  // ---- panel registry and scene states
  void AddPanelToDic(const std::string& uiPanelName, CanvasType canvasType);
  void InitDic();
  void ClearDic();
  void ChangeSceneState(std::shared_ptr<IBaseSceneState> baseSceneState);
  void ExitSceneComplete();
  // The registered panel as its own class; null when absent or of another class.
  template <class T>
  T* GetPanel(const std::string& name) const {
    auto it = currentScenePanelDic.find(name);
    return it == currentScenePanelDic.end() ? nullptr : dynamic_cast<T*>(it->second);
  }
  // The panel of class T, found by the registered name the class gives (T::kPanelName).
  template <class T>
  T* GetPanel() const {
    return GetPanel<T>(T::kPanelName);
  }

  // ---- network gate
  // Runs callBack now with a connection; otherwise shows "UINoNetwork", whose Retry
  // repeats this gate with the same callBack (only the last refused one is kept).
  void IsToUINoNetWork(Action callBack);
  bool CheckNetWork() const;

  // ---- advertisements, purchases, banner
  void PlayADV(Action callBack);
  void PlayNoSaveADV(Action callBack);
  void PlaySaveADV(Action callBack);
  void BuyShop(const Class_PricingTable& row, Action callBack);
  void Restor(const Class_PricingTable& row, Action callBack);
  void CreateBanner();
  void ClearBanner();
  void ToVip();
  void PlayADVByUIUnlock(engine::SpritePtr sprite, Action back);
  void PlayADVByUIUnlock(ContentController* item, UIUnlockMode mode, Action back);
  void LevelEnter(int num);

  // ---- character saves. A write that fails shows the tip kSaveFailedTip (or
  // kDeleteFailedTip), returns false and leaves memory as the files are: a new creation
  // that got no file is dropped, a failed save keeps the old thumbnail and list item, a
  // failed rename keeps the old name (the caller restores it), a failed delete keeps the
  // save listed.
  static constexpr const char* kSaveFailedTip = "Save failed";
  static constexpr const char* kDeleteFailedTip = "Delete failed";
  bool Create(int charcter);
  void Load(const PlayerManager::SavePtr& save);
  bool Save(const PlayerManager::SavePtr& save);
  bool SaveName(const PlayerManager::SavePtr& save);
  bool DeledeSave(const PlayerManager::SavePtr& save);

  // ---- parts and model
  int SetCharcter(int charcterType) const;
  std::vector<PartSpriteType> GetCharcterAllPartType(int charcterType) const;
  PlayerManager::ResourceIDStruct GetResourceIDStructByIndex(PartSpriteType part, int index,
                                                             int charcterType) const;
  const PlayerManager::ResourceIDDic* GetAllResourceIDStruct(PartSpriteType part,
                                                             int charcterType) const;
  const PlayerManager::LockValueDic* GetLockDic(int charcterType, PartSpriteType part) const;
  int GetPartIsLock(const std::string& id) const;
  int GetShopPartIsLock(const std::string& id) const;
  std::shared_ptr<ModelData> GetModelData(PartSpriteType part) const;
  void SetModelDataSpriteName(PartSpriteType part, int index);
  ModelItemController* GetModel(PartSpriteType part) const;
  void ShowModel(PartSpriteType part, int index, bool isTry);
  void CloseModel(PartSpriteType part);
  void ChangeAllModelByRange(int charcterType);
  std::vector<ModelItemController*> GetAllModel() const;
  void EenterCapture();
  void ExitCapture();
  std::string Capture(int id);

  // ---- resources and audio
  engine::SceneObject* CreateUI(const std::string& uiName, engine::SceneObject* parent);
  void PushGameObjectToFactory(FactoryType factoryType, const std::string& name,
                               engine::SceneObject* item);
  engine::SceneObject* GetGameObjectResource(FactoryType factoryType, const std::string& path,
                                             engine::SceneObject* parent);
  engine::SpritePtr GetSprite(const std::string& path);
  engine::SpritePtr GetSpriteByAtlas(const std::string& name, SpriteFactory::AtlasType atlasType);
  engine::AudioClipPtr GetAudioSource(const std::string& path);
  void PlayAuidoButtonClick();
  void CloseOrOpenBGMusic();
  void CloseOrOpenEffectMusic();
  void CloseBGMusic();

  // ---- input lock and tips
  void NoEventSystem();
  void ActiveEventSystem();
  void ShowTips(const std::string& tips, float staryTime);
};
