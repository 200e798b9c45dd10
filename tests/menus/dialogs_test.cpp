// Settings, rating, bubble-text and random-outfit dialogs on the running game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/player/PlayerManager.h"
#include "editor/ChosePanel.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/audio/AudioSourceManager.h"
#include "menus/UIRate.h"
#include "menus/UISetting.h"
#include "menus/UIText.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

const std::string kSetting = "UICanvas/UISetting/BG/";

class Settings : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    Open();
  }
  // The default entry: the dialog shows after the interstitial.
  void Open() {
    facade->GetPanel<IBasePanel>("UISetting")->EnterPanel();
    ASSERT_TRUE(Until([&] { return Active("UICanvas/UISetting"); }));
  }
};

TEST_F(Settings, EffectsOffClicksOnceBeforeTheSwitchAndOnAgainIsSilent) {
  int clicks = Clicks();
  Click(kSetting + "AudioButton");
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_FALSE(pm->playEffectMusic);
  EXPECT_FALSE(gm->audioSourceManager->playEffectMusic);
  EXPECT_FALSE(Find(kSetting + "AudioButton/On")->activeSelf());
  EXPECT_TRUE(Find(kSetting + "AudioButton/Off")->activeSelf());

  clicks = Clicks();
  Click(kSetting + "AudioButton");
  EXPECT_EQ(Clicks(), clicks);  // the click played while effects were still off
  EXPECT_TRUE(pm->playEffectMusic);
  EXPECT_TRUE(Find(kSetting + "AudioButton/On")->activeSelf());
}

TEST_F(Settings, StoredSwitchesComeBackAtTheNextStart) {
  Click(kSetting + "AudioButton");
  Click(kSetting + "BGAudioButton");
  EXPECT_FALSE(pm->playBGMusic);
  Shutdown();
  Boot();
  Open();
  EXPECT_FALSE(pm->playEffectMusic);
  EXPECT_FALSE(pm->playBGMusic);
  EXPECT_FALSE(gm->audioSourceManager->playEffectMusic);
  EXPECT_FALSE(gm->audioSourceManager->playBGMusic);
  for (const char* sw : {"AudioButton", "BGAudioButton"}) {
    EXPECT_FALSE(Find(kSetting + sw + "/On")->activeSelf()) << sw;
    EXPECT_TRUE(Find(kSetting + sw + "/Off")->activeSelf()) << sw;
  }
  // Button clicks stay silent.
  const int clicks = Clicks();
  Click("UICanvas/UIPanel/LeftButton");
  EXPECT_EQ(Clicks(), clicks);
}

// What an image shows on the screen: its sprite, colour and rectangle.
struct ShownImage {
  const engine::Sprite* sprite;
  engine::Color color;
  float x0, y0, x1, y1;
  bool operator==(const ShownImage& o) const {
    return sprite == o.sprite && color.r == o.color.r && color.g == o.color.g &&
           color.b == o.color.b && color.a == o.color.a && std::fabs(x0 - o.x0) < 0.5f &&
           std::fabs(y0 - o.y0) < 0.5f && std::fabs(x1 - o.x1) < 0.5f &&
           std::fabs(y1 - o.y1) < 0.5f;
  }
};

// The part of two shown pictures (tinted by their colours, over white, compared at the
// first one's size) that differ by a quarter of the range in some channel.
double plainlyDifferent(const ShownImage& a, const ShownImage& b) {
  const engine::Sprite& sa = *a.sprite;
  const engine::Sprite& sb = *b.sprite;
  const engine::Image& pa = sa.texture->image();
  const engine::Image& pb = sb.texture->image();
  if (sa.rect.w <= 0 || sa.rect.h <= 0 || sb.rect.w <= 0 || sb.rect.h <= 0) return 0;
  auto over = [](const std::uint8_t* p, const engine::Color& c, int k) {  // premultiplied
    const float tint = k == 0 ? c.r : k == 1 ? c.g : c.b;
    return p[k] * tint * c.a + 255 - p[3] * c.a;
  };
  int differ = 0;
  for (int y = 0; y < sa.rect.h; ++y)
    for (int x = 0; x < sa.rect.w; ++x) {
      const std::uint8_t* p = pa.pixel(sa.rect.x + x, sa.rect.y + y);
      const std::uint8_t* q =
          pb.pixel(sb.rect.x + x * sb.rect.w / sa.rect.w, sb.rect.y + y * sb.rect.h / sa.rect.h);
      float most = 0;
      for (int k = 0; k < 3; ++k)
        most = std::max(most, std::fabs(over(p, a.color, k) - over(q, b.color, k)));
      if (most >= 64) ++differ;
    }
  return static_cast<double>(differ) / (sa.rect.w * sa.rect.h);
}

