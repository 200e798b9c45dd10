/*
 * Turns fed pointer, text and key events into handler calls on scene objects. The feed methods
 * append to a queue, and an input-phase hook drains it through processEvents, which passes each
 * event to the press, move, release or focus code. Between events pointers_ and focusObject_ hold
 * plain object pointers, so these are checked against the scene tree before each event and again
 * around handler calls. The polled PointerInput is separate: the feed updates it directly and its
 * own hook latches it.
 */
#include "engine/ui/input.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_set>

#include "engine/bridge/overlay.h"
#include "engine/core/log.h"
#include "engine/core/per_scene.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/render/scene_renderer.h"

namespace engine {
namespace {

// Bounds the queue's memory. At this size each new event pushes out the oldest one, so the latest
// input still arrives.
constexpr std::size_t kMaxQueued = 4096;

// The objects of the active root canvases in drawing order (bottom first).
std::vector<SceneObject*> activeCanvases(const Scene& scene) {
  std::vector<SceneObject*> out;
  // Filtering keeps the drawing order, so back() is the top canvas; handleDown relies on that for
  // a press that hits nothing.
  for (Canvas* c : canvasesInDrawingOrder(scene))
    if (c->isActiveAndEnabled()) out.push_back(c->object());
  return out;
}

bool insideObjectRect(const SceneObject& o, Vec2 screen) {
  Vec2 local;
  // A plane seen edge on counts as outside, because screenToLocal then yields no point to test.
  return screenToLocal(o, screen, local) && o.rect().contains(local);
}

// Whether every enabled RectMask above the graphic's object contains the point.
bool insideMasks(const SceneObject& o, Vec2 screen) {
  // The walk starts at the parent, so a RectMask on the object itself does not clip that object's
  // own graphic.
  for (SceneObject* a = o.parent(); a; a = a->parent()) {
    auto* mask = a->getComponent<RectMask>();
    if (mask && mask->enabled() && !insideObjectRect(*a, screen)) return false;
  }
  return true;
}

// The first object from `from` up whose active components include one of type A or B.
template <class A, class B>
SceneObject* findUp(SceneObject* from) {
  // The handler types do not derive from Component, so dynamic_cast has to cross over to them. A
  // null start gives null.
  for (SceneObject* o = from; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() &&
          (dynamic_cast<A*>(c.get()) != nullptr || dynamic_cast<B*>(c.get()) != nullptr))
        return o;
  return nullptr;
}

// Gives the nearest object with a Canvas, `o` itself included; whether that canvas is enabled is
// not asked.
SceneObject* canvasOf(SceneObject* o) {
  for (; o; o = o->parent())
    if (o->getComponent<Canvas>()) return o;
  return nullptr;
}

// Compares addresses without reading through `target`. A null `from` gives false, so a press on
// empty space counts as outside the focused object.
bool chainContains(SceneObject* from, const SceneObject* target) {
  for (SceneObject* o = from; o; o = o->parent())
    if (o == target) return true;
  return false;
}

// Gathers a whole subtree once, so that several references can be tested by lookup instead of one
// tree walk each.
void collectObjects(SceneObject* o, std::unordered_set<const SceneObject*>& out) {
  out.insert(o);
  for (int i = 0; i < o->childCount(); ++i) collectObjects(o->child(i), out);
}

}  // namespace

bool screenToLocal(const SceneObject& object, Vec2 screen, Vec2& local) {
  // The screen point and the view direction go into local space, then p.z + d.z * t = 0 is solved
  // for t. With p = (3, 4, 10) and d = (0.5, 0, 1), t is -10 and the result is (-2, 4).
  Mat4 inv = object.worldMatrix().inverseAffine();
  Vec3 p = inv.transformPoint({screen.x, screen.y, 0});
  Vec3 d = inv.transformVector({0, 0, 1});
  if (std::fabs(d.z) < 1e-9f) return false;
  float t = -p.z / d.z;
  local = {p.x + d.x * t, p.y + d.y * t};
  // NaN passes the edge-on test, since its comparison is false, and is caught here. `local` has
  // been written by then, so callers must look at the result before using it.
  return std::isfinite(local.x) && std::isfinite(local.y);
}

// ---------------------------------------------------------------- polled pointer

// The scenes' pointer states are owned by their input hooks.
PointerInput::~PointerInput() { PerScene<PointerInput>::remove(scene_, this); }

// Creates the state on first use. The hook's lambda owns it, so the object lives as long as the
// hook does, while PerScene only gets a plain pointer for lookup.
PointerInput& PointerInput::of(Scene& scene) {
  if (auto* p = find(&scene)) return *p;
  std::shared_ptr<PointerInput> owned(new PointerInput(scene));
  PerScene<PointerInput>::add(&scene, owned.get());
  // Taken before the capture below moves `owned` away and leaves it null.
  PointerInput* raw = owned.get();
  scene.addFrameHook(FramePhase::Input, [owned = std::move(owned)](float) { owned->latch(); });
  return *raw;
}

PointerInput* PointerInput::find(const Scene* scene) { return PerScene<PointerInput>::find(scene); }

void PointerInput::down(Vec2 p) {
  // The flag stays set until latch reads it, so a press and release between two frames both show:
  // wentDown_ and wentUp_ are true while held_ is false.
  pendingDown_ = pendingHeld_ = true;
  pendingPosition_ = p;
}
void PointerInput::move(Vec2 p) { pendingPosition_ = p; }
void PointerInput::up(Vec2 p) {
  pendingUp_ = true;
  pendingHeld_ = false;
  pendingPosition_ = p;
}

void PointerInput::latch() {
  wentDown_ = pendingDown_;
  wentUp_ = pendingUp_;
  held_ = pendingHeld_;
  position_ = pendingPosition_;
  // Only the two edge flags are cleared, so a press or release shows for one latch; held state and
  // position carry over until an event changes them.
  pendingDown_ = pendingUp_ = false;
}

EventSystem* EventSystem::of(Scene* scene) {
  if (!scene) return nullptr;
  if (SceneObject* o = scene->find("EventSystem"))
    if (auto* es = o->getComponent<EventSystem>()) return es;
  // Also reached when the first lookup found an object of that name without the component.
  if (SceneObject* o = scene->findAnywhere("EventSystem"))
    if (auto* es = o->getComponent<EventSystem>()) return es;
  return nullptr;
}

// ---------------------------------------------------------------- feed

bool EventSystem::takesInput() const { return isActiveAndEnabled() && scene(); }

void EventSystem::enqueue(QueuedEvent e) {
  if (!takesInput()) return;
  if (queue_.size() >= kMaxQueued) {
    logWarning("input queue full: dropping the oldest event");
    // If the dropped event is a release, its pointer stays pressed until the next press with the
    // same id, which handleDown closes first.
    queue_.pop_front();
  }
  queue_.push_back(std::move(e));
}

void EventSystem::pointerDown(Vec2 p, int id) {
  // Only pointer 0 drives the polled state. It is updated even while this component takes no
  // input, because that test is made in enqueue.
  if (id == 0 && scene()) PointerInput::of(*scene()).down(p);
  enqueue({Kind::Down, p, id, {}, Key::Enter});
}
void EventSystem::pointerMove(Vec2 p, int id) {
  if (id == 0 && scene()) PointerInput::of(*scene()).move(p);
  enqueue({Kind::Move, p, id, {}, Key::Enter});
}
void EventSystem::pointerUp(Vec2 p, int id) {
  if (id == 0 && scene()) PointerInput::of(*scene()).up(p);
  enqueue({Kind::Up, p, id, {}, Key::Enter});
}
void EventSystem::textInput(const std::string& utf8) {
  if (!utf8.empty()) enqueue({Kind::Text, {}, 0, utf8, Key::Enter});
}
void EventSystem::keyPress(Key key) { enqueue({Kind::KeyPress, {}, 0, {}, key}); }

void EventSystem::processEvents() {
  if (!takesInput()) {
    queue_.clear();
    return;
  }
  // Events queued by handlers while processing wait for the next frame.
  std::size_t n = queue_.size();
  // The count is fixed up front, but a handler may also disable this component or call
  // processEvents itself, so the queue and the input state are tested again each round.
  for (std::size_t i = 0; i < n && !queue_.empty() && takesInput(); ++i) {
    // Moved out and popped before handling, so a handler that clears or extends the queue cannot
    // disturb the event in hand.
    QueuedEvent e = std::move(queue_.front());
    queue_.pop_front();
    dropDeadReferences();
    handle(e);
  }
}

void EventSystem::handle(const QueuedEvent& e) {
  const bool pointer = e.kind == Kind::Down || e.kind == Kind::Move || e.kind == Kind::Up;
  if (pointer && scene()) {
    // An overlay that takes the pointer (a full-window advertisement) covers the game: the
    // event reaches nothing below, and a press begun before it appeared ends unclicked.
    const int h = scene()->screenHeight();
    // floor keeps positions left of the window negative; a plain cast would turn -0.5 into column
    // 0.
    const int px = static_cast<int>(std::floor(e.pos.x));
    // Flips y to count rows from the top: with h = 600, y = 599.5 gives row 0 and y = 0.5 gives
    // row 599.
    const int py = static_cast<int>(std::floor(static_cast<float>(h) - e.pos.y));
    if (bridge::pointerTakenAt(px, py, scene()->screenWidth(), h)) {
      // A move over the overlay is enough to get here, and every held pointer ends, not just the
      // one of this event.
      if (!pointers_.empty()) endAllPointers();
      return;
    }
  }
  switch (e.kind) {
    case Kind::Down:
      handleDown(e.pos, e.pointerId);
      break;
    case Kind::Move:
      handleMove(e.pos, e.pointerId);
      break;
    case Kind::Up:
      handleUp(e.pos, e.pointerId);
      break;
    case Kind::Text:
      // Text with no active focused component is dropped; an inactive component is skipped but
      // does not lose the focus here.
      if (focus_ && focus_->isActiveAndEnabled())
        if (auto* f = dynamic_cast<FocusHandler*>(focus_))
          guardedCall("text input", [&] { f->onTextInput(e.text); });
      break;
    case Kind::KeyPress:
      if (focus_ && focus_->isActiveAndEnabled())
        if (auto* f = dynamic_cast<FocusHandler*>(focus_))
          guardedCall("key press", [&] { f->onKey(e.key); });
      break;
  }
}

// ---------------------------------------------------------------- raycasting

std::vector<Graphic*> EventSystem::raycastAll(Vec2 screenPos) const {
  std::vector<Graphic*> hits;
  Scene* s = scene();
  if (!s) return hits;
  for (SceneObject* canvas : activeCanvases(*s))
    for (Graphic* g : canvas->getComponentsInChildren<Graphic>(false))
      if (g->acceptsRaycasts() && g->containsWorldPoint(screenPos) &&
          insideMasks(*g->object(), screenPos))
        hits.push_back(g);
  // The loops gather bottom first; reversing puts the topmost graphic at the front, where
  // topmostHit reads it.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

SceneObject* EventSystem::topmostHit(Vec2 screenPos) const {
  auto hits = raycastAll(screenPos);
  return hits.empty() ? nullptr : hits.front()->object();
}

// ---------------------------------------------------------------- pointers

EventSystem::Pointer* EventSystem::findPointer(int id) {
  // The result points into a vector, so a press or release invalidates it. Look it up again after
  // calling handlers.
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

bool EventSystem::isPointerDown(int id) const {
  // An entry exists from an accepted press to its release, so being in the list is the whole test.
  return std::any_of(pointers_.begin(), pointers_.end(), [id](auto& p) { return p.id == id; });
}

bool EventSystem::isDragging(int id) const {
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [id](auto& p) { return p.id == id && p.dragging; });
}

// Searches down from the roots for the address, because `o` may already be destroyed and must not
// be read through.
bool EventSystem::isLive(const SceneObject* o) const {
  if (!o || !scene()) return false;
  std::function<bool(SceneObject*)> walk = [&](SceneObject* x) {
    if (x == o) return true;
    for (int i = 0; i < x->childCount(); ++i)
      if (walk(x->child(i))) return true;
    return false;
  };
  for (SceneObject* r : scene()->roots())
    if (walk(r)) return true;
  return false;
}

void EventSystem::dropDeadReferences() {
  if (!scene()) return;
  bool any = focusObject_ != nullptr;
  for (auto& p : pointers_) any = any || p.pressed || p.dragTarget || p.canvas;
  // With nothing to check, the cost of collecting every object of the scene is saved.
  if (!any) return;
  std::unordered_set<const SceneObject*> live;
  for (SceneObject* r : scene()->roots()) collectObjects(r, live);
  auto check = [&](SceneObject*& o) {
    // Only the address is looked up, so a pointer to a destroyed object is compared but not
    // followed.
    if (o && !live.count(o)) o = nullptr;
  };
  for (auto& p : pointers_) {
    check(p.pressed);
    check(p.dragTarget);
    check(p.canvas);
  }
  // The focused component belongs to this object, so both pointers go. onFocusLost is not called,
  // as the component may no longer exist.
  if (focusObject_ && !live.count(focusObject_)) {
    focusObject_ = nullptr;
    focus_ = nullptr;
  }
}

namespace {
// Calls f on every active component of `target` that implements H; stops when a call
// removed the target from the scene.
template <class H, class F>
void sendTo(SceneObject* target, const char* what, F&& f,
            const std::function<bool(const SceneObject*)>& live) {
  if (!target || !live(target)) return;
  for (H* h : target->getComponents<H>()) {
    // Casts back from the handler interface to ask whether the component is active. This is asked
    // just before each call, since an earlier handler may have disabled a later one.
    auto* c = dynamic_cast<Component*>(h);
    if (!c || !c->isActiveAndEnabled()) continue;
    guardedCall(what, [&] { f(*h); });
    // Once the target is gone the remaining pointers in the list may dangle, so the loop must not
    // reach the next one.
    if (!live(target)) return;
  }
}
}  // namespace

PointerEvent EventSystem::makeEvent(const Pointer& p, Vec2 pos, Vec2 delta,
                                    SceneObject* hit) const {
  PointerEvent e;
  e.position = pos;
  e.delta = delta;
  e.pressPosition = p.pressPos;
  e.pointerId = p.id;
  e.pressed = p.pressed;
  e.dragged = p.dragging ? p.dragTarget : nullptr;
  e.hit = hit;
  e.dragging = p.dragging;
  Vec2 local;
  // Tries the plane of the object under the pointer, then that of the press's canvas, then falls
  // back to the screen point at z = 0. A plane seen edge on moves on to the next choice.
  if (hit && screenToLocal(*hit, pos, local))
    e.worldPosition = hit->worldMatrix().transformPoint({local.x, local.y, 0});
  else if (p.canvas && screenToLocal(*p.canvas, pos, local))
    e.worldPosition = p.canvas->worldMatrix().transformPoint({local.x, local.y, 0});
  else
    e.worldPosition = {pos.x, pos.y, 0};
  return e;
}

void EventSystem::handleDown(Vec2 pos, int id) {
  // The old press ends where it was last seen, with a zero delta, so the jump to the new place is
  // not reported as its travel.
  if (findPointer(id)) handleUp(findPointer(id)->lastPos, id);  // a lost release
  // Must come after the line above: a repeated press of the held pointer has then left the list
  // and is not refused as a second one.
  if (!scene()->multiTouchEnabled() && !pointers_.empty()) return;

  SceneObject* hit = topmostHit(pos);
  if (focus_ && !chainContains(hit, focusObject_)) {
    Component* old = focus_;
    // Cleared before the callback, so a focus that onFocusLost sets is not overwritten afterwards.
    focus_ = nullptr;
    focusObject_ = nullptr;
    if (auto* f = dynamic_cast<FocusHandler*>(old))
      guardedCall("focus lost", [&] { f->onFocusLost(); });
    dropDeadReferences();
    // onFocusLost may have removed the hit object; the press then goes on as if it had hit
    // nothing.
    if (hit && !isLive(hit)) hit = nullptr;
  }

  Pointer p;
  p.id = id;
  p.pressPos = p.lastPos = p.lastDragPos = pos;
  p.pressed = findUp<PointerDownHandler, PointerClickHandler>(hit);
  p.dragTarget = findUp<DragHandler, BeginDragHandler>(hit);
  p.canvas = canvasOf(p.pressed ? p.pressed : hit);
  if (!p.canvas) {
    auto canvases = activeCanvases(*scene());
    // A press on empty space borrows the top canvas's plane, so its later events still get a world
    // position.
    if (!canvases.empty()) p.canvas = canvases.back();
  }
  // Stored before the handlers run, so isPointerDown is already true in onPointerDown. The local
  // copy serves from here on, since a handler may change the list.
  pointers_.push_back(p);
  auto live = [this](const SceneObject* o) { return isLive(o); };
  PointerEvent e = makeEvent(p, pos, {0, 0}, hit);
  sendTo<PointerDownHandler>(
      p.pressed, "pointer down", [&](PointerDownHandler& h) { h.onPointerDown(e); }, live);
}

void EventSystem::handleMove(Vec2 pos, int id) {
  Pointer* p = findPointer(id);
  // A move without an accepted press, such as hovering, sends nothing.
  if (!p) return;
  auto live = [this](const SceneObject* o) { return isLive(o); };
  p->lastPos = pos;
  // Distance is measured from the press, so slow steps add up. With a threshold of 10 and a press
  // at (100, 100), a move to (106, 108) is exactly 10 away and starts the drag.
  if (!p->dragging && p->dragTarget && Vec2::distance(pos, p->pressPos) >= dragThreshold) {
    p->dragging = true;
    // Gives the first drag event the whole way so far, (6, 8) in the example above.
    p->lastDragPos = p->pressPos;
    // A copy, because a handler may change pointers_ and leave `p` dangling.
    Pointer copy = *p;
    PointerEvent e = makeEvent(copy, pos, {0, 0}, topmostHit(pos));
    sendTo<BeginDragHandler>(
        copy.dragTarget, "begin drag", [&](BeginDragHandler& h) { h.onBeginDrag(e); }, live);
    p = findPointer(id);  // a handler may have ended the press
    if (!p) return;
  }
  // Also runs in the move that began the drag, so begin-drag is followed at once by a drag event.
  if (p->dragging) {
    Vec2 dragDelta = pos - p->lastDragPos;
    p->lastDragPos = pos;
    Pointer copy = *p;
    PointerEvent e = makeEvent(copy, pos, dragDelta, topmostHit(pos));
    sendTo<DragHandler>(
        copy.dragTarget, "drag", [&](DragHandler& h) { h.onDrag(e); }, live);
  }
}

void EventSystem::handleUp(Vec2 pos, int id) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](auto& p) { return p.id == id; });
  if (it == pointers_.end()) return;
  // Copied and erased before any handler runs, so isPointerDown is already false in them and a
  // nested call cannot end this press twice.
  Pointer p = *it;
  pointers_.erase(it);
  auto live = [this](const SceneObject* o) { return isLive(o); };
  SceneObject* hit = topmostHit(pos);
  // Found before pointer-up is sent, so what that handler moves or hides does not change whether
  // this is a click.
  SceneObject* upTarget = findUp<PointerDownHandler, PointerClickHandler>(hit);
  PointerEvent e = makeEvent(p, pos, pos - p.lastPos, hit);
  sendTo<PointerUpHandler>(
      p.pressed, "pointer up", [&](PointerUpHandler& h) { h.onPointerUp(e); }, live);
  if (!p.dragging && p.pressed && upTarget == p.pressed)
    sendTo<PointerClickHandler>(
        p.pressed, "pointer click", [&](PointerClickHandler& h) { h.onPointerClick(e); }, live);
  if (p.dragging)
    sendTo<EndDragHandler>(
        p.dragTarget, "end drag", [&](EndDragHandler& h) { h.onEndDrag(e); }, live);
}

