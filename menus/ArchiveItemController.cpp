/*
 * Fills a list item from a save and manages the memory its thumbnail takes. ValueInit connects the
 * template's parts and chooses between a given sprite and a lazy one. A lazy sprite carries a
 * function that decodes and shrinks the picture on demand, at the size DecodeSize reports. From
 * then on onFrame and onDisable swap in a fresh undecoded sprite whenever the decoded one is out
 * of view, too small or no longer shown.
 */
#include "menus/ArchiveItemController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/panels/UIFacade.h"
#include "menus/UIArchive.h"

// May be called again to give the item another save: the parts are looked up and the listener
// added on the first call, while the archive, save and picture are replaced each time.
void ArchiveItemController::ValueInit(UIArchive* archive, const engine::SpritePtr& sprite,
                                      const PlayerManager::SavePtr& itemSave) {
  if (!found_) {
    found_ = true;
    engine::SceneObject* root = object();
    engine::SceneObject* name = root->find("Name");
    engine::SceneObject* picture = root->find("CharacterBG/Character");
    txt_Name = name ? name->getComponent<engine::Text>() : nullptr;
    img_Character = picture ? picture->getComponent<engine::UIImage>() : nullptr;
    m_Button = root->getComponent<engine::Button>();
    if (!txt_Name || !img_Character || !m_Button)
      engine::logError(
          "ArchiveItemController: the template lacks Name, CharacterBG/Character or the button");
    // Reads uiArchive and save at the time of the tap, so one listener serves whatever the item
    // holds then.
    if (m_Button)
      m_Button->onClick.addListener([this] {
        if (uiArchive) uiArchive->PlayAuidoButtonClick();
        SaveButtonOnClick();
      });
  }
  uiArchive = archive;
  save = itemSave;
  // Sprites passed in are not lazy, so onFrame and onDisable leave them alone.
  lazy_ = sprite == nullptr;
  if (lazy_) {
    ShowLazyThumbnail();
  } else {
    SetSprite(sprite);
  }
  if (save) SetName(save->name);
}

engine::Image ArchiveItemController::ScaledThumbnail(const PlayerManager& player,
                                                     const PlayerManager::SavePtr& save, int w,
                                                     int h) {
  // The size never exceeds the full thumbnail and never falls below 1, which keeps the divisions
  // by w and h valid.
  w = std::clamp(w, 1, PlayerManager::kThumbnailWidth);
  h = std::clamp(h, 1, PlayerManager::kThumbnailHeight);
  // The full picture exists only inside this call.
  const engine::SpritePtr full = player.GetSaveSprite(save);
  const engine::Image& src = full->texture->image();
  engine::Image out(w, h);
  if (src.width > 0 && src.height > 0) {
    for (int y = 0; y < h; ++y) {
      // Source rows for this output row: 5 rows into 2 give 0-1 and 2-4. When enlarging, the max
      // still takes one row, so the pixel count n below cannot be zero.
      const int y0 = y * src.height / h, y1 = std::max(y0 + 1, (y + 1) * src.height / h);
      for (int x = 0; x < w; ++x) {
        const int x0 = x * src.width / w, x1 = std::max(x0 + 1, (x + 1) * src.width / w);
        unsigned sum[4] = {0, 0, 0, 0};
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx)
            for (int k = 0; k < 4; ++k) sum[k] += src.pixel(sx, sy)[k];
        const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
        // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4 = 2, where
        // plain division gives 1.
        for (int k = 0; k < 4; ++k)
          out.pixel(x, y)[k] = static_cast<std::uint8_t>((sum[k] + n / 2) / n);
      }
    }
  }
  return out;
}

const PlayerManager* ArchiveItemController::Player() const {
  return uiArchive && uiArchive->m_UIFacade ? uiArchive->m_UIFacade->m_PlayerManager : nullptr;
}