// Every picture drawn in the switch's row of the dialog: a visible image whose rectangle
// lies within the switch's height (the window behind the rows is taller).
std::vector<ShownImage> rowImages(engine::SceneObject& dialog, engine::SceneObject& sw) {
  engine::Vec3 c[4];
  sw.worldCorners(c);
  const float top = std::max(c[0].y, c[2].y) + 1, bottom = std::min(c[0].y, c[2].y) - 1;
  std::vector<ShownImage> out;
  for (auto* image : dialog.getComponentsInChildren<engine::UIImage>(false)) {
    if (!image->isActiveAndEnabled() || image->color.a <= 0) continue;
    image->object()->worldCorners(c);
    ShownImage s{image->sprite.get(),      image->color,
                 std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y),
                 std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
    if (s.y0 >= bottom && s.y1 <= top) out.push_back(s);
  }
  return out;
}

// Switched off, a switch shows none of the pictures it showed while on: its speaker is
// not the same speaker with only the toggle moved.
TEST_F(Settings, EveryPictureOfASwitchsRowChangesWhenItIsSwitchedOff) {
  Seconds(1);  // the enter tween has ended
  engine::SceneObject* dialog = Find("UICanvas/UISetting");
  for (const char* sw : {"AudioButton", "BGAudioButton"}) {
    SCOPED_TRACE(sw);
    engine::SceneObject* button = Find(kSetting + sw);
    const auto on = rowImages(*dialog, *button);
    Click(kSetting + sw);
    Frames(1);
    const auto off = rowImages(*dialog, *button);
    ASSERT_GE(on.size(), 2u);  // the switch and the speaker
    ASSERT_GE(off.size(), 2u);
    int replaced = 0;
    for (const auto& a : on)
      for (const auto& b : off) {
        EXPECT_FALSE(a == b) << "a picture stays the same when off";
        // A picture shown in the place of another is plainly another picture.
        if (std::fabs(a.x0 - b.x0) < 1 && std::fabs(a.y0 - b.y0) < 1 && a.sprite && b.sprite) {
          ++replaced;
          EXPECT_GT(plainlyDifferent(a, b), 0.2) << a.sprite->name;
        }
      }
    EXPECT_GE(replaced, 2) << "the toggle and the speaker";
    Click(kSetting + sw);
    Frames(1);
  }
}

TEST_F(Settings, TheLanguageNamesOfTheTable) {
  auto* setting = facade->GetPanel<UISetting>();
  ASSERT_NE(setting, nullptr);
  setting->AddOptions();
  EXPECT_EQ(setting->list_tempOptions,
            (std::vector<std::string>{"简体中文", "English", "繁體中文", "Tiếng Việt", "русский",
                                      "한어", "Español"}));
}

// ---- texts of the dialogs

// The screen rectangle (y up) of what a text draws: the union of its glyphs' ink.
struct Ink {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
Ink inkOf(const engine::Text& text) {
  Ink ink;
  const engine::LocalRect r = text.object()->rect();
  const engine::Mat4 world = text.object()->worldMatrix();
  for (const auto& g : text.layout().glyphs) {
    if (g.w <= 0 || g.h <= 0) continue;
    for (float gx : {g.x, g.x + g.w})
      for (float gy : {g.y, g.y + g.h}) {
        const engine::Vec3 p = world.transformPoint({r.x + gx, r.y + r.height - gy, 0});
        ink.x0 = std::min(ink.x0, p.x), ink.y0 = std::min(ink.y0, p.y);
        ink.x1 = std::max(ink.x1, p.x), ink.y1 = std::max(ink.y1, p.y);
      }
  }
  return ink;
}

class DialogTexts : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
  }
};

