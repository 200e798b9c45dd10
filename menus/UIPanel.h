#pragma once
// The main menu ("UIPanel"): two fold-out side pages of buttons, each opening one
// dialog by its registered name. It asks for the banner on its first frame and hides
// its no-ads button for a player who owns no-ads.
#include <string>

#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class UIPanel : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIPanel;
  engine::Button* setButton = nullptr;         // "LeftPage/SetButton"
  engine::Button* advButton = nullptr;         // not in the template
  engine::Button* nullADVButton = nullptr;     // "LeftPage/NullADVButton"
  engine::Button* leftButton = nullptr;        // "LeftButton"
  engine::Button* rightButton = nullptr;       // "RightButton"
  engine::SceneObject* rightOn = nullptr;      // "RightButton/On"
  engine::SceneObject* leftOff = nullptr;      // "LeftButton/Off"
  engine::SceneObject* leftOn = nullptr;       // "LeftButton/On"
  engine::SceneObject* rightOff = nullptr;     // "RightButton/Off"
  engine::Button* pointButtpn = nullptr;       // not in the template
  engine::Button* storeButton = nullptr;       // "RightPage/StoreButton"
  engine::Button* rageButton = nullptr;        // "LeftPage/RangeButton"
  engine::Button* captureButton = nullptr;     // "RightPage/CaptureButton"
  engine::Button* saveButton = nullptr;        // "RightPage/SaveButton"
  engine::Button* createButton = nullptr;      // "RightPage/CreateButton"
  engine::Button* archiveButton = nullptr;     // "RightPage/ArchiveButton"
  engine::SceneObject* rightPage = nullptr;    // "RightPage"
  engine::SceneObject* leftPage = nullptr;     // "LeftPage"
  engine::Button* collectionButton = nullptr;  // "LeftPage/AchievementButton"

  void onCreate() override;
  // The banner request (only for a player who is not VIP).
  void onStart() override;

  void InitPanel() override {}
  // Shown at once: no network gate, no interstitial, no tween.
  void EnterPanel() override;

  // Deactivates "LeftPage/NullADVButton".
  void HideNullADVButton();
  // Each flips its page and both marks of its toggle.
  void OpenLeftPage();
  void OpenRightPage();

  void MoveSetting() { Open("UISetting"); }
  void MoveNoADV() { Open("UINoADV"); }
  void MoveShop() { Open("UIShop"); }
  void MoveCapture() { Open("UICapture"); }
  void MoveSave() { Open("UISave"); }
  void MoveCreate() { Open("UICreate"); }
  void MoveArchive() { Open("UIArchive"); }
  void MoveAchievement() { Open("UIAchievement"); }
  void MoveRage() { Open("UIRangeTips"); }
  void MoveADV() { Open("UIADV"); }
  void MovePoints() { Open("UIPoints"); }
  // "UIOpen" names no registered panel: only the click sounds.
  void MoveOpen() { Open("UIOpen"); }

 private:
  // The click sound, then EnterPanel of the panel registered under `name`.
  void Open(const std::string& name);
  void Bind(engine::Button* button, void (UIPanel::*handler)());
};

void registerUIPanel();
