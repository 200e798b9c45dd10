/*
 * Drives a Runner from a script of one command per line. Each command is a row of kCommands with
 * two halves: a parse function that checks the argument text and fills CommandArgs without
 * touching the runner, and a run function that acts on the scene with them. CommandArgs is all
 * that passes between the halves. Commands that imitate input step frames themselves, so the next
 * line sees their effect. Failure travels as false plus a message in `err`, and the first failing
 * line ends the script.
 */
#include "engine/platform/automation.h"

#include <cstdlib>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/bridge/overlay.h"
#include "engine/codec/file_io.h"
#include "engine/core/registry.h"
#include "engine/platform/options.h"
#include "engine/platform/runner.h"
#include "engine/platform/services.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"

namespace engine::platform {
namespace {

// ------------------------------------------------------------------ helpers

std::vector<std::string> splitWords(std::string_view s) {
  std::istringstream in{std::string(s)};
  std::vector<std::string> w;
  std::string x;
  while (in >> x) w.push_back(x);
  return w;
}

// Writes `err` only when nothing is found, so a caller can return false on null without adding a
// message.
SceneObject* findObject(Runner& r, const std::string& path, std::string& err) {
  SceneObject* o = r.scene().find(path);
  if (!o) err = "no object at " + path;
  return o;
}

EventSystem* eventSystem(Runner& r, std::string& err) {
  EventSystem* es = EventSystem::of(&r.scene());
  if (!es) err = "the scene has no EventSystem";
  return es;
}

// The point tap and drag press: the centre of the object's world rectangle.
Vec2 screenCentre(const SceneObject& o) {
  // Taking the midpoint of corners 0 and 2 relies on them being diagonal opposites; it then also
  // holds for a rotated rectangle. Depth is dropped.
  Vec3 c[4];
  o.worldCorners(c);
  return Vec2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// Tested before each frame of frames and wait, and after each script line, so a closed window or a
// quit request ends a long wait early.
bool running(Runner& r) { return !r.closed() && !r.scene().quitRequested(); }

// ------------------------------------------------------------------ argument rules

bool anyText(std::string_view rest, CommandArgs& a, std::string&) {
  // Accepts everything, empty text included. That is why key checks its word when it runs, and why
  // quit ignores whatever follows it.
  a.text = rest;
  return true;
}

// The one rule for a path (a scene path or a file): a quoted string ("Canvas/BG/
// Scroll View"), or an unquoted one that ends at the first space, except as the
// command's last argument, where it runs to the end of the line. `after` is what
// follows it (without the separating space).
bool takePath(std::string_view rest, bool last, std::string& path, std::string_view& after,
              std::string& err) {
  after = {};
  if (!rest.empty() && rest[0] == '"') {
    // There is no escape for a quote: the first one after the opening quote ends the path.
    const auto close = rest.find('"', 1);
    if (close == std::string_view::npos) {
      err = "the quoted path has no closing quote";
      return false;
    }
    // For `"A B" 5 6` the closing quote is at index 4, so the path is `A B`, the remainder is ` 5
    // 6` and `after` becomes `5 6`.
    path = rest.substr(1, close - 1);
    rest.remove_prefix(close + 1);
    if (!rest.empty() && rest[0] != ' ') {
      err = "a space must follow the quoted path";
      return false;
    }
    if (!rest.empty()) after = rest.substr(1);
  } else if (last) {
    path = rest;
  } else {
    // With no space, find gives npos, substr takes the whole text and `after` stays empty. Just
    // one separating space is dropped; a second one stays at the front of `after`, which matters
    // to expect-text.
    const auto sp = rest.find(' ');
    path = rest.substr(0, sp);
    if (sp != std::string_view::npos) after = rest.substr(sp + 1);
  }
  // Catches a command without arguments as well as an empty pair of quotes.
  if (path.empty()) {
    err = "a path is missing";
    return false;
  }
  return true;
}

// A path into `out` and nothing else; `what` names it in the error ("the path").
bool onlyPath(std::string_view rest, std::string& out, const char* what, std::string& err) {
  std::string_view after;
  if (!takePath(rest, true, out, after, err)) return false;
  // An unquoted path has already taken the whole line, so text can be left over only after a
  // closing quote.
  if (!after.empty()) {
    err = std::string("text after ") + what;
    return false;
  }
  return true;
}

// A scene path and nothing else.
bool onePath(std::string_view rest, CommandArgs& a, std::string& err) {
  return onlyPath(rest, a.path, "the path", err);
}

// A file path and nothing else.
bool oneFile(std::string_view rest, CommandArgs& a, std::string& err) {
  // File names go into `text`, scene paths into `path`; the run functions rely on that split.
  return onlyPath(rest, a.text, "the file", err);
}

// ------------------------------------------------------------------ commands

// Numbers are read strictly (options.h): "12abc", "1.5", "nan" and values out of range
// fail the line.
constexpr long long kMaxFrames = 10000000;
// The error text of wait repeats this limit as a literal; change both together.
constexpr double kMaxWaitSeconds = 3600;
// Also spelled out in the error text of drag.
constexpr double kMaxDistance = 100000;  // pixels

bool parseFrames(std::string_view rest, CommandArgs& a, std::string& err) {
  auto words = splitWords(rest);
  long long n = 0;
  if (words.size() != 1 || !parseWholeNumber(words[0], 0, kMaxFrames, n)) {
    err = "frames takes a whole number from 0 to " + std::to_string(kMaxFrames);
    return false;
  }
  // Whole numbers up to kMaxFrames are exact in a double and fit an int, so the cast back in
  // runFrames loses nothing.
  a.numbers = {static_cast<double>(n)};
  return true;
}

// Stopping early because the runner closed or was asked to quit still counts as success.
bool runFrames(Runner& r, const CommandArgs& a, std::string&) {
  const int n = static_cast<int>(a.numbers[0]);
  for (int i = 0; i < n && running(r); ++i) r.stepFrame();
  return true;
}

bool parseWait(std::string_view rest, CommandArgs& a, std::string& err) {
  auto words = splitWords(rest);
  double s = 0;
  if (words.size() != 1 || !parseFiniteNumber(words[0], 0, kMaxWaitSeconds, s)) {
    err = "wait takes seconds from 0 to 3600";
    return false;
  }
  a.numbers = {s};
  return true;
}

// At 60 fps, wait 1 from time 0 gives until = 0.9917: after 59 frames of 1/60 s the time is
// 0.9833, so a 60th runs and the loop ends near 1.0. Without the slack, a sum just under 1.0 would
// cost a 61st frame. Wait 0 steps no frame.
bool runWait(Runner& r, const CommandArgs& a, std::string&) {
  // Half a frame of slack absorbs the rounding of the frame times.
  const double until = r.scene().time() + a.numbers[0] - 0.5 / r.options().fps;
  while (r.scene().time() < until && running(r)) r.stepFrame();
  return true;
}

bool runTap(Runner& r, const CommandArgs& a, std::string& err) {
  SceneObject* o = findObject(r, a.path, err);
  // The event system is looked up only once the object is found, so `err` keeps the message of the
  // first thing missing.
  EventSystem* es = o ? eventSystem(r, err) : nullptr;
  if (!es) return false;
  if (!o->activeInHierarchy()) {
    err = a.path + " is not active";
    return false;
  }
  // Taken once, before the press: the release goes to the same point even if the object moves in
  // the frame between.
  const Vec2 p = screenCentre(*o);
  es->pointerDown(p, 0);
  // Press and release each get their own frame, so the scene updates while the pointer is down and
  // has handled the release before the next command.
  r.stepFrame();
  es->pointerUp(p, 0);
  r.stepFrame();
  return true;
}

// A path, then two numbers of at most kMaxDistance either way; `usage` is the error
// for anything else after the path.
bool pathAndTwoNumbers(std::string_view rest, CommandArgs& a, const char* usage, std::string& err) {
  std::string_view after;
  if (!takePath(rest, false, a.path, after, err)) return false;
  // Splitting on whitespace tolerates extra spaces between the numbers; a missing or third word
  // fails with `usage`.
  auto words = splitWords(after);
  double x = 0, y = 0;
  if (words.size() != 2 || !parseFiniteNumber(words[0], -kMaxDistance, kMaxDistance, x) ||
      !parseFiniteNumber(words[1], -kMaxDistance, kMaxDistance, y)) {
    err = usage;
    return false;
  }
  a.numbers = {x, y};
  return true;
}

bool parseDrag(std::string_view rest, CommandArgs& a, std::string& err) {
  return pathAndTwoNumbers(
      rest, a, "drag takes a path and two distances (pixels, at most 100000 either way)", err);
}

// Presses at `from`, moves to `from + d` in eight frames and releases there.
void dragFrom(Runner& r, EventSystem& es, Vec2 from, Vec2 d) {
  // Takes ten frames: one for the press, eight for the moves, one for the release. With d = (80,
  // 0) the moves land at +10, +20 and so on up to +80, and the release repeats the last point. The
  // float cast matters, since i / steps in integers would be 0 until the final step.
  es.pointerDown(from, 0);
  r.stepFrame();
  const int steps = 8;
  for (int i = 1; i <= steps; ++i) {
    es.pointerMove(from + d * (static_cast<float>(i) / steps), 0);
    r.stepFrame();
  }
  es.pointerUp(from + d, 0);
  r.stepFrame();
}

bool runDrag(Runner& r, const CommandArgs& a, std::string& err) {
  SceneObject* o = findObject(r, a.path, err);
  EventSystem* es = o ? eventSystem(r, err) : nullptr;
  if (!es) return false;
  dragFrom(r, *es, screenCentre(*o),
           {static_cast<float>(a.numbers[0]), static_cast<float>(a.numbers[1])});
  return true;
}

bool parseDragTo(std::string_view rest, CommandArgs& a, std::string& err) {
  return pathAndTwoNumbers(
      rest, a, "drag-to takes a path and a screen point (pixels from the bottom left)", err);
}

bool runDragTo(Runner& r, const CommandArgs& a, std::string& err) {
  SceneObject* o = findObject(r, a.path, err);
  EventSystem* es = o ? eventSystem(r, err) : nullptr;
  if (!es) return false;
  const Vec2 from = screenCentre(*o);
  const Vec2 to{static_cast<float>(a.numbers[0]), static_cast<float>(a.numbers[1])};
  // The target becomes a distance from the object's centre: from (300, 200) to (500, 200) is d =
  // (200, 0), or 25 pixels a frame.
  dragFrom(r, *es, from, to - from);
  return true;
}

bool runType(Runner& r, const CommandArgs& a, std::string& err) {
  EventSystem* es = eventSystem(r, err);
  if (!es) return false;
  // The text is the rest of the line with inner spaces kept; trailing blanks were stripped with
  // the line, so typed text cannot end in one.
  es->textInput(a.text);
  r.stepFrame();
  return true;
}

bool runKey(Runner& r, const CommandArgs& a, std::string& err) {
  EventSystem* es = eventSystem(r, err);
  if (!es) return false;
  if (a.text == "backspace") {
    es->keyPress(Key::Backspace);
  } else if (a.text == "enter") {
    es->keyPress(Key::Enter);
  } else {
    err = "key takes backspace or enter";
    // Returns before stepping, so an unknown key leaves the scene's time where it was.
    return false;
  }
  r.stepFrame();
  return true;
}

bool parseFocus(std::string_view rest, CommandArgs& a, std::string& err) {
  if (rest != "lost" && rest != "gained") {
    err = "focus takes lost or gained";
    return false;
  }
  a.text = rest;
  return true;
}

bool runFocus(Runner& r, const CommandArgs& a, std::string&) {
  // parseFocus lets only two words through, so anything but "gained" here is "lost".
  r.scene().sendFocus(a.text == "gained");
  r.stepFrame();
  return true;
}

bool parseReachabilityArg(std::string_view rest, CommandArgs& a, std::string& err) {
  // Parsed just to reject a bad word early; the word itself is stored and converted again when the
  // command runs.
  Reachability unused;
  if (!parseReachability(std::string(rest), unused)) {
    err = "reachability takes none, carrier or lan";
    return false;
  }
  a.text = rest;
  return true;
}

bool runReachability(Runner&, const CommandArgs& a, std::string&) {
  Reachability r;
  // The result can be ignored because parseReachabilityArg has accepted this same text.
  parseReachability(a.text, r);
  setReachability(r);
  return true;
}

bool runScreenshot(Runner& r, const CommandArgs& a, std::string& err) {
  return writeScreenshot(r.renderNow(), a.text, err);
}

bool runDumpTree(Runner& r, const CommandArgs& a, std::string& err) {
  return writeFileAtomic(a.text, dumpSceneTree(r.scene()), &err);
}

// A missing object fails either way: expect-inactive wants an object that exists and is inactive,
// not one that is gone.
bool expectActive(Runner& r, const CommandArgs& a, std::string& err, bool want) {
  SceneObject* o = findObject(r, a.path, err);
  if (!o) return false;
  if (o->activeInHierarchy() != want) {
    err = a.path + (want ? " is not active" : " is active");
    return false;
  }
  return true;
}

bool runExpectActive(Runner& r, const CommandArgs& a, std::string& err) {
  return expectActive(r, a, err, true);
}

bool runExpectInactive(Runner& r, const CommandArgs& a, std::string& err) {
  return expectActive(r, a, err, false);
}

// A path, then the expected text (the rest of the line, spaces included).
bool parseExpectText(std::string_view rest, CommandArgs& a, std::string& err) {
  std::string_view after;
  if (!takePath(rest, false, a.path, after, err)) return false;
  // With nothing after the path this is empty, and the command then expects an empty text.
  a.text = after;
  return true;
}

bool runExpectText(Runner& r, const CommandArgs& a, std::string& err) {
  SceneObject* o = findObject(r, a.path, err);
  if (!o) return false;
  Text* t = o->getComponent<Text>();
  if (!t) {
    err = a.path + " has no text";
    return false;
  }
  // The comparison is exact, case and spaces included, and does not ask whether the object is
  // active.
  if (t->text != a.text) {
    err = a.path + " shows \"" + t->text.get() + "\", not \"" + a.text + "\"";
    return false;
  }
  return true;
}

bool runQuit(Runner& r, const CommandArgs&, std::string&) {
  r.quit();
  return true;
}

// Names are compared whole, so "drag" and "drag-to" do not clash and the order of rows does not
// matter. A new command needs one row here; its parse half should fill every argument its run half
// reads, as runFrames takes numbers[0] unchecked.
const AutomationCommand kCommands[] = {
    {"frames", parseFrames, runFrames},
    {"wait", parseWait, runWait},
    {"tap", onePath, runTap},
    {"drag", parseDrag, runDrag},
    {"drag-to", parseDragTo, runDragTo},
    {"type", anyText, runType},
    {"key", anyText, runKey},
    {"focus", parseFocus, runFocus},
    {"reachability", parseReachabilityArg, runReachability},
    {"screenshot", oneFile, runScreenshot},
    {"dump-tree", oneFile, runDumpTree},
    {"expect-active", onePath, runExpectActive},
    {"expect-inactive", onePath, runExpectInactive},
    {"expect-text", parseExpectText, runExpectText},
    {"quit", anyText, runQuit},
};

// Writes one line per object, parents before children, indented two spaces a level. The object's
// own flag comes first and ", hidden" tells of the hierarchy, so "[active, hidden]" is an object
// switched on under an inactive ancestor.
void dumpObject(const SceneObject& o, int depth, std::ostringstream& out) {
  out << std::string(depth * 2, ' ') << o.name() << " [" << (o.activeSelf() ? "active" : "inactive")
      << (o.activeInHierarchy() ? "" : ", hidden") << "]";
  auto& reg = ComponentRegistry::instance();
  bool first = true;
  for (auto& c : o.components()) {
    out << (first ? " " : ", ") << reg.nameOf(*c);
    first = false;
  }
  if (auto* t = o.getComponent<Text>()) out << " text=\"" << t->text << "\"";
  for (auto* a : o.getComponents<AudioSource>())
    if (a->isPlaying()) out << " playing=\"" << a->playingClipName() << "\"";
  // The same point tap and drag press, so a dump shows where they would land.
  const Vec2 c = screenCentre(o);
  out << " centre=(" << c.x << ", " << c.y << ")\n";
  for (int i = 0; i < o.childCount(); ++i) dumpObject(*o.child(i), depth + 1, out);
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const AutomationCommand> automationCommands() { return kCommands; }

// Returns true with a null `command` for a blank or comment line. On failure `command` is null if
// the name is unknown, but set if its arguments were refused.
bool parseAutomationLine(std::string_view line, const AutomationCommand*& command,
                         CommandArgs& args, std::string& err) {
  command = nullptr;
  // Also removes the carriage return of scripts with Windows line ends, which would otherwise end
  // up in the last argument.
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line[start] == '#') return true;
  line.remove_prefix(start);
  // For "  tap A/B" the two leading blanks are gone by now; the name is "tap" and the rest "A/B".
  const auto sp = line.find(' ');
  const std::string_view name = line.substr(0, sp);
  const std::string_view rest =
      sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
  for (const AutomationCommand& c : kCommands) {
    if (c.name != name) continue;
    command = &c;
    return c.parse(rest, args, err);
  }
  err = "unknown command '" + std::string(name) + "'";
  return false;
}

bool runAutomationLine(Runner& runner, const std::string& line, std::string& err) {
  const AutomationCommand* command = nullptr;
  // Fresh for each line, so no argument carries over from an earlier command.
  CommandArgs args;
  if (!parseAutomationLine(line, command, args, err)) return false;
  return !command || command->run(runner, args, err);
}

int runAutomationScript(Runner& runner, const std::vector<std::string>& lines, std::string& err) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string e;
    if (!runAutomationLine(runner, lines[i], e)) {
      err = "script line " + std::to_string(i + 1) + " (" + lines[i] + "): " + e;
      return kExitScriptFailed;
    }
    // Quitting ends the script with kExitOk; the lines after it, expectations included, are not
    // run.
    if (!running(runner)) break;
  }
  return kExitOk;
}

std::string dumpSceneTree(const Scene& scene) {
  std::ostringstream out;
  for (auto* r : scene.roots()) dumpObject(*r, 0, out);
  // Overlays come from the bridge's snapshot, not from `scene`, and follow the tree without
  // indentation.
  for (auto& ov : bridge::overlaySnapshot())
    out << "overlay " << ov.name << " [" << (ov.visible ? "visible" : "hidden") << "] \""
        << ov.label << "\"\n";
  return out.str();
}

}  // namespace engine::platform
