#include "testscenes/TestSceneRegistration.h"

#include "engine/core/registry.h"
#include "testscenes/DemoTorvan.h"

void registerTestSceneComponents() {
  engine::ComponentRegistry::instance().add<DemoTorvan>("DemoTorvan");
}
