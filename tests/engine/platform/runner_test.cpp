/*
 * Drives a small scene through the runner by script lines and checks the exit status, the error
 * text and what the scene did. Fixture builds a 1080 by 1920 canvas whose button listeners change
 * state, so a tap can be seen from outside, and each test puts its own headless Runner on that
 * scene. Scripts run against the live scene, so what one script changes is still there for the
 * next on the same fixture. The later tests need no scene: they check the parsing of options and
 * the saving of pictures to a folder. Tests that write files work in a temporary folder and remove
 * it at the end.
 */
#include "engine/platform/runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/codec/file_io.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/platform/boot.h"
#include "engine/platform/options.h"
#include "engine/platform/paths.h"
#include "engine/platform/services.h"
#include "engine/render/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

using namespace engine;
using namespace engine::platform;

namespace {

// Records where a press lands and where the pointer is released.
class PressRecorder : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public DragHandler {
 public:
  // Positions are kept in a list, so a test can check that there was exactly one press as well as
  // where it landed.
  void onPointerDown(const PointerEvent& e) override { down.push_back(e.position); }
  void onPointerUp(const PointerEvent& e) override { up.push_back(e.position); }
  void onDrag(const PointerEvent&) override { ++drags; }
  std::vector<Vec2> down, up;
  int drags = 0;
};

// A canvas with a button "Panel/Go" that hides "Panel/Target" when clicked.
struct Fixture {
  Scene scene;
  SceneObject* target = nullptr;
  // The listeners added here capture this, so a Fixture has to stay where it was made; a copy's
  // buttons would act on the first one.
  Fixture() {
    initEngine();
    scene.setScreenSize(1080, 1920);
    scene.createObject("EventSystem")->addComponent<EventSystem>();
    auto* canvas = scene.createUIObject("UICanvas");
    canvas->addComponent<Canvas>();
    auto* panel = scene.createUIObject("Panel", canvas);
    panel->setSizeDelta({1080, 1920});
    auto* go = scene.createUIObject("Go", panel);
    go->setSizeDelta({200, 100});
    // Offsets are from the centre with y upwards, so the button's centre is at (540 + 100, 960 +
    // 300) = (640, 1260). Several tests below depend on these numbers.
    go->setAnchoredPosition({100, 300});
    go->addComponent<UIImage>()->color = {1, 0, 0, 1};
    auto* button = go->addComponent<Button>();
    target = scene.createUIObject("Target", panel);
    target->addComponent<Text>()->text = "hello world";
    button->onClick.addListener([this] { target->setActive(false); });
    // A name with a space, as the game's scroll views have.
    auto* view = scene.createUIObject("Scroll View", panel);
    view->setSizeDelta({400, 400});
    // Puts the view's centre at (340, 560). The item in it is 100 wide, reaching 50 to each side,
    // and stays clear of the Go button.
    view->setAnchoredPosition({-200, -400});
    auto* item = scene.createUIObject("Item", view);
    item->setSizeDelta({100, 100});
    item->addComponent<UIImage>();
    item->addComponent<Button>()->onClick.addListener([this] { ++itemClicks; });
    auto* label = scene.createUIObject("Label", view);
    label->setAnchoredPosition({0, 150});
    label->addComponent<Text>()->text = "two words";
  }
  int itemClicks = 0;
};

RunOptions headless() {
  RunOptions o;
  o.headless = true;
  return o;
}

TEST(Runner, ScriptTapsExpectsAndFailsNamingTheLine) {
  Fixture f;
  Runner runner(f.scene, headless());
  std::string err;
  // The lines depend on their order: Target must be active and readable before the tap, and it is
  // the tap on Go that hides it.
  EXPECT_EQ(runner.runScript({"# comment", "expect-active UICanvas/Panel/Target",
                              "expect-text UICanvas/Panel/Target hello world",
                              "tap UICanvas/Panel/Go", "expect-inactive UICanvas/Panel/Target"},
                             err),
            kExitOk)
      << err;
  // Target is hidden by now, so this also shows that the text of an inactive object can be read.
  EXPECT_EQ(runner.runScript({"expect-text \"UICanvas/Panel/Target\" hello world"}, err), kExitOk)
      << err;
  EXPECT_EQ(runner.runScript({"frames 2", "jump around"}, err), kExitScriptFailed);
  EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  EXPECT_NE(err.find("unknown command 'jump'"), std::string::npos) << err;
  // Fails only because the first script's tap left Target hidden.
  EXPECT_EQ(runner.runScript({"expect-active UICanvas/Panel/Target"}, err), kExitScriptFailed);
  EXPECT_EQ(runner.runScript({"tap UICanvas/Nowhere"}, err), kExitScriptFailed);
  EXPECT_NE(err.find("no object at UICanvas/Nowhere"), std::string::npos);
}

TEST(Runner, EveryPathTakesOneQuotingRule) {
  Fixture f;
  Runner runner(f.scene, headless());
  const std::string view = "UICanvas/Panel/Scroll View";
  auto dir = std::filesystem::temp_directory_path() / "charmaker-runner-paths";
  // Clears what an interrupted run may have left, so the check that the screenshot exists cannot
  // be met by an old file.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "with space");
  const std::string shot = (dir / "with space" / "a b.png").string();
  struct Case {
    std::string line;
    bool ok;
    std::string error;  // part of the message when it fails
  };
  // The lines run in turn on one scene. In the unquoted drag from the item, the path ends at the
  // first space, "UICanvas/Panel/Scroll", and "View/Item 0 -50" is left where two distances
  // belong. An expect-active path is the last argument, so there the same space is harmless.
  const std::vector<Case> cases = {
      {"tap \"" + view + "/Item\"", true, ""},
      {"expect-active \"" + view + "\"", true, ""},
      {"expect-inactive \"" + view + "\"", false, "Scroll View is active"},
      {"expect-text \"" + view + "/Label\" two words", true, ""},
      {"drag \"" + view + "/Item\" 300 0", true, ""},  // released elsewhere: no click
      {"drag \"" + view + "/Nothing\" 0 -50", false, "no object at " + view + "/Nothing"},
      {"screenshot \"" + shot + "\"", true, ""},
      {"dump-tree \"" + (dir / "with space" / "tree.txt").string() + "\"", true, ""},
      // Unquoted: up to the first space, or to the end as the last argument.
      {"tap UICanvas/Panel/Go", true, ""},
      {"drag UICanvas/Panel/Go 10 0", true, ""},
      {"expect-active " + view, true, ""},
      {"expect-text UICanvas/Panel/Target hello world", true, ""},
      {"drag " + view + "/Item 0 -50", false, "drag takes a path and two distances"},
      // Malformed quotes.
      {"tap \"" + view, false, "no closing quote"},
      {"drag \"" + view + "\"0 -50", false, "a space must follow"},
      {"tap \"" + view + "/Item\" twice", false, "text after the path"},
      {"tap \"\"", false, "a path is missing"},
  };
  for (const Case& c : cases) {
    std::string err;
    const int status = runner.runScript({c.line}, err);
    EXPECT_EQ(status, c.ok ? kExitOk : kExitScriptFailed) << c.line << ": " << err;
    if (!c.ok) {
      EXPECT_NE(err.find(c.error), std::string::npos) << c.line << ": " << err;
    }
  }
  // Only the first tap may count. The drag by 300 ends far outside the item's half width of 50,
  // and the lines with bad quoting must not reach the button.
  EXPECT_EQ(f.itemClicks, 1);
  EXPECT_TRUE(std::filesystem::exists(shot));
  std::filesystem::remove_all(dir);
}

TEST(Runner, DragToPressesAtTheCentreTheTreeShowsAndReleasesAtThePoint) {
  Fixture f;
  // Added before the tree is dumped, where it appears as the "?" after Button.
  auto* rec = f.scene.find("UICanvas/Panel/Go")->addComponent<PressRecorder>();
  Runner runner(f.scene, headless());
  const std::string tree = runner.dumpTree();
  EXPECT_NE(tree.find("Go [active] Image, Button, ? centre=(640, 1260)"), std::string::npos)
      << tree;
  std::string err;
  // Taken after the dump, so that only the frames of the drag are counted.
  const long long before = f.scene.frameCount();
  ASSERT_EQ(runner.runScript({"drag-to UICanvas/Panel/Go 100 200.5"}, err), kExitOk) << err;
  EXPECT_EQ(f.scene.frameCount() - before, 10) << "press, eight moves, release";
  ASSERT_EQ(rec->down.size(), 1u);
  // The press lands on the very centre the tree prints, so a point read from a dump can be used in
  // a script. Both have y counted from the bottom.
  EXPECT_EQ(rec->down[0], (Vec2{640, 1260}));
  ASSERT_EQ(rec->up.size(), 1u);
  EXPECT_EQ(rec->up[0], (Vec2{100, 200.5f}));
  // Only some movement is asked for; how many of the eight moves are reported as drags is left
  // open.
  EXPECT_GT(rec->drags, 0);
  for (const char* bad : {"drag-to UICanvas/Panel/Go 100", "drag-to UICanvas/Panel/Go nan 0",
                          "drag-to UICanvas/Panel/Nowhere 1 1", "drag-to \"UICanvas/Panel/Go 1 1"})
    EXPECT_EQ(runner.runScript({bad}, err), kExitScriptFailed) << bad;
}

TEST(Runner, NumbersAreStrictAndBounded) {
  Fixture f;
  Runner runner(f.scene, headless());
  // 4294967297 is 2^32 + 1, which would pass as 1 if cut to 32 bits, and 1e400 is beyond the range
  // of a double. The others have a unit or sign too many, a wrong count of arguments, or a value
  // that is not finite or out of bounds.
  const std::vector<std::string> bad = {"frames 12abc",
                                        "frames 4294967297",
                                        "frames 1.5",
                                        "frames -1",
                                        "frames +3",
                                        "frames",
                                        "frames 1 2",
                                        "wait nan",
                                        "wait 1e400",
                                        "wait -0.5",
                                        "wait 3601",
                                        "wait 1s",
                                        "drag UICanvas/Panel/Go nan nan",
                                        "drag UICanvas/Panel/Go inf 0",
                                        "drag UICanvas/Panel/Go 1e6 0",
                                        "drag UICanvas/Panel/Go 10px 0",
                                        "drag UICanvas/Panel/Go 5"};
  for (const std::string& line : bad) {
    // An unchanged count shows that a line is checked as a whole before it acts: the two bad
    // distances of a drag must not leave a press behind.
    const long long frames = f.scene.frameCount();
    std::string err;
    EXPECT_EQ(runner.runScript({line}, err), kExitScriptFailed) << line;
    EXPECT_EQ(f.scene.frameCount(), frames) << line << ": nothing ran";
  }
  std::string err;
  // The counterpart of the refusals: zero frames, fractions of a second and negative or fractional
  // distances are all valid.
  EXPECT_EQ(runner.runScript(
                {"frames 0", "frames 3", "wait 0.05", "drag UICanvas/Panel/Go -10 5.5"}, err),
            kExitOk)
      << err;
}

TEST(Runner, ScriptsMustBeSmallRegularFiles) {
  auto dir = std::filesystem::temp_directory_path() / "charmaker-runner-scripts";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder");
  const auto write = [&](const char* name, const std::string& text) {
    // Binary mode keeps the "\r\n" as written, which the check of the read lines depends on.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  const std::string good = write("good.txt", "frames 1\r\n# comment\nquit");
  // Exactly kMaxScriptBytes long, newline included, and so still accepted. The file after it has
  // one byte more and is refused.
  std::string oneMiB = std::string(kMaxScriptBytes - 1, '#') + "\n";
  const std::string limit = write("limit.txt", oneMiB);
  const std::string big = write("big.txt", oneMiB + "#");
  const std::string fifo = (dir / "fifo").string();
  // Opening a pipe for reading waits until someone writes to it, and nobody does here. The reader
  // has to refuse it without waiting, or the test hangs.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> lines;
  std::string err;
  ASSERT_TRUE(readScript(good, lines, err)) << err;
  // Lines are split at "\n" only, so the "\r" stays for the script's interpreter to deal with, and
  // a last line without a newline still counts.
  EXPECT_EQ(lines, (std::vector<std::string>{"frames 1\r", "# comment", "quit"}));
  EXPECT_TRUE(readScript(limit, lines, err)) << err;
  for (const std::string& refused :
       {(dir / "folder").string(), (dir / "missing.txt").string(), fifo, big}) {
    err.clear();
    EXPECT_FALSE(readScript(refused, lines, err)) << refused;
    EXPECT_NE(err.find(refused), std::string::npos) << err;
  }
  // The run refuses it with the bad-arguments status before any frame.
  Fixture f;
  RunOptions o = headless();
  o.script = big;
  Runner runner(f.scene, o);
  EXPECT_EQ(runner.run(), kExitBadArguments);
  EXPECT_EQ(f.scene.frameCount(), 0);
  std::filesystem::remove_all(dir);
}

TEST(Runner, WaitAdvancesTheManualClockAndReachabilityIsSet) {
  Fixture f;
  RunOptions o = headless();
  // Differs from the 60 frames a second used elsewhere, so one second must come to 50 frames and
  // follows the option.
  o.fps = 50;
  Runner runner(f.scene, o);
  std::string err;
  ASSERT_EQ(runner.runScript({"wait 1", "reachability none"}, err), kExitOk) << err;
  EXPECT_EQ(f.scene.frameCount(), 50);
  EXPECT_EQ(reachability(), Reachability::NotReachable);
  // Reachability is held for the whole process, so it is put back for the tests that follow.
  setReachability(Reachability::ViaLocalAreaNetwork);
}

TEST(Runner, ScreenshotAndTreeDump) {
  Fixture f;
  Runner runner(f.scene, headless());
  auto dir = std::filesystem::temp_directory_path() / "charmaker-runner-test";
  std::filesystem::create_directories(dir);
  std::string shot = (dir / "shot.png").string(), tree = (dir / "tree.txt").string();
  std::string err;
  ASSERT_EQ(runner.runScript({"screenshot " + shot, "dump-tree " + tree}, err), kExitOk) << err;
  auto bytes = readFile(shot);
  ASSERT_TRUE(bytes);
  auto img = decodePng(*bytes);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 1080);
  EXPECT_EQ(img->height, 1920);
  // The red button's centre: x 540 + 100, y from the top 960 - 300.
  auto* p = img->pixel(640, 660);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);
  auto text = readFile(tree);
  ASSERT_TRUE(text);
  std::string s(text->begin(), text->end());
  // The two leading spaces are the indentation of a child of the canvas, so this checks the
  // nesting as well as the state.
  EXPECT_NE(s.find("  Panel [active]"), std::string::npos) << s;
  EXPECT_NE(s.find("Go [active] Image, Button centre=(640, 1260)"), std::string::npos) << s;
  std::filesystem::remove_all(dir);
}

