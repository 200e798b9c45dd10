#pragma once
// A line renderer: thick segments through points in the object's local space, or in
// world space (screen pixels under a canvas) with useWorldSpace. It draws on whichever
// canvas its object is under.
//
// Template fields ("LineRenderer"):
//   points      list of [x, y] or [x, y, z] (z ignored when drawing)
//   startWidth  width at the first point (default 1)
//   endWidth    width at the last point (default 1)
//   startColor  colour at the first point (default white)
//   endColor    colour at the last point (default white)
//   loop        bool: also joins the last point to the first (default false)
//   useWorldSpace  bool: the points are world positions (default false)
//
// Width and colour vary along the line by distance; each segment draws with the
// values at its middle.
#include <vector>

#include "engine/render/graphic.h"
#include "engine/render/white_scratch.h"

namespace engine {

class LineRenderer : public Graphic {
 public:
  LineRenderer() { raycastTarget = false; }

  Tracked<std::vector<Vec3>> points{this};
  Tracked<float> startWidth{this, 1.0f};
  Tracked<float> endWidth{this, 1.0f};
  Tracked<Color> startColor{this, Color::white()};
  Tracked<Color> endColor{this, Color::white()};
  Tracked<bool> loop{this, false};
  Tracked<bool> useWorldSpace{this, false};

  void setPositions(std::vector<Vec3> p) { points = std::move(p); }
  int positionCount() const { return static_cast<int>(points->size()); }
  // Keeps the first `n` points (new ones at the origin).
  void setPositionCount(int n) {
    points.modify([n](std::vector<Vec3>& v) { v.resize(n < 0 ? 0 : static_cast<std::size_t>(n)); });
  }
  void setPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount())
      points.modify([&](std::vector<Vec3>& v) { v[static_cast<std::size_t>(index)] = p; });
  }

  void draw(RenderTarget& target) const override;

 private:
  // The white picture the segments draw a part of (render/white_scratch.h).
  mutable std::shared_ptr<const Image> scratch_;
};

}  // namespace engine
