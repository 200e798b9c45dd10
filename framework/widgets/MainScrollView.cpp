/*
 * Keeps a row of items turning under a fixed middle slot. A button press or a finished drag slides
 * the content by one cell; OnContentMove then carries an end item to the other end and puts the
 * content back at its rest position, so the next step starts from the same place. While a drag or
 * slide is under way, isOndrag locks out the buttons and OnScroll. Steps measure from RestX, so
 * onStart has to store initContentPos first.
 */
#include "framework/widgets/MainScrollView.h"

#include <cmath>

#include "data/player/DataManager.h"
#include "engine/core/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/image.h"

namespace {

constexpr engine::Color kDim{0.67058825f, 0.65882355f, 0.65882355f, 1};

// The dimming image is expected on the item's first child; for an item without one the callers do
// nothing.
engine::UIImage* overlay(engine::SceneObject* item) {
  if (!item || item->childCount() == 0) return nullptr;
  return item->child(0)->getComponent<engine::UIImage>();
}

void setOverlay(engine::SceneObject* item, float alpha) {
  if (auto* img = overlay(item)) img->color = {kDim.r, kDim.g, kDim.b, alpha};
}

void dim(engine::SceneObject* item) {
  if (!item) return;
  item->setLocalScale({0.8f, 0.8f, 0});
  setOverlay(item, 1);
}

void clear(engine::SceneObject* item) {
  if (!item) return;
  item->setLocalScale({1, 1, 1});
  setOverlay(item, 0);
}

void fadeOverlay(engine::SceneObject* item, float alpha, float dur) {
  if (auto* img = overlay(item)) engine::fade(img, alpha, dur);
}

void setX(engine::SceneObject* o, float x) {
  engine::Vec3 p = o->localPosition();
  p.x = x;
  o->setLocalPosition(p);
}

}  // namespace

// Reads the live children, not itemRects, and gives null outside the row, so with middle at 3 a
// row of two items has no middle to style.
engine::SceneObject* MainScrollView::ContentChild(int i) const {
  return contentRect && i >= 0 && i < contentRect->childCount() ? contentRect->child(i) : nullptr;
}

void MainScrollView::onCreate() {
  scrollRect = this;
  contentRect = content;
  horizontalLayoutGroup =
      contentRect ? contentRect->getComponent<engine::HorizontalLayoutGroup>() : nullptr;
  itemRects = contentRect ? contentRect->children() : std::vector<engine::SceneObject*>{};
  if (object()) {
    if (auto* l = object()->find("Viewport/btnLeft")) btnLeft = l->getComponent<engine::Button>();
    if (auto* r = object()->find("Viewport/btnRight")) btnRight = r->getComponent<engine::Button>();
  }
  engine::ScrollRect::onCreate();
}

