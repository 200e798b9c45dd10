// The scene around the figure: decorations, speech bubbles, backgrounds and light effects.
#include "tools/content/parts_art_painters.h"

namespace content::painters {

void paintDecoration(Art& a, bool second) {
  const Color c = pastel(a.rng), ln = lineOf(c);
  // Picture 1 gathers above and left of the figure, picture 2 below and right of it.
  const Vec2 centre = second ? Vec2{860, 1480} : Vec2{210, 560};
  const int v = a.variant(5);
  const int n = 4 + a.rng.pick(4);
  for (int i = 0; i < n; ++i) {
    // The spread keeps the centres on the canvas: x runs from 80 to 340 for the first picture and
    // from 730 to 990 for the second, so a shape of the largest radius, 46, still has room at the
    // sides.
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
        // Petal centres lie 0.6 r out with a radius of 0.45 r, so neighbours overlap but leave a
        // hole of about 0.15 r in the middle. The disc of 0.3 r painted after them covers it.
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
  // A point near the top of the head, on the bubble's own side of the figure. The tail covers only
  // 0.8 of the way to it and so ends short of the head.
  const Vec2 toward{f.cx + (big ? 120.0f : -120.0f), f.top() + 40};
  const int v = a.variant(4);
  // The tail first, so that the body covers its root.
  if (v != 3) {
    Polygon tail;
    const Vec2 d = toward - c;
    // A unit vector across the tail, which makes its root 68 pixels wide at the bubble's centre;
    // the floor of 1 avoids a division by zero.
    const Vec2 n = Vec2{-d.y, d.x} * (1.0f / std::max(length(d), 1.0f));
    tail.pts = {c + n * 34, c - n * 34, c + d * 0.8f};
    a.outlined(tail, fill, ln, 5);
  } else {  // thought bubble: trailing dots
    for (int i = 1; i <= 2; ++i) {
      // The dots sit at 0.70 and 0.95 of the way and shrink towards the head, with half-widths of
      // 16 and then 10.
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
      // star() takes a single outer radius, so the round shape is squashed about the centre
      // afterwards: by 125 / 200 = 0.625 for the big bubble.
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
        // The absolute value turns the sine into nine bumps per turn. With six samples to a bump,
        // each sixth sample falls on a zero, so the creases between bumps stay sharp. The cloud
        // reaches up to 10 percent beyond hw and hh.
        const float bump = 1 + 0.1f * std::fabs(std::sin(t * bumps * kPi));
        cloud.pts.push_back({c.x + std::cos(ang) * hw * bump, c.y + std::sin(ang) * hh * bump});
      }
      a.outlined(cloud, fill, ln, 6);
      break;
    }
  }
}

// The hue is free, while the low saturation and high value keep the result pale.
void paintBackgroundColour(Art& a) {
  a.cv.fillAll(hsv(a.rng.uniform(), a.rng.range(0.05f, 0.22f), a.rng.range(0.94f, 1.0f)));
}

void paintBackgroundGradient(Art& a) {
  const Color c = pastel(a.rng);
  // Keeps the red, green and blue of c, so that a fade towards it changes the opacity and not the
  // hue.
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
      // The floor starts at 1650 - 280 = 1370, below the end of the sky's gradient at 1300. It
      // runs past the canvas at the sides and the bottom, which leaves only its upper edge in
      // view.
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
    // A stripe moves 1152 pixels to the right on its way down, so the stripes must begin far to
    // the left: the first one ends at x = -768, still outside, and the lower left corner gets its
    // share.
    for (float x = -kModelHeight; x < kModelWidth + kModelHeight; x += step) {
      a.line({{x, 0}, {x + kModelHeight * 0.6f, kModelHeight}}, step * 0.35f, c);
    }
    return;
  }
  int row = 0;
  for (float y = step * 0.5f; y < kModelHeight + step; y += step, ++row) {
    // Odd rows start half a step in, which staggers the pattern, and both loops run past the
    // canvas so that shapes cut by the right and bottom edges are drawn too.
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

// The colour is drawn before the variant is chosen, so the variants that ignore it still begin
// from the same place in the random sequence.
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
        // Each ray is 0.08 radians wide and the last ends at 1.33, short of straight down at about
        // 1.57. The length of 2600 exceeds the canvas diagonal of about 2203, so the far ends stay
        // out of sight.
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
      // The corners are about 1101 pixels from the centre, just inside the radius of 1150, so they
      // come close to the full darkness while the middle stays clear.
      a.cv.fillAll(Paint::radial({kModelWidth / 2.0f, kModelHeight / 2.0f}, 1150, Color{0, 0, 0, 0},
                                 Color{0.2f, 0.15f, 0.25f, 0.4f}));
      break;
    default:  // bokeh
      for (int i = 0; i < 22; ++i) {
        const Vec2 p{a.rng.range(0, kModelWidth), a.rng.range(0, kModelHeight)};
        const float r = a.rng.range(30, 90);
        // The low opacity lets overlapping discs build up where they cross instead of hiding one
        // another.
        a.solid(Ellipse{p, r, r}, pastel(a.rng).withAlpha(0.22f));
      }
      break;
  }
}

}  // namespace content::painters
