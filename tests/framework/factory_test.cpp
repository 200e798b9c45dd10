// Template factories and their pools, the resource caches and the bundle loader's
// lookup rules, over a temporary package and data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/boot.h"
#include "engine/platform/paths.h"
#include "engine/res/assets.h"
#include "engine/res/bundle.h"
#include "engine/res/resources.h"
#include "framework/factories/ABManager.h"
#include "framework/factories/AudioClipFactory.h"
#include "framework/factories/SpriteFactory.h"
#include "framework/factories/UIFactory.h"
#include "game/Identity.h"

namespace fs = std::filesystem;

namespace {

// The fixture passes this to the loader through the environment and the tests write their bundles
// with it. The two have to agree, or the bundles are refused.
constexpr const char* kKey = "TestKey-16chars!";

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// when the function returns.
void writeText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Reads the whole file; one that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Encodes a blank image. Tests choose different sizes so that the width of a loaded sprite tells
// which file it came from. A failed encoding gives an empty vector.
std::vector<std::uint8_t> pngOf(int w, int h) {
  engine::Image img(w, h);
  auto bytes = engine::encodePng(img);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// A temporary package (resources and streaming assets) and data folder.
class PackageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs in parallel apart. A folder left by an earlier run
    // under the same name is removed before use.
    root_ = fs::temp_directory_path() /
            ("fw_factory_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(res() / "Prefabs/UI");
    fs::create_directories(streaming());
    fs::create_directories(data());
    engine::Resources::setRoot(res());
    engine::Resources::setStreamingAssetsPath(streaming());
    engine::platform::setDataFolder(data().string());
    useGameIdentity();
    ::setenv("CHARMAKER_BUNDLEKEY", kKey, 1);
    engine::setLogEcho(false);
    engine::platform::initEngine();
    // The registry is a singleton that outlives a test. Without this, an asset cached under a name
    // that the next test also uses could be returned from a package already deleted.
    engine::AssetRegistry::instance().clearCache();
    engine::clearRecentLog();
    // The names are copied first, so that the map is not being walked while UnLoadResource works
    // on it.
    for (const auto& name : ABManager::DicAssetBundle()) opened_.push_back(name.first);
    for (const auto& name : opened_) ABManager::UnLoadResource(name);
    // Maps asset names to the bundle that serves them and is static like the bundle table, so
    // entries from an earlier test would redirect lookups here.
    ABManager::listAssets().clear();
    writeText(res() / "Prefabs/UI/ContentItem.json",
              R"({ "name": "ContentItem", "children": [ { "name": "Icon" } ] })");
    writeText(res() / "Prefabs/UI/Hidden.json", R"({ "name": "Hidden", "active": false })");
  }
  void TearDown() override {
    // The bundle names used by the tests below. They are unloaded while their files still exist;
    // the folder goes last.
    for (const auto& b : std::vector<std::string>{"chosepanelicon", "modelpanelicon", "other"})
      ABManager::UnLoadResource(b);
    ABManager::listAssets().clear();
    engine::AssetRegistry::instance().clearCache();
    ::unsetenv("CHARMAKER_BUNDLEKEY");
    fs::remove_all(root_);
  }
  fs::path res() const { return root_ / "Resources"; }
  fs::path streaming() const { return root_ / "assets"; }
  fs::path data() const { return root_ / "data"; }

  // Writes a bundle in which the listed assets share the same payload bytes. The function returns
  // void because ASSERT needs it, and a failed ASSERT leaves only this helper: the calling test
  // goes on and fails at its own checks.
  static void writeBundle(const fs::path& file,
                          std::vector<std::pair<std::string, engine::AssetType>> assets,
                          const std::vector<std::uint8_t>& payload) {
    engine::BundleWriter w;
    for (auto& [name, type] : assets) ASSERT_TRUE(w.add(name, type, payload));
    ASSERT_TRUE(w.writeFile(file, kKey));
  }

  // Parent of the resource, package and data folders, so that removing it cleans up the whole
  // test.
  fs::path root_;
  std::vector<std::string> opened_;
  engine::Scene scene_;
};

TEST_F(PackageFixture, PoolServesPushedObjectActiveUnderNewParent) {
  UIFactory factory;
  engine::SceneObject* p = scene_.createObject("P");
  engine::SceneObject* q = scene_.createObject("Q");
  engine::SceneObject* a = factory.GetItem("ContentItem", p);
  // The first copy is still in use, so the second request cannot share it and has to build
  // another.
  engine::SceneObject* b = factory.GetItem("ContentItem", p);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "ContentItem");
  EXPECT_EQ(a->parent(), p);
  ASSERT_NE(a->find("Icon"), nullptr);

