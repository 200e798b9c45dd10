#pragma once
// Pointer and keyboard input for the UI.
//
// One EventSystem per scene, on the object named "EventSystem". The window backend,
// the automation interface and tests feed it pointer presses, moves and releases
// (screen pixels, origin bottom left, y up), UTF-8 text and key presses; the events
// are queued and processed in the scene's input phase, in order. While its object is
// inactive or the component is disabled it takes no input: queued and new events are
// dropped and a press or drag in progress ends (end-drag and pointer-up are sent, no
// click).
//
// Routing. A raycast collects every Graphic that accepts raycasts, contains the
// point and lies inside every RectMask above it, topmost first: canvases in drawing
// order (canvasesInDrawingOrder in render/scene_renderer.h: by sortingOrder, ties in
// root order, the last on top), inside a canvas later in depth-first child order on
// top.
//   - Press target: walking up the parent chain from the topmost hit, the first
//     object with a PointerDownHandler or PointerClickHandler. It gets pointer-down
//     and, at release, pointer-up.
//   - Click: released over the same press target (found the same way from the hit
//     under the release point) and no drag began.
//   - Drag target: the first object with a DragHandler or BeginDragHandler walking up
//     from the topmost hit at the press (so a scroll view behind buttons scrolls).
//     Dragging begins once the pointer is `dragThreshold` pixels from the press
//     position; begin-drag, then drag events, end-drag at release. The first drag
//     event's delta counts from the press position, so the deltas of the drag events
//     add up to the pointer's total travel.
//   - When the scene's multi-touch switch is off only the first pointer down counts
//     until it is released; events of other pointers are dropped.
//   - Keyboard: text and keys go to the focused component (setFocus), which
//     implements FocusHandler. A press whose hit chain does not contain the focused
//     component's object takes the focus away (onFocusLost).
//
// Template fields ("EventSystem"):
//   dragThreshold  float, pixels (default 10)
#include <deque>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Graphic;

struct PointerEvent {
  Vec2 position;       // screen pixels
  Vec3 worldPosition;  // where the pointer meets the canvas plane of the press target
  Vec2 delta;          // since the previous event of this pointer (drags: see above)
  Vec2 pressPosition;  // screen pixels at the press
  int pointerId = 0;
  SceneObject* pressed = nullptr;  // the press target (may be null)
  SceneObject* dragged = nullptr;  // the drag target once dragging
  SceneObject* hit = nullptr;      // the topmost hit under `position` (may be null)
  bool dragging = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(const PointerEvent& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(const PointerEvent& e) = 0;
};

enum class Key { Backspace, Enter };

// Implemented by components that take keyboard focus (input fields, drop-downs).
class FocusHandler {
 public:
  virtual ~FocusHandler() = default;
  virtual void onTextInput(const std::string& /*utf8*/) {}
  virtual void onKey(Key /*key*/) {}
  virtual void onFocusLost() {}
};

// Where a screen point meets the plane z = 0 of an object's local space (orthographic
// view along z). False when the plane is seen edge on.
bool screenToLocal(const SceneObject& object, Vec2 screen, Vec2& local);

class EventSystem : public Component {
 public:
  float dragThreshold = 10.0f;

  // The event system of a scene: the component on the object "EventSystem" (a root,
  // else anywhere). Null when there is none.
  static EventSystem* of(Scene* scene);

  // ---- input feed (queued; processed in the scene's input phase)
  void pointerDown(Vec2 screenPos, int pointerId = 0);
  void pointerMove(Vec2 screenPos, int pointerId = 0);
  void pointerUp(Vec2 screenPos, int pointerId = 0);
  void textInput(const std::string& utf8);
  void keyPress(Key key);
  // Processes the queued events now (the input-phase hook calls this).
  void processEvents();
  std::size_t queuedEvents() const { return queue_.size(); }

  // ---- raycasting
  // Every graphic that input may hit at a screen point, topmost first.
  std::vector<Graphic*> raycastAll(Vec2 screenPos) const;
  // The object of the topmost hit, or null.
  SceneObject* topmostHit(Vec2 screenPos) const;

  // ---- keyboard focus: a component that implements FocusHandler, or null.
  void setFocus(Component* component);
  Component* focus() const { return focus_; }
  // Drops the focus when `component` has it (without onFocusLost).
  void releaseFocus(Component* component);
  // Whether text input is wanted (a component has the focus).
  bool wantsTextInput() const { return focus_ != nullptr; }

  // Whether a pointer is held down (for the backend and tests).
  bool isPointerDown(int pointerId = 0) const;
  bool isDragging(int pointerId = 0) const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  enum class Kind { Down, Move, Up, Text, KeyPress };
  struct QueuedEvent {
    Kind kind;
    Vec2 pos;
    int pointerId = 0;
    std::string text;
    Key key = Key::Enter;
  };
  struct Pointer {
    int id = 0;
    Vec2 pressPos, lastPos, lastDragPos;
    SceneObject* pressed = nullptr;
    SceneObject* dragTarget = nullptr;
    SceneObject* canvas = nullptr;  // the canvas object whose plane world positions use
    bool dragging = false;
  };

  bool takesInput() const;
  void enqueue(QueuedEvent e);
  void handle(const QueuedEvent& e);
  void handleDown(Vec2 pos, int id);
  void handleMove(Vec2 pos, int id);
  void handleUp(Vec2 pos, int id);
  void endAllPointers();
  Pointer* findPointer(int id);
  PointerEvent makeEvent(const Pointer& p, Vec2 pos, Vec2 delta, SceneObject* hit) const;
  bool isLive(const SceneObject* o) const;
  void dropDeadReferences();

  std::deque<QueuedEvent> queue_;
  std::vector<Pointer> pointers_;
  Component* focus_ = nullptr;
  SceneObject* focusObject_ = nullptr;
  int hookId_ = 0;
  Scene* hookScene_ = nullptr;
};

}  // namespace engine
