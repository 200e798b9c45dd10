#pragma once
// The space the mini-games measure positions in: the local space of the root canvas
// an object is drawn on, that is reference-canvas units with (0, 0) at the canvas
// centre, whatever the screen size. Objects outside any canvas use world space.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace minigames {

// The root canvas object above (or at) `o`, or null.
engine::SceneObject* canvasObjectOf(const engine::SceneObject* o);

// A world point in the canvas space of the canvas `o` is on, and back.
engine::Vec3 worldToCanvas(const engine::SceneObject* o, engine::Vec3 world);
engine::Vec3 canvasToWorld(const engine::SceneObject* o, engine::Vec3 canvasPoint);

// An object's position in the canvas space, and putting it there.
engine::Vec3 canvasPosition(const engine::SceneObject* o);
void setCanvasPosition(engine::SceneObject* o, engine::Vec3 p);

// Vectors this close count as equal (1e-5 apart, as the engine's equality of positions).
bool approximately(engine::Vec3 a, engine::Vec3 b);

}  // namespace minigames
