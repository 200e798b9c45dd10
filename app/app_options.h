#pragma once
// The options that this project's executables add to the engine's command line.
#include <string>
#include <string_view>

#include "engine/platform/options.h"

namespace app {

// --sdk desktop|scripted:FILE: how the SDK stand-in answers (standins/sdk).
inline void addSdkOption(engine::platform::CommandLine& cl, std::string& sdk) {
  cl.add({"--sdk", "desktop|scripted:FILE",
          [&sdk](const std::string& v, std::string& err) {
            if (v != "desktop" && v.rfind("scripted:", 0) != 0) {
              err = "--sdk takes desktop or scripted:FILE";
              return false;
            }
            sdk = v;
            return true;
          },
          "how the SDK stand-in answers: desktop like a friendly device, scripted:FILE from a "
          "JSON file",
          "desktop"});
}

// --server HOST:PORT: every host of the server framework connects to this address
// (the server stand-in on loopback), the URLs staying as built.
inline void addServerOption(engine::platform::CommandLine& cl, std::string& server) {
  cl.add({"--server", "HOST:PORT",
          [&server](const std::string& v, std::string& err) {
            const std::size_t colon = v.rfind(':');
            long long port = 0;
            if (colon == std::string::npos || colon == 0 || v.size() - colon - 1 > 5 ||
                !engine::platform::parseWholeNumber(std::string_view(v).substr(colon + 1), 1, 65535,
                                                    port)) {
              err = "--server takes HOST:PORT";
              return false;
            }
            server = v;
            return true;
          },
          "every host of the server framework connects to this address, an IP literal and a "
          "port from 1 to 65535",
          "the host names resolve as usual"});
}

}  // namespace app
