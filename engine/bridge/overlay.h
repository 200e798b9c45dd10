#pragma once
// Overlays that a stand-in of an outside system shows above the game (the SDK's
// advertisement card, its banner). Stand-ins set them from any thread; the
// renderer and the automation tree dump read a snapshot. Thread-safe.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::bridge {

struct OverlayColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const OverlayColor&) const = default;
};

// A rectangle whose each coordinate is a fraction of the window plus pixels:
// left = fx * windowWidth + x, top = fy * windowHeight + y, and likewise the size.
// Origin at the top left, y down.
struct OverlayRect {
  float fx = 0, fy = 0, fw = 0, fh = 0;  // fractions of the window
  float x = 0, y = 0, w = 0, h = 0;      // pixels

  static OverlayRect pixels(float x, float y, float w, float h) { return {0, 0, 0, 0, x, y, w, h}; }
  static OverlayRect fractions(float fx, float fy, float fw, float fh) {
    return {fx, fy, fw, fh, 0, 0, 0, 0};
  }
  bool operator==(const OverlayRect&) const = default;
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// The rectangle in window pixels (rounded to the nearest pixel).
PixelRect resolveOverlayRect(const OverlayRect& rect, int windowWidth, int windowHeight);

struct Overlay {
  std::string name;  // unique, for example "sdk.ad"
  OverlayRect rect;
  OverlayColor fill;
  std::string label;  // centred text, for example "AD"; may be empty
  bool visible = true;
  // While visible, it takes every pointer event over it: the game below gets none (a
  // full-window advertisement, as an activity over the game would on a device).
  bool takesPointer = false;
  bool operator==(const Overlay&) const = default;
};

// Adds the overlay or replaces the one of the same name (keeping its place in the
// drawing order, which is the order in which names were first set).
void setOverlay(Overlay overlay);
// Shows or hides an overlay; false when there is none of that name.
bool setOverlayVisible(std::string_view name, bool visible);
void removeOverlay(std::string_view name);
void clearOverlays();
// Every overlay, visible or not, in drawing order (later ones on top).
std::vector<Overlay> overlaySnapshot();
// A count of the changes to the overlays, from any thread: a snapshot taken after the
// count was read holds at least those changes, so a reader that drew the overlays
// after reading a count need not draw them again while the count stays the same.
std::uint64_t overlayGeneration();
// Whether a visible overlay that takes the pointer covers the window pixel (x, y), origin
// at the top left.
bool pointerTakenAt(int x, int y, int windowWidth, int windowHeight);

}  // namespace engine::bridge
