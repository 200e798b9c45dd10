#pragma once
// Ready-made tweens of the usual properties of scene objects and UI components.
// Each is made in the manager of the target's scene and keyed by the target given
// (the object, or the component for fades, colours and scrolls). A null target, a
// component on no object or an empty path logs an error and gives a dead tween,
// on which chaining is safe and does nothing.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class Graphic;
class CanvasGroup;
class ScrollRect;

enum class Space { Local, World };

// How an Euler rotation turns: along the shortest way per axis, or through the
// whole difference (a full turn from 0 to 360).
enum class RotateMode { Shortest, Full };

// ---- position
TweenPtr moveLocal(SceneObject* object, Vec3 end, float duration);
TweenPtr moveLocalX(SceneObject* object, float x, float duration);
TweenPtr moveLocalY(SceneObject* object, float y, float duration);
TweenPtr moveLocalZ(SceneObject* object, float z, float duration);
TweenPtr moveWorld(SceneObject* object, Vec3 end, float duration);
TweenPtr moveAnchored(SceneObject* object, Vec2 end, float duration);
TweenPtr moveAnchoredX(SceneObject* object, float x, float duration);
TweenPtr moveAnchoredY(SceneObject* object, float y, float duration);

// ---- scale
TweenPtr scaleTo(SceneObject* object, Vec3 end, float duration);
TweenPtr scaleTo(SceneObject* object, float uniform, float duration);  // (s, s, s)

// ---- colour and alpha
TweenPtr fade(Graphic* graphic, float alpha, float duration);
TweenPtr fade(CanvasGroup* group, float alpha, float duration);
TweenPtr colorTo(Graphic* graphic, Color end, float duration);

// ---- rotation (local)
TweenPtr rotateEuler(SceneObject* object, Vec3 endDegrees, float duration,
                     RotateMode mode = RotateMode::Shortest);
// The z angle only; x and y stay as they are when the tween starts.
TweenPtr rotateZ(SceneObject* object, float degrees, float duration,
                 RotateMode mode = RotateMode::Shortest);
TweenPtr rotateTo(SceneObject* object, const Quat& end, float duration);

// ---- curves
// Moves to `end` in `count` hops of height `power` (along y of the space). A count
// of 0 or less moves straight.
TweenPtr jump(SceneObject* object, Vec3 end, float power, int count, float duration,
              Space space = Space::Local);
// Moves along a Catmull-Rom curve from where the object is through `points`,
// at an even speed along the way.
TweenPtr movePath(SceneObject* object, std::vector<Vec3> points, float duration,
                  Space space = Space::Local);
// The point at progress t (0..1, by length) of the Catmull-Rom curve through `points`.
Vec3 catmullRomPoint(const std::vector<Vec3>& points, float t);

// ---- scroll views: the normalised position (0..1 per axis), keyed by the view.
TweenPtr scrollTo(ScrollRect* view, Vec2 end, float duration);
TweenPtr scrollHorizontalTo(ScrollRect* view, float x, float duration);
TweenPtr scrollVerticalTo(ScrollRect* view, float y, float duration);
// The same for any component, through its own getter and setter.
TweenPtr scrollTo(Component* scrollView, std::function<Vec2()> get, std::function<void(Vec2)> set,
                  Vec2 end, float duration);

// ---- a pure delay on the target's scene: completes `seconds` from now (0: on the
// next update) and changes nothing.
TweenPtr delay(SceneObject* object, float seconds);
TweenPtr delay(Component* component, float seconds);

// ---- by target
int killTweensOf(SceneObject* object, bool complete = false);
int killTweensOf(Component* component, bool complete = false);

}  // namespace engine
