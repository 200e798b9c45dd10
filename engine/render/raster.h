#pragma once
// The software compositor under the renderer: source-over drawing of premultiplied
// RGBA8 images through 2D affine transforms, rectangle fills and a colour-matrix pass.
//
// Conventions: pixel (x, y) of an image covers the square [x, x+1) x [y, y+1), y down,
// so its centre is (x + 0.5, y + 0.5). A destination pixel takes the colour found at
// the inverse-transformed position of its centre. Outside the source rectangle the
// source is transparent, so bilinear sampling fades a sprite's border over one pixel
// (anti-aliased edges) and never bleeds neighbouring atlas pixels in.
//
// Sampling works in 16.16 fixed point with bilinear weights in 1/128 steps, and rounds
// source-over exactly: results agree with the usual fixed-point compositors to within
// a couple of 1/255 steps, and integer translations and quarter turns are exact.
//
// Every function tolerates bad input (empty images, rectangles out of range, buffers of
// the wrong size, non-invertible transforms) by drawing nothing there.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/image.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2D {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D identity() { return {}; }
  static Affine2D translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine2D scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Rotation by `radians` (clockwise on screen, since y points down). Multiples of a
  // quarter turn come out exact.
  static Affine2D rotation(double radians);

  // The transform that applies `rhs` first, then this one.
  Affine2D operator*(const Affine2D& rhs) const;
  // Maps a point.
  void apply(double x, double y, double* ox, double* oy) const;
  // The inverse; nullopt when the transform is singular (or not finite).
  std::optional<Affine2D> inverted() const;
  bool isTranslation() const { return a == 1 && b == 0 && c == 0 && d == 1; }
  bool operator==(const Affine2D&) const = default;
};

// The bounding box of the points added, for rectangles mapped by a transform. Empty (not
// finite) until a point is added; a NaN coordinate leaves its axis as it was.
struct Bounds2D {
  static constexpr double kInf = std::numeric_limits<double>::infinity();
  double minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;

  void add(double x, double y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  // Adds the four corners of [x0, x1] x [y0, y1] mapped by `t`.
  void addRect(const Affine2D& t, double x0, double y0, double x1, double y1) {
    for (double x : {x0, x1})
      for (double y : {y0, y1}) {
        double px, py;
        t.apply(x, y, &px, &py);
        add(px, py);
      }
  }
  bool finite() const {
    return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
  }
};

enum class Filter { Nearest, Bilinear };

// Source-over composites the rectangle `srcRect` of the premultiplied page `src` onto
// `dst`. `transform` maps the rectangle's own pixel space ((0, 0) = its top-left
// corner) to destination pixels. `tint` (premultiplied, 0..1, alpha included)
// multiplies every source channel. Drawing is limited to `clip` (destination pixels)
// when given, and to `dst` always. Pure integer translations copy pixels without
// sampling; other transforms sample with `filter`.
void drawImage(Image& dst, const Image& src, const RectI& srcRect, const Affine2D& transform,
               const Color& tint = Color::white(), const std::optional<RectI>& clip = std::nullopt,
               Filter filter = Filter::Bilinear);

// Source-over fills `rect` with the premultiplied colour `color`.
void fillRect(Image& dst, const RectI& rect, const Color& color,
              const std::optional<RectI>& clip = std::nullopt);

// Sets every pixel of `dst` to the premultiplied colour `color` (no blending).
void clear(Image& dst, const Color& color = Color::clear());

// A 4 x 5 colour matrix on straight (not premultiplied) colour in 0..1, row-major:
// r' = m[0]*r + m[1]*g + m[2]*b + m[3]*a + m[4], likewise g' (m[5..9]), b' (m[10..14]),
// a' (m[15..19]). Results are clamped to 0..1.
struct ColorMatrix {
  std::array<float, 20> m{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  static ColorMatrix identity() { return {}; }
  bool isIdentity() const { return *this == ColorMatrix{}; }
  // The matrix that applies `rhs` first, then this one.
  ColorMatrix operator*(const ColorMatrix& rhs) const;
  bool operator==(const ColorMatrix&) const = default;
};

// Applies `matrix` to every pixel of `region` of the premultiplied image `img`:
// unpremultiplies, transforms, clamps and premultiplies again. The identity matrix
// leaves the pixels exactly unchanged.
void applyColorMatrix(Image& img, const RectI& region, const ColorMatrix& matrix);

}  // namespace engine
