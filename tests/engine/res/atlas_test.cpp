/*
 * Packs small pictures into atlas pages, loads the result and checks names, places, pivots and
 * premultiplied pixels, then tries damaged payloads. A payload is a 4-byte index size, low byte
 * first, then a JSON index and the page data; split and join take it apart and rebuild it so that
 * a test can alter one part. Loading checks the index, while a page is decoded when its image() is
 * first called, so a bad index refuses the atlas but bad page data shows up later. Log echo is
 * global state, which the tests that turn it off turn on again at their end.
 */
#include "engine/res/atlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/codec/json.h"
#include "engine/core/log.h"
#include "engine/res/bundle.h"

namespace engine {
namespace {

// The atlas takes colours with straight alpha and returns them premultiplied, so inputs at alpha
// 255 come back unchanged.
Image filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.pixel(x, y);
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = a;
    }
  }
  return img;
}

// Splits an atlas payload into its index and page data, and joins them again.
std::pair<Json, std::vector<std::uint8_t>> split(const std::vector<std::uint8_t>& payload) {
  std::uint32_t n = 0;
  // memcpy reads the size without needing the bytes to be aligned for a 32-bit load.
  std::memcpy(&n, payload.data(), 4);
  auto index = parseJson(std::string_view(reinterpret_cast<const char*>(payload.data() + 4), n));
  return {*index, std::vector<std::uint8_t>(payload.begin() + 4 + n, payload.end())};
}
std::vector<std::uint8_t> join(const Json& index, const std::vector<std::uint8_t>& data) {
  // The size is taken from the new text, so the prefix stays right after an edit changes the
  // length of the index.
  std::string text = dumpJson(index);
  std::vector<std::uint8_t> out;
  const auto n = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    AtlasBuilder b(64);
    ASSERT_TRUE(b.add("1.3.4", filled(20, 10, 200, 100, 50, 128), 0.25f, 0.75f));
    ASSERT_TRUE(b.add("1.3.4-1", filled(8, 8, 10, 20, 30, 255)));
    ASSERT_TRUE(b.add("ui/panel", filled(30, 30, 255, 255, 255, 0)));
    auto p = b.build();
    ASSERT_TRUE(p);
    payload = *p;
  }
  void TearDown() override { setLogEcho(true); }
  std::vector<std::uint8_t> payload;
};

TEST_F(AtlasTest, LoadingDecodesNoPageUntilAPictureIsAsked) {
  auto atlas = SpriteAtlas::load(payload, "Model");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->pages().size(), 1u);
  EXPECT_EQ(atlas->spriteCount(), 3u);
  auto s = atlas->getSprite("1.3.4");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->width(), 20);
  EXPECT_EQ(s->height(), 10);
  EXPECT_FLOAT_EQ(s->pivotX, 0.25f);
  EXPECT_FLOAT_EQ(s->pivotY, 0.75f);
  // This check must come before the image() call below, which decodes the page.
  EXPECT_FALSE(s->texture->decoded());
  EXPECT_FALSE(atlas->pages()[0]->decoded());

  const Image& page = s->texture->image();
  EXPECT_TRUE(s->texture->decoded());
  ASSERT_FALSE(page.empty());
  // Premultiplied: (200, 100, 50) at alpha 128.
  const std::uint8_t* px = page.pixel(s->rect.x + 3, s->rect.y + 4);
  // Adding 127 before the integer division rounds to nearest: red is 25727 / 255 = 100, green 50,
  // blue 25.
  EXPECT_EQ(px[0], (200 * 128 + 127) / 255);
  EXPECT_EQ(px[1], (100 * 128 + 127) / 255);
  EXPECT_EQ(px[2], (50 * 128 + 127) / 255);
  EXPECT_EQ(px[3], 128);
  // Sprites of one page share its texture; a transparent sprite is all zero.
  auto panel = atlas->getSprite("ui/panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->texture, s->texture);
  const std::uint8_t* clear = page.pixel(panel->rect.x, panel->rect.y);
  EXPECT_EQ(std::vector<int>(clear, clear + 4), (std::vector<int>{0, 0, 0, 0}));

  EXPECT_EQ(atlas->getSprite("1.3.5"), nullptr);
  EXPECT_EQ(atlas->getSprite("UI/PANEL"), nullptr);  // sprite names are exact
}

TEST(AtlasBuilder, PacksWithoutOverlapAcrossPagesAndKeepsPixels) {
  setLogEcho(false);
  AtlasBuilder b(48, 1);
  // A fixed seed gives the same picture sizes on each run, so a failed packing can be repeated.
  std::mt19937 rng(7);
  std::vector<Image> sources;
  for (int i = 0; i < 40; ++i) {
    int w = 1 + static_cast<int>(rng() % 30), h = 1 + static_cast<int>(rng() % 30);
    // Red holds the picture's number, which identifies its pixels on the page later.
    sources.push_back(
        filled(w, h, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), 7, 255));
    ASSERT_TRUE(b.add("s" + std::to_string(i), sources.back()));
  }
  auto payload = b.build();
  ASSERT_TRUE(payload);
  auto atlas = SpriteAtlas::load(*payload);
  ASSERT_TRUE(atlas);
  ASSERT_GT(atlas->pages().size(), 1u);
  std::vector<std::vector<int>> owner(atlas->pages().size());
  for (std::size_t p = 0; p < atlas->pages().size(); ++p) {
    const Image& img = atlas->pages()[p]->image();
    ASSERT_LE(img.width, 48);
    ASSERT_LE(img.height, 48);
    // One entry per page pixel holds the number of the sprite that covers it, -1 while free.
    owner[p].assign(static_cast<std::size_t>(img.width * img.height), -1);
  }
  for (int i = 0; i < 40; ++i) {
    auto s = atlas->getSprite("s" + std::to_string(i));
    ASSERT_TRUE(s);
    std::size_t p = 0;
    while (atlas->pages()[p] != s->texture) ++p;
    const Image& page = s->texture->image();
    ASSERT_EQ(s->width(), sources[i].width);
    ASSERT_EQ(s->height(), sources[i].height);
    for (int y = 0; y < s->rect.h; ++y) {
      for (int x = 0; x < s->rect.w; ++x) {
        // Row-major index into the page: for a rect at (5, 2) on a page 48 wide, pixel (1, 1) is 3
        // * 48 + 6 = 150.
        int& o = owner[p][static_cast<std::size_t>((s->rect.y + y) * page.width + s->rect.x + x)];
        ASSERT_EQ(o, -1) << "sprites " << o << " and " << i << " overlap";
        o = i;
        ASSERT_EQ(page.pixel(s->rect.x + x, s->rect.y + y)[0], i);
      }
    }
  }
  // The same input gives the same payload.
  EXPECT_EQ(b.build(), payload);
  setLogEcho(true);
}

