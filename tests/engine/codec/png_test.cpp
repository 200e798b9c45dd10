/*
 * Checks PNG decoding, encoding and alpha conversion. To cover colour types other than the
 * encoder's own output, the helpers write files with libpng directly: a PngSpec describes the
 * file, pack() lays out its rows, and writeTestPng() turns both into bytes for decodePng(). Other
 * tests start from encodePng() output and cut it, corrupt it or rewrite its header, then look at
 * whether it is refused and with what message. Random images use fixed seeds, so the inputs repeat
 * from run to run.
 */
#include "engine/codec/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <functional>
#include <random>

namespace engine {
namespace {

// ---- Writing test files of any colour type with libpng directly.

struct PngSpec {
  int width = 0, height = 0;
  int colorType = PNG_COLOR_TYPE_RGBA;
  int depth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;  // tRNS for palette images
  bool hasTrnsColor = false;           // tRNS for grey / RGB images
  png_color_16 trnsColor{};
  std::vector<std::vector<png_byte>> rows;  // packed as the file stores them
};

PngSpec specOf(int w, int h, int colorType, int depth, bool interlaced = false) {
  PngSpec s;
  s.width = w;
  s.height = h;
  s.colorType = colorType;
  s.depth = depth;
  s.interlaced = interlaced;
  return s;
}

void appendOut(png_structp png, png_bytep p, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), p, p + n);
}

bool writeSpec(png_structp png, png_infop info, const PngSpec* s, png_bytepp rows) {
  // libpng reports an error by jumping back to this point. The function holds just pointers and
  // references no local object with a destructor, which such a jump would skip; the vectors live
  // in the caller.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, s->width, s->height, s->depth, s->colorType,
               s->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!s->palette.empty())
    png_set_PLTE(png, info, s->palette.data(), static_cast<int>(s->palette.size()));
  // The chunks have to be set before png_write_info, which writes them out. A palette image passes
  // a list of alpha values, a grey or RGB image a single transparent colour.
  if (!s->paletteAlpha.empty())
    png_set_tRNS(png, info, s->paletteAlpha.data(), static_cast<int>(s->paletteAlpha.size()),
                 nullptr);
  if (s->hasTrnsColor) png_set_tRNS(png, info, nullptr, 0, &s->trnsColor);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

std::vector<std::uint8_t> writeTestPng(const PngSpec& s) {
  std::vector<std::uint8_t> out;
  std::vector<png_bytep> rows;
  // The cast is needed because libpng takes row pointers without const.
  for (const auto& r : s.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendOut, nullptr);
  const bool ok = writeSpec(png, info, &s, rows.data());
  // Reached after failure as well as success, because writeSpec turns the error jump into a return
  // value.
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(ok);
  return out;
}

// Packs samples (one per channel per pixel, row-major) into PNG rows of `depth` bits.
std::vector<std::vector<png_byte>> pack(int w, int h, int channels, int depth,
                                        const std::vector<unsigned>& samples) {
  std::vector<std::vector<png_byte>> rows(h);
  for (int y = 0; y < h; ++y) {
    auto& row = rows[y];
    // Rounds the row up to whole bytes: three 4-bit samples take (12 + 7) / 8 = 2. The zero fill
    // matters, since samples below 8 bits are merged in with OR.
    row.assign((static_cast<std::size_t>(w) * channels * depth + 7) / 8, 0);
    for (int i = 0; i < w * channels; ++i) {
      const unsigned v = samples[static_cast<std::size_t>(y) * w * channels + i];
      if (depth == 16) {
        // PNG stores 16-bit samples with the high byte first.
        row[2 * i] = static_cast<png_byte>(v >> 8);
        row[2 * i + 1] = static_cast<png_byte>(v);
      } else if (depth == 8) {
        row[i] = static_cast<png_byte>(v);
      } else {
        const int bit = i * depth;
        // The leftmost sample goes into the highest bits. With depth 4, the samples 2, 0, 1 are
        // shifted by 4, 0 and 4, which gives the bytes 0x20 and 0x10.
        row[bit / 8] |= static_cast<png_byte>(v << (8 - depth - bit % 8));
      }
    }
  }
  return rows;
}

// px lists the pixels row by row and must not hold more than w * h of them, since the copy does
// not check the bounds.
Image imageOf(int w, int h, const std::vector<std::array<std::uint8_t, 4>>& px) {
  Image img(w, h);
  for (std::size_t i = 0; i < px.size(); ++i)
    std::copy(px[i].begin(), px[i].end(), img.rgba.begin() + 4 * i);
  return img;
}

