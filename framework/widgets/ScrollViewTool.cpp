/*
 * Sizes a scroll view's content from its item count. InitGridValue measures the padding and the
 * first item's picture and stores them; ChangeGridValue combines them with the current number of
 * children, so it depends on the earlier call.
 */
#include "framework/widgets/ScrollViewTool.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/image.h"

void ScrollViewTool::InitGridValue(float space, int type) {
  m_Grid = object() ? object()->getComponentInChildren<engine::LayoutGroup>(true) : nullptr;
  scrollRect = object() ? object()->getComponent<engine::ScrollRect>() : nullptr;
  if (!m_Grid) engine::logError("m_Grid为空");
  if (!scrollRect) engine::logError("scrollRect为空");
  contentType = type;
  spaceValue = space;
  if (!m_Grid) return;
  const engine::Padding& p = m_Grid->padding;
  normalValue = type == 0 ? p.left + p.right : p.top + p.bottom;
  itemValue = 0;
  if (m_Grid->object() && m_Grid->object()->childCount() > 0) {
    if (auto* img = m_Grid->object()->child(0)->getComponent<engine::UIImage>()) {
      // The preferred size of an image is its sprite's native size.
      if (img->sprite) {
        // A value of zero or less falls back to 1, which keeps the division below defined.
        const float ppu = img->sprite->pixelsPerUnit > 0 ? img->sprite->pixelsPerUnit : 1;
        itemValue = static_cast<float>(type == 0 ? img->sprite->pictureWidth()
                                                 : img->sprite->pictureHeight()) /
                    ppu;
      }
    }
  }
}

void ScrollViewTool::ChangeGridValue(float multiple) {
  if (scrollRect) scrollRect->setNormalizedPosition({0, 1});
  if (!m_Grid || !m_Grid->object()) {
    engine::logError("m_Grid为空");
    return;
  }
  // Written this way round, the test also turns away NaN.
  if (!(multiple > 0)) {
    engine::logError("ChangeGridValue: the factor must be above 0");
    return;
  }
  const int n = m_Grid->object()->childCount();
  // With 10 children, a factor of 3, items of 100, spacing 10 and padding 20, itemNum is
  // ceil(3.33) = 4 and the length is 4 * 100 + 20 + 10 * 3 = 450.
  itemNum = std::ceil(static_cast<float>(n) / multiple);
  contentValue = itemNum * itemValue + normalValue + spaceValue * (itemNum - 1);
  m_Grid->object()->setSizeWithCurrentAnchors(contentType == 0 ? 0 : 1, contentValue);
}
