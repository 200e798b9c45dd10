#include "testscenes/TestSceneRegistration.h"

#include "engine/core/registry.h"
#include "testscenes/BlocksBoard.h"
#include "testscenes/DemoTorvan.h"

void registerTestSceneComponents() {
  auto& reg = engine::ComponentRegistry::instance();
  reg.add<DemoTorvan>("DemoTorvan");
  reg.add<BlocksBoard>("BlocksBoard");
}
