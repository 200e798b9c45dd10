#pragma once
// The physics module's component registration.

namespace engine {

// Registers Rigidbody2D, BoxCollider2D and CapsuleCollider2D for templates.
void registerPhysicsComponents();

}  // namespace engine
