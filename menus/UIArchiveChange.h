#pragma once
// The detail dialog of one saved creation ("UIArchiveChange"): load, delete and rename.
// A name edited in the dialog is applied when the dialog closes, by whichever way.
#include <cstddef>
#include <string>
#include <string_view>

#include "data/player/PlayerManager.h"
#include "engine/render/sprite.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

namespace engine {
class Button;
class InputField;
class Text;
class UIImage;
}  // namespace engine

class UIArchiveChange : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIArchiveChange;
  engine::Button* btn_Set = nullptr;
  engine::Button* btn_De = nullptr;
  engine::InputField* btn_SetName = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Text* txt_Name = nullptr;
  engine::UIImage* item = nullptr;
  PlayerManager::SavePtr save;

  void onCreate() override;
  void InitPanel() override;
  using BasePanel::EnterPanel;
  void EnterPanel() override;
  void EnterPanel(const PlayerManager::SavePtr& shown, const engine::SpritePtr& sprite);
  void ExitPanel() override;

  void CloseButtonOnClick();
  void SetButtonOnClick();
  void DeButtonOnClick();

  // The length of UTF-8 text in UTF-16 code units (a character beyond the basic plane
  // counts two); malformed bytes count one each.
  static std::size_t Utf16Length(std::string_view utf8);
  // Whether a typed name replaces the old one: 2 or more UTF-16 units and different.
  static bool AcceptsName(const std::string& typed, const std::string& old);
};

void registerUIArchiveChange();
