// The generated content in the built package: the two bundles and their atlases, the UI
// atlas and the sounds, checked against the part table and the UI sprite list.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "data/tables/PartTypes.h"
#include "data/tables/Tables.h"
#include "engine/audio/audio.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/res/atlas.h"
#include "engine/res/bundle.h"
#include "engine/res/resources.h"
#include "engine/res/settings.h"
#include "tests/tools/sprite_pixels.h"
#include "tools/content/generate.h"
#include "tools/content/jigsaw_art.h"
#include "tools/content/parts_art.h"
#include "tools/content/ui_art.h"
#include "tools/content/ui_sprites.h"
#include "tools/package_paths.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// The built package against pictures drawn again here, pixel for pixel: meaningful only
// when the package was drawn by this build's compiler. The sanitizer build (clang) copies
// the regular build's (gcc) content, whose float rounding differs in some pixels; the
// regular build makes these comparisons.
#ifdef CHARMAKER_CONTENT_FROM_OTHER_COMPILER
constexpr bool kContentFromOtherCompiler = true;
#else
constexpr bool kContentFromOtherCompiler = false;
#endif
#define SKIP_WHEN_CONTENT_IS_ANOTHER_COMPILERS() \
  if (kContentFromOtherCompiler)                 \
  GTEST_SKIP() << "content drawn by another compiler; compared in the regular build"
engine::Image premultiplied(engine::Image img) {
  engine::premultiplyAlpha(img);
  return img;
}

// The two bundles of the package, opened once for the suite.
class PackageContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    useBuiltPackage();
    auto key = engine::Settings::get("bundleKey");
    ASSERT_TRUE(key) << "no bundle key in " << builtSettingsFile();
    for (auto [bundle, asset, out] :
         {std::tuple{"modelpanelicon", "Assets/Atlas/Model.spriteatlas", &model},
          std::tuple{"chosepanelicon", "Assets/Atlas/Content.spriteatlas", &icons}}) {
      auto b = engine::Bundle::openFile(builtStreamingAssetsDir() / bundle, *key);
      ASSERT_TRUE(b) << bundle;
      ASSERT_EQ(b->names(), std::vector<std::string>{engine::assetNameKey(asset)}) << bundle;
      EXPECT_EQ(b->find(asset)->type, engine::AssetType::SpriteAtlas);
      auto bytes = b->bytes(asset);
      ASSERT_TRUE(bytes);
      *out = engine::SpriteAtlas::load(std::move(*bytes), asset);
      ASSERT_TRUE(*out) << asset;
    }
  }
  static void TearDownTestSuite() {
    model.reset();
    icons.reset();
  }

  static inline engine::SpriteAtlasPtr model, icons;
};

TEST_F(PackageContent, EveryPartEntryHasAPictureAndAnIcon) {
  std::set<std::string> wantModel, wantIcons;
  for (const auto& [id, row] : parts::list()) {
    wantModel.insert(row.modelID);
    wantIcons.insert(row.cotentID);
    if (row.parts == 15 || row.parts == 16) wantModel.insert(row.modelID + "-1");
  }
  ASSERT_EQ(wantIcons.size(), 2316u);
  for (const std::string& name : wantModel) EXPECT_TRUE(model->getSprite(name)) << name;
  for (const std::string& name : wantIcons) EXPECT_TRUE(icons->getSprite(name)) << name;
  // Nothing else: the atlases hold exactly the table's pictures.
  EXPECT_EQ(model->spriteCount(), wantModel.size());
  EXPECT_EQ(icons->spriteCount(), wantIcons.size());
  for (const std::string& name : icons->spriteNames()) {
    engine::SpritePtr s = icons->getSprite(name);
    EXPECT_EQ(s->width(), kIconSize) << name;
    EXPECT_EQ(s->height(), kIconSize) << name;
  }
}

TEST_F(PackageContent, LayerPicturesAreTrimmedOnTheModelCanvas) {
  int trimmed = 0;
  for (const std::string& name : model->spriteNames()) {
    SCOPED_TRACE(name);
    engine::SpritePtr s = model->getSprite(name);
    auto id = SplitPartEntryId(name.substr(0, name.find('-')));
    ASSERT_TRUE(id);
    const float scale = storedScale(id->slot);
    if (scale < 1) {  // a whole reduced canvas, stretched back by its layer
      EXPECT_EQ(s->fullW, 0);
      EXPECT_EQ(s->width(), static_cast<int>(kModelWidth * scale));
      EXPECT_EQ(s->height(), static_cast<int>(kModelHeight * scale));
      continue;
    }
    ++trimmed;
    EXPECT_EQ(s->pictureWidth(), kModelWidth);
    EXPECT_EQ(s->pictureHeight(), kModelHeight);
    EXPECT_LE(s->trimX + s->width(), kModelWidth);
    EXPECT_LE(s->trimY + s->height(), kModelHeight);
    EXPECT_LT(s->width() * s->height(), kModelWidth * kModelHeight) << "not trimmed";
  }
  EXPECT_GT(trimmed, 2000);
}

