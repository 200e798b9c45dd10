#pragma once
// The options that this project's executables add to the engine's command line.
#include <string>

#include "engine/platform/options.h"

namespace app {

// --sdk desktop|scripted:FILE: how the SDK stand-in answers (standins/sdk).
inline void addSdkOption(engine::platform::CommandLine& cl, std::string& sdk) {
  cl.add({"--sdk", "desktop|scripted:FILE", [&sdk](const std::string& v, std::string& err) {
            if (v != "desktop" && v.rfind("scripted:", 0) != 0) {
              err = "--sdk takes desktop or scripted:FILE";
              return false;
            }
            sdk = v;
            return true;
          }});
}

}  // namespace app
