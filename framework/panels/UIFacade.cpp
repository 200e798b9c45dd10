/*
 * Forwards panel requests to the game, player and audio managers, the advertisement SDK or another
 * registered panel, and tests for missing targets along the way. Panels pass through two maps:
 * AddPanelToDic puts a factory object into UIManager's map, InitDic then finds its IBasePanel and
 * fills the facade's own map, and GetPanel reads only that second one. Requests that need a
 * connection go through IsToUINoNetWork, which runs the callback or leaves it with the dialog.
 * Operations that write or delete a save touch the file first and the save list and archive panel
 * afterwards.
 */
#include "framework/panels/UIFacade.h"

#include "data/tables/Tables.h"
#include "editor/ChosePanel.h"
#include "editor/ModelPanel.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/services.h"
#include "framework/audio/AudioSourceManager.h"
#include "framework/panels/UIManager.h"
#include "framework/panels/UINoNetwork.h"
#include "framework/panels/UITips.h"
#include "framework/shell/GameManager.h"
#include "menus/UIArchive.h"
#include "menus/UIPanel.h"
#include "menus/UIUnlock.h"
#include "sdk/ShowAdsEvent.h"
#include "sdk/TorvanApp.h"

namespace {
engine::SceneObject* FindCanvas(const char* name) {
  auto* scene = engine::Scene::current();
  engine::SceneObject* canvas = scene ? scene->find(name) : nullptr;
  if (!canvas) engine::logError(std::string("UIFacade: not in the scene: ") + name);
  return canvas;
}
}  // namespace

// The manager pointers are read once, so the game manager must already hold its player and audio
// managers when this runs. They own nothing, and without a game manager they stay null.
UIFacade::UIFacade(UIManager* uiManager)
    : m_UIManager(uiManager), m_GameManager(SingletonTemplate<GameManager>::_instance) {
  if (m_GameManager) {
    m_PlayerManager = m_GameManager->playerManager.get();
    m_AudioSourceManager = m_GameManager->audioSourceManager.get();
  } else {
    engine::logError("UIFacade: the game manager does not exist yet");
  }
  choseCanvas = FindCanvas("ChoseCanvas");
  uiCanvas = FindCanvas("UICanvas");
  modelCanvas = FindCanvas("ModelCanvas");
}

// ---- panel registry and scene states

void UIFacade::AddPanelToDic(const std::string& uiPanelName, CanvasType canvasType) {
  engine::SceneObject* parent = nullptr;
  switch (canvasType) {
    case CanvasType::ModelCanvas:
      parent = modelCanvas;
      break;
    case CanvasType::ChoseCanvas:
      parent = choseCanvas;
      break;
    default:
      parent = uiCanvas;
      break;
  }
  // Set before the checks, so it names the last canvas asked for even when the registration below
  // is refused.
  currntCanvas = parent;
  if (!m_UIManager || !m_GameManager) {
    engine::logError("AddPanelToDic: no UIManager or game manager: " + uiPanelName);
    return;
  }
  // Checked before the factory is asked, so a repeated name takes no second object that no map
  // would hold.
  if (m_UIManager->currentScenePanelDic.contains(uiPanelName)) {
    engine::logError("AddPanelToDic: the panel is already registered: " + uiPanelName);
    return;
  }
  engine::SceneObject* go =
      m_GameManager->GetGameObjectResource(FactoryType::UIPanelFactory, uiPanelName, parent);
  if (!go) return;  // the factory has logged it
  m_UIManager->currentScenePanelDic[uiPanelName] = go;
}

