/*
 * Hands out scene objects by template name, reusing returned ones before building new ones.
 * GetItem pops the name's stack or instantiates the template from GetResource, and PushItem hides
 * an object and puts it back. pooled_ mirrors the contents of the stacks, so a push, a pop and
 * forget must each change both. Scene destroy listeners call forget, which keeps dead pointers
 * from being served.
 */
#include "framework/factories/BaseFactory.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/res/assets.h"
#include "framework/shell/GameManager.h"

namespace {

engine::SceneObject* gameRoot() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->object() : nullptr;
}

}  // namespace

BaseFactory::BaseFactory() = default;

BaseFactory::~BaseFactory() { *alive_ = false; }

engine::SceneObject* BaseFactory::CreateItem(const engine::Template& tpl,
                                             engine::SceneObject* parent) {
  if (!parent) engine::logError("父物体为空");
  engine::Scene* scene = parent ? parent->scene() : nullptr;
  // Without a parent scene, the game root's scene is tried before the current one; a null parent
  // is logged but does not stop the creation.
  if (!scene && gameRoot()) scene = gameRoot()->scene();
  if (!scene) scene = engine::Scene::current();
  if (!scene) {
    engine::logError("no scene; cannot create " + tpl.rootName());
    return nullptr;
  }
  std::string err;
  engine::SceneObject* o = tpl.instantiate(*scene, parent, err);
  if (!o) {
    engine::logError(err);
    return nullptr;
  }
  o->setName(tpl.rootName());
  return o;
}

std::shared_ptr<const engine::Template> BaseFactory::GetResource(const std::string& itemName) {
  const std::string path = loadPath + itemName;
  std::shared_ptr<const engine::Template> tpl;
  if (auto it = factoryDic.find(itemName); it != factoryDic.end()) {
    tpl = it->second;
  } else {
    tpl = engine::AssetRegistry::instance().get<engine::Template>("template", path);
    factoryDic.insert_or_assign(itemName, tpl);
  }
  if (!tpl) {
    engine::logError(itemName + "的资源获取失败");
    engine::logError("失败路径" + path);
  }
  return tpl;
}

engine::SceneObject* BaseFactory::GetItem(const std::string& itemName,
                                          engine::SceneObject* parent) {
  engine::SceneObject* item = nullptr;
  auto it = objectPoolDic.find(itemName);
  if (it == objectPoolDic.end()) {
    // The empty stack made here on the first request is what later lets PushItem accept that name.
    objectPoolDic.insert_or_assign(itemName, std::vector<engine::SceneObject*>{});
  } else if (!it->second.empty()) {
    item = it->second.back();
    it->second.pop_back();
    pooled_.erase(item);
    item->setParent(parent, false);
    item->setActive(true);
    return item;
  }
  if (auto tpl = GetResource(itemName)) {
    GameManager* gm = GameManager::Instance();
    item = gm ? gm->CreateItem(tpl.get(), parent) : CreateItem(*tpl, parent);
  }
  if (!item) engine::logError(itemName + "的实例获取失败");
  return item;
}

void BaseFactory::PushItem(const std::string& itemName, engine::SceneObject* item) {
  if (!item) {
    engine::logError(itemName + " is null and cannot be returned");
    return;
  }
  // Hiding comes before the lookup, so an object pushed under a name without a stack is still
  // deactivated and moved, though not pooled.
  item->setActive(false);
  item->setParent(gameRoot(), false);
  auto it = objectPoolDic.find(itemName);
  if (it == objectPoolDic.end()) {
    engine::logError("当前字典没有" + itemName + "的栈");
    return;
  }
  if (pooled_.count(item)) return;  // already in a pool: never served twice
  watch(item->scene());
  it->second.push_back(item);
  pooled_.insert(item);
}

void BaseFactory::watch(engine::Scene* scene) {
  if (!scene || std::find(watched_.begin(), watched_.end(), scene) != watched_.end()) return;
  watched_.push_back(scene);
  // Only a weak pointer is captured: once the factory and its alive_ are destroyed, lock() fails
  // and this is not used.
  std::weak_ptr<bool> alive = alive_;
  scene->addDestroyListener([this, alive](const void* gone) {
    if (alive.lock()) forget(gone);
  });
}

void BaseFactory::forget(const void* gone) {
  // Destroyed objects that are not pooled end here, without a scan of the stacks.
  if (!pooled_.erase(gone)) return;
  for (auto& [name, stack] : objectPoolDic)
    std::erase_if(stack, [gone](engine::SceneObject* o) { return o == gone; });
}
