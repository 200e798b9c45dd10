#pragma once
// The main camera: an orthographic view straight down the z axis onto the canvases.
//
// The canvases are laid out as the screen, so their world space is screen pixels with
// the origin at the bottom left; the camera maps a screen point into that space at a
// depth in front of itself: (x, y, the camera's world z + depth). Its own x, y and
// rotation do not move the canvases.
//
// The main camera is the first active and enabled Camera in the scene (roots in order,
// depth first).
//
// Template fields ("Camera"): none.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Scene;

class Camera : public Component {
 public:
  // (screen.x, screen.y) in pixels, screen.z the depth in front of the camera.
  Vec3 screenToWorldPoint(Vec3 screen) const;

  // The scene's main camera, or null.
  static Camera* main(const Scene* scene);
};

}  // namespace engine