Image randomImage(int w, int h, unsigned seed) {
  Image img(w, h);
  std::mt19937 rng(seed);
  for (auto& b : img.rgba) b = static_cast<std::uint8_t>(rng());
  return img;
}

// ---- Tests

TEST(Png, EncodeDecodeRoundTripIsExact) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 5}, {64, 17}}) {
    Image img = randomImage(w, h, 7 + w);
    img.pixel(0, 0)[3] = 0;  // fully transparent colour survives straight alpha
    for (int level : {0, 6, 9}) {
      std::string err;
      const auto bytes = encodePng(img, level, &err);
      ASSERT_TRUE(bytes) << err;
      const auto back = decodePng(*bytes, &err);
      ASSERT_TRUE(back) << err;
      EXPECT_EQ(*back, img) << w << "x" << h << " level " << level;
    }
  }
}

TEST(Png, EncodeRefusesBadInput) {
  std::string err;
  EXPECT_FALSE(encodePng(Image(), 6, &err));
  Image broken(4, 4);
  // A 4 x 4 image needs 64 bytes; with 10 the encoder would read past the end if it relied on the
  // dimensions.
  broken.rgba.resize(10);
  EXPECT_FALSE(encodePng(broken, 6, &err));
  // Levels 0 and 9 are accepted in the test above, so 10 and -1 are the nearest values outside the
  // range.
  EXPECT_FALSE(encodePng(Image(2, 2), 10, &err));
  EXPECT_FALSE(encodePng(Image(2, 2), -1, &err));
  EXPECT_FALSE(err.empty());
}

TEST(Png, EveryColourTypeDecodesToRgba8) {
  struct Case {
    const char* name;
    PngSpec spec;
    Image expected;
  };
  std::vector<Case> cases;
  {  // grey, 1 bit
    PngSpec s = specOf(3, 2, PNG_COLOR_TYPE_GRAY, 1);
    // One-bit samples have to be scaled to the full range, 1 to 255 and not to 1.
    s.rows = pack(3, 2, 1, 1, {1, 0, 1, 0, 0, 1});
    const std::array<std::uint8_t, 4> W{255, 255, 255, 255}, B{0, 0, 0, 255};
    cases.push_back({"grey1", s, imageOf(3, 2, {W, B, W, B, B, W})});
  }
  {  // grey 8 with a transparent grey value
    PngSpec s = specOf(2, 1, PNG_COLOR_TYPE_GRAY, 8);
    s.hasTrnsColor = true;
    // The pixel that equals 40 gets alpha 0 but keeps its grey value, and 41 stays opaque.
    s.trnsColor.gray = 40;
    s.rows = pack(2, 1, 1, 8, {40, 41});
    cases.push_back({"grey8+tRNS", s, imageOf(2, 1, {{{40, 40, 40, 0}}, {{41, 41, 41, 255}}})});
  }
  {  // grey + alpha, 16 bit (x * 257 reduces to x exactly)
    PngSpec s = specOf(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16);
    // Multiplying by 257 repeats the byte: 10 * 257 = 0x0A0A, so dropping the low byte and
    // rounding both give 10.
    s.rows = pack(2, 1, 2, 16, {10 * 257, 200 * 257, 255 * 257, 0});
    cases.push_back({"greyA16", s, imageOf(2, 1, {{{10, 10, 10, 200}}, {{255, 255, 255, 0}}})});
  }
  {  // RGB 8
    PngSpec s = specOf(2, 1, PNG_COLOR_TYPE_RGB, 8);
    s.rows = pack(2, 1, 3, 8, {1, 2, 3, 250, 251, 252});
    cases.push_back({"rgb8", s, imageOf(2, 1, {{{1, 2, 3, 255}}, {{250, 251, 252, 255}}})});
  }
  {  // RGB 16 with a transparent colour
    PngSpec s = specOf(2, 1, PNG_COLOR_TYPE_RGB, 16);
    s.hasTrnsColor = true;
    // The transparent colour is given at the file's own depth of 16 bits, so it needs the same
    // factor as the samples.
    s.trnsColor.red = 1 * 257;
    s.trnsColor.green = 2 * 257;
    s.trnsColor.blue = 3 * 257;
    s.rows = pack(2, 1, 3, 16, {1 * 257, 2 * 257, 3 * 257, 9 * 257, 8 * 257, 7 * 257});
    cases.push_back({"rgb16+tRNS", s, imageOf(2, 1, {{{1, 2, 3, 0}}, {{9, 8, 7, 255}}})});
  }
  {  // palette, 4 bit, with per-entry alpha for the first two entries only
    PngSpec s = specOf(3, 1, PNG_COLOR_TYPE_PALETTE, 4);
    s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Shorter than the palette: entry 2 has no alpha of its own and decodes as opaque blue.
    s.paletteAlpha = {128, 0};
    s.rows = pack(3, 1, 1, 4, {2, 0, 1});
    cases.push_back({"palette4+tRNS", s,
                     imageOf(3, 1, {{{0, 0, 255, 255}}, {{255, 0, 0, 128}}, {{0, 255, 0, 0}}})});
  }
  {  // RGBA 8, interlaced
    Image img = randomImage(9, 7, 3);
    PngSpec s = specOf(9, 7, PNG_COLOR_TYPE_RGBA, 8, true);
    // The rows are complete and in normal order; png_write_image makes the interlace passes
    // itself.
    s.rows = pack(9, 7, 4, 8, std::vector<unsigned>(img.rgba.begin(), img.rgba.end()));
    cases.push_back({"rgba8 interlaced", s, img});
  }
  {  // RGBA 16
    PngSpec s = specOf(1, 1, PNG_COLOR_TYPE_RGBA, 16);
    s.rows = pack(1, 1, 4, 16, {0, 65535, 100 * 257, 7 * 257});
    cases.push_back({"rgba16", s, imageOf(1, 1, {{{0, 255, 100, 7}}})});
  }
  for (const Case& c : cases) {
    const auto bytes = writeTestPng(c.spec);
    std::string err;
    const auto img = decodePng(bytes, &err);
    ASSERT_TRUE(img) << c.name << ": " << err;
    EXPECT_EQ(*img, c.expected) << c.name;
  }
}

