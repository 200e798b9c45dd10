/*
 * Owns the tree of scene objects and drives their components from creation through frames to
 * destruction. Components enter through registerComponent, get onCreate and onEnable, then wait in
 * pendingStart_ for onStart. Each step advances the clock and runs hooks, starts, fixed steps,
 * frame callbacks, tasks and delayed calls, and finishes with the queued destroys. Callbacks may
 * change the lists being walked, so loops go by index, often up to a size taken beforehand, and
 * destroyed components become null in components_ until the step ends.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_time.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
}  // namespace

Scene::Scene() { g_current = this; }

// shutdown() runs the disable and destroy hooks while the scene's members still exist. g_current
// is cleared only if it is this scene, so a newer current scene is kept.
Scene::~Scene() {
  shutdown();
  roots_.clear();
  if (g_current == this) g_current = nullptr;
}

Scene* Scene::current() { return g_current; }
void Scene::makeCurrent() { g_current = this; }

SceneObject* Scene::createObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(std::move(name), this);
  SceneObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  // Marked after linking, when the object already has its place in the tree.
  raw->markChangedIfShown();
  return raw;
}

SceneObject* Scene::createUIObject(std::string name, SceneObject* parent) {
  SceneObject* o = createObject(std::move(name), parent);
  RectData r = o->rectData();
  r.sizeDelta = {100, 100};
  r.anchoredPosition = {0, 0};
  o->setRectData(r);
  return o;
}

SceneObject* Scene::root(int i) const {
  if (i < 0 || i >= rootCount()) return nullptr;
  return roots_[i].get();
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (auto& r : roots_)
    if (!r->destroyed_) out.push_back(r.get());
  return out;
}

// For "Menu[1]/Play" the first part splits into name "Menu" and nth 1, so the second live root
// called Menu is taken and its own find() gets "Play". Without an index nth is 0, the first match.
SceneObject* Scene::find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  int nth = 0;
  std::string_view name = first;
  if (first.size() > 2 && first.back() == ']') {
    auto open = first.rfind('[');
    if (open != std::string_view::npos) {
      name = first.substr(0, open);
      nth = std::atoi(std::string(first.substr(open + 1)).c_str());
    }
  }
  int seen = 0;
  for (auto& r : roots_) {
    // Destroyed roots are skipped before counting, so they do not shift the [n] index.
    if (r->destroyed_ || r->name() != name) continue;
    if (seen++ != nth) continue;
    if (slash == std::string_view::npos) return r.get();
    return r->find(path.substr(slash + 1));
  }
  return nullptr;
}

namespace {
// Depth first, testing an object before its children, so the first match in tree order wins.
SceneObject* findDeep(SceneObject* o, std::string_view name) {
  if (o->name() == name) return o;
  for (int i = 0; i < o->childCount(); ++i)
    if (auto* f = findDeep(o->child(i), name)) return f;
  return nullptr;
}
}  // namespace

SceneObject* Scene::findAnywhere(std::string_view name) const {
  for (auto& r : roots_)
    if (!r->destroyed_)
      if (auto* f = findDeep(r.get(), name)) return f;
  return nullptr;
}

// Only queues the object; runDestroys removes it at the end of a step once due. A negative delay
// counts as zero.
void Scene::destroy(SceneObject* object, float delaySeconds) {
  if (!object) return;
  destroys_.push_back({object, time_ + std::max(0.0f, delaySeconds)});
}

// True when the object or an ancestor has a destroy that is already due. With a destroy due at
// time 3, it stays false at 2.5 and turns true at 3, until the step's end removes the object.
bool Scene::destroyPending(const SceneObject* object) const {
  if (!object || destroys_.empty()) return false;
  for (const DestroyEntry& e : destroys_) {
    if (!e.object || time_ + 1e-9 < e.due) continue;
    for (const SceneObject* o = object; o; o = o->parent())
      if (o == e.object) return true;
  }
  return false;
}

void Scene::destroyImmediate(SceneObject* object) {
  if (object) destroyNow(object);
}

namespace {
void markSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (int i = 0; i < o->childCount(); ++i) markSubtree(o->child(i), out);
}
}  // namespace

// Takes the whole subtree down in stages: disable, flag, destroy hooks, listeners, then memory.
// The destroyed_ test makes a repeated call from within a hook return at once.
void Scene::destroyNow(SceneObject* o) {
  if (o->destroyed_) return;
  o->markChangedIfShown();
  std::vector<SceneObject*> all;
  markSubtree(o, all);
  // Disable first (children after parents), then the destroy hooks.
  for (auto* x : all)
    for (auto& c : x->components_)
      if (c->enableNotified_) notifyDisable(c.get());
  // The whole subtree is flagged before any onDestroy runs, so roots() and find() no longer return
  // a root that is going away.
  for (auto* x : all) x->destroyed_ = true;
  for (auto* x : all)
    for (auto& c : x->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->created_) guardedCall("onDestroy", [&] { c->onDestroy(); });
      forgetComponent(c.get());
    }
  // Listeners are told while the objects are still allocated; the memory goes with owned below.
  for (auto* x : all) notifyDestroyed(x);
  // Queued destroys for these objects are nulled so that runDestroys does not follow a freed
  // pointer; it drops null entries later.
  for (auto& d : destroys_)
    if (std::find(all.begin(), all.end(), d.object) != all.end()) d.object = nullptr;
  auto owned = o->detach();
  owned.reset();
}

void Scene::shutdown() {
  if (shutDown_) return;
  // Set before any hook runs, so a nested shutdown() or step() returns at once.
  shutDown_ = true;
  // roots() returns a copy, so hooks that alter roots_ do not disturb this loop. Destruction then
  // goes from the last root to the first.
  for (auto* r : roots()) r->setActive(false);
  while (!roots_.empty()) destroyNow(roots_.back().get());
}

void Scene::beginBatch() { ++batchDepth_; }

// Batches nest: only the outermost end creates the components, in registration order. An end
// without a begin is ignored.
void Scene::endBatch() {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) return;
  // The list is moved out first because onCreate may register more components; with the depth back
  // at 0 those are created directly, and a new batch fills an empty batch_.
  auto batch = std::move(batch_);
  batch_.clear();
  for (auto* c : batch)
    if (!c->destroyed_) createComponent(c);
}

void Scene::registerComponent(Component* c) {
  if (batchDepth_ > 0)
    batch_.push_back(c);
  else
    createComponent(c);
}

// onEnable follows onCreate at once if the component is enabled on an active object, while onStart
// waits for runStarts. The order_ counter is static, so numbers keep rising across scenes.
void Scene::createComponent(Component* c) {
  static std::size_t counter = 0;
  c->order_ = ++counter;
  components_.push_back(c);
  c->created_ = true;
  guardedCall("onCreate", [&] { c->onCreate(); });
  if (!c->destroyed_ && c->enabled_ && c->object_ && c->object_->activeInHierarchy())
    notifyEnable(c);
}

void Scene::componentEnabledChanged(Component*) {}

// enableNotified_ pairs onEnable with onDisable, so repeated notifications do nothing. A component
// re-enabled before its start is not queued twice.
void Scene::notifyEnable(Component* c) {
  if (!c->created_ || c->enableNotified_ || c->destroyed_) return;
  c->enableNotified_ = true;
  guardedCall("onEnable", [&] { c->onEnable(); });
  if (!c->started_ &&
      std::find(pendingStart_.begin(), pendingStart_.end(), c) == pendingStart_.end())
    pendingStart_.push_back(c);
}

// Disabling stops the component's tasks for good, so enabling it again does not resume them. Its
// delayed calls are left in invokes_.
void Scene::notifyDisable(Component* c) {
  if (!c->enableNotified_) return;
  c->enableNotified_ = false;
  stopTasks(c);
  guardedCall("onDisable", [&] { c->onDisable(); });
}

TaskHandle Scene::startTask(Component* owner, Task task) {
  auto h = std::make_shared<TaskState>();
  h->top = task.release();
  h->owner = owner;
  if (!h->top) return h;
  // A task runs at once up to its first wait.
  guardedCall("task", [&] { stepTask(*h, time_, frame_); });
  // A task that finished in its first step is not queued. One started from inside runTasks lies
  // beyond that loop's count, so it is next stepped in the following frame.
  if (h->running) tasks_.push_back({owner, h});
  return h;
}

// Only clears the running flag; runTasks erases the entries later, so a task may stop itself or
// others while the list is being walked.
void Scene::stopTasks(Component* owner) {
  for (auto& t : tasks_)
    if (t.owner == owner) t.handle->running = false;
}

void Scene::addInvoke(Component* owner, const std::string& name, float delay) {
  invokes_.push_back({owner, name, time_ + std::max(0.0f, delay), frame_});
}

// An empty name matches every delayed call of the owner.
void Scene::cancelInvoke(Component* owner, const std::string& name) {
  std::erase_if(invokes_,
                [&](auto& e) { return e.owner == owner && (name.empty() || e.name == name); });
}

bool Scene::isInvoking(const Component* owner, const std::string& name) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](auto& e) { return e.owner == owner && (name.empty() || e.name == name); });
}

void Scene::forgetComponent(Component* c) {
  // Nulled rather than erased, because step() may be walking components_ by index and an erase
  // would shift the entries after it.
  for (auto& x : components_)
    if (x == c) x = nullptr;
  std::erase(pendingStart_, c);
  std::erase(batch_, c);
  for (auto& t : tasks_)
    if (t.owner == c) t.handle->running = false;
  std::erase_if(invokes_, [c](auto& e) { return e.owner == c; });
  notifyDestroyed(c);
}

// An index outside the current roots, such as -1, appends.
void Scene::adoptRoot(std::unique_ptr<SceneObject> object, int index) {
  object->parent_ = nullptr;
  if (index < 0 || index >= rootCount())
    roots_.push_back(std::move(object));
  else
    roots_.insert(roots_.begin() + index, std::move(object));
}

// Hands ownership to the caller; null when the object is not a root.
std::unique_ptr<SceneObject> Scene::releaseRoot(SceneObject* object) {
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [object](auto& p) { return p.get() == object; });
  if (it == roots_.end()) return nullptr;
  auto o = std::move(*it);
  roots_.erase(it);
  return o;
}

int Scene::rootIndex(const SceneObject* o) const {
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == o) return static_cast<int>(i);
  return -1;
}

void Scene::moveRoot(SceneObject* o, int index) {
  auto owned = releaseRoot(o);
  if (!owned) return;
  // Clamped after the release, when the list is one shorter. Moving A to 2 in A, B, C inserts at
  // the end of B, C and gives B, C, A.
  index = std::clamp(index, 0, rootCount());
  roots_.insert(roots_.begin() + index, std::move(owned));
}

int Scene::addFrameHook(FramePhase phase, std::function<void(float)> hook) {
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Scene::removeFrameHook(int id) {
  std::erase_if(hooks_, [id](auto& h) { return h.id == id; });
}

int Scene::addDestroyListener(std::function<void(const void*)> listener) {
  // Shares its counter with the frame hooks, but each remove function searches only its own list.
  int id = nextHookId_++;
  destroyListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Scene::removeDestroyListener(int id) {
  std::erase_if(destroyListeners_, [id](auto& l) { return l.first == id; });
}

void Scene::notifyDestroyed(const void* gone) {
  for (std::size_t i = 0; i < destroyListeners_.size(); ++i) {
    // Copied because a listener may add or remove listeners, which can move or destroy the stored
    // function during its call.
    auto fn = destroyListeners_[i].second;
    guardedCall("destroy listener", [&] { fn(gone); });
  }
}

void Scene::addAfterLoadHook(std::function<void()> hook) {
  if (loaded_) {
    guardedCall("after-load hook", hook);
    return;
  }
  afterLoad_.push_back(std::move(hook));
}

void Scene::notifyLoaded() {
  if (loaded_) return;
  // Set before the hooks run, so a hook added by one of them runs at once instead of landing in a
  // list that is no longer read.
  loaded_ = true;
  auto hooks = std::move(afterLoad_);
  for (auto& h : hooks) guardedCall("after-load hook", h);
}

void Scene::runStarts() {
  // Starts run in the order the components became enabled; a start that enables
  // another component lets that one start in the same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // A component that is inactive now stays queued and starts in a later pass once it is active.
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    guardedCall("onStart", [&] { c->onStart(); });
  }
  std::erase_if(pendingStart_, [](Component* c) { return !c || c->started_; });
}

void Scene::runTasks() {
  std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n && i < tasks_.size(); ++i) {
    // The copy shares the handle, which keeps the task's state alive if tasks_ reallocates during
    // the step.
    auto entry = tasks_[i];
    if (!entry.handle->running) continue;
    guardedCall("task", [&] { stepTask(*entry.handle, time_, frame_); });
  }
  std::erase_if(tasks_, [](auto& t) { return !t.handle->running; });
}

void Scene::runInvokes() {
  // Due calls are taken out before any runs, so a zero-delay call added by one of them waits for
  // the next step.
  std::vector<InvokeEntry> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (time_ + 1e-9 >= it->due) {
      due.push_back(*it);
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& e : due) {
    // A component destroyed by an earlier call of this batch has been forgotten.
    if (std::find(components_.begin(), components_.end(), e.owner) == components_.end()) continue;
    guardedCall("invoke", [&] { e.owner->callOperation(e.name); });
  }
}

void Scene::runDestroys() {
  std::vector<SceneObject*> now;
  for (auto it = destroys_.begin(); it != destroys_.end();) {
    if (!it->object) {
      it = destroys_.erase(it);
    } else if (time_ + 1e-9 >= it->due) {
      now.push_back(it->object);
      it = destroys_.erase(it);
    } else {
      ++it;
    }
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    SceneObject* o = now[i];
    if (!o) continue;
    // Later entries inside this subtree go with it.
    std::vector<SceneObject*> all;
    markSubtree(o, all);
    // If a parent and its child are both due, destroying the parent frees the child, so the
    // child's entry is nulled first. Duplicates of the same object go the same way.
    for (std::size_t j = i + 1; j < now.size(); ++j)
      if (std::find(all.begin(), all.end(), now[j]) != all.end()) now[j] = nullptr;
    destroyNow(o);
  }
}

void Scene::step(float dt) {
  if (shutDown_) return;
  if (dt < 0) dt = 0;
  frameDelta_ = dt;
  delta_ = dt;
  time_ += dt;
  ++frame_;
  GameTime::publish(time_);

  auto runHooks = [&](FramePhase phase, const char* what, float hookDt) {
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
      if (hooks_[i].phase != phase) continue;
      auto fn = hooks_[i].fn;
      guardedCall(what, [&] { fn(hookDt); });
    }
  };

  runHooks(FramePhase::Input, "frame hook", dt);
  runStarts();

  // Leftover time carries over: if kFixedStep were 0.02, a frame of 0.05 would run two steps and
  // keep 0.01. delta_ holds the fixed step meanwhile and is restored afterwards.
  fixedAccumulator_ += dt;
  int steps = 0;
  while (fixedAccumulator_ + 1e-6f >= kFixedStep && steps < 10) {
    fixedAccumulator_ -= kFixedStep;
    ++steps;
    delta_ = kFixedStep;
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
      guardedCall("onFixedStep", [&] { c->onFixedStep(); });
    }
    runHooks(FramePhase::FixedStep, "fixed-step hook", kFixedStep);
  }
  // After ten steps the remaining time is dropped, so a long stall does not leave a backlog for
  // later frames.
  if (steps == 10) fixedAccumulator_ = 0;
  delta_ = dt;

  // Lets components enabled during the fixed steps start before this frame's onFrame pass.
  runStarts();
  {
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
      guardedCall("onFrame", [&] { c->onFrame(); });
    }
  }
  runTasks();
  runInvokes();
  runHooks(FramePhase::Tweens, "frame hook", dt);
  runHooks(FramePhase::Late, "frame hook", dt);
  // Last of the object work, so an object queued for destruction stays usable for the rest of the
  // frame. The null entries are erased after it, when this step's index loops are over.
  runDestroys();
  std::erase(components_, nullptr);
  pumpLog();
}

// Does not require started_, so an active component may hear of a focus change before its onStart.
void Scene::sendFocus(bool focused) {
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    guardedCall("onFocusChanged", [&] { c->onFocusChanged(focused); });
  }
}

}  // namespace engine
