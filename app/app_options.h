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

// --server HOST:PORT: every host of the server framework connects to this address
// (the server stand-in on loopback), the URLs staying as built.
inline void addServerOption(engine::platform::CommandLine& cl, std::string& server) {
  cl.add({"--server", "HOST:PORT", [&server](const std::string& v, std::string& err) {
            const std::size_t colon = v.rfind(':');
            const std::string port = colon == std::string::npos ? "" : v.substr(colon + 1);
            const bool digits = !port.empty() && port.size() <= 5 &&
                                port.find_first_not_of("0123456789") == std::string::npos;
            if (colon == 0 || !digits || std::stoi(port) < 1 || std::stoi(port) > 65535) {
              err = "--server takes HOST:PORT";
              return false;
            }
            server = v;
            return true;
          }});
}

}  // namespace app
