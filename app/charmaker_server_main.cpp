// charmaker-server: the game server's stand-in as a program, for running the game and
// its test scenes against it and for end-to-end tests.
//
//   charmaker-server [--port N] [--tls CERT KEY] [--key-file F] [--journal FILE]
//                    [--config FILE] [--state FILE] [--static DIR]
//
// It listens on 127.0.0.1 (--port 0, the default, picks a free port) and prints
// "listening 127.0.0.1:PORT" as its first line. It runs until SIGTERM or SIGINT, then
// writes the journal (--journal) and the state (--state) and exits 0. The signing key is
// the first line of --key-file, else the deployment setting "signKey" (CHARMAKER_SIGNKEY).
// Exit status: 0 done, 1 failed to start, 2 bad arguments.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/codec/file_io.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/res/settings.h"
#include "game/Identity.h"
#include "standins/server/server_standin.h"

namespace {

int usage(const std::string& why) {
  std::fprintf(stderr,
               "charmaker-server: %s\n"
               "usage: charmaker-server [--port N] [--tls CERT KEY] [--key-file F] "
               "[--journal FILE] [--config FILE] [--state FILE] [--static DIR]\n",
               why.c_str());
  return 2;
}

bool parsePort(const std::string& s, int& out) {
  if (s.empty() || s.size() > 5) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  out = std::atoi(s.c_str());
  return out <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
  engine::markMainThread();
  useGameIdentity();  // settings from CHARMAKER_<KEY>, like every executable of the project
  standins::ServerStandinOptions options;
  std::string keyFile, journalFile, configFile;
  bool staticGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--port") {
      if (!value(v) || !parsePort(v, options.port)) return usage("--port takes 0 to 65535");
    } else if (arg == "--tls") {
      std::string cert, key;
      if (!value(cert) || !value(key)) return usage("--tls takes CERT KEY");
      options.tlsCert = cert;
      options.tlsKey = key;
    } else if (arg == "--key-file") {
      if (!value(keyFile)) return usage("--key-file takes a file");
    } else if (arg == "--journal") {
      if (!value(journalFile)) return usage("--journal takes a file");
    } else if (arg == "--config") {
      if (!value(configFile)) return usage("--config takes a file");
    } else if (arg == "--state") {
      if (!value(v)) return usage("--state takes a file");
      options.stateFile = v;
    } else if (arg == "--static") {
      if (!value(v)) return usage("--static takes a folder");
      options.staticDir = v;
      staticGiven = true;
    } else {
      return usage("unknown option " + arg);
    }
  }
  // The static content the build makes, when no folder is given.
  if (!staticGiven) {
    std::error_code ec;
    auto built = engine::executableDir() / "standin-static";
    if (std::filesystem::is_directory(built, ec)) options.staticDir = built;
  }

  if (!keyFile.empty()) {
    std::string err;
    auto bytes = engine::readFile(keyFile, 4096, &err);
    if (!bytes) return usage("cannot read the key file " + keyFile + ": " + err);
    std::string key(bytes->begin(), bytes->end());
    if (auto nl = key.find_first_of("\r\n"); nl != std::string::npos) key.resize(nl);
    options.signKey = key;
  } else if (auto key = engine::Settings::get("signKey")) {
    options.signKey = *key;
  } else {
    return usage("no signing key: give --key-file or set " +
                 engine::Settings::environmentName("signKey"));
  }

  std::string err;
  std::optional<engine::Json> config;
  if (!configFile.empty()) {
    auto bytes = engine::readFile(configFile, 16u << 20, &err);
    if (bytes)
      config = engine::parseJson(
          std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &err);
    if (!config || !config->is_object())
      return usage("cannot read the configuration " + configFile + ": " + err);
  }
  if (config && config->contains("hosts")) {
    const engine::Json& h = (*config)["hosts"];
    if (!h.is_object()) return usage(configFile + ": hosts: expected an object");
    for (const auto& [k, hv] : h.items()) {
      if (!hv.is_string()) return usage(configFile + ": hosts." + k + ": expected a text");
      if (k == "name")
        options.hosts.name = hv.get<std::string>();
      else if (k == "domain")
        options.hosts.domain = hv.get<std::string>();
      else if (k == "sdkHost")
        options.hosts.sdkHost = hv.get<std::string>();
      else
        return usage(configFile + ": hosts." + k + ": unknown key");
    }
    config->erase("hosts");
  } else if (std::string why; !standins::ServerHosts::fromSettings(options.hosts, &why)) {
    return usage("the server's host names are not configured: " + why);
  }
  if (options.hosts.name.empty() || options.hosts.domain.empty() || options.hosts.sdkHost.empty())
    return usage("the server's host names are incomplete (name, domain, sdkHost)");

  // SIGTERM and SIGINT are taken by sigwait below; every thread started from here on
  // inherits the blocked mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  standins::ServerStandin server(options);
  if (config && !server.applyConfig(*config, &err)) return usage(configFile + ": " + err);
  if (!server.start(&err)) {
    std::fprintf(stderr, "charmaker-server: %s\n", err.c_str());
    return 1;
  }
  std::printf("listening 127.0.0.1:%d\n", server.port());
  std::fflush(stdout);

  int sig = 0;
  sigwait(&signals, &sig);
  server.stop();
  if (!journalFile.empty() && !server.writeJournal(journalFile, &err)) {
    std::fprintf(stderr, "charmaker-server: the journal was not written: %s\n", err.c_str());
    return 1;
  }
  return 0;
}