void UIFacade::InitDic() {
  if (!m_UIManager) return;
  // InitPanel may register nothing, but copy the entries so the walk is stable.
  std::vector<std::pair<std::string, engine::SceneObject*>> entries;
  for (auto& [name, go] : m_UIManager->currentScenePanelDic) entries.emplace_back(name, go);
  for (auto& [name, go] : entries) {
    IBasePanel* panel = go ? go->getComponent<IBasePanel>() : nullptr;
    if (!panel) {
      engine::logError("获取面板的脚本失败: " + name);
      continue;
    }
    // Runs before the panel enters the facade's map. After a ClearDic, an InitPanel that calls
    // GetPanel therefore finds only panels registered ahead of it: with three panels, the second
    // can find the first but neither itself nor the third.
    panel->InitPanel();
    currentScenePanelDic[name] = panel;
  }
}

void UIFacade::ClearDic() {
  // These pointers lead into objects that UIManager is about to give back to the pool. Dropping
  // them first means GetPanel cannot return a panel that has already gone back.
  currentScenePanelDic.clear();
  if (m_UIManager) m_UIManager->ClearDic();
}

void UIFacade::ChangeSceneState(std::shared_ptr<IBaseSceneState> baseSceneState) {
  lastSceneState = currentSceneState;
  currentSceneState = std::move(baseSceneState);
  ExitSceneComplete();
}

// The old state's exit finishes before the new state's enter starts. Either may be null, as
// lastSceneState is before the first change, and is then skipped.
void UIFacade::ExitSceneComplete() {
  if (lastSceneState) lastSceneState->ExitScene();
  if (currentSceneState) currentSceneState->EnterScene();
}

// ---- network gate

bool UIFacade::CheckNetWork() const {
  auto r = engine::platform::reachability();
  return r == engine::platform::Reachability::ViaCarrierDataNetwork ||
         r == engine::platform::Reachability::ViaLocalAreaNetwork;
}

// With a connection the callback runs before this returns; otherwise the dialog holds it. Example:
// a Retry while still offline comes back here, wraps the same callBack again and shows the dialog
// once more; a Retry after the network returns runs it. Callbacks should capture by value, since
// they may run long after the caller has returned.
void UIFacade::IsToUINoNetWork(Action callBack) {
  if (CheckNetWork()) {
    if (callBack) callBack();
    return;
  }
  if (auto* dialog = GetPanel<UINoNetwork>()) {
    dialog->IsNoNetWork([this, callBack] { IsToUINoNetWork(callBack); });
  } else {
    engine::logError("IsToUINoNetWork: no UINoNetwork panel; the request is dropped");
  }
  // Reached on both refusal paths, so the tip is requested even when no dialog is registered and
  // the request is dropped.
  ShowTips("NoNetWork!", 1);
}

// ---- advertisements, purchases, banner

void UIFacade::PlayADV(Action callBack) {
  // There is no showADS or isVip test here, so this advertisement is requested even when isVip is
  // 1.
  IsToUINoNetWork([callBack] { ShowAdsEvent::ShowReward("激励准备", "激励播放", callBack); });
}

void UIFacade::PlayNoSaveADV(Action callBack) {
  // The gate comes before the test, so a player with isVip 1 also needs a connection. After it,
  // showADS true with isVip 0 requests the advertisement and passes callBack on; showADS false,
  // isVip 1 or no player manager runs callBack at once.
  IsToUINoNetWork([this, callBack] {
    if (m_PlayerManager && m_PlayerManager->showADS && m_PlayerManager->isVip != 1)
      ShowAdsEvent::InstanceAds("插屏准备", "插屏播放", callBack);
    else if (callBack)
      callBack();
  });
}

void UIFacade::PlaySaveADV(Action callBack) {
  IsToUINoNetWork([this, callBack] {
    if (m_PlayerManager && m_PlayerManager->showADS && m_PlayerManager->isVip != 1)
      ShowAdsEvent::InstanceSafeAds("安全插屏准备", "安全插屏播放", callBack);
    else if (callBack)
      callBack();
  });
}

void UIFacade::BuyShop(const Class_PricingTable& row, Action callBack) {
  // The row is copied into the closure because the dialog may hold the request until Retry, when
  // the caller's reference may be gone.
  IsToUINoNetWork([row, callBack] { ShowAdsEvent::Buy(row, callBack); });
}