  // Giving an object back switches it off and takes it from its old parent, so it neither shows
  // nor counts among that parent's children while it waits.
  factory.PushItem("ContentItem", a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_NE(a->parent(), p);

  engine::SceneObject* again = factory.GetItem("ContentItem", q);
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->parent(), q);
  // The pool is empty again: the next request makes a new copy.
  engine::SceneObject* fresh = factory.GetItem("ContentItem", q);
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
}

// A new copy comes as the template describes it, here inactive, while one from the pool is
// switched on when served. A caller that needs an active object cannot rely on GetItem alone for a
// first copy.
TEST_F(PackageFixture, NewCopyKeepsTemplateActiveStateButPooledOneIsActivated) {
  UIFactory factory;
  engine::SceneObject* p = scene_.createObject("P");
  engine::SceneObject* h = factory.GetItem("Hidden", p);
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->activeSelf());
  factory.PushItem("Hidden", h);
  EXPECT_EQ(factory.GetItem("Hidden", p), h);
  EXPECT_TRUE(h->activeSelf());
}

TEST_F(PackageFixture, PushOfUnservedNameLogsAndStaysOutOfAnyPool) {
  UIFactory factory;
  engine::SceneObject* p = scene_.createObject("P");
  engine::SceneObject* o = scene_.createObject("ContentItem", p);
  // This factory has not served "ContentItem" yet, so there is no pool under that name. The object
  // is still switched off and moved away, but a later GetItem makes a new copy instead of
  // returning it.
  factory.PushItem("ContentItem", o);
  EXPECT_TRUE(engine::recentLogContains("当前字典没有ContentItem的栈"));
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(o->parent(), nullptr);  // under the root object: the scene root without a game
  engine::SceneObject* made = factory.GetItem("ContentItem", p);
  EXPECT_NE(made, o);
  ASSERT_NE(made, nullptr);
}

TEST_F(PackageFixture, PooledObjectDestroyedElsewhereLeavesThePool) {
  UIFactory factory;
  engine::SceneObject* p = scene_.createObject("P");
  engine::SceneObject* a = factory.GetItem("ContentItem", p);
  factory.PushItem("ContentItem", a);
  // The pool still knew this object when it was destroyed. The next request must not return the
  // dead pointer. The result is judged by its state and not compared with a, because a new object
  // may get the same address.
  scene_.destroyImmediate(a);
  engine::SceneObject* b = factory.GetItem("ContentItem", p);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->parent(), p);
  EXPECT_TRUE(b->activeSelf());
}

TEST_F(PackageFixture, MissingTemplateIsLoggedAtEveryRequestAndNotRetried) {
  UIFactory factory;
  engine::SceneObject* p = scene_.createObject("P");
  // A miss is logged twice over: once for the template with the path that was tried, and once for
  // the copy that could not be made from it.
  EXPECT_EQ(factory.GetItem("Nope", p), nullptr);
  EXPECT_TRUE(engine::recentLogContains("Nope的资源获取失败"));
  EXPECT_TRUE(engine::recentLogContains("失败路径Prefabs/UI/Nope"));
  EXPECT_TRUE(engine::recentLogContains("Nope的实例获取失败"));
  // Written afterwards: the cached failure stands.
  writeText(res() / "Prefabs/UI/Nope.json", R"({ "name": "Nope" })");
  engine::clearRecentLog();
  // The file exists by now, yet the answer stays null because the failed load is remembered. The
  // log was cleared just before, so the message must come from this second request.
  EXPECT_EQ(factory.GetItem("Nope", p), nullptr);
  EXPECT_TRUE(engine::recentLogContains("Nope的资源获取失败"));
}

