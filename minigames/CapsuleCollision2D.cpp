/*
 * Passes the start of a contact to two independent callback slots through one relay; setting a
 * slot again replaces its earlier callback.
 */
#include "minigames/CapsuleCollision2D.h"

#include <utility>

#include "engine/core/log.h"

void CapsuleCollision2D::SetData(TransformCallback cb) { callback = std::move(cb); }
void CapsuleCollision2D::SetTransform(TransformCallback cb) { trscallback = std::move(cb); }

void CapsuleCollision2D::onCreate() {
  rigidbody2D = object()->getComponent<engine::Rigidbody2D>();
  collider2D = object()->getComponent<engine::CapsuleCollider2D>();
  // A missing body or collider only produces a warning; the component stays, and relay uses
  // neither pointer.
  if (!rigidbody2D || !collider2D)
    engine::logWarning(object()->path() +
                       ": CapsuleCollision2D expects a Rigidbody2D and a CapsuleCollider2D");
}

void CapsuleCollision2D::relay(engine::SceneObject* other) {
  // An unset slot is skipped. When both are set, callback runs before trscallback.
  if (callback) callback(other);
  if (trscallback) trscallback(other);
}

void CapsuleCollision2D::onContactBegan2D(const engine::Contact2D& contact) {
  relay(contact.other);
}
void CapsuleCollision2D::onTriggerEntered2D(const engine::Contact2D& contact) {
  relay(contact.other);
}