void EventSystem::endAllPointers() {
  // The list is taken over first, so handlers that call back into this system find no press left
  // to end again.
  auto pointers = std::move(pointers_);
  pointers_.clear();
  if (!scene()) return;
  auto live = [this](const SceneObject* o) { return isLive(o); };
  for (auto& p : pointers) {
    PointerEvent e = makeEvent(p, p.lastPos, {0, 0}, nullptr);
    sendTo<PointerUpHandler>(
        p.pressed, "pointer up", [&](PointerUpHandler& h) { h.onPointerUp(e); }, live);
    if (p.dragging)
      sendTo<EndDragHandler>(
          p.dragTarget, "end drag", [&](EndDragHandler& h) { h.onEndDrag(e); }, live);
  }
}

// ---------------------------------------------------------------- focus

void EventSystem::setFocus(Component* component) {
  if (component == focus_) return;
  if (component && !dynamic_cast<FocusHandler*>(component)) {
    logError("EventSystem: a component without keyboard handling cannot take the focus");
    return;
  }
  Component* old = focus_;
  // The new focus is in place before the old component is told, so a focus set from onFocusLost
  // stands.
  focus_ = component;
  focusObject_ = component ? component->object() : nullptr;
  if (old)
    if (auto* f = dynamic_cast<FocusHandler*>(old))
      guardedCall("focus lost", [&] { f->onFocusLost(); });
}

