#include "engine/platform/runner.h"

#include <gtest/gtest.h>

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

// A canvas with a button "Panel/Go" that hides "Panel/Target" when clicked.
struct Fixture {
  Scene scene;
  SceneObject* target = nullptr;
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
    go->setAnchoredPosition({100, 300});
    go->addComponent<UIImage>()->color = {1, 0, 0, 1};
    auto* button = go->addComponent<Button>();
    target = scene.createUIObject("Target", panel);
    target->addComponent<Text>()->text = "hello world";
    button->onClick.addListener([this] { target->setActive(false); });
  }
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
  EXPECT_EQ(runner.runScript({"# comment", "expect-active UICanvas/Panel/Target",
                              "expect-text UICanvas/Panel/Target hello world",
                              "tap UICanvas/Panel/Go", "expect-inactive UICanvas/Panel/Target"},
                             err),
            kExitOk)
      << err;
  EXPECT_EQ(runner.runScript({"expect-text \"UICanvas/Panel/Target\" hello world"}, err), kExitOk)
      << err;
  EXPECT_EQ(runner.runScript({"frames 2", "jump around"}, err), kExitScriptFailed);
  EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  EXPECT_NE(err.find("unknown command 'jump'"), std::string::npos) << err;
  EXPECT_EQ(runner.runScript({"expect-active UICanvas/Panel/Target"}, err), kExitScriptFailed);
  EXPECT_EQ(runner.runScript({"tap UICanvas/Nowhere"}, err), kExitScriptFailed);
  EXPECT_NE(err.find("no object at UICanvas/Nowhere"), std::string::npos);
}

TEST(Runner, WaitAdvancesTheManualClockAndReachabilityIsSet) {
  Fixture f;
  RunOptions o = headless();
  o.fps = 50;
  Runner runner(f.scene, o);
  std::string err;
  ASSERT_EQ(runner.runScript({"wait 1", "reachability none"}, err), kExitOk) << err;
  EXPECT_EQ(f.scene.frameCount(), 50);
  EXPECT_EQ(reachability(), Reachability::NotReachable);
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
  EXPECT_NE(s.find("  Panel [active]"), std::string::npos) << s;
  EXPECT_NE(s.find("Go [active] Image, Button"), std::string::npos) << s;
  std::filesystem::remove_all(dir);
}

TEST(Options, ParseAndRefuse) {
  // An executable's own option sits beside the engine's and shares its rules.
  std::string level = "none";
  CommandLine cl("game");
  ASSERT_TRUE(cl.add({"--level", "NAME", [&](const std::string& v, std::string& err) {
                        if (v == "bad") {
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
  ASSERT_TRUE(cl.parse(12, const_cast<char**>(good), o, err)) << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 3);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(*o.reachability, Reachability::ViaCarrierDataNetwork);
  EXPECT_EQ(level, "forest");
  const std::vector<std::vector<const char*>> bad = {
      {"x", "--frames", "-1"}, {"x", "--size", "10x"}, {"x", "--reachability", "wifi"},
      {"x", "--level", "bad"}, {"x", "--bogus"},       {"x", "--fps"},
      {"x", "--level"}};
  for (auto& b : bad) {
    RunOptions r;
    EXPECT_FALSE(cl.parse(static_cast<int>(b.size()), const_cast<char**>(b.data()), r, err))
        << b[1];
  }
  // Without the executable's option the engine refuses it.
  const char* withLevel[] = {"x", "--level", "forest"};
  EXPECT_FALSE(parseOptions(3, const_cast<char**>(withLevel), o, err));
  // One usage text lists the engine's options and the executable's own.
  const std::string usage = cl.usage();
  for (const char* part : {"usage: game ", "[--headless]", "[--data-dir DIR]", "[--frames N]",
                           "[--fps F]", "[--script FILE]", "[--screenshot FILE]", "[--size WxH]",
                           "[--reachability none|carrier|lan]", "[--level NAME]"})
    EXPECT_NE(usage.find(part), std::string::npos) << part << " in\n" << usage;
}

TEST(Gallery, NeverOverwrites) {
  auto dir = std::filesystem::temp_directory_path() / "charmaker-gallery-test";
  std::filesystem::remove_all(dir);
  setPicturesFolder(dir.string());
  FolderGallery g;
  std::string a, b, err;
  ASSERT_TRUE(g.saveImage("Test", "image1.png", {1, 2, 3}, a, err)) << err;
  ASSERT_TRUE(g.saveImage("Test", "image1.png", {4, 5, 6}, b, err)) << err;
  EXPECT_NE(a, b);
  EXPECT_EQ(readFile(a)->at(0), 1);
  EXPECT_FALSE(g.saveImage("../escape", "x.png", {1}, a, err));
  EXPECT_FALSE(g.saveImage("Test", "../../x.png", {1}, a, err));
  std::filesystem::remove_all(dir);
}

}  // namespace
