#pragma once
// The settings dialog ("UISetting"): switches for sound effects and background music.
// Each switch shows an "On" and an "Off" mark; the stored switch states are applied to
// the marks and the audio channels when the dialog is created.
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class UISetting : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UISetting;
  engine::Button* closeButton = nullptr;         // "BG/CloseButton"
  engine::Button* audioButton = nullptr;         // "BG/AudioButton" (effects)
  engine::Button* bgAudioButton = nullptr;       // "BG/BGAudioButton" (music)
  engine::Dropdown* dropdown = nullptr;          // "BG/Dropdown"
  engine::Text* txtTitle = nullptr;              // "BG/TxtTitle"
  engine::SceneObject* audioButtonOn = nullptr;  // "BG/AudioButton/On"
  engine::SceneObject* audioButtonOff = nullptr;
  engine::SceneObject* bgAudioButtonOn = nullptr;  // "BG/BGAudioButton/On"
  engine::SceneObject* bgAudioButtonOff = nullptr;
  std::vector<std::string> list_tempOptions;

  void onCreate() override;
  void InitPanel() override;
  // InitPanel, then the default entry (network gate, interstitial, enter tween).
  void EnterPanel() override;

  // Flip the switch's marks, then the audio channel.
  void CloseOrOpenBGMusic();
  void CloseOrOpenEffectMusic();
  // The language names of the text table (texts 43, 45, 44, 47, 48, 46, 49).
  void AddOptions();
  void InitDropDownItem() {}

  // Button handlers: click sound, switch, then the stored state follows the channel.
  void OnAudioButton();
  void OnBGAudioButton();
  void OnCloseButton();
};

void registerUISetting();
