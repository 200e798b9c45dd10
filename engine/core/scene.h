#pragma once
// The scene: the root objects, the frame loop's steps and the game clock.
//
// One frame (Scene::step):
//   input hooks -> fixed steps (0.02 s each, from an accumulator: the components'
//   fixed-step hooks, then the fixed-step frame hooks such as the physics world) ->
//   pending start hooks -> per-frame hooks of every active component (creation
//   order) -> tasks and delayed calls -> tween hooks -> deferred destroys.
// Rendering is the platform's business after the step.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// FixedStep hooks run once per fixed step, after the components' onFixedStep, with
// the fixed step as dt.
enum class FramePhase { Input, FixedStep, Tweens, Late };

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene that new objects join by default. The last constructed scene is
  // current until another is made current or it is destroyed.
  static Scene* current();
  void makeCurrent();

  // ---- objects
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  SceneObject* createUIObject(std::string name, SceneObject* parent = nullptr);  // with a rectangle
  int rootCount() const { return static_cast<int>(roots_.size()); }
  SceneObject* root(int i) const;
  std::vector<SceneObject*> roots() const;
  // A root by name, or an object by path from a root ("Canvas/Tips"), active or not.
  SceneObject* find(std::string_view path) const;
  // The first object anywhere with that name (depth first, roots in order), or null.
  SceneObject* findAnywhere(std::string_view name) const;
  // Marks the object for destruction at the end of this frame (or after a delay).
  void destroy(SceneObject* object, float delaySeconds = 0);
  void destroyImmediate(SceneObject* object);
  // Whether the object, or one of its ancestors, is marked for destruction at the end
  // of this frame (a delayed destroy counts once it is due).
  bool destroyPending(const SceneObject* object) const;
  // Disables every root (their components see onDisable), then destroys everything.
  void shutdown();
  bool isShutDown() const { return shutDown_; }

  // While a batch is open, components added to objects wait for their creation
  // hooks until the batch closes; then every waiting component is created in the
  // order it was added (used when building an object tree from a template).
  void beginBatch();
  void endBatch();

  // ---- the loop
  // Runs one frame of `dt` seconds of game time.
  void step(float dt);
  void sendFocus(bool focused);
  double time() const { return time_; }
  // The frame's delta time; inside fixed-step hooks the fixed step.
  float deltaTime() const { return delta_; }
  float unscaledDeltaTime() const { return frameDelta_; }
  long long frameCount() const { return frame_; }
  static constexpr float kFixedStep = 0.02f;

  // Hooks that other modules (input, tweens) plug into the frame.
  int addFrameHook(FramePhase phase, std::function<void(float dt)> hook);
  void removeFrameHook(int id);
  // Runs once after the scene has loaded (Scene::notifyLoaded), in registration order.
  // Registered after the load: runs at once.
  void addAfterLoadHook(std::function<void()> hook);
  // Listeners told of every object and component as it is destroyed (after its
  // destroy hooks, before it is freed), by address: a SceneObject* or a Component*
  // as an opaque key. For modules that keep plain pointers to scene things (tweens).
  int addDestroyListener(std::function<void(const void* gone)> listener);
  void removeDestroyListener(int id);
  void notifyLoaded();
  bool loaded() const { return loaded_; }

  // ---- application settings the game may change
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // The 2D physics world's gravity, metres per second squared (100 canvas units a
  // metre); read at every physics step.
  Vec2 gravity2D() const { return gravity2D_; }
  void setGravity2D(Vec2 g) { gravity2D_ = g; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void setMultiTouchEnabled(bool on) { multiTouch_ = on; }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Screen (window or headless target) size in pixels.
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  void setScreenSize(int w, int h) {
    if (w == screenW_ && h == screenH_) return;
    screenW_ = w;
    screenH_ = h;
    markChanged();
  }

  // ---- change tracking
  // The count of changes to what the scene shows. Everything that can change a pixel
  // marks one: objects made, destroyed, activated, moved, resized, re-parented or
  // re-ordered (SceneObject's setters), components added, removed or enabled, a
  // tracked field given a different value (engine/core/tracked.h), the screen size,
  // and what draws by itself (particles, an input field's caret). A window frame
  // whose count equals the one of the picture it shows draws nothing new
  // (engine/platform/runner.h).
  void markChanged() { ++changes_; }
  unsigned long long changeCount() const { return changes_; }

  // Asks for a frame to be drawn (headless runs draw only when something asks); in a
  // window it marks a change.
  void requestRender() {
    renderRequested_ = true;
    markChanged();
  }
  bool takeRenderRequest() {
    bool r = renderRequested_;
    renderRequested_ = false;
    return r;
  }

  // Internal, used by SceneObject and Component.
  void registerComponent(Component* c);
  void componentEnabledChanged(Component* c);
  void notifyEnable(Component* c);
  void notifyDisable(Component* c);
  TaskHandle startTask(Component* owner, Task task);
  void stopTasks(Component* owner);
  void addInvoke(Component* owner, const std::string& name, float delay);
  void cancelInvoke(Component* owner, const std::string& name);
  bool isInvoking(const Component* owner, const std::string& name) const;
  void forgetComponent(Component* c);
  void adoptRoot(std::unique_ptr<SceneObject> object, int index = -1);
  std::unique_ptr<SceneObject> releaseRoot(SceneObject* object);
  bool inBatch() const { return batchDepth_ > 0; }
  int rootIndex(const SceneObject* o) const;
  void moveRoot(SceneObject* o, int index);

 private:
  void runStarts();
  void runTasks();
  void runInvokes();
  void runDestroys();
  void createComponent(Component* c);
  void destroyNow(SceneObject* o);
  void notifyDestroyed(const void* gone);

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // creation order; null once gone
  std::vector<Component*> pendingStart_;
  std::vector<Component*> batch_;
  int batchDepth_ = 0;
  struct TaskEntry {
    Component* owner;
    TaskHandle handle;
  };
  std::vector<TaskEntry> tasks_;
  struct InvokeEntry {
    Component* owner;
    std::string name;
    double due;
    long long frame;
  };
  std::vector<InvokeEntry> invokes_;
  struct DestroyEntry {
    SceneObject* object;
    double due;
  };
  std::vector<DestroyEntry> destroys_;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void(float)> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  std::vector<std::function<void()>> afterLoad_;
  std::vector<std::pair<int, std::function<void(const void*)>>> destroyListeners_;
  bool loaded_ = false;

  double time_ = 0;
  float delta_ = 0;
  float frameDelta_ = 0;
  float fixedAccumulator_ = 0;
  long long frame_ = 0;
  int targetFrameRate_ = -1;
  bool multiTouch_ = true;
  Vec2 gravity2D_{0, -9.81f};
  bool quitRequested_ = false;
  bool renderRequested_ = false;
  unsigned long long changes_ = 0;
  bool shutDown_ = false;
  int screenW_ = 1080, screenH_ = 1920;
};

}  // namespace engine
