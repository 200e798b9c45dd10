// Trimmed sprites: trimming a picture to its content, the "full" entry of the atlas
// index, and the packer's --trims file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>

#include "engine/codec/json.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/res/atlas.h"
#include "engine/res/bundle.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A clear w x h picture with opaque pixels at the given points, each coloured by place.
Image picture(int w, int h, std::initializer_list<std::pair<int, int>> opaque) {
  Image img(w, h);
  for (auto [x, y] : opaque) {
    std::uint8_t* p = img.pixel(x, y);
    // Red and green follow from the position, e.g. (3, 2) gives 21, 10, 90, 255, so content copied
    // from the wrong place would not compare equal.
    p[0] = static_cast<std::uint8_t>(x * 7);
    p[1] = static_cast<std::uint8_t>(y * 5);
    p[2] = 90;
    p[3] = 255;
  }
  return img;
}

// trim is written as full width, full height, x, y; w and h are the size of the image left after
// trimming.
struct TrimCase {
  const char* what;
  Image in;
  AtlasTrim trim;
  int w, h;
};

TEST(ContentAtlasTrim, TrimKeepsTheContentBoxAndItsPlace) {
  Image faint = picture(9, 9, {});
  faint.pixel(8, 0)[3] = 1;  // the faintest pixel still counts
  // In the first row the opaque points span x 3..7 and y 2..6, so the box is 7 - 3 + 1 = 5 wide
  // and 6 - 2 + 1 = 5 high. A wholly clear picture keeps one pixel at 0, 0, so the result is not
  // an empty image.
  const TrimCase cases[] = {
      {"two corners of a box", picture(20, 10, {{3, 2}, {7, 6}}), {20, 10, 3, 2}, 5, 5},
      {"one pixel", picture(8, 8, {{5, 1}}), {8, 8, 5, 1}, 1, 1},
      {"the whole picture", picture(3, 2, {{0, 0}, {2, 1}}), {3, 2, 0, 0}, 3, 2},
      {"bottom-right corner", picture(6, 4, {{5, 3}}), {6, 4, 5, 3}, 1, 1},
      {"alpha 1", faint, {9, 9, 8, 0}, 1, 1},
      {"wholly clear", picture(5, 5, {}), {5, 5, 0, 0}, 1, 1},
  };
  for (const TrimCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TrimmedImage t = trimToContent(c.in);
    EXPECT_EQ(t.trim, c.trim);
    // ASSERT, because the row comparison below relies on these sizes and could read past the end
    // of a smaller image.
    ASSERT_EQ(t.image.width, c.w);
    ASSERT_EQ(t.image.height, c.h);
    for (int y = 0; y < c.h; ++y) {
      EXPECT_EQ(std::memcmp(t.image.pixel(0, y), c.in.pixel(c.trim.x, c.trim.y + y),
                            static_cast<std::size_t>(c.w) * 4),
                0);
    }
  }
  EXPECT_FALSE(trimToContent(Image()).trim.trimmed());
}