TEST_F(PackageFixture, BundleInDataFolderWinsOverPackagedOne) {
  // The two bundles hold different names, which shows that one is chosen as a whole: the packaged
  // asset is not merged in when the data folder has a bundle of the same name.
  writeBundle(streaming() / "chosepanelicon",
              {{"assets/images/packaged.png", engine::AssetType::Image}}, pngOf(2, 2));
  writeBundle(data() / "chosepanelicon",
              {{"assets/images/downloaded.png", engine::AssetType::Image}}, pngOf(3, 3));
  auto b = ABManager::LoadAssetBundle("chosepanelicon");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->contains("assets/images/downloaded.png"));
  EXPECT_FALSE(b->contains("assets/images/packaged.png"));
  // Compares pointers: a second load hands out the bundle already open instead of reading the file
  // again.
  EXPECT_EQ(ABManager::LoadAssetBundle("chosepanelicon"), b);  // cached
}

TEST_F(PackageFixture, ARefusedDataFolderBundleIsSetAsideAndThePackagedOneUsed) {
  // Each case damages the data folder's bundle in its own way and names the file it should be
  // renamed to.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* aside;  // the name the damaged copy gets
  };
  const std::vector<Case> cases = {
      {"one flipped byte",
       [](const fs::path& f) {
         auto bytes = readBytes(f);
         // Flips the lowest bit of the middle byte. The length stays the same, so the damage has
         // to be found from the content.
         bytes[bytes.size() / 2] ^= 0x01;
         writeBytes(f, bytes);
       },
       "chosepanelicon.damaged-1"},
      {"cut short", [](const fs::path& f) { fs::resize_file(f, 20); }, "chosepanelicon.damaged-1"},
      {"an earlier damaged copy is kept",
       [this](const fs::path& f) {
         // The name ending in 1 is taken before the loader runs, so the new damaged copy has to
         // move on to 2 and leave the older file in place.
         writeText(data() / "chosepanelicon.damaged-1", "older");
         fs::resize_file(f, 40);
       },
       "chosepanelicon.damaged-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ABManager::UnLoadResource("chosepanelicon");
    // Removes the copies set aside by the case before. Otherwise its damaged-1 would still be
    // there, and the second case would get damaged-2 instead of the expected name.
    for (const auto& e : fs::directory_iterator(data())) fs::remove(e.path());
    writeBundle(streaming() / "chosepanelicon",
                {{"assets/images/packaged.png", engine::AssetType::Image}}, pngOf(2, 2));
    writeBundle(data() / "chosepanelicon",
                {{"assets/images/downloaded.png", engine::AssetType::Image}}, pngOf(3, 3));
    // Has to come after both bundles are written and before the load, so that the loader meets the
    // damage on its first attempt.
    c.spoil(data() / "chosepanelicon");
    engine::clearRecentLog();
    auto b = ABManager::LoadAssetBundle("chosepanelicon");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->contains("assets/images/packaged.png"));
    // Goes beyond the names listed in the bundle: an asset must really load from the packaged one
    // after the fallback.
    EXPECT_NE(ABManager::LoadResource<engine::Sprite>("Assets/Images/packaged"), nullptr);
    EXPECT_FALSE(fs::exists(data() / "chosepanelicon"));
    EXPECT_TRUE(fs::exists(data() / c.aside));
    EXPECT_TRUE(engine::recentLogContains(c.aside));
    // The next start does not try the damaged copy again.
    ABManager::UnLoadResource("chosepanelicon");
    engine::clearRecentLog();
    ASSERT_NE(ABManager::LoadAssetBundle("chosepanelicon"), nullptr);
    // The damaged file was renamed, so this load finds only the packaged bundle and has nothing to
    // report. A log line with the bundle's name would mean that the damage was met again.
    EXPECT_FALSE(engine::recentLogContains("chosepanelicon"));
  }
}

