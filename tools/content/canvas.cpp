/*
 * Rasterises vector shapes into a float pixel buffer and converts the result to an 8-bit image.
 * Canvas::fill takes a shape's bounds(), samples its sdf() at the pixel centres inside that box
 * and hands the paint's colour and the coverage to blend(), so bounds() must enclose everything
 * the shape should show. Pixels are stored premultiplied, and touch() widens one rectangle of
 * drawn pixels to which drawOver, clipTo and toImage limit their loops. The path helpers only
 * build point lists for Polygon and Stroke.
 */
#include "tools/content/canvas.h"

#include <numbers>

namespace content {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec2 rotate(Vec2 p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Projects p onto the line a-b and clamps the share h to 0..1, so beyond an end the distance is to
// that end point. Two equal points would divide by zero, so h is 0 there and the distance is to a.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float len2 = dot(ba, ba);
  const float h = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return length(pa - ba * h);
}

// Starts from the first point rather than a default Box, which would pull the origin into the
// result.
Box pointsBounds(const std::vector<Vec2>& pts) {
  if (pts.empty()) return {};
  Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (Vec2 p : pts) b = unite(b, {p.x, p.y, p.x, p.y});
  return b;
}

// Clamping first keeps out-of-range colours from wrapping in the cast; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// The hue wraps, so -0.25 acts as 0.75: with s = v = 1 that is sector 4 with f = 0.5, giving t =
// 0.5 and the colour (0.5, 0, 1).
Color hsv(float h, float s, float v, float a) {
  h = h - std::floor(h);
  const float i = std::floor(h * 6), f = h * 6 - i;
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // A tiny negative hue can round to exactly 1 after wrapping, which makes i = 6; the modulo
  // returns it to sector 0.
  switch (static_cast<int>(i) % 6) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Above 1 the excess is the share of white mixed in: 1.25 goes a quarter of the way, and 2 or more
// is plain white. Alpha stays as it was.
Color shade(Color c, float f) {
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  return mix(c, Color{1, 1, 1, c.a}, std::min(1.0f, f - 1));
}

Paint Paint::linear(Vec2 from, Color a, Vec2 to, Color b) {
  Paint p;
  p.kind = Linear;
  p.c0 = a;
  p.c1 = b;
  p.p0 = from;
  p.p1 = to;
  return p;
}

Paint Paint::radial(Vec2 centre, float radius, Color inner, Color outer) {
  Paint p;
  p.kind = Radial;
  p.c0 = inner;
  p.c1 = outer;
  p.p0 = centre;
  // The lower limit keeps the division by radius in at() finite.
  p.radius = std::max(radius, 1e-3f);
  return p;
}

Color Paint::at(Vec2 p) const {
  switch (kind) {
    case Solid:
      return c0;
    case Linear: {
      const Vec2 d = p1 - p0;
      // When both ends coincide the dot product is 0, and this floor turns 0/0 into 0, so the
      // whole shape gets c0.
      const float len2 = std::max(dot(d, d), 1e-6f);
      return mix(c0, c1, std::clamp(dot(p - p0, d) / len2, 0.0f, 1.0f));
    }
    case Radial:
      return mix(c0, c1, std::clamp(length(p - p0) / radius, 0.0f, 1.0f));
  }
  return c0;
}

// ---- shapes ----

float Ellipse::sdf(Vec2 p) const {
  // Turning the point back by the angle lets the rest treat the ellipse as axis-aligned, and the
  // absolute values fold it into one quadrant.
  Vec2 q = rotate(p - c, -angle);
  q = {std::fabs(q.x), std::fabs(q.y)};
  const float a = std::max(rx, 1e-3f), b = std::max(ry, 1e-3f);
  const float k0 = length({q.x / a, q.y / b});
  const float k1 = length({q.x / (a * a), q.y / (b * b)});
  // At the centre k1 is 0 and the quotient below would be undefined.
  if (k1 < 1e-6f) return -std::min(a, b);
  // An estimate of the distance that is exact for circles: radius 10 and a point 12 away give k0 =
  // 1.2, k1 = 0.12 and a result of 2.
  return k0 * (k0 - 1) / k1;
}

Box Ellipse::bounds() const {
  // Any rotation fits in a square of the larger radius, so a turned ellipse gets a looser box that
  // still encloses it.
  const float r = angle == 0 ? 0 : std::max(rx, ry);
  const float ex = angle == 0 ? rx : r, ey = angle == 0 ? ry : r;
  return {c.x - ex, c.y - ey, c.x + ex, c.y + ey};
}

float RoundRect::sdf(Vec2 p) const {
  Vec2 q = rotate(p - c, -angle);
  // Capping the corner radius at the half sizes keeps the inner box, hw - r by hh - r, from
  // turning negative.
  const float r = std::min({radius, hw, hh});
  const Vec2 d{std::fabs(q.x) - (hw - r), std::fabs(q.y) - (hh - r)};
  const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  // The first term counts only outside the inner box, the second only inside it. With hw 10, hh 5
  // and r 2 the centre gives 0 - 3 - 2 = -5.
  return length(outside) + std::min(std::max(d.x, d.y), 0.0f) - r;
}

Box RoundRect::bounds() const {
  if (angle == 0) return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
  const float r = std::sqrt(hw * hw + hh * hh);
  return {c.x - r, c.y - r, c.x + r, c.y + r};
}

float Polygon::sdf(Vec2 p) const {
  const std::size_t n = pts.size();
  // Too few points enclose nothing; the huge distance makes the coverage zero.
  if (n < 3) return 1e9f;
  float d = 1e30f;
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = pts[i], b = pts[j];
    d = std::min(d, segmentDistance(p, a, b));
    // Counts the edges crossed by a ray running right from p. The uneven comparison counts a
    // shared vertex once where the outline passes through the ray's height, and it skips
    // horizontal edges, whose division would be by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside ? -d : d;
}

Box Polygon::bounds() const { return pointsBounds(pts); }

float Stroke::sdf(Vec2 p) const {
  const std::size_t n = pts.size();
  if (n == 0) return 1e9f;
  // Starting from the first point's distance makes a stroke of one point a round dot.
  float d = length(p - pts[0]);
  for (std::size_t i = 1; i < n; ++i) d = std::min(d, segmentDistance(p, pts[i - 1], pts[i]));
  if (closed && n > 2) d = std::min(d, segmentDistance(p, pts[n - 1], pts[0]));
  return d - width * 0.5f;
}

Box Stroke::bounds() const { return pointsBounds(pts).grow(width * 0.5f + 1); }

// ---- paths ----

void quadTo(std::vector<Vec2>& out, Vec2 p0, Vec2 c, Vec2 p1, int n) {
  // Begins at 1 because the caller supplies p0 itself, so joined curves do not repeat a point; the
  // last step has t = 1 and lands on p1.
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, u = 1 - t;
    out.push_back(p0 * (u * u) + c * (2 * u * t) + p1 * (t * t));
  }
}

void cubicTo(std::vector<Vec2>& out, Vec2 p0, Vec2 c0, Vec2 c1, Vec2 p1, int n) {
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, u = 1 - t;
    out.push_back(p0 * (u * u * u) + c0 * (3 * u * u * t) + c1 * (3 * u * t * t) +
                  p1 * (t * t * t));
  }
}

