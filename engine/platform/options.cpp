#include "engine/platform/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/runner.h"

namespace engine::platform {
namespace {

struct EngineOption {
  const char* name;
  const char* valueName;  // nullptr: a flag
  bool (*set)(const char* value, RunOptions& o, std::string& err);
};

const EngineOption kEngineOptions[] = {
    {"--headless", nullptr,
     [](const char*, RunOptions& o, std::string&) {
       o.headless = true;
       return true;
     }},
    {"--data-dir", "DIR",
     [](const char* v, RunOptions& o, std::string&) {
       o.dataDir = v;
       return true;
     }},
    {"--frames", "N",
     [](const char* v, RunOptions& o, std::string& err) {
       long long n = 0;
       if (!parseWholeNumber(v, 0, 100000000, n)) {
         err = "--frames takes a whole number from 0 to 100000000";
         return false;
       }
       o.frames = static_cast<int>(n);
       return true;
     }},
    {"--fps", "F",
     [](const char* v, RunOptions& o, std::string& err) {
       double f = 0;
       if (!parseFiniteNumber(v, 1, 1000, f)) {
         err = "--fps takes a number from 1 to 1000";
         return false;
       }
       o.fps = static_cast<float>(f);
       return true;
     }},
    {"--script", "FILE",
     [](const char* v, RunOptions& o, std::string&) {
       o.script = v;
       return true;
     }},
    {"--screenshot", "FILE",
     [](const char* v, RunOptions& o, std::string&) {
       o.screenshot = v;
       return true;
     }},
    {"--size", "WxH",
     [](const char* v, RunOptions& o, std::string& err) {
       const std::string_view text = v;
       const std::size_t x = text.find('x');
       long long w = 0, h = 0;
       if (x == std::string_view::npos || !parseWholeNumber(text.substr(0, x), 16, 8192, w) ||
           !parseWholeNumber(text.substr(x + 1), 16, 8192, h)) {
         err = "--size takes WxH, each side from 16 to 8192 (for example 1080x1920)";
         return false;
       }
       o.width = static_cast<int>(w);
       o.height = static_cast<int>(h);
       return true;
     }},
    {"--reachability", "none|carrier|lan",
     [](const char* v, RunOptions& o, std::string& err) {
       Reachability r;
       if (!parseReachability(v, r)) {
         err = "--reachability takes none, carrier or lan";
         return false;
       }
       o.reachability = r;
       return true;
     }},
};

const EngineOption* findEngineOption(std::string_view name) {
  for (const EngineOption& e : kEngineOptions)
    if (name == e.name) return &e;
  return nullptr;
}

}  // namespace

CommandLine::CommandLine(std::string program) : program_(std::move(program)) {}

bool CommandLine::add(ExtraOption option) {
  if (option.name.rfind("--", 0) != 0 || !option.set || findEngineOption(option.name)) return false;
  for (const ExtraOption& e : extra_)
    if (e.name == option.name) return false;
  extra_.push_back(std::move(option));
  return true;
}

bool CommandLine::parse(int argc, char** argv, RunOptions& o, std::string& err) const {
  if (!program_.empty()) o.title = program_;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const EngineOption* engine = findEngineOption(a);
    const ExtraOption* extra = nullptr;
    if (!engine)
      for (const ExtraOption& e : extra_)
        if (e.name == a) extra = &e;
    if (!engine && !extra) {
      err = "unknown option " + a;
      return false;
    }
    const bool takesValue = engine ? engine->valueName != nullptr : !extra->valueName.empty();
    const char* value = "";
    if (takesValue) {
      if (i + 1 >= argc) {
        err = a + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    if (engine ? !engine->set(value, o, err) : !extra->set(value, err)) return false;
  }
  return true;
}

bool CommandLine::parseOrExplain(int argc, char** argv, RunOptions& out) const {
  std::string err;
  if (parse(argc, argv, out, err) && checkOptionFiles(out, err)) return true;
  std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), err.c_str(), usage().c_str());
  return false;
}

std::string CommandLine::usage() const {
  constexpr std::size_t kWidth = 100;
  std::vector<std::string> items;
  for (const EngineOption& e : kEngineOptions)
    items.push_back(std::string("[") + e.name +
                    (e.valueName ? std::string(" ") + e.valueName : "") + "]");
  for (const ExtraOption& e : extra_)
    items.push_back("[" + e.name + (e.valueName.empty() ? "" : " " + e.valueName) + "]");
  std::string out = "usage: " + program_;
  const std::string indent(out.size(), ' ');
  std::size_t lineStart = 0;
  for (const std::string& item : items) {
    if (out.size() - lineStart + 1 + item.size() > kWidth &&
        out.size() - lineStart > indent.size()) {
      out += "\n";
      lineStart = out.size();
      out += indent;
    }
    out += " " + item;
  }
  return out + "\n";
}

bool parseWholeNumber(std::string_view text, long long min, long long max, long long& out) {
  if (text.empty() || text[0] == '+') return false;
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
  out = v;
  return true;
}

bool parseFiniteNumber(std::string_view text, double min, double max, double& out) {
  if (text.empty() || text[0] == '+') return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < min ||
      v > max)
    return false;
  out = v;
  return true;
}

bool checkOptionFiles(const RunOptions& o, std::string& err) {
  if (!o.script.empty()) {
    std::vector<std::string> lines;
    if (!readScript(o.script, lines, err)) return false;
  }
  if (!o.dataDir.empty()) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(fs::status(o.dataDir, ec))) {
      fs::create_directories(o.dataDir, ec);
      if (ec) {
        err = "--data-dir " + o.dataDir + " cannot be made: " + ec.message();
        return false;
      }
    }
    if (!fs::is_directory(fs::status(o.dataDir, ec))) {
      err = "--data-dir " + o.dataDir + " is not a folder";
      return false;
    }
    // What this process may do (its effective ids; a read-only file system refuses too).
    if (::faccessat(AT_FDCWD, o.dataDir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
      err = "--data-dir " + o.dataDir + " is not a writable folder: " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

bool parseOptions(int argc, char** argv, RunOptions& out, std::string& err) {
  return CommandLine("").parse(argc, argv, out, err);
}

}  // namespace engine::platform
