#pragma once
// The identity of the running program, set once by its executable before anything
// reads it: the application name (the window title and the name of the private data
// folder) and the prefix of the environment variables that override settings (for
// example "MYGAME_" for MYGAME_BUNDLEKEY and MYGAME_SETTINGS). Until it is set the
// name is "app" and the prefix "APP_".
#include <string>

namespace engine {

struct ApplicationIdentity {
  std::string name = "app";
  std::string environmentPrefix = "APP_";
};

void setApplicationIdentity(ApplicationIdentity identity);
ApplicationIdentity applicationIdentity();

}  // namespace engine
