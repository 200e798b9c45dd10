/*
 * Paints the UI sprites by name. A name starting with "tab/" goes to the part art, which draws the
 * icon of that slot; any other name is looked up in a table that pairs a canvas size with a
 * painter. The table is built on the first lookup and is read-only afterwards, and small factories
 * fill it for shapes that share a look, such as round buttons, tabs and frames. Each painter works
 * in pixels with y growing downwards, and its fills are layered, so what is painted later covers
 * what came before.
 */
#include "tools/content/ui_art.h"

#include <charconv>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "tools/content/canvas.h"
#include "tools/content/parts_art.h"
#include "tools/content/ui_sprites.h"

namespace content {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Color kWhite{1, 1, 1, 1};
const Color kPink{1.0f, 0.56f, 0.7f, 1};
const Color kPinkDark{0.86f, 0.38f, 0.55f, 1};
const Color kPurple{0.66f, 0.52f, 0.95f, 1};
const Color kCream{1.0f, 0.98f, 0.96f, 1};
const Color kGrey{0.78f, 0.77f, 0.8f, 1};
const Color kGold{1.0f, 0.8f, 0.3f, 1};
const Color kGoldDark{0.85f, 0.6f, 0.15f, 1};

using Draw = std::function<void(Canvas&, float w, float h)>;

// The size is whole pixels for the canvas; the painter gets the same size as floats, so that
// divisions such as w / 2 keep their fraction.
struct Spec {
  int w, h;
  Draw draw;
};

// A glossy disc filling the canvas, the base of the round buttons.
void disc(Canvas& cv, float w, Color c) {
  // Height is never asked for: both coordinates come from w, so this suits square canvases.
  const Vec2 m{w / 2, w / 2};
  // The dark rim goes first and the lighter face covers most of it, set 3 pixels higher. At w =
  // 140 the rim spans y 2 to 138 and the face 5 to 129, which leaves 3 dark pixels above and 9
  // below and makes the button look raised.
  cv.fill(Ellipse{m, w / 2 - 2, w / 2 - 2}, shade(c, 0.85f));
  cv.fill(Ellipse{m + Vec2{0, -3}, w / 2 - 6, w / 2 - 8},
          Paint::linear({0, 0}, shade(c, 1.25f), {0, w}, c));
}

// A round button with a white glyph.
Spec glyph(Color c, std::function<void(Canvas&, Vec2 centre, float r)> g) {
  // Colour and glyph painter are captured by value because the Spec outlives this call. On the 140
  // canvas a glyph gets the centre (70, 68), raised a little to follow the disc's face, and r =
  // 42; glyphs scale everything by r.
  return {140, 140, [c, g](Canvas& cv, float w, float) {
            disc(cv, w, c);
            g(cv, {w / 2, w / 2 - 2}, w * 0.3f);
          }};
}

// Turns six points, given in units of r, about m. Since y grows downwards, a positive angle turns
// clockwise on screen: at kPi / 2 the tip (0.55, 0) lands at (0, 0.55), below the centre.
Polygon chevron(Vec2 m, float r, float angle) {
  // Points right for angle 0.
  const std::vector<Vec2> base{{-0.35f, -0.8f}, {0.55f, 0}, {-0.35f, 0.8f},
                               {-0.65f, 0.55f}, {0.15f, 0}, {-0.65f, -0.55f}};
  Polygon p;
  const float c = std::cos(angle), s = std::sin(angle);
  for (Vec2 b : base)
    p.pts.push_back({m.x + r * (b.x * c - b.y * s), m.y + r * (b.x * s + b.y * c)});
  return p;
}

// A circular arrow around m, from a0 to a1 (radians), its head at a1.
void circularArrow(Canvas& cv, Vec2 m, float r, float a0, float a1, Color c) {
  // The head starts where this stroke ends and reaches 0.45 r further along the circle's tangent,
  // so a caller must leave a gap between a1 and a0 for it.
  cv.fill(Stroke{arc(m, r, r, a0, a1, 32), r * 0.28f}, c);
  const Vec2 end{m.x + r * std::cos(a1), m.y + r * std::sin(a1)};
  // The tangent has to follow the direction of travel: growing angles run clockwise on screen, and
  // for a1 below a0 the sign flips so that the head does not point back along the stroke.
  const float dir = a1 > a0 ? 1.0f : -1.0f;
  const Vec2 tangent{-std::sin(a1) * dir, std::cos(a1) * dir};
  const Vec2 normal{std::cos(a1), std::sin(a1)};
  Polygon head;
  head.pts = {end + normal * (r * 0.38f), end - normal * (r * 0.38f), end + tangent * (r * 0.45f)};
  cv.fill(head, c);
}

// A speaker's cone (white) for the sound glyphs.
void speakerCone(Canvas& cv, Vec2 m, float r) {
  // The wide mouth is the vertical edge 0.1 r right of m; callers use the free space beyond it for
  // waves or a cross.
  Polygon cone;
  cone.pts = {m + Vec2{-r * 0.8f, -r * 0.3f}, m + Vec2{-r * 0.4f, -r * 0.3f},
              m + Vec2{r * 0.1f, -r * 0.75f}, m + Vec2{r * 0.1f, r * 0.75f},
              m + Vec2{-r * 0.4f, r * 0.3f},  m + Vec2{-r * 0.8f, r * 0.3f}};
  cv.fill(cone, kWhite);
}

// The fill is inset 3 pixels more than the border plate beneath it, and that difference is the
// visible rim.
Spec pill(int w, int h, Color fill, Color border) {
  return {w, h, [fill, border](Canvas& cv, float cw, float ch) {
            cv.fill(RoundRect{{cw / 2, ch / 2}, cw / 2 - 1, ch / 2 - 1, ch / 2}, border);
            cv.fill(RoundRect{{cw / 2, ch / 2}, cw / 2 - 4, ch / 2 - 4, ch / 2}, fill);
          }};
}

// The dark base spans y 8 to 138 and the face 8 to 128, so their tops line up and 10 pixels of
// base show below as the button's thickness. The last fill is a faint highlight across the upper
// part.
Spec button(Color c) {
  return {360, 140, [c](Canvas& cv, float w, float h) {
            cv.fill(RoundRect{{w / 2, h / 2 + 3}, w / 2 - 2, h / 2 - 5, 56}, shade(c, 0.8f));
            cv.fill(RoundRect{{w / 2, h / 2 - 2}, w / 2 - 6, h / 2 - 10, 52},
                    Paint::linear({0, 0}, shade(c, 1.2f), {0, h}, c));
            cv.fill(RoundRect{{w / 2, h * 0.3f}, w / 2 - 40, 12, 12}, kWhite.withAlpha(0.35f));
          }};
}

// A chooser tab; `width` is its border's. The fill stays light in both looks, so the
// slot's icon reads on either.
Spec tab(Color fill, Color border, float width) {
  // Both rectangles run down to y = 198 on a canvas 160 high. With a radius of 36 the border's
  // lower curves would begin at y = 162, so they are cut off and the sides run straight to the
  // bottom edge.
  return {160, 160, [fill, border, width](Canvas& cv, float w, float h) {
            cv.fill(RoundRect{{w / 2, h / 2 + 20}, w / 2 - 2, h / 2 + 18, 36}, border);
            cv.fill(
                RoundRect{
                    {w / 2, h / 2 + 17 + width}, w / 2 - 2 - width, h / 2 + 21 - width, 37 - width},
                fill);
          }};
}

// The white body ends 84 pixels from the centre. The outline's path is inset by half its width, so
// a band of 10 centred on 79 also ends at 84 and the border grows inwards as it gets wider. The 6
// pixels outside stay unpainted unless `glow` tints them.
Spec frame(Color border, float width, bool glow) {
  return {180, 180, [border, width, glow](Canvas& cv, float w, float h) {
            const Vec2 m{w / 2, h / 2};
            if (glow) cv.fill(RoundRect{m, w / 2, h / 2, 32}, border.withAlpha(0.3f));
            cv.fill(RoundRect{m, w / 2 - 6, h / 2 - 6, 28}, kWhite);
            cv.fill(outline(RoundRect{m, w / 2 - 6 - width / 2, h / 2 - 6 - width / 2, 26}, width),
                    border);
          }};
}

// With one point up, a five-pointed star of radius 44 reaches 44 above its centre but about 36
// below (44 x cos 36°). Lowering the centre from 50 to 54 evens the margins to about 10 each. Both
// looks share this outline, so swapping them does not shift the star.
void starShape(Canvas& cv, float w, bool filled) {
  const Polygon s = star({w / 2, w / 2 + 4}, w / 2 - 6, w * 0.21f, 5);
  if (filled) {
    cv.fill(s, Paint::linear({0, 0}, shade(kGold, 1.3f), {0, w}, kGold));
  } else {
    cv.fill(s, kGrey.withAlpha(0.35f));
  }
  cv.fill(outline(s, 5), filled ? kGoldDark : kGrey);
}

// The table is a local static, which C++ initialises once even when several threads arrive
// together. std::less<> lets a string_view be looked up without building a string. Apart from the
// "tab/" icons, a name in kUiSpriteNames needs an entry here too, or it paints as an empty image.
const std::map<std::string, Spec, std::less<>>& specs() {
  static const std::map<std::string, Spec, std::less<>> table = [] {
    std::map<std::string, Spec, std::less<>> t;
    t["ui/white"] = {64, 64, [](Canvas& cv, float, float) { cv.fillAll(kWhite); }};
    t["ui/circle"] = {128, 128, [](Canvas& cv, float w, float) {
                        cv.fill(Ellipse{{w / 2, w / 2}, w / 2 - 1, w / 2 - 1}, kWhite);
                      }};
    t["ui/mask"] = {64, 64, [](Canvas& cv, float, float) { cv.fillAll(Color{0, 0, 0, 0.55f}); }};
    t["ui/panel"] = {600, 800, [](Canvas& cv, float w, float h) {
                       // The pink plate shows as a 9-pixel border around the light one, whose
                       // corner radius is smaller by about as much so that the band keeps its
                       // width round the corners.
                       cv.fill(RoundRect{{w / 2, h / 2}, w / 2 - 1, h / 2 - 1, 52}, kPink);
                       cv.fill(RoundRect{{w / 2, h / 2}, w / 2 - 10, h / 2 - 10, 44},
                               Paint::linear({0, 0}, kWhite, {0, h}, kCream));
                     }};
    t["ui/panel_header"] = {600, 120, [](Canvas& cv, float w, float h) {
                              cv.fill(RoundRect{{w / 2, h / 2}, w / 2 - 1, h / 2 - 1, 44},
                                      Paint::linear({0, 0}, kPink, {w, 0}, kPurple));
                            }};
    t["ui/button"] = button(kPink);
    t["ui/button_gray"] = button(kGrey);
    t["ui/button_round"] = {160, 160, [](Canvas& cv, float w, float) { disc(cv, w, kPink); }};
    t["ui/tab"] = tab(kCream, shade(kPink, 1.4f), 5);
    t["ui/tab_selected"] = tab(mix(kWhite, kPink, 0.22f), kPinkDark, 6);
    t["ui/frame"] = frame(shade(kPink, 1.5f), 6, false);
    t["ui/frame_selected"] = frame(kPinkDark, 10, true);
    t["ui/lock"] = {80, 80, [](Canvas& cv, float w, float) {
                      disc(cv, w, Color{0.45f, 0.4f, 0.55f, 1});
                      const Vec2 m{w / 2, w / 2};
                      // Angles from kPi to 2 kPi trace the upper half of an ellipse, because y
                      // grows downwards; the shopping bag's handle uses the same range.
                      cv.fill(Stroke{arc(m + Vec2{0, -6}, 13, 14, kPi, 2 * kPi, 16), 7}, kWhite);
                      cv.fill(RoundRect{m + Vec2{0, 10}, 20, 15, 5}, kWhite);
                      // The keyhole is painted, not cut out, so its colour has to match the one
                      // given to disc above.
                      cv.fill(Ellipse{m + Vec2{0, 9}, 4, 5}, Color{0.45f, 0.4f, 0.55f, 1});
                    }};
    t["ui/ad"] = {80, 80, [](Canvas& cv, float w, float) {
                    disc(cv, w, Color{1, 0.62f, 0.3f, 1});
                    const Vec2 m{w / 2, w / 2};
                    cv.fill(outline(RoundRect{m, 22, 16, 5}, 5), kWhite);
                    Polygon play;
                    play.pts = {m + Vec2{-6, -9}, m + Vec2{10, 0}, m + Vec2{-6, 9}};
                    cv.fill(play, kWhite);
                  }};
    t["ui/star"] = {100, 100, [](Canvas& cv, float w, float) { starShape(cv, w, true); }};
    t["ui/star_empty"] = {100, 100, [](Canvas& cv, float w, float) { starShape(cv, w, false); }};
    t["ui/close"] = glyph(Color{1, 0.45f, 0.5f, 1}, [](Canvas& cv, Vec2 m, float r) {
      // The factor 0.7 applies to both axes, so each end lies about 0.99 r from the centre and the
      // cross is as large as a circle of radius r.
      cv.fill(Stroke{{m + Vec2{-r, -r} * 0.7f, m + Vec2{r, r} * 0.7f}, r * 0.32f}, kWhite);
      cv.fill(Stroke{{m + Vec2{r, -r} * 0.7f, m + Vec2{-r, r} * 0.7f}, r * 0.32f}, kWhite);
    });
    const std::pair<const char*, float> arrows[] = {{"ui/arrow_right", 0},
                                                    {"ui/arrow_down", kPi / 2},
                                                    {"ui/arrow_left", kPi},
                                                    {"ui/arrow_up", -kPi / 2}};
    for (const auto& [name, angle] : arrows) {
      // The painter runs after this loop has ended, so it needs its own copy of the angle, not a
      // reference to the loop's binding.
      const float a = angle;
      t[name] =
          glyph(kPink, [a](Canvas& cv, Vec2 m, float r) { cv.fill(chevron(m, r, a), kWhite); });
    }
    t["ui/rotate"] = glyph(kPurple, [](Canvas& cv, Vec2 m, float r) {
      // Sweeps clockwise from -72° to 216°, which is 288° and leaves a 72° gap for the head.
      circularArrow(cv, m, r * 0.85f, -kPi * 0.4f, kPi * 1.2f, kWhite);
    });
    t["ui/reset"] = glyph(kPurple, [](Canvas& cv, Vec2 m, float r) {
      // The exact mirror image of the rotate arrow: 252° down to -36°, again 288° but
      // counter-clockwise. The dot in the middle also sets the two apart.
      circularArrow(cv, m, r * 0.85f, kPi * 1.4f, -kPi * 0.2f, kWhite);
      cv.fill(Ellipse{m, r * 0.18f, r * 0.18f}, kWhite);
    });
    t["ui/mirror"] = glyph(kPurple, [](Canvas& cv, Vec2 m, float r) {
      for (int s : {-1, 1}) {
        Polygon tri;
        tri.pts = {m + Vec2{s * r * 0.2f, -r * 0.8f}, m + Vec2{s * r * 1.0f, r * 0.6f},
                   m + Vec2{s * r * 0.2f, r * 0.6f}};
        // The left triangle is solid and the right one hollow, as an original and its reflection.
        if (s < 0) {
          cv.fill(tri, kWhite);
        } else {
          cv.fill(outline(tri, r * 0.14f), kWhite);
        }
      }
      // Four dashes mark the axis, each 0.25 r long with an equal gap; they run from -0.9 r to
      // 0.85 r.
      for (int i = 0; i < 4; ++i) {
        const float y = m.y - r * 0.9f + i * r * 0.5f;
        cv.fill(Stroke{{{m.x, y}, {m.x, y + r * 0.25f}}, r * 0.1f}, kWhite);
      }
    });
    t["ui/save"] = glyph(kPink, [](Canvas& cv, Vec2 m, float r) {
      // The shaft ends 0.25 r below the centre, inside the arrowhead that starts at the centre
      // line, so no seam shows between them.
      cv.fill(Stroke{{m + Vec2{0, -r * 0.9f}, m + Vec2{0, r * 0.25f}}, r * 0.26f}, kWhite);
      Polygon head;
      head.pts = {m + Vec2{-r * 0.55f, 0}, m + Vec2{r * 0.55f, 0}, m + Vec2{0, r * 0.55f}};
      cv.fill(head, kWhite);
      cv.fill(Stroke{{m + Vec2{-r * 0.9f, r * 0.5f}, m + Vec2{-r * 0.9f, r * 0.85f},
                      m + Vec2{r * 0.9f, r * 0.85f}, m + Vec2{r * 0.9f, r * 0.5f}},
                     r * 0.2f},
              kWhite);
    });
    t["ui/check"] = glyph(Color{0.45f, 0.82f, 0.55f, 1}, [](Canvas& cv, Vec2 m, float r) {
      cv.fill(Stroke{{m + Vec2{-r * 0.75f, 0}, m + Vec2{-r * 0.2f, r * 0.55f},
                      m + Vec2{r * 0.8f, -r * 0.55f}},
                     r * 0.3f},
              kWhite);
    });
    // Drawn at the size of a part icon and, like one, well inside the item's border.
    t["ui/remove"] = {kIconSize, kIconSize, [](Canvas& cv, float w, float) {
                        const Vec2 m{w / 2, w / 2};
                        cv.fill(Ellipse{m, 54, 54}, kCream);
                        cv.fill(outline(Ellipse{m, 38, 38}, 11), kGrey);
                        // Each end lies about 37 from the centre (26 x √2), within the ring's band
                        // of 32.5 to 43.5, so the slash joins the ring without sticking out.
                        cv.fill(Stroke{{m + Vec2{-26, 26}, m + Vec2{26, -26}}, 11}, kGrey);
                      }};
    t["ui/color"] = glyph(kPink, [](Canvas& cv, Vec2 m, float r) {
      // subtract leaves a real hole, so the button's shaded face shows through it, whereas a
      // painted dot would need a matching colour.
      cv.fill(subtract(Ellipse{m, r, r * 0.85f},
                       Ellipse{m + Vec2{r * 0.4f, r * 0.35f}, r * 0.2f, r * 0.2f}),
              kWhite);
      const Color dots[] = {
          {1, 0.4f, 0.4f, 1}, {1, 0.8f, 0.3f, 1}, {0.4f, 0.75f, 1, 1}, {0.5f, 0.85f, 0.5f, 1}};
      for (int i = 0; i < 4; ++i) {
        // Gives 162°, 225°, 288° and 351°, an arc over the top of the palette that keeps clear of
        // the hole at the lower right.
        const float a = kPi * (0.9f + 0.35f * i);
        cv.fill(Ellipse{m + Vec2{std::cos(a), std::sin(a)} * (r * 0.55f), r * 0.17f, r * 0.17f},
                dots[i]);
      }
    });
    t["ui/move"] = glyph(kPurple, [](Canvas& cv, Vec2 m, float r) {
      cv.fill(Stroke{{m + Vec2{-r * 0.8f, 0}, m + Vec2{r * 0.8f, 0}}, r * 0.16f}, kWhite);
      cv.fill(Stroke{{m + Vec2{0, -r * 0.8f}, m + Vec2{0, r * 0.8f}}, r * 0.16f}, kWhite);
      for (int i = 0; i < 4; ++i) {
        const float a = i * kPi / 2;
        // d points along the arrow and n across it. Each head runs from 0.6 r to r and so covers
        // the shaft's end at 0.8 r.
        const Vec2 d{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
        Polygon head;
        head.pts = {m + d * r, m + d * (r * 0.6f) + n * (r * 0.3f),
                    m + d * (r * 0.6f) - n * (r * 0.3f)};
        cv.fill(head, kWhite);
      }
    });
    t["ui/random"] = glyph(kPurple, [](Canvas& cv, Vec2 m, float r) {
      cv.fill(RoundRect{m, r * 0.85f, r * 0.85f, r * 0.25f, 0.2f}, kWhite);
      const Vec2 pips[] = {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0, 0}, {-0.4f, 0.4f}, {0.4f, 0.4f}};
      for (Vec2 p : pips) cv.fill(Ellipse{m + p * r, r * 0.12f, r * 0.12f}, kPurple);
    });
    // Track and fill have the same size and shape, so a fill laid over the track matches its
    // outline.
    t["ui/slider_track"] = pill(400, 28, Color{0.92f, 0.9f, 0.93f, 1}, kGrey);
    t["ui/slider_fill"] = pill(400, 28, kPink, kPinkDark);
    t["ui/slider_handle"] = {64, 64, [](Canvas& cv, float w, float) {
                               cv.fill(Ellipse{{w / 2, w / 2}, w / 2 - 1, w / 2 - 1}, kPinkDark);
                               cv.fill(Ellipse{{w / 2, w / 2}, w / 2 - 7, w / 2 - 7}, kWhite);
                             }};
    for (bool on : {true, false}) {
      t[on ? "ui/toggle_on" : "ui/toggle_off"] = {
          140, 76, [on](Canvas& cv, float w, float h) {
            cv.fill(RoundRect{{w / 2, h / 2}, w / 2 - 1, h / 2 - 1, h / 2}, on ? kPink : kGrey);
            // The knob is centred half a height from the chosen end: x = 102 when on and 38 when
            // off, on a canvas 140 by 76. Its radius of 31 leaves an even 6 pixels to the plate's
            // edge.
            const float x = on ? w - h / 2 : h / 2;
            cv.fill(Ellipse{{x, h / 2}, h / 2 - 7, h / 2 - 7}, kWhite);
          }};
    }
    t["ui/coin"] = {
        96, 96, [](Canvas& cv, float w, float) {
          const Vec2 m{w / 2, w / 2};
          cv.fill(Ellipse{m, w / 2 - 1, w / 2 - 1}, kGoldDark);
          cv.fill(Ellipse{m, w / 2 - 6, w / 2 - 6},
                  Paint::linear({0, 0}, shade(kGold, 1.3f), {0, w}, kGold));
          cv.fill(outline(Ellipse{m, w / 2 - 16, w / 2 - 16}, 3), kGoldDark.withAlpha(0.6f));
          cv.fill(star(m, 20, 9, 5), kWhite.withAlpha(0.85f));
        }};
    t["ui/camera"] = glyph(kPink, [](Canvas& cv, Vec2 m, float r) {
      cv.fill(RoundRect{m + Vec2{0, r * 0.1f}, r, r * 0.7f, r * 0.2f}, kWhite);
      cv.fill(RoundRect{m + Vec2{-r * 0.3f, -r * 0.65f}, r * 0.35f, r * 0.2f, r * 0.08f}, kWhite);
      // The disc's pink over the white body, then a smaller white circle, makes the lens a ring.
      cv.fill(Ellipse{m + Vec2{0, r * 0.1f}, r * 0.45f, r * 0.45f}, kPink);
      cv.fill(Ellipse{m + Vec2{0, r * 0.1f}, r * 0.28f, r * 0.28f}, kWhite);
    });
    t["ui/gear"] = glyph(kPurple, [](Canvas& cv, Vec2 m, float r) {
      // Eight shallow points, with the inner radius at 0.78 of the outer, read as teeth; a deeper
      // cut would look like a star.
      cv.fill(subtract(star(m, r * 1.0f, r * 0.78f, 8), Ellipse{m, r * 0.35f, r * 0.35f}), kWhite);
    });
    t["ui/shop"] = glyph(kPink, [](Canvas& cv, Vec2 m, float r) {
      // The body's top is at -0.45 r and the handle's ends are at -0.35 r, so the handle runs into
      // the bag.
      cv.fill(RoundRect{m + Vec2{0, r * 0.25f}, r * 0.85f, r * 0.7f, r * 0.15f}, kWhite);
      cv.fill(
          Stroke{arc(m + Vec2{0, -r * 0.35f}, r * 0.4f, r * 0.45f, kPi, 2 * kPi, 16), r * 0.14f},
          kWhite);
    });
    t["ui/home"] = glyph(kPink, [](Canvas& cv, Vec2 m, float r) {
      Polygon roof;
      roof.pts = {m + Vec2{-r, -r * 0.05f}, m + Vec2{0, -r * 0.95f}, m + Vec2{r, -r * 0.05f}};
      cv.fill(roof, kWhite);
      // The walls start at -0.1 r, slightly above the roof's lower edge at -0.05 r, so the two
      // white shapes merge; walls and door both end at 0.9 r.
      cv.fill(RoundRect{m + Vec2{0, r * 0.4f}, r * 0.65f, r * 0.5f, r * 0.08f}, kWhite);
      cv.fill(RoundRect{m + Vec2{0, r * 0.6f}, r * 0.18f, r * 0.3f, r * 0.05f}, kPink);
    });
    t["ui/heart"] = glyph(Color{1, 0.45f, 0.55f, 1},
                          [](Canvas& cv, Vec2 m, float r) { cv.fill(heart(m, r), kWhite); });
    t["ui/trophy"] = glyph(kGold, [](Canvas& cv, Vec2 m, float r) {
      Polygon cup;
      cup.pts = {m + Vec2{-r * 0.7f, -r * 0.8f}, m + Vec2{r * 0.7f, -r * 0.8f}};
      quadTo(cup.pts, cup.pts.back(), m + Vec2{r * 0.6f, r * 0.3f}, m + Vec2{0, r * 0.3f});
      quadTo(cup.pts, cup.pts.back(), m + Vec2{-r * 0.6f, r * 0.3f},
             m + Vec2{-r * 0.7f, -r * 0.8f});
      // The second curve comes back to the starting corner. A polygon closes itself, so the
      // repeated point is dropped.
      cup.pts.pop_back();
      cv.fill(cup, kWhite);
      cv.fill(RoundRect{m + Vec2{0, r * 0.5f}, r * 0.12f, r * 0.25f}, kWhite);
      cv.fill(RoundRect{m + Vec2{0, r * 0.85f}, r * 0.5f, r * 0.12f, r * 0.05f}, kWhite);
    });
    t["ui/book"] = glyph(kPurple, [](Canvas& cv, Vec2 m, float r) {
      for (int s : {-1, 1}) {
        // Each page covers 0.05 r to 0.89 r on its side, and the 0.1 r left between them is the
        // spine.
        cv.fill(RoundRect{m + Vec2{s * r * 0.47f, 0}, r * 0.42f, r * 0.75f, r * 0.08f}, kWhite);
      }
    });
    t["ui/plus"] = glyph(kPink, [](Canvas& cv, Vec2 m, float r) {
      cv.fill(Stroke{{m + Vec2{-r * 0.75f, 0}, m + Vec2{r * 0.75f, 0}}, r * 0.3f}, kWhite);
      cv.fill(Stroke{{m + Vec2{0, -r * 0.75f}, m + Vec2{0, r * 0.75f}}, r * 0.3f}, kWhite);
    });
    t["ui/text"] = glyph(kPurple, [](Canvas& cv, Vec2 m, float r) {
      cv.fill(RoundRect{m + Vec2{0, -r * 0.65f}, r * 0.75f, r * 0.15f, r * 0.05f}, kWhite);
      cv.fill(RoundRect{m + Vec2{0, r * 0.1f}, r * 0.15f, r * 0.75f, r * 0.05f}, kWhite);
    });
    t["ui/sound"] = glyph(kPurple, [](Canvas& cv, Vec2 m, float r) {
      speakerCone(cv, m, r);
      // Both waves are centred on the cone's mouth and open about 46° (0.8 radians) above and
      // below the horizontal.
      cv.fill(Stroke{arc(m + Vec2{r * 0.1f, 0}, r * 0.45f, r * 0.45f, -0.8f, 0.8f, 12), r * 0.12f},
              kWhite);
      cv.fill(Stroke{arc(m + Vec2{r * 0.1f, 0}, r * 0.8f, r * 0.8f, -0.8f, 0.8f, 16), r * 0.12f},
              kWhite);
    });
    // The speaker silenced: grey, a cross where the waves were, struck through.
    t["ui/sound_off"] = glyph(kGrey, [](Canvas& cv, Vec2 m, float r) {
      speakerCone(cv, m, r);
      const Vec2 x = m + Vec2{r * 0.62f, 0};
      const float d = r * 0.3f;
      cv.fill(Stroke{{x + Vec2{-d, -d}, x + Vec2{d, d}}, r * 0.14f}, kWhite);
      cv.fill(Stroke{{x + Vec2{d, -d}, x + Vec2{-d, d}}, r * 0.14f}, kWhite);
      // The wide white stroke must come before the red one on the same line: it leaves a white
      // edge of 0.07 r on each side of the red.
      cv.fill(Stroke{{m + Vec2{-r * 1.05f, -r * 1.05f}, m + Vec2{r * 1.05f, r * 1.05f}}, r * 0.3f},
              kWhite);
      cv.fill(Stroke{{m + Vec2{-r * 1.05f, -r * 1.05f}, m + Vec2{r * 1.05f, r * 1.05f}}, r * 0.16f},
              Color{0.9f, 0.25f, 0.3f, 1});
    });
    return t;
  }();
  return table;
}

}  // namespace

