#pragma once
// A hidden item of a find-the-items game: a button that, tapped once, flies to its
// slot in the bar (an ItemNeedFound).
//
// At start the hint circle is hidden and the icon fully transparent. A tap (the find
// step): the button stops being interactable, the hint circle hides, the icon turns
// white; the item and its icon scale to 1 in 1 s; MoveComplete(false); the item moves
// to the target's iconPos in 1 s, then MoveComplete(true). A tap before SetTarget logs
// a warning and does nothing. The owner marks the slot (ItemNeedFound::OnFound).
//
// Template contract: a Button on the object; a child "imgIcon" with an image and under
// it "imgCircle" with an image and an AnimationPlayer (the hint).
#include <functional>

#include "engine/core/object.h"

namespace engine {
class Button;
class UIImage;
class AnimationPlayer;
}  // namespace engine
class ItemNeedFound;

class ItemInFind : public engine::Component {
 public:
  engine::Button* btnSelf = nullptr;
  engine::UIImage* imgIcon = nullptr;
  engine::UIImage* imgCircle = nullptr;
  engine::AnimationPlayer* aniCircle = nullptr;
  ItemNeedFound* targetPos = nullptr;
  std::function<void(bool)> MoveComplete;

  void SetTarget(ItemNeedFound* target, std::function<void(bool)> moveComplete);
  // Shows the hint circle and runs its animation.
  void PlayTips();
  // The find step (what a tap on the button runs).
  void Find();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  int clickListener_ = 0;
};
