// The eyes, the face and what is worn on it.
#include <array>

#include "tools/content/parts_art_painters.h"

namespace content::painters {

namespace {

// The eye white's shape: round, almond, droopy, lifted or large.
Polygon eyeShape(const Figure& f, int side, int v) {
  // `v` picks the shape: 0 round, 1 almond, 2 droopy, 3 lifted, 4 large. y grows downwards, so the
  // lift of -14 raises the outer corner and 12 lowers it. Below 1, `round` flattens the curve near
  // the inner corner.
  const Vec2 e = f.eye(side);
  const float rx = f.eyeRx * (v == 4 ? 1.1f : 1.0f), ry = f.eyeRy * (v == 4 ? 1.2f : 1.0f);
  const float lift = v == 3 ? -14.0f : (v == 2 ? 12.0f : 0.0f);  // outer corner
  const float round = v == 0 || v == 4 ? 1.0f : 0.75f;
  Polygon p;
  const Vec2 inner{e.x - side * rx, e.y}, outer{e.x + side * rx, e.y + lift};
  p.pts.push_back(inner);
  // The points must run from the inner corner over the top to the outer corner and back
  // underneath, because paintEye takes the first half of them as the upper lid.
  cubicTo(p.pts, inner, {inner.x, e.y - ry * 1.3f * round}, {outer.x, e.y - ry * 1.3f}, outer);
  cubicTo(p.pts, outer, {outer.x, e.y + ry * 1.25f}, {inner.x, e.y + ry * 1.3f * round}, inner);
  // The second curve ends on the starting point, which the closed polygon already has.
  p.pts.pop_back();
  return p;
}

}  // namespace

// The first picture holds the white, lid and lashes; the second holds only iris, pupil and glint.
// Both need the same `v`, or the iris would be clipped to another eye shape.
void paintEye(Art& a, int side, bool second) {
  const Figure& f = a.f;
  const int v = a.variant(5);
  const Polygon white = eyeShape(f, side, v);
  const Vec2 e = f.eye(side);
  if (second) {  // iris and pupil, kept inside the eye white
    // The part's own stream is seeded with the slot, so it would give the two eyes different
    // irises. The shared one matches them when they have the same item number.
    Rng r = sharedRng(a.key, 7);
    const Color iris = hsv(r.uniform(), r.range(0.35f, 0.6f), r.range(0.75f, 0.95f));
    const float ir = f.eyeRy * (v == 4 ? 1.05f : 0.9f);
    const Vec2 c = e + Vec2{side * -4.0f, 4};
    a.solid(intersect(Ellipse{c, ir * 0.85f, ir}, white),
            Paint::radial(c, ir, shade(iris, 1.35f), shade(iris, 0.6f)));
    a.solid(intersect(Ellipse{c, ir * 0.42f, ir * 0.5f}, white), shade(iris, 0.25f));
    // The offset is not multiplied by `side`, so the glint sits up and to the right in both eyes.
    a.solid(Ellipse{c + Vec2{ir * 0.3f, -ir * 0.4f}, ir * 0.2f, ir * 0.2f}, kWhite.withAlpha(0.9f));
    return;
  }
  const Color ink{0.28f, 0.24f, 0.27f, 1};
  a.solid(white, Color{0.99f, 0.99f, 1, 1});
  a.solid(outline(white, 3), ink.withAlpha(0.6f));
  // The upper lid: the top half of the outline, thick, with lashes at the outer corner.
  std::vector<Vec2> lid(white.pts.begin(),
                        white.pts.begin() + static_cast<long>(white.pts.size() / 2) + 1);
  // If each curve adds 16 points, the polygon has 32 after the last is dropped, and the lid takes
  // the first 17. Its last point is then the outer corner, where the lashes start.
  a.line(lid, v == 4 ? 12.0f : 9.0f, ink);
  const Vec2 outer = lid.back();
  // The almond eye gets one lash, the others two. The second starts 6 nearer the nose and ends 8
  // higher than the first.
  for (int i = 0; i < (v == 1 ? 1 : 2); ++i) {
    a.line(
        {outer + Vec2{side * -6.0f * i, -4}, outer + Vec2{side * (20.0f - 6 * i), -18.0f - 8 * i}},
        6, ink);
  }
  if (v == 4) {
    for (int i = 0; i < 3; ++i) {
      const Vec2 p = e + Vec2{side * (f.eyeRx * (0.1f + 0.3f * i)), f.eyeRy * 1.15f};
      a.line({p, p + Vec2{side * 6.0f, 12}}, 4, ink);
    }
  }
}

void paintHighlight(Art& a, int side) {
  const Figure& f = a.f;
  const Vec2 e = f.eye(side);
  // As with the iris glint, the offsets below ignore `side`, so both eyes seem lit from the same
  // direction.
  const Color w = kWhite.withAlpha(a.rng.range(0.8f, 0.95f));
  switch (a.variant(4)) {
    case 0:
      a.solid(Ellipse{e + Vec2{14, -14}, 15, 15}, w);
      a.solid(Ellipse{e + Vec2{-12, 14}, 7, 7}, w);
      break;
    case 1:
      a.solid(star(e + Vec2{12, -12}, 18, 5, 4), w);
      break;
    case 2:
      a.solid(Ellipse{e + Vec2{10, -12}, 20, 11, -0.5f}, w);
      break;
    default:
      a.solid(heart(e + Vec2{12, -12}, 14), w);
      a.solid(Ellipse{e + Vec2{-14, 12}, 5, 5}, w);
      break;
  }
}

void paintBrows(Art& a) {
  const Figure& f = a.f;
  const Color c = hairColour(a.key), ln = lineOf(c);
  const int v = a.variant(4);
  const float w = a.rng.range(9, 16);
  // A negative tilt raises the inner end of the brow and a positive one lowers it, while the outer
  // end moves the other way by 30% of that. The last entry only fills the table, since variant 3
  // skips the stroke.
  const float tilt = std::array<float, 4>{0, -12, 12, 0}[v];
  for (int side : {-1, 1}) {
    const Vec2 b{f.cx + side * f.eyeDx, f.browY};
    if (v == 3) {  // short round brows
      a.outlined(Ellipse{b + Vec2{side * -14.0f, 6}, 22, 12}, c, ln, 3);
      continue;
    }
    std::vector<Vec2> pts;
    const Vec2 in{b.x - side * 50, b.y + tilt}, out{b.x + side * 52, b.y - tilt * 0.3f + 6};
    pts.push_back(in);
    quadTo(pts, in, {b.x, b.y - 22}, out);
    a.line(pts, w + 5, ln);
    a.line(pts, w, c);
  }
}

void paintNose(Art& a) {
  const Figure& f = a.f;
  const Color c{0.86f, 0.68f, 0.64f, 1};
  const Vec2 n{f.cx, f.noseY};
  switch (a.variant(4)) {
    case 0:
      a.solid(Ellipse{n, 7, 5}, c);
      break;
    case 1:
      a.line({n + Vec2{-4, -24}, n + Vec2{8, 0}, n + Vec2{-4, 4}}, 5, c);
      break;
    case 2: {
      Polygon t;
      t.pts = {n + Vec2{0, -10}, n + Vec2{10, 8}, n + Vec2{-10, 8}};
      a.solid(t, c.withAlpha(0.8f));
      break;
    }
    default:
      a.solid(Ellipse{n + Vec2{-7, 0}, 4, 4}, c);
      a.solid(Ellipse{n + Vec2{7, 0}, 4, 4}, c);
      break;
  }
}

void paintMouth(Art& a) {
  const Figure& f = a.f;
  const Color ink{0.6f, 0.3f, 0.35f, 1}, inside{0.88f, 0.5f, 0.55f, 1}, tongue{1, 0.7f, 0.74f, 1};
  const Vec2 m{f.cx, f.mouthY};
  // The width is drawn before the switch, so each variant takes it from the stream, even the
  // little o and the cat mouth, which do not use it.
  const float w = a.rng.range(30, 46);
  switch (a.variant(6)) {
    case 0:  // smile
      a.line(arc(m + Vec2{0, -16}, w, 22, 0.25f, kPi - 0.25f), 6, ink);
      break;
    case 1: {  // open smile
      Polygon d;
      d.pts = {m + Vec2{-w, -8}, m + Vec2{w, -8}};
      // The control point at +46 pulls the lower lip down to +19, halfway between it and the
      // corners at -8. The curve ends on the first point, so that duplicate is dropped.
      quadTo(d.pts, d.pts.back(), m + Vec2{0, 46}, m + Vec2{-w, -8});
      d.pts.pop_back();
      a.solid(d, inside);
      // The tongue spans 8 to 36 below the centre, past the lip at 19, so it has to be clipped to
      // the mouth.
      a.solid(intersect(Ellipse{m + Vec2{0, 22}, w * 0.55f, 14}, d), tongue);
      a.solid(outline(d, 4), ink);
      break;
    }
    case 2:  // little o
      a.outlined(Ellipse{m, 13, 16}, inside, ink, 4);
      break;
    case 3:  // cat mouth
      // The arcs have radius 14 and centres 14 to each side, so their inner ends all but meet in
      // the middle.
      for (int s : {-1, 1}) a.line(arc(m + Vec2{s * 14.0f, -6}, 14, 12, 0.1f, kPi - 0.1f), 5, ink);
      break;
    case 4:  // grin with teeth
      a.outlined(RoundRect{m, w, 16, 14}, kWhite, ink, 4);
      a.line({m + Vec2{-w + 6, 0}, m + Vec2{w - 6, 0}}, 2, ink.withAlpha(0.5f));
      break;
    default:  // tongue out
      a.line(arc(m + Vec2{0, -14}, w * 0.8f, 16, 0.3f, kPi - 0.3f), 5, ink);
      a.outlined(Ellipse{m + Vec2{8, 12}, 14, 16}, tongue, ink, 3);
      break;
  }
}

void paintGlasses(Art& a) {
  const Figure& f = a.f;
  const Color c = pastel(a.rng), ln = lineOf(c);
  const int v = a.variant(5);
  // Lenses are sized from the eye: for character 1 they reach 70 by 62, more than the 59.4 by 48
  // of the large eye shape.
  const float rx = f.eyeRx + 16, ry = f.eyeRy + 22;
  for (int side : {-1, 1}) {
    const Vec2 e = f.eye(side) + Vec2{0, 4};
    switch (v) {
      case 0:
        a.solid(outline(Ellipse{e, rx, rx}, 9), ln);
        break;
      case 1:
        a.solid(outline(RoundRect{e, rx, ry, 18}, 9), ln);
        break;
      case 2:
        a.solid(heart(e, rx * 0.95f), c.withAlpha(0.35f));
        a.solid(outline(heart(e, rx * 0.95f), 8), ln);
        break;
      case 3:  // sunglasses
        a.solid(RoundRect{e, rx, ry, 26}, Color{0.25f, 0.25f, 0.3f, 0.55f});
        a.solid(outline(RoundRect{e, rx, ry, 26}, 8), ln);
        break;
      default:
        a.solid(star(e, rx * 1.1f, rx * 0.6f, 5), c.withAlpha(0.3f));
        a.solid(outline(star(e, rx * 1.1f, rx * 0.6f, 5), 7), ln);
        break;
    }
    a.line({f.eye(side) + Vec2{side * rx, 0}, f.ear(side) + Vec2{0, -30}}, 7, ln);
  }
  // The bridge spans the gap between the lenses: 88 - 70 leaves a radius of 18 for character 1.
  // Angles from 1.1 to 1.9 pi have a negative sine, so it arches upwards.
  a.line(arc({f.cx, f.eyeY + 4}, f.eyeDx - rx, 12, kPi * 1.1f, kPi * 1.9f, 8), 7, ln);
}

void paintEyeMask(Art& a) {
  const Figure& f = a.f;
  const Color c = pastel(a.rng), ln = lineOf(c);
  switch (a.variant(3)) {
    case 0: {  // masquerade
      Polygon m;
      const float w = f.eyeDx + f.eyeRx + 40;
      m.pts.push_back({f.cx - w, f.eyeY - 40});
      quadTo(m.pts, m.pts.back(), {f.cx, f.eyeY - 70}, {f.cx + w, f.eyeY - 40});
      quadTo(m.pts, m.pts.back(), {f.cx + w, f.eyeY + 60}, {f.cx + 20, f.eyeY + 40});
      // This curve is the notch over the nose. It rises from +40 to +30 in the middle, since a
      // quadratic curve goes only halfway to its control point.
      quadTo(m.pts, m.pts.back(), {f.cx, f.eyeY + 20}, {f.cx - 20, f.eyeY + 40});
      quadTo(m.pts, m.pts.back(), {f.cx - w, f.eyeY + 60}, {f.cx - w, f.eyeY - 40});
      m.pts.pop_back();
      // The holes are cut before outlining so that their rims belong to the shape being outlined.
      // They are 80% of the eye's size, so the mask overlaps the eye's edge.
      auto holes = subtract(subtract(m, Ellipse{f.eye(-1), f.eyeRx * 0.8f, f.eyeRy * 0.8f}),
                            Ellipse{f.eye(1), f.eyeRx * 0.8f, f.eyeRy * 0.8f});
      a.outlined(holes, c, ln);
      break;
    }
    case 1: {  // eye patch
      const Vec2 e = f.eye(1);
      // The strap runs through the eye's centre and is painted first, so the patch covers its
      // middle.
      a.line({{f.cx - f.headRx, f.eyeY - 70}, e, {f.cx + f.headRx, f.eyeY + 10}}, 8, ln);
      a.outlined(Ellipse{e, f.eyeRx + 12, f.eyeRy + 14}, c, ln);
      break;
    }
    default: {  // sleeping mask
      a.outlined(RoundRect{{f.cx, f.eyeY}, f.eyeDx + f.eyeRx + 30, f.eyeRy + 26, 40}, c, ln);
      for (int side : {-1, 1}) a.line(arc(f.eye(side), 36, 16, 0.2f, kPi - 0.2f), 6, ln);
      break;
    }
  }
}

void paintFaceDecoration(Art& a) {
  const Figure& f = a.f;
  const Color c = pastel(a.rng), ln = lineOf(c);
  const float cheekY = f.eyeY + 66;
  switch (a.variant(5)) {
    case 0:  // blush
      for (int s : {-1, 1}) {
        a.solid(Ellipse{{f.cx + s * (f.eyeDx + 18), cheekY}, 36, 18}, Color{1, 0.6f, 0.65f, 0.4f});
      }
      break;
    case 1:  // freckles
      for (int s : {-1, 1}) {
        for (int i = 0; i < 4; ++i) {
          // Each freckle takes fresh offsets from the stream, so the two cheeks are not mirror
          // images. For character 1 they lie 68 to 118 from the centre line.
          a.solid(
              Ellipse{{f.cx + s * (f.eyeDx + a.rng.range(-20, 30)), cheekY + a.rng.range(-14, 14)},
                      4,
                      4},
              Color{0.8f, 0.6f, 0.5f, 0.8f});
        }
      }
      break;
    case 2:  // star sticker
      a.outlined(star({f.cx + f.eyeDx + 30, cheekY}, 26, 12, 5), c, ln, 3);
      break;
    case 3:  // heart sticker
      a.outlined(heart({f.cx - f.eyeDx - 24, cheekY}, 22), c, ln, 3);
      break;
    default:  // plaster
      a.outlined(RoundRect{{f.cx + f.eyeDx + 20, cheekY + 4}, 38, 14, 10, 0.4f},
                 Color{1, 0.94f, 0.85f, 1}, ln, 3);
      break;
  }
}

void paintEarrings(Art& a) {
  const Figure& f = a.f;
  const Color c = pastel(a.rng), ln = lineOf(c);
  const int v = a.variant(5);
  for (int s : {-1, 1}) {
    // The ear in paintBody has half height 44, so a point 36 below its centre is just inside the
    // lower edge.
    const Vec2 lobe = f.ear(s) + Vec2{s * 6.0f, 36};
    switch (v) {
      case 0:
        a.outlined(Ellipse{lobe, 10, 10}, c, ln, 3);
        break;
      case 1:
        // The hoop's centre is 22 down and its half height is 22, so its top touches the lobe.
        a.solid(outline(Ellipse{lobe + Vec2{0, 22}, 20, 22}, 6), c);
        break;
      case 2:
        a.line({lobe, lobe + Vec2{0, 30}}, 3, ln);
        // The drop's top is at 44 - 16 = 28, just above the cord's end at 30, so no gap shows
        // between them.
        a.outlined(Ellipse{lobe + Vec2{0, 44}, 12, 16}, c, ln, 3);
        break;
      case 3:
        a.outlined(star(lobe + Vec2{0, 16}, 18, 8, 5), c, ln, 3);
        break;
      default:
        a.line({lobe, lobe + Vec2{0, 24}}, 3, ln);
        a.outlined(heart(lobe + Vec2{0, 38}, 14), c, ln, 3);
        break;
    }
  }
}

}  // namespace content::painters
