/*
 * Fills the engine's component registry with the framework's component types. The engine's graphic
 * and widget types go in first, then the shell's, then the types listed here, with one chained
 * call per type. A chain gives the type's registered name, in some cases a base type, then the
 * fields that can be set by name and the operations that can be called by name. The strings, not
 * the C++ identifiers, are what data refers to, so a member can be renamed freely as long as its
 * string stays the same.
 */
#include "framework/FrameworkRegistration.h"

#include "engine/core/registry.h"
#include "engine/render/graphic.h"
#include "engine/res/asset_fields.h"
#include "engine/ui/registration.h"
#include "engine/ui/widgets.h"
#include "framework/animation/AniCoin.h"
#include "framework/animation/AniEvent.h"
#include "framework/animation/AnimatorEvent.h"
#include "framework/animation/FrameAnimator.h"
#include "framework/animation/FrameController.h"
#include "framework/animation/PanelAnimation.h"
#include "framework/animation/UIAnimator.h"
#include "framework/audio/AudioManager.h"
#include "framework/factories/ABManager.h"
#include "framework/panels/MainPanel.h"
#include "framework/panels/Panel.h"
#include "framework/panels/SetPanel.h"
#include "framework/panels/StartLoadPanel.h"
#include "framework/shell/ShellRegistration.h"
#include "framework/widgets/MainScrollView.h"
#include "framework/widgets/PinchZoom.h"
#include "framework/widgets/ScrollViewTool.h"
#include "framework/widgets/TextController.h"
#include "framework/widgets/TextUIController.h"
#include "framework/widgets/UniversalButton.h"
#include "framework/widgets/UniversalToggle.h"
#include "framework/widgets/temp.h"
#include "framework/widgets/temp2.h"

