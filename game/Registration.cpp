#include "game/Registration.h"

#include "engine/core/scene.h"
#include "server/Network.h"

void registerGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerFrameworkComponents();
  registerDataComponents();
  registerEditorComponents();
  registerMenuComponents();
  registerServerComponents();
  registerSdkComponents();
}

void installGameHooks(engine::Scene& scene) {
  scene.addAfterLoadHook([] { Network::onAfterSceneLoad(); });
}
