#pragma once
// What every executable of the game does before its first frame: registering the
// engine's component types, installing the asset loaders, and building a scene
// from a packaged scene file.
#include <string>

#include "engine/core/scene.h"

namespace engine::platform {

// Registers the engine's component types and installs the default asset loaders
// ("sprite", "material", "audio", "text", "template") over the packaged resources
// and the registered atlases; registers the packaged UI atlas. Safe to call again.
void initEngine();

// Loads the packaged scene file at `resourcePath` (for example "Scenes/Main") into
// `scene` and tells the scene it has loaded. False with `err` on any error.
bool loadPackagedScene(Scene& scene, const std::string& resourcePath, std::string& err);

// The packaged resource path of the UI atlas.
inline constexpr const char* kUiAtlasPath = "Atlas/UI";

}  // namespace engine::platform
