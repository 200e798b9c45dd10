// Registration of the 2D physics components for templates.
#include "engine/core/registry.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/registration.h"

namespace engine {

// The string lists follow the declaration order of BodyType2D and CapsuleDirection2D; a new
// enumerator needs its name at the same position here.
void registerPhysicsComponents() {
  auto& reg = ComponentRegistry::instance();
  reg.add<Rigidbody2D>("Rigidbody2D")
      .enumField("bodyType", &Rigidbody2D::bodyType, {"Dynamic", "Kinematic", "Static"})
      .field("gravityScale", &Rigidbody2D::gravityScale)
      .field("fixedRotation", &Rigidbody2D::fixedRotation)
      .field("linearDamping", &Rigidbody2D::linearDamping)
      .field("angularDamping", &Rigidbody2D::angularDamping)
      .field("velocity", &Rigidbody2D::velocity);
  // The fields both collider shapes share are registered once, on the base class, before the
  // shapes that name it as their second template argument. A field added to Collider2D belongs
  // here.
  reg.add<Collider2D>("Collider2D")
      .field("isTrigger", &Collider2D::isTrigger)
      .field("offset", &Collider2D::offset)
      .field("density", &Collider2D::density)
      .field("friction", &Collider2D::friction)
      .field("bounciness", &Collider2D::bounciness);
  // Only the shape's own field is listed.
  reg.add<BoxCollider2D, Collider2D>("BoxCollider2D").field("size", &BoxCollider2D::size);
  // A capsule adds its size and its axis.
  reg.add<CapsuleCollider2D, Collider2D>("CapsuleCollider2D")
      .field("size", &CapsuleCollider2D::size)
      .enumField("direction", &CapsuleCollider2D::direction, {"Vertical", "Horizontal"});
}

}  // namespace engine
