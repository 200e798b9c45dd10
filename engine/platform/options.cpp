/*
 * Turns argv into RunOptions and writes the usage and help from the same tables that drive the
 * parse. The engine's options sit in a constant table whose entries write to RunOptions, while an
 * executable's own options carry setters that store the value wherever the executable wants. Own
 * options must be added before parsing. parseOrExit() runs the parse, then either prints the help
 * or checks the named files, and turns a failure into a message and an exit status. The strict
 * number parsers at the end are shared with other callers.
 */
#include "engine/platform/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/application.h"
#include "engine/platform/runner.h"

namespace engine::platform {
namespace {

// One row of the engine's table. The setters are plain function pointers, so their lambdas cannot
// capture and must put their result into `o`. A flag's setter receives an empty string.
struct EngineOption {
  const char* name;
  const char* valueName;  // nullptr: a flag
  bool (*set)(const char* value, RunOptions& o, std::string& err);
  const char* meaning;    // for --help
  const char* byDefault;  // for --help; "{app}" stands for the application's name
};

// The order here is the order in which usage() and help() list the options. Accepted ranges are
// written out in the setter, its message and the help text, so the three must change together.
const EngineOption kEngineOptions[] = {
    {"--headless", nullptr,
     [](const char*, RunOptions& o, std::string&) {
       o.headless = true;
       return true;
     },
     "no window; a manual clock advances 1/fps per frame",
     "a window, or headless when none can open"},
    {"--data-dir", "DIR",
     [](const char* v, RunOptions& o, std::string&) {
       o.dataDir = v;
       return true;
     },
     "the private data folder, made when missing",
     "$XDG_DATA_HOME/{app}, else ~/.local/share/{app}"},
    {"--frames", "N",
     [](const char* v, RunOptions& o, std::string& err) {
       long long n = 0;
       // The upper bound also keeps the later cast to int from overflowing.
       if (!parseWholeNumber(v, 0, 100000000, n)) {
         err = "--frames takes a whole number from 0 to 100000000";
         return false;
       }
       o.frames = static_cast<int>(n);
       return true;
     },
     "after the script, if any, run N frames (0 to 100000000), then stop",
     "a window runs until it is closed; headless runs 1 frame, or none after a script"},
    {"--fps", "F",
     [](const char* v, RunOptions& o, std::string& err) {
       double f = 0;
       // The lower bound matters to FrameClock, which divides by this rate; at 1 the step is one
       // second.
       if (!parseFiniteNumber(v, 1, 1000, f)) {
         err = "--fps takes a number from 1 to 1000";
         return false;
       }
       o.fps = static_cast<float>(f);
       return true;
     },
     "frames per second of the clock, 1 to 1000", "60"},
    {"--script", "FILE",
     [](const char* v, RunOptions& o, std::string&) {
       o.script = v;
       return true;
     },
     "automation commands, one a line; a readable file of at most 1 MiB", "none"},
    {"--screenshot", "FILE",
     [](const char* v, RunOptions& o, std::string&) {
       o.screenshot = v;
       return true;
     },
     "at the end of the run (also after a failed script) render a frame and write it as a PNG",
     "none"},
    {"--size", "WxH",
     [](const char* v, RunOptions& o, std::string& err) {
       const std::string_view text = v;
       // Splits at the first 'x': "1080x1920" gives "1080" and "1920". With "10x20x30" the second
       // part is "20x30", which the strict parser refuses, as it does an empty side.
       const std::size_t x = text.find('x');
       long long w = 0, h = 0;
       if (x == std::string_view::npos || !parseWholeNumber(text.substr(0, x), 16, 8192, w) ||
           !parseWholeNumber(text.substr(x + 1), 16, 8192, h)) {
         err = "--size takes WxH, each side from 16 to 8192 (for example 1080x1920)";
         return false;
       }
       // Stored only after both sides have passed, so a refused size leaves the old one whole.
       o.width = static_cast<int>(w);
       o.height = static_cast<int>(h);
       return true;
     },
     "the screen size, each side 16 to 8192", "1080x1920"},
    {"--reachability", "none|carrier|lan",
     [](const char* v, RunOptions& o, std::string& err) {
       Reachability r;
       if (!parseReachability(v, r)) {
         err = "--reachability takes none, carrier or lan";
         return false;
       }
       o.reachability = r;
       return true;
     },
     "the network the program sees", "lan"},
};

// Kept out of the table because it has no setter: parse() handles it first, for both option sets,
// and add() refuses the name.
constexpr const char* kHelp = "--help";
constexpr std::size_t kWidth = 100;  // columns of the usage and the help

const EngineOption* findEngineOption(std::string_view name) {
  for (const EngineOption& e : kEngineOptions)
    if (name == e.name) return &e;
  return nullptr;
}

// The number of values an option of this value name takes: one a word.
std::size_t valueCount(std::string_view valueName) {
  // Counts the starts of words, so repeated spaces do not matter: "" gives 0, "none|carrier|lan"
  // gives 1 and "CERT KEY" gives 2.
  std::size_t n = 0;
  bool inWord = false;
  for (char c : valueName) {
    if (c != ' ' && !inWord) ++n;
    inWord = c != ' ';
  }
  return n;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search goes on after the inserted text, so a replacement that contains `from` is not
  // replaced again and the loop ends.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Appends `text` from column `column` on, wrapped at word boundaries so that no line is
// longer than kWidth; a word longer than a whole line is cut. `out` ends at that column
// of its last line.
void appendWrapped(std::string& out, std::string_view text, std::size_t column) {
  // `column` must be less than kWidth: with no room left, the cutting step below would never
  // advance. help() keeps it at 37 or less.
  const std::size_t room = kWidth - column;
  const std::string indent(column, ' ');
  std::size_t used = 0;  // characters on the current line after the column
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end;
    while (!word.empty()) {
      // Words are joined by one space, however many separated them in the text; the first word on
      // a line gets none.
      const std::size_t gap = used == 0 ? 0 : 1;
      if (used + gap + word.size() <= room) {
        if (gap) out += ' ';
        out += word;
        used += gap + word.size();
        break;
      }
      // The word does not fit behind what is already there. Start a new line and try the same word
      // again with the full room.
      if (used > 0) {
        out += "\n" + indent;
        used = 0;
        continue;
      }
      out += word.substr(0, room);  // longer than a whole line: cut
      word.remove_prefix(room);
      // Marks the line as full, so the remainder goes to the next one. With a room of 98, a word
      // of 200 characters is laid out as 98, 98 and 4.
      used = room;
    }
  }
}

}  // namespace

// Leaves setValues empty. Which of the two setters is filled must agree with the number of words
// in valueName; add() checks that.
ExtraOption::ExtraOption(std::string name, std::string valueName, Setter set, std::string meaning,
                         std::string byDefault)
    : name(std::move(name)),
      valueName(std::move(valueName)),
      set(std::move(set)),
      meaning(std::move(meaning)),
      byDefault(std::move(byDefault)) {}

// The counterpart for several values: here `set` stays empty.
ExtraOption::ExtraOption(std::string name, std::string valueName, ValuesSetter setValues,
                         std::string meaning, std::string byDefault)
    : name(std::move(name)),
      valueName(std::move(valueName)),
      setValues(std::move(setValues)),
      meaning(std::move(meaning)),
      byDefault(std::move(byDefault)) {}

CommandLine::CommandLine(std::string program, OptionSet set)
    : program_(std::move(program)), set_(set) {}

bool CommandLine::add(ExtraOption option) {
  if (option.name.rfind("--", 0) != 0 || option.name == kHelp) return false;
  // With OwnOnly the engine's names are not reserved, so an executable may define its own
  // "--frames".
  if (set_ == OptionSet::EngineAndOwn && findEngineOption(option.name)) return false;
  // The word count decides which setter is required. parse() calls that setter without testing it,
  // and calling an empty std::function throws, so the check has to happen here.
  if (valueCount(option.valueName) > 1 ? !option.setValues : !option.set) return false;
  for (const ExtraOption& e : extra_)
    if (e.name == option.name) return false;
  extra_.push_back(std::move(option));
  return true;
}

bool CommandLine::setDefaultText(std::string_view name, std::string byDefault) {
  // An own option has to be added before its default text can be replaced. "--help" is in neither
  // list and is refused.
  bool known = set_ == OptionSet::EngineAndOwn && findEngineOption(name);
  for (const ExtraOption& e : extra_)
    if (e.name == name) known = true;
  if (!known) return false;
  defaultTexts_[std::string(name)] = std::move(byDefault);
  return true;
}

// Options take effect in the order given, so a repeated engine option ends with its last value.
// After a failure `o` keeps what the earlier options set.
bool CommandLine::parse(int argc, char** argv, RunOptions& o, std::string& err) const {
  if (!program_.empty()) o.title = program_;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Options before --help have already been applied and could already have failed; those after
    // it are never looked at.
    if (a == kHelp) {
      o.help = true;
      return true;
    }
    const EngineOption* engine = set_ == OptionSet::EngineAndOwn ? findEngineOption(a) : nullptr;
    const ExtraOption* extra = nullptr;
    if (!engine)
      for (const ExtraOption& e : extra_)
        if (e.name == a) extra = &e;
    if (!engine && !extra) {
      err = "unknown option " + a;
      return false;
    }
    const std::size_t count = engine ? (engine->valueName ? 1 : 0) : valueCount(extra->valueName);
    // argc - 1 - i arguments remain after this one. With argc 3 and the option at i = 2 none
    // remain, so an option of one value is refused.
    if (static_cast<std::size_t>(argc - 1 - i) < count) {
      err = count == 1 ? a + " needs a value" : a + " takes " + extra->valueName;
      return false;
    }
    if (engine) {
      // The next argument is taken as the value whatever it looks like: "--script --headless"
      // names a script called "--headless".
      if (!engine->set(count ? argv[++i] : "", o, err)) return false;
    } else if (count > 1) {
      std::vector<std::string> values(argv + i + 1, argv + i + 1 + count);
      // Steps over the values, so that the loop's own increment lands on the next option.
      i += static_cast<int>(count);
      if (!extra->setValues(values, err)) return false;
    } else {
      if (!extra->set(count ? argv[++i] : "", err)) return false;
    }
  }
  return true;
}