// No text of a panel runs into the panel's close button: some room stays between them.
TEST_F(DialogTexts, NoTextRunsIntoACloseButton) {
  engine::SceneObject* canvas = Find("UICanvas");
  ASSERT_NE(canvas, nullptr);
  int checked = 0;
  for (engine::SceneObject* panel : canvas->children()) {
    for (auto* text : panel->getComponentsInChildren<engine::Text>()) {
      if (!text->object()->activeSelf() || text->text.empty()) continue;
      const Ink ink = inkOf(*text);
      if (ink.empty()) continue;
      for (auto* button : panel->getComponentsInChildren<engine::Button>()) {
        const engine::SceneObject* b = button->object();
        if (b->name() != "CloseButton") continue;
        bool own = false;  // the button's own label
        for (const engine::SceneObject* o = text->object(); o; o = o->parent()) own |= o == b;
        if (own) continue;
        engine::Vec3 c[4];
        b->worldCorners(c);
        const float bx0 = std::min(c[0].x, c[2].x), bx1 = std::max(c[0].x, c[2].x);
        const float by0 = std::min(c[0].y, c[2].y), by1 = std::max(c[0].y, c[2].y);
        ++checked;
        constexpr float kClear = 12;  // room between a text and a button
        EXPECT_TRUE(ink.x1 + kClear <= bx0 || bx1 + kClear <= ink.x0 || ink.y1 + kClear <= by0 ||
                    by1 + kClear <= ink.y0)
            << "\"" << text->text << "\" (" << text->object()->path() << ") runs into "
            << b->path();
      }
    }
  }
  EXPECT_GT(checked, 50);
}

// The questions the dialogs ask, as they show once their texts are set up.
TEST_F(DialogTexts, TheDialogsAskTheirQuestions) {
  struct Row {
    const char* path;
    const char* text;
  };
  const Row rows[] = {
      {"UICanvas/UISave/BG/Title", "Save your creation?"},
      {"UICanvas/UIRate/BG/TxtTitle", "How would you rate this game?"},
  };
  for (const Row& row : rows) EXPECT_EQ(TextAt(row.path), row.text);
}

// ---- rating

class Rating : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    rate = facade->GetPanel<UIRate>();
    ASSERT_NE(rate, nullptr);
    ASSERT_EQ(rate->buttonList.size(), 5u);
  }
  void Star(int k) { Click("UICanvas/UIRate/BG/Stars/Star" + std::to_string(k)); }
  UIRate* rate = nullptr;
};

TEST_F(Rating, TheLastChoiceDecidesWhatSubmitSends) {
  struct Case {
    std::vector<int> stars;  // 1-based, in tap order
    bool fiveStarEvent;
  };
  const Case cases[] = {{{3, 5}, true}, {{5, 3}, false}, {{1}, false}, {{5}, true}};
  for (const Case& c : cases) {
    pm->isAppReviewed = false;
    sdk->clearJournal();
    rate->EnterPanel();
    ASSERT_TRUE(Active("UICanvas/UIRate"));
    for (int k : c.stars) Star(k);
    const int last = c.stars.back();
    for (int j = 1; j <= 5; ++j)
      EXPECT_EQ(Active("UICanvas/UIRate/BG/Stars/Star" + std::to_string(j) + "/ChoseStar"),
                j <= last);
    Click("UICanvas/UIRate/BG/SubmitButton");
    Frames(1);
    EXPECT_TRUE(pm->isAppReviewed);
    EXPECT_FALSE(Active("UICanvas/UIRate"));
    // The analytics event: the custom event "RateFiveStar" with the install channel.
    std::vector<std::string> rated;
    for (const auto& call : sdk->calls("Event"))
      if (call.args.size() == 3 && call.args[1].asString() == "RateFiveStar")
        rated.push_back(call.args[0].asString() + "|" + call.args[2].asString());
    EXPECT_EQ(rated, c.fiveStarEvent ? std::vector<std::string>{"CUSTOM|" + pm->chanel}
                                     : std::vector<std::string>{})
        << last;
    EXPECT_EQ(Calls("GGAppReview"), c.fiveStarEvent ? 1u : 0u) << last;
  }
}