Polygon star(Vec2 c, float outer, float inner, int points, float angle) {
  Polygon p;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    // The quarter turn back puts vertex 0 at the top, as y points down. Five points give ten
    // vertices, 36 degrees apart, on alternating radii.
    const float a = angle - kPi / 2 + kPi * static_cast<float>(i) / points;
    p.pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return p;
}

Polygon heart(Vec2 c, float r) {
  Polygon p;
  const Vec2 top{c.x, c.y - r * 0.45f}, bottom{c.x, c.y + r * 0.95f};
  p.pts.push_back(top);
  cubicTo(p.pts, top, {c.x + r * 0.15f, c.y - r * 1.15f}, {c.x + r * 1.35f, c.y - r * 0.7f},
          {c.x + r * 0.95f, c.y + r * 0.05f});
  quadTo(p.pts, p.pts.back(), {c.x + r * 0.6f, c.y + r * 0.55f}, bottom);
  quadTo(p.pts, bottom, {c.x - r * 0.6f, c.y + r * 0.55f}, {c.x - r * 0.95f, c.y + r * 0.05f});
  cubicTo(p.pts, p.pts.back(), {c.x - r * 1.35f, c.y - r * 0.7f},
          {c.x - r * 0.15f, c.y - r * 1.15f}, top);
  // The last curve ends on the starting point, and Polygon closes itself, so the duplicate is
  // dropped.
  p.pts.pop_back();
  return p;
}

