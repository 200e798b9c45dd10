#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/scene_renderer.h"
#include "engine/render/text.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "widgets_fixture.h"

namespace engine {
namespace {

using uitest::UIScene;

// A slider whose track spans x 100..500 (or y 100..500 when vertical) on screen,
// with a fill and a handle as children of the slider object.
struct SliderWorld : UIScene {
  Slider* slider;
  std::vector<float> changes;
  explicit SliderWorld(Slider::Direction dir = Slider::Direction::LeftToRight, float lo = 0,
                       float hi = 1, bool whole = false) {
    SceneObject* ui = canvas("UICanvas");
    bool vertical = dir == Slider::Direction::BottomToTop || dir == Slider::Direction::TopToBottom;
    SceneObject* s = box("Slider", ui, {300, 300}, vertical ? Vec2{40, 400} : Vec2{400, 40});
    SceneObject* fill = box("Fill", s, {0, 0}, {0, 0});
    SceneObject* handle = box("Handle", s, {0, 0}, {20, 20});
    slider = s->addComponent<Slider>();
    slider->minValue = lo;
    slider->maxValue = hi;
    slider->wholeNumbers = whole;
    slider->direction = dir;
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->setValueWithoutNotify(lo);
    slider->onValueChanged.addListener([this](float v) { changes.push_back(v); });
  }
};

TEST(Slider, ValueFromPointerPosition) {
  using D = Slider::Direction;
  struct Case {
    const char* what;
    D dir;
    float lo, hi;
    bool whole;
    Vec2 press;
    float expected;
  };
  const std::vector<Case> cases = {
      {"a quarter along", D::LeftToRight, 0, 1, false, {200, 300}, 0.25f},
      {"right to left", D::RightToLeft, 0, 1, false, {200, 300}, 0.75f},
      {"a range", D::LeftToRight, 10, 30, false, {400, 300}, 25},
      {"whole numbers round", D::LeftToRight, 0, 10, true, {215, 310}, 3},  // 2.875
      {"near the left end", D::LeftToRight, 0, 1, false, {110, 300}, 0.025f},
      {"bottom to top", D::BottomToTop, 0, 1, false, {300, 400}, 0.75f},
      {"top to bottom", D::TopToBottom, 0, 1, false, {300, 400}, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SliderWorld w(c.dir, c.lo, c.hi, c.whole);
    w.tap(c.press);
    EXPECT_NEAR(w.slider->value(), c.expected, 1e-4f);
    ASSERT_EQ(w.changes.size(), 1u);
    EXPECT_NEAR(w.changes[0], c.expected, 1e-4f);
  }
}

TEST(Slider, DragFollowsThePointerAndClampsPastTheEnds) {
  SliderWorld w;
  w.es->pointerDown({200, 300});
  w.es->pointerMove({400, 300});
  w.frame();
  EXPECT_NEAR(w.slider->value(), 0.75f, 1e-4f);
  w.es->pointerMove({900, 300});  // off the slider: still dragging it
  w.es->pointerUp({900, 300});
  w.frame();
  EXPECT_FLOAT_EQ(w.slider->value(), 1.0f);
  // Fill and handle follow the value.
  EXPECT_FLOAT_EQ(w.slider->fillRect->anchorMax().x, 1.0f);
  EXPECT_FLOAT_EQ(w.slider->fillRect->anchorMin().x, 0.0f);
  EXPECT_FLOAT_EQ(w.slider->handleRect->anchorMin().x, 1.0f);
}

TEST(Slider, ClampingWholeNumbersAndNotification) {
  SliderWorld w(Slider::Direction::LeftToRight, 0, 10, true);
  w.slider->setValue(42);
  EXPECT_FLOAT_EQ(w.slider->value(), 10);
  w.slider->setValue(10.2f);  // clamps to the same value: no event
  w.slider->setValue(-3);
  EXPECT_FLOAT_EQ(w.slider->value(), 0);
  w.slider->setValue(6.6f);
  EXPECT_FLOAT_EQ(w.slider->value(), 7);
  EXPECT_EQ(w.changes, (std::vector<float>{10, 0, 7}));
  w.slider->setValueWithoutNotify(2);
  EXPECT_FLOAT_EQ(w.slider->value(), 2);
  EXPECT_EQ(w.changes.size(), 3u);
  EXPECT_NEAR(w.slider->handleRect->anchorMin().x, 0.2f, 1e-5f);
  EXPECT_NEAR(w.slider->fillRect->anchorMax().x, 0.2f, 1e-5f);
  w.slider->setValue(std::nanf(""));
  EXPECT_FLOAT_EQ(w.slider->value(), 0);
}

// An input field at (300, 300) with a Text and a placeholder, and a button elsewhere.
struct FieldWorld : UIScene {
  InputField* field;
  Text* text;
  Text* placeholder;
  std::vector<std::string> changes, ends;
  FieldWorld() {
    SceneObject* ui = canvas("UICanvas");
    SceneObject* f = box("Field", ui, {300, 300}, {400, 60});
    SceneObject* t = box("Text", f, {0, 0}, {0, 0}, false);
    text = t->addComponent<Text>();
    SceneObject* p = box("Placeholder", f, {0, 0}, {0, 0}, false);
    placeholder = p->addComponent<Text>();
    placeholder->text = "输入名字";
    field = f->addComponent<InputField>();
    field->textComponent = text;
    field->placeholder = placeholder;
    field->characterLimit = 5;
    field->onValueChanged.addListener([this](std::string s) { changes.push_back(s); });
    field->onEndEdit.addListener([this](std::string s) { ends.push_back(s); });
    box("Other", ui, {800, 800}, {100, 100})->addComponent<Button>();
  }
};

TEST(InputField, EditsChineseTextWithinTheLimit) {
  FieldWorld w;
  w.es->textInput("x");  // not focused yet: ignored
  w.frame();
  EXPECT_EQ(w.field->text(), "");
  EXPECT_TRUE(w.placeholder->enabled());

  w.tap({300, 300});
  ASSERT_TRUE(w.field->isFocused());
  EXPECT_TRUE(w.es->wantsTextInput());
  w.es->textInput("你好");
  w.frame();
  EXPECT_EQ(w.field->text(), "你好");
  EXPECT_EQ(w.text->text, "你好");
  EXPECT_FALSE(w.placeholder->enabled());

  w.es->textInput("世界ab");  // 6 more code points, 3 fit
  w.frame();
  EXPECT_EQ(w.field->text(), "你好世界a");
  w.es->textInput("c");  // full
  w.es->keyPress(Key::Backspace);
  w.es->keyPress(Key::Backspace);  // a whole three-byte character
  w.es->textInput("\xff\xfe!\n");  // invalid bytes and a control character are dropped
  w.frame();
  EXPECT_EQ(w.field->text(), "你好世!");
  EXPECT_EQ(w.changes,
            (std::vector<std::string>{"你好", "你好世界a", "你好世界", "你好世", "你好世!"}));

  w.es->keyPress(Key::Enter);
  w.es->textInput("z");
  w.frame();
  EXPECT_FALSE(w.field->isFocused());
  EXPECT_EQ(w.ends, (std::vector<std::string>{"你好世!"}));
  EXPECT_EQ(w.field->text(), "你好世!");
}

TEST(InputField, PressElsewhereEndsTheEditAndSetTextCuts) {
  FieldWorld w;
  w.tap({300, 300});
  w.es->textInput("ab");
  w.tap({800, 800});
  EXPECT_FALSE(w.field->isFocused());
  EXPECT_EQ(w.ends, (std::vector<std::string>{"ab"}));
  EXPECT_FALSE(w.es->wantsTextInput());

  w.field->setText("一二三四五六七");
  EXPECT_EQ(w.field->text(), "一二三四五");
  w.field->setTextWithoutNotify("");
  EXPECT_TRUE(w.placeholder->enabled());
  EXPECT_EQ(w.changes.back(), "一二三四五");
}

// A field on a 200 x 60 screen: a 160 x 20 text box with its lower-left corner at
// (20, 20), red text in the fixed-metrics font at size 10 (every character a 10 x 10
// box that advances 10), on black.
struct CaretWorld : UIScene {
  InputField* field;
  Text* text;
  explicit CaretWorld(TextAnchor alignment = TextAnchor::UpperLeft) {
    scene.setScreenSize(200, 60);
    SceneObject* ui = canvas("UICanvas");
    SceneObject* f = box("Field", ui, {100, 30}, {160, 20}, false);
    text = f->addComponent<Text>();
    text->font = Font::fixedMetrics();
    text->fontSize = 10;
    text->color = {1, 0, 0, 1};
    text->alignment = alignment;
    field = f->addComponent<InputField>();
    field->textComponent = text;
  }
  Image render() {
    Image img(200, 60);
    renderScene(scene, img);
    return img;
  }
  // The pixels of `with` that differ from `without`, as a box (x, y from the top left).
  static RectI changed(const Image& with, const Image& without) {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = 0; y < with.height; ++y)
      for (int x = 0; x < with.width; ++x)
        if (std::memcmp(with.pixel(x, y), without.pixel(x, y), 4) != 0) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    return x1 < 0 ? RectI{} : RectI{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
};

// The caret is a bar of the text's colour, one pixel wide at this size and a line high,
// at the insertion point: after the last character, or where an empty text's first
// character would stand.
TEST(InputField, AFocusedFieldShowsACaretAtTheInsertionPoint) {
  struct Case {
    const char* text;
    TextAnchor alignment;
    int caretX;  // image column
    int caretTop;
  };
  // The box spans columns 20..179 and rows 20..39 from the top.
  const Case cases[] = {
      {"ab", TextAnchor::UpperLeft, 40, 20},    {"中文字", TextAnchor::UpperLeft, 50, 20},
      {"", TextAnchor::UpperLeft, 20, 20},      {"", TextAnchor::MiddleCenter, 100, 25},
      {"ab", TextAnchor::UpperCenter, 110, 20}, {"ab", TextAnchor::LowerRight, 180, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(static_cast<int>(c.alignment)));
    CaretWorld w(c.alignment);
    w.field->setText(c.text);
    w.frame();
    const Image plain = w.render();
    w.field->activate();
    w.frame();
    const Image focused = w.render();
    EXPECT_EQ(CaretWorld::changed(focused, plain), (RectI{c.caretX, c.caretTop, 1, 10}));
    const std::uint8_t* p = focused.pixel(c.caretX, c.caretTop + 5);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 255}));
    w.field->deactivate();
    w.frame();
    EXPECT_TRUE(w.render() == plain) << "no caret once the edit ends";
  }
}

TEST(InputField, TheCaretBlinksAndEveryEditShowsIt) {
  CaretWorld w;
  w.field->setText("ab");
  w.frame();
  const Image plain = w.render();
  w.tap({100, 30});
  ASSERT_TRUE(w.field->isFocused());
  auto caretAt = [&]() { return CaretWorld::changed(w.render(), plain); };
  EXPECT_EQ(caretAt().x, 40);
  for (int i = 0; i < 30; ++i) w.frame();  // 0.5 s after the focus: hidden
  EXPECT_EQ(caretAt(), RectI{});
  for (int i = 0; i < 30; ++i) w.frame();  // 1 s: shown again
  EXPECT_EQ(caretAt().x, 40);
  for (int i = 0; i < 24; ++i) w.frame();  // 1.4 s
  w.es->textInput("c");
  w.frame();
  for (int i = 0; i < 24; ++i) w.frame();  // 1.8 s: still shown, 0.4 s after the edit
  const Image typed = w.render();
  w.field->deactivate();
  w.frame();
  EXPECT_EQ(CaretWorld::changed(typed, w.render()), (RectI{50, 20, 1, 10}))
      << "after the new character";
}

TEST(Dropdown, ListOpensOnClickAndAnItemSelects) {
  UIScene w;
  SceneObject* ui = w.canvas("UICanvas");
  SceneObject* d = w.box("Dropdown", ui, {300, 1000}, {200, 50});
  SceneObject* cap = w.box("Label", d, {0, 0}, {0, 0}, false);
  auto* caption = cap->addComponent<Text>();
  auto* dd = d->addComponent<Dropdown>();
  dd->captionText = caption;
  dd->options = {"红", "绿", "蓝"};
  dd->refreshShownValue();
  std::vector<int> changes;
  dd->onValueChanged.addListener([&](int v) { changes.push_back(v); });
  EXPECT_EQ(caption->text, "红");

  w.tap({300, 1000});
  ASSERT_TRUE(dd->isShown());
  EXPECT_EQ(dd->listObject()->childCount(), 3);
  // Items are 50 high below the drop-down (whose bottom is at y 975).
  w.tap({300, 975 - 125});  // the third item
  EXPECT_FALSE(dd->isShown());
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(caption->text, "蓝");
  EXPECT_EQ(changes, (std::vector<int>{2}));
  w.frame();
  EXPECT_EQ(d->findChild("Dropdown List"), nullptr);  // destroyed at the end of the frame

  // A press elsewhere closes the list without a change.
  w.tap({300, 1000});
  ASSERT_TRUE(dd->isShown());
  w.tap({900, 200});
  EXPECT_FALSE(dd->isShown());
  dd->setValue(9);  // clamps to the last option: unchanged
  EXPECT_EQ(changes, (std::vector<int>{2}));
}

TEST(Toggle, GroupKeepsOneOn) {
  UIScene w;
  SceneObject* ui = w.canvas("UICanvas");
  auto* group = w.box("Group", ui, {500, 500}, {10, 10}, false)->addComponent<ToggleGroup>();
  std::vector<std::string> log;
  auto make = [&](const std::string& name, Vec2 at, bool on) {
    SceneObject* o = w.box(name, ui, at, {100, 100});
    SceneObject* check = w.box("Check", o, {0, 0}, {20, 20});
    auto* t = o->addComponent<Toggle>();
    t->graphic = check->getComponent<UIImage>();
    t->setGroup(group);
    t->setIsOnWithoutNotify(on);
    t->onValueChanged.addListener([&log, name](bool v) { log.push_back(name + (v ? "+" : "-")); });
    return t;
  };
  Toggle* a = make("A", {100, 100}, true);
  Toggle* b = make("B", {300, 100}, false);
  EXPECT_FALSE(b->graphic->enabled());
  w.tap({300, 100});
  EXPECT_TRUE(b->isOn);
  EXPECT_FALSE(a->isOn);
  EXPECT_FALSE(a->graphic->enabled());
  EXPECT_TRUE(b->graphic->enabled());
  w.tap({300, 100});  // switching the only one off is not allowed
  EXPECT_TRUE(b->isOn);
  group->allowSwitchOff = true;
  w.tap({300, 100});
  EXPECT_FALSE(b->isOn);
  EXPECT_EQ(log, (std::vector<std::string>{"A-", "B+", "B-"}));
}

TEST(Button, TintsWhilePressedAndWhenDisabled) {
  UIScene w;
  SceneObject* ui = w.canvas("UICanvas");
  SceneObject* o = w.box("Btn", ui, {200, 200}, {100, 100});
  auto* img = o->getComponent<UIImage>();
  img->color = {1, 0, 0, 1};
  auto* b = o->addComponent<Button>();
  b->targetGraphic = img;
  b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  b->disabledColor = {1, 1, 1, 0.5f};
  int clicks = 0;
  b->onClick.addListener([&] { ++clicks; });
  w.es->pointerDown({200, 200});
  w.frame();
  EXPECT_EQ(img->color, (Color{0.5f, 0, 0, 1}));
  w.es->pointerUp({200, 200});
  w.frame();
  EXPECT_EQ(img->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(clicks, 1);

  o->addComponent<CanvasGroup>()->interactable = false;
  w.frame();
  EXPECT_EQ(img->color, (Color{1, 0, 0, 0.5f}));
  w.tap({200, 200});
  EXPECT_EQ(clicks, 1);
  o->getComponent<CanvasGroup>()->interactable = true;
  w.frame();
  EXPECT_EQ(img->color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace engine