void UIFacade::Restor(const Class_PricingTable& row, Action callBack) {
  IsToUINoNetWork([row, callBack] { ShowAdsEvent::Restor(row, callBack); });
}

void UIFacade::CreateBanner() {
  if (m_PlayerManager && m_PlayerManager->isVip == 0)
    TorvanSDK::TorvanApp::CreateBanner(320, 50, false, 0, 0);
}

void UIFacade::ClearBanner() { TorvanSDK::TorvanApp::ClearBanner(); }

void UIFacade::ToVip() {
  TorvanSDK::TorvanApp::ClearBanner();
  if (auto* panel = GetPanel<UIPanel>()) panel->HideNullADVButton();
}

void UIFacade::PlayADVByUIUnlock(engine::SpritePtr sprite, Action back) {
  // Without a registered UIUnlock panel nothing opens and back is not called.
  if (auto* panel = GetPanel<UIUnlock>()) panel->EnterPanel(std::move(sprite), back);
}

void UIFacade::PlayADVByUIUnlock(ContentController* item, UIUnlockMode mode, Action back) {
  if (auto* panel = GetPanel<UIUnlock>()) panel->EnterPanel(item, mode, back);
}

void UIFacade::LevelEnter(int num) { TorvanSDK::TorvanApp::LevelPass(std::to_string(num)); }

// ---- character saves

bool UIFacade::Create(int charcter) {
  // A false result does not always mean that nothing was made: the slot file can exist while only
  // the later thumbnail write failed, and the save then stays in saveList.
  if (!m_PlayerManager) return false;
  auto save = m_PlayerManager->CreateSave(static_cast<CharcterType>(charcter));
  if (!save) {
    engine::logError("Create: cannot create the character " + std::to_string(charcter));
    return false;
  }
  if (!m_PlayerManager->CreateSaveFile(save)) {
    // No file: the creation does not exist; the store goes back to the current save.
    save->pathName.clear();
    m_PlayerManager->InitSaveValue();
    ShowTips(kSaveFailedTip, 1);
    return false;
  }
  m_PlayerManager->curSave = save;
  m_PlayerManager->saveList.push_back(save);
  // Load must come before Save: it updates and enters the panels for the new character, and Save
  // then takes the thumbnail with Capture.
  Load(save);
  if (!Save(save)) {
    // The slot file exists without its thumbnail: it is listed as it is.
    if (auto* archive = GetPanel<UIArchive>()) archive->AddSave(save);
    return false;
  }
  return true;
}

void UIFacade::Load(const PlayerManager::SavePtr& save) {
  if (!m_PlayerManager || !save) return;
  m_PlayerManager->curSave = m_PlayerManager->LoadSaveFile(save);
  m_PlayerManager->InitSaveValue();
  IBasePanel* chose = GetPanel<IBasePanel>("ChosePanel");
  IBasePanel* model = GetPanel<IBasePanel>("ModelPanel");
  // Both panels are updated before either is entered, so neither enters while the other has yet to
  // take in the new save. An absent panel is skipped.
  if (chose) chose->UpdatePanel();
  if (model) model->UpdatePanel();
  if (chose) chose->EnterPanel();
  if (model) model->EnterPanel();
}

bool UIFacade::Save(const PlayerManager::SavePtr& save) {
  if (!m_PlayerManager || !save) return false;
  // Moved out so that a failed write can put the old thumbnail back. The new one has to be in the
  // save before SaveFile is called, and it is an empty string when there is no game manager.
  std::string previous = std::move(save->charcterSpriteStr);
  save->charcterSpriteStr = Capture(1);
  if (!m_PlayerManager->SaveFile(save)) {
    save->charcterSpriteStr = std::move(previous);
    ShowTips(kSaveFailedTip, 1);
    return false;
  }
  if (auto* archive = GetPanel<UIArchive>()) archive->AddSave(save);
  return true;
}

