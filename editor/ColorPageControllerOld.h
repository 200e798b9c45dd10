#pragma once
// An older palette that moves a selection frame ("ChoseBG") between its swatches;
// nothing drives it.
#include <vector>

#include "engine/core/object.h"

class ColorPageControllerOld : public engine::Component {
 public:
  std::vector<engine::SceneObject*> colorTransform;
  int curID = 0;

  void ChangeChose(int id);
  void onDisable() override;

 private:
  void SetFrame(int index, bool on);
};