TEST(AtlasBuilder, RefusesWhatCannotBePacked) {
  setLogEcho(false);
  AtlasBuilder b(16);
  EXPECT_FALSE(b.add("big", filled(17, 4, 0, 0, 0, 255)));
  EXPECT_FALSE(b.add("", filled(4, 4, 0, 0, 0, 255)));
  EXPECT_FALSE(b.add("empty", Image()));
  // The limit is inclusive: 16 x 16 fills a page completely, while 17 wide above is refused.
  EXPECT_TRUE(b.add("a", filled(16, 16, 0, 0, 0, 255)));
  EXPECT_FALSE(b.add("a", filled(4, 4, 0, 0, 0, 255)));
  // Refused pictures, the second "a" included, leave nothing behind.
  EXPECT_EQ(b.size(), 1u);
  setLogEcho(true);
}

TEST_F(AtlasTest, MalformedIndexRefusesTheAtlas) {
  auto parts = split(payload);
  Json& index = parts.first;
  const std::vector<std::uint8_t>& data = parts.second;
  ASSERT_TRUE(SpriteAtlas::load(join(index, data)));  // the split itself is sound
  // The edits need an existing sprite; which one does not matter.
  const std::string first = index["sprites"].begin().key();
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
  };
  const Case cases[] = {
      {"rect past the page width",
       [&](Json& j) { j["sprites"][first]["rect"][0] = j["pages"][0]["width"].get<int>(); }},
      {"negative rect", [&](Json& j) { j["sprites"][first]["rect"][1] = -1; }},
      {"zero size rect", [&](Json& j) { j["sprites"][first]["rect"][2] = 0; }},
      {"missing page", [&](Json& j) { j["sprites"][first]["page"] = 1; }},
      {"page past the data", [&](Json& j) { j["pages"][0]["offset"] = 1u << 20; }},
      {"page size past the data", [&](Json& j) { j["pages"][0]["size"] = data.size() + 1; }},
      {"page too large", [&](Json& j) { j["pages"][0]["width"] = kMaxAtlasPageSize + 1; }},
      {"bad pivot", [&](Json& j) { j["sprites"][first]["pivot"] = "middle"; }},
      {"no sprites", [&](Json& j) { j.erase("sprites"); }},
      {"other version", [&](Json& j) { j["version"] = 2; }},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps the defects from adding up, so a refusal is due to that one
    // edit.
    Json edited = index;
    c.edit(edited);
    EXPECT_FALSE(SpriteAtlas::load(join(edited, data))) << c.what;
  }
  EXPECT_FALSE(SpriteAtlas::load({}));
  // The size reads as 0x7fffffff with only two bytes after it, so it must be checked before the
  // index is read.
  EXPECT_FALSE(SpriteAtlas::load({0xff, 0xff, 0xff, 0x7f, '{', '}'}));  // index size too big
  EXPECT_FALSE(SpriteAtlas::load({2, 0, 0, 0, '{', '!'}));              // not JSON
}

TEST_F(AtlasTest, DamagedPageGivesAnEmptyPictureOnFirstUse) {
  auto [index, data] = split(payload);
  // Zeroing keeps the length, so the offsets and sizes in the index still match and the load
  // succeeds.
  std::fill(data.begin() + 20, data.end(), 0);
  auto atlas = SpriteAtlas::load(join(index, data), "Model");
  ASSERT_TRUE(atlas);  // the index is sound; pages are not decoded yet
  clearRecentLog();
  auto s = atlas->getSprite("1.3.4");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->texture->image().empty());
  EXPECT_TRUE(recentLogContains("Model page 0"));
}

TEST_F(AtlasTest, AtlasSurvivesTheBundle) {
  BundleWriter w;
  ASSERT_TRUE(w.add("Assets/Atlas/Model.spriteatlas", AssetType::SpriteAtlas, payload));
  auto file = w.write("abcdefghijklmnop");
  ASSERT_TRUE(file);
  auto bundle = Bundle::open(*file, "abcdefghijklmnop");
  ASSERT_TRUE(bundle);
  // The stored path has capitals and this one has none: bundle paths match regardless of case,
  // unlike sprite names.
  auto bytes = bundle->bytes("assets/atlas/model.spriteatlas");
  ASSERT_TRUE(bytes);
  auto atlas = SpriteAtlas::load(std::move(*bytes));
  // The bundle goes before the first image() call, so the atlas must own its bytes to decode the
  // page afterwards.
  bundle.reset();
  ASSERT_TRUE(atlas);
  EXPECT_FALSE(atlas->getSprite("1.3.4-1")->texture->image().empty());
}

}  // namespace
}  // namespace engine
