#pragma once
// Sizes a scroll view's content for a number of items per row or column.
#include "engine/core/object.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll.h"

class ScrollViewTool : public engine::Component {
 public:
  float contentValue = 0, normalValue = 0, spaceValue = 0, itemNum = 0, itemValue = 0;
  int contentType = 0;  // 0 horizontal, 1 vertical
  engine::LayoutGroup* m_Grid = nullptr;
  engine::ScrollRect* scrollRect = nullptr;

  void InitGridValue(float spaceValue, int contentType);
  void ChangeGridValue(float multiple);
};
