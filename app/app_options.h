#pragma once
// The options that this project's executables add to the engine's command line.
#include <string>
#include <string_view>

#include "engine/net/http.h"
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
// (the server stand-in on loopback), the URLs staying as built. Only what the HTTP
// client takes is accepted: an IPv4 literal or a bracketed IPv6 literal and a port 1 to
// 65535 (a host name is refused here, since the client never looks one up).
inline void addServerOption(engine::platform::CommandLine& cl, std::string& server) {
  cl.add({"--server", "HOST:PORT",
          [&server](const std::string& v, std::string& err) {
            const engine::net::HostMapCheck check = engine::net::checkHostMap(v);
            if (!check.valid) {
              err = "--server takes an IP address and a port (127.0.0.1:PORT or [::1]:PORT): " +
                    check.error;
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
