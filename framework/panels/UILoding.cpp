/*
 * Plays the cover as a chain of nested tween callbacks, each step starting the next, until the
 * last one calls ExitPanel.
 */
#include "framework/panels/UILoding.h"

#include "engine/core/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/animation/TweenExt.h"

void UILoding::onCreate() {
  BasePanel::onCreate();
  mask = object()->getComponent<engine::UIImage>();
  object()->setActive(false);
}

void UILoding::InitPanel() { object()->setAsLastSibling(); }

void UILoding::EnterPanel() {
  // A cover entered again while it fades starts over: stop the old sequence first.
  engine::killTweensOf(object());
  if (mask) {
    engine::killTweensOf(mask);
    mask->color.a = 1;
  }
  if (text) {
    engine::killTweensOf(text);
    text->color.a = 1;
  }
  InitPanel();
  object()->setActive(true);
  EnterPanelAnimation();
  if (!text) engine::logError("UILoading: no text");
  // Captured by value in the callbacks below, because they run after EnterPanel has returned.
  auto setText = [this](const char* s) {
    if (text) text->text = s;
  };
  setText("Loading.");
  TweenExt::DoDelay(object(), 0.2f)->onComplete([this, setText] {
    setText("Loading..");
    TweenExt::DoDelay(object(), 0.02f)->onComplete([this, setText] {
      setText("Loading...");
      // The text fade closes nothing. The mask fade does, or a plain delay of equal length without
      // a mask, so either way ExitPanel comes after 0.2 + 0.02 + 0.5 = 0.72 s.
      if (text) engine::fade(text, 0, 0.5f);
      if (mask)
        engine::fade(mask, 0, 0.5f)->onComplete([this] { ExitPanel(); });
      else
        TweenExt::DoDelay(object(), 0.5f)->onComplete([this] { ExitPanel(); });
    });
  });
}
