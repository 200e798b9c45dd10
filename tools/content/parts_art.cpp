#include "tools/content/parts_art.h"

#include <array>
#include <numbers>

namespace content {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kLine = 5;  // outline width in model pixels
const Color kInk{0.42f, 0.34f, 0.36f, 1};
const Color kWhite{1, 1, 1, 1};

// The figure of a character on the model canvas; every slot draws against it.
struct Figure {
  float cx = kModelWidth / 2.0f;
  float headCy, headRx, headRy;
  float eyeY, eyeDx, eyeRx, eyeRy;
  float browY, noseY, mouthY, chinY;
  float shoulderY, shoulderHw, waistY, waistHw, hipY, hipHw, kneeY, footY;
  float top() const { return headCy - headRy; }
  Vec2 eye(int side) const { return {cx + side * eyeDx, eyeY}; }
  Vec2 ear(int side) const { return {cx + side * (headRx - 6), eyeY + 22}; }
  Vec2 shoulder(int side) const { return {cx + side * (shoulderHw - 30), shoulderY + 30}; }
  Vec2 elbow(int side) const {
    return {cx + side * (shoulderHw + 34), (shoulderY + hand(side).y) * 0.5f + 10};
  }
  Vec2 hand(int side) const { return {cx + side * (shoulderHw + 58), waistY + 95}; }
};

Figure figure(int character) {
  const int i = std::clamp(character, 1, 5) - 1;
  constexpr std::array<float, 5> dy{0, 14, -8, 22, 6}, dRx{0, 12, -6, 16, -10},
      dRy{0, 8, -4, 12, -8}, dEye{0, 6, -4, 8, -2}, dEyeR{0, 6, -2, 8, 4},
      dShoulder{0, -8, 10, -12, 6};
  Figure f;
  f.headCy = 560 + dy[i];
  f.headRx = 200 + dRx[i];
  f.headRy = 225 + dRy[i];
  f.eyeY = f.headCy + 50;
  f.eyeDx = 88 + dEye[i];
  f.eyeRx = 54 + dEyeR[i];
  f.eyeRy = 40 + dEyeR[i];
  f.browY = f.eyeY - 80;
  f.noseY = f.eyeY + 72;
  f.mouthY = f.eyeY + 128;
  f.chinY = f.headCy + f.headRy;
  f.shoulderY = f.chinY + 75;
  f.shoulderHw = 170 + dShoulder[i];
  f.waistY = f.shoulderY + 320;
  f.waistHw = 112;
  f.hipY = f.waistY + 120;
  f.hipHw = 145;
  f.kneeY = f.hipY + 250;
  f.footY = 1830;
  return f;
}

std::uint64_t seedOf(const PartKey& k, std::uint64_t salt) {
  return (static_cast<std::uint64_t>(k.character) << 48) ^
         (static_cast<std::uint64_t>(k.slot) << 32) ^ static_cast<std::uint64_t>(k.item) ^
         (salt * 0x9E3779B97F4A7C15ull);
}

// Colours that must match across slots come from the character and item only: the hair
// pieces of one item number share a colour, both eyes an iris, every skin one tone.
Rng sharedRng(const PartKey& k, std::uint64_t salt) {
  return Rng(seedOf(PartKey{k.character, 0, salt == 3 ? 0 : k.item}, salt));
}

Color pastel(Rng& r) { return hsv(r.uniform(), r.range(0.1f, 0.32f), r.range(0.93f, 1.0f)); }
Color pale(Rng& r) { return hsv(r.uniform(), r.range(0.03f, 0.16f), r.range(0.95f, 1.0f)); }
Color skinTone(const PartKey& k) {
  Rng r = sharedRng(k, 3);
  return hsv(r.range(0.04f, 0.08f), r.range(0.06f, 0.15f), 1.0f);
}
Color hairColour(const PartKey& k) {
  Rng r = sharedRng(k, 5);
  return pale(r);
}
Color lineOf(Color c) { return mix(shade(c, 0.55f), kInk, 0.5f); }

// One picture being drawn: the canvas, the figure, the item's random numbers.
struct Art {
  Canvas& cv;
  const PartKey& key;
  Figure f;
  Rng rng;
  int variant(int n) const { return (key.item - 1) % n; }

