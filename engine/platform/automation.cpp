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
  Vec3 c[4];
  o.worldCorners(c);
  return Vec2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

bool running(Runner& r) { return !r.closed() && !r.scene().quitRequested(); }

// ------------------------------------------------------------------ argument rules

bool anyText(std::string_view rest, CommandArgs& a, std::string&) {
  a.text = rest;
  return true;
}

bool wholePath(std::string_view rest, CommandArgs& a, std::string&) {
  a.path = rest;
  return true;
}

// ------------------------------------------------------------------ commands

bool parseFrames(std::string_view rest, CommandArgs& a, std::string& err) {
  auto words = splitWords(rest);
  int n = words.size() == 1 ? std::atoi(words[0].c_str()) : -1;
  if (n < 0 || n > 10000000) {
    err = "frames takes a whole number";
    return false;
  }
  a.numbers = {static_cast<double>(n)};
  return true;
}

bool runFrames(Runner& r, const CommandArgs& a, std::string&) {
  const int n = static_cast<int>(a.numbers[0]);
  for (int i = 0; i < n && running(r); ++i) r.stepFrame();
  return true;
}

bool parseWait(std::string_view rest, CommandArgs& a, std::string& err) {
  auto words = splitWords(rest);
  char* end = nullptr;
  double s = words.size() == 1 ? std::strtod(words[0].c_str(), &end) : -1;
  if (words.size() != 1 || *end || !(s >= 0 && s <= 3600)) {
    err = "wait takes seconds";
    return false;
  }
  a.numbers = {s};
  return true;
}

bool runWait(Runner& r, const CommandArgs& a, std::string&) {
  // Half a frame of slack absorbs the rounding of the frame times.
  const double until = r.scene().time() + a.numbers[0] - 0.5 / r.options().fps;
  while (r.scene().time() < until && running(r)) r.stepFrame();
  return true;
}

bool parseTap(std::string_view rest, CommandArgs& a, std::string& err) {
  if (rest.empty()) {
    err = "tap takes a path";
    return false;
  }
  a.path = rest;
  return true;
}

bool runTap(Runner& r, const CommandArgs& a, std::string& err) {
  SceneObject* o = findObject(r, a.path, err);
  EventSystem* es = o ? eventSystem(r, err) : nullptr;
  if (!es) return false;
  if (!o->activeInHierarchy()) {
    err = a.path + " is not active";
    return false;
  }
  const Vec2 p = screenCentre(*o);
  es->pointerDown(p, 0);
  r.stepFrame();
  es->pointerUp(p, 0);
  r.stepFrame();
  return true;
}

bool parseDrag(std::string_view rest, CommandArgs& a, std::string& err) {
  auto words = splitWords(rest);
  if (words.size() != 3) {
    err = "drag takes a path and two distances";
    return false;
  }
  a.path = words[0];
  a.numbers = {std::strtof(words[1].c_str(), nullptr), std::strtof(words[2].c_str(), nullptr)};
  return true;
}

bool runDrag(Runner& r, const CommandArgs& a, std::string& err) {
  SceneObject* o = findObject(r, a.path, err);
  EventSystem* es = o ? eventSystem(r, err) : nullptr;
  if (!es) return false;
  const Vec2 d{static_cast<float>(a.numbers[0]), static_cast<float>(a.numbers[1])};
  const Vec2 p = screenCentre(*o);
  es->pointerDown(p, 0);
  r.stepFrame();
  const int steps = 8;
  for (int i = 1; i <= steps; ++i) {
    es->pointerMove(p + d * (static_cast<float>(i) / steps), 0);
    r.stepFrame();
  }
  es->pointerUp(p + d, 0);
  r.stepFrame();
  return true;
}

bool runType(Runner& r, const CommandArgs& a, std::string& err) {
  EventSystem* es = eventSystem(r, err);
  if (!es) return false;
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
  r.scene().sendFocus(a.text == "gained");
  r.stepFrame();
  return true;
}

bool parseReachabilityArg(std::string_view rest, CommandArgs& a, std::string& err) {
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
  parseReachability(a.text, r);
  setReachability(r);
  return true;
}