bool UIFacade::SaveName(const PlayerManager::SavePtr& save) {
  if (!m_PlayerManager || !save) return false;
  // No Capture here, so the thumbnail stays as it was. The caller has already put the new name
  // into the save.
  if (!m_PlayerManager->SaveFile(save)) {
    ShowTips(kSaveFailedTip, 1);
    return false;
  }
  if (auto* archive = GetPanel<UIArchive>()) archive->SaveName(save);
  return true;
}

bool UIFacade::DeledeSave(const PlayerManager::SavePtr& save) {
  if (!m_PlayerManager || !save) return false;
  if (!m_PlayerManager->DeledeSave(save)) {
    ShowTips(kDeleteFailedTip, 1);
    return false;
  }
  // Reached only after the delete succeeded. The comparison is between shared pointers, so it
  // removes entries that point to this very object, not others with equal contents.
  std::erase(m_PlayerManager->saveList, save);
  if (auto* archive = GetPanel<UIArchive>()) archive->DeledeSave(save);
  return true;
}

// ---- parts and model

int UIFacade::SetCharcter(int charcterType) const {
  // Resolves a type and sets nothing: 3 gives 3, 0 gives 2 when the current save's charcter is 2,
  // and 0 without a current save logs an error and gives 0.
  if (charcterType != 0) return charcterType;
  if (!m_PlayerManager || !m_PlayerManager->curSave) {
    engine::logError("SetCharcter: no current save");
    return 0;
  }
  return m_PlayerManager->curSave->charcter;
}

std::vector<PartSpriteType> UIFacade::GetCharcterAllPartType(int charcterType) const {
  if (!m_PlayerManager) return {};
  return m_PlayerManager->GetCharcterAllPartType(
      static_cast<CharcterType>(SetCharcter(charcterType)));
}

PlayerManager::ResourceIDStruct UIFacade::GetResourceIDStructByIndex(PartSpriteType part, int index,
                                                                     int charcterType) const {
  if (!m_PlayerManager) return {};
  return m_PlayerManager->GetResourceIDStructByIndex(
      static_cast<CharcterType>(SetCharcter(charcterType)), part, index);
}

const PlayerManager::ResourceIDDic* UIFacade::GetAllResourceIDStruct(PartSpriteType part,
                                                                     int charcterType) const {
  if (!m_PlayerManager) return nullptr;
  return m_PlayerManager->GetResourceIDStructDic(
      static_cast<CharcterType>(SetCharcter(charcterType)), part);
}

const PlayerManager::LockValueDic* UIFacade::GetLockDic(int charcterType,
                                                        PartSpriteType part) const {
  if (!m_PlayerManager) return nullptr;
  return m_PlayerManager->GetLockDic(static_cast<CharcterType>(charcterType), part);
}

int UIFacade::GetPartIsLock(const std::string& id) const {
  return m_PlayerManager ? m_PlayerManager->GetPartIsLock(id) : 0;
}

int UIFacade::GetShopPartIsLock(const std::string& id) const {
  return m_PlayerManager ? m_PlayerManager->GetShopPartIsLock(id) : 0;
}

std::shared_ptr<ModelData> UIFacade::GetModelData(PartSpriteType part) const {
  return m_PlayerManager ? m_PlayerManager->GetModelData(part) : nullptr;
}

void UIFacade::SetModelDataSpriteName(PartSpriteType part, int index) {
  if (m_PlayerManager) m_PlayerManager->SetModelDataSpriteName(part, index);
}

ModelItemController* UIFacade::GetModel(PartSpriteType part) const {
  auto* panel = GetPanel<ModelPanel>();
  return panel ? panel->GetModel(part) : nullptr;
}

void UIFacade::ShowModel(PartSpriteType part, int index, bool isTry) {
  if (auto* panel = GetPanel<ModelPanel>()) panel->ShowModel(part, index, isTry);
}

void UIFacade::CloseModel(PartSpriteType part) {
  if (auto* panel = GetPanel<ModelPanel>()) panel->CloseModel(part);
}

