#pragma once
// One item of the chooser's content list: entry position `id` of the open tab (-1: the
// remove item), its icon, selection frame and lock looks.
//
//   ad-locked      badge and mask shown; a tap asks for a rewarded advertisement
//   bundle-locked  icon and item greyed; a tap opens the store
//   free           a tap chooses the entry
#include <string>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets.h"

class ChosePanel;

class ContentController : public engine::Component {
 public:
  int id = 0;
  engine::Button* m_Button = nullptr;
  ChosePanel* chosePanel = nullptr;
  engine::SceneObject* go_Chose = nullptr;  // "ChoseBG"
  engine::SceneObject* img_Mask = nullptr;  // "img_Mask"
  engine::UIImage* image = nullptr;         // the picture of "Icon"
  engine::SceneObject* go_ADV = nullptr;    // "img_ADV"
  bool isADV = false;
  bool isADVColor = false;
  std::string spriteName;                // the part entry id shown
  engine::UIImage* itemImage = nullptr;  // the image of the item itself

  int Id() const { return id; }
  void SetId(int value) { id = value; }

  void ValueInit(int id, ChosePanel* panel);
  void ShowADV();
  void HideADV();
  void ShowADVColor();
  void EnterContent() { ShowChoseImage(); }
  void ShowChoseImage();
  void ExitContent() { HideChoseImage(); }
  void HideChoseImage();
  // The tap, by state.
  void SendUpOnClick();

  // Hooks of the unlock dialog.
  void ChangePartLockData();
  void GetContentMessage();
  void GetTryOnMessage();
  void ChangeLastContentMessage();
  void SetTabTryOnContent();
  void DeTabTryOnContent();

  // Shows an icon (null: none) for an entry id.
  void SetSprite(engine::SpritePtr sprite, const std::string& name);
  engine::SpritePtr GetSprite() const { return image ? image->sprite.get() : nullptr; }
  const std::string& GetName() const { return spriteName; }
  void SetADSColor();

 private:
  void FindChildren();
  bool found_ = false;
};
