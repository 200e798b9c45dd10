// Settings, rating, bubble-text and random-outfit dialogs on the running game.
#include <gtest/gtest.h>

#include "data/player/PlayerManager.h"
#include "editor/ChosePanel.h"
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

TEST_F(Settings, TheLanguageNamesOfTheTable) {
  auto* setting = facade->GetPanel<UISetting>();
  ASSERT_NE(setting, nullptr);
  setting->AddOptions();
  EXPECT_EQ(setting->list_tempOptions,
            (std::vector<std::string>{"简体中文", "English", "繁體中文", "Tiếng Việt", "русский",
                                      "한어", "Español"}));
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
