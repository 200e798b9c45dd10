#pragma once
// Scene objects, their transforms and their components.
//
// A scene object has a name, an own active flag, a parent, ordered children and
// ordered components. Objects own their children and components; everything else
// refers to them by plain pointer. Destroying is deferred to the end of the frame
// unless done immediately; a destroyed object is gone at that point.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/core/value.h"

namespace engine {

class Scene;
class SceneObject;

// UI rectangle data. Positions are in the parent's local units, y up.
struct RectData {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  bool operator==(const RectData&) const = default;
};

// A rectangle in local units: x, y of the lower-left corner, width, height.
struct LocalRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject* object() const { return object_; }
  bool enabled() const { return enabled_; }
  // Removed from its object (destroyComponent, or with the object): no longer looked up,
  // updated or drawn.
  bool destroyed() const { return destroyed_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onFixedStep() {}
  virtual void onFocusChanged(bool /*focused*/) {}
  virtual void onDestroy() {}

  // Resumable tasks owned by this component. They stop when the component is
  // disabled or destroyed, or on stopAllTasks.
  TaskHandle startTask(Task task);
  void stopTask(const TaskHandle& handle);
  void stopAllTasks();

  // Calls the operation `name` of this component's class table after `delay` seconds
  // of game time (0: on this frame's task phase). Unknown names log an error.
  void invoke(const std::string& name, float delaySeconds);
  void cancelInvoke(const std::string& name = {});
  bool isInvoking(const std::string& name) const;

  // Runs an operation of this component's class table by name now. False when the
  // class has no such operation.
  bool callOperation(const std::string& name, const Value& arg = {});

  Scene* scene() const;

  // Tells the scene that what this component shows has changed (Scene::markChanged),
  // when its object is active in the hierarchy; fields declared Tracked (tracked.h)
  // call it when they are given a different value.
  void markChanged() const;

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // onEnable ran without a matching onDisable
  bool destroyed_ = false;
  std::size_t order_ = 0;  // creation order
};

class SceneObject {
 public:
  explicit SceneObject(std::string name, Scene* scene);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  Scene* scene() const { return scene_; }

  // ---- activity
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // ---- hierarchy
  SceneObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* child(int index) const;
  std::vector<SceneObject*> children() const;
  // Re-parents under `newParent` (null: the scene root), last among its children.
  // With keepWorld the world position, rotation and scale stay as they were.
  void setParent(SceneObject* newParent, bool keepWorld = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling() { setSiblingIndex(1 << 30); }
  // A descendant by relative path ("BG/CloseButton"), active or not; ".." steps up.
  // A segment may end in [N] to take the N-th child of that name. Null when absent.
  SceneObject* find(std::string_view path) const;
  // The first direct child with that name, or null.
  SceneObject* findChild(std::string_view name, int nth = 0) const;
  // Path from the scene root ("Canvas/Panel/BG").
  std::string path() const;
  bool isChildOf(const SceneObject* ancestor) const;

  // ---- components
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This object's and its descendants' components of type T, depth first in child order.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = true) const {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    auto all = getComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  T* getComponentInParent() const {
    for (auto* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    addComponent(std::move(c));
    return raw;
  }
  Component* addComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Removes (destroys) one component at the end of the frame.
  void destroyComponent(Component* component);

  // Sends an operation by name up the parent chain, starting here: the first
  // component whose class handles it runs it. False when none did.
  bool sendMessageUpwards(const std::string& operation, const Value& arg = {});

  // ---- transform (local). Every setter that changes what an active object shows
  // (here and below: transform, rectangle, activity, parent, sibling order, components)
  // marks the scene changed (Scene::markChanged); setting the value it holds does not.
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return rotation_; }
  void setLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return rotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s);

  // ---- transform (world): the root's parent space. For UI under a canvas this is
  // screen pixels with the origin at the bottom left.
  Mat4 localMatrix() const;
  Mat4 worldMatrix() const;
  Vec3 worldPosition() const;
  void setWorldPosition(Vec3 p);
  Quat worldRotation() const;
  void setWorldRotation(const Quat& q);
  Vec3 lossyScale() const;

  // ---- UI rectangle. An object has one once any rectangle property is set (or it
  // was made with one); without it, it is a plain point transform.
  bool hasRect() const { return rect_ != nullptr; }
  // The rectangle, created on first use (zero size, at the object's position).
  const RectData& rectData();
  const RectData* rectDataIfAny() const { return rect_.get(); }
  void setRectData(const RectData& r);
  Vec2 anchoredPosition() const { return rect_ ? rect_->anchoredPosition : localPosition().xy(); }
  void setAnchoredPosition(Vec2 p) {
    editRect([&](RectData& r) { r.anchoredPosition = p; });
  }
  Vec2 sizeDelta() const { return rect_ ? rect_->sizeDelta : Vec2{0, 0}; }
  void setSizeDelta(Vec2 s) {
    editRect([&](RectData& r) { r.sizeDelta = s; });
  }
  Vec2 anchorMin() const { return rect_ ? rect_->anchorMin : Vec2{0.5f, 0.5f}; }
  Vec2 anchorMax() const { return rect_ ? rect_->anchorMax : Vec2{0.5f, 0.5f}; }
  void setAnchors(Vec2 min, Vec2 max) {
    editRect([&](RectData& r) {
      r.anchorMin = min;
      r.anchorMax = max;
    });
  }
  Vec2 pivot() const { return rect_ ? rect_->pivot : Vec2{0.5f, 0.5f}; }
  void setPivot(Vec2 p) {
    editRect([&](RectData& r) { r.pivot = p; });
  }
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  // The rectangle in this object's local units (pivot at the origin).
  LocalRect rect() const;
  // Sets the size along one axis (0 x, 1 y) keeping the anchors.
  void setSizeWithCurrentAnchors(int axis, float size);
  // The four corners of the rectangle in world space: lower-left, upper-left,
  // upper-right, lower-right.
  void worldCorners(Vec3 out[4]) const;

  // Extra z used by the plain position when the object has a rectangle.
  float localZ() const { return z_; }

 private:
  friend class Scene;
  friend class Component;
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (auto& ch : children_) ch->collect<T>(out, includeInactive);
  }
  // The parent's rectangle in the parent's local units (zero-size at the origin
  // when the parent has none or there is no parent).
  LocalRect parentRect() const;
  void propagateActivation(bool nowActive);
  // Scene::markChanged when this object is active in the hierarchy (what an inactive
  // one holds shows only once it is activated, which marks the change itself).
  void markChangedIfShown() const;
  // Applies `edit` to the rectangle (created on first use); marks a change when the
  // rectangle differs afterwards.
  template <class F>
  void editRect(F&& edit) {
    RectData r = rectData();
    edit(r);
    setRectData(r);
  }
  std::unique_ptr<SceneObject> detach();

  std::string name_;
  Scene* scene_;
  bool active_ = true;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 position_{0, 0, 0};  // used when there is no rectangle
  float z_ = 0;             // z when there is a rectangle
  Quat rotation_;
  Vec3 scale_{1, 1, 1};
  std::unique_ptr<RectData> rect_;
};

}  // namespace engine
