#include "engine/core/registry.h"
#include "framework/Registration.h"
#include "server/KypFW.h"

void registerServerComponents() {
  engine::ComponentRegistry::instance().add<KypFW>("KypFW").field("bIsShowStackTrace",
                                                                  &KypFW::bIsShowStackTrace);
}