TEST(Png, TruncatedAtEveryLengthIsRefused) {
  const auto bytes = encodePng(randomImage(12, 9, 11));
  ASSERT_TRUE(bytes);
  // Runs up to one byte short of the full size, so a file that lacks just the last byte of its
  // closing chunk is refused too.
  for (std::size_t n = 0; n < bytes->size(); ++n) {
    std::string err;
    EXPECT_FALSE(decodePng(std::span(bytes->data(), n), &err)) << n;
    EXPECT_FALSE(err.empty()) << n;
  }
}

TEST(Png, GarbageAndCorruptionNeverCrash) {
  std::mt19937 rng(5);
  std::vector<std::uint8_t> garbage(4096);
  for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());
  std::string err;
  EXPECT_FALSE(decodePng(garbage, &err));
  EXPECT_FALSE(decodePng({}, &err));
  const std::string text = "just a text file\n";
  EXPECT_FALSE(
      decodePng(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));

  // A valid signature followed by garbage.
  auto fake = *encodePng(randomImage(2, 2, 1));
  // Leaves the 8 signature bytes in place, so the decoder gets past its first test and has to cope
  // with a nonsense chunk. The file must be at least 8 + 64 = 72 bytes long for this copy.
  std::copy(garbage.begin(), garbage.begin() + 64, fake.begin() + 8);
  EXPECT_FALSE(decodePng(fake, &err));

  // Flipping any single byte either still decodes or is refused; nothing crashes.
  const auto good = *encodePng(randomImage(6, 6, 2));
  int refused = 0;
  for (std::size_t i = 0; i < good.size(); ++i) {
    auto bad = good;
    // XOR with a non-zero value changes the byte whatever it was, so no round tests the unaltered
    // file by accident.
    bad[i] ^= 0x5A;
    const auto img = decodePng(bad);
    if (img) {
      // A changed file that still decodes must have a buffer that matches the dimensions it
      // reports, or later pixel access would run out of bounds.
      EXPECT_EQ(img->rgba.size(), static_cast<std::size_t>(img->width) * img->height * 4);
    } else {
      ++refused;
    }
  }
  EXPECT_GT(refused, static_cast<int>(good.size()) / 2);  // CRCs catch most flips
}

