#pragma once
// One saved creation in the saved-creations list: its thumbnail and name; a tap opens
// the detail dialog.
//
// The list holds an item for every save from the start, but thumbnails cost memory and
// time only while they show: an item given no picture (the list always gives none)
// shows a thumbnail that is decoded when it is first drawn, scaled to the size of the
// item's own layout on screen (never to the momentary size of the dialog's opening
// animation), decoded again when it is drawn larger than that, and dropped again when
// the item leaves the list's viewport or the list closes. The detail dialog decodes its
// own at full size.
#include <string>
#include <utility>

#include "data/player/PlayerManager.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
class Text;
class UIImage;
}  // namespace engine
class UIArchive;

class ArchiveItemController : public engine::Component {
 public:
  engine::Text* txt_Name = nullptr;
  UIArchive* uiArchive = nullptr;
  engine::UIImage* img_Character = nullptr;
  engine::Button* m_Button = nullptr;
  PlayerManager::SavePtr save;

  // A null sprite: the save's own thumbnail, decoded when drawn.
  void ValueInit(UIArchive* archive, const engine::SpritePtr& sprite,
                 const PlayerManager::SavePtr& itemSave);
  void SetName(const std::string& name);
  void SetSprite(const engine::SpritePtr& sprite);
  void SaveButtonOnClick();

  void onFrame() override;
  void onDisable() override;

  // Whether the thumbnail shown holds decoded pixels (for tests).
  bool ThumbnailDecoded() const;
  // The thumbnail's pixels at w x h: the save's picture scaled with a box filter
  // (premultiplied); an empty or broken thumbnail gives a clear picture.
  static engine::Image ScaledThumbnail(const PlayerManager& player,
                                       const PlayerManager::SavePtr& save, int w, int h);

 private:
  // Puts an undecoded thumbnail sized for the image as it is drawn now.
  void ShowLazyThumbnail();
  // Whether the item's picture lies inside the list's viewport.
  bool OnScreen() const;
  const PlayerManager* Player() const;
  // The size to decode the thumbnail at, in screen pixels (at least 1, at most the full
  // thumbnail): the picture's rectangle at the canvas's scale, not the momentary size of
  // a scale animation above it, or the size it is drawn at when that is larger.
  std::pair<int, int> DecodeSize() const;

  bool found_ = false;
  bool lazy_ = false;  // the thumbnail is the save's own, made on demand
};