void EventSystem::releaseFocus(Component* component) {
  // Does nothing when another component has the focus, so a component may call it without asking
  // first.
  if (component && component == focus_) {
    focus_ = nullptr;
    focusObject_ = nullptr;
  }
}

// ---------------------------------------------------------------- lifecycle

void EventSystem::onEnable() {
  if (hookId_ || !scene()) return;
  // Remembered so that the hook is removed from the scene it was added to, whatever scene()
  // returns later.
  hookScene_ = scene();
  hookId_ = hookScene_->addFrameHook(FramePhase::Input, [this](float) { processEvents(); });
}

// The focus is left alone here; only the queue, the hook and the held pointers end.
void EventSystem::onDisable() {
  if (hookId_ && hookScene_) hookScene_->removeFrameHook(hookId_);
  hookId_ = 0;
  hookScene_ = nullptr;
  queue_.clear();
  endAllPointers();
}

// Forgets pointers and focus without calling handlers, unlike onDisable. The hook captures `this`,
// so it must be gone before the component is.
void EventSystem::onDestroy() {
  if (hookId_ && hookScene_) hookScene_->removeFrameHook(hookId_);
  hookId_ = 0;
  hookScene_ = nullptr;
  queue_.clear();
  pointers_.clear();
  focus_ = nullptr;
  focusObject_ = nullptr;
}

}  // namespace engine
