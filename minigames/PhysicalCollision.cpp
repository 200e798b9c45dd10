/*
 * Passes 2D contacts on to whichever callbacks the owner has set. Both contact handlers go through
 * relay(), and a solid contact additionally reports the object's own body.
 */
#include "minigames/PhysicalCollision.h"

#include <utility>

#include "engine/core/log.h"

void PhysicalCollision::SetData(TransformCallback cb) { callback = std::move(cb); }
void PhysicalCollision::SetTransform(TransformCallback cb) { trscallback = std::move(cb); }
// Fills a different slot from the one-argument SetData(), so both callbacks can be active
// together. It also overwrites the id loaded from the template.
void PhysicalCollision::SetData(int newId, IdTransformCallback cb) {
  id = newId;
  byIDCallback = std::move(cb);
}
void PhysicalCollision::SetDataGetSelf(SelfCallback cb) { getSelfCallback = std::move(cb); }

void PhysicalCollision::onCreate() {
  rigidbody2D = object()->getComponent<engine::Rigidbody2D>();
  collider2D = object()->getComponent<engine::BoxCollider2D>();
  if (!rigidbody2D || !collider2D)
    engine::logWarning(object()->path() +
                       ": PhysicalCollision expects a Rigidbody2D and a BoxCollider2D");
}

void PhysicalCollision::relay(engine::SceneObject* other) {
  if (callback) callback(other);
  if (trscallback) trscallback(other);
  // The id is read at the time of the contact, so a later change to it takes effect.
  if (byIDCallback) byIDCallback(id, other);
}

void PhysicalCollision::onContactBegan2D(const engine::Contact2D& contact) {
  relay(contact.other);
  // rigidbody2D may be null here, as onCreate() only warns when it is missing.
  if (getSelfCallback) getSelfCallback(rigidbody2D, contact.other);
}

void PhysicalCollision::onTriggerEntered2D(const engine::Contact2D& contact) {
  relay(contact.other);
}
