#pragma once
// A character pack of the points store: title and price in points, a details view
// with the explanation, and the owned mark once the pack is the player's.
#include <string>

#include "data/player/PlayerRecords.h"
#include "data/tables/PartTypes.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

class PlayerManager;

class PointItemController : public engine::Component {
 public:
  CharcterType 角色名字 = CharcterType::Null;  // set in the template
  bool isPurchased = false;
  engine::Text* title = nullptr;       // "Title"
  engine::Text* explain = nullptr;     // "Explain"
  engine::Text* txt_Points = nullptr;  // "Money"
  PlayerManager* m_PlayerManager = nullptr;
  engine::Button* btn_Points = nullptr;         // on "Money"
  engine::Button* btn_Seedetails = nullptr;     // "Seedetails"
  engine::Button* btn_Close = nullptr;          // "Close"
  engine::SceneObject* go_Purchased = nullptr;  // "Purchased"
  engine::SceneObject* go_ShopEnd = nullptr;    // "Img_ShopEnd"

  void ValueInit(const ShopData& shopData, PlayerManager* playerManager);
  void Init();
  // The collapsed view.
  void Close();
  // The details view.
  void Seedetails();
  void Btn_Seedetails() { Seedetails(); }
  void Btn_Close() { Close(); }
  // Makes the pack the player's (no points are charged).
  void Btn_Dollar();

  // The English text of a text row; "" (logged) when the table has no such row.
  static std::string EnglishText(int textID);

 private:
  void FindInit();
  ShopData* PackData() const;
  bool found_ = false;
};