TEST_F(PackageFixture, BundleFoundNowhereIsNullAndNotCached) {
  EXPECT_EQ(ABManager::LoadAssetBundle("modelpanelicon"), nullptr);
  EXPECT_FALSE(ABManager::DicAssetBundle().contains("modelpanelicon"));
  writeBundle(streaming() / "modelpanelicon", {{"assets/a.png", engine::AssetType::Image}},
              pngOf(1, 1));
  // Failure is not remembered here, unlike in the template factory: once the file has appeared,
  // the same name loads.
  EXPECT_NE(ABManager::LoadAssetBundle("modelpanelicon"), nullptr);  // tried again
}

TEST_F(PackageFixture, BundleWithWrongKeyOrUnsafeNameIsRefused) {
  engine::BundleWriter w;
  ASSERT_TRUE(w.add("assets/a.png", engine::AssetType::Image, pngOf(1, 1)));
  // Written with another key of the same length, so the refusal depends on the key's value and not
  // on its size.
  ASSERT_TRUE(w.writeFile(streaming() / "other", "Another-16-chars"));
  EXPECT_EQ(ABManager::LoadAssetBundle("other"), nullptr);
  EXPECT_EQ(ABManager::LoadAssetBundle("../other"), nullptr);
  // A refused bundle must not leave names in the map, or later lookups would be sent to a bundle
  // that is not open.
  EXPECT_TRUE(ABManager::listAssets().empty());
}

