// Every program's command line: --help on standard output with status 0, listing every
// option with its meaning and default within 100 columns; a bad option on standard error
// with status 2, "<program>: <reason>" and the usage.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  std::string path;
  std::vector<std::string> options;  // every option but --help, as the usage names them
};

const std::vector<std::string> kEngineOptions = {
    "--headless",    "--data-dir DIR",    "--frames N", "--fps F",
    "--script FILE", "--screenshot FILE", "--size WxH", "--reachability none|carrier|lan"};

std::vector<std::string> withEngine(std::vector<std::string> own) {
  std::vector<std::string> all = kEngineOptions;
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

const std::vector<Program>& programs() {
  static const std::vector<Program> all = {
      {CHARMAKER_EXE, withEngine({"--sdk desktop|scripted:FILE", "--server HOST:PORT"})},
      {SERVER_TESTSCENE_EXE,
       withEngine({"--sdk desktop|scripted:FILE", "--server HOST:PORT", "--scene network|demo"})},
      {MINIGAMES_EXE, withEngine({"--scene jigsaw|blocks", "--seed N"})},
      {SDK_TESTSCENE_EXE, withEngine({"--sdk desktop|scripted:FILE"})},
      {CHARMAKER_SERVER_EXE,
       {"--port N", "--tls CERT KEY", "--key-file F", "--journal FILE", "--config FILE",
        "--state FILE", "--static DIR"}},
  };
  return all;
}

std::string baseName(const std::string& path) { return fs::path(path).filename().string(); }

// A program's standard output alone (`stream` 1) or its standard error alone (2).
e2e::RunResult runKeeping(int stream, const std::string& program,
                          const std::vector<std::string>& args) {
  std::vector<std::string> shell = {
      "-c", stream == 1 ? "exec \"$0\" \"$@\" 2>/dev/null" : "exec \"$0\" \"$@\" 2>&1 >/dev/null",
      program};
  shell.insert(shell.end(), args.begin(), args.end());
  return e2e::runProgram("sh", shell, {}, 60);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The words of a text, one space apart, wherever its lines were broken.
std::string words(const std::string& text) {
  std::istringstream in(text);
  std::string out, word;
  while (in >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

TEST(CommandLine, HelpListsEveryOptionOnStandardOutputWithStatus0) {
  e2e::TempDir dir("help");
  for (const Program& p : programs()) {
    const std::string name = baseName(p.path);
    SCOPED_TRACE(name);
    // The data folder it names is not made: --help runs nothing.
    const std::vector<std::string> args = {"--help", "--data-dir", dir.file(name)};
    const e2e::RunResult all = e2e::runProgram(p.path, args, {}, 60);
    ASSERT_EQ(all.status, 0) << all.output;
    const e2e::RunResult out = runKeeping(1, p.path, args);
    EXPECT_EQ(out.output, all.output) << "all of it on standard output";
    EXPECT_FALSE(fs::exists(dir.file(name)));

    const std::vector<std::string> lines = linesOf(out.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("usage: " + name + " [--help] ", 0), 0u) << lines[0];
    for (const std::string& line : lines) EXPECT_LE(line.size(), 100u) << line;
    // After the usage and an empty line, one entry per option, its continuation lines
    // indented; each option of the usage has one, with its meaning and its default.
    std::string usage;
    std::vector<std::string> entries;
    bool pastUsage = false;
    for (const std::string& line : lines) {
      if (!pastUsage) {
        pastUsage = line.empty();
        usage += line + "\n";
      } else if (line.rfind("  --", 0) == 0) {
        entries.push_back(line);
      } else if (!entries.empty() && line.rfind("   ", 0) == 0) {
        entries.back() += " " + line;
      } else {
        ADD_FAILURE() << "a line of no option: " << line;
      }
    }
    ASSERT_EQ(entries.size(), p.options.size() + 1) << out.output;
    EXPECT_EQ(words(entries[0]).rfind("--help show this help", 0), 0u) << entries[0];
    for (std::size_t i = 0; i < p.options.size(); ++i) {
      const std::string entry = words(entries[i + 1]);
      EXPECT_EQ(entry.rfind(p.options[i] + " ", 0), 0u) << entry;
      EXPECT_NE(usage.find("[" + p.options[i] + "]"), std::string::npos) << usage;
      const std::size_t meaning = p.options[i].size() + 1;
      const std::size_t byDefault = entry.find(" (default: ");
      EXPECT_TRUE(byDefault != std::string::npos && byDefault > meaning && entry.back() == ')')
          << "a meaning, then the default: " << entry;
    }
  }
}

TEST(CommandLine, ABadOptionGoesToStandardErrorWithTheUsageAndStatus2) {
  for (const Program& p : programs()) {
    const std::string name = baseName(p.path);
    SCOPED_TRACE(name);
    const struct {
      std::vector<std::string> args;
      std::string reason;
    } cases[] = {
        {{"--colour"}, "unknown option --colour"},
        {{p.options.back().substr(0, p.options.back().find(' '))}, " needs a value"},
        {{"--colour", "--help"}, "unknown option --colour"},  // read in order
    };
    for (const auto& c : cases) {
      const e2e::RunResult all = e2e::runProgram(p.path, c.args, {}, 60);
      EXPECT_EQ(all.status, 2) << c.args[0] << ": " << all.output;
      const e2e::RunResult err = runKeeping(2, p.path, c.args);
      EXPECT_EQ(err.output, all.output) << "all of it on standard error";
      EXPECT_EQ(err.output.rfind(name + ": ", 0), 0u) << err.output;
      const std::string first = err.output.substr(0, err.output.find('\n'));
      EXPECT_NE(first.find(c.reason), std::string::npos) << first;
      EXPECT_NE(err.output.find("\nusage: " + name + " [--help] "), std::string::npos)
          << err.output;
    }
  }
}

}  // namespace
