#include "engine/core/registry.h"
#include "framework/Registration.h"
#include "testscenes/DemoTorvan.h"

void registerSdkComponents() {
  engine::ComponentRegistry::instance().add<DemoTorvan>("DemoTorvan");
}
