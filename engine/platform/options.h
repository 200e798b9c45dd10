#pragma once
// The command line of every executable: the engine's options, the options an
// executable adds of its own, and the one usage text made from both.
//
// Engine options: --headless, --data-dir DIR, --frames N, --fps F, --script FILE,
// --screenshot FILE, --size WxH, --reachability none|carrier|lan. An executable adds
// its own with CommandLine::add (for example "--sdk desktop|scripted:FILE").
// parseOrExplain also checks the files the options name (checkOptionFiles), so an
// executable refuses them before it loads anything.
//
//   engine::platform::CommandLine cl("mygame");
//   cl.add({"--level", "NAME", [&](const std::string& v, std::string& err) { ... }});
//   RunOptions options;
//   if (!cl.parseOrExplain(argc, argv, options)) return kExitBadArguments;
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/services.h"

namespace engine::platform {

struct RunOptions {
  bool headless = false;
  std::string dataDir;
  int frames = -1;  // -1: until quit (headless without a script: 1 frame)
  float fps = 60;
  std::string script;
  std::string screenshot;
  int width = 1080, height = 1920;
  std::optional<Reachability> reachability;
  std::string title;  // the window's title: the program's name; empty: the application's
};

// Exit statuses of a run.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the run could not do its work (no scene, no screenshot)
constexpr int kExitBadArguments = 2;
constexpr int kExitScriptFailed = 3;

// An option of an executable's own.
struct ExtraOption {
  std::string name;       // "--sdk"
  std::string valueName;  // shown in the usage ("desktop|scripted:FILE"); empty: a flag
  // Takes the value (empty for a flag); false with `err` when the value is refused.
  std::function<bool(const std::string& value, std::string& err)> set;
};

class CommandLine {
 public:
  explicit CommandLine(std::string program);

  // Adds an option after the engine's; a name already taken is refused (false).
  bool add(ExtraOption option);

  // Parses argv[1..]; false with `err` naming the first bad option. The window title
  // is the program's name.
  bool parse(int argc, char** argv, RunOptions& out, std::string& err) const;
  // parse(), then checkOptionFiles(); on failure writes "<program>: <err>" and the
  // usage to stderr.
  bool parseOrExplain(int argc, char** argv, RunOptions& out) const;

  // "usage: <program> [--headless] [--data-dir DIR] ..." over lines of at most 100
  // characters, ending in a newline.
  std::string usage() const;

 private:
  std::string program_;
  std::vector<ExtraOption> extra_;
};

// Strict number parsing for options and script commands: the whole text is the
// number (no sign for a whole number unless min < 0, no spaces, no suffix) and it
// lies in [min, max]; a number with a fraction or an exponent is not whole, and NaN
// or infinity is never a number. False when refused.
bool parseWholeNumber(std::string_view text, long long min, long long max, long long& out);
bool parseFiniteNumber(std::string_view text, double min, double max, double& out);

// The files that parsed options name, checked before a run starts: the --script must
// be a readable regular file of at most 1 MiB (runner.h, readScript), the --data-dir,
// made when missing, a folder this process may write into. False with `err`; nothing
// is written but the missing data folder.
bool checkOptionFiles(const RunOptions& options, std::string& err);

// Parses the engine's options alone.
bool parseOptions(int argc, char** argv, RunOptions& out, std::string& err);

}  // namespace engine::platform
