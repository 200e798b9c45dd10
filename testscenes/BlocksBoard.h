#pragma once
// The building-blocks test scene's wiring: the find-the-items row with its bar, the two
// contact relays' boxes, the capsule and the drawn line, each with a label that shows the
// last callback its component reported (so a screenshot shows that it works).
//
// Expected children: "Find/Items/Item<i>" (ItemInFind) and "Find/Bar/Need<i>"
// (ItemNeedFound) for i = 0..2, "Find/FindLabel"; "Physics/BoxA", "Physics/BoxB"
// (PhysicalCollision), "Physics/Capsule" (CapsuleCollision2D) and their labels
// "Physics/<name>Label"; "Line" (DrawColliderLine) and "Line/LineLabel".
#include <string>

#include "engine/core/object.h"

namespace engine {
class Text;
}
class DrawColliderLine;

class BlocksBoard : public engine::Component {
 public:
  void onStart() override;
  void onFrame() override;

 private:
  engine::Text* label(const std::string& path) const;
  DrawColliderLine* line_ = nullptr;
  engine::Text* lineLabel_ = nullptr;
  bool tipsShown_ = false;
};