void UIFacade::ChangeAllModelByRange(int charcterType) {
  if (auto* panel = GetPanel<ModelPanel>()) panel->ChangeAllModelByRange(SetCharcter(charcterType));
}

std::vector<ModelItemController*> UIFacade::GetAllModel() const {
  auto* panel = GetPanel<ModelPanel>();
  // The caller gets a copy of the panel's list: changing the vector does not touch the panel, but
  // the controllers behind the pointers are shared.
  return panel ? panel->modelItemControllerList : std::vector<ModelItemController*>{};
}

void UIFacade::EenterCapture() {
  if (auto* panel = GetPanel<ChosePanel>()) panel->EenterCapture();
}

void UIFacade::ExitCapture() {
  if (auto* panel = GetPanel<ChosePanel>()) panel->ExitCapture();
}

std::string UIFacade::Capture(int id) { return m_GameManager ? m_GameManager->Capture(id) : ""; }

// ---- resources and audio

engine::SceneObject* UIFacade::CreateUI(const std::string& uiName, engine::SceneObject* parent) {
  return GetGameObjectResource(FactoryType::UIFactory, uiName, parent);
}

void UIFacade::PushGameObjectToFactory(FactoryType factoryType, const std::string& name,
                                       engine::SceneObject* item) {
  if (m_GameManager) m_GameManager->PushGameObjectToFactory(factoryType, name, item);
}

engine::SceneObject* UIFacade::GetGameObjectResource(FactoryType factoryType,
                                                     const std::string& path,
                                                     engine::SceneObject* parent) {
  return m_GameManager ? m_GameManager->GetGameObjectResource(factoryType, path, parent) : nullptr;
}

engine::SpritePtr UIFacade::GetSprite(const std::string& path) {
  return m_GameManager ? m_GameManager->GetSprite(path) : nullptr;
}

engine::SpritePtr UIFacade::GetSpriteByAtlas(const std::string& name,
                                             SpriteFactory::AtlasType atlasType) {
  return m_GameManager ? m_GameManager->GetSpriteByAtlas(name, atlasType) : nullptr;
}

engine::AudioClipPtr UIFacade::GetAudioSource(const std::string& path) {
  return m_GameManager ? m_GameManager->GetAudioClip(path) : nullptr;
}

void UIFacade::PlayAuidoButtonClick() {
  if (m_AudioSourceManager) m_AudioSourceManager->PlayEffectMusic(GetAudioSource("点击按钮"));
}

void UIFacade::CloseOrOpenBGMusic() {
  if (m_AudioSourceManager) m_AudioSourceManager->CloseOrOpenBGMusic();
}

void UIFacade::CloseOrOpenEffectMusic() {
  if (m_AudioSourceManager) m_AudioSourceManager->CloseOrOpenEffectMusic();
}

void UIFacade::CloseBGMusic() {
  if (m_AudioSourceManager) m_AudioSourceManager->CloseBGMusic();
}

// ---- input lock and tips

void UIFacade::NoEventSystem() {
  // A plain switch, not a counter: one ActiveEventSystem call undoes any number of these.
  if (m_GameManager && m_GameManager->eventSystem) m_GameManager->eventSystem->setActive(false);
}

void UIFacade::ActiveEventSystem() {
  if (m_GameManager && m_GameManager->eventSystem) m_GameManager->eventSystem->setActive(true);
}

void UIFacade::ShowTips(const std::string& tips, float staryTime) {
  if (!uiTips) {
    auto* scene = engine::Scene::current();
    engine::SceneObject* go = scene ? scene->find("UICanvas/UITips") : nullptr;
    uiTips = go ? go->getComponent<UITips>() : nullptr;
    if (!uiTips) return;  // no tip object: nothing shown, searched again next time
  }
  engine::SceneObject* go = uiTips->object();
  if (!go) return;
  // Activate before SetTips, since the end of the previous tip left the object inactive.
  go->setActive(true);
  go->setAsLastSibling();
  uiTips->SetTips(tips, staryTime);
}
