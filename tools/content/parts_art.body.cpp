// The body and hands, the clothes, and what is worn on the body: ties, necklaces and what
// goes on the back (wings, a backpack, a cape).
#include "tools/content/parts_art_painters.h"

namespace content::painters {

namespace {

// The torso from the shoulders down to bottomY; `hem` (left to right, optional) closes
// it at the bottom instead of a straight edge.
Polygon torso(const Figure& f, float widen, float bottomY, const std::vector<Vec2>& hem = {}) {
  // The left side is built from the neck down and mirrored to make the right one, so both always
  // match. `widen` scales only the half widths at shoulder, waist and hip; the heights and the
  // neck opening stay put.
  std::vector<Vec2> left;
  const float sw = f.shoulderHw * widen, ww = f.waistHw * widen, hw = f.hipHw * widen;
  left.push_back({f.cx - 50, f.shoulderY - 18});
  quadTo(left, left.back(), {f.cx - sw + 10, f.shoulderY - 16}, {f.cx - sw, f.shoulderY + 40});
  cubicTo(left, left.back(), {f.cx - sw + 10, f.shoulderY + 150}, {f.cx - ww, f.waistY - 90},
          {f.cx - ww, f.waistY});
  quadTo(left, left.back(), {f.cx - hw, f.hipY - 40}, {f.cx - hw, bottomY});
  Polygon p;
  p.pts = left;
  // The outline runs down the left side, along the hem and up the right side, which is why the
  // mirrored points go in reversed. A hem given right to left would make the outline cross itself.
  p.pts.insert(p.pts.end(), hem.begin(), hem.end());
  std::vector<Vec2> right = mirrored(left, f.cx);
  for (auto it = right.rbegin(); it != right.rend(); ++it) p.pts.push_back(*it);
  return p;
}

}  // namespace

// Paints legs, torso, arms, neck, ears and head in that order, so that each joint is hidden by a
// later shape. Variant 0 is plain; the others add one small detail each.
void paintBody(Art& a) {
  const Figure& f = a.f;
  // skinTone seeds a generator of its own from the character alone, so it does not advance a.rng
  // and gives the same tone as the hands in paintHand.
  const Color sk = skinTone(a.key), ln = lineOf(sk);
  const float widen = a.rng.range(0.94f, 1.06f);
  const int v = a.variant(5);
  for (int side : {-1, 1}) {  // legs and shoes
    // For character 1, hipY 1300 and footY 1830 give a leg from 1280 to 1790. Its top lies 60
    // above the torso's lower edge at 1340, and the shoe, centred at 1800 with half height 30,
    // ends exactly on footY.
    const float legTop = f.hipY - 20, legBottom = f.footY - 40;
    a.outlined(
        RoundRect{
            {f.cx + side * 62 * widen, (legTop + legBottom) / 2}, 44, (legBottom - legTop) / 2, 40},
        sk, ln);
    const Color shoe = pale(a.rng);
    a.outlined(Ellipse{{f.cx + side * 74 * widen, f.footY - 30}, 64, 30}, shoe, lineOf(shoe));
    if (v == 1) a.line(arc({f.cx + side * 62 * widen, f.kneeY}, 18, 8, 0.2f, kPi - 0.2f), 4, ln);
  }
  const Polygon body = torso(f, widen, f.hipY + 40);
  a.outlined(body, sk, ln);
  for (int side : {-1, 1}) {  // arms and mitten hands
    std::vector<Vec2> arm{f.shoulder(side), f.elbow(side), f.hand(side)};
    // Two strokes along the same path make an outlined limb: the wider dark one stays visible as a
    // rim around the skin one, so it has to come first.
    a.line(arm, 66, ln);
    a.line(arm, 56, sk);
    a.outlined(Ellipse{f.hand(side), 36, 40}, sk, ln);
  }
  if (v == 2) a.solid(Ellipse{{f.cx, f.waistY + 10}, 5, 8}, ln);
  if (v == 3) {
    for (int side : {-1, 1}) {
      a.line({{f.cx + side * 30, f.shoulderY + 20}, {f.cx + side * 95, f.shoulderY + 32}}, 4,
             ln.withAlpha(0.6f));
    }
  }
  // The neck spans chinY - 35 to chinY + 85. The shoulder line is at chinY + 75, so the lower end
  // overlaps the torso, and the head painted later covers the upper end.
  a.outlined(RoundRect{{f.cx, f.chinY + 25}, 42, 60, 20}, sk, ln);
  for (int side : {-1, 1}) {
    a.outlined(Ellipse{f.ear(side), 32, 44}, sk, ln);
    a.solid(Ellipse{f.ear(side) + Vec2{side * 4.0f, 0}, 14, 22}, shade(sk, 0.93f));
  }
  a.outlined(Ellipse{{f.cx, f.headCy}, f.headRx, f.headRy}, sk, ln);
  if (v == 4) {  // rosy cheeks drawn into the skin
    for (int side : {-1, 1}) {
      a.solid(Ellipse{{f.cx + side * (f.eyeDx + 20), f.eyeY + 62}, 34, 18},
              Color{1, 0.75f, 0.78f, 0.35f});
    }
  }
}

// Sleeves go down first, the torso piece then covers their shoulder ends, and the variant's
// details come last. Variants 1 and 4 are dresses, 2 and 5 have long sleeves.
void paintClothes(Art& a) {
  const Figure& f = a.f;
  const Color c = pastel(a.rng), ln = lineOf(c), detail = shade(c, 0.86f);
  const int v = a.variant(6);
  const bool dress = v == 1 || v == 4;
  const float bottom = dress ? f.kneeY - 20 : f.hipY + 30;
  std::vector<Vec2> hem;
  if (dress) {  // flared skirt with a curved hem
    // For character 1 the torso sides stop at hipY 1300, about 155 from the centre, and the hem
    // starts at 1530, 217.5 from it; the straight join between them is the flare. The control
    // point lies 40 lower, which makes the hem sag by 20 in the middle.
    const float w = f.hipHw * 1.5f;
    hem.push_back({f.cx - w, bottom});
    quadTo(hem, hem.back(), {f.cx, bottom + 40}, {f.cx + w, bottom});
  }
  // 1.07 is just above 1.06, the most that paintBody widens the torso, so the garment covers the
  // skin at the sides whatever width the body drew.
  const Polygon shirt = torso(f, 1.07f, dress ? f.hipY : bottom, hem);
  for (int side : {-1, 1}) {  // sleeves over the upper arms
    const Vec2 s = f.shoulder(side), e = f.elbow(side);
    const bool longSleeve = v == 2 || v == 5;
    // A short sleeve stops 55% of the way to the elbow. A long one bends at the elbow and stops a
    // quarter of the forearm short of the hand.
    std::vector<Vec2> sleeve{s + Vec2{side * -10.0f, -8}, longSleeve ? e : s + (e - s) * 0.55f};
    if (longSleeve) sleeve.push_back(f.hand(side) + (e - f.hand(side)) * 0.25f);
    // Both strokes are 22 wider than the matching arm strokes in paintBody, so the sleeve hides
    // the arm beneath it.
    a.line(sleeve, 88, ln);
    a.line(sleeve, 78, c);
  }
  a.outlined(shirt, c, ln);
  switch (v) {
    case 0:  // round neck and a pocket
      a.line(arc({f.cx, f.shoulderY - 14}, 55, 34, 0.15f, kPi - 0.15f), 9, detail);
      a.outlined(RoundRect{{f.cx + 70, f.shoulderY + 150}, 34, 30, 8}, detail, ln, 3);
      break;
    case 1:  // dress with a waist ribbon
      a.outlined(RoundRect{{f.cx, f.waistY + 8}, f.waistHw * 1.12f, 16, 8}, detail, ln, 3);
      a.outlined(heart({f.cx, f.waistY + 4}, 26), detail, ln, 3);
      break;
    case 2:  // hoodie: hood behind the neck, kangaroo pocket, strings
      a.outlined(Ellipse{{f.cx, f.shoulderY - 6}, 92, 34}, detail, ln, 4);
      a.outlined(RoundRect{{f.cx, f.waistY + 40}, 90, 46, 22}, detail, ln, 3);
      for (int side : {-1, 1})
        a.line({{f.cx + side * 22.0f, f.shoulderY}, {f.cx + side * 26.0f, f.shoulderY + 110}}, 5,
               ln);
      break;
    case 3: {  // sailor collar
      Polygon collar;
      collar.pts = {{f.cx - 120, f.shoulderY - 10},
                    {f.cx + 120, f.shoulderY - 10},
                    {f.cx + 40, f.shoulderY + 130},
                    {f.cx, f.shoulderY + 90},
                    {f.cx - 40, f.shoulderY + 130}};
      a.outlined(collar, kWhite, ln, 4);
      a.line({{f.cx - 100, f.shoulderY + 6}, {f.cx - 30, f.shoulderY + 100}}, 5, detail);
      a.line({{f.cx + 100, f.shoulderY + 6}, {f.cx + 30, f.shoulderY + 100}}, 5, detail);
      break;
    }
    case 4:  // dress with dots
      for (int i = 0; i < 14; ++i) {
        const Vec2 p{f.cx + a.rng.range(-f.hipHw * 1.1f, f.hipHw * 1.1f),
                     a.rng.range(f.waistY + 50, bottom - 40)};
        a.solid(Ellipse{p, 10, 10}, detail);
      }
      break;
    default:  // striped sweater
      // hipY is shoulderY + 440 for each figure, so the loop always gives seven stripes, at 70 to
      // 430 below the shoulder line.
      for (float y = f.shoulderY + 70; y < bottom - 20; y += 60) {
        // The band reaches 1.2 shoulder half widths to each side, wider than the sweater, so the
        // intersection is what ends it at the sweater's edge.
        a.solid(intersect(RoundRect{{f.cx, y}, f.shoulderHw * 1.2f, 12}, shirt), detail);
      }
      break;
  }
}

// The styles hang from `knot`, 4 above the shoulder line, and paint the knot last to hide where
// the pieces meet.
void paintTie(Art& a) {
  const Figure& f = a.f;
  const Color c = pastel(a.rng), ln = lineOf(c);
  const Vec2 knot{f.cx, f.shoulderY - 4};
  switch (a.variant(4)) {
    case 0: {  // necktie
      Polygon blade;
      blade.pts = {{f.cx - 14, knot.y + 16},
                   {f.cx + 14, knot.y + 16},
                   {f.cx + 34, knot.y + 230},
                   {f.cx, knot.y + 270},
                   {f.cx - 34, knot.y + 230}};
      a.outlined(blade, c, ln);
      a.line({{f.cx - 20, knot.y + 120}, {f.cx + 24, knot.y + 90}}, 6, shade(c, 0.85f));
      a.outlined(RoundRect{knot, 24, 20, 8}, c, ln);
      break;
    }
    case 1:    // bow tie
    case 2: {  // ribbon with tails
      for (int side : {-1, 1}) {
        Polygon wing;
        wing.pts = {knot, {knot.x + side * 70, knot.y - 34}, {knot.x + side * 70, knot.y + 34}};
        a.outlined(wing, c, ln);
        // The variant is asked for again here, so this shared case relies on getting the same
        // value as the switch did. Value 1 stays a plain bow, 2 adds a tail on each side.
        if (a.variant(4) == 2) {
          Polygon tail;
          tail.pts = {knot, {knot.x + side * 40, knot.y + 110}, {knot.x + side * 14, knot.y + 96}};
          a.outlined(tail, c, ln);
        }
      }
      a.outlined(Ellipse{knot, 18, 20}, shade(c, 0.9f), ln);
      break;
    }
    default: {  // cravat
      a.outlined(heart({f.cx, knot.y + 40}, 48), c, ln);
      a.outlined(Ellipse{knot, 26, 18}, shade(c, 0.9f), ln);
      break;
    }
  }
}

void paintNecklace(Art& a) {
  const Figure& f = a.f;
  const Color c = pastel(a.rng), ln = lineOf(c);
  // y grows downwards, so angles between 0 and pi trace the lower half of the ellipse and the
  // chain hangs down to chinY + 110.
  const std::vector<Vec2> chain = arc({f.cx, f.chinY + 30}, 58, 80, 0.15f, kPi - 0.15f, 20);
  const int v = a.variant(5);
  // Variants 1 and 3 put white beads on every second arc point in place of a line. Variant 3 has
  // no pendant; 1 and 4 share the oval one of the default case.
  if (v == 1 || v == 3) {
    for (std::size_t i = 0; i < chain.size(); i += 2)
      a.outlined(Ellipse{chain[i], 9, 9}, kWhite, ln, 2);
  } else {
    a.line(chain, 5, ln);
  }
  const Vec2 pend{f.cx, f.chinY + 126};
  switch (v) {
    case 0:
      a.outlined(heart(pend, 22), c, ln, 3);
      break;
    case 2:
      a.outlined(star(pend, 26, 12, 5), c, ln, 3);
      break;
    case 3:
      break;
    default:
      a.outlined(Ellipse{pend, 18, 22}, c, ln, 3);
      a.solid(Ellipse{pend + Vec2{-5, -7}, 5, 6}, kWhite.withAlpha(0.8f));
      break;
  }
}

void paintBackDecoration(Art& a) {
  const Figure& f = a.f;
  const Color c = pale(a.rng), ln = lineOf(c);
  const float y = f.shoulderY + 120;
  switch (a.variant(5)) {
    case 0:    // feathered wings
    case 1: {  // bat wings
      const bool bat = a.variant(5) == 1;
      for (int side : {-1, 1}) {
        Polygon w;
        w.pts.push_back({f.cx + side * 60.0f, y});
        const int n = 5;
        // The wing is a fan around a root 60 from the centre: six tips at angles -0.9 to 0.7, with
        // a notch halfway between neighbours. Negative angles point up, and the cosine stays
        // positive, so a wing never crosses to the other side.
        for (int i = 0; i <= n; ++i) {
          const float t = static_cast<float>(i) / n;
          const float ang = -0.9f + t * 1.6f;
          const float r = bat ? 380 : 360 - 60 * t;
          w.pts.push_back({f.cx + side * (60 + r * std::cos(ang)), y + r * std::sin(ang) * 0.8f});
          if (i < n) {
            // Bat tips stay at radius 380 with deep notches at 273.6. Feathered tips shrink from
            // 360 to 300 and their notches are shallow, the first at 324.
            const float am = ang + 0.16f, rm = bat ? r * 0.72f : r * 0.9f;
            w.pts.push_back({f.cx + side * (60 + rm * std::cos(am)), y + rm * std::sin(am) * 0.8f});
          }
        }
        a.outlined(w, c, ln);
      }
      break;
    }
    case 2:  // butterfly wings
      for (int side : {-1, 1}) {
        a.outlined(Ellipse{{f.cx + side * 200, y - 70}, 170, 120, side * 0.5f}, c, ln);
        a.outlined(Ellipse{{f.cx + side * 170, y + 130}, 120, 90, side * -0.4f}, c, ln);
        a.solid(Ellipse{{f.cx + side * 230, y - 80}, 50, 36}, shade(c, 0.9f));
      }
      break;
    case 3: {  // backpack
      // With shoulderHw 170 the bag reaches 190 to each side and its pockets 210, while the torso
      // reaches 180.2 at most, so both edges show when the body is painted over it.
      a.outlined(RoundRect{{f.cx, y + 60}, f.shoulderHw + 20, 200, 60}, c, ln);
      for (int side : {-1, 1}) {
        a.outlined(RoundRect{{f.cx + side * (f.shoulderHw + 10), y + 150}, 30, 70, 20},
                   shade(c, 0.9f), ln);
      }
      break;
    }
    default: {  // cape
      Polygon cape;
      cape.pts = {{f.cx - 110, f.shoulderY - 10},
                  {f.cx + 110, f.shoulderY - 10},
                  {f.cx + f.hipHw * 1.9f, f.kneeY + 60}};
      quadTo(cape.pts, cape.pts.back(), {f.cx, f.kneeY + 130},
             {f.cx - f.hipHw * 1.9f, f.kneeY + 60});
      a.outlined(cape, c, ln);
      break;
    }
  }
}

// Fingers are painted before the palm, which covers their roots, and a held object last, in front
// of the hand. Variants 3 to 5 hold something and show no fingers.
void paintHand(Art& a, int side) {
  const Figure& f = a.f;
  const Color sk = skinTone(a.key), ln = lineOf(sk), prop = pastel(a.rng);
  const Vec2 h = f.hand(side);
  const int v = a.variant(6);
  // Angle 0 points straight up and positive angles lean right: length 70 at angle 0 ends at h +
  // (0, -70).
  auto finger = [&](float angle, float len) {
    const Vec2 tip = h + Vec2{std::sin(angle) * len, -std::cos(angle) * len};
    a.line({h, tip}, 26, ln);
    a.line({h, tip}, 18, sk);
  };
  if (v == 0) {  // open palm
    // For side 1 the angles are -0.9, -0.48, -0.06, 0.36 and 0.78; the factor `side` mirrors this
    // uneven fan for the other hand.
    for (int i = 0; i < 5; ++i) finger(side * (-0.9f + 0.42f * i), 70);
  } else if (v == 1) {  // peace
    finger(-0.25f, 78);
    finger(0.25f, 78);
  } else if (v == 2) {  // thumb up
    finger(side * -0.1f, 72);
  }
  a.outlined(Ellipse{h, 42, 40}, sk, ln);
  switch (v) {
    case 3: {  // a flower
      const Vec2 top = h + Vec2{side * 30.0f, -190};
      a.line({h, top}, 8, Color{0.55f, 0.8f, 0.55f, 1});
      // Petals 60 degrees apart on radius 26 have centres 26 apart, less than two petal radii, so
      // they form a closed ring. The disc painted afterwards fills its middle.
      for (int i = 0; i < 6; ++i) {
        const float ang = i * kPi / 3;
        a.outlined(Ellipse{top + Vec2{std::cos(ang) * 26, std::sin(ang) * 26}, 20, 20}, prop,
                   lineOf(prop), 3);
      }
      a.outlined(Ellipse{top, 16, 16}, Color{1, 0.93f, 0.6f, 1}, lineOf(prop), 3);
      break;
    }
    case 4: {  // a heart balloon
      const Vec2 top = h + Vec2{side * 60.0f, -330};
      a.line({h, h + Vec2{side * 30.0f, -150}, top + Vec2{0, 60}}, 3, ln);
      a.outlined(heart(top, 60), prop, lineOf(prop));
      break;
    }
    case 5: {  // a star wand
      const Vec2 top = h + Vec2{side * 50.0f, -170};
      a.line({h + Vec2{side * -10.0f, 30}, top}, 10, lineOf(prop));
      a.outlined(star(top, 46, 20, 5), prop, lineOf(prop));
      break;
    }
    default:
      break;
  }
}

}  // namespace content::painters
