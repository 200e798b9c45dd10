/*
 * Sizes root canvases to the screen and answers what a drawable needs from its ancestors: combined
 * group alpha, raycast blocking and hit tests. Layout runs on creation and again from the frame
 * callback when the scene's screen size differs from the last one laid out. The alpha and raycast
 * queries walk the parent chain on each call and cache nothing.
 */
#include "engine/render/graphic.h"

#include <cmath>

#include "engine/core/scene.h"

namespace engine {

// ---- Canvas

void Canvas::layout(int screenW, int screenH) {
  SceneObject* o = object();
  // Only a root canvas is the screen; a nested one keeps the layout its parent gives it.
  if (!o || o->parent()) return;
  if (auto* scaler = o->getComponent<CanvasScaler>())
    scaleFactor_ = scaler->scaleFor(screenW, screenH);
  // The negated test also catches NaN; the factor divides the size below, so it must be positive
  // and finite.
  if (!(scaleFactor_ > 0) || !std::isfinite(scaleFactor_)) scaleFactor_ = 1.0f;
  const float w = static_cast<float>(screenW < 0 ? 0 : screenW);
  const float h = static_cast<float>(screenH < 0 ? 0 : screenH);
  // Without a parent rectangle the anchors do not matter: centre pivot, centred on
  // the screen, scaled by the factor.
  o->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  o->setPivot({0.5f, 0.5f});
  // A 540 x 960 screen at factor 0.5 gets a 1080 x 1920 rectangle, which the local scale shrinks
  // back to 540 x 960 pixels.
  o->setSizeDelta({w / scaleFactor_, h / scaleFactor_});
  o->setAnchoredPosition({w / 2, h / 2});
  o->setLocalRotation(Quat::identity());
  o->setLocalScale({scaleFactor_, scaleFactor_, 1.0f});
  // Stored unclamped, so the comparison in onFrame settles even for a negative size.
  laidOutW_ = screenW;
  laidOutH_ = screenH;
}

void Canvas::layoutForScreen() {
  Scene* s = scene();
  if (!s) return;
  layout(s->screenWidth(), s->screenHeight());
}

void Canvas::onCreate() { layoutForScreen(); }

void Canvas::onFrame() {
  Scene* s = scene();
  if (s && (s->screenWidth() != laidOutW_ || s->screenHeight() != laidOutH_)) layoutForScreen();
}

// ---- CanvasScaler

float CanvasScaler::scaleFor(int screenW, int screenH) const {
  if (screenW <= 0 || screenH <= 0 || !(referenceResolution->x > 0) ||
      !(referenceResolution->y > 0))
    return 1.0f;
  const float t = clamp01(matchWidthOrHeight);
  // Blending logarithms treats doubling and halving evenly: ratios 2 and 0.5 at match 0.5 give 1,
  // not the linear 1.25.
  const float lw = std::log2(static_cast<float>(screenW) / referenceResolution->x);
  const float lh = std::log2(static_cast<float>(screenH) / referenceResolution->y);
  return std::exp2(lerpf(lw, lh, t));
}

// ---- Graphic

float Graphic::groupAlpha() const {
  float a = 1.0f;
  // Starts at the graphic's own object, so a group there counts too; nested alphas of 0.5 and 0.5
  // give 0.25.
  for (SceneObject* o = object(); o; o = o->parent())
    for (auto* g : o->getComponents<CanvasGroup>())
      if (g->enabled()) a *= clamp01(g->alpha);
  return a;
}

bool Graphic::acceptsRaycasts() const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  for (SceneObject* o = object(); o; o = o->parent())
    for (auto* g : o->getComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) return false;
  return true;
}

bool Graphic::containsWorldPoint(Vec2 p) const {
  SceneObject* o = object();
  if (!o) return false;
  // The projection onto the canvas plane: the x/y rows of the world matrix.
  Mat4 m = o->worldMatrix();
  const double a = m.m[0][0], c = m.m[0][1], tx = m.m[0][3];
  const double b = m.m[1][0], d = m.m[1][1], ty = m.m[1][3];
  const double det = a * d - b * c;
  // A rectangle scaled to zero or seen edge-on has no inverse and cannot be hit.
  if (det == 0 || !std::isfinite(det)) return false;
  const double px = p.x - tx, py = p.y - ty;
  const float lx = static_cast<float>((d * px - c * py) / det);
  const float ly = static_cast<float>((-b * px + a * py) / det);
  return o->rect().contains({lx, ly});
}

Material& Graphic::ownMaterial() {
  // A use count above one means another holder shares the material, so it is copied before being
  // changed.
  if (!material)
    material = std::make_shared<Material>();
  else if (material.get().use_count() > 1)
    material = std::make_shared<Material>(*material.get());
  // Writes through the returned reference bypass the Tracked field, so the change is marked here.
  markChanged();
  return *material.get();
}

}  // namespace engine
