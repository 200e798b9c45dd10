// Hair and headwear.
#include <array>

#include "tools/content/parts_art_painters.h"

namespace content::painters {

namespace {

// A lock of hair: a tapered, curved shape from `root` (width w0) to `tip`, bending by
// `bend` (pixels to the side at the middle).
Polygon lock(Vec2 root, Vec2 tip, float w0, float bend) {
  // n is d turned by a quarter turn and scaled to length 1. As y grows downwards, a lock hanging
  // straight down has n = (-1, 0), so a positive bend pushes its middle towards smaller x.
  // Painters that serve both sides multiply the bend by side to mirror the curve.
  const Vec2 d = tip - root;
  // The floor of 1 keeps n finite when root and tip coincide; n is then zero and the shape shrinks
  // to the root point.
  const float len = std::max(length(d), 1.0f);
  const Vec2 n{-d.y / len, d.x / len};
  const Vec2 mid = root + d * 0.5f + n * bend;
  Polygon p;
  const Vec2 a = root + n * (w0 * 0.5f), b = root - n * (w0 * 0.5f);
  p.pts.push_back(a);
  quadTo(p.pts, a, mid + n * (w0 * 0.3f), tip);
  quadTo(p.pts, tip, mid - n * (w0 * 0.3f), b);
  p.pts.pop_back();
  return p;
}

}  // namespace

// Styles repeat every six items: item 1 is a bob, items 2 and 3 share the long outline, and item 7
// is a bob again. The colour is taken from the key, not from a.rng, so the random length of the
// long styles has no influence on it.
void paintBackHair(Art& a) {
  const Figure& f = a.f;
  const Color c = hairColour(a.key), ln = lineOf(c);
  const float rx = f.headRx + 34, ry = f.headRy + 30;
  const Vec2 hc{f.cx, f.headCy - 10};
  switch (a.variant(6)) {
    case 0:  // bob
      a.outlined(RoundRect{{f.cx, f.headCy + 40}, rx, ry + 30, rx * 0.9f}, c, ln);
      break;
    case 1:    // long and straight
    case 2: {  // long and wavy
      const bool wavy = a.variant(6) == 2;
      const float bottom = f.waistY + a.rng.range(-80, 40);
      Polygon p;
      p.pts = arc(hc, rx, ry, kPi, 2 * kPi, 24);
      p.pts.push_back({f.cx + rx + 10, f.headCy + 80});
      for (int i = 1; i <= 8; ++i) {
        // With t in eighths, sin(4 * pi * t) runs 1, 0, -1, 0 twice, so the wavy edge steps
        // through +22, 0, -22, 0. Another number of steps would sample the wave at other points
        // and change its look.
        const float t = i / 8.0f;
        const float wave = wavy ? std::sin(t * 4 * kPi) * 22 : 0;
        p.pts.push_back(
            {f.cx + rx + 20 + wave + t * 10, f.headCy + 80 + t * (bottom - f.headCy - 80)});
      }
      std::vector<Vec2> left;
      // Walks the right edge back up from the bottom and mirrors it about cx, waves included. The
      // limit of 79 lets in the point at headCy + 80 and stops at the arc, which lies above it.
      for (auto it = p.pts.rbegin(); it != p.pts.rend() && it->y > f.headCy + 79; ++it) {
        left.push_back({2 * f.cx - it->x, it->y});
      }
      // left.front() mirrors the lowest right point, so this curve closes the bottom and the left
      // edge then climbs back to the arc. left is empty only if the bottom lies above the limit,
      // and the curve then ends where it starts.
      quadTo(p.pts, p.pts.back(), {f.cx, bottom + 30}, left.empty() ? p.pts.back() : left.front());
      for (Vec2 q : left) p.pts.push_back(q);
      a.outlined(p, c, ln);
      break;
    }
    case 3: {  // ponytail
      a.outlined(Ellipse{hc, rx, ry}, c, ln);
      a.outlined(
          lock({f.cx + rx - 40, f.headCy - 60}, {f.cx + rx + 90, f.shoulderY + 200}, 150, 60), c,
          ln);
      break;
    }
    case 4:  // twin buns
      // The buns come first so that the head's hair hides whatever part of them it overlaps.
      for (int side : {-1, 1}) {
        a.outlined(Ellipse{{f.cx + side * (rx - 40), f.top() - 20}, 70, 66}, c, ln);
      }
      a.outlined(Ellipse{hc, rx, ry}, c, ln);
      break;
    default:  // short
      a.outlined(Ellipse{hc, rx - 10, ry - 12}, c, ln);
      break;
  }
}

// The hair is one closed polygon: the arc passes over the head from left to right, then the fringe
// is walked from right to left, back to where the arc began. Walking the fringe the other way
// would make the outline cross itself.
void paintFrontHair(Art& a) {
  const Figure& f = a.f;
  const Color c = hairColour(a.key), ln = lineOf(c);
  const int locks = 3 + a.variant(5);
  const float rx = f.headRx + 16, ry = f.headRy + 18;
  const Vec2 hc{f.cx, f.headCy};
  Polygon p;
  p.pts = arc(hc, rx, ry, kPi * 1.05f, kPi * 1.95f, 28);
  const float fringeY = f.browY + a.rng.range(-25, 10);
  // These are the x positions of the arc's two ends, so the angles must stay equal to those given
  // to arc() above.
  const float x0 = f.cx + rx * std::cos(kPi * 1.95f), x1 = f.cx + rx * std::cos(kPi * 1.05f);
  const float part = a.rng.range(-0.3f, 0.3f);
  for (int i = 0; i <= locks; ++i) {  // scalloped lower edge, right to left
    const float t = static_cast<float>(i) / locks;
    const float x = x0 + (x1 - x0) * t;
    // The fringe hangs lowest near t = 0.5 + part and rises towards both sides. With part = 0 it
    // is at fringeY + 10 in the middle and at fringeY - 35 at either end.
    const float y = fringeY + std::sin(t * kPi) * 10 - std::fabs(t - 0.5f - part) * 70;
    if (i > 0) {
      // Half a step back to the right is the middle between the previous tip and this one; the
      // point there, 50 pixels higher, cuts the notch between two locks.
      const float xm = x + (x0 - x1) / locks * 0.5f;
      p.pts.push_back({xm, y - 50});
    }
    p.pts.push_back({x, y});
  }
  a.outlined(p, c, ln);
  for (int i = 1; i < locks; ++i) {  // strands
    const float t = static_cast<float>(i) / locks;
    const float x = x0 + (x1 - x0) * t;
    a.line({{f.cx + (x - f.cx) * 0.4f, f.top() + 20}, {x, fringeY - 40}}, 4, ln.withAlpha(0.6f));
  }
  a.solid(Ellipse{{f.cx - 70, f.top() + 60}, 60, 16, -0.3f}, kWhite.withAlpha(0.45f));  // shine
}

// side is -1 for smaller x and 1 for larger x. The length and the sideways lean are both drawn
// before the switch, so the twin tail uses up a random number for tip although it sets its own end
// point.
void paintSideHair(Art& a, int side) {
  const Figure& f = a.f;
  const Color c = hairColour(a.key), ln = lineOf(c);
  const Vec2 root{f.cx + side * (f.headRx - 10), f.headCy - 30};
  const int v = a.variant(5);
  const float len = std::array<float, 5>{300, 520, 700, 420, 230}[v] + a.rng.range(-30, 30);
  const Vec2 tip = root + Vec2{side * a.rng.range(10, 50), len};
  switch (v) {
    case 2: {  // braid
      for (int i = 0; i < 7; ++i) {
        const Vec2 p = root + (tip - root) * (i / 6.0f);
        a.outlined(Ellipse{p, 38 - i * 2.0f, 48}, c, ln);
      }
      a.outlined(Ellipse{tip + Vec2{0, 30}, 20, 14}, pastel(a.rng), ln, 3);
      break;
    }
    case 3: {  // twin tail tied outside
      const Vec2 tie = root + Vec2{side * 40.0f, 10};
      a.outlined(lock(tie, tie + Vec2{side * 110.0f, len}, 120, side * -60.0f), c, ln);
      a.outlined(Ellipse{tie, 24, 20}, pastel(a.rng), ln, 3);
      break;
    }
    default:
      a.outlined(lock(root, tip, 90, side * (v == 1 ? 30.0f : -20.0f)), c, ln);
      // Stops at four fifths of the way to the tip, because the lock narrows to a point there.
      a.line({root + Vec2{0, 40}, tip + (root - tip) * 0.2f}, 4, ln.withAlpha(0.55f));
      break;
  }
}

void paintFringe(Art& a, int side) {
  const Figure& f = a.f;
  const Color c = hairColour(a.key), ln = lineOf(c);
  const int strands = 1 + a.variant(3);
  for (int i = 0; i < strands; ++i) {
    // Braces evaluate their elements from left to right, so in tip the draw for x comes before the
    // one for y. As plain function arguments their order would be unspecified, and the same seed
    // could give another picture.
    const Vec2 root{f.cx + side * (40.0f + i * 45), f.top() + 50 + i * 12.0f};
    const Vec2 tip{f.cx + side * (110.0f + i * 40 + a.rng.range(-10, 20)),
                   f.browY + a.rng.range(10, 60)};
    a.outlined(lock(root, tip, 70, side * a.rng.range(-40, 20)), c, ln);
  }
}

void paintHeadwear(Art& a) {
  const Figure& f = a.f;
  const Color c = pastel(a.rng), ln = lineOf(c);
  const float top = f.top();
  switch (a.variant(6)) {
    case 0:  // bow on one side
      for (int s : {-1, 1}) {
        Polygon w;
        const Vec2 k{f.cx + 120, top + 30};
        w.pts = {k, {k.x + s * 90, k.y - 50}, {k.x + s * 90, k.y + 50}};
        a.outlined(w, c, ln);
      }
      // The knot is painted last to cover the point k where the two triangles meet.
      a.outlined(Ellipse{{f.cx + 120, top + 30}, 24, 26}, shade(c, 0.9f), ln);
      break;
    case 1:  // beret
      a.outlined(Ellipse{{f.cx + 20, top + 10}, f.headRx * 0.95f, 70, -0.12f}, c, ln);
      a.outlined(Ellipse{{f.cx + 30, top - 58}, 14, 14}, c, ln);
      break;
    case 2: {  // crown
      Polygon cr;
      // The side spikes reach top - 60, the middle one top - 90, and the valleys stop at top - 30.
      // That leaves a band 50 pixels high down to y0, which holds the jewels of radius 12.
      const float w = 120, y0 = top + 20, y1 = top - 90;
      cr.pts = {{f.cx - w, y0}, {f.cx - w, y1 + 30},        {f.cx - w * 0.5f, y0 - 50},
                {f.cx, y1},     {f.cx + w * 0.5f, y0 - 50}, {f.cx + w, y1 + 30},
                {f.cx + w, y0}};
      a.outlined(cr, c, ln);
      for (float x : {f.cx - w * 0.5f, f.cx, f.cx + w * 0.5f}) {
        a.outlined(Ellipse{{x, y0 - 18}, 12, 12}, pastel(a.rng), ln, 3);
      }
      break;
    }
    case 3:  // animal ears on a band
      for (int s : {-1, 1}) {
        Polygon ear;
        const float x = f.cx + s * 130;
        ear.pts = {{x - 60, top + 60}, {x + s * 20, top - 120}, {x + 60, top + 60}};
        a.outlined(ear, c, ln);
        Polygon in;
        in.pts = {{x - 30, top + 50}, {x + s * 14, top - 70}, {x + 30, top + 50}};
        a.solid(in, Color{1, 0.82f, 0.85f, 1});
      }
      // The band follows the ears so that it runs over them where they meet the head.
      a.line(arc({f.cx, f.headCy}, f.headRx + 6, f.headRy + 6, kPi * 1.15f, kPi * 1.85f), 18, c);
      break;
    case 4:  // flower crown
      for (const Vec2& p :
           arc({f.cx, f.headCy}, f.headRx + 10, f.headRy + 10, kPi * 1.1f, kPi * 1.9f, 8)) {
        const Color petal = pastel(a.rng);
        a.outlined(Ellipse{p, 30, 30}, petal, lineOf(petal), 3);
        a.solid(Ellipse{p, 10, 10}, Color{1, 0.95f, 0.65f, 1});
      }
      break;
    default: {  // pointed hat with a brim
      Polygon hat;
      hat.pts = {{f.cx - 130, top + 20}, {f.cx + 40, top - 300}, {f.cx + 130, top + 20}};
      a.outlined(hat, c, ln);
      // Painted after the cone, whose straight base at top + 20 it hides.
      a.outlined(Ellipse{{f.cx, top + 24}, f.headRx + 60, 36}, shade(c, 0.92f), ln);
      a.outlined(star({f.cx + 10, top - 90}, 26, 11, 5), kWhite, ln, 3);
      break;
    }
  }
}

}  // namespace content::painters
