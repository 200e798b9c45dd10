// The input field's password mode: its text component shows one bullet per code point
// while the field's text, which callers read, stays as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "widgets_fixture.h"

namespace engine::uitest {
namespace {

std::string Bullets(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += "\u2022";
  return s;
}

TEST(InputFieldPassword, DrawsABulletPerCharacterAndKeepsTheTypedText) {
  UIScene w;
  SceneObject* ui = w.canvas("UICanvas");
  SceneObject* f = w.box("Field", ui, {300, 300}, {400, 60});
  Text* text = w.box("Text", f, {0, 0}, {0, 0}, false)->addComponent<Text>();
  Text* placeholder = w.box("Placeholder", f, {0, 0}, {0, 0}, false)->addComponent<Text>();
  placeholder->text = "password";
  auto* field = f->addComponent<InputField>();
  field->textComponent = text;
  field->placeholder = placeholder;
  field->password = true;
  std::vector<std::string> changes;
  field->onValueChanged.addListener([&](std::string s) { changes.push_back(s); });

  w.tap({300, 300});
  ASSERT_TRUE(field->isFocused());
  w.es->textInput("pa密ss");
  w.frame();
  EXPECT_EQ(field->text(), "pa密ss");
  EXPECT_EQ(text->text, Bullets(5)) << "one bullet per code point, not per byte";
  EXPECT_FALSE(placeholder->enabled());
  w.es->keyPress(Key::Backspace);
  w.frame();
  EXPECT_EQ(field->text(), "pa密s");
  EXPECT_EQ(text->text, Bullets(4));
  EXPECT_EQ(changes, (std::vector<std::string>{"pa密ss", "pa密s"}));

  field->setText("");
  EXPECT_EQ(text->text, "");
  EXPECT_TRUE(placeholder->enabled());
  field->setTextWithoutNotify("xyz");
  EXPECT_EQ(text->text, Bullets(3));
  // Out of password mode the text shows as it is.
  field->password = false;
  field->setTextWithoutNotify("xyz!");
  EXPECT_EQ(text->text, "xyz!");
}

}  // namespace
}  // namespace engine::uitest
