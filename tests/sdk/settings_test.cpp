// The SDK settings asset: defaults without it, values read from it, the setters'
// change notifications and the configuration record made from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "sdk/TorvanConfigNA.h"
#include "sdk/TorvanSettings.h"

namespace {

using TorvanSDK::TorvanSettings;
namespace fs = std::filesystem;

// A resource folder of its own, with or without a "TorvanSettings" asset.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::markMainThread();
    // The resource root is global to the program, so it is kept here and put back in TearDown.
    savedRoot = engine::Resources::root();
    // The test's name is part of the path, which keeps the tests of this fixture out of each
    // other's folders.
    dir = fs::temp_directory_path() /
          ("torvan_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what a run that ended before TearDown may have left; an old asset would otherwise
    // break the test that expects none.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Resources::setRoot(dir);
    // Drops settings loaded earlier, so that the next access reads from the new root.
    TorvanSettings::Unload();
    TorvanSettings::onChangeCallbacks.clear();
  }
  void TearDown() override {
    TorvanSettings::Unload();
    // Registered callbacks hold references to locals of the finished test, so none may remain for
    // a later setter to run.
    TorvanSettings::onChangeCallbacks.clear();
    engine::Resources::setRoot(savedRoot);
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything reads it. Settings that are already loaded do not pick it up until Unload().
  void writeAsset(const std::string& json) { std::ofstream(dir / "TorvanSettings.json") << json; }

  fs::path savedRoot;
  fs::path dir;
};

TEST_F(Settings, WithoutTheAssetTheDefaultsHold) {
  engine::clearRecentLog();
  // The two accessors differ when there is no asset: this one reports null, while Instance()
  // supplies an object with defaults and returns the same one each time.
  EXPECT_EQ(TorvanSettings::NullableInstance(), nullptr);
  ASSERT_NE(TorvanSettings::Instance(), nullptr);
  EXPECT_EQ(TorvanSettings::Instance(), TorvanSettings::Instance());
  EXPECT_EQ(TorvanSettings::AppId(), "0");
  EXPECT_FALSE(TorvanSettings::IsValidAppId());
  EXPECT_EQ(TorvanSettings::ClientToken(), "");
  EXPECT_EQ(TorvanSettings::AppLabels(), std::vector<std::string>{"App Name"});
  // An unset value is nullopt here, unlike the client token above, which is an empty string.
  EXPECT_EQ(TorvanSettings::SignInClientId(), std::nullopt);
  EXPECT_TRUE(TorvanSettings::AndNetkIsAutoOpenAd());
  EXPECT_FALSE(TorvanSettings::Xmarkup());
  EXPECT_EQ(TorvanSettings::AppLinkSchemes().size(), 1u);
  EXPECT_EQ(TorvanSettings::ChannelUrl(), "/channel.html");
  EXPECT_TRUE(engine::recentLog().empty());  // a missing asset is not an error
}

TEST_F(Settings, AssetValuesAreReadAndTheAppIdTrimmed) {
  struct Case {
    const char* asset;
    // nullopt stands for an index outside the list, an empty string for an entry that is blank
    // once trimmed. In the first row index 1 picks "  1234 \t", which becomes "1234"; without an
    // index the first entry is used.
    std::optional<std::string> appId;
    bool valid;
  };
  const std::vector<Case> cases = {
      {R"({"appIds":["0","  1234 \t"],"selectedAndroidAppIndex":1})", "1234", true},
      {R"({"appIds":["77"],"selectedAndroidAppIndex":3})", std::nullopt, false},
      {R"({"appIds":["77"],"selectedAndroidAppIndex":-1})", std::nullopt, false},
      {R"({"appIds":["   "]})", "", false},
      {R"({"type":"KypFWSettings","appIds":["77"]})", "0", false},  // another kind: defaults
      {R"(["not", "an", "object"])", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asset);
    // Needed in each round, since otherwise the settings loaded for the previous case would answer
    // again.
    TorvanSettings::Unload();
    writeAsset(c.asset);
    EXPECT_EQ(TorvanSettings::AppId(), c.appId);
    EXPECT_EQ(TorvanSettings::IsValidAppId(), c.valid);
  }
}

TEST_F(Settings, SettersNotifyOnlyWhereMarkedAndOnlyOnChange) {
  int runs = 0;
  // Kept in a variable because unregistering goes by the callback's identity, not by what it does.
  TorvanSettings::OnChangeCallback count = [&] { ++runs; };
  TorvanSettings::RegisterChangeEventCallback(count);

  // With an argument the name sets the value, without one it reads it. This setter changes the
  // value silently, while IOSBanner below also notifies.
  TorvanSettings::AndBanner("banner-1");
  EXPECT_EQ(TorvanSettings::AndBanner(), "banner-1");
  EXPECT_EQ(runs, 0);
  TorvanSettings::IOSBanner("banner-2");
  EXPECT_EQ(runs, 1);
  TorvanSettings::IOSBanner("banner-2");
  TorvanSettings::AndBanner("banner-1");
  EXPECT_EQ(runs, 1);

  // Registered twice: runs twice per change, removed one registration at a time.
  TorvanSettings::RegisterChangeEventCallback(count);
  TorvanSettings::SelectedAndroidAppIndex(2);
  // One run before plus two registrations notified by one change makes 3. Each removal then takes
  // away one registration: Cookie(false) adds one run, and Cookie(true) none.
  EXPECT_EQ(runs, 3);
  TorvanSettings::UnregisterChangeEventCallback(count);
  TorvanSettings::Cookie(false);
  EXPECT_EQ(runs, 4);
  TorvanSettings::UnregisterChangeEventCallback(count);
  TorvanSettings::Cookie(true);
  EXPECT_EQ(runs, 4);
  // Another callback with the same body is another callback.
  TorvanSettings::RegisterChangeEventCallback(count);
  TorvanSettings::UnregisterChangeEventCallback(TorvanSettings::OnChangeCallback([&] { ++runs; }));
  // The count still rises to 5, so the attempt to unregister a look-alike left the real
  // registration in place.
  TorvanSettings::Cookie(false);
  EXPECT_EQ(runs, 5);
}

TEST_F(Settings, ConfigFromTheAndroidSettingsLogsTheNotice) {
  // Must be written before the configuration is made, as its constructor reads the settings.
  writeAsset(R"({"andAttribToken":"a","andAppkey":"k","andwall_sdkKey":"w","andBanner":"b",)"
             R"("andNetkIsAutoOpenAd":false,"andRewordVideo":"r"})");
  engine::clearRecentLog();
  TorvanSDK::TorvanConfigNA config;
  bool noticed = false;
  for (const auto& m : engine::recentLog()) {
    noticed |= m.type == engine::LogType::Error && m.text.find("GetInitState") != std::string::npos;
  }
  EXPECT_TRUE(noticed);
  // Members the asset leaves out appear as empty strings, except wall_offerwall, which is null.
  // The false for isAutoOpenAd comes from the asset, as the default is true.
  EXPECT_EQ(engine::dumpJson(config.ToJsonValue()),
            R"({"attrib_token":"a","event_adv_token":"","event_active_token":"","appkey":"k",)"
            R"("wall_sdkkey":"w","wall_offerwall":null,"netk_openadid":"","isAutoOpenAd":false,)"
            R"("rewordvideo":"r","interstitial":"","banner":"b"})");
}

// The repository's asset carries the table's defaults and no id, key or token.
TEST_F(Settings, TheCommittedAssetHoldsNoSecrets) {
  engine::Resources::setRoot(fs::path(CHARMAKER_SOURCE_DIR) / "assets" / "Resources");
  // Without this check a wrong path would go unnoticed: the built-in defaults also give the id "0"
  // and would pass the lines below.
  ASSERT_NE(TorvanSettings::NullableInstance(), nullptr);
  EXPECT_EQ(TorvanSettings::AppId(), "0");
  EXPECT_FALSE(TorvanSettings::IsValidAppId());
  auto json = engine::Resources::loadJson("TorvanSettings");
  ASSERT_TRUE(json);
  for (const auto& [key, value] : json->items()) {
    // These three keys may hold text, so they are left out; the selected id has been checked
    // above.
    if (key == "type" || key == "appIds" || key == "appLabels") continue;
    if (value.is_string()) {
      EXPECT_EQ(value.get<std::string>(), "") << key;
    }
    // A value that is no array is replaced by an empty one, so the loop body is simply skipped for
    // it.
    for (const auto& e : value.is_array() ? value : engine::Json::array()) {
      if (e.is_string()) {
        EXPECT_EQ(e.get<std::string>(), "") << key;
      }
    }
  }
}

}  // namespace
