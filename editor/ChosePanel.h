#pragma once
// The chooser panel ("ChosePanel"): one tab per part slot of the current character, the
// content list of the open tab (one item per entry plus the remove item), the colour
// and move pages, lock badges, the random outfit and the tab-switch gate that other
// dialogs pass. An interstitial precedes a tab switch once four tab taps have been
// counted since the last one.
#include <functional>
#include <string>
#include <vector>

#include "data/player/PlayerManager.h"
#include "data/tables/PartTypes.h"
#include "engine/core/ordered_map.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll.h"
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class ColorPageController;
class ContentController;
class MovePageController;
class TabController;

class ChosePanel : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::ChosePanel;
  using Action = std::function<void()>;

  int playADSTime = 0;  // tab taps since the last interstitial
  engine::Button* colorButton = nullptr;
  engine::Button* moveButton = nullptr;
  engine::SceneObject* movePage = nullptr;
  engine::SceneObject* colorPage = nullptr;
  engine::SceneObject* colorButtonOff = nullptr;
  engine::SceneObject* colorButtonOn = nullptr;
  engine::SceneObject* moveButtonOff = nullptr;
  engine::SceneObject* moveButtonOn = nullptr;
  engine::SceneObject* contentItemClose = nullptr;
  ContentController* contentItemCloseCS = nullptr;
  engine::SceneObject* tabItemContent = nullptr;
  engine::SceneObject* contentItemContent = nullptr;
  engine::ScrollRect* tabScrollRect = nullptr;
  engine::ScrollRect* contentScrollRect = nullptr;
  PartSpriteType curTab = PartSpriteType::Null;
  engine::OrderedMap<PartSpriteType, TabController*> tabDic;
  std::vector<ContentController*> contentList;
  ContentController* tryContentItem = nullptr;
  int lastContentID = 0;

  void onCreate() override;
  void onStart() override;
  void EnterPanel() override;
  // Rebuild for the current save; the tab of the body (28) is opened.
  void UpdatePanel() override;

  // The tab-switch gate: no action means the switch to `tab`; `Null` targets the open
  // tab (the save dialog passes it with its own showing).
  void GetTabMessage(PartSpriteType tab, Action action);
  void Range();
  void UpdataShopContentLock();
  void EenterCapture();
  void ExitCapture();
  void GetContentMessage(int contentID, bool isTry);
  void ChangeLastContentMessage() { GetContentMessage(lastContentID, false); }
  void ColorButtonOnClick();
  void MoveButtonOnClick();
  void ChangeNave(PartSpriteType tab);
  void ChangeNave();
  void ToShop();
  int GetTabContentID(PartSpriteType tab) const;
  void PlayAuidoButtonClick();
  void ResetPlayADSTime() { playADSTime = 0; }
  void AddPlayADSTime() { playADSTime += 1; }
  void PlayADV(engine::SpritePtr sprite, Action action);
  void PlayADV(ContentController* item);
  void PlayADV(Action action);
  void ChangeTabLockData(PartSpriteType part);
  void ChangePartLockData(const std::string& id);
  void SetTryContentItem(ContentController* item) { tryContentItem = item; }
  bool GetTryContentItem() const { return tryContentItem != nullptr; }

  void ChangeTabChose(PartSpriteType tab);
  void CreateAllContentPrefab(PartSpriteType tab);
  void ChangeContentByTab(PartSpriteType tab);
  void ExitCurContent();
  void EnterContent(PartSpriteType tab);

 private:
  bool HasCurrentSave() const;
  TabController* Tab(PartSpriteType tab) const;
  PlayerManager::ResourceIDStruct FirstEntry(PartSpriteType tab) const;
  // Decides an item's state from its entry id and sets its look.
  void DecideState(ContentController* item) const;
  void SwitchTo(PartSpriteType tab);
  // The frame at a position of the current list (-1: the remove item).
  bool ShowFrame(int position, const std::string& what);
  void HideFrame(int position);
  bool IsColorPageOpen() const;
  bool IsMovePageOpen() const;
};