bool parseScreenshotFile(std::string_view rest, CommandArgs& a, std::string& err) {
  if (rest.empty()) {
    err = "screenshot takes a file";
    return false;
  }
  a.text = rest;
  return true;
}

bool runScreenshot(Runner& r, const CommandArgs& a, std::string& err) {
  return writeScreenshot(r.renderNow(), a.text, err);
}

bool parseDumpFile(std::string_view rest, CommandArgs& a, std::string& err) {
  if (rest.empty()) {
    err = "dump-tree takes a file";
    return false;
  }
  a.text = rest;
  return true;
}

bool runDumpTree(Runner& r, const CommandArgs& a, std::string& err) {
  return writeFileAtomic(a.text, dumpSceneTree(r.scene()), &err);
}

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

// The path is the first word (or, when it holds spaces, a quoted string); the text is
// everything after it.
bool parseExpectText(std::string_view rest, CommandArgs& a, std::string& err) {
  if (!rest.empty() && rest[0] == '"') {
    auto close = rest.find('"', 1);
    if (close == std::string_view::npos) {
      err = "expect-text: the quoted path has no closing quote";
      return false;
    }
    a.path = rest.substr(1, close - 1);
    a.text = close + 2 <= rest.size() ? rest.substr(close + 2) : "";
  } else {
    auto sp = rest.find(' ');
    a.path = rest.substr(0, sp);
    a.text = sp == std::string_view::npos ? "" : rest.substr(sp + 1);
  }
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
  if (t->text != a.text) {
    err = a.path + " shows \"" + t->text + "\", not \"" + a.text + "\"";
    return false;
  }
  return true;
}

bool runQuit(Runner& r, const CommandArgs&, std::string&) {
  r.quit();
  return true;
}

const AutomationCommand kCommands[] = {
    {"frames", parseFrames, runFrames},
    {"wait", parseWait, runWait},
    {"tap", parseTap, runTap},
    {"drag", parseDrag, runDrag},
    {"type", anyText, runType},
    {"key", anyText, runKey},
    {"focus", parseFocus, runFocus},
    {"reachability", parseReachabilityArg, runReachability},
    {"screenshot", parseScreenshotFile, runScreenshot},
    {"dump-tree", parseDumpFile, runDumpTree},
    {"expect-active", wholePath, runExpectActive},
    {"expect-inactive", wholePath, runExpectInactive},
    {"expect-text", parseExpectText, runExpectText},
    {"quit", anyText, runQuit},
};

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
  out << "\n";
  for (int i = 0; i < o.childCount(); ++i) dumpObject(*o.child(i), depth + 1, out);
}

}  // namespace

std::span<const AutomationCommand> automationCommands() { return kCommands; }

bool runAutomationLine(Runner& runner, const std::string& raw, std::string& err) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '#') return true;
  line = line.substr(start);
  const auto sp = line.find(' ');
  const std::string name = line.substr(0, sp);
  const std::string_view rest =
      sp == std::string::npos ? std::string_view() : std::string_view(line).substr(sp + 1);
  for (const AutomationCommand& c : kCommands) {
    if (c.name != name) continue;
    CommandArgs args;
    return c.parse(rest, args, err) && c.run(runner, args, err);
  }
  err = "unknown command '" + name + "'";
  return false;
}

int runAutomationScript(Runner& runner, const std::vector<std::string>& lines, std::string& err) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string e;
    if (!runAutomationLine(runner, lines[i], e)) {
      err = "script line " + std::to_string(i + 1) + " (" + lines[i] + "): " + e;
      return kExitScriptFailed;
    }
    if (!running(runner)) break;
  }
  return kExitOk;
}

std::string dumpSceneTree(const Scene& scene) {
  std::ostringstream out;
  for (auto* r : scene.roots()) dumpObject(*r, 0, out);
  for (auto& ov : bridge::overlaySnapshot())
    out << "overlay " << ov.name << " [" << (ov.visible ? "visible" : "hidden") << "] \""
        << ov.label << "\"\n";
  return out.str();
}

}  // namespace engine::platform
