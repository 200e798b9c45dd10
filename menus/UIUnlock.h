#pragma once
// The unlock-by-rewarded-advertisement entry ("UIUnlock") of the chooser and the
// collection. It never shows itself: it asks for the rewarded advertisement at once
// and applies the reward when the advertisement has been watched.
//
// A content item's unlock is bound to the entry the item showed when it was asked
// for: should the player have moved on by the time the reward comes (another tab, the
// pooled item showing something else), that entry is unlocked and chosen all the same.
#include <functional>
#include <string>

#include "data/tables/PartTypes.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"
#include "framework/panels/UIUnlockMode.h"

class ContentController;

class UIUnlock : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIUnlock;
  using Mode = UIUnlockMode;
  using Action = std::function<void()>;

  int index = 0;                          // try-on counter
  engine::Button* closeButton = nullptr;  // "BG/CloseButton"
  engine::Button* btn_TryOn = nullptr;    // "BG/page_TryOn/btn_TryOn"
  engine::Button* btn_UnLock = nullptr;   // "BG/page_TryOn/btn_UnLock"
  engine::Button* btn_GiveUp = nullptr;   // "BG/page_GiveUp/btn_GiveUp"
  engine::Button* btn_UnLock2 = nullptr;  // "BG/page_GiveUp/btn_UnLock"
  engine::Button* btn_Watch = nullptr;    // "BG/page_Watch/btn_Watch"
  engine::SceneObject* page_Watch = nullptr;
  engine::SceneObject* page_TryOn = nullptr;
  engine::SceneObject* page_GiveUp = nullptr;
  engine::UIImage* item = nullptr;  // "BG/BG/img_Item"
  Action back;
  ContentController* contentController = nullptr;
  engine::Text* text = nullptr;     // "BG/Text"
  engine::UIImage* mask = nullptr;  // "BG/BG/img_Mask"

  void onCreate() override;
  void InitPanel() override;
  // Last sibling and shown; nothing opens the dialog this way.
  void EnterPanel() override;
  // The base exit, then the item picture is cleared.
  void ExitPanel() override;

  // A rewarded advertisement, then `back` (when given). The sprite is not shown.
  void EnterPanel(engine::SpritePtr sprite, Action back);
  // A rewarded advertisement, then the chooser's item is unlocked and chosen.
  void EnterPanel(ContentController* contentController, Mode mode, Action back);

  // What an item's unlock applies to, captured when it was asked for.
  struct UnlockRequest {
    ContentController* item = nullptr;
    std::string spriteName;  // the part entry id the item showed
    int id = 0;              // its position in the slot's entries
    PartSpriteType tab = PartSpriteType::Null;
  };
  // The reward of a content item's unlock (main thread, after the advertisement).
  void ApplyUnlock(const UnlockRequest& request);
};

void registerUIUnlock();
