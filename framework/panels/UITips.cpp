/*
 * Runs a tip as three tweens, a rise and two delayed fades, whose handles are kept so that the
 * next tip can stop them.
 */
#include "framework/panels/UITips.h"

#include "engine/core/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/panels/PanelControls.h"

namespace {
constexpr float kBackgroundAlpha = 140.0f / 255.0f;

void Stop(engine::TweenPtr& t) {
  if (t) t->kill(false);
  t.reset();
}
}  // namespace

void UITips::onCreate() {
  bg = PanelControls::Get<engine::UIImage>(object(), "tipBg");
  txtTips = PanelControls::Get<engine::Text>(object(), "tipBg/txtTips");
}

void UITips::onStart() {
  if (bg) bg->object()->setLocalPosition({0, 0, 0});
}

void UITips::onDisable() { ResetLook(); }

void UITips::ResetLook() {
  if (bg) {
    bg->object()->setLocalPosition({0, 0, 0});
    bg->color = engine::Color{0, 0, 0, kBackgroundAlpha};
  }
  if (txtTips) txtTips->color = engine::Color{1, 1, 1, 1};
}

void UITips::SetTips(const std::string& tips, float stay) {
  // Stop the old tweens first, or the earlier text fade could finish and hide the new tip.
  Stop(MoveY);
  Stop(Fadeself);
  Stop(FadeTxt);
  stayTime = stay;
  if (!bg || !txtTips) {
    engine::logError("UITips: cannot show the tip " + tips);
    return;
  }
  txtTips->text = tips;
  ResetLook();
  MoveY = engine::moveLocalY(bg->object(), 50, 2);
  Fadeself = engine::fade(bg, 0, 1);
  Fadeself->setDelay(stayTime);
  FadeTxt = engine::fade(txtTips, 0, 1);
  FadeTxt->setDelay(stayTime);
  // Both fades share delay and length, so one completion serves for both. With a stay of 3 the
  // object is hidden after 4 s.
  FadeTxt->onComplete([this] { object()->setActive(false); });
}
