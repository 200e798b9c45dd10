#pragma once
// A slot in the bar of items still to find: the item's icon, and a found mark that
// shows once the item is found (hidden from the start).
//
// Template contract: children "imgFound" and "imgIcon", each with an image.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class UIImage;
}

class ItemNeedFound : public engine::Component {
 public:
  engine::UIImage* imgFound = nullptr;
  engine::UIImage* imgIcon = nullptr;

  // Where the item flies to: the world position of the icon (of this object when the
  // icon is missing).
  engine::Vec3 iconPos() const;
  // Shows the found mark.
  void OnFound();

  void onCreate() override;
  void onStart() override;
};
