// The game as a window shows it: the runner's windowed frame step into memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/runner.h"
#include "engine/platform/window.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/input.h"
#include "engine/ui/widgets.h"
#include "menus/ArchiveItemController.h"
#include "menus/UIArchive.h"
#include "menus/UIArchiveChange.h"
#include "tests/menus/menus_game.h"

namespace menus_test {
namespace {

class WindowFrames : public MenusGame {
 protected:
  // The game on a 540 x 960 screen, shown through the runner into memory; every frame
  // that shows the kept picture again is checked against a fresh render.
  void BootInWindow() {
    Boot(540, 960);
    engine::platform::RunOptions o;
    o.headless = true;  // the manual clock; the window is the memory one
    o.width = 540;
    o.height = 960;
    // As the headless game does, each frame first takes the SDK stand-in's answers due
    // by then, so what its worker thread answers lands on the same frame every run.
    scene->addFrameHook(engine::FramePhase::Input, [this](float) {
      if (sdk) sdk->waitIdle();
    });
    runner = std::make_unique<engine::platform::Runner>(*scene, o);
    runner->useWindow(std::make_unique<engine::platform::MemoryWindow>());
    runner->setCheckKeptFrames(true);
  }
  long long Rendered() const { return runner->frameCounts().rendered; }

  std::unique_ptr<engine::platform::Runner> runner;
};

const std::string kCreate = "UICanvas/UICreate/BG/Scroll View/Viewport/Content/";
const std::string kList = "UICanvas/UIArchive/BG/Scroll View/Viewport/Content/";

// Each screen of a journey through the maker is still once its animations have ended:
// a second of frames draws nothing. Every frame on the way shows the scene as it is.
TEST_F(WindowFrames, EveryScreenOfAJourneyIsStillOnceItsAnimationsEnd) {
  BootInWindow();
  struct Stop {
    const char* screen;
    std::vector<std::string> lines;
  };
  const Stop journey[] = {
      {"the first start's picker", {"frames 10"}},
      {"the maker screen", {"tap " + kCreate + "Ridad", "wait 2.5"}},
      {"a part chosen and tinted",
       {"tap ChoseCanvas/ChosePanel/BG/ContentScroll/Viewport/Content/ContentItem[3]", "frames 5",
        "tap ChoseCanvas/ChosePanel/BG/ColorButton", "frames 5",
        "drag ChoseCanvas/ChosePanel/BG/ColorPage/H 100 0", "frames 5",
        "tap ChoseCanvas/ChosePanel/BG/ColorPage/Save", "wait 1"}},
      {"the save dialog", {"tap UICanvas/UIPanel/RightPage/SaveButton", "wait 2.5"}},
      {"the rating prompt", {"tap UICanvas/UISave/BG/ConfirmButton", "wait 2.5"}},
      {"the photo mode with a filter",
       {"tap UICanvas/UIRate/BG/CloseButton", "frames 5",
        "tap UICanvas/UIPanel/RightPage/CaptureButton", "wait 2.5",
        "tap UICanvas/UICapture/BG/Shader0", "wait 1"}},
      {"the saved creations",
       {"tap UICanvas/UICapture/BG/CancelButton", "frames 5",
        "tap UICanvas/UIPanel/RightPage/ArchiveButton", "wait 2.5"}},
      {"the rename dialog", {"tap " + kList + "ArchiveItem", "wait 1"}},
  };
  for (const Stop& stop : journey) {
    SCOPED_TRACE(stop.screen);
    std::string err;
    ASSERT_EQ(runner->runScript(stop.lines, err), 0) << err;
    const long long drawn = Rendered();
    for (int i = 0; i < 60; ++i) runner->stepFrame();
    EXPECT_EQ(Rendered(), drawn) << "a still screen draws no frame";
  }
  // Typing into the rename field: a frame for the typed text, then one at each turn of
  // the caret's blink.
  std::string err;
  ASSERT_EQ(
      runner->runScript({"tap UICanvas/UIArchiveChange/BG/txt_Name/btn_SetName", "type B"}, err), 0)
      << err;
  const long long typed = Rendered();
  for (int i = 0; i < 60; ++i) runner->stepFrame();
  EXPECT_EQ(Rendered(), typed + 2);
  EXPECT_EQ(runner->frameCounts().stale, 0) << "a kept frame differed from the scene";
}

// The pixels of `with` that differ from `without`, as a box (x, y from the top left).
engine::RectI Changed(const engine::Image& with, const engine::Image& without) {
  int x0 = with.width, y0 = with.height, x1 = -1, y1 = -1;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x)
      if (std::memcmp(with.pixel(x, y), without.pixel(x, y), 4) != 0) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  return x1 < 0 ? engine::RectI{} : engine::RectI{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The rightmost column of the box with a pixel of the colour (within 8 a channel).
int RightmostOf(const engine::Image& img, const engine::RectI& box, const int rgb[3]) {
  for (int x = box.x + box.w - 1; x >= box.x; --x)
    for (int y = box.y; y < box.y + box.h; ++y) {
      const std::uint8_t* p = img.pixel(x, y);
      if (std::abs(p[0] - rgb[0]) <= 8 && std::abs(p[1] - rgb[1]) <= 8 &&
          std::abs(p[2] - rgb[2]) <= 8)
        return x;
    }
  return -1;
}

// The rename dialog's name field, focused, shows a caret of its text's colour just
// after the name; it blinks and follows what is typed.
TEST_F(WindowFrames, TheFocusedRenameFieldShowsACaretAfterTheName) {
  Boot();
  CreateCharacter(1);
  auto* archive = Panel<UIArchive>();
  auto* change = Panel<UIArchiveChange>();
  ASSERT_TRUE(archive && change);
  ArchiveItemController* item = nullptr;
  for (auto* child : archive->saveContent->children())
    if (auto* c = child->getComponent<ArchiveItemController>(); c && child->activeSelf()) item = c;
  ASSERT_NE(item, nullptr);
  item->SaveButtonOnClick();
  Seconds(1);  // the dialog's opening
  engine::InputField* field = change->btn_SetName;
  ASSERT_TRUE(field && field->textComponent);
  ASSERT_EQ(field->text(), "Name1");
  auto render = [&] {
    engine::Image img(1080, 1920);
    engine::renderScene(*scene, img);
    return img;
  };
  const engine::Image plain = render();
  field->activate();
  Frames(1);
  const engine::Image focused = render();

  const engine::RectI caret = Changed(focused, plain);
  EXPECT_GE(caret.w, 1);
  EXPECT_LE(caret.w, 4) << "a thin bar";
  EXPECT_GE(caret.h, 40) << "about a line of the 52-unit text high";
  EXPECT_LE(caret.h, 80);
  const int ink[3] = {51, 51, 64};  // the field's text colour, (0.2, 0.2, 0.25)
  const std::uint8_t* mid = focused.pixel(caret.x, caret.y + caret.h / 2);
  EXPECT_NEAR(mid[0], ink[0], 8);
  EXPECT_NEAR(mid[2], ink[2], 8);
  const engine::RectI fieldBox = engine::RectI{0, caret.y, 1080, caret.h};
  const int nameEnd = RightmostOf(plain, fieldBox, ink);
  ASSERT_GT(nameEnd, 0);
  EXPECT_GT(caret.x, nameEnd) << "after the name";
  EXPECT_LE(caret.x, nameEnd + 20) << "just after it (the digit's advance is wider than its ink)";

  Frames(30);
  EXPECT_TRUE(render() == plain) << "the caret blinks off";
  Frames(30);
  EXPECT_EQ(Changed(render(), plain).x, caret.x) << "and on again";

  engine::EventSystem::of(scene.get())->textInput("W");
  Frames(1);
  const engine::Image typed = render();
  field->deactivate();
  Frames(1);
  const engine::Image unfocused = render();
  const engine::RectI moved = Changed(typed, unfocused);
  EXPECT_GT(moved.x, RightmostOf(unfocused, fieldBox, ink)) << "after the typed letter";
  EXPECT_GT(moved.x, caret.x + 20);
}

}  // namespace
}  // namespace menus_test