TEST(Options, ParseAndRefuse) {
  // An executable's own option sits beside the engine's and shares its rules.
  std::string level = "none";
  CommandLine cl("game");
  ASSERT_TRUE(cl.add({"--level", "NAME", [&](const std::string& v, std::string& err) {
                        if (v == "bad") {
                          // The setter's own message must reach the caller, which the "--level
                          // bad" case below looks for.
                          err = "--level takes a known level";
                          return false;
                        }
                        level = v;
                        return true;
                      }}));
  EXPECT_FALSE(cl.add({"--frames", "N", [](const std::string&, std::string&) { return true; }}))
      << "an engine option cannot be taken over";
  const char* good[] = {"game",           "--headless", "--frames", "3",      "--size", "540x960",
                        "--reachability", "carrier",    "--level",  "forest", "--fps",  "30"};
  RunOptions o;
  std::string err;
  // The 12 is the number of entries in good, program name included, and has to change with them.
  ASSERT_TRUE(cl.parse(12, const_cast<char**>(good), o, err)) << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 3);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(*o.reachability, Reachability::ViaCarrierDataNetwork);
  EXPECT_EQ(level, "forest");
  EXPECT_EQ(o.title, "game") << "the window is titled by the program";
  // Each refusal names what the option takes, a range by its bounds.
  const struct {
    std::vector<const char*> args;
    const char* named;
  } bad[] = {{{"x", "--frames", "-1"}, "0 to 100000000"},
             {{"x", "--frames", "100000001"}, "0 to 100000000"},
             {{"x", "--size", "10x"}, "16 to 8192"},
             {{"x", "--size", "15x100"}, "16 to 8192"},
             {{"x", "--size", "100x8193"}, "16 to 8192"},
             {{"x", "--size", "+100x100"}, "16 to 8192"},
             {{"x", "--size", "100x100x"}, "16 to 8192"},
             {{"x", "--fps", "1001"}, "1 to 1000"},
             {{"x", "--reachability", "wifi"}, "none, carrier or lan"},
             {{"x", "--level", "bad"}, "a known level"},
             {{"x", "--bogus"}, "unknown option --bogus"},
             {{"x", "--fps"}, "--fps needs a value"},
             {{"x", "--level"}, "--level needs a value"}};
  for (auto& b : bad) {
    RunOptions r;
    // Cleared for each case, so that a message left by the one before cannot satisfy the search.
    err.clear();
    EXPECT_FALSE(
        cl.parse(static_cast<int>(b.args.size()), const_cast<char**>(b.args.data()), r, err))
        << b.args[1];
    EXPECT_NE(err.find(b.named), std::string::npos) << b.args[1] << ": " << err;
  }
  // Both bounds are in range.
  const char* edges[] = {"x", "--frames", "100000000", "--size", "16x8192"};
  RunOptions e;
  ASSERT_TRUE(cl.parse(5, const_cast<char**>(edges), e, err)) << err;
  EXPECT_EQ(e.frames, 100000000);
  EXPECT_EQ(e.width, 16);
  EXPECT_EQ(e.height, 8192);
  // Without the executable's option the engine refuses it.
  const char* withLevel[] = {"x", "--level", "forest"};
  // The free function knows the engine's options alone; --level exists only in the cl object it
  // was added to.
  EXPECT_FALSE(parseOptions(3, const_cast<char**>(withLevel), o, err));
  // One usage text lists the engine's options and the executable's own.
  const std::string usage = cl.usage();
  for (const char* part : {"usage: game ", "[--headless]", "[--data-dir DIR]", "[--frames N]",
                           "[--fps F]", "[--script FILE]", "[--screenshot FILE]", "[--size WxH]",
                           "[--reachability none|carrier|lan]", "[--level NAME]"})
    EXPECT_NE(usage.find(part), std::string::npos) << part << " in\n" << usage;
}

TEST(Gallery, NeverOverwrites) {
  // A folder of its own, so parallel runs of the suite never share it.
  std::string tmpl = (std::filesystem::temp_directory_path() / "gallery-test-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer it is given, so tmpl has to be writable, and the path
  // is built from it only afterwards.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path dir = tmpl;
  setPicturesFolder(dir.string());
  FolderGallery g;
  std::string a, b, err;
  ASSERT_TRUE(g.saveImage("Test", "image1.png", {1, 2, 3}, a, err)) << err;
  // The same folder and name as before: the save must succeed under another path, and the first
  // file must still begin with its own byte, 1.
  ASSERT_TRUE(g.saveImage("Test", "image1.png", {4, 5, 6}, b, err)) << err;
  EXPECT_NE(a, b);
  EXPECT_EQ(readFile(a)->at(0), 1);
  // Neither the folder nor the file name may climb out of the pictures folder with "..".
  EXPECT_FALSE(g.saveImage("../escape", "x.png", {1}, a, err));
  EXPECT_FALSE(g.saveImage("Test", "../../x.png", {1}, a, err));
  std::filesystem::remove_all(dir);
}

}  // namespace