// A lookup tries the bundles first under a normalised name and the packaged resources after that.
// "Images/UI/Icon" becomes "images/ui/icon", gets ".png" as a sprite, and matches once "assets/"
// is put in front: "assets/images/ui/icon.png".
TEST_F(PackageFixture, LookupLowerCasesAddsExtensionAndFallsBackToPackage) {
  writeBundle(streaming() / "chosepanelicon",
              {{"assets/images/ui/icon.png", engine::AssetType::Image},
               {"sound/bgm.mp3", engine::AssetType::Binary}},
              pngOf(4, 2));
  ASSERT_NE(ABManager::LoadAssetBundle("chosepanelicon"), nullptr);
  EXPECT_EQ(ABManager::listAssets().at("assets/images/ui/icon.png"), "chosepanelicon");

  // Mixed case, with the extension: found under its lower-case name.
  auto s = ABManager::LoadResource<engine::Sprite>("Assets/Images/UI/Icon.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width(), 4);
  // Without an extension a sprite gets ".png"; "images/ui/icon" is found under "assets/".
  EXPECT_NE(ABManager::LoadResource<engine::Sprite>("Images/UI/Icon"), nullptr);
  // An audio name without extension is looked up with ".mp3": present, but not audio.
  EXPECT_EQ(ABManager::LoadResource<engine::AudioClip>("Sound/BGM"), nullptr);

  // An unmapped name comes from the packaged resources, by its unchanged name.
  fs::create_directories(res() / "Assets/Images");
  {
    auto png = pngOf(5, 1);
    std::ofstream(res() / "Assets/Images/Loose.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // The file on disk has capitals in its path. On a file system that tells case apart, a lookup by
  // the lower-case form would miss it.
  auto loose = ABManager::LoadResource<engine::Sprite>("Assets/Images/Loose.png");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->width(), 5);
  EXPECT_EQ(ABManager::LoadResource<engine::Sprite>("Assets/Images/Absent.png"), nullptr);
}

// Both bundles contain "assets/x.png". The one loaded later owns the name, so unloading the
// earlier one must leave that entry alone; removing it by name only would cut off the bundle still
// open.
TEST_F(PackageFixture, LaterBundleTakesOverNamesAndUnloadForgetsOnlyItsOwn) {
  writeBundle(streaming() / "chosepanelicon", {{"assets/x.png", engine::AssetType::Image}},
              pngOf(1, 1));
  writeBundle(
      streaming() / "modelpanelicon",
      {{"assets/x.png", engine::AssetType::Image}, {"assets/y.png", engine::AssetType::Image}},
      pngOf(2, 2));
  ASSERT_NE(ABManager::LoadAssetBundle("chosepanelicon"), nullptr);
  ASSERT_NE(ABManager::LoadAssetBundle("modelpanelicon"), nullptr);
  EXPECT_EQ(ABManager::listAssets().at("assets/x.png"), "modelpanelicon");
  auto kept = ABManager::LoadResource<engine::Sprite>("assets/y.png");
  ABManager::UnLoadResource("chosepanelicon");
  EXPECT_EQ(ABManager::listAssets().at("assets/x.png"), "modelpanelicon");
  ABManager::UnLoadResource("modelpanelicon");
  EXPECT_FALSE(ABManager::listAssets().contains("assets/y.png"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->width(), 2);  // assets loaded before stay usable
}

// The sprite "2.13.5" is in both atlases and "2.13.5-1" in the model atlas only. The null for the
// latter under Content shows that the atlas type decides where to look and that there is no
// fallback to the other atlas.
TEST_F(PackageFixture, SpriteFactoryReadsBothAtlasesFromTheBundles) {
  engine::AtlasBuilder model, content;
  engine::Image img(2, 2);
  ASSERT_TRUE(model.add("2.13.5", img));
  ASSERT_TRUE(model.add("2.13.5-1", img));
  ASSERT_TRUE(content.add("2.13.5", img));
  engine::BundleWriter w1, w2;
  ASSERT_TRUE(
      w1.add("assets/atlas/model.spriteatlas", engine::AssetType::SpriteAtlas, *model.build()));
  ASSERT_TRUE(
      w2.add("assets/atlas/content.spriteatlas", engine::AssetType::SpriteAtlas, *content.build()));
  ASSERT_TRUE(w1.writeFile(streaming() / "modelpanelicon", kKey));
  ASSERT_TRUE(w2.writeFile(streaming() / "chosepanelicon", kKey));
  ASSERT_NE(ABManager::LoadAssetBundle("chosepanelicon"), nullptr);
  ASSERT_NE(ABManager::LoadAssetBundle("modelpanelicon"), nullptr);

  SpriteFactory f;
  EXPECT_NE(f.GetSingleResourcesByAtlas("2.13.5-1", SpriteFactory::AtlasType::MODEL), nullptr);
  EXPECT_NE(f.GetSingleResourcesByAtlas("2.13.5", SpriteFactory::AtlasType::Content), nullptr);
  EXPECT_EQ(f.GetSingleResourcesByAtlas("2.13.5-1", SpriteFactory::AtlasType::Content), nullptr);
  // 7 is cast to the enum to stand for a value without an atlas; the answer is null.
  EXPECT_EQ(f.GetSingleResourcesByAtlas("2.13.5", static_cast<SpriteFactory::AtlasType>(7)),
            nullptr);
}

TEST_F(PackageFixture, ClipCacheLoadsOnceAndLogsEveryMiss) {
  engine::AudioClip clip;
  clip.samples.assign(200, 0);
  auto wav = engine::encodeWav(clip);
  fs::create_directories(res() / "Sound");
  std::ofstream(res() / "Sound/BGM.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  AudioClipFactory f;
  // The name is given without folder or extension, and the factory finds it as the WAV file under
  // Sound.
  auto a = f.GetSingleResources("BGM");
  ASSERT_NE(a, nullptr);
  // The same pointer comes back, so the clip is taken from the cache and not decoded again.
  EXPECT_EQ(f.GetSingleResources("BGM"), a);
  EXPECT_EQ(f.GetSingleResources("换装"), nullptr);
  EXPECT_TRUE(engine::recentLogContains("换装的资源获取失败, 失败路径Sound/换装"));
  engine::clearRecentLog();
  // The log was cleared, so the message checked next belongs to this request: a repeated miss is
  // reported again and not passed over in silence.
  EXPECT_EQ(f.GetSingleResources("换装"), nullptr);
  EXPECT_TRUE(engine::recentLogContains("换装的资源获取失败"));
}

}  // namespace
