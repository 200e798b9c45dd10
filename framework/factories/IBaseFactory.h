#pragma once
// A pooled factory of scene objects made from packaged templates.
#include <string>

namespace engine {
class SceneObject;
}

class IBaseFactory {
 public:
  virtual ~IBaseFactory() = default;
  virtual engine::SceneObject* GetItem(const std::string& itemName,
                                       engine::SceneObject* parent) = 0;
  virtual void PushItem(const std::string& itemName, engine::SceneObject* item) = 0;
};
