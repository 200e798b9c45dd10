#pragma once
// Layout groups: they place their object's active children (those with a rectangle)
// in a row, a column or a grid, and a content-size fitter sizes an object to the
// preferred size of its layout group (or of its Text). Laid-out children get
// top-left anchors (0, 1) and keep their pivot; horizontal and vertical groups keep
// each child's size, the grid gives every child the cell size.
//
// Layout runs once per frame in the scene's late phase, over every active layout
// component, deepest objects first (a fitter before the group on the same object),
// and on demand with layoutNow() or layoutSubtree().
//
// Template fields:
//   "HorizontalLayoutGroup", "VerticalLayoutGroup":
//     padding        [left, right, top, bottom] or {"left", "right", "top", "bottom"}
//     spacing        float, between children
//     childAlignment "UpperLeft" | "UpperCenter" | "UpperRight" | "MiddleLeft" |
//                    "MiddleCenter" | "MiddleRight" | "LowerLeft" | "LowerCenter" |
//                    "LowerRight" (default UpperLeft)
//   "GridLayoutGroup": padding, childAlignment as above, and
//     cellSize       [w, h] (default [100, 100])
//     spacing        [x, y]
//     startCorner    "UpperLeft" | "UpperRight" | "LowerLeft" | "LowerRight"
//     startAxis      "Horizontal" (fill rows first) | "Vertical" (columns first)
//     constraint     "Flexible" | "FixedColumnCount" | "FixedRowCount"
//     constraintCount int (default 2)
//   "ContentSizeFitter":
//     horizontalFit, verticalFit  "Unconstrained" | "PreferredSize"
// Operations: "LayoutNow" on each.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace engine {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// The nine alignments are the text anchors.
using ChildAlignment = TextAnchor;

class LayoutGroup : public Component {
 public:
  Padding padding;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;

  // The size the children need, padding included.
  virtual Vec2 preferredSize() const = 0;
  // Places the children in the object's current rectangle.
  virtual void arrange() = 0;
  // Lays out this object's subtree now (nested layouts first).
  void layoutNow();
  // The children laid out: active, with a rectangle, in child order.
  std::vector<SceneObject*> layoutChildren() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  // Puts a child's rectangle (w x h) at x from the left and y down from the top of
  // this object's rectangle.
  void place(SceneObject* child, float x, float yFromTop, float w, float h) const;
  // 0, 0.5 or 1 along each axis (x: left to right, y: top to bottom).
  Vec2 alignmentFactors() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  Vec2 preferredSize() const override;
  void arrange() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  Vec2 preferredSize() const override;
  void arrange() override;
  // Columns and rows in use for `n` children in the current rectangle.
  void gridSize(int n, int& columns, int& rows) const;
};

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Sizes the object to its layout group's (else its Text's) preferred size.
  void fit();
  void layoutNow();

  void onEnable() override;
  void onDisable() override;
};

// Lays out every active layout component in the subtree of `root` now, deepest first.
void layoutSubtree(SceneObject* root);

}  // namespace engine
