// The command line's help text, --help, the own-options-only mode and options of several
// values.
#include "engine/platform/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace engine::platform;

namespace {

// A newline ends a line rather than starting one, so "a\n" gives one line and "a\n\nb" gives
// three, the middle one empty. entriesOf relies on those empty lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The help's entries after the usage and its empty line, each an option's lines joined
// with their indentation dropped, keyed by the option's name.
std::vector<std::pair<std::string, std::string>> entriesOf(const std::string& help) {
  std::vector<std::pair<std::string, std::string>> entries;
  // Turns true at the first empty line, which is itself skipped, so a usage text of several lines
  // is passed over whole.
  bool pastUsage = false;
  for (const std::string& line : linesOf(help)) {
    if (!pastUsage) {
      pastUsage = line.empty();
      continue;
    }
    if (line.rfind("  --", 0) == 0) {
      // In "  --fps F" the space is found at 7, and 7 - 2 = 5 characters make "--fps". With no
      // space after the name, the length becomes huge and substr stops at the line's end.
      const std::size_t nameEnd = line.find(' ', 2);
      entries.push_back({line.substr(2, nameEnd - 2), line.substr(2)});
    } else if (!entries.empty()) {
      // Continuation lines keep their leading spaces. Comparisons go through words(), or strip the
      // blanks, so the wrapping width does not matter to them.
      entries.back().second += "\n" + line;
    }
  }
  return entries;
}

// The words of an entry, wherever the lines were broken.
std::string words(const std::string& text) {
  std::istringstream in(text);
  std::string out, word;
  while (in >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

// Takes any value, for options whose setter is beside the point.
bool accept(const std::string&, std::string&) { return true; }

int argcOf(const std::vector<const char*>& args) { return static_cast<int>(args.size()); }
// The result points into the vector, which has to outlive the parse. The strings are literals, so
// they may be read through it but never written.
char** argvOf(std::vector<const char*>& args) { return const_cast<char**>(args.data()); }

TEST(CommandLineHelp, ListsEveryOptionWithItsMeaningAndDefaultWithinOneHundredColumns) {
  // 42 characters with the dashes, too long to share a line with its meaning.
  const std::string longName = "--" + std::string(40, 'n');
  // Longer than a whole line of 100, so wrapping at spaces alone cannot fit it.
  const std::string longWord = std::string(130, 'w');
  const std::string longMeaning =
      "a meaning long enough to be wrapped over several lines, since it goes on and on about "
      "what the option does, where it looks and what it writes, long after the first line "
      "has ended";
  CommandLine cl("game");
  ASSERT_TRUE(cl.add({"--level", "NAME", accept, "the level to start in", "the first"}));
  ASSERT_TRUE(cl.add({"--quiet", "", accept, "logs nothing", "everything is logged"}));
  ASSERT_TRUE(cl.add({"--story", "TEXT", accept, longMeaning, "none"}));
  ASSERT_TRUE(cl.add({longName, "X", accept, "an option of a very long name", "off"}));
  ASSERT_TRUE(cl.add({"--word", "W", accept, "takes " + longWord + " whole", "none"}));
  // The default of an engine option can be reworded for one program, and the fourth entry after
  // --help must then show this text. A name that is not an option is refused.
  ASSERT_TRUE(cl.setDefaultText("--fps", "30 for this game"));
  EXPECT_FALSE(cl.setDefaultText("--nosuch", "x"));

  const std::string help = cl.help();
  // A find that may only match at 0 is a test for a prefix. The usage ends its own line, so the
  // added newline is the empty line entriesOf looks for.
  ASSERT_EQ(help.rfind(cl.usage() + "\n", 0), 0u) << "the usage comes first\n" << help;
  for (const std::string& line : linesOf(help))
    EXPECT_LE(line.size(), 100u) << line << "\nin\n" << help;

  const auto entries = entriesOf(help);
  // The order matters, since the checks below pick entries by index: nine engine options from 0,
  // then the five added here from 9 in the order of their add calls.
  const std::vector<std::string> names = {
      "--help", "--headless",     "--data-dir", "--frames", "--fps",   "--script", "--screenshot",
      "--size", "--reachability", "--level",    "--quiet",  "--story", longName,   "--word"};
  ASSERT_EQ(entries.size(), names.size()) << help;
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(entries[i].first, names[i]) << help;
    // Help is an action and holds no value, so it alone is let off showing a default.
    if (names[i] != "--help") {
      EXPECT_NE(words(entries[i].second).find("(default: "), std::string::npos)
          << entries[i].second;
    }
  }
  // The meanings survive the wrapping word for word; a word longer than a line is cut.
  const struct {
    std::size_t entry;
    std::string text;
  } whole[] = {
      {0, "--help show this help on standard output and exit"},
      {4, "--fps F frames per second of the clock, 1 to 1000 (default: 30 for this game)"},
      {9, "--level NAME the level to start in (default: the first)"},
      {10, "--quiet logs nothing (default: everything is logged)"},
      {11, "--story TEXT " + longMeaning + " (default: none)"},
      {12, longName + " X an option of a very long name (default: off)"},
  };
  for (const auto& w : whole) EXPECT_EQ(words(entries[w.entry].second), w.text) << help;
  std::string cut = entries[13].second;
  // The pieces of the cut word are joined again by dropping the blanks between them, so any lost
  // or doubled character breaks the match.
  std::erase_if(cut, [](char c) { return c == ' ' || c == '\n'; });
  EXPECT_NE(cut.find("takes" + longWord + "whole"), std::string::npos) << help;
  // Meanings start in one column; the long name has its meaning on the next line.
  const std::size_t column = linesOf(entries[9].second)[0].find("the level");
  EXPECT_EQ(linesOf(entries[4].second)[0].find("frames per"), column);
  EXPECT_EQ(linesOf(entries[12].second).size(), 2u) << entries[12].second;
}

TEST(CommandLineHelp, HelpEndsTheParseWhereItStands) {
  CommandLine cl("game");
  std::string level;
  ASSERT_TRUE(cl.add({"--level", "NAME", [&](const std::string& v, std::string&) {
                        level = v;
                        return true;
                      }}));
  const struct {
    std::vector<const char*> args;
    bool ok;
    bool help;
  } cases[] = {
      {{"x", "--help"}, true, true},
      {{"x", "--help", "--bogus", "--frames", "-5"}, true, true},  // nothing after it is read
      {{"x", "--frames", "3", "--help"}, true, true},
      {{"x", "--bogus", "--help"}, false, false},  // a bad option before it is still refused
      {{"x", "--level", "--help"}, true, false},   // a value is a value
      {{"x", "--script", "--help"}, true, false},
  };
  // Copied, not referenced, because argvOf needs a vector it can change and the table is const.
  for (auto c : cases) {
    RunOptions o;
    std::string err;
    EXPECT_EQ(cl.parse(argcOf(c.args), argvOf(c.args), o, err), c.ok) << c.args[1] << ": " << err;
    EXPECT_EQ(o.help, c.help) << c.args[1];
  }
  // Left by the case in which --help follows --level: the option that needs a value takes the next
  // word, whatever it looks like.
  EXPECT_EQ(level, "--help");
  EXPECT_FALSE(cl.add({"--help", "", accept})) << "--help is every command line's";
}

TEST(CommandLineHelp, OwnOptionsOnlyAndOptionsOfSeveralValues) {
  CommandLine cl("server", OptionSet::OwnOnly);
  std::vector<std::string> pair;
  // The number of words in the value's name is the number of values: "CERT KEY" takes two, and the
  // setter receives them together.
  ASSERT_TRUE(cl.add({"--tls", "CERT KEY",
                      [&](const std::vector<std::string>& v, std::string&) {
                        pair = v;
                        return true;
                      },
                      "serve HTTPS", "plain HTTP"}));
  ASSERT_TRUE(cl.add({"--frames", "N", accept, "its own --frames", "none"}))
      << "without the engine's options their names are free";
  EXPECT_FALSE(cl.add({"--one", "A B", accept})) << "two values need a setter of several";
  // A setter that holds no function is refused when it is added, not when the option is first
  // used.
  EXPECT_FALSE(cl.add({"--two", "A", ExtraOption::ValuesSetter(), "", ""}));
  EXPECT_FALSE(cl.add({"-x", "", accept}));

  std::vector<const char*> good = {"server", "--tls", "cert.pem", "key.pem", "--frames", "x"};
  RunOptions o;
  std::string err;
  ASSERT_TRUE(cl.parse(argcOf(good), argvOf(good), o, err)) << err;
  EXPECT_EQ(pair, (std::vector<std::string>{"cert.pem", "key.pem"}));

  const struct {
    std::vector<const char*> args;
    const char* err;
  } bad[] = {
      {{"server", "--tls", "cert.pem"}, "--tls takes CERT KEY"},
      {{"server", "--headless"}, "unknown option --headless"},
      {{"server", "--size", "100x100"}, "unknown option --size"},
  };
  for (auto b : bad) {
    RunOptions r;
    err.clear();
    EXPECT_FALSE(cl.parse(argcOf(b.args), argvOf(b.args), r, err)) << b.args[1];
    // The whole message is compared, and too few values are reported with the names the option was
    // declared with.
    EXPECT_EQ(err, b.err);
  }
  EXPECT_EQ(cl.usage(), "usage: server [--help] [--tls CERT KEY] [--frames N]\n");
  const auto entries = entriesOf(cl.help());
  // --help stays even when the engine's options are left out, so it stands first, ahead of the two
  // added here.
  ASSERT_EQ(entries.size(), 3u) << cl.help();
  EXPECT_EQ(words(entries[1].second), "--tls CERT KEY serve HTTPS (default: plain HTTP)");
}

TEST(Options, WholeNumbersTakeNoSignUnlessTheyMayBeNegative) {
  const struct {
    const char* text;
    long long min;
    bool ok;
  } cases[] = {{"0", 0, true},   {"-0", 0, false}, {"-1", 0, false},  {"+1", 0, false},
               {"-0", -5, true}, {"-5", -5, true}, {"-6", -5, false}, {"007", 0, true}};
  // The range is min to 10. "-0" is refused from 0 though its value would fit, so the sign itself
  // decides; from -5 it is accepted. Leading zeros as in "007" do no harm.
  for (const auto& c : cases) {
    long long v = 99;
    EXPECT_EQ(parseWholeNumber(c.text, c.min, 10, v), c.ok) << c.text << " from " << c.min;
  }
}

}  // namespace
