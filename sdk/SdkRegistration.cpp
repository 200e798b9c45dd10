/*
 * Puts the DemoTorvan component into the engine's registry under its own name.
 */
#include "engine/core/registry.h"
#include "game/Registration.h"
#include "testscenes/DemoTorvan.h"

void registerSdkComponents() {
  engine::ComponentRegistry::instance().add<DemoTorvan>("DemoTorvan");
}
