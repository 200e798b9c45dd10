#pragma once
// A horizontal carousel on a scroll view: the middle item shows at full size and clear,
// the others at 0.8 and dimmed; the left and right buttons and drags step it by one
// item, and every step re-orders the row so that it wraps around endlessly.
#include <vector>

#include "engine/ui/layout.h"
#include "engine/ui/scroll.h"
#include "engine/ui/widgets.h"

class MainScrollView : public engine::ScrollRect {
 public:
  engine::ScrollRect* scrollRect = nullptr;
  engine::SceneObject* contentRect = nullptr;
  engine::HorizontalLayoutGroup* horizontalLayoutGroup = nullptr;
  std::vector<engine::SceneObject*> itemRects;
  std::vector<engine::SceneObject*> itemOrganicFades;
  engine::SceneObject* rectOrganicFade = nullptr;
  engine::Vec3 initContentPos;
  engine::Button* btnLeft = nullptr;
  engine::Button* btnRight = nullptr;
  float cellWidth = 614;
  engine::Vec3 initMiddlePos;
  int middle = 3;
  engine::Vec2 lastVec2;
  bool isOndrag = false;
  engine::Vec3 lastDragPos;

  // Takes inactive items out of the row or puts them back by the profile's organic flag.
  void OnPlayerDataChange();
  // The wrap-around re-order that ends every step.
  void OnContentMove(bool isLeft);
  void OnLeft();
  void OnRight();

  void onCreate() override;
  void onStart() override;
  void onEnable() override {}
  void onBeginDrag(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent& e) override;

 private:
  void OnScroll(engine::Vec2 v);
  void Step(int neighbour, float toX, bool isLeft, float duration);
  void FadeNeighbours(int neighbour);
  engine::SceneObject* ContentChild(int i) const;
  float RestX() const { return initContentPos.x; }
};
