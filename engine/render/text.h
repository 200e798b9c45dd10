#pragma once
// Text: fonts (FreeType, or a built-in fixed-metrics box font for tests), UTF-8 layout
// of a string in a rectangle (wrapping, alignment, overflow, best fit), measuring, and
// drawing laid-out text into a premultiplied RGBA8 image.
//
// Coordinates: pixels, origin at the top-left corner of the text rectangle, x to the
// right, y down. A glyph's baseline is a y value in the same space.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/utf8.h"  // decodeUtf8
#include "engine/render/material.h"
#include "engine/render/raster.h"  // Affine2D

namespace engine {

// Vertical metrics of a font at one pixel size.
struct FontMetrics {
  float ascent = 0;      // baseline below the line top
  float descent = 0;     // ink below the baseline (positive)
  float lineHeight = 0;  // distance between baselines at line spacing 1
};

// One glyph at one pixel size: its advance and its 8-bit coverage mask (0 = none,
// 255 = full), placed relative to the pen on the baseline.
struct GlyphBitmap {
  float advance = 0;
  int left = 0;   // mask's left edge right of the pen
  int top = 0;    // mask's top edge above the baseline
  int width = 0;  // mask size in pixels; 0 for glyphs without ink (space)
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width * height, rows top to bottom
};

// A font face. Glyphs are cached per pixel size (main thread only).
class Font {
 public:
  virtual ~Font() = default;

  // A FreeType face from a font file (TrueType, OpenType, collections by face index),
  // or nullptr with an error log line when it cannot be read.
  static std::shared_ptr<Font> fromFile(const std::string& path, int faceIndex = 0);
  static std::shared_ptr<Font> fromBytes(std::vector<std::uint8_t> bytes, int faceIndex = 0);
  // The built-in fixed-metrics font: at pixel size S every character advances S and,
  // except white space, inks a full S x S box standing on the baseline; ascent and
  // line height are S, descent 0. Needs no font file.
  static std::shared_ptr<Font> fixedMetrics();

  // The CJK-capable system font, loaded once: the path set by setSystemFontPath, else
  // the installed WenQuanYi Micro Hei. When neither loads, logs an error once and
  // returns the fixed-metrics font, so text still lays out. Never nullptr.
  static std::shared_ptr<Font> system();
  // Sets the path system() tries first; forgets the loaded system font.
  static void setSystemFontPath(std::string path);

  // Pixel sizes are clamped to [1, kMaxPixelSize].
  static constexpr int kMaxPixelSize = 1024;

  FontMetrics metrics(int pixelSize);
  // The glyph of code point `c` at `pixelSize` (the font's missing-glyph shape when it
  // has none). The reference stays valid while the font lives.
  const GlyphBitmap& glyph(char32_t c, int pixelSize);
  float advance(char32_t c, int pixelSize) { return glyph(c, pixelSize).advance; }
  // The advance of every code point of a UTF-8 string, in order ('\n' advances 0).
  std::vector<float> advances(std::string_view utf8, int pixelSize);
  // The width of the widest line of a UTF-8 string ('\n' separates lines), no wrapping.
  float measure(std::string_view utf8, int pixelSize);

  bool isFixedMetrics() const { return fixedMetrics_; }

 protected:
  explicit Font(bool fixedMetrics) : fixedMetrics_(fixedMetrics) {}
  virtual FontMetrics loadMetrics(int pixelSize) = 0;
  virtual GlyphBitmap loadGlyph(char32_t c, int pixelSize) = 0;

 private:
  bool fixedMetrics_;
  std::map<int, FontMetrics> metrics_;
  std::map<std::pair<int, char32_t>, GlyphBitmap> glyphs_;
};

using FontPtr = std::shared_ptr<Font>;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };
// Wrap: lines break to fit the width. Overflow: lines break only at '\n'.
enum class HorizontalOverflow { Wrap, Overflow };
// Truncate: lines that do not fit the height entirely are dropped. Overflow: kept.
enum class VerticalOverflow { Truncate, Overflow };

struct TextSettings {
  float width = 0;  // the text rectangle
  float height = 0;
  int fontSize = 14;
  float lineSpacing = 1.0f;  // baseline distance = font line height * lineSpacing (>= 0)
  HorizontalAlign horizontalAlign = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Top;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  // Best fit: the largest size from bestFitMax down to bestFitMin at which every
  // character is visible with the lines kept inside the rectangle (vertical overflow
  // counts as truncate while fitting); bestFitMin when no size fits.
  bool bestFit = false;
  int bestFitMin = 10;
  int bestFitMax = 40;
};

// One character placed by the layout.
struct PlacedGlyph {
  char32_t character = 0;
  std::size_t index = 0;  // code point index in the string
  int line = 0;           // index into TextLayout::lines
  float penX = 0;         // pen position on the baseline
  float baseline = 0;
  float advance = 0;
  float x = 0, y = 0, w = 0, h = 0;  // ink rectangle (empty for white space)
};

struct TextLine {
  std::size_t first = 0;  // code point range [first, first + count), incl. its '\n'
  std::size_t count = 0;
  float x = 0;       // left edge after alignment
  float width = 0;   // advances without trailing white space
  float top = 0;     // line box: [top, top + height)
  float height = 0;  // font line height
  float baseline = 0;
};

struct TextLayout {
  int fontSize = 0;                       // the size used (the chosen one under best fit)
  std::vector<PlacedGlyph> glyphs;        // visible characters except '\n', string order
  std::vector<TextLine> lines;            // visible lines, top to bottom
  std::size_t characterCount = 0;         // code points in the string
  std::size_t visibleCharacterCount = 0;  // code points on visible lines
  float width = 0;                        // widest visible line
  float height = 0;                       // from the first line's top to the last's bottom
  // Every character visible and no visible line wider than the rectangle.
  bool fits = false;
};

// Lays out a UTF-8 string. White space never wraps on its own: spaces at a break stay
// at the end of the line and do not count towards its width. Lines break after spaces,
// on either side of a CJK character, and inside a word longer than the line.
TextLayout layoutText(Font& font, std::string_view utf8, const TextSettings& settings);

// Draws laid-out text into a premultiplied image, source-over, anti-aliased: text
// rectangle coordinates map to image pixels through `toImage` (the compositor's
// transform). `color` is straight
// alpha. Glyph masks come from `font` at layout.fontSize (use the font of the layout).
void drawText(Image& target, Font& font, const TextLayout& layout, const Affine2D& toImage,
              Color color);
// The same with the glyph masks looked up beforehand (masks[i] for layout.glyphs[i], null
// for none), limited to `clip` (image pixels). It touches neither the font nor pixels
// outside `clip`, so threads may draw disjoint parts of one image at once; drawing an
// area in parts gives the same pixels as drawing it whole.
void drawText(Image& target, const std::vector<const GlyphBitmap*>& masks, const TextLayout& layout,
              const Affine2D& toImage, Color color, const RectI& clip);

}  // namespace engine
