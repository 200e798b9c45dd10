#pragma once
// Template factory with one stack of inactive objects per template name. Templates are
// packaged resources at loadPath + name, loaded once (a failed load stays null).
// Objects given back with PushItem are hidden under the game's root object and served
// again by the next GetItem of their name; a pooled object destroyed by someone else
// leaves its pool.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/res/template.h"
#include "framework/factories/IBaseFactory.h"

class BaseFactory : public IBaseFactory {
 public:
  BaseFactory();
  ~BaseFactory() override;
  BaseFactory(const BaseFactory&) = delete;
  BaseFactory& operator=(const BaseFactory&) = delete;

  engine::OrderedMap<std::string, std::shared_ptr<const engine::Template>> factoryDic;
  engine::OrderedMap<std::string, std::vector<engine::SceneObject*>> objectPoolDic;
  std::string loadPath = "Prefabs/";

  engine::SceneObject* GetItem(const std::string& itemName, engine::SceneObject* parent) override;
  void PushItem(const std::string& itemName, engine::SceneObject* item) override;
  // The template loadPath + itemName (cached, null included).
  std::shared_ptr<const engine::Template> GetResource(const std::string& itemName);

  // A copy of a template under parent, named like the template (at the scene root,
  // logged, without a parent).
  static engine::SceneObject* CreateItem(const engine::Template& tpl, engine::SceneObject* parent);

 private:
  void watch(engine::Scene* scene);
  void forget(const void* gone);
  std::unordered_set<const void*> pooled_;
  std::vector<engine::Scene*> watched_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
