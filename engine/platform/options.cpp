#include "engine/platform/options.h"

#include <cstdio>
#include <cstdlib>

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
       char* end = nullptr;
       long n = std::strtol(v, &end, 10);
       if (!*v || *end || n < 0 || n > 100000000) {
         err = "--frames takes a whole number";
         return false;
       }
       o.frames = static_cast<int>(n);
       return true;
     }},
    {"--fps", "F",
     [](const char* v, RunOptions& o, std::string& err) {
       char* end = nullptr;
       float f = std::strtof(v, &end);
       if (!*v || *end || !(f >= 1 && f <= 1000)) {
         err = "--fps takes a number from 1 to 1000";
         return false;
       }
       o.fps = f;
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
       int w = 0, h = 0;
       char x = 0, extra = 0;
       if (std::sscanf(v, "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 ||
           w > 8192 || h > 8192) {
         err = "--size takes WxH, for example 1080x1920";
         return false;
       }
       o.width = w;
       o.height = h;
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
  if (parse(argc, argv, out, err)) return true;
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

bool parseOptions(int argc, char** argv, RunOptions& out, std::string& err) {
  return CommandLine("").parse(argc, argv, out, err);
}

}  // namespace engine::platform
