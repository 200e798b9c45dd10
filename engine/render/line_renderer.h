#pragma once
// A line renderer: thick segments through points in the object's local space.
//
// Template fields ("LineRenderer"):
//   points      list of [x, y] or [x, y, z] (z ignored when drawing)
//   startWidth  width at the first point (default 1)
//   endWidth    width at the last point (default 1)
//   startColor  colour at the first point (default white)
//   endColor    colour at the last point (default white)
//   loop        bool: also joins the last point to the first (default false)
//
// Width and colour vary along the line by distance; each segment draws with the
// values at its middle.
#include <vector>

#include "engine/render/graphic.h"

namespace engine {

class LineRenderer : public Graphic {
 public:
  LineRenderer() { raycastTarget = false; }

  std::vector<Vec3> points;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool loop = false;

  void setPositions(std::vector<Vec3> p) { points = std::move(p); }
  int positionCount() const { return static_cast<int>(points.size()); }

  void draw(RenderTarget& target) const override;
};

}  // namespace engine
