#pragma once
// The mini-games' test scenes, run by the executable minigames-testscene:
//   "jigsaw"  a 3 x 3 jigsaw of the generated picture on the reference canvas, the board
//             at the top and the pieces scattered below it (packaged "Scenes/Minigames/Jigsaw")
//   "blocks"  the building blocks, each with a label showing its last callback
//             (packaged "Scenes/Minigames/Blocks")
#include <string>

namespace engine {
class Scene;
}

// The packaged scene file of a test scene by name, or "" for an unknown name.
std::string minigameScenePath(const std::string& name);

// Loads a test scene by name into `scene`; false with `err` on an unknown name or a
// scene that does not load.
bool loadMinigameScene(engine::Scene& scene, const std::string& name, std::string& err);
