/*
 * Runs the life of a hidden item from set-up to its flight into the bar. onCreate looks up the
 * widgets, onStart hooks the button to Find() and hides the visuals, and PlayTips() can show the
 * hint until the item is found. Find() needs SetTarget() to have run first, since it takes the
 * destination from there.
 */
#include "minigames/ItemInFind.h"

#include <utility>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets.h"
#include "minigames/ItemNeedFound.h"

void ItemInFind::onCreate() {
  btnSelf = object()->getComponent<engine::Button>();
  if (engine::SceneObject* icon = object()->find("imgIcon"))
    imgIcon = icon->getComponent<engine::UIImage>();
  if (engine::SceneObject* circle = object()->find("imgIcon/imgCircle")) {
    imgCircle = circle->getComponent<engine::UIImage>();
    aniCircle = circle->getComponent<engine::AnimationPlayer>();
  }
  // aniCircle is left out of this check because PlayTips() can do without it: the circle then
  // shows unanimated.
  if (!btnSelf || !imgIcon || !imgCircle)
    engine::logError(object()->path() +
                     ": ItemInFind needs a Button, \"imgIcon\" and \"imgIcon/imgCircle\"");
}

void ItemInFind::onStart() {
  if (btnSelf) clickListener_ = btnSelf->onClick.addListener([this] { Find(); });
  if (imgCircle) imgCircle->object()->setActive(false);
  if (imgIcon) imgIcon->setAlpha(0);
}

void ItemInFind::onDestroy() {
  // An id of 0 means no listener was added. The listener captures this component, so it has to go
  // when the component does.
  if (btnSelf && clickListener_) btnSelf->onClick.removeListener(clickListener_);
  clickListener_ = 0;
}

void ItemInFind::SetTarget(ItemNeedFound* target, std::function<void(bool)> moveComplete) {
  targetPos = target;
  MoveComplete = std::move(moveComplete);
}

void ItemInFind::PlayTips() {
  if (!imgCircle) return;
  imgCircle->object()->setActive(true);
  // playOnStart names the clip when it is set; otherwise the first clip in the list plays.
  if (aniCircle && !aniCircle->clips.empty())
    aniCircle->play(aniCircle->playOnStart.empty() ? aniCircle->clips.front().name
                                                   : aniCircle->playOnStart);
}

void ItemInFind::Find() {
  if (!targetPos) {
    engine::logWarning(object()->path() + ": tapped before it has a target; nothing happens");
    return;
  }
  // Keeps a second tap from restarting the flight. A direct call to Find() is not stopped by this.
  if (btnSelf) btnSelf->setInteractable(false);
  if (imgCircle) imgCircle->object()->setActive(false);
  // Replaces the transparent colour onStart() left, so the icon becomes visible.
  if (imgIcon) imgIcon->color = engine::Color::white();
  engine::scaleTo(object(), 1.0f, 1.0f);
  if (imgIcon) engine::scaleTo(imgIcon->object(), 1.0f, 1.0f);
  // The owner's callback runs twice per find, with false at take-off and true on arrival, so it
  // must tell the two apart.
  if (MoveComplete) MoveComplete(false);
  // The slot's position is read once here; a slot that moves during the flight is not followed.
  engine::moveWorld(object(), targetPos->iconPos(), 1.0f)->onComplete([this] {
    if (MoveComplete) MoveComplete(true);
  });
}
