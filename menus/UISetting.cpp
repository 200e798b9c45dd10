/*
 * Keeps two switches in step across three places: the On/Off marks, the audio channels behind the
 * facade and the flags in PlayerManager. The switch methods flip a state instead of setting one,
 * so marks and channels have to agree before the first flip. At creation the stored flags drive
 * the channels; after a click the channel's new state is copied back into the flag.
 */
#include "menus/UISetting.h"

#include "data/player/PlayerManager.h"
#include "engine/core/registry.h"
#include "framework/Tool.h"
#include "framework/audio/AudioSourceManager.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"

void UISetting::onCreate() {
  BasePanel::onCreate();
  engine::SceneObject* root = object();
  root->setActive(false);
  using M = PanelControls;
  closeButton = M::Get<engine::Button>(root, "BG/CloseButton");
  audioButton = M::Get<engine::Button>(root, "BG/AudioButton");
  bgAudioButton = M::Get<engine::Button>(root, "BG/BGAudioButton");
  dropdown = M::Get<engine::Dropdown>(root, "BG/Dropdown");
  txtTitle = M::Get<engine::Text>(root, "BG/TxtTitle");
  audioButtonOn = M::Find(root, "BG/AudioButton/On");
  audioButtonOff = M::Find(root, "BG/AudioButton/Off");
  bgAudioButtonOn = M::Find(root, "BG/BGAudioButton/On");
  bgAudioButtonOff = M::Find(root, "BG/BGAudioButton/Off");

  // The channels and marks take the stored states; the stored flags stay as they are.
  if (PlayerManager* pm = m_UIFacade ? m_UIFacade->m_PlayerManager : nullptr) {
    // A flip is made only for a flag stored as off, which relies on marks and channels starting
    // out on. With playBGMusic false and playEffectMusic true, just the music switch is flipped.
    // The marks must already have been looked up, since the flips act on them.
    if (!pm->playBGMusic) CloseOrOpenBGMusic();
    if (!pm->playEffectMusic) CloseOrOpenEffectMusic();
  }

  if (audioButton) audioButton->onClick.addListener([this] { OnAudioButton(); });
  if (bgAudioButton) bgAudioButton->onClick.addListener([this] { OnBGAudioButton(); });
  if (closeButton) closeButton->onClick.addListener([this] { OnCloseButton(); });
  UpdatePanel();
}

void UISetting::InitPanel() { object()->setAsLastSibling(); }

void UISetting::EnterPanel() {
  InitPanel();
  BasePanel::EnterPanel();
}

// Leaves the player's stored flag alone; OnBGAudioButton updates it afterwards. onCreate depends
// on this, as it calls the method to apply the flag.
void UISetting::CloseOrOpenBGMusic() {
  PanelControls::Flip(bgAudioButtonOn);
  PanelControls::Flip(bgAudioButtonOff);
  if (m_UIFacade) m_UIFacade->CloseOrOpenBGMusic();
}

void UISetting::CloseOrOpenEffectMusic() {
  PanelControls::Flip(audioButtonOn);
  PanelControls::Flip(audioButtonOff);
  if (m_UIFacade) m_UIFacade->CloseOrOpenEffectMusic();
}

void UISetting::OnAudioButton() {
  if (!m_UIFacade) return;
  // The click sounds before the switch, so only when effects were on.
  m_UIFacade->PlayAuidoButtonClick();
  CloseOrOpenEffectMusic();
  // The flag is read back from the audio manager instead of being negated here, so it matches the
  // channel even if the two differed before the click.
  if (m_UIFacade->m_PlayerManager && m_UIFacade->m_AudioSourceManager)
    m_UIFacade->m_PlayerManager->playEffectMusic =
        m_UIFacade->m_AudioSourceManager->playEffectMusic;
}

void UISetting::OnBGAudioButton() {
  if (!m_UIFacade) return;
  m_UIFacade->PlayAuidoButtonClick();
  CloseOrOpenBGMusic();
  if (m_UIFacade->m_PlayerManager && m_UIFacade->m_AudioSourceManager)
    m_UIFacade->m_PlayerManager->playBGMusic = m_UIFacade->m_AudioSourceManager->playBGMusic;
}

void UISetting::OnCloseButton() {
  if (m_UIFacade) m_UIFacade->PlayAuidoButtonClick();
  ExitPanel();
}

void UISetting::AddOptions() {
  // The ids fix the order of the names: on an empty list, text 43 lands at position 0, 45 at 1, 44
  // at 2 and 49 at 6.
  for (int id : {43, 45, 44, 47, 48, 46, 49}) list_tempOptions.push_back(Tool::GetLanguageStr(id));
}

void registerUISetting() {
  engine::ComponentRegistry::instance()
      .add<UISetting, BasePanel>("UISetting")
      .op("CloseOrOpenBGMusic", &UISetting::CloseOrOpenBGMusic)
      .op("CloseOrOpenEffectMusic", &UISetting::CloseOrOpenEffectMusic)
      .op("AddOptions", &UISetting::AddOptions);
}