  template <class S>
  void solid(const S& s, const Paint& p) {
    cv.fill(s, p);
  }
  template <class S>
  void outlined(const S& s, const Paint& p, Color line, float w = kLine) {
    cv.fill(s, p);
    cv.fill(outline(s, w), line);
  }
  void line(std::vector<Vec2> pts, float w, Color c) { cv.fill(Stroke{std::move(pts), w}, c); }
};

// A lock of hair: a tapered, curved shape from `root` (width w0) to `tip`, bending by
// `bend` (pixels to the side at the middle).
Polygon lock(Vec2 root, Vec2 tip, float w0, float bend) {
  const Vec2 d = tip - root;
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

// ---- body and clothes ----

// The torso from the shoulders down to bottomY; `hem` (left to right, optional) closes
// it at the bottom instead of a straight edge.
Polygon torso(const Figure& f, float widen, float bottomY, const std::vector<Vec2>& hem = {}) {
  std::vector<Vec2> left;
  const float sw = f.shoulderHw * widen, ww = f.waistHw * widen, hw = f.hipHw * widen;
  left.push_back({f.cx - 50, f.shoulderY - 18});
  quadTo(left, left.back(), {f.cx - sw + 10, f.shoulderY - 16}, {f.cx - sw, f.shoulderY + 40});
  cubicTo(left, left.back(), {f.cx - sw + 10, f.shoulderY + 150}, {f.cx - ww, f.waistY - 90},
          {f.cx - ww, f.waistY});
  quadTo(left, left.back(), {f.cx - hw, f.hipY - 40}, {f.cx - hw, bottomY});
  Polygon p;
  p.pts = left;
  p.pts.insert(p.pts.end(), hem.begin(), hem.end());
  std::vector<Vec2> right = mirrored(left, f.cx);
  for (auto it = right.rbegin(); it != right.rend(); ++it) p.pts.push_back(*it);
  return p;
}

void paintBody(Art& a) {
  const Figure& f = a.f;
  const Color sk = skinTone(a.key), ln = lineOf(sk);
  const float widen = a.rng.range(0.94f, 1.06f);
  const int v = a.variant(5);
  for (int side : {-1, 1}) {  // legs and shoes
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

void paintClothes(Art& a) {
  const Figure& f = a.f;
  const Color c = pastel(a.rng), ln = lineOf(c), detail = shade(c, 0.86f);
  const int v = a.variant(6);
  const bool dress = v == 1 || v == 4;
  const float bottom = dress ? f.kneeY - 20 : f.hipY + 30;
  std::vector<Vec2> hem;
  if (dress) {  // flared skirt with a curved hem
    const float w = f.hipHw * 1.5f;
    hem.push_back({f.cx - w, bottom});
    quadTo(hem, hem.back(), {f.cx, bottom + 40}, {f.cx + w, bottom});
  }
  const Polygon shirt = torso(f, 1.07f, dress ? f.hipY : bottom, hem);
  for (int side : {-1, 1}) {  // sleeves over the upper arms
    const Vec2 s = f.shoulder(side), e = f.elbow(side);
    const bool longSleeve = v == 2 || v == 5;
    std::vector<Vec2> sleeve{s + Vec2{side * -10.0f, -8}, longSleeve ? e : s + (e - s) * 0.55f};
    if (longSleeve) sleeve.push_back(f.hand(side) + (e - f.hand(side)) * 0.25f);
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
      for (float y = f.shoulderY + 70; y < bottom - 20; y += 60) {
        a.solid(intersect(RoundRect{{f.cx, y}, f.shoulderHw * 1.2f, 12}, shirt), detail);
      }
      break;
  }
}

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
  const std::vector<Vec2> chain = arc({f.cx, f.chinY + 30}, 58, 80, 0.15f, kPi - 0.15f, 20);
  const int v = a.variant(5);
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
        for (int i = 0; i <= n; ++i) {
          const float t = static_cast<float>(i) / n;
          const float ang = -0.9f + t * 1.6f;
          const float r = bat ? 380 : 360 - 60 * t;
          w.pts.push_back({f.cx + side * (60 + r * std::cos(ang)), y + r * std::sin(ang) * 0.8f});
          if (i < n) {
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

void paintHand(Art& a, int side) {
  const Figure& f = a.f;
  const Color sk = skinTone(a.key), ln = lineOf(sk), prop = pastel(a.rng);
  const Vec2 h = f.hand(side);
  const int v = a.variant(6);
  auto finger = [&](float angle, float len) {
    const Vec2 tip = h + Vec2{std::sin(angle) * len, -std::cos(angle) * len};
    a.line({h, tip}, 26, ln);
    a.line({h, tip}, 18, sk);
  };
  if (v == 0) {  // open palm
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

// ---- head ----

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
        const float t = i / 8.0f;
        const float wave = wavy ? std::sin(t * 4 * kPi) * 22 : 0;
        p.pts.push_back(
            {f.cx + rx + 20 + wave + t * 10, f.headCy + 80 + t * (bottom - f.headCy - 80)});
      }
      std::vector<Vec2> left;
      for (auto it = p.pts.rbegin(); it != p.pts.rend() && it->y > f.headCy + 79; ++it) {
        left.push_back({2 * f.cx - it->x, it->y});
      }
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

void paintFrontHair(Art& a) {
  const Figure& f = a.f;
  const Color c = hairColour(a.key), ln = lineOf(c);
  const int locks = 3 + a.variant(5);
  const float rx = f.headRx + 16, ry = f.headRy + 18;
  const Vec2 hc{f.cx, f.headCy};
  Polygon p;
  p.pts = arc(hc, rx, ry, kPi * 1.05f, kPi * 1.95f, 28);
  const float fringeY = f.browY + a.rng.range(-25, 10);
  const float x0 = f.cx + rx * std::cos(kPi * 1.95f), x1 = f.cx + rx * std::cos(kPi * 1.05f);
  const float part = a.rng.range(-0.3f, 0.3f);
  for (int i = 0; i <= locks; ++i) {  // scalloped lower edge, right to left
    const float t = static_cast<float>(i) / locks;
    const float x = x0 + (x1 - x0) * t;
    const float y = fringeY + std::sin(t * kPi) * 10 - std::fabs(t - 0.5f - part) * 70;
    if (i > 0) {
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
      a.line({root + Vec2{0, 40}, tip + (root - tip) * 0.2f}, 4, ln.withAlpha(0.55f));
      break;
  }
}

void paintFringe(Art& a, int side) {
  const Figure& f = a.f;
  const Color c = hairColour(a.key), ln = lineOf(c);
  const int strands = 1 + a.variant(3);
  for (int i = 0; i < strands; ++i) {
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
      a.outlined(Ellipse{{f.cx + 120, top + 30}, 24, 26}, shade(c, 0.9f), ln);
      break;
    case 1:  // beret
      a.outlined(Ellipse{{f.cx + 20, top + 10}, f.headRx * 0.95f, 70, -0.12f}, c, ln);
      a.outlined(Ellipse{{f.cx + 30, top - 58}, 14, 14}, c, ln);
      break;
    case 2: {  // crown
      Polygon cr;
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
      a.outlined(Ellipse{{f.cx, top + 24}, f.headRx + 60, 36}, shade(c, 0.92f), ln);
      a.outlined(star({f.cx + 10, top - 90}, 26, 11, 5), kWhite, ln, 3);
      break;
    }
  }
}

// The eye white's shape: round, almond, droopy, lifted or large.
Polygon eyeShape(const Figure& f, int side, int v) {
  const Vec2 e = f.eye(side);
  const float rx = f.eyeRx * (v == 4 ? 1.1f : 1.0f), ry = f.eyeRy * (v == 4 ? 1.2f : 1.0f);
  const float lift = v == 3 ? -14.0f : (v == 2 ? 12.0f : 0.0f);  // outer corner
  const float round = v == 0 || v == 4 ? 1.0f : 0.75f;
  Polygon p;
  const Vec2 inner{e.x - side * rx, e.y}, outer{e.x + side * rx, e.y + lift};
  p.pts.push_back(inner);
  cubicTo(p.pts, inner, {inner.x, e.y - ry * 1.3f * round}, {outer.x, e.y - ry * 1.3f}, outer);
  cubicTo(p.pts, outer, {outer.x, e.y + ry * 1.25f}, {inner.x, e.y + ry * 1.3f * round}, inner);
  p.pts.pop_back();
  return p;
}

void paintEye(Art& a, int side, bool second) {
  const Figure& f = a.f;
  const int v = a.variant(5);
  const Polygon white = eyeShape(f, side, v);
  const Vec2 e = f.eye(side);
  if (second) {  // iris and pupil, kept inside the eye white
    Rng r = sharedRng(a.key, 7);
    const Color iris = hsv(r.uniform(), r.range(0.35f, 0.6f), r.range(0.75f, 0.95f));
    const float ir = f.eyeRy * (v == 4 ? 1.05f : 0.9f);
    const Vec2 c = e + Vec2{side * -4.0f, 4};
    a.solid(intersect(Ellipse{c, ir * 0.85f, ir}, white),
            Paint::radial(c, ir, shade(iris, 1.35f), shade(iris, 0.6f)));
    a.solid(intersect(Ellipse{c, ir * 0.42f, ir * 0.5f}, white), shade(iris, 0.25f));
    a.solid(Ellipse{c + Vec2{ir * 0.3f, -ir * 0.4f}, ir * 0.2f, ir * 0.2f}, kWhite.withAlpha(0.9f));
    return;
  }
  const Color ink{0.28f, 0.24f, 0.27f, 1};
  a.solid(white, Color{0.99f, 0.99f, 1, 1});
  a.solid(outline(white, 3), ink.withAlpha(0.6f));
  // The upper lid: the top half of the outline, thick, with lashes at the outer corner.
  std::vector<Vec2> lid(white.pts.begin(),
                        white.pts.begin() + static_cast<long>(white.pts.size() / 2) + 1);
  a.line(lid, v == 4 ? 12.0f : 9.0f, ink);
  const Vec2 outer = lid.back();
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
  const float w = a.rng.range(30, 46);
  switch (a.variant(6)) {
    case 0:  // smile
      a.line(arc(m + Vec2{0, -16}, w, 22, 0.25f, kPi - 0.25f), 6, ink);
      break;
    case 1: {  // open smile
      Polygon d;
      d.pts = {m + Vec2{-w, -8}, m + Vec2{w, -8}};
      quadTo(d.pts, d.pts.back(), m + Vec2{0, 46}, m + Vec2{-w, -8});
      d.pts.pop_back();
      a.solid(d, inside);
      a.solid(intersect(Ellipse{m + Vec2{0, 22}, w * 0.55f, 14}, d), tongue);
      a.solid(outline(d, 4), ink);
      break;
    }
    case 2:  // little o
      a.outlined(Ellipse{m, 13, 16}, inside, ink, 4);
      break;
    case 3:  // cat mouth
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
      quadTo(m.pts, m.pts.back(), {f.cx, f.eyeY + 20}, {f.cx - 20, f.eyeY + 40});
      quadTo(m.pts, m.pts.back(), {f.cx - w, f.eyeY + 60}, {f.cx - w, f.eyeY - 40});
      m.pts.pop_back();
      auto holes = subtract(subtract(m, Ellipse{f.eye(-1), f.eyeRx * 0.8f, f.eyeRy * 0.8f}),
                            Ellipse{f.eye(1), f.eyeRx * 0.8f, f.eyeRy * 0.8f});
      a.outlined(holes, c, ln);
      break;
    }
    case 1: {  // eye patch
      const Vec2 e = f.eye(1);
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
    const Vec2 lobe = f.ear(s) + Vec2{s * 6.0f, 36};
    switch (v) {
      case 0:
        a.outlined(Ellipse{lobe, 10, 10}, c, ln, 3);
        break;
      case 1:
        a.solid(outline(Ellipse{lobe + Vec2{0, 22}, 20, 22}, 6), c);
        break;
      case 2:
        a.line({lobe, lobe + Vec2{0, 30}}, 3, ln);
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

// ---- scene ----

void paintDecoration(Art& a, bool second) {
  const Color c = pastel(a.rng), ln = lineOf(c);
  // Picture 1 gathers above and left of the figure, picture 2 below and right of it.
  const Vec2 centre = second ? Vec2{860, 1480} : Vec2{210, 560};
  const int v = a.variant(5);
  const int n = 4 + a.rng.pick(4);
  for (int i = 0; i < n; ++i) {
    const Vec2 p = centre + Vec2{a.rng.range(-130, 130), a.rng.range(-280, 280)};
    const float r = a.rng.range(22, 46);
    switch (v) {
      case 0:
        a.outlined(heart(p, r), c, ln, 4);
        break;
      case 1:
        a.outlined(star(p, r, r * 0.45f, 5, a.rng.range(-0.3f, 0.3f)), c, ln, 4);
        break;
      case 2:  // sparkles
        a.solid(star(p, r, r * 0.18f, 4), kWhite.withAlpha(0.9f));
        a.solid(outline(star(p, r, r * 0.18f, 4), 3), ln);
        break;
      case 3: {  // music notes
        a.outlined(Ellipse{p, r * 0.5f, r * 0.38f, -0.4f}, c, ln, 3);
        a.line(
            {p + Vec2{r * 0.45f, 0}, p + Vec2{r * 0.45f, -r * 1.6f}, p + Vec2{r * 1.1f, -r * 1.2f}},
            5, ln);
        break;
      }
      default:  // flowers
        for (int k = 0; k < 5; ++k) {
          const float ang = k * 2 * kPi / 5;
          a.outlined(
              Ellipse{p + Vec2{std::cos(ang), std::sin(ang)} * (r * 0.6f), r * 0.45f, r * 0.45f}, c,
              ln, 3);
        }
        a.solid(Ellipse{p, r * 0.3f, r * 0.3f}, Color{1, 0.92f, 0.6f, 1});
        break;
    }
  }
}

void paintBubble(Art& a, bool big) {
  const Figure& f = a.f;
  const Color fill = Color{1, 1, 1, 1}, ln{0.55f, 0.55f, 0.6f, 1};
  const Vec2 c = big ? Vec2{830, 230} : Vec2{240, 300};
  const float hw = big ? 200 : 140, hh = big ? 125 : 90;
  const Vec2 toward{f.cx + (big ? 120.0f : -120.0f), f.top() + 40};
  const int v = a.variant(4);
  // The tail first, so that the body covers its root.
  if (v != 3) {
    Polygon tail;
    const Vec2 d = toward - c;
    const Vec2 n = Vec2{-d.y, d.x} * (1.0f / std::max(length(d), 1.0f));
    tail.pts = {c + n * 34, c - n * 34, c + d * 0.8f};
    a.outlined(tail, fill, ln, 5);
  } else {  // thought bubble: trailing dots
    for (int i = 1; i <= 2; ++i) {
      const Vec2 p = c + (toward - c) * (0.45f + 0.25f * i);
      a.outlined(Ellipse{p, 22.0f - i * 6, 18.0f - i * 5}, fill, ln, 5);
    }
  }
  switch (v) {
    case 0:
      a.outlined(Ellipse{c, hw, hh}, fill, ln, 6);
      break;
    case 1:
      a.outlined(RoundRect{c, hw, hh, 44}, fill, ln, 6);
      break;
    case 2: {
      Polygon spiky = star(c, hw, hw * 0.84f, 14);
      for (Vec2& p : spiky.pts) p.y = c.y + (p.y - c.y) * hh / hw;
      a.outlined(spiky, fill, ln, 6);
      break;
    }
    default: {  // cloud
      Polygon cloud;
      const int bumps = 9;
      for (int i = 0; i < bumps * 6; ++i) {
        const float t = static_cast<float>(i) / (bumps * 6);
        const float ang = t * 2 * kPi;
        const float bump = 1 + 0.1f * std::fabs(std::sin(t * bumps * kPi));
        cloud.pts.push_back({c.x + std::cos(ang) * hw * bump, c.y + std::sin(ang) * hh * bump});
      }
      a.outlined(cloud, fill, ln, 6);
      break;
    }
  }
}

void paintBackgroundColour(Art& a) {
  a.cv.fillAll(hsv(a.rng.uniform(), a.rng.range(0.05f, 0.22f), a.rng.range(0.94f, 1.0f)));
}

void paintBackgroundGradient(Art& a) {
  const Color c = pastel(a.rng);
  const Color clear = c.withAlpha(0);
  switch (a.variant(4)) {
    case 0:
      a.cv.fillAll(Paint::linear({0, 0}, clear, {0, kModelHeight}, c.withAlpha(0.85f)));
      break;
    case 1:
      a.cv.fillAll(Paint::linear({0, 0}, c.withAlpha(0.8f), {kModelWidth, kModelHeight}, clear));
      break;
    case 2:
      a.cv.fillAll(Paint::radial({kModelWidth / 2.0f, 800}, 1100, kWhite.withAlpha(0.7f),
                                 c.withAlpha(0.8f)));
      break;
    default:  // horizon: sky above, floor below
      a.cv.fillAll(Paint::linear({0, 0}, c.withAlpha(0.6f), {0, 1300}, kWhite.withAlpha(0.2f)));
      a.solid(RoundRect{{kModelWidth / 2.0f, 1650}, kModelWidth, 280},
              shade(c, 0.92f).withAlpha(0.7f));
      break;
  }
}

void paintBackgroundTexture(Art& a) {
  const Color c = kWhite.withAlpha(a.rng.range(0.35f, 0.6f));
  const int v = a.variant(5);
  const float step = a.rng.range(110, 170);
  if (v == 1) {  // diagonal stripes
    for (float x = -kModelHeight; x < kModelWidth + kModelHeight; x += step) {
      a.line({{x, 0}, {x + kModelHeight * 0.6f, kModelHeight}}, step * 0.35f, c);
    }
    return;
  }
  int row = 0;
  for (float y = step * 0.5f; y < kModelHeight + step; y += step, ++row) {
    for (float x = (row % 2) * step * 0.5f; x < kModelWidth + step; x += step) {
      const Vec2 p{x, y};
      switch (v) {
        case 0:
          a.solid(Ellipse{p, step * 0.16f, step * 0.16f}, c);
          break;
        case 2:
          a.solid(heart(p, step * 0.18f), c);
          break;
        case 3:
          a.solid(star(p, step * 0.22f, step * 0.1f, 5), c);
          break;
        default:  // checks
          if (row % 2 == 0) a.solid(RoundRect{p, step * 0.25f, step * 0.25f, 6}, c);
          break;
      }
    }
  }
}

void paintLightEffect(Art& a) {
  const Color c = pale(a.rng);
  switch (a.variant(5)) {
    case 0:  // glow around the figure
      a.cv.fillAll(
          Paint::radial({kModelWidth / 2.0f, 800}, 900, kWhite.withAlpha(0.45f), c.withAlpha(0)));
      break;
    case 1:  // rays from a corner
      for (int i = 0; i < 6; ++i) {
        Polygon ray;
        const float a0 = 0.15f + i * 0.22f;
        ray.pts = {{-40, -40},
                   {std::cos(a0) * 2600, std::sin(a0) * 2600},
                   {std::cos(a0 + 0.08f) * 2600, std::sin(a0 + 0.08f) * 2600}};
        a.solid(ray, Paint::linear({0, 0}, kWhite.withAlpha(0.35f), {1200, 1500}, c.withAlpha(0)));
      }
      break;
    case 2:  // sparkle field
      for (int i = 0; i < 40; ++i) {
        const Vec2 p{a.rng.range(0, kModelWidth), a.rng.range(0, kModelHeight)};
        const float r = a.rng.range(10, 34);
        a.solid(star(p, r, r * 0.2f, 4), kWhite.withAlpha(a.rng.range(0.5f, 0.9f)));
      }
      break;
    case 3:  // vignette
      a.cv.fillAll(Paint::radial({kModelWidth / 2.0f, kModelHeight / 2.0f}, 1150, Color{0, 0, 0, 0},
                                 Color{0.2f, 0.15f, 0.25f, 0.4f}));
      break;
    default:  // bokeh
      for (int i = 0; i < 22; ++i) {
        const Vec2 p{a.rng.range(0, kModelWidth), a.rng.range(0, kModelHeight)};
        const float r = a.rng.range(30, 90);
        a.solid(Ellipse{p, r, r}, pastel(a.rng).withAlpha(0.22f));
      }
      break;
  }
}

}  // namespace

float storedScale(int slot) {
  switch (slot) {
    case 25:
    case 33:
      return 0.5f;
    case 26:
    case 27:
      return 0.25f;
    default:
      return 1.0f;
  }
}

bool hasSecondPicture(int slot) { return slot == 15 || slot == 16; }

void paintPart(Canvas& canvas, const PartKey& key, bool second) {
  Art a{canvas, key, figure(key.character), Rng(seedOf(key, second ? 2 : 1))};
  switch (key.slot) {
    case 1:
      paintHand(a, -1);
      break;
    case 2:
      paintHand(a, 1);
      break;
    case 3:
      paintHeadwear(a);
      break;
    case 4:
      paintGlasses(a);
      break;
    case 5:
      paintFaceDecoration(a);
      break;
    case 6:
      paintNose(a);
      break;
    case 7:
      paintFrontHair(a);
      break;
    case 8:
      paintEyeMask(a);
      break;
    case 9:
      paintHighlight(a, -1);
      break;
    case 10:
      paintHighlight(a, 1);
      break;
    case 11:
      paintSideHair(a, 1);
      break;
    case 12:
      paintFringe(a, 1);
      break;
    case 13:
      paintMouth(a);
      break;
    case 14:
      paintBrows(a);
      break;
    case 15:
      paintEye(a, -1, second);
      break;
    case 16:
      paintEye(a, 1, second);
      break;
    case 17:
      paintFringe(a, -1);
      break;
    case 18:
      paintEarrings(a);
      break;
    case 19:
      paintNecklace(a);
      break;
    case 20:
      paintTie(a);
      break;
    case 21:
      paintClothes(a);
      break;
    case 22:
      paintSideHair(a, -1);
      break;
    case 23:
      paintBackHair(a);
      break;
    case 24:
      paintBackDecoration(a);
      break;
    case 25:
      paintBackgroundTexture(a);
      break;
    case 26:
      paintBackgroundGradient(a);
      break;
    case 27:
      paintBackgroundColour(a);
      break;
    case 28:
      paintBody(a);
      break;
    case 29:
      paintDecoration(a, false);
      break;
    case 30:
      paintDecoration(a, true);
      break;
    case 31:
      paintBubble(a, true);
      break;
    case 32:
      paintBubble(a, false);
      break;
    default:
      paintLightEffect(a);
      break;
  }
}

engine::TrimmedImage renderLayer(const PartKey& key, bool second) {
  const float s = storedScale(key.slot);
  if (s < 1) {
    Canvas cv(static_cast<int>(kModelWidth * s), static_cast<int>(kModelHeight * s), s);
    paintPart(cv, key, second);
    return {cv.toImage(), {}};
  }
  Canvas cv(kModelWidth, kModelHeight);
  paintPart(cv, key, second);
  return engine::trimToContent(cv.toImage());
}

namespace {

// Where an icon may draw, in icon pixels: a rounded square clear of the border of every
// chooser tile that shows it (the item frame and both looks of a tab).
constexpr float kIconInset = 10;
constexpr float kIconCorner = 30;
// The margin of a fitted picture inside the tile.
constexpr float kIconMargin = 12;

RoundRect iconArea(float shrink = 0) {
  const float half = kIconSize * 0.5f;
  return {
      {half, half}, half - kIconInset - shrink, half - kIconInset - shrink, kIconCorner - shrink};
}

// Pictures of two mirrored halves (brows, earrings, the blush and the freckles on both
// cheeks) show their right half, so that one half fills the tile instead of two specks.
bool showsOneHalf(const PartKey& key) {
  return key.slot == 14 || key.slot == 18 || (key.slot == 5 && (key.item - 1) % 5 < 2);
}

// The box of the drawn pixels of the picture's right half, in model pixels.
Box rightHalfOf(const engine::TrimmedImage& layer) {
  const engine::Image& img = layer.image;
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y) {
    for (int x = img.width / 2; x < img.width; ++x) {
      if (img.pixel(x, y)[3] == 0) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y);
      x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {0, 0, static_cast<float>(img.width), static_cast<float>(img.height)};
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 + 1),
          static_cast<float>(y1 + 1)};
}

// The eye highlights' glints sit on a dusky disc, the dark of an eye, well inside it.
bool onEyeGround(int slot) { return slot == 9 || slot == 10; }
constexpr float kEyeGroundRoom = 84;

// The ground under a light picture: the eye's disc for the highlights, a dusky sky for the
// white patterns and light effects.
void paintIconGround(Canvas& cv, int slot) {
  const RoundRect area = iconArea();
  if (onEyeGround(slot)) {
    const Vec2 m = area.c;
    cv.fill(Ellipse{m, area.hw - 2, area.hh - 2},
            Paint::radial(m, area.hw, Color{0.45f, 0.38f, 0.52f, 1}, Color{0.24f, 0.2f, 0.3f, 1}));
    return;
  }
  cv.fill(area, Paint::linear({0, kIconInset}, Color{0.3f, 0.3f, 0.46f, 1},
                              {0, kIconSize - kIconInset}, Color{0.52f, 0.43f, 0.6f, 1}));
}

// Slots whose pictures are white light for the layers below them (eye highlights, the
// white background patterns, light effects): their icons put them on a ground.
bool isLightPicture(int slot) { return slot == 9 || slot == 10 || slot == 25 || slot == 33; }

}  // namespace

engine::Image renderIcon(const PartKey& key, const engine::TrimmedImage& layer) {
  const bool swatch = !layer.trim.trimmed();
  const float area = kIconSize - 2 * kIconInset;
  float scale, ox, oy;
  if (swatch) {  // a full-canvas picture fills the icon's area, centred on the figure
    scale = area / kModelWidth;
    ox = kIconInset;
    oy = kIconSize * 0.5f - 900 * scale;
  } else {  // the content fitted into the tile with a margin, enlarged at most 3 times
    Box box{0, 0, static_cast<float>(layer.image.width), static_cast<float>(layer.image.height)};
    if (showsOneHalf(key)) box = rightHalfOf(layer);
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    const float x = layer.trim.x + box.x0, y = layer.trim.y + box.y0;
    const float room = onEyeGround(key.slot) ? kEyeGroundRoom : kIconSize - 2 * kIconMargin;
    scale = std::min({room / w, room / h, 3.0f});
    ox = kIconSize * 0.5f - (x + w * 0.5f) * scale;
    oy = kIconSize * 0.5f - (y + h * 0.5f) * scale;
  }
  Canvas picture(kIconSize, kIconSize, scale, ox, oy);
  paintPart(picture, key);
  if (hasSecondPicture(key.slot)) paintPart(picture, key, true);
  Canvas icon(kIconSize, kIconSize);
  if (isLightPicture(key.slot)) paintIconGround(icon, key.slot);
  icon.drawOver(picture);
  // A swatch gets an edge, so that even a pale background reads as one on a white tile.
  if (swatch) icon.fill(outline(iconArea(1.5f), 3), kInk.withAlpha(0.55f));
  icon.clipTo(iconArea());
  return icon.toImage();
}

}  // namespace content