TEST_F(Rating, SubmitWithoutStarsStaysOpenAndAReviewedPlayerIsNeverAsked) {
  rate->EnterPanel();
  Click("UICanvas/UIRate/BG/SubmitButton");
  EXPECT_TRUE(Active("UICanvas/UIRate"));
  EXPECT_FALSE(pm->isAppReviewed);
  // Closing keeps the stars for the next time.
  Star(4);
  Click("UICanvas/UIRate/BG/CloseButton");
  EXPECT_FALSE(Active("UICanvas/UIRate"));
  rate->EnterPanel();
  EXPECT_EQ(rate->index, 4);
  Click("UICanvas/UIRate/BG/SubmitButton");
  EXPECT_TRUE(pm->isAppReviewed);
  rate->EnterPanel();
  EXPECT_FALSE(Active("UICanvas/UIRate"));
}

// ---- bubble text and random outfit

class Bubble : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    facade->Create(static_cast<int>(CharcterType::Ridad));
    Frames(2);
    dialog = facade->GetPanel<UIText>();
    ASSERT_NE(dialog, nullptr);
  }
  UIText* dialog = nullptr;
};

TEST_F(Bubble, ConfirmStoresTheTextOfTheBubbleItWasOpenedFor) {
  const struct {
    PartSpriteType bubble;
    std::string text;
  } cases[] = {{static_cast<PartSpriteType>(31), "大声说"}, {static_cast<PartSpriteType>(32), ""}};
  for (const auto& c : cases) {
    pm->SetText(c.bubble, "old");
    dialog->EnterPanel(static_cast<int>(c.bubble));
    EXPECT_TRUE(Active("UICanvas/UIText"));
    EXPECT_EQ(dialog->inputField->text(), "old");
    dialog->inputField->setText(c.text);
    Click("UICanvas/UIText/BG/btn_Confirm");
    EXPECT_FALSE(Active("UICanvas/UIText"));
    EXPECT_EQ(pm->GetText(c.bubble), c.text);  // an empty text is accepted too
  }
  // Cancel keeps the stored text.
  dialog->EnterPanel(31);
  dialog->inputField->setText("never");
  Click("UICanvas/UIText/BG/btn_Cancel");
  EXPECT_EQ(pm->GetText(static_cast<PartSpriteType>(31)), "大声说");
}

TEST_F(Bubble, RandomOutfitRunsOnlyAfterTheAdvertisement) {
  const int before = pm->rangeTime;
  facade->GetPanel<IBasePanel>("UIRangeTips")->EnterPanel();
  EXPECT_TRUE(Active("UICanvas/UIRangeTips"));
  PassAdGap();
  Click("UICanvas/UIRangeTips/BG/page/btn_Yes");
  EXPECT_FALSE(Active("UICanvas/UIRangeTips"));
  EXPECT_EQ(pm->rangeTime, before);
  ASSERT_TRUE(Until([&] { return pm->rangeTime == before + 1; }));

  // No and close only close.
  for (const char* button : {"BG/page/btn_No", "BG/CloseButton"}) {
    facade->GetPanel<IBasePanel>("UIRangeTips")->EnterPanel();
    const std::size_t ads = Calls("ShowRewardVideoAd");
    Click(std::string("UICanvas/UIRangeTips/") + button);
    EXPECT_FALSE(Active("UICanvas/UIRangeTips"));
    EXPECT_EQ(Calls("ShowRewardVideoAd"), ads);
  }
}

}  // namespace
}  // namespace menus_test
