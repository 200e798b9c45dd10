#pragma once
// One part icon of the collection, with the advertisement badge of a locked part; a
// tap on a badged icon unlocks the part after a rewarded advertisement.
#include <string>

#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
class UIImage;
}  // namespace engine
class UICollection;

class CollectionItemController : public engine::Component {
 public:
  engine::Button* m_Button = nullptr;
  UICollection* uiCollection = nullptr;
  engine::UIImage* image = nullptr;
  engine::SceneObject* go_ADV = nullptr;
  bool isADV = false;
  bool isADVColor = false;
  std::string spriteName;

  void ValueInit(UICollection* collection);
  void SetSprite(const engine::SpritePtr& sprite, const std::string& name);
  void ShowADV();
  void HideADV();
  void ShowADVColor();
  void SetADSColor();
  void SendUpOnClick();

 private:
  bool found_ = false;
};
