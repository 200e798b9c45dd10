#pragma once
// The whole game's component types: every folder's registration with the engine's
// component registry, once.
void registerGameComponents();

namespace engine {
class Scene;
}
// What the game hooks into a scene before it loads: the server framework's object,
// made once the scene has loaded.
void installGameHooks(engine::Scene& scene);
