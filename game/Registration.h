#pragma once
// Every component type of the game registers its template fields and operations
// with the engine's component registry here, one function per folder.

void registerFrameworkComponents();
void registerDataComponents();
void registerEditorComponents();
void registerMenuComponents();
void registerServerComponents();
void registerSdkComponents();

// All of the above, once.
void registerGameComponents();

namespace engine {
class Scene;
}
// What the game hooks into a scene before it loads: the server framework's object,
// made once the scene has loaded.
void installGameHooks(engine::Scene& scene);
