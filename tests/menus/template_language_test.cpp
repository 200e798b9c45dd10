// Every static text of every template, as the running game shows it after the
// templates' creation hooks, is in the game's one language: English.
#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/res/template.h"
#include "tests/menus/menus_fixture.h"

namespace menus_test {
namespace {

// The first code point of `text` from a script the English texts never use (CJK
// ideographs, kana, hangul), or 0. Full-width punctuation is not a language.
char32_t ForeignLetter(const std::string& text) {
  for (char32_t cp : engine::decodeUtf8(text)) {
    const bool foreign = (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
                         (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
                         (cp >= 0x20000 && cp <= 0x2FFFF);
    if (foreign) return cp;
  }
  return 0;
}

TEST(TemplateLanguageCheck, TellsForeignLettersFromEnglishAndPunctuation) {
  const struct {
    const char* text;
    bool foreign;
  } cases[] = {{"Confirm", false},
               {"Total\xEF\xBC\x9A"
                "15",
                false},
               {"确定", true},
               {"OK 商店", true},
               {"\xE3\x81\x82", true},
               {"\xED\x95\x9C", true},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(ForeignLetter(c.text) != 0, c.foreign) << c.text;
}

class TemplateLanguage : public GameFixture {};

TEST_F(TemplateLanguage, EveryTemplateTextIsEnglish) {
  Boot();
  // The running scene first: the panels the game has made, after their creation hooks.
  auto check = [&](engine::SceneObject* root, const std::string& where) {
    for (engine::Text* t : root->getComponentsInChildren<engine::Text>(true)) {
      if (char32_t cp = ForeignLetter(t->text))
        ADD_FAILURE() << where << ": " << t->object()->path() << " shows \"" << t->text << "\" (U+"
                      << std::hex << static_cast<unsigned>(cp) << ")";
    }
  };
  for (engine::SceneObject* root : scene->roots()) check(root, "scene");
  // Then a copy of every template, the item templates and any panel the game has not
  // made yet included, in a scene of its own so that no copy joins the running game.
  engine::Scene copies;
  int templates = 0;
  for (const char* folder : {"Prefabs/UIPanel", "Prefabs/UI"}) {
    for (const auto& file : fs::directory_iterator(content::builtResourcesDir() / folder)) {
      if (file.path().extension() != ".json") continue;
      const std::string name = std::string(folder) + "/" + file.path().stem().string();
      auto tpl = engine::AssetRegistry::instance().get<engine::Template>("template", name);
      ASSERT_NE(tpl, nullptr) << name;
      std::string err;
      engine::SceneObject* copy = tpl->instantiate(copies, nullptr, err);
      ASSERT_NE(copy, nullptr) << name << ": " << err;
      check(copy, name);
      ++templates;
    }
  }
  scene->makeCurrent();
  EXPECT_GT(templates, 25);
}

}  // namespace
}  // namespace menus_test
