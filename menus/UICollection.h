#pragma once
// The collection ("UICollection"): one page per character in a horizontal page strip.
// A page shows the icons of the character's lockable parts (and the shared ones), the
// locked ones first with an advertisement badge, and counts the unlocked ones.
#include <string>
#include <vector>

#include "data/tables/PartTypes.h"
#include "engine/core/ordered_map.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

namespace engine {
class Button;
class Text;
class ScrollRect;
}  // namespace engine
class CollectionItemController;
class CollectionPageController;

class UICollection : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UICollection;
  using Action = std::function<void()>;

  // ---- fields, in declaration order
  engine::Button* btn_Left = nullptr;
  engine::Button* btn_Right = nullptr;
  engine::Button* closeButton = nullptr;
  int index = 0;
  engine::Text* txt_AllNum = nullptr;
  engine::SceneObject* content = nullptr;
  engine::ScrollRect* contentScrollRect = nullptr;
  engine::ScrollRect* pageScrollRect = nullptr;
  engine::SceneObject* pageContent = nullptr;
  std::string contentSpritePath = "ChosePanelIcon/ContentIcons/";
  engine::OrderedMap<std::string, CollectionItemController*> contentDic;
  CharcterType charcterType = CharcterType::Ridad;
  std::vector<std::string> partNameList;
  std::vector<CollectionItemController*> contentList;
  std::vector<CollectionPageController*> contentPageList;
  int curNum = 0;
  int allNum = 0;
  int curAllNum = 0;
  engine::OrderedMap<std::string, int> allPartIsLock;

  void onCreate() override;
  void onFrame() override;
  void onDisable() override;
  void onDestroy() override;
  void EnterPanel() override;
  void UpdatePanel() override;

  void SetAllNum();
  void Btn_Right();
  void Btn_Left();
  void PlayADV(const engine::SpritePtr& sprite, Action callBack);
  void ChangePartLockData(const std::string& part);
  void ChangeTabLockData(PartSpriteType part);
  void AddNum();
  void ToShop();
  void PlayAuidoButtonClick();
  // The continuation of an unlock advertisement for the part that was tapped on `item`:
  // the part is unlocked; the item and the page count change only while the item still
  // shows that part.
  void UnlockPart(CollectionItemController* item, const std::string& part);

  // The counted numbers of the player state.
  static int AllNum(const class PlayerManager& player);
  static int CurAllNum(const class PlayerManager& player);

 private:
  void TurnPage(int step);
  void EndPageTurn();
  CollectionPageController* CurrentPage() const;
  engine::TweenPtr pageTween_;
  bool inputLocked_ = false;
};

// Registers UICollection, CollectionPageController (template field charcterType, by
// name) and CollectionItemController.
void registerUICollection();
