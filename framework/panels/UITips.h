#pragma once
// The tip: a short message that rises and fades on top of the UI canvas. Lives on
// "UICanvas/UITips"; shown through UIFacade::ShowTips, which first activates the tip
// object and moves it to the front.
#include <string>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class UITips : public engine::Component {
 public:
  engine::Text* txtTips = nullptr;  // "tipBg/txtTips"
  engine::UIImage* bg = nullptr;    // "tipBg"
  engine::TweenPtr MoveY;
  engine::TweenPtr Fadeself;
  engine::TweenPtr FadeTxt;
  float stayTime = 1;

  // Shows one tip: fully visible for stayTime seconds, then a 1 s fade; the
  // background rises 50 units over 2 s. A new tip restarts the whole sequence.
  void SetTips(const std::string& tips, float stayTime);

  void onCreate() override;
  void onStart() override;
  void onDisable() override;

 private:
  void ResetLook();
};