// A PNG whose header claims w x h pixels, followed by a tiny IDAT and IEND.
std::vector<std::uint8_t> pngClaiming(std::uint32_t w, std::uint32_t h) {
  auto bytes = *encodePng(randomImage(1, 1, 0));
  // IHDR data starts after the signature (8), length (4) and type (4).
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    // Writes the highest byte first, as PNG integers require: the shifts are 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  put32(16, w);
  put32(20, h);
  // The checksum covers 4 type bytes and 13 data bytes, 17 from offset 12, and is stored right
  // after them at 12 + 17 = 29. It has to be computed after the new sizes are in place; with the
  // old one the file would be refused as corrupt before its dimensions mattered.
  put32(29, static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17)));  // type + data
  return bytes;
}

TEST(Png, OversizeDimensionsRefusedBeforeDecoding) {
  struct Case {
    std::uint32_t w, h;
    PngLimits limits;
  };
  // Each case breaks a limit on its own terms: 65 x 10 is just 650 pixels, far below 1 << 20, but
  // too wide, while 100 x 100 fits both sides and exceeds 5000 pixels.
  const std::vector<Case> cases = {
      {100000, 1, {}},                 // over the default width
      {1, 9000, {}},                   // over the default height
      {8000, 8000, {}},                // each side fine, total over the pixel cap
      {0x7FFFFFFF, 0x7FFFFFFF, {}},    // the largest a PNG header allows
      {65, 10, {64, 64, 1u << 20}},    // caller's own width limit
      {100, 100, {1000, 1000, 5000}},  // caller's own pixel cap
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(decodePng(pngClaiming(c.w, c.h), &err, c.limits)) << c.w << "x" << c.h;
    // The message shows that the size check refused the file, and not the pixel data, which is far
    // too short for the claimed size.
    EXPECT_NE(err.find("limit"), std::string::npos) << err;
  }
  // A real image just inside the caller's limits still decodes.
  const auto ok = encodePng(randomImage(64, 10, 4));
  EXPECT_TRUE(decodePng(*ok, nullptr, {64, 10, 640}));
  // 64 * 10 = 640 pixels, so a cap of 640 still passes and 639 is one too few.
  EXPECT_FALSE(decodePng(*ok, nullptr, {64, 10, 639}));
}

TEST(Png, PremultiplyIsExactAtAlphaZeroAndOpaque) {
  Image img = imageOf(
      4, 1,
      {{{200, 100, 50, 255}}, {{200, 100, 50, 0}}, {{255, 255, 255, 128}}, {{10, 20, 30, 1}}});
  // Colour is scaled by alpha / 255 and rounded: 255 at alpha 128 gives 128, and 30 at alpha 1
  // gives 0.12, hence 0.
  premultiplyAlpha(img);
  EXPECT_EQ(
      img,
      imageOf(4, 1,
              {{{200, 100, 50, 255}}, {{0, 0, 0, 0}}, {{128, 128, 128, 128}}, {{0, 0, 0, 1}}}));
  // Colour that was rounded to 0 cannot be recovered, so the pixels with alpha 0 and 1 stay black,
  // while 128 at alpha 128 returns to 255.
  unpremultiplyAlpha(img);
  EXPECT_EQ(
      img,
      imageOf(4, 1,
              {{{200, 100, 50, 255}}, {{0, 0, 0, 0}}, {{255, 255, 255, 128}}, {{0, 0, 0, 1}}}));
  // Premultiplied colour above alpha is clamped instead of wrapping.
  Image over = imageOf(1, 1, {{{200, 10, 0, 100}}});
  unpremultiplyAlpha(over);
  // 200 * 255 / 100 is 510 and is held at 255, where a plain byte cast would give 254. 10 * 255 /
  // 100 is 25.5 and rounds up to 26.
  EXPECT_EQ(over, imageOf(1, 1, {{{255, 26, 0, 100}}}));
  // Straight -> premultiplied -> straight stays within rounding for every alpha.
  for (int a = 1; a < 256; ++a) {
    Image px = imageOf(1, 1, {{{255, 128, 7, static_cast<std::uint8_t>(a)}}});
    premultiplyAlpha(px);
    unpremultiplyAlpha(px);
    // 255 becomes a when premultiplied and a * 255 / a on the way back, so full colour is restored
    // exactly at each alpha.
    EXPECT_EQ(px.pixel(0, 0)[0], 255) << a;
    // Rounding loses up to half a step, and dividing by alpha enlarges that by 255 / a, so the
    // tolerance shrinks as alpha grows. At alpha 1, 128 becomes 1 and returns as 255, which is 127
    // off and still within 255.
    EXPECT_NEAR(px.pixel(0, 0)[1], 128, 255.0 / a) << a;
  }
}

}  // namespace
}  // namespace engine