// Finished pictures are not kept here: every successful call paints again, so a caller that needs
// one repeatedly should hold on to it.
engine::Image paintUiSprite(std::string_view name) {
  if (name.starts_with("tab/")) {  // the slot's first entry, as its chooser icon
    int slot = 0;
    const std::string_view num = name.substr(4);
    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), slot);
    // The whole rest of the name must be a number from 1 to kTabIconCount. "tab/" has no digits,
    // "tab/7x" stops before the end, "tab/34" is out of range and a number too large for int sets
    // ec; each gives an empty image.
    if (ec != std::errc() || end != num.data() + num.size() || slot < 1 || slot > kTabIconCount) {
      return {};
    }
    // Slots 31 and 32 take 2 as the key's first value and the others take 1, so "tab/31" becomes
    // {2, 31, 1} and "tab/30" becomes {1, 30, 1}.
    const PartKey key{slot == 31 || slot == 32 ? 2 : 1, slot, 1};
    return renderIcon(key, renderLayer(key));
  }
  const auto& t = specs();
  auto it = t.find(name);
  if (it == t.end()) return {};
  Canvas cv(it->second.w, it->second.h);
  // The painter must get the canvas's own size, since it places every shape relative to these two
  // values.
  it->second.draw(cv, static_cast<float>(it->second.w), static_cast<float>(it->second.h));
  return cv.toImage();
}

}  // namespace content