std::vector<Vec2> arc(Vec2 c, float rx, float ry, float a0, float a1, int n) {
  std::vector<Vec2> out;
  // Yields n + 1 points including both ends; n must be at least 1 because it is the divisor.
  for (int i = 0; i <= n; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / n;
    out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return out;
}

std::vector<Vec2> mirrored(const std::vector<Vec2>& pts, float axis) {
  std::vector<Vec2> out;
  out.reserve(pts.size());
  for (Vec2 p : pts) out.push_back({2 * axis - p.x, p.y});
  return out;
}

// ---- canvas ----

Canvas::Canvas(int width, int height, float scale, float offsetX, float offsetY)
    : width_(width),
      height_(height),
      scale_(scale),
      ox_(offsetX),
      oy_(offsetY),
      px_(static_cast<std::size_t>(width) * height * 4, 0.0f),
      dx0_(width),
      dy0_(height),
      dx1_(0),
      dy1_(0) {}

// The rectangle starts inverted (width, height, 0, 0), so the first call sets it whole and an
// untouched canvas gives empty loops. The right and bottom edges are exclusive.
void Canvas::touch(int x0, int y0, int x1, int y1) {
  dx0_ = std::min(dx0_, x0);
  dy0_ = std::min(dy0_, y0);
  dx1_ = std::max(dx1_, x1);
  dy1_ = std::max(dy1_, y1);
}

// Takes a straight colour and premultiplies it here: white at alpha 0.5 over an empty pixel stores
// 0.5 in all four channels. There is no range check; x and y must lie on the canvas, which fill()
// ensures by clipping its box.
void Canvas::blend(int x, int y, Color c, float cover) {
  float* d = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const float a = std::clamp(c.a, 0.0f, 1.0f) * cover;
  const float keep = 1 - a;
  d[0] = c.r * a + d[0] * keep;
  d[1] = c.g * a + d[1] * keep;
  d[2] = c.b * a + d[2] * keep;
  d[3] = a + d[3] * keep;
}

void Canvas::fillAll(const Paint& paint) {
  // Undoes the scale and offset to find the canvas centre, and reaches two device pixels past each
  // edge so that border pixels are fully covered.
  fill(RoundRect{{(width_ * 0.5f - ox_) / scale_, (height_ * 0.5f - oy_) / scale_},
                 (width_ * 0.5f + 2) / scale_,
                 (height_ * 0.5f + 2) / scale_},
       paint);
}

void Canvas::drawOver(const Canvas& top) {
  // A canvas of another size, or one with nothing drawn, is ignored without a message.
  if (top.width_ != width_ || top.height_ != height_ || top.dx0_ >= top.dx1_) return;
  touch(top.dx0_, top.dy0_, top.dx1_, top.dy1_);
  for (int y = top.dy0_; y < top.dy1_; ++y) {
    for (int x = top.dx0_; x < top.dx1_; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
      const float keep = 1 - top.px_[i + 3];
      for (int k = 0; k < 4; ++k) px_[i + k] = top.px_[i + k] + px_[i + k] * keep;
    }
  }
}

engine::Image Canvas::toImage() const {
  engine::Image img(width_, height_);
  for (int y = dy0_; y < dy1_; ++y) {
    for (int x = dx0_; x < dx1_; ++x) {
      const float* s = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      std::uint8_t* d = img.pixel(x, y);
      const std::uint8_t alpha = toByte(s[3]);
      // Also protects the division below, since a zero alpha has no colour to recover.
      if (alpha == 0) continue;
      const float inv = 1.0f / s[3];
      d[0] = toByte(s[0] * inv);
      d[1] = toByte(s[1] * inv);
      d[2] = toByte(s[2] * inv);
      d[3] = alpha;
    }
  }
  return img;
}

// ---- random numbers ----

std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Uses the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
float Rng::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

float Rng::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

int Rng::pick(int n) {
  // For n of 1 or less no number is drawn, so the sequence does not advance.
  return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

}  // namespace content
