#pragma once
// A scene file: {"roots": [ template, template, ... ]}. Every root is built and
// wired before any creation hook runs, so a root's creation hook finds the others.
#include <string>

#include "engine/core/scene.h"

namespace engine {

// Builds the roots into `scene`. On an error nothing of the file stays and `err`
// names the file and the path.
bool loadSceneFile(Scene& scene, const std::string& text, const std::string& file,
                   std::string& err);

}  // namespace engine