std::optional<int> CommandLine::parseOrExit(int argc, char** argv, RunOptions& out) const {
  std::string err;
  if (parse(argc, argv, out, err)) {
    // Help is answered before the file check, because that check can create the data folder.
    if (out.help) {
      const std::string text = help();
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fflush(stdout);
      return kExitOk;
    }
    if (checkOptionFiles(out, err)) return std::nullopt;
  }
  // Reached by a failed parse and by a failed file check alike; both leave their reason in err.
  return refuse(err);
}

int CommandLine::refuse(const std::string& why) const {
  std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), why.c_str(), usage().c_str());
  return kExitBadArguments;
}

std::optional<int> CommandLine::parseOrExit(int argc, char** argv) const {
  // With OwnOnly nothing fills in the script or the data folder, so the file check has nothing to
  // refuse.
  RunOptions unused;
  return parseOrExit(argc, argv, unused);
}

std::string CommandLine::usage() const {
  std::vector<std::string> items = {std::string("[") + kHelp + "]"};
  if (set_ == OptionSet::EngineAndOwn)
    for (const EngineOption& e : kEngineOptions)
      items.push_back(std::string("[") + e.name +
                      (e.valueName ? std::string(" ") + e.valueName : "") + "]");
  for (const ExtraOption& e : extra_)
    items.push_back("[" + e.name + (e.valueName.empty() ? "" : " " + e.valueName) + "]");
  std::string out = "usage: " + program_;
  const std::string indent(out.size(), ' ');
  std::size_t lineStart = 0;
  for (const std::string& item : items) {
    // Breaks before an item that would pass the width: a line of 90 characters plus a space and an
    // item of 10 makes 101. The second condition keeps an item too long for any line from leaving
    // an empty line before it.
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

std::string CommandLine::help() const {
  struct Entry {
    std::string left;  // "--name VALUE"
    std::string text;  // the meaning and the default
  };
  std::vector<Entry> entries;
  auto describe = [&](const std::string& name, std::string_view valueName, std::string meaning,
                      std::string byDefault) {
    // A text from setDefaultText() wins over the built-in one and is printed as given, without
    // replacing "{app}".
    if (auto it = defaultTexts_.find(name); it != defaultTexts_.end()) byDefault = it->second;
    std::string text = std::move(meaning);
    if (!byDefault.empty()) text += " (default: " + byDefault + ")";
    entries.push_back(
        {name + (valueName.empty() ? "" : " " + std::string(valueName)), std::move(text)});
  };
  describe(kHelp, "", "show this help on standard output and exit", "");
  if (set_ == OptionSet::EngineAndOwn) {
    const std::string app = applicationIdentity().name;
    for (const EngineOption& e : kEngineOptions)
      describe(e.name, e.valueName ? e.valueName : "", e.meaning,
               replaceAll(e.byDefault, "{app}", app));
  }
  for (const ExtraOption& e : extra_) describe(e.name, e.valueName, e.meaning, e.byDefault);

  // The meanings start in one column, after the longest name that fits a third of the
  // width; a longer name has its meaning on the next line.
  constexpr std::size_t kIndent = 2, kGap = 2, kMaxLeft = kWidth / 3;
  // Names longer than 33 characters do not widen the column. "--reachability none|carrier|lan" has
  // 31, which puts the meanings at column 2 + 31 + 2 = 35.
  std::size_t left = 0;
  for (const Entry& e : entries)
    if (e.left.size() <= kMaxLeft) left = std::max(left, e.left.size());
  const std::size_t column = kIndent + left + kGap;
  std::string out = usage() + "\n";
  for (const Entry& e : entries) {
    out += std::string(kIndent, ' ');
    appendWrapped(out, e.left, kIndent);
    // Measures the last line only, since a long name may have been wrapped over several.
    const std::size_t lineLength = out.size() - (out.rfind('\n') + 1);
    if (!e.text.empty()) {  // empty: an option added without a meaning
      if (lineLength + kGap <= column)
        out += std::string(column - lineLength, ' ');
      else
        out += "\n" + std::string(column, ' ');
      appendWrapped(out, e.text, column);
    }
    out += "\n";
  }
  return out;
}

bool parseWholeNumber(std::string_view text, long long min, long long max, long long& out) {
  // The minus sign is refused up front because "-0" would otherwise parse as 0 and pass a range
  // that starts at 0.
  if (text.empty() || text[0] == '+' || (text[0] == '-' && min >= 0)) return false;
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // An overflowing number sets ec, and text left over, as in "12px" or "1.5", shows in `end`.
  // `out` is written only on success.
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
  out = v;
  return true;
}

bool parseFiniteNumber(std::string_view text, double min, double max, double& out) {
  if (text.empty() || text[0] == '+') return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also reads "inf" and "nan". NaN compares false with both bounds, so the range test
  // alone would let it through.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < min ||
      v > max)
    return false;
  out = v;
  return true;
}

bool checkOptionFiles(const RunOptions& o, std::string& err) {
  if (!o.script.empty()) {
    std::vector<std::string> lines;
    // The lines are read only to prove the script readable and are dropped; Runner::run() reads it
    // again.
    if (!readScript(o.script, lines, err)) return false;
  }
  if (!o.dataDir.empty()) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(fs::status(o.dataDir, ec))) {
      // Creates missing parent folders as well.
      fs::create_directories(o.dataDir, ec);
      if (ec) {
        err = "--data-dir " + o.dataDir + " cannot be made: " + ec.message();
        return false;
      }
    }
    // Looked up afresh, which covers both a folder just made and a path that names an ordinary
    // file.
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
  // The empty program name leaves out.title untouched, and the named files are not checked here.
  return CommandLine("").parse(argc, argv, out, err);
}

}  // namespace engine::platform
