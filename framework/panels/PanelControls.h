#pragma once
// Control lookups of the panels: a child by its fixed path inside a panel's template,
// or a component on it. A missing child is a template fault: it is logged
// with the panel and the path, and the caller gets null and carries on without it.
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/object.h"

class PanelControls {
 public:
  static engine::SceneObject* Find(const engine::SceneObject* root, std::string_view path) {
    if (!root) return nullptr;
    engine::SceneObject* go = root->find(path);
    if (!go) engine::logError(root->name() + ": the template has no " + std::string(path));
    return go;
  }

  template <class T>
  static T* Get(const engine::SceneObject* root, std::string_view path) {
    engine::SceneObject* go = Find(root, path);
    if (!go) return nullptr;
    T* c = go->getComponent<T>();
    if (!c)
      engine::logError(root->name() + ": " + std::string(path) + " lacks the component it needs");
    return c;
  }

  static void SetActive(engine::SceneObject* go, bool on) {
    if (go) go->setActive(on);
  }
  static void Flip(engine::SceneObject* go) {
    if (go) go->setActive(!go->activeSelf());
  }
};
