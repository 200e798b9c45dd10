#pragma once
// Shared by parts_art.cpp and the files of its picture families, parts_art.<family>.cpp,
// and included by nothing else: the figure every slot draws against, the state of one
// picture being drawn, the colours that match across slots, and each family's painters.
#include <cstdint>
#include <numbers>

#include "tools/content/canvas.h"
#include "tools/content/parts_art.h"

namespace content::painters {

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

Figure figure(int character);
std::uint64_t seedOf(const PartKey& k, std::uint64_t salt);
// Colours that must match across slots come from the character and item only: the hair
// pieces of one item number share a colour, both eyes an iris, every skin one tone.
Rng sharedRng(const PartKey& k, std::uint64_t salt);
Color pastel(Rng& r);
Color pale(Rng& r);
Color skinTone(const PartKey& k);
Color hairColour(const PartKey& k);
Color lineOf(Color c);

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

// The body and hands, the clothes, and what is worn on the body: ties, necklaces and what
// goes on the back (parts_art.body.cpp).
void paintBody(Art& a);
void paintClothes(Art& a);
void paintTie(Art& a);
void paintNecklace(Art& a);
void paintBackDecoration(Art& a);
void paintHand(Art& a, int side);

// Hair and headwear (parts_art.hair.cpp).
void paintBackHair(Art& a);
void paintFrontHair(Art& a);
void paintSideHair(Art& a, int side);
void paintFringe(Art& a, int side);
void paintHeadwear(Art& a);

// The eyes, the face and what is worn on it (parts_art.face.cpp).
void paintEye(Art& a, int side, bool second);
void paintHighlight(Art& a, int side);
void paintBrows(Art& a);
void paintNose(Art& a);
void paintMouth(Art& a);
void paintGlasses(Art& a);
void paintEyeMask(Art& a);
void paintFaceDecoration(Art& a);
void paintEarrings(Art& a);

// The scene around the figure: decorations, speech bubbles, backgrounds and light effects
// (parts_art.scene.cpp).
void paintDecoration(Art& a, bool second);
void paintBubble(Art& a, bool big);
void paintBackgroundColour(Art& a);
void paintBackgroundGradient(Art& a);
void paintBackgroundTexture(Art& a);
void paintLightEffect(Art& a);

}  // namespace content::painters