void MainScrollView::onStart() {
  if (!contentRect) {
    engine::logError("MainScrollView has no content");
    return;
  }
  for (auto* item : itemRects) dim(item);
  // Inactive items leave the content because ContentChild counts children whether active or not.
  // Going backwards keeps the lower indices valid across the erase.
  for (std::size_t i = itemRects.size(); i-- > 1;) {
    engine::SceneObject* item = itemRects[i];
    if (item->activeSelf()) continue;
    item->setParent(object(), false);
    item->setActive(false);
    itemOrganicFades.push_back(item);
    itemRects.erase(itemRects.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // 307 is half the default cellWidth, so each item shifts the rest position by half a cell: 5
  // items give 0, 7 give 614.
  setX(contentRect, 307.0f * static_cast<float>(itemRects.size()) - 1535.0f);
  initContentPos = contentRect->localPosition();
  if (auto* m = ContentChild(middle - 1)) {
    clear(m);
    initMiddlePos = m->worldPosition();
  }
  onValueChanged.addListener([this](engine::Vec2 v) { OnScroll(v); });
  if (btnLeft) btnLeft->onClick.addListener([this] { OnLeft(); });
  if (btnRight) btnRight->onClick.addListener([this] { OnRight(); });
}

// isLeft is the direction the content moved, so OnRight passes true. With A B C D E and C in the
// middle, a left move slides D into the middle slot; the row becomes B C D E A while the content
// returns to rest, so D keeps its place.
void MainScrollView::OnContentMove(bool isLeft) {
  if (!contentRect || itemRects.empty()) return;
  if (isLeft) {
    itemRects.front()->setAsLastSibling();
    itemRects = contentRect->children();
    for (auto* item : itemRects) item->setActive(true);
  } else {
    engine::SceneObject* last = itemRects.back();
    last->setAsFirstSibling();
    itemRects.pop_back();
    itemRects.insert(itemRects.begin(), last);
  }
  for (int i = 0; i < static_cast<int>(itemRects.size()); ++i)
    if (i != middle - 1) itemRects[static_cast<std::size_t>(i)]->setLocalScale({0.8f, 0.8f, 0});
  if (auto* m = ContentChild(middle - 1)) {
    m->setLocalScale({1, 1, 1});
    setX(contentRect, RestX());
    initMiddlePos = m->worldPosition();
  } else {
    setX(contentRect, RestX());
  }
}

// Takes a zero-based child index, while middle counts from one: with middle 3, index 1 is the left
// neighbour, 2 the middle item and 3 the right neighbour.
void MainScrollView::FadeNeighbours(int neighbour) {
  engine::SceneObject* n = ContentChild(neighbour);
  engine::SceneObject* m = ContentChild(middle - 1);
  fadeOverlay(n, 0, 0.5f);
  fadeOverlay(m, 1, 0.5f);
  if (n) engine::scaleTo(n, 1.0f, 0.5f);
  if (m) engine::scaleTo(m, 0.8f, 0.5f);
}

void MainScrollView::Step(int neighbour, float toX, bool isLeft, float duration) {
  // A negative index comes from onEndDrag, where the drag has already started the fades.
  if (neighbour >= 0) FadeNeighbours(neighbour);
  engine::moveLocalX(contentRect, toX, duration)->onComplete([this, isLeft] {
    OnContentMove(isLeft);
    isOndrag = false;
  });
}

void MainScrollView::OnLeft() {
  if (isOndrag || !contentRect) return;
  isOndrag = true;
  Step(middle - 2, RestX() + cellWidth, false, 0.5f);
}

void MainScrollView::OnRight() {
  if (isOndrag || !contentRect) return;
  isOndrag = true;
  Step(middle, RestX() - cellWidth, true, 0.5f);
}

void MainScrollView::onBeginDrag(const engine::PointerEvent& e) { lastDragPos = e.worldPosition; }

void MainScrollView::onDrag(const engine::PointerEvent& e) {
  if (!contentRect) return;
  isOndrag = true;
  // The content follows the pointer only while it is less than one cell from rest; past that it
  // stays put until the drag ends.
  if (std::fabs(contentRect->localPosition().x - RestX()) < cellWidth) {
    engine::Vec3 w = contentRect->worldPosition();
    w.x += e.worldPosition.x - lastDragPos.x;
    contentRect->setWorldPosition(w);
    lastDragPos = e.worldPosition;
    const float d = contentRect->localPosition().x - RestX();
    if (d > 0)
      FadeNeighbours(middle - 2);
    else if (d < 0)
      FadeNeighbours(middle);
  }
}

void MainScrollView::onEndDrag(const engine::PointerEvent&) {
  if (!contentRect) return;
  // With RestX 0 and a cell of 614, a release at 200 slides on to 614 and re-orders, one at 650
  // re-orders at once, and one at 0 just lifts the lock.
  const float d = contentRect->localPosition().x - RestX();
  if (d == 0) {
    isOndrag = false;
  } else if (std::fabs(d) < cellWidth) {
    Step(-1, d > 0 ? RestX() + cellWidth : RestX() - cellWidth, d < 0, 0.2f);
  } else {
    OnContentMove(d < 0);
    isOndrag = false;
  }
}

void MainScrollView::OnScroll(engine::Vec2 v) {
  if (!isOndrag && contentRect) {
    const float x = contentRect->localPosition().x;
    if (v.x > lastVec2.x && x < RestX() - cellWidth)
      OnContentMove(true);
    else if (v.x < lastVec2.x && x > RestX() + cellWidth)
      OnContentMove(false);
  }
  // Stored during drags too, so the first comparison afterwards uses a recent value.
  lastVec2 = v;
}

void MainScrollView::OnPlayerDataChange() {
  if (!object() || !object()->activeInHierarchy() || !contentRect) return;
  if (DataManager::Instance().playerData.isOrganic) {
    for (std::size_t i = 0; i < itemRects.size(); ++i) {
      engine::SceneObject* item = itemRects[i];
      if (item->activeSelf()) continue;
      itemOrganicFades.push_back(item);
      item->setParent(object(), false);
      itemRects.erase(itemRects.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  } else {
    for (std::size_t a = 0; a < itemOrganicFades.size(); ++a) {
      engine::SceneObject* item = itemOrganicFades[a];
      item->setParent(contentRect, false);
      // The count already includes the item just put back. With 5 children and two items
      // returning, the first lands at 0 * 6 / 2 = 0 and the second at 1 * 7 / 2 = 3.
      item->setSiblingIndex(static_cast<int>(a) * contentRect->childCount() / 2);
    }
    itemRects = contentRect->children();
    for (auto* item : itemRects) item->setActive(true);
  }
  // The number of items may have changed, so the rest position and each item's look are worked out
  // anew.
  setX(contentRect, 307.0f * static_cast<float>(itemRects.size()) - 1535.0f);
  initContentPos = contentRect->localPosition();
  middle = 3;
  for (int i = 0; i < contentRect->childCount(); ++i) {
    if (i == middle - 1)
      clear(contentRect->child(i));
    else
      dim(contentRect->child(i));
  }
  if (auto* m = ContentChild(middle - 1)) initMiddlePos = m->worldPosition();
}
