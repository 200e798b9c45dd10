#pragma once
// Relays the 2D contacts of its object (a rigid body with a capsule collider), solid
// and trigger alike, to callback and trscallback, each called with the other object.
#include <functional>

#include "engine/core/object.h"
#include "engine/physics/physics2d.h"

class CapsuleCollision2D : public engine::Component, public engine::ContactHandler2D {
 public:
  using TransformCallback = std::function<void(engine::SceneObject*)>;

  engine::Rigidbody2D* rigidbody2D = nullptr;
  engine::CapsuleCollider2D* collider2D = nullptr;
  TransformCallback callback;
  TransformCallback trscallback;

  void SetData(TransformCallback cb);
  void SetTransform(TransformCallback cb);

  void onCreate() override;
  void onContactBegan2D(const engine::Contact2D& contact) override;
  void onTriggerEntered2D(const engine::Contact2D& contact) override;

 private:
  void relay(engine::SceneObject* other);
};
