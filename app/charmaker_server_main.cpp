// charmaker-server: the game server's stand-in as a program, for running the game and
// its test scenes against it and for end-to-end tests.
//
//   charmaker-server [--help] [--port N] [--tls CERT KEY] [--key-file F] [--journal FILE]
//                    [--config FILE] [--state FILE] [--static DIR]
//
// The command line is the engine's (engine/platform/options.h) with this program's
// options alone; --help lists them.
// It listens on 127.0.0.1 (--port 0, the default, picks a free port) and prints
// "listening 127.0.0.1:PORT" as its first line. It runs until SIGTERM or SIGINT, then
// writes the journal (--journal) and the state (--state) and exits 0. The signing key is
// the first line of --key-file, else the deployment setting "signKey" (CHARMAKER_SIGNKEY).
// Exit status: 0 done, 1 failed to start, 2 bad arguments.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/file_io.h"
#include "engine/core/log.h"
#include "engine/platform/options.h"
#include "engine/res/resources.h"
#include "engine/res/settings.h"
#include "game/Identity.h"
#include "standins/server/server_standin.h"

namespace {

constexpr const char* kProgram = "charmaker-server";

// What the command line gives.
struct Arguments {
  standins::ServerStandinOptions server;
  std::string keyFile, journalFile, configFile;
  bool staticGiven = false;
};

engine::platform::CommandLine commandLine(Arguments& a) {
  using engine::platform::CommandLine;
  CommandLine cl(kProgram, engine::platform::OptionSet::OwnOnly);
  // Takes the value as it stands, into a text or a path.
  auto path = [](auto& to) {
    return [&to](const std::string& v, std::string&) {
      to = v;
      return true;
    };
  };
  cl.add({"--port", "N",
          [&a](const std::string& v, std::string& err) {
            long long port = 0;
            if (v.size() > 5 || !engine::platform::parseWholeNumber(v, 0, 65535, port)) {
              err = "--port takes 0 to 65535";
              return false;
            }
            a.server.port = static_cast<int>(port);
            return true;
          },
          "the port to listen on at 127.0.0.1, 0 to 65535; 0 takes a free one", "0"});
  cl.add({"--tls", "CERT KEY",
          [&a](const std::vector<std::string>& v, std::string&) {
            a.server.tlsCert = v[0];
            a.server.tlsKey = v[1];
            return true;
          },
          "serve HTTPS with this PEM certificate chain and private key", "plain HTTP"});
  cl.add({"--key-file", "F", path(a.keyFile), "the signing key: the first line of this file",
          "the setting signKey, " + engine::Settings::environmentName("signKey")});
  cl.add({"--journal", "FILE", path(a.journalFile),
          "at the stop, write every request to this file as JSON Lines", "none"});
  cl.add({"--config", "FILE", path(a.configFile),
          "a JSON configuration: host names, answers, faults, static faults, tables, level data, "
          "clock",
          "none"});
  cl.add({"--state", "FILE", path(a.server.stateFile),
          "keep the accounts, saves, rankings and orders in this file: loaded at the start when "
          "it exists, written after every change and at the stop",
          "in memory only"});
  cl.add({"--static", "DIR",
          [&a](const std::string& v, std::string&) {
            a.server.staticDir = v;
            a.staticGiven = true;
            return true;
          },
          "serve static files from this folder",
          "standin-static/ beside the program, when it exists"});
  return cl;
}

}  // namespace

int main(int argc, char** argv) {
  engine::markMainThread();
  useGameIdentity();  // settings from CHARMAKER_<KEY>, like every executable of the project
  Arguments a;
  const engine::platform::CommandLine cl = commandLine(a);
  if (auto status = cl.parseOrExit(argc, argv)) return *status;
  standins::ServerStandinOptions& options = a.server;
  // The static content the build makes, when no folder is given.
  if (!a.staticGiven) {
    std::error_code ec;
    auto built = engine::executableDir() / "standin-static";
    if (std::filesystem::is_directory(built, ec)) options.staticDir = built;
  }

  if (!a.keyFile.empty()) {
    std::string err;
    auto bytes = engine::readFile(a.keyFile, 4096, &err);
    if (!bytes) return cl.refuse("cannot read the key file " + a.keyFile + ": " + err);
    std::string key(bytes->begin(), bytes->end());
    if (auto nl = key.find_first_of("\r\n"); nl != std::string::npos) key.resize(nl);
    options.signKey = key;
  } else if (auto key = engine::Settings::get("signKey")) {
    options.signKey = *key;
  } else {
    return cl.refuse("no signing key: give --key-file or set " +
                     engine::Settings::environmentName("signKey"));
  }

  std::string err;
  std::optional<engine::Json> config;
  if (!a.configFile.empty()) {
    auto bytes = engine::readFile(a.configFile, 16u << 20, &err);
    if (bytes)
      config = engine::parseJson(
          std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &err);
    if (!config || !config->is_object())
      return cl.refuse("cannot read the configuration " + a.configFile + ": " + err);
  }
  // The settings' host names, unless the configuration gives its own.
  std::string hostsWhy;
  const bool haveHosts = (config && config->contains("hosts")) ||
                         standins::ServerHosts::fromSettings(options.hosts, &hostsWhy);
  if (!haveHosts) return cl.refuse("the server's host names are not configured: " + hostsWhy);

  // SIGTERM and SIGINT are taken by sigwait below; every thread started from here on
  // inherits the blocked mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  standins::ServerStandin server(options);
  if (config && !server.applyConfig(*config, &err)) return cl.refuse(a.configFile + ": " + err);
  const standins::ServerHosts& hosts = server.options().hosts;
  if (hosts.name.empty() || hosts.domain.empty() || hosts.sdkHost.empty())
    return cl.refuse("the server's host names are incomplete (name, domain, sdkHost)");
  if (!server.start(&err)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, err.c_str());
    return engine::platform::kExitFailed;
  }
  std::printf("listening 127.0.0.1:%d\n", server.port());
  std::fflush(stdout);

  int sig = 0;
  sigwait(&signals, &sig);
  server.stop();
  if (!a.journalFile.empty() && !server.writeJournal(a.journalFile, &err)) {
    std::fprintf(stderr, "%s: the journal was not written: %s\n", kProgram, err.c_str());
    return engine::platform::kExitFailed;
  }
  return engine::platform::kExitOk;
}
