#pragma once
// One chooser tab: the part slot it opens, its normal and selected looks, its lock
// badge and the selected entry position of its slot (-1: the remove item).
#include "data/tables/PartTypes.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets.h"

class ChosePanel;

class TabController : public engine::Component {
 public:
  ChosePanel* chosePanel = nullptr;
  engine::SceneObject* go_ADV = nullptr;  // "img_ADV"
  PartSpriteType 部件名 = PartSpriteType::Null;
  engine::Button* m_Button = nullptr;
  engine::SceneObject* go_Tab = nullptr;    // "TabItem"
  engine::SceneObject* go_Chose = nullptr;  // "TabItemChose"
  int contentID = 0;
  bool isADV = false;
  engine::UIImage* image = nullptr;  // the picture of "TabItem"

  // Shows the tab for the panel with the slot's selected entry position.
  void ValueInit(ChosePanel* panel, int contentID);
  void EnterTab();
  void ExitTab();
  void ShowADV();
  void HideADV();
  void SetContentID(int id) { contentID = id; }
  int GetContentID() const { return contentID; }
  // The tap: a locked tab asks for a rewarded advertisement, any other counts the tap
  // and asks the panel to switch.
  void OnClick();

 private:
  void FindChildren();
  bool found_ = false;
};
