#pragma once
// Relays the 2D contacts of its object (a rigid body with a box collider) to the
// callbacks its owner sets, each called with the other object.
//
// A solid contact beginning: callback, trscallback, byIDCallback(id, other),
// getSelfCallback(own rigid body, other). Another collider entering as a trigger (or
// this one being a trigger): the first three only.
//
// Template fields ("PhysicalCollision"): id.
#include <functional>

#include "engine/core/object.h"
#include "engine/physics/physics2d.h"

class PhysicalCollision : public engine::Component, public engine::ContactHandler2D {
 public:
  using TransformCallback = std::function<void(engine::SceneObject*)>;
  using IdTransformCallback = std::function<void(int, engine::SceneObject*)>;
  using SelfCallback = std::function<void(engine::Rigidbody2D*, engine::SceneObject*)>;

  engine::Rigidbody2D* rigidbody2D = nullptr;
  engine::BoxCollider2D* collider2D = nullptr;
  TransformCallback callback;
  TransformCallback trscallback;
  IdTransformCallback byIDCallback;
  SelfCallback getSelfCallback;
  int id = 0;

  void SetData(TransformCallback cb);
  void SetTransform(TransformCallback cb);
  void SetData(int id, IdTransformCallback cb);
  void SetDataGetSelf(SelfCallback cb);

  void onCreate() override;
  void onContactBegan2D(const engine::Contact2D& contact) override;
  void onTriggerEntered2D(const engine::Contact2D& contact) override;

 private:
  void relay(engine::SceneObject* other);
};
