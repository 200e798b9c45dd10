#pragma once
// The command line of every executable: the engine's options, the options an
// executable adds of its own, and the one usage and help text made from both.
//
// Engine options: --headless, --data-dir DIR, --frames N, --fps F, --script FILE,
// --screenshot FILE, --size WxH, --reachability none|carrier|lan. An executable adds
// its own with CommandLine::add (for example "--sdk desktop|scripted:FILE"); a program
// that is not a run of the engine's loop takes its own options only
// (OptionSet::OwnOnly). Every command line answers --help. parseOrExit also checks the
// files the options name (checkOptionFiles), so an executable refuses them before it
// loads anything.
//
//   engine::platform::CommandLine cl("mygame");
//   cl.add({"--level", "NAME", [&](const std::string& v, std::string& err) { ... },
//           "the level to start in", "the first"});
//   RunOptions options;
//   if (auto status = cl.parseOrExit(argc, argv, options)) return *status;
#include <functional>
#include <map>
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
  bool help = false;  // --help was given: nothing after it was read, and nothing is to run
};

// Exit statuses of a run.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the run could not do its work (no scene, no screenshot)
constexpr int kExitBadArguments = 2;
constexpr int kExitScriptFailed = 3;

// An option of an executable's own.
struct ExtraOption {
  // Takes the value (empty for a flag); false with `err` when the value is refused.
  using Setter = std::function<bool(const std::string& value, std::string& err)>;
  // Takes the values of an option of several, in order; false with `err` when refused.
  using ValuesSetter =
      std::function<bool(const std::vector<std::string>& values, std::string& err)>;

  ExtraOption(std::string name, std::string valueName, Setter set, std::string meaning = {},
              std::string byDefault = {});
  ExtraOption(std::string name, std::string valueName, ValuesSetter setValues, std::string meaning,
              std::string byDefault);

  std::string name;  // "--sdk"
  // Shown in the usage, one word a value ("desktop|scripted:FILE"; "CERT KEY" takes two
  // values); empty: a flag.
  std::string valueName;
  Setter set;              // a flag or an option of one value
  ValuesSetter setValues;  // an option of several values
  std::string meaning;     // for --help: what the option does
  std::string byDefault;   // for --help: what holds without it
};

// The options a command line reads: the engine's run options and the executable's
// own, or (a program that does not run the engine's loop) its own alone.
enum class OptionSet { EngineAndOwn, OwnOnly };

class CommandLine {
 public:
  explicit CommandLine(std::string program, OptionSet set = OptionSet::EngineAndOwn);

  // Adds an option after the engine's. Refused (false): a name already taken (--help
  // is), one that does not start with "--", a flag or an option of one value without
  // `set`, one of several values without `setValues`.
  bool add(ExtraOption option);
  // Replaces what --help says holds without an option (engine's or own), for an
  // executable whose default differs; false when there is no such option.
  bool setDefaultText(std::string_view name, std::string byDefault);

  // Parses argv[1..]; false with `err` naming the first bad option. --help ends the
  // parse there, true with `out.help` set. The window title is the program's name.
  bool parse(int argc, char** argv, RunOptions& out, std::string& err) const;
  // parse(), then checkOptionFiles(). Nothing when the run may start; else the status
  // to exit with: kExitBadArguments after writing "<program>: <err>" and the usage to
  // stderr, or kExitOk after writing help() to stdout for --help (no file checked, no
  // folder made).
  std::optional<int> parseOrExit(int argc, char** argv, RunOptions& out) const;
  // The same for a command line of its own options alone.
  std::optional<int> parseOrExit(int argc, char** argv) const;
  // Writes "<program>: <why>" and the usage to stderr, for a refusal found after the
  // parse (a file an option names that does not read); kExitBadArguments.
  int refuse(const std::string& why) const;

  // "usage: <program> [--help] [--headless] [--data-dir DIR] ..." over lines of at most
  // 100 characters, ending in a newline.
  std::string usage() const;
  // usage(), an empty line, then one entry per option: its name and value, then its
  // meaning and "(default: ...)", the meaning wrapped so that no line is longer than 100
  // characters.
  std::string help() const;

 private:
  std::string program_;
  OptionSet set_;
  std::vector<ExtraOption> extra_;
  std::map<std::string, std::string, std::less<>> defaultTexts_;  // setDefaultText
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
