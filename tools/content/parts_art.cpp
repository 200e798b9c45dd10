/*
 * Turns a part key into its layer picture. renderLayer sizes a canvas by storedScale and calls
 * paintPart, which builds a fresh Art from the figure's measurements and a seeded random stream,
 * then hands it to the painter of the slot. Painters work in model coordinates whatever the canvas
 * scale. Colours that must agree between slots come from sharedRng, whose seed leaves the slot
 * out, and not from the part's own stream.
 */
#include "tools/content/parts_art.h"

#include <array>

#include "tools/content/parts_art_painters.h"

namespace content {
namespace painters {

// The measurements form a chain from headCy, so a lower chin pushes shoulders, hips and knees down
// while footY stays fixed. Character 4 gets chinY 819, shoulderY 894 and kneeY 1584, leaving 246
// below the knee against 280 for character 1. Numbers outside 1 to 5 use the nearest character.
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

// Character, slot and item sit in separate bit ranges: {1, 2, 3} gives 0x0001000200000003 before
// the salt is mixed in. A change here changes what the painters draw.
std::uint64_t seedOf(const PartKey& k, std::uint64_t salt) {
  return (static_cast<std::uint64_t>(k.character) << 48) ^
         (static_cast<std::uint64_t>(k.slot) << 32) ^ static_cast<std::uint64_t>(k.item) ^
         (salt * 0x9E3779B97F4A7C15ull);
}

// With the slot zeroed, parts in different slots agree. Salt 3, used for skin, drops the item too,
// so a character keeps one skin tone.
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

}  // namespace painters

using namespace painters;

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
  // Salts 1 and 2 give the two pictures of an eye separate streams, so whatever both must share
  // cannot be drawn from a.rng.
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
    // A slot without a case, such as 33, is painted as a light effect and does not fail.
    default:
      paintLightEffect(a);
      break;
  }
}

engine::TrimmedImage renderLayer(const PartKey& key, bool second) {
  const float s = storedScale(key.slot);
  // Reduced layers keep the whole canvas and return an empty trim; only full-scale layers are
  // trimmed.
  if (s < 1) {
    Canvas cv(static_cast<int>(kModelWidth * s), static_cast<int>(kModelHeight * s), s);
    paintPart(cv, key, second);
    return {cv.toImage(), {}};
  }
  Canvas cv(kModelWidth, kModelHeight);
  paintPart(cv, key, second);
  return engine::trimToContent(cv.toImage());
}

}  // namespace content
