/*
 * Keeps one process-wide list of overlays behind a mutex and answers what to draw and who gets the
 * pointer. Setters change the list and raise a change count before they release the lock; calls
 * that change nothing leave the count alone. Readers poll the count without locking and copy the
 * list only when it has moved.
 */
#include "engine/bridge/overlay.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace engine::bridge {
namespace {

struct Overlays {
  std::mutex mutex;
  std::vector<Overlay> items;
  std::atomic<std::uint64_t> generation{0};  // bumped under the lock, after a change
};

// Built on first use, so it also works when called from another static object's constructor.
Overlays& overlays() {
  static Overlays o;
  return o;
}

// Halves round away from zero: 0.5 of a 1081 pixel window plus 0 pixels is 540.5, which gives 541.
int roundPixel(float fraction, int window, float pixels) {
  return static_cast<int>(std::lround(fraction * static_cast<float>(window) + pixels));
}

}  // namespace

PixelRect resolveOverlayRect(const OverlayRect& r, int windowWidth, int windowHeight) {
  return {roundPixel(r.fx, windowWidth, r.x), roundPixel(r.fy, windowHeight, r.y),
          std::max(0, roundPixel(r.fw, windowWidth, r.w)),
          std::max(0, roundPixel(r.fh, windowHeight, r.h))};
}

void setOverlay(Overlay overlay) {
  std::lock_guard lock(overlays().mutex);
  auto& items = overlays().items;
  auto it = std::find_if(items.begin(), items.end(),
                         [&](const Overlay& o) { return o.name == overlay.name; });
  if (it != items.end()) {
    // An equal overlay returns before the count moves, so setting the same one each frame causes
    // no redraw.
    if (*it == overlay) return;
    *it = std::move(overlay);
  } else {
    items.push_back(std::move(overlay));
  }
  ++overlays().generation;
}

bool setOverlayVisible(std::string_view name, bool visible) {
  std::lock_guard lock(overlays().mutex);
  for (Overlay& o : overlays().items) {
    if (o.name == name) {
      if (o.visible != visible) {
        o.visible = visible;
        ++overlays().generation;
      }
      return true;
    }
  }
  return false;
}

void removeOverlay(std::string_view name) {
  std::lock_guard lock(overlays().mutex);
  if (std::erase_if(overlays().items, [&](const Overlay& o) { return o.name == name; }) > 0)
    ++overlays().generation;
}

void clearOverlays() {
  std::lock_guard lock(overlays().mutex);
  if (overlays().items.empty()) return;
  overlays().items.clear();
  ++overlays().generation;
}

std::uint64_t overlayGeneration() { return overlays().generation.load(); }

std::vector<Overlay> overlaySnapshot() {
  std::lock_guard lock(overlays().mutex);
  return overlays().items;
}

bool pointerTakenAt(int x, int y, int windowWidth, int windowHeight) {
  std::lock_guard lock(overlays().mutex);
  for (const Overlay& o : overlays().items) {
    if (!o.visible || !o.takesPointer) continue;
    const PixelRect r = resolveOverlayRect(o.rect, windowWidth, windowHeight);
    // The right and bottom edges are exclusive: x = 10, w = 5 covers pixels 10 to 14. A size
    // clamped to 0 therefore covers nothing.
    if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
  }
  return false;
}

}  // namespace engine::bridge
