#pragma once
// A tiny vector rasteriser for the generated art: shapes are signed distance functions
// (negative inside, in picture pixels), filled with a paint and anti-aliased over one
// device pixel. A canvas maps picture coordinates (x right, y down) to its pixels by a
// uniform scale and an offset, so the same drawing code makes a full-size layer, a
// reduced background or an icon tile.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/image.h"

namespace content {

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }

// Straight-alpha colour, 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};
Color hsv(float h, float s, float v, float a = 1);  // h in turns (0..1)
Color mix(Color a, Color b, float t);
Color shade(Color c, float f);  // f < 1 darker, > 1 lighter (towards white)

// A box in picture coordinates.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Box grow(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};
inline Box unite(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// What fills a shape: a solid colour, or a linear or radial gradient between two colours.
struct Paint {
  enum Kind { Solid, Linear, Radial } kind = Solid;
  Color c0, c1;
  Vec2 p0, p1;       // linear: c0 at p0, c1 at p1; radial: centre p0
  float radius = 1;  // radial: c1 at this distance
  Paint() = default;
  Paint(Color c) : c0(c), c1(c) {}  // NOLINT: a colour is a solid paint
  static Paint linear(Vec2 from, Color a, Vec2 to, Color b);
  static Paint radial(Vec2 centre, float radius, Color inner, Color outer);
  Color at(Vec2 p) const;
};

// ---- shapes: sdf(p) and bounds() ----

struct Ellipse {
  Vec2 c;
  float rx, ry;
  float angle = 0;  // radians, clockwise on screen
  float sdf(Vec2 p) const;
  Box bounds() const;
};

struct RoundRect {
  Vec2 c;
  float hw, hh;  // half width and height
  float radius = 0;
  float angle = 0;
  float sdf(Vec2 p) const;
  Box bounds() const;
};

// A closed polygon (even-odd rule).
struct Polygon {
  std::vector<Vec2> pts;
  float sdf(Vec2 p) const;
  Box bounds() const;
};

// A stroked polyline of round caps and joins.
struct Stroke {
  std::vector<Vec2> pts;
  float width;
  bool closed = false;
  float sdf(Vec2 p) const;
  Box bounds() const;
};

// The ring along another shape's edge.
template <class S>
struct Outline {
  S shape;
  float width;
  float sdf(Vec2 p) const { return std::fabs(shape.sdf(p)) - width * 0.5f; }
  Box bounds() const { return shape.bounds().grow(width); }
};
template <class S>
Outline<S> outline(S s, float width) {
  return {std::move(s), width};
}

// a without b.
template <class A, class B>
struct Subtract {
  A a;
  B b;
  float sdf(Vec2 p) const { return std::max(a.sdf(p), -b.sdf(p)); }
  Box bounds() const { return a.bounds(); }
};
template <class A, class B>
Subtract<A, B> subtract(A a, B b) {
  return {std::move(a), std::move(b)};
}

// a within b.
template <class A, class B>
struct Intersect {
  A a;
  B b;
  float sdf(Vec2 p) const { return std::max(a.sdf(p), b.sdf(p)); }
  Box bounds() const { return a.bounds(); }
};
template <class A, class B>
Intersect<A, B> intersect(A a, B b) {
  return {std::move(a), std::move(b)};
}

// ---- path helpers ----

// Points of a quadratic / cubic Bezier curve, `n` segments, without the first point.
void quadTo(std::vector<Vec2>& out, Vec2 p0, Vec2 c, Vec2 p1, int n = 12);
void cubicTo(std::vector<Vec2>& out, Vec2 p0, Vec2 c0, Vec2 c1, Vec2 p1, int n = 16);
// A regular star (or polygon when inner == outer), first point straight up.
Polygon star(Vec2 c, float outer, float inner, int points, float angle = 0);
// A heart of width about 2 * r, centred at c.
Polygon heart(Vec2 c, float r);
// An arc of an ellipse from angle a0 to a1 (radians, 0 = right, clockwise on screen).
std::vector<Vec2> arc(Vec2 c, float rx, float ry, float a0, float a1, int n = 24);
// Mirrors points about the vertical line x = axis.
std::vector<Vec2> mirrored(const std::vector<Vec2>& pts, float axis);

// ---- the canvas ----

class Canvas {
 public:
  // A width x height canvas showing picture coordinates scaled by `scale`, the picture's
  // origin at device pixel (offsetX, offsetY).
  Canvas(int width, int height, float scale = 1, float offsetX = 0, float offsetY = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  float scale() const { return scale_; }

  template <class S>
  void fill(const S& shape, const Paint& paint) {
    const Box b = shape.bounds();
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 * scale_ + ox_)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 * scale_ + oy_)) - 1);
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1 * scale_ + ox_)) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(b.y1 * scale_ + oy_)) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    touch(x0, y0, x1, y1);
    const float inv = 1.0f / scale_;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Vec2 p{(x + 0.5f - ox_) * inv, (y + 0.5f - oy_) * inv};
        const float cover = std::clamp(0.5f - shape.sdf(p) * scale_, 0.0f, 1.0f);
        if (cover > 0) blend(x, y, paint.at(p), cover);
      }
    }
  }

  // The whole canvas covered with a paint.
  void fillAll(const Paint& paint);

  // Another canvas of the same size drawn over this one, pixel for pixel.
  void drawOver(const Canvas& top);

  // Keeps only what lies inside `shape`, given in device pixels, with an anti-aliased
  // edge.
  template <class S>
  void clipTo(const S& shape) {
    for (int y = dy0_; y < dy1_; ++y) {
      for (int x = dx0_; x < dx1_; ++x) {
        const float keep = std::clamp(0.5f - shape.sdf({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
        float* d = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        for (int k = 0; k < 4; ++k) d[k] *= keep;
      }
    }
  }

  // The pixels as straight-alpha RGBA8.
  engine::Image toImage() const;

 private:
  void blend(int x, int y, Color c, float cover);
  void touch(int x0, int y0, int x1, int y1);

  int width_, height_;
  float scale_, ox_, oy_;
  std::vector<float> px_;      // premultiplied RGBA
  int dx0_, dy0_, dx1_, dy1_;  // the drawn area
};

// Deterministic pseudo-random numbers (splitmix64).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  float uniform();                  // [0, 1)
  float range(float lo, float hi);  // [lo, hi)
  int pick(int n);                  // 0 .. n-1
 private:
  std::uint64_t state_;
};

}  // namespace content
