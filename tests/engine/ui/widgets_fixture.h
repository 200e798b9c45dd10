#pragma once
// A small UI scene for the input and widget tests: an EventSystem and canvases laid
// out for a 1080 x 1920 screen, and helpers that place boxes by screen position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"

namespace engine::uitest {

class UIScene {
 public:
  UIScene() {
    setLogEcho(false);
    scene.setScreenSize(1080, 1920);
    es = scene.createObject("EventSystem")->addComponent<EventSystem>();
  }

  SceneObject* canvas(const std::string& name) {
    SceneObject* o = scene.createUIObject(name);
    o->addComponent<Canvas>();
    return o;
  }

  // A rectangle whose pivot (centre) sits at `center` in screen pixels when the parent
  // is a canvas; with an image when `image`.
  SceneObject* box(const std::string& name, SceneObject* parent, Vec2 center, Vec2 size,
                   bool image = true) {
    SceneObject* o = scene.createUIObject(name, parent);
    o->setAnchors({0, 0}, {0, 0});
    o->setAnchoredPosition(center);
    o->setSizeDelta(size);
    if (image) o->addComponent<UIImage>();
    return o;
  }

  void frame() { scene.step(1.0f / 60); }
  void tap(Vec2 p, int id = 0) {
    es->pointerDown(p, id);
    es->pointerUp(p, id);
    frame();
  }

  Scene scene;
  EventSystem* es = nullptr;
};

// Records every pointer event it gets as "<object>:<kind>".
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler {
 public:
  std::vector<std::string>* out = nullptr;
  std::vector<PointerEvent> events;
  void onPointerDown(const PointerEvent& e) override { add("down", e); }
  void onPointerUp(const PointerEvent& e) override { add("up", e); }
  void onPointerClick(const PointerEvent& e) override { add("click", e); }

 protected:
  void add(const char* kind, const PointerEvent& e) {
    events.push_back(e);
    if (out) out->push_back(object()->name() + ":" + kind);
  }
};

class DragRecorder : public Component,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
 public:
  std::vector<std::string>* out = nullptr;
  std::vector<PointerEvent> events;
  void onBeginDrag(const PointerEvent& e) override { add("begin", e); }
  void onDrag(const PointerEvent& e) override { add("drag", e); }
  void onEndDrag(const PointerEvent& e) override { add("end", e); }

 private:
  void add(const char* kind, const PointerEvent& e) {
    events.push_back(e);
    if (out) out->push_back(object()->name() + ":" + kind);
  }
};

}  // namespace engine::uitest