std::pair<int, int> ArchiveItemController::DecodeSize() const {
  const engine::SceneObject* picture = img_Character ? img_Character->object() : nullptr;
  if (!picture) return {1, 1};
  // The item's own layout: its rectangle at the canvas's scale.
  const engine::SceneObject* root = picture;
  while (root->parent()) root = root->parent();
  const auto* canvas = root->getComponent<engine::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const engine::LocalRect r = picture->rect();
  // As drawn now: larger than the layout when something above it is scaled up.
  engine::Vec3 c[4];
  picture->worldCorners(c);
  // A picture 120 wide at scale 1.5 needs 180 pixels. An opening animation that momentarily draws
  // it at 36 does not lower that, because the larger value wins. Measuring along the edges with
  // hypot also holds for a rotated picture.
  const float w = std::max(r.width * scale, std::hypot(c[3].x - c[0].x, c[3].y - c[0].y));
  const float h = std::max(r.height * scale, std::hypot(c[1].x - c[0].x, c[1].y - c[0].y));
  // NaN and infinity become 1 before the clamp, since rounding them to an integer has no
  // meaningful result.
  auto pixels = [](float v, int most) {
    if (!std::isfinite(v)) return 1;
    return static_cast<int>(std::lround(std::clamp(v, 1.0f, static_cast<float>(most))));
  };
  return {pixels(w, PlayerManager::kThumbnailWidth), pixels(h, PlayerManager::kThumbnailHeight)};
}

void ArchiveItemController::ShowLazyThumbnail() {
  const PlayerManager* player = Player();
  if (!img_Character || !img_Character->object() || !player) return;
  const auto [tw, th] = DecodeSize();
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = save ? save->pathName : std::string();
  // Records the size the decode will use; onFrame compares later sizes with this rectangle.
  sprite->rect = {0, 0, tw, th};
  sprite->pivotX = 0;
  sprite->pivotY = 0;
  // The function keeps its own copy of the save pointer and size, so giving the item another save
  // does not change a pending decode. The player is held as a plain pointer and has to outlive the
  // texture.
  sprite->texture = std::make_shared<engine::Texture>(
      [player, s = save, w = tw, h = th] { return ScaledThumbnail(*player, s, w, h); });
  img_Character->sprite = std::move(sprite);
}

bool ArchiveItemController::ThumbnailDecoded() const {
  return img_Character && img_Character->sprite && img_Character->sprite->texture &&
         img_Character->sprite->texture->decoded();
}

bool ArchiveItemController::OnScreen() const {
  if (!img_Character || !img_Character->object() || !uiArchive || !uiArchive->saveContent)
    return false;
  const engine::SceneObject* viewport = uiArchive->saveContent->parent();
  // With no viewport to leave, the item counts as visible.
  if (!viewport) return true;
  auto bounds = [](const engine::SceneObject* o) {
    engine::Vec3 c[4];
    o->worldCorners(c);
    engine::LocalRect r{c[0].x, c[0].y, 0, 0};
    float x1 = c[0].x, y1 = c[0].y;
    for (const auto& p : c) {
      r.x = std::min(r.x, p.x), r.y = std::min(r.y, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    r.width = x1 - r.x;
    r.height = y1 - r.y;
    return r;
  };
  const engine::LocalRect a = bounds(img_Character->object()), b = bounds(viewport);
  // A partial overlap is enough; rectangles that merely touch at an edge do not count.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void ArchiveItemController::onFrame() {
  if (!lazy_ || !img_Character || !img_Character->sprite) return;
  // A decoded thumbnail scrolled out of the viewport is dropped; drawn again, it is
  // decoded again. One not decoded yet follows the size it is to be decoded at; a decoded
  // one is made again when it is to be drawn larger than it was decoded.
  const auto [w, h] = DecodeSize();
  const engine::RectI& r = img_Character->sprite->rect;
  if (ThumbnailDecoded()) {
    // Needing less than was decoded changes nothing: a 180 x 240 thumbnail is kept at 90 x 120 but
    // made again at 200 x 240.
    if (!OnScreen() || w > r.w || h > r.h) ShowLazyThumbnail();
  } else if (r.w != w || r.h != h) {
    ShowLazyThumbnail();
  }
}

void ArchiveItemController::onDisable() {
  // The replacement holds no pixels yet, so the item can be shown again without another ValueInit.
  if (lazy_ && ThumbnailDecoded()) ShowLazyThumbnail();
}

void ArchiveItemController::SetName(const std::string& name) {
  if (txt_Name) txt_Name->text = name;
}

void ArchiveItemController::SetSprite(const engine::SpritePtr& sprite) {
  if (img_Character) img_Character->sprite = sprite;
}

void ArchiveItemController::SaveButtonOnClick() {
  if (!uiArchive || !save) return;
  // The dialog shows the thumbnail at full size: its own decode, not the list's.
  const PlayerManager* player = Player();
  // For a sprite that was passed in, the dialog gets that same sprite, or null when the image is
  // absent.
  uiArchive->ToUIArchiveChange(save, lazy_ && player ? player->GetSaveSprite(save)
                                     : img_Character ? img_Character->sprite.get()
                                                     : nullptr);
}
