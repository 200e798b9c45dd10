/*
 * Places children in rows, columns and grids and fits objects to their content. Enabled groups and
 * fitters join a per-scene list, and one late-phase hook lays out their objects; layoutSubtree
 * does the same at once for a single branch. Both go deepest first, because a parent measures the
 * current sizes of its children. The list and its hook last from the first member's join to the
 * last one's leave.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/scene.h"

namespace engine {
namespace {

// The active layout components of each scene and the late-phase hook that lays
// them out.
struct ScenePass {
  // 0 means that no hook has been added yet.
  int hookId = 0;
  std::vector<Component*> members;
};
std::map<Scene*, ScenePass>& passes() {
  static std::map<Scene*, ScenePass> p;
  return p;
}

int depthOf(const SceneObject* o) {
  int d = 0;
  for (auto* p = o->parent(); p; p = p->parent()) ++d;
  return d;
}

void layoutObject(SceneObject* o) {
  // The fitter goes first: it sets the rectangle that arrange then aligns the children in.
  if (auto* f = o->getComponent<ContentSizeFitter>(); f && f->isActiveAndEnabled()) f->fit();
  if (auto* g = o->getComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) g->arrange();
}

// Lays out the objects of the components, deepest first, each object once.
void layoutObjects(const std::vector<Component*>& comps) {
  std::vector<std::pair<int, SceneObject*>> objs;
  for (Component* c : comps) {
    // layoutObject asks again, so a component that an earlier layout of this pass disabled is
    // passed over.
    if (!c || !c->isActiveAndEnabled()) continue;
    SceneObject* o = c->object();
    // An object with both a fitter and a group comes up twice in the list but needs one layout.
    if (std::none_of(objs.begin(), objs.end(), [o](auto& e) { return e.second == o; }))
      objs.push_back({depthOf(o), o});
  }
  // If a panel at depth 1 holds a label at depth 2 with a fitter, the label is sized first and the
  // panel then measures its new width. Equal depths keep their list order.
  std::stable_sort(objs.begin(), objs.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [depth, o] : objs) layoutObject(o);
}

void runPass(Scene* scene) {
  auto it = passes().find(scene);
  if (it == passes().end()) return;
  auto members = it->second.members;  // a layout may enable or disable others
  layoutObjects(members);
}

void join(Component* c) {
  Scene* s = c->scene();
  if (!s) return;
  auto& pass = passes()[s];
  if (std::find(pass.members.begin(), pass.members.end(), c) == pass.members.end())
    pass.members.push_back(c);
  // Captures only the scene pointer; leave removes the hook along with the last member.
  if (!pass.hookId) pass.hookId = s->addFrameHook(FramePhase::Late, [s](float) { runPass(s); });
}

// Searches the lists of all scenes instead of asking c->scene(), so it works whatever scene the
// component reports by now.
void leave(Component* c) {
  for (auto it = passes().begin(); it != passes().end(); ++it) {
    auto& m = it->second.members;
    if (std::find(m.begin(), m.end(), c) == m.end()) continue;
    std::erase(m, c);
    if (m.empty()) {
      // The hook id lives in the entry, so it is used before the erase. The erase invalidates
      // `it`, and the return below keeps the loop from advancing it.
      it->first->removeFrameHook(it->second.hookId);
      passes().erase(it);
    }
    return;
  }
}

float childWidth(const SceneObject* c) { return c->rect().width; }
float childHeight(const SceneObject* c) { return c->rect().height; }

}  // namespace

void layoutSubtree(SceneObject* root) {
  if (!root || !root->activeInHierarchy()) return;
  std::vector<Component*> comps;
  for (auto* g : root->getComponentsInChildren<LayoutGroup>(false)) comps.push_back(g);
  for (auto* f : root->getComponentsInChildren<ContentSizeFitter>(false)) comps.push_back(f);
  layoutObjects(comps);
}

// ---------------------------------------------------------------- LayoutGroup

void LayoutGroup::layoutNow() { layoutSubtree(object()); }

std::vector<SceneObject*> LayoutGroup::layoutChildren() const {
  std::vector<SceneObject*> out;
  if (!object()) return out;
  // activeSelf ignores inactive parents, so a preferred size can be measured while the group
  // itself is hidden. Children without a rectangle take up no slot.
  for (SceneObject* c : object()->children())
    if (c->activeSelf() && c->hasRect()) out.push_back(c);
  return out;
}

void LayoutGroup::onEnable() { join(this); }
void LayoutGroup::onDisable() { leave(this); }

Vec2 LayoutGroup::alignmentFactors() const {
  int a = static_cast<int>(childAlignment);
  if (a < 0 || a > 8) a = 0;
  // Values run row by row from the top left, three to a row: 5 gives x = 1 and y = 0.5, the right
  // edge at mid height. Anything outside 0..8 counts as 0.
  return {(a % 3) * 0.5f, (a / 3) * 0.5f};
}

void LayoutGroup::place(SceneObject* child, float x, float yFromTop, float w, float h) const {
  // With both anchors on the parent's top left corner, the size delta is the size itself and
  // positions count from that corner.
  child->setAnchors({0, 1}, {0, 1});
  child->setSizeDelta({w, h});
  Vec2 pv = child->pivot();
  // The position is that of the pivot, with y up. A 100 by 40 child with pivot (0.5, 0.5) at x =
  // 10, yFromTop = 20 goes to (60, -40).
  child->setAnchoredPosition({x + pv.x * w, -(yFromTop + (1 - pv.y) * h)});
}

// ---------------------------------------------------------------- rows and columns

Vec2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
  auto kids = layoutChildren();
  float along = 0, across = 0;
  for (auto* c : kids) {
    float w = childWidth(c), h = childHeight(c);
    along += vertical_ ? h : w;
    across = std::max(across, vertical_ ? w : h);
  }
  // The size is unsigned, so an empty list would wrap around without the test. Widths 50, 60 and
  // 70 with spacing 10 give 180 + 20 = 200.
  if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
  float padX = padding.left + padding.right, padY = padding.top + padding.bottom;
  return vertical_ ? Vec2{across + padX, along + padY} : Vec2{along + padX, across + padY};
}

void HorizontalOrVerticalLayoutGroup::arrange() {
  if (!object()) return;
  LocalRect r = object()->rect();
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  Vec2 pref = preferredSize();
  Vec2 f = alignmentFactors();
  auto kids = layoutChildren();
  if (vertical_) {
    float total = pref.y - padding.top - padding.bottom;
    // The children move as one block along the column: with innerH = 200, total = 120 and f.y =
    // 0.5 it starts 40 below the padding. When they need more than there is, the leftover is
    // negative and the block sticks out.
    float y = padding.top + (innerH - total) * f.y;
    for (auto* c : kids) {
      float w = childWidth(c), h = childHeight(c);
      // Across the column each child is aligned on its own.
      place(c, padding.left + (innerW - w) * f.x, y, w, h);
      y += h + spacing;
    }
  } else {
    float total = pref.x - padding.left - padding.right;
    float x = padding.left + (innerW - total) * f.x;
    for (auto* c : kids) {
      float w = childWidth(c), h = childHeight(c);
      place(c, x, padding.top + (innerH - h) * f.y, w, h);
      x += w + spacing;
    }
  }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::gridSize(int n, int& columns, int& rows) const {
  columns = rows = 0;
  if (n <= 0) return;
  LocalRect r = object() ? object()->rect() : LocalRect{};
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  auto fitting = [](float inner, float cell, float gap) {
    float step = cell + gap;
    // Written this way round so that NaN also ends here, along with steps the division could not
    // use.
    if (!(step > 0)) return 1;
    // k cells have only k - 1 gaps, so one gap is added to the inner size: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The small addend keeps rounding from losing a cell that
    // fits exactly.
    int k = static_cast<int>(std::floor((inner + gap + 0.001f) / step));
    // At least one cell per line even when none fits, which also keeps ceilDiv from dividing by
    // zero.
    return std::max(1, k);
  };
  // Rounds up for positive values: 7 over 3 gives 9 / 3 = 3.
  auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  int count = std::max(1, constraintCount);
  // Cells along the start axis before wrapping.
  int perLine;
  if (startAxis == Axis::Horizontal) {
    if (constraint == Constraint::FixedColumnCount)
      perLine = count;
    else if (constraint == Constraint::FixedRowCount)
      perLine = ceilDiv(n, count);
    else
      perLine = fitting(innerW, cellSize.x, spacing.x);
    // A line that is not full shrinks the grid to its children, so alignment works on the cells in
    // use.
    columns = std::min(perLine, n);
    // Seven children with a fixed row count of 2 give perLine = 4, so 4 columns and 2 rows.
    rows = ceilDiv(n, perLine);
  } else {
    if (constraint == Constraint::FixedRowCount)
      perLine = count;
    else if (constraint == Constraint::FixedColumnCount)
      perLine = ceilDiv(n, count);
    else
      perLine = fitting(innerH, cellSize.y, spacing.y);
    rows = std::min(perLine, n);
    columns = ceilDiv(n, perLine);
  }
}

Vec2 GridLayoutGroup::preferredSize() const {
  int cols = 0, rows = 0;
  // With neither count fixed, the wrapping depends on the current rectangle, and so does this
  // result.
  gridSize(static_cast<int>(layoutChildren().size()), cols, rows);
  float w = cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
  float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::arrange() {
  if (!object()) return;
  auto kids = layoutChildren();
  int n = static_cast<int>(kids.size());
  // With no children cols and rows would be 0, and the divisions below need them positive.
  if (n == 0) return;
  int cols = 0, rows = 0;
  gridSize(n, cols, rows);
  LocalRect r = object()->rect();
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
  float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  Vec2 f = alignmentFactors();
  float x0 = padding.left + (innerW - blockW) * f.x;
  float y0 = padding.top + (innerH - blockH) * f.y;
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int cx, cy;
    if (startAxis == Axis::Horizontal) {
      cx = i % cols;
      cy = i / cols;
    } else {
      cx = i / rows;
      cy = i % rows;
    }
    // Mirrors the index inside the block, so the block stays put and only the filling order turns:
    // of 3 columns, 0 becomes 2.
    if (fromRight) cx = cols - 1 - cx;
    if (fromBottom) cy = rows - 1 - cy;
    // Children take the cell size; their own size is not read.
    place(kids[i], x0 + cx * (cellSize.x + spacing.x), y0 + cy * (cellSize.y + spacing.y),
          cellSize.x, cellSize.y);
  }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::fit() {
  SceneObject* o = object();
  if (!o || !o->hasRect()) return;
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  Vec2 pref;
  // An active group decides over a Text on the same object; with neither, the size stays as it is.
  if (auto* g = o->getComponent<LayoutGroup>(); g && g->isActiveAndEnabled())
    pref = g->preferredSize();
  else if (auto* t = o->getComponent<Text>())
    pref = t->preferredSize();
  else
    return;
  // Axis 0 is the width and 1 the height. Both values were measured before either is applied.
  if (horizontalFit == FitMode::PreferredSize) o->setSizeWithCurrentAnchors(0, pref.x);
  if (verticalFit == FitMode::PreferredSize) o->setSizeWithCurrentAnchors(1, pref.y);
}

void ContentSizeFitter::layoutNow() { layoutSubtree(object()); }
void ContentSizeFitter::onEnable() { join(this); }
void ContentSizeFitter::onDisable() { leave(this); }

}  // namespace engine
