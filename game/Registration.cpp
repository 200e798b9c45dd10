/*
 * Registers component types folder by folder behind a run-once flag, and connects the network code
 * to a scene's after-load hook.
 */
#include "game/Registration.h"

#include "editor/EditorRegistration.h"
#include "engine/core/scene.h"
#include "framework/FrameworkRegistration.h"
#include "framework/MyShader.h"
#include "menus/MenuRegistration.h"
#include "server/Network.h"
#include "server/ServerRegistration.h"
#include "testscenes/TestSceneRegistration.h"

void registerGameComponents() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so a nested call would return at once too.
  done = true;
  registerMyShader();
  registerFrameworkComponents();
  registerEditorComponents();
  registerMenuComponents();
  registerServerComponents();
  registerTestSceneComponents();
}

void installGameHooks(engine::Scene& scene) {
  scene.addAfterLoadHook([] { Network::onAfterSceneLoad(); });
}