void registerFrameworkComponents() {
  // The engine's widget and graphic types are the bases of some of ours.
  engine::registerGraphicComponents();
  engine::registerWidgetComponents();
  registerShellComponents();
  // Bound by reference, so the entries below go into the shared registry and not into a copy.
  auto& reg = engine::ComponentRegistry::instance();

  reg.add<AudioManager>("AudioManager")
      .field("audioList", &AudioManager::audioList)
      .field("initAudioPrefabcount", &AudioManager::initAudioPrefabcount)
      .field("BgMusicVolume", &AudioManager::BgMusicVolume)
      .field("SoundVolume", &AudioManager::SoundVolume)
      .op("CloseAllAudio", &AudioManager::CloseAllAudio)
      .op("OpenAllAudio", &AudioManager::OpenAllAudio)
      .op("PlayBGM", &AudioManager::PlayBGM)
      .op("StopBGM", &AudioManager::StopBGM);

  // UIAnimator has a registration function of its own, so its fields and operations are not
  // changed here.
  registerUIAnimator();

  // The second template argument names the base type; the chain lists just what MainScrollView
  // adds to engine::ScrollRect.
  reg.add<MainScrollView, engine::ScrollRect>("MainScrollView")
      .field("rectOrganicFade", &MainScrollView::rectOrganicFade)
      .field("cellWidth", &MainScrollView::cellWidth)
      .field("middle", &MainScrollView::middle)
      .op("OnPlayerDataChange", &MainScrollView::OnPlayerDataChange);
  reg.add<ScrollViewTool>("ScrollViewTool");

  reg.add<UniversalButton, engine::Button>("UniversalButton");
  reg.add<UniversalToggle>("UniversalToggle")
      .field("On", &UniversalToggle::On)
      .field("Off", &UniversalToggle::Off);
  reg.add<PinchZoom>("PinchZoom")
      .field("MaxScale", &PinchZoom::MaxScale)
      .field("MinScale", &PinchZoom::MinScale);
  reg.add<TextController, engine::Text>("TextController");
  reg.add<TextUIController>("TextUIController");

  // The Chinese strings are spelled exactly like the members they bind. They are plain text to the
  // registry, so this source and the data must agree on them character by character.
  reg.add<FrameAnimator>("FrameAnimator")
      .field("frameSprites", &FrameAnimator::frameSprites)
      .field("播放时长", &FrameAnimator::播放时长)
      .field("循环播放", &FrameAnimator::循环播放)
      .field("img", &FrameAnimator::img)
      .field("自动播放", &FrameAnimator::自动播放)
      .op("Play", &FrameAnimator::Play)
      .op("Pause", &FrameAnimator::Pause)
      .op("Stop", &FrameAnimator::Stop);
  reg.add<FrameController>("FrameController").field("roleIndex", &FrameController::roleIndex);
  // spriteAtlas has a custom reader because the JSON holds a reference to load, not a value to
  // copy. A null reference clears the atlas and succeeds, a reference that cannot be read fails
  // with the message from assetRef, and one that loads nothing fails with, for example, "no sprite
  // atlas 'coins'".
  reg.add<AniCoin>("AniCoin")
      .field("imgCoin", &AniCoin::imgCoin)
      .field("index", &AniCoin::index)
      .custom("spriteAtlas",
              [](AniCoin& c, const engine::Json& j, engine::FieldContext&, std::string& err) {
                bool isNull = false;
                const std::string ref = engine::assetRef(j, err, isNull);
                // Null is tested before err, so an explicit null counts as a valid value that
                // empties the field.
                if (isNull) {
                  c.spriteAtlas.reset();
                  return true;
                }
                // Stops before the load when no usable reference was read; the caller gets err as
                // it stands.
                if (!err.empty()) return false;
                // The member is assigned before the check, so a failed load leaves it null and
                // does not keep the previous atlas.
                c.spriteAtlas = ABManager::LoadResource<engine::SpriteAtlas>(ref);
                if (!c.spriteAtlas) err = "no sprite atlas '" + ref + "'";
                return c.spriteAtlas != nullptr;
              });
  reg.add<AniEvent>("AniEvent").field("ps", &AniEvent::ps).op("Play", &AniEvent::Play);
  reg.add<AnimatorEvent>("AnimatorEvent")
      .field("isRight", &AnimatorEvent::isRight)
      .op("EndOfGuessing", &AnimatorEvent::EndOfGuessing);
  // With no fields or operations, the entry does no more than make the type known under its name.
  reg.add<temp>("temp");
  reg.add<temp2>("temp2");

  reg.add<StartLoadPanel, BasePanel>("StartLoadPanel")
      .op("LoadNextScene", &StartLoadPanel::LoadNextScene);
  // The lambda adapts EnterPanel, called without arguments, to a handler that also receives a
  // Value, which is dropped.
  reg.add<MainPanel, BasePanel>("MainPanel")
      .op("EnterPanel", std::function<void(MainPanel&, const engine::Value&)>(
                            [](MainPanel& p, const engine::Value&) { p.EnterPanel(); }))
      .op("ExitGame", &MainPanel::ExitGame);
  // EnterPanel and ExitPanel use the same argument-dropping wrapper as MainPanel; the other
  // operations are bound as member pointers.
  reg.add<SetPanel, BasePanel>("SetPanel")
      .field("btnSprite", &SetPanel::btnSprite)
      .field("statisticesText", &SetPanel::statisticesText)
      .op("EnterPanel", std::function<void(SetPanel&, const engine::Value&)>(
                            [](SetPanel& p, const engine::Value&) { p.EnterPanel(); }))
      .op("ExitPanel", std::function<void(SetPanel&, const engine::Value&)>(
                           [](SetPanel& p, const engine::Value&) { p.ExitPanel(); }))
      .op("MoveToCenter", &SetPanel::MoveToCenter)
      .op("ShowOptionPage", &SetPanel::ShowOptionPage)
      .op("ShowStatisticsPage", &SetPanel::ShowStatisticsPage)
      .op("ShowProducerPage", &SetPanel::ShowProducerPage)
      .op("CloseOrOpenBGMuisc", &SetPanel::CloseOrOpenBGMuisc)
      .op("CloseOrOpenEffectMuisc", &SetPanel::CloseOrOpenEffectMuisc)
      .op("ShowRestPanel", &SetPanel::ShowRestPanel)
      .op("CloseResetPanel", &SetPanel::CloseResetPanel)
      .op("ShowStatistics", &SetPanel::ShowStatistics)
      .op("RestGame", &SetPanel::RestGame);
  reg.add<Panel>("Panel");
  reg.add<PanelAnimation>("PanelAnimation")
      .field("动画时长", &PanelAnimation::动画时长)
      .field("需要使用动画的目标", &PanelAnimation::需要使用动画的目标);
}
