/*
 * Shows and hides a panel and runs its enter and exit tweens on the child BG. onCreate fetches the
 * facade first; EnterPanel then hands it a callback that activates the object and starts the enter
 * tween. Enter tweens jump BG to a start state and run to scale 1, alpha 1 or position 0. When an
 * exit tween completes, the panel is hidden, BG gets its rest value back and the caller's callback
 * runs.
 */
#include "framework/panels/BasePanel.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/tween/shortcuts.h"
#include "framework/panels/UIFacade.h"
#include "framework/panels/UIManager.h"
#include "framework/shell/GameManager.h"

BasePanel::BasePanel() {
  // Without a current scene both sizes stay 0, and the slide tweens then have no distance to
  // cover.
  if (auto* scene = engine::Scene::current()) {
    width = scene->screenWidth();
    height = scene->screenHeight();
  }
}

void BasePanel::onCreate() {
  auto* gm = SingletonTemplate<GameManager>::_instance;
  if (!gm || !gm->uiManager) {
    engine::logError("BasePanel: the game manager or its UIManager does not exist yet");
    return;
  }
  m_UIFacade = gm->uiManager->m_UIFacade.get();
}

engine::SceneObject* BasePanel::Background() const {
  engine::SceneObject* bg = object() ? object()->find("BG") : nullptr;
  if (!bg)
    engine::logError("the panel has no child BG: " +
                     (object() ? object()->name() : std::string("?")));
  return bg;
}

void BasePanel::EnterPanel() {
  auto show = [this] {
    // Checked here because the facade decides when this runs.
    if (!object()) return;
    object()->setActive(true);
    EnterPanelAnimation();
  };
  if (!m_UIFacade) {
    engine::logError("BasePanel: no UIFacade; shown at once");
    show();
    return;
  }
  m_UIFacade->PlayNoSaveADV(show);
}

void BasePanel::ExitPanel() {
  if (object()) object()->setActive(false);
}

void BasePanel::EnterPanelAnimation() {
  using T = UIPanelEnterAnimationType;
  if (uiPanelEnterAnimationType == T::None) return;
  engine::SceneObject* bg = Background();
  if (!bg) return;
  switch (uiPanelEnterAnimationType) {
    case T::PopIn:
      bg->setLocalScale({0, 0, 0});
      engine::scaleTo(bg, engine::Vec3{1, 1, 1}, AniTime);
      break;
    case T::FadeIn: {
      auto* image = bg->getComponent<engine::Graphic>();
      if (!image) {
        engine::logError("FadeIn: no image on BG");
        break;
      }
      image->color.a = 0;
      engine::fade(image, 1, AniTime);
      break;
    }
    case T::MoveUpIn:
      // With height 1080, BG starts at y -1080 and moves to 0; x and z are set to 0 as well.
      bg->setLocalPosition({0, static_cast<float>(-height), 0});
      engine::moveLocalY(bg, 0, AniTime);
      break;
    case T::MoveDownIn:
      bg->setLocalPosition({0, static_cast<float>(height), 0});
      engine::moveLocalY(bg, 0, AniTime);
      break;
    case T::MoveLeftIn:
      tempPos = bg->localPosition();
      // MoveLeftIn starts at negative x: with width 1920, BG goes from -1920 to 0. Only x is
      // replaced, so y and z keep their values.
      tempPos.x = static_cast<float>(-width);
      bg->setLocalPosition(tempPos);
      engine::moveLocalX(bg, 0, AniTime);
      break;
    case T::MoveRightIn:
      tempPos = bg->localPosition();
      tempPos.x = static_cast<float>(width);
      bg->setLocalPosition(tempPos);
      engine::moveLocalX(bg, 0, AniTime);
      break;
    default:
      break;
  }
}

void BasePanel::ExitPanelAnimation(std::function<void()> callback) {
  using T = UIPanelExitAnimationType;
  auto hide = [this] {
    if (object()) object()->setActive(false);
  };
  auto finish = [callback] {
    if (callback) callback();
  };
  if (uiPanelExitAnimationType == T::None) {
    hide();
    finish();
    return;
  }
  // A number outside 0 to 6 matches no exit type and returns with the panel unchanged; the
  // callback is not run.
  if (static_cast<int>(uiPanelExitAnimationType) < 0 ||
      static_cast<int>(uiPanelExitAnimationType) > 6)
    return;
  engine::SceneObject* bg = Background();
  if (!bg) return;
  // Hiding comes first so that BG's jump back to position 0 is not seen; the callback comes last,
  // after BG is ready for the next entry.
  auto backHome = [hide, finish, bg] {
    hide();
    bg->setLocalPosition({0, 0, 0});
    finish();
  };
  switch (uiPanelExitAnimationType) {
    case T::PopOut:
      engine::scaleTo(bg, engine::Vec3{0, 0, 0}, AniTime)->onComplete([hide, finish, bg] {
        hide();
        // Enter types other than PopIn do not set the scale, so without this they would show BG at
        // scale 0.
        bg->setLocalScale({1, 1, 1});
        finish();
      });
      break;
    case T::FadeOut: {
      auto* image = bg->getComponent<engine::Graphic>();
      if (!image) {
        engine::logError("FadeOut: no image on BG");
        break;
      }
      // Fading out takes a fixed 1.0 instead of AniTime.
      engine::fade(image, 0, 1.0f)->onComplete([hide, finish, image] {
        hide();
        image->color.a = 1;
        finish();
      });
      break;
    }
    case T::MoveUpOut:
      engine::moveLocalY(bg, static_cast<float>(height), AniTime)->onComplete(backHome);
      break;
    case T::MoveDownOut:
      engine::moveLocalY(bg, static_cast<float>(-height), AniTime)->onComplete(backHome);
      break;
    case T::MoveLeftOut:
      engine::moveLocalX(bg, static_cast<float>(-width), AniTime)->onComplete(backHome);
      break;
    case T::MoveRightOut:
      engine::moveLocalX(bg, static_cast<float>(width), AniTime)->onComplete(backHome);
      break;
    default:
      break;
  }
}

// The seven exit names match the range 0 to 6 that ExitPanelAnimation accepts; a new exit type
// needs its name here, a wider range there and its own case.
void registerBasePanel() {
  engine::ComponentRegistry::instance()
      .add<BasePanel>("BasePanel")
      .enumField("uiPanelEnterAnimationType", &BasePanel::uiPanelEnterAnimationType,
                 {"None", "PopIn", "FadeIn", "MoveUpIn", "MoveDownIn", "MoveLeftIn", "MoveRightIn"})
      .enumField(
          "uiPanelExitAnimationType", &BasePanel::uiPanelExitAnimationType,
          {"None", "PopOut", "FadeOut", "MoveUpOut", "MoveDownOut", "MoveLeftOut", "MoveRightOut"});
}
