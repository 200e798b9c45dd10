#include "game/Registration.h"

#include "engine/core/scene.h"
#include "game/MyShader.h"
#include "minigames/MinigameRegistration.h"
#include "server/Network.h"

void registerGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerMyShader();
  registerFrameworkComponents();
  registerDataComponents();
  registerEditorComponents();
  registerMenuComponents();
  registerMinigameComponents();
  registerServerComponents();
  registerSdkComponents();
}

void installGameHooks(engine::Scene& scene) {
  scene.addAfterLoadHook([] { Network::GetKypFW(); });
}