// A freshly drawn picture equals the built one, pixel for pixel: the generator is
// deterministic and what it drew is what the bundle holds.
TEST_F(PackageContent, DrawingAgainGivesTheBuiltPictures) {
  SKIP_WHEN_CONTENT_IS_ANOTHER_COMPILERS();
  struct Case {
    const char* name;
    PartKey key;
    bool second;
  };
  const Case cases[] = {
      {"1.28.1", {1, 28, 1}, false},  {"3.15.4", {3, 15, 4}, false}, {"3.15.4-1", {3, 15, 4}, true},
      {"5.16.10", {5, 16, 10}, true}, {"2.7.3", {2, 7, 3}, false},   {"4.21.6", {4, 21, 6}, false},
      {"2.31.1", {2, 31, 1}, false},  {"5.27.9", {5, 27, 9}, false}, {"1.33.2", {1, 33, 2}, false},
      {"4.25.1", {4, 25, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string sprite = c.name;
    if (c.second && sprite.find('-') == std::string::npos) sprite += "-1";
    engine::SpritePtr s = model->getSprite(sprite);
    ASSERT_TRUE(s);
    const engine::TrimmedImage layer = renderLayer(c.key, c.second);
    EXPECT_EQ(s->fullW, layer.trim.fullW);
    EXPECT_EQ(s->trimX, layer.trim.x);
    EXPECT_EQ(s->trimY, layer.trim.y);
    EXPECT_TRUE(pixelsOf(*s) == premultiplied(layer.image));
    EXPECT_TRUE(renderLayer(c.key, c.second).image == layer.image);
    if (!c.second) {
      engine::SpritePtr icon = icons->getSprite(c.name);
      ASSERT_TRUE(icon);
      EXPECT_TRUE(pixelsOf(*icon) == premultiplied(renderIcon(c.key, layer)));
    }
  }
}

// The box of a layer's content on the model canvas.
struct Box {
  int x0, y0, x1, y1;
  bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};
Box boxOf(const PartKey& key) {
  const engine::TrimmedImage t = renderLayer(key);
  return {t.trim.x, t.trim.y, t.trim.x + t.image.width, t.trim.y + t.image.height};
}

// Default records put every layer at offset 0 on the full canvas; the pictures alone
// must then make a figure: the face inside the head, the eyes on their sides, the
// clothes on the body, the backgrounds over everything.
TEST(ContentLayout, DefaultLayersMakeAFigure) {
  for (int c = 1; c <= kCharacterCount; ++c) {
    SCOPED_TRACE(c);
    const Box body = boxOf({c, 28, 1});
    const Box head{kModelWidth / 2 - 250, body.y0, kModelWidth / 2 + 250, body.y0 + 520};
    for (int slot : {6, 13, 14, 15, 16}) EXPECT_TRUE(boxOf({c, slot, 1}).inside(head)) << slot;
    EXPECT_LT(boxOf({c, 15, 1}).x1, kModelWidth / 2);
    EXPECT_GT(boxOf({c, 16, 1}).x0, kModelWidth / 2);
    EXPECT_LT(boxOf({c, 14, 1}).y1, boxOf({c, 15, 1}).y1);  // brows above the eyes
    EXPECT_GT(boxOf({c, 13, 1}).y0, boxOf({c, 6, 1}).y0);   // mouth below the nose
    const Box clothes = boxOf({c, 21, 1});
    EXPECT_GT(clothes.y0, head.y0 + 300);
    EXPECT_LT(clothes.y1, body.y1);
    EXPECT_LT(boxOf({c, 23, 1}).y0, body.y0 + 10);  // hair reaches above the head
    const engine::TrimmedImage colour = renderLayer({c, 27, 1});
    for (std::size_t i = 3; i < colour.image.rgba.size(); i += 4) {
      ASSERT_EQ(colour.image.rgba[i], 255) << "background colour not opaque";
    }
  }
}

TEST(ContentLayout, ItemsAndCharactersDiffer) {
  for (int slot = 1; slot <= 33; ++slot) {
    SCOPED_TRACE(slot);
    const engine::TrimmedImage base = renderLayer({2, slot, 1});
    auto same = [&](const PartKey& other) {
      const engine::TrimmedImage o = renderLayer(other);
      return o.image == base.image && o.trim == base.trim;
    };
    EXPECT_FALSE(same({2, slot, 2})) << "items alike";
    EXPECT_FALSE(same({3, slot, 1})) << "characters alike";
  }
}

TEST(ContentUi, TheUiAtlasHoldsExactlyTheListedSprites) {
  useBuiltPackage();
  auto bytes = engine::Resources::loadBytes(kUiAtlasResource, {".bytes"});
  ASSERT_TRUE(bytes) << builtResourcesDir();
  auto atlas = engine::SpriteAtlas::load(std::move(*bytes), "UI");
  ASSERT_TRUE(atlas);
  const std::vector<std::string> names = uiSpriteNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "duplicates";
  for (const std::string& n : names) {
    engine::SpritePtr s = atlas->getSprite(n);
    ASSERT_TRUE(s) << n;
    if (!kContentFromOtherCompiler) {
      EXPECT_TRUE(pixelsOf(*s) == premultiplied(paintUiSprite(n))) << n;
    }
  }
  EXPECT_EQ(atlas->spriteCount(), names.size());
  for (int slot = 1; slot <= 33; ++slot) {
    EXPECT_TRUE(atlas->getSprite("tab/" + std::to_string(slot))) << slot;
  }
  for (const char* n : {"ui/white", "ui/circle"}) {  // plain white shapes for tinting
    const engine::Image img = paintUiSprite(n);
    const std::uint8_t* centre = img.pixel(img.width / 2, img.height / 2);
    EXPECT_EQ(std::vector<int>(centre, centre + 4), (std::vector<int>{255, 255, 255, 255})) << n;
  }
  EXPECT_TRUE(paintUiSprite("ui/nothing").empty());
  EXPECT_TRUE(paintUiSprite("tab/34").empty());
}

TEST(ContentSounds, TheClipsDecodeAndSoundAsIntended) {
  useBuiltPackage();
  struct Case {
    const char* name;
    float minSeconds, maxSeconds;
  };
  const Case cases[] = {{"BGM", 4, 12}, {"点击按钮", 0.02f, 0.2f}, {"换装", 0.2f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = engine::Resources::loadBytes(std::string("Sound/") + c.name, {".wav"});
    ASSERT_TRUE(bytes);
    std::string err;
    engine::AudioClipPtr clip = engine::decodeWav(*bytes, c.name, err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    int peak = 0;
    for (std::int16_t v : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000) << "too quiet";
    EXPECT_LT(peak, 32767) << "clipped";
    const int first = clip->samples.front(), last = clip->samples.back();
    if (std::string(c.name) == "BGM") {  // the loop's seam is smooth: no click
      EXPECT_LT(std::abs(last - first), 600);
    } else {  // the effects start and end near silence: no pop
      EXPECT_LT(std::abs(first), 600);
      EXPECT_LT(std::abs(last), 600);
    }
  }
}

// The package's jigsaw pieces tile the package's picture, which is the generator's
// opaque drawing of the first character.
TEST(ContentJigsaw, ThePiecesTileThePicture) {
  useBuiltPackage();
  auto load = [](const std::string& name) {
    auto bytes = engine::Resources::loadBytes(std::string(kJigsawFolder) + "/" + name, {".png"});
    EXPECT_TRUE(bytes) << name;
    auto img = bytes ? engine::decodePng(*bytes) : std::nullopt;
    return img ? *img : engine::Image();
  };
  const engine::Image picture = load("picture");
  ASSERT_EQ(picture.width, kJigsawColumns * kJigsawTile);
  ASSERT_EQ(picture.height, kJigsawRows * kJigsawTile);
  if (!kContentFromOtherCompiler) {
    EXPECT_TRUE(picture == renderJigsawPicture());
  }
  std::set<std::uint32_t> colours;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = picture.pixel(x, y);
      ASSERT_EQ(p[3], 255) << x << ", " << y;
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  EXPECT_GT(colours.size(), 100u);  // a drawing, not a fill
  for (int i = 0; i < kJigsawColumns * kJigsawRows; ++i) {
    SCOPED_TRACE(i);
    const engine::Image piece = load("piece" + std::to_string(i));
    ASSERT_EQ(piece.width, kJigsawTile);
    ASSERT_EQ(piece.height, kJigsawTile);
    const int x0 = (i % kJigsawColumns) * kJigsawTile, y0 = (i / kJigsawColumns) * kJigsawTile;
    for (int y = 0; y < kJigsawTile; y += 7)
      ASSERT_EQ(std::memcmp(piece.pixel(0, y), picture.pixel(x0, y0 + y), kJigsawTile * 4), 0) << y;
  }
}

}  // namespace
}  // namespace content
