#include "testscenes/MinigameScenes.h"

#include "engine/platform/boot.h"

std::string minigameScenePath(const std::string& name) {
  if (name == "jigsaw") return "Scenes/Minigames/Jigsaw";
  if (name == "blocks") return "Scenes/Minigames/Blocks";
  return {};
}

bool loadMinigameScene(engine::Scene& scene, const std::string& name, std::string& err) {
  const std::string path = minigameScenePath(name);
  if (path.empty()) {
    err = "no test scene \"" + name + "\" (jigsaw or blocks)";
    return false;
  }
  return engine::platform::loadPackagedScene(scene, path, err);
}
