#include "server/ServerRegistration.h"

#include "engine/core/registry.h"
#include "server/KypFW.h"

void registerServerComponents() {
  engine::ComponentRegistry::instance().add<KypFW>("KypFW").field("bIsShowStackTrace",
                                                                  &KypFW::bIsShowStackTrace);
}