TEST(ContentAtlasTrim, TrimmedSpriteRoundTripsThroughTheAtlas) {
  setLogEcho(false);
  // The points span x 10..13 and y 4..9, so the stored part is 4 x 6 at offset 10, 4 of a 40 x 30
  // picture.
  const Image full = picture(40, 30, {{10, 4}, {13, 9}, {11, 6}});
  AtlasBuilder b(64);
  ASSERT_TRUE(b.addTrimmed("part", trimToContent(full)));
  ASSERT_TRUE(b.add("plain", picture(4, 4, {{1, 1}})));
  auto payload = b.build();
  ASSERT_TRUE(payload);
  auto atlas = SpriteAtlas::load(*payload, "test");
  ASSERT_TRUE(atlas);

  SpritePtr s = atlas->getSprite("part");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->fullW, 40);
  EXPECT_EQ(s->fullH, 30);
  EXPECT_EQ(s->trimX, 10);
  EXPECT_EQ(s->trimY, 4);
  EXPECT_EQ(s->pictureWidth(), 40);
  EXPECT_EQ(s->pictureHeight(), 30);
  ASSERT_EQ(s->width(), 4);
  ASSERT_EQ(s->height(), 6);
  // The stored pixels are the picture's, at the trim offset (pages are premultiplied;
  // these pixels are opaque or clear, so they compare as they are).
  const Image& page = s->texture->image();
  for (int y = 0; y < s->height(); ++y) {
    for (int x = 0; x < s->width(); ++x) {
      const std::uint8_t* got = page.pixel(s->rect.x + x, s->rect.y + y);
      const std::uint8_t* want = full.pixel(10 + x, 4 + y);
      EXPECT_EQ(std::memcmp(got, want, 4), 0) << x << "," << y;
    }
  }
  SpritePtr plain = atlas->getSprite("plain");
  ASSERT_TRUE(plain);
  // A fullW of 0 marks an untrimmed sprite; pictureWidth() then falls back to the stored width.
  EXPECT_EQ(plain->fullW, 0);
  EXPECT_EQ(plain->pictureWidth(), 4);

  // An untrimmed sprite writes no "full" entry, so older readers see the same index.
  const std::uint32_t n = (*payload)[0] | (*payload)[1] << 8 | (*payload)[2] << 16 |
                          static_cast<std::uint32_t>((*payload)[3]) << 24;
  // The payload starts with a 4-byte little-endian length n, followed by n bytes of JSON index;
  // the rest begins at 4 + n.
  auto index = parseJson(std::string_view(reinterpret_cast<const char*>(payload->data() + 4), n));
  ASSERT_TRUE(index);
  EXPECT_FALSE((*index)["sprites"]["plain"].contains("full"));
  EXPECT_EQ((*index)["sprites"]["part"]["full"], Json::parse("[40, 30, 10, 4]"));
  setLogEcho(true);
}

TEST(ContentAtlasTrim, BuilderRefusesATrimThatDoesNotHoldTheImage) {
  setLogEcho(false);
  const AtlasTrim bad[] = {
      {10, 10, 8, 0},     // runs past the right edge (the image is 4 wide)
      {10, 10, 0, 7},     // runs past the bottom
      {10, 10, -1, 0},    // negative offset
      {10, 0, 0, 0},      // no height
      {20000, 10, 0, 0},  // too large a picture
  };
  for (const AtlasTrim& t : bad) {
    AtlasBuilder b(64);
    EXPECT_FALSE(b.add("s", picture(4, 4, {{0, 0}}), 0.5f, 0.5f, t))
        << t.fullW << "x" << t.fullH << "+" << t.x << "+" << t.y;
    EXPECT_EQ(b.size(), 0u);
  }
  setLogEcho(true);
}

// An atlas payload whose one sprite (4 x 4) has the given "full" entry.
std::vector<std::uint8_t> payloadWithFull(const Json& full) {
  // Builds a valid payload, takes its index out, sets "full" and puts the parts together again.
  // This detour is needed because the builder refuses bad trims itself, so it could not supply
  // them to the loader.
  AtlasBuilder b(64);
  EXPECT_TRUE(b.add("s", picture(4, 4, {{0, 0}})));
  std::vector<std::uint8_t> p = *b.build();
  // The cast keeps the top byte unsigned; as an int, a value of 128 or more shifted by 24 would
  // reach the sign bit.
  const std::uint32_t n = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  Json index = *parseJson(std::string_view(reinterpret_cast<const char*>(p.data() + 4), n));
  index["sprites"]["s"]["full"] = full;
  const std::string text = dumpJson(index);
  std::vector<std::uint8_t> out;
  // The edited text can differ in length from the old index, so the prefix is written anew, and
  // the bytes after the old index are appended unchanged from 4 + n.
  const auto m = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(m >> (8 * i)));
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), p.begin() + 4 + n, p.end());
  return out;
}

