#pragma once
// Canvases and the drawable UI components' common base.
//
// A canvas is a root of UI objects. Its object is laid out as the screen: the canvas
// rectangle is the screen size divided by the scale factor, and world space under it
// is screen pixels with the origin at the bottom left (y up). A canvas scaler picks
// the scale factor from a reference resolution and a match factor between fitting
// the width (0) and fitting the height (1).
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/tracked.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

class RenderTarget;  // see engine/render/scene_renderer.h

class Canvas : public Component {
 public:
  // Drawing order among canvases: lower first.
  Tracked<int> sortingOrder{this, 0};
  // Lays the canvas object out for a screen of w x h pixels with this scale factor
  // (from a CanvasScaler on the same object when there is one). Root canvases only:
  // a nested canvas keeps the layout its parent gives it.
  void layout(int screenW, int screenH);
  float scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(float s) { scaleFactor_ = s; }
  // Lays out for the scene's screen size (scale from a CanvasScaler on the same
  // object when there is one).
  void layoutForScreen();
  void onCreate() override;
  // Lays out again when the scene's screen size has changed.
  void onFrame() override;

 private:
  float scaleFactor_ = 1.0f;
  int laidOutW_ = 0, laidOutH_ = 0;
};

class CanvasScaler : public Component {
 public:
  Tracked<Vec2> referenceResolution{this, {1080, 1920}};
  Tracked<float> matchWidthOrHeight{this, 0};  // 0: fit width, 1: fit height
  // The scale factor for a screen (logarithmic blend, as the usual match rule).
  float scaleFor(int screenW, int screenH) const;
};

// Template fields: "Canvas": sortingOrder. "CanvasScaler": referenceResolution [w, h],
// matchWidthOrHeight. "CanvasGroup": alpha, interactable, blocksRaycasts.

// Multiplies the alpha of everything under it; can stop input below it.
class CanvasGroup : public Component {
 public:
  Tracked<float> alpha{this, 1.0f};
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Base of everything drawn on a canvas. What it draws from is Tracked (tracked.h), so a
// change marks the scene changed.
class Graphic : public Component {
 public:
  Tracked<Color> color{this, Color::white()};
  bool raycastTarget = true;
  // The material of this graphic (a per-image instance), or null for the default; read
  // only through the field: change it through ownMaterial().
  Tracked<MaterialPtr> material{this};

  // Sets the colour's alpha alone.
  void setAlpha(float a) {
    color.modify([a](Color& c) { c.a = a; });
  }

  // The effective alpha multiplier from the canvas groups above.
  float groupAlpha() const;
  // Whether input may hit it: raycast target, active and enabled, and no canvas
  // group above blocks raycasts.
  bool acceptsRaycasts() const;
  // Whether a world (screen-pixel) point lies inside its rectangle.
  bool containsWorldPoint(Vec2 p) const;
  // The material to change at run time: makes this graphic's own copy first, and marks
  // the scene changed, since the caller is about to change it.
  Material& ownMaterial();

  // Draws into the target with the given world-to-pixels transform (renderer.h),
  // through the target's drawing operations: inside a frame they are recorded and
  // drawn later on the render threads, so a graphic writes no pixels itself.
  virtual void draw(RenderTarget& target) const = 0;
};

}  // namespace engine
