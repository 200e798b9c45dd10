#pragma once
// Where the build lays out the game's package (see tools/package.cmake), for tests:
//   #include "tools/package_paths.h"
//   content::useBuiltPackage();  // resources, bundles and settings of the built package
// Needs CHARMAKER_BINARY_DIR, which every test executable defines.
#include <filesystem>

#include "engine/res/resources.h"
#include "engine/res/settings.h"

#ifndef CHARMAKER_BINARY_DIR
#error "tools/package_paths.h needs CHARMAKER_BINARY_DIR (the build folder)"
#endif

namespace content {

// The folder of the executables.
inline std::filesystem::path builtAppDir() {
  return std::filesystem::path(CHARMAKER_BINARY_DIR) / "app";
}
inline std::filesystem::path builtPackageDir() { return builtAppDir() / "package"; }
// The packaged resources ("package/Resources").
inline std::filesystem::path builtResourcesDir() { return builtPackageDir() / "Resources"; }
// The streaming-assets folder with the bundles ("package/assets").
inline std::filesystem::path builtStreamingAssetsDir() { return builtPackageDir() / "assets"; }
// The deployment settings ("settings/deployment.json").
inline std::filesystem::path builtSettingsFile() {
  return builtAppDir() / "settings" / "deployment.json";
}

// Points the engine's resources, streaming assets and settings at the built package.
inline void useBuiltPackage() {
  engine::Resources::setRoot(builtResourcesDir());
  engine::Resources::setStreamingAssetsPath(builtStreamingAssetsDir());
  engine::Settings::setPath(builtSettingsFile());
}

}  // namespace content