TEST(ContentAtlasTrim, LoaderChecksTheFullEntry) {
  setLogEcho(false);
  // The 4 x 4 sprite fits exactly: 4 + 4 = 8 and 2 + 4 = 6. Moving either offset by one, as the
  // first two bad entries do, gives 9 > 8 or 7 > 6.
  auto good = SpriteAtlas::load(payloadWithFull(Json::parse("[8, 6, 4, 2]")));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->getSprite("s")->trimX, 4);
  const char* bad[] = {"[8, 6, 5, 2]",  "[8, 6, 4, 3]", "[8, 6, 4]",      "[0, 6, 0, 0]",
                       "[8, 6, -1, 0]", "\"8,6,0,0\"",  "[8.5, 6, 0, 0]", "[8, 6, 0, 0, 0]"};
  for (const char* b : bad) {
    EXPECT_FALSE(SpriteAtlas::load(payloadWithFull(Json::parse(b)))) << b;
  }
  setLogEcho(true);
}

// The packer reads a --trims file and records it in the bundle's atlas.
class ContentPackerTrims : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    char tmpl[] = "/tmp/content_trims_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir / "images");
    // The sprite names contain dots themselves: just the final .png is dropped, so 1.15.2.png
    // becomes the sprite 1.15.2.
    for (const char* name : {"1.15.2", "1.15.2-1"}) {
      auto png = encodePng(picture(3, 5, {{0, 0}, {2, 4}}));
      std::ofstream(dir / "images" / (std::string(name) + ".png"), std::ios::binary)
          .write(reinterpret_cast<const char*>(png->data()),
                 static_cast<std::streamsize>(png->size()));
    }
    std::ofstream(dir / "deployment.json") << R"({"bundleKey":"TrimsTestKey#001"})";
  }
  void TearDown() override {
    fs::remove_all(dir);
    setLogEcho(true);
  }
  int pack(const std::string& trims) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the packer starts.
    std::ofstream(dir / "trims.json") << trims;
    const fs::path packer = fs::path(CHARMAKER_BINARY_DIR) / "tools" / "charmaker-pack";
    const std::string cmd =
        "env -u CHARMAKER_SETTINGS -u CHARMAKER_BUNDLEKEY " + packer.string() +
        " --key-setting bundleKey --settings " + (dir / "deployment.json").string() + " --out " +
        (dir / "b").string() + " --atlas Assets/Atlas/T.spriteatlas --images " +
        (dir / "images").string() + " --trims " + (dir / "trims.json").string() + " 2>/dev/null";
    // system() returns a wait status, from which an exit code can be read only if the shell ended
    // normally; -1 stands for the rest and matches no exit code.
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

TEST_F(ContentPackerTrims, RecordsTheTrimsOfTheNamedSprites) {
  // The stored 3 x 5 picture fits the stated frame, as 500 + 3 <= 1080 and 700 + 5 <= 1920. The
  // second sprite shares the prefix 1.15.2 but is not named, so it stays untrimmed.
  ASSERT_EQ(pack(R"({"1.15.2": [1080, 1920, 500, 700]})"), 0);
  auto bundle = Bundle::openFile(dir / "b", "TrimsTestKey#001");
  ASSERT_TRUE(bundle);
  auto bytes = bundle->bytes("assets/atlas/t.spriteatlas");
  ASSERT_TRUE(bytes);
  auto atlas = SpriteAtlas::load(*bytes);
  ASSERT_TRUE(atlas);
  SpritePtr trimmed = atlas->getSprite("1.15.2"), plain = atlas->getSprite("1.15.2-1");
  ASSERT_TRUE(trimmed && plain);
  EXPECT_EQ(trimmed->fullW, 1080);
  EXPECT_EQ(trimmed->fullH, 1920);
  EXPECT_EQ(trimmed->trimX, 500);
  EXPECT_EQ(trimmed->trimY, 700);
  EXPECT_EQ(plain->fullW, 0);
}

TEST_F(ContentPackerTrims, RefusesABadTrimsFile) {
  const char* bad[] = {
      R"({"1.15.2": [1080, 1920, 500]})",  // not four numbers
      R"({"9.9.9": [1080, 1920, 0, 0]})",  // a sprite that has no picture
      R"({"1.15.2": [2, 2, 0, 0]})",       // smaller than the stored picture
      R"(["1.15.2"])",                     // not an object
  };
  for (const char* t : bad) {
    EXPECT_EQ(pack(t), 1) << t;
    EXPECT_FALSE(fs::exists(dir / "b")) << t;
  }
}

}  // namespace
}  // namespace engine
