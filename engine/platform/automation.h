#pragma once
// The automation interface: scripts of one command a line that drive a Runner as a
// player would (taps, drags, text, keys, focus), check what the scene shows and
// write screenshots and tree dumps. Used by --script, the e2e tests and anyone
// trying the game.
//
// The commands form one table (automationCommands): a name, an argument rule that
// turns the rest of the line into CommandArgs, and an action on the runner. A line
// is trimmed at its end; empty lines and lines starting with '#' are skipped. An
// unknown command, a refused argument or a failed action fails the line.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace engine::platform {

class Runner;

// The arguments of one line, as the command's argument rule read them.
struct CommandArgs {
  std::string path;             // a scene path
  std::string text;             // free text: a file, a word, the text to type or expect
  std::vector<double> numbers;  // counts, seconds, distances
};

struct AutomationCommand {
  std::string_view name;
  // Reads the rest of the line (after the name and one space); false with `err`.
  bool (*parse)(std::string_view rest, CommandArgs& args, std::string& err);
  // Runs the command; false with `err` when it fails.
  bool (*run)(Runner& runner, const CommandArgs& args, std::string& err);
};

// Every command, in the order the documentation lists them.
std::span<const AutomationCommand> automationCommands();

// Reads one line without running it: `command` is its command, null for a line that
// runs nothing (empty or a comment). False with `err` for an unknown command or a
// refused argument.
bool parseAutomationLine(std::string_view line, const AutomationCommand*& command,
                         CommandArgs& args, std::string& err);

// Runs one line; false with `err` (without the line number) when it fails.
bool runAutomationLine(Runner& runner, const std::string& line, std::string& err);

// Runs the lines in order until one fails, the scene asks to quit or the window is
// closed. kExitOk, or kExitScriptFailed with `err` naming the line.
int runAutomationScript(Runner& runner, const std::vector<std::string>& lines, std::string& err);

// The scene tree, one object a line (indented two spaces a level) with its active
// flags, component types, a Text's text, the clips its audio sources play and its
// screen centre (the point tap, drag and drag-to press), then the bridge overlays.
std::string dumpSceneTree(const Scene& scene);

}  // namespace engine::platform
