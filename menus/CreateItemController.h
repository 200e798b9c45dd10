#pragma once
// One character button of the new-creation picker: creates its character, or leads to
// the store while the character's pack is not owned.
#include "data/player/PlayerRecords.h"
#include "data/tables/PartTypes.h"
#include "engine/core/object.h"

namespace engine {
class Button;
}
class PlayerManager;
class UICreate;

class CreateItemController : public engine::Component {
 public:
  CharcterType 角色名字 = CharcterType::Null;  // template value: the character it creates
  int isLock = 0;                              // the pack's lock; non-zero: not owned
  engine::SceneObject* img_Lock = nullptr;
  engine::Button* m_Button = nullptr;
  PlayerManager* m_PlayerManager = nullptr;
  const ShopData* shopData = nullptr;
  UICreate* uiCreate = nullptr;

  void ValueInit(UICreate* create, const ShopData& data, PlayerManager* playerManager);
  void InitLock();
  void Enter() { InitLock(); }
  void CharacterButtonOnClick();

 private:
  bool bound_ = false;
};
