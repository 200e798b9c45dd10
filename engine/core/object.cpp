/*
 * Implements activation, hierarchy, component lifetime and transforms for scene objects. Objects
 * own their children and components, while the Scene owns the roots and receives the enable,
 * disable and change notices sent from here. Activity and world transforms are not cached: they
 * are worked out on demand by walking the parent pointers, so a reparented object needs no
 * refresh. Setters compare first and mark the scene changed when a value really differs. Once an
 * object has a rectangle, its local position is derived from anchors and pivot instead of being
 * stored.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace engine {

// ---------------------------------------------------------------- Component

Component::~Component() = default;

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  markChanged();
  // On an inactive object just the flag changes. propagateActivation reads it later and sends the
  // notice when the object becomes active.
  if (!created_ || !object_ || !object_->activeInHierarchy()) return;
  if (on)
    object_->scene()->notifyEnable(this);
  else
    object_->scene()->notifyDisable(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

Scene* Component::scene() const { return object_ ? object_->scene() : nullptr; }

// Does nothing before addComponent has set object_, so fields assigned during construction do not
// mark the scene.
void Component::markChanged() const {
  if (object_ && !destroyed_) object_->markChangedIfShown();
}

// Both refusals return an empty handle, which stopTask accepts. A missing scene is silent; an
// inactive component logs a warning.
TaskHandle Component::startTask(Task task) {
  if (!scene()) return {};
  if (!isActiveAndEnabled()) {
    logWarning("a task cannot start on an inactive component of '" +
               (object_ ? object_->name() : std::string("?")) + "'");
    return {};
  }
  return scene()->startTask(this, std::move(task));
}

void Component::stopTask(const TaskHandle& handle) {
  if (handle) handle->running = false;
}

void Component::stopAllTasks() {
  if (scene()) scene()->stopTasks(this);
}

// The name is looked up now rather than when the delay runs out, so a misspelt operation is logged
// at the call that caused it.
void Component::invoke(const std::string& name, float delaySeconds) {
  if (!scene()) return;
  auto* t = ComponentRegistry::instance().of(*this);
  if (!t || !t->findOperation(name)) {
    logError("no operation '" + name + "' to invoke on " +
             ComponentRegistry::instance().nameOf(*this));
    return;
  }
  scene()->addInvoke(this, name, delaySeconds);
}

void Component::cancelInvoke(const std::string& name) {
  if (scene()) scene()->cancelInvoke(this, name);
}

bool Component::isInvoking(const std::string& name) const {
  return scene() && scene()->isInvoking(this, name);
}

bool Component::callOperation(const std::string& name, const Value& arg) {
  auto* t = ComponentRegistry::instance().of(*this);
  if (!t) return false;
  auto* fn = t->findOperation(name);
  if (!fn) return false;
  (*fn)(*this, arg);
  return true;
}

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

// Clearing by hand fixes the order: the whole subtree goes before this object's own components.
// Left to the language, members die in reverse order of declaration, which would take the
// components first.
SceneObject::~SceneObject() {
  children_.clear();
  components_.clear();
}

bool SceneObject::activeInHierarchy() const {
  for (auto* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return !destroyed_;
}

void SceneObject::markChangedIfShown() const {
  if (scene_ && activeInHierarchy()) scene_->markChanged();
}

void SceneObject::setActive(bool active) {
  if (active_ == active) return;
  // The effective state is compared, not the flag. Turning on a child of an inactive parent gives
  // false before and after, so nobody is notified.
  bool before = activeInHierarchy();
  active_ = active;
  bool after = activeInHierarchy();
  if (before != after) {
    scene_->markChanged();
    propagateActivation(after);
  }
}

// The loops go by index and read the size again on each pass, so they stay valid if a notification
// appends components or children. An object's own components are told before its children.
void SceneObject::propagateActivation(bool nowActive) {
  // Only objects whose own flag is on change with their parent.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->enabled_ || c->destroyed_ || !c->created_) continue;
    if (nowActive)
      scene_->notifyEnable(c);
    else
      scene_->notifyDisable(c);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    SceneObject* ch = children_[i].get();
    if (ch->active_) ch->propagateActivation(nowActive);
  }
}

SceneObject* SceneObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

// Returns a snapshot, so a caller can reparent or reorder children while looping over it.
std::vector<SceneObject*> SceneObject::children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

// Hands ownership of this object to the caller, taken from the parent's list or from the scene's
// roots. On null, no sibling list here has been altered.
std::unique_ptr<SceneObject> SceneObject::detach() {
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    if (it == sib.end()) return nullptr;
    // Ownership must move out before the erase, which would otherwise delete this object.
    auto self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    return self;
  }
  return scene_->releaseRoot(this);
}

namespace {

// Splits an affine matrix into translation, rotation and scale.
void decompose(const Mat4& m, Vec3& t, Quat& r, Vec3& s) {
  t = m.translationPart();
  Vec3 c0{m.m[0][0], m.m[1][0], m.m[2][0]};
  Vec3 c1{m.m[0][1], m.m[1][1], m.m[2][1]};
  Vec3 c2{m.m[0][2], m.m[1][2], m.m[2][2]};
  s = {c0.length(), c1.length(), c2.length()};
  // A negative determinant means the matrix mirrors, which a quaternion cannot express, so the
  // sign goes into the x scale. A scale of (1, -2, 1) comes back as (-1, 2, 1) with a half turn
  // about z: the same matrix, split differently.
  if (Vec3::dot(Vec3::cross(c0, c1), c2) < 0) s.x = -s.x;
  // A zero scale leaves its column at zero, since dividing would put NaN into the rotation.
  if (s.x != 0) c0 = c0 / s.x;
  if (s.y != 0) c1 = c1 / s.y;
  if (s.z != 0) c2 = c2 / s.z;
  float trace = c0.x + c1.y + c2.z;
  // The branches choose a quaternion component that is well away from zero, because the others are
  // divided by k, four times that component. The identity has trace 3, so k = 4 and w = 1; a half
  // turn has trace -1 and takes one of the later branches.
  if (trace > 0) {
    float k = std::sqrt(trace + 1.0f) * 2;
    r = {(c1.z - c2.y) / k, (c2.x - c0.z) / k, (c0.y - c1.x) / k, 0.25f * k};
  } else if (c0.x > c1.y && c0.x > c2.z) {
    float k = std::sqrt(1.0f + c0.x - c1.y - c2.z) * 2;
    r = {0.25f * k, (c1.x + c0.y) / k, (c2.x + c0.z) / k, (c1.z - c2.y) / k};
  } else if (c1.y > c2.z) {
    float k = std::sqrt(1.0f + c1.y - c0.x - c2.z) * 2;
    r = {(c1.x + c0.y) / k, 0.25f * k, (c2.y + c1.z) / k, (c2.x - c0.z) / k};
  } else {
    float k = std::sqrt(1.0f + c2.z - c0.x - c1.y) * 2;
    r = {(c2.x + c0.z) / k, (c2.y + c1.z) / k, 0.25f * k, (c0.y - c1.x) / k};
  }
  r = r.normalized();
}

}  // namespace

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  // A root given null again is not stopped here: it is detached and adopted once more.
  if (newParent == parent_ && parent_) return;
  // Tested before anything is detached. A cycle would leave the subtree owning itself, cut off
  // from the scene, and the parent walks would never end.
  if (newParent && (newParent == this || newParent->isChildOf(this))) {
    logError("cannot parent '" + name_ + "' under its own descendant");
    return;
  }
  bool wasActive = activeInHierarchy();
  // Must be read before detach(), which clears parent_ and with it the old ancestors' share of the
  // matrix.
  Mat4 world = worldMatrix();
  auto self = detach();
  if (!self) return;
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->adoptRoot(std::move(self));
  }
  if (keepWorld) {
    Mat4 parentWorld = newParent ? newParent->worldMatrix() : Mat4::identity();
    // Solves parentWorld * local = world. With the parent at x = 10 and this object at world x =
    // 15, the local x becomes 5.
    Mat4 local = parentWorld.inverseAffine() * world;
    Vec3 t, s;
    Quat r;
    decompose(local, t, r, s);
    // Rotation and scale are written directly because the change is marked once below. The
    // position goes through its setter, which turns it into an anchored position when there is a
    // rectangle.
    rotation_ = r;
    scale_ = s;
    setLocalPosition(t);
  }
  bool nowActive = activeInHierarchy();
  // Either state counts: an object moved under an inactive parent disappears, and that must be
  // redrawn too.
  if (wasActive || nowActive) scene_->markChanged();
  if (wasActive != nowActive && active_) propagateActivation(nowActive);
}

int SceneObject::siblingIndex() const {
  if (!parent_) return scene_->rootIndex(this);
  auto& sib = parent_->children_;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::setSiblingIndex(int index) {
  const int cur = siblingIndex();
  if (cur < 0) return;
  if (!parent_) {
    scene_->moveRoot(this, index);
  } else {
    auto& sib = parent_->children_;
    auto self = std::move(sib[cur]);
    sib.erase(sib.begin() + cur);
    // The list is one shorter after the erase, so size() is the last valid slot and index means
    // the final position. Moving A to 2 in A, B, C gives B, C, A; the huge index from
    // setAsLastSibling lands at the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, std::move(self));
  }
  if (siblingIndex() != cur) markChangedIfShown();
}

namespace {
// Parses "Name[3]" into name and index; no suffix gives index 0.
void splitSegment(std::string_view seg, std::string_view& name, int& nth) {
  nth = 0;
  name = seg;
  // "Item[12]" splits into "Item" and 12, while "Item[]" and "Item[x]" stay whole with index 0.
  if (seg.size() >= 3 && seg.back() == ']') {
    auto open = seg.rfind('[');
    if (open != std::string_view::npos && open + 1 < seg.size() - 1) {
      int v = 0;
      bool ok = true;
      for (auto ch : seg.substr(open + 1, seg.size() - open - 2)) {
        if (ch < '0' || ch > '9') {
          ok = false;
          break;
        }
        v = v * 10 + (ch - '0');
        // Checked after each digit, so v * 10 cannot overflow an int.
        if (v > 1000000) {
          ok = false;
          break;
        }
      }
      if (ok) {
        name = seg.substr(0, open);
        nth = v;
      }
    }
  }
}
}  // namespace

// The index is zero-based and counts matches only, because seen++ is reached after the name has
// matched. Among A, B, A, index 1 of "A" is the third child. Destroyed children are not counted.
SceneObject* SceneObject::findChild(std::string_view name, int nth) const {
  int seen = 0;
  for (auto& c : children_)
    if (!c->destroyed_ && c->name_ == name && seen++ == nth) return c.get();
  return nullptr;
}

SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* cur = this;
  std::size_t pos = 0;
  // pos may equal the size after a trailing slash. That yields an empty segment, which is skipped,
  // so "A/" finds the same object as "A".
  while (cur && pos <= path.size()) {
    auto slash = path.find('/', pos);
    std::string_view seg =
        path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (seg == "..") {
      // Stepping above a root makes cur null, which ends the loop and returns null.
      cur = cur->parent_;
    } else if (!seg.empty() && seg != ".") {
      std::string_view name;
      int nth;
      splitSegment(seg, name, nth);
      SceneObject* next = cur->findChild(name, nth);
      if (!next && nth == 0) next = cur->findChild(seg, 0);  // a name that ends in brackets
      cur = next;
    }
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return const_cast<SceneObject*>(cur);
}

// Siblings with the same name share a path, as no index is added, so find() on the result may
// reach a different one.
std::string SceneObject::path() const {
  std::string p = name_;
  for (auto* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
  for (auto* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* raw = component.get();
  // The owner is set before registration, so the scene receives a component that already knows its
  // object.
  raw->object_ = this;
  components_.push_back(std::move(component));
  scene_->registerComponent(raw);
  markChangedIfShown();
  return raw;
}

void SceneObject::destroyComponent(Component* component) {
  for (auto& c : components_)
    if (c.get() == component && !c->destroyed_) {
      markChangedIfShown();
      // Sent while destroyed_ is still false, so the component does not yet count as destroyed
      // during the disable notice.
      if (c->enableNotified_) scene_->notifyDisable(c.get());
      // Set before onDestroy, so a nested call for the same component finds nothing to do. The
      // component stays in the list, which is why lookups test this flag.
      c->destroyed_ = true;
      // A standard exception from the hook is logged here, so the scene still forgets the
      // component.
      try {
        c->onDestroy();
      } catch (const std::exception& e) {
        logException(std::string("onDestroy: ") + e.what());
      }
      scene_->forgetComponent(c.get());
    }
}

// Disabled components and inactive objects are not skipped, only destroyed components. On one
// object, the component added first wins.
bool SceneObject::sendMessageUpwards(const std::string& operation, const Value& arg) {
  auto& reg = ComponentRegistry::instance();
  for (SceneObject* o = this; o; o = o->parent_) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      auto* t = reg.of(*c);
      if (!t) continue;
      if (auto* fn = t->findOperation(operation)) {
        (*fn)(*c, arg);
        return true;
      }
    }
  }
  return false;
}

// ---------------------------------------------------------------- transform

LocalRect SceneObject::parentRect() const {
  if (parent_ && parent_->rect_) return parent_->rect();
  return {};
}

LocalRect SceneObject::rect() const {
  if (!rect_) return {};
  LocalRect pr = parentRect();
  // Size is the anchor span of the parent plus sizeDelta. With a parent 800 wide, anchors 0 to 1
  // and sizeDelta -20, the width is 780; a pivot of 0.5 then puts the left edge at -390.
  Vec2 size{(rect_->anchorMax.x - rect_->anchorMin.x) * pr.width + rect_->sizeDelta.x,
            (rect_->anchorMax.y - rect_->anchorMin.y) * pr.height + rect_->sizeDelta.y};
  return {-rect_->pivot.x * size.x, -rect_->pivot.y * size.y, size.x, size.y};
}

// With a rectangle, the position is the pivot's point between the anchors plus anchoredPosition.
// In a parent spanning -400 to 400 with both anchors at 1, the reference is 400, so an anchored x
// of -50 gives 350.
Vec3 SceneObject::localPosition() const {
  if (!rect_) return position_;
  LocalRect pr = parentRect();
  Vec2 aMin{pr.x + rect_->anchorMin.x * pr.width, pr.y + rect_->anchorMin.y * pr.height};
  Vec2 aMax{pr.x + rect_->anchorMax.x * pr.width, pr.y + rect_->anchorMax.y * pr.height};
  Vec2 ref{aMin.x + (aMax.x - aMin.x) * rect_->pivot.x,
           aMin.y + (aMax.y - aMin.y) * rect_->pivot.y};
  return {ref.x + rect_->anchoredPosition.x, ref.y + rect_->anchoredPosition.y, z_};
}

void SceneObject::setLocalPosition(Vec3 p) {
  if (!rect_) {
    if (position_ == p) return;
    position_ = p;
    markChangedIfShown();
    return;
  }
  Vec3 cur = localPosition();
  // Shifts by the difference, so the anchor reference need not be solved for: moving from 350 to
  // 360 turns an anchored x of -50 into -40.
  const Vec2 anchored = rect_->anchoredPosition + Vec2{p.x - cur.x, p.y - cur.y};
  if (anchored == rect_->anchoredPosition && z_ == p.z) return;
  rect_->anchoredPosition = anchored;
  z_ = p.z;
  markChangedIfShown();
}

void SceneObject::setLocalRotation(const Quat& q) {
  if (rotation_ == q) return;
  rotation_ = q;
  markChangedIfShown();
}

void SceneObject::setLocalScale(Vec3 s) {
  if (scale_ == s) return;
  scale_ = s;
  markChangedIfShown();
}

Mat4 SceneObject::localMatrix() const { return Mat4::trs(localPosition(), rotation_, scale_); }

Mat4 SceneObject::worldMatrix() const {
  Mat4 m = localMatrix();
  for (auto* o = parent_; o; o = o->parent_) m = o->localMatrix() * m;
  return m;
}

Vec3 SceneObject::worldPosition() const { return worldMatrix().translationPart(); }

void SceneObject::setWorldPosition(Vec3 p) {
  Mat4 parentWorld = parent_ ? parent_->worldMatrix() : Mat4::identity();
  // Under a parent that cannot be inverted, such as one with zero scale, inverseAffine gives the
  // identity and p is used as the local position.
  setLocalPosition(parentWorld.inverseAffine().transformPoint(p));
}

Quat SceneObject::worldRotation() const {
  Quat q = rotation_;
  for (auto* o = parent_; o; o = o->parent_) q = o->rotation_ * q;
  return q;
}

void SceneObject::setWorldRotation(const Quat& q) {
  Quat parentRot = parent_ ? parent_->worldRotation() : Quat::identity();
  // The inverse goes on the left to cancel the parent's rotation in worldRotation. Normalizing
  // keeps rounding errors from building up.
  setLocalRotation((parentRot.inverse() * q).normalized());
}

// Multiplies per axis and ignores rotation, so it is approximate when a rotated object sits under
// an unevenly scaled parent.
Vec3 SceneObject::lossyScale() const {
  Vec3 s = scale_;
  for (auto* o = parent_; o; o = o->parent_) s = Vec3::scale(s, o->scale_);
  return s;
}

const RectData& SceneObject::rectData() {
  if (!rect_) {
    // Read before rect_ exists, because from then on localPosition() ignores position_. Setting it
    // again below solves for the anchored position that keeps the object in place.
    Vec3 p = position_;
    rect_ = std::make_unique<RectData>();
    rect_->sizeDelta = {0, 0};
    setLocalPosition(p);
    markChangedIfShown();
  }
  return *rect_;
}

void SceneObject::setRectData(const RectData& r) {
  if (rectData() == r) return;
  *rect_ = r;
  markChangedIfShown();
}

Vec2 SceneObject::offsetMin() const {
  if (!rect_) return {};
  return {rect_->anchoredPosition.x - rect_->sizeDelta.x * rect_->pivot.x,
          rect_->anchoredPosition.y - rect_->sizeDelta.y * rect_->pivot.y};
}

Vec2 SceneObject::offsetMax() const {
  if (!rect_) return {};
  return {rect_->anchoredPosition.x + rect_->sizeDelta.x * (1 - rect_->pivot.x),
          rect_->anchoredPosition.y + rect_->sizeDelta.y * (1 - rect_->pivot.y)};
}

// Moves the lower-left corner and keeps offsetMax. With anchored x 10, width 100 and pivot 0.5 the
// offsets are -40 and 60; setting the minimum to -20 gives d = 20, width 80 and anchored x 20, so
// the maximum is still 60.
void SceneObject::setOffsetMin(Vec2 v) {
  rectData();  // the offsets of a new rectangle
  const Vec2 d = v - offsetMin();
  editRect([&](RectData& r) {
    r.sizeDelta -= d;
    r.anchoredPosition += Vec2{d.x * (1 - r.pivot.x), d.y * (1 - r.pivot.y)};
  });
}

void SceneObject::setOffsetMax(Vec2 v) {
  // Creates the rectangle first, since offsetMax() reports zero without one and d would miss the
  // offset that creation brings.
  rectData();
  const Vec2 d = v - offsetMax();
  editRect([&](RectData& r) {
    r.sizeDelta += d;
    r.anchoredPosition += Vec2{d.x * r.pivot.x, d.y * r.pivot.y};
  });
}

// Inverts the size formula of rect(): a width of 300 in a parent 800 wide with anchors 0 to 1
// needs a sizeDelta of -500. A nonzero axis means y.
void SceneObject::setSizeWithCurrentAnchors(int axis, float size) {
  const LocalRect pr = parentRect();
  editRect([&](RectData& r) {
    if (axis == 0)
      r.sizeDelta.x = size - pr.width * (r.anchorMax.x - r.anchorMin.x);
    else
      r.sizeDelta.y = size - pr.height * (r.anchorMax.y - r.anchorMin.y);
  });
}

// Corners follow rotation and scale, so they need not be axis-aligned. Without a rectangle all
// four equal the world position.
void SceneObject::worldCorners(Vec3 out[4]) const {
  LocalRect r = rect();
  Mat4 w = worldMatrix();
  out[0] = w.transformPoint({r.x, r.y, 0});
  out[1] = w.transformPoint({r.x, r.y + r.height, 0});
  out[2] = w.transformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = w.transformPoint({r.x + r.width, r.y, 0});
}

}  // namespace engine
