// Fonts and text layout.
#include "engine/render/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr const char* kDefaultSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Slack, in pixels, for width and height comparisons, so rounding in summed float advances does
// not push out text that fits exactly.
constexpr float kEpsilon = 1e-3f;

int clampPixelSize(int size) { return std::clamp(size, 1, Font::kMaxPixelSize); }

bool isWhiteSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Characters between which a line may break without a space: Han, kana, Hangul,
// CJK punctuation and full-width forms.
bool isCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Control characters take no room and draw nothing.
bool isZeroWidth(char32_t c) { return c < 0x20 && c != U'\t'; }

// Makes layouts predictable without a font file: at size 10, "ab c" advances 40 pixels and inks
// three 10 x 10 boxes.
class FixedMetricsFont final : public Font {
 public:
  FixedMetricsFont() : Font(true) {}

 protected:
  FontMetrics loadMetrics(int size) override {
    const float s = static_cast<float>(size);
    return {s, 0.0f, s};
  }
  GlyphBitmap loadGlyph(char32_t c, int size) override {
    GlyphBitmap g;
    g.advance = static_cast<float>(size);
    if (isWhiteSpace(c)) return g;
    g.top = size;
    g.width = size;
    g.height = size;
    g.coverage.assign(static_cast<std::size_t>(size) * size, 255);
    return g;
  }
};

class FreeTypeFont final : public Font {
 public:
  ~FreeTypeFont() override {
    // The face goes before the library that owns it, since FT_Done_FreeType also destroys the
    // faces still open. Either handle is null when create() gave up early.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }

  static std::shared_ptr<Font> create(std::vector<std::uint8_t> bytes, int faceIndex,
                                      const std::string& what) {
    // Held by a shared_ptr from the start, so each early return below releases what was already
    // opened through the destructor. The private constructor rules out make_shared.
    std::shared_ptr<FreeTypeFont> font(new FreeTypeFont());
    // Moved in before the face is opened: FT_New_Memory_Face does not copy the buffer, so it has
    // to stay in place until FT_Done_Face.
    font->bytes_ = std::move(bytes);
    if (FT_Init_FreeType(&font->library_) != 0) {
      font->library_ = nullptr;
      logError("Font: cannot start FreeType for " + what);
      return nullptr;
    }
    if (font->bytes_.empty() || faceIndex < 0 ||
        FT_New_Memory_Face(font->library_, font->bytes_.data(),
                           static_cast<FT_Long>(font->bytes_.size()), faceIndex,
                           &font->face_) != 0) {
      font->face_ = nullptr;
      logError("Font: not a readable font: " + what);
      return nullptr;
    }
    if (!FT_IS_SCALABLE(font->face_)) {
      logError("Font: not a scalable font: " + what);
      return nullptr;
    }
    FT_Select_Charmap(font->face_, FT_ENCODING_UNICODE);
    return font;
  }

 protected:
  FontMetrics loadMetrics(int size) override {
    if (!setSize(size)) return {};
    const FT_Size_Metrics& m = face_->size->metrics;
    // FreeType gives these in 1/64 pixel, so an ascender of 832 is 13 pixels. Its descender is
    // negative below the baseline, hence the sign change to fit FontMetrics.
    return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(-m.descender) / 64.0f,
            static_cast<float>(m.height) / 64.0f};
  }

  // Each failure returns what is known so far: an empty glyph if loading fails, or the advance
  // without ink if rendering fails. Layout then still places the character. A code point the face
  // lacks has index 0, which loads the missing-glyph shape.
  GlyphBitmap loadGlyph(char32_t c, int size) override {
    GlyphBitmap g;
    if (!setSize(size)) return g;
    const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(c));
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (isWhiteSpace(c)) return g;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
      return g;
    }
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
    // Scales coverage to 0..255. With 256 grays levels is 255 and bytes are copied; with 17 grays
    // levels is 16 and a value of 8 becomes 8 * 255 / 16 = 127.
    const int levels = std::max(1, static_cast<int>(bm.num_grays) - 1);
    for (int y = 0; y < g.height; ++y) {
      // Rows are stepped by pitch, not width, because FreeType may pad them; coverage is stored
      // tightly packed.
      const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
      for (int x = 0; x < g.width; ++x) {
        g.coverage[static_cast<std::size_t>(y) * g.width + x] =
            static_cast<std::uint8_t>(levels == 255 ? row[x] : row[x] * 255 / levels);
      }
    }
    return g;
  }

 private:
  FreeTypeFont() : Font(false) {}

  // The pixel size is state of the shared face, so both loaders call this first. size_ starts at
  // -1, which no clamped size equals, and changes only on success, so a failed size is tried
  // again.
  bool setSize(int size) {
    if (size == size_) return true;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size)) != 0) return false;
    size_ = size;
    return true;
  }

  std::vector<std::uint8_t> bytes_;  // FreeType reads the face from these
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int size_ = -1;
};

std::string& systemFontPath() {
  static std::string path;
  return path;
}

std::shared_ptr<Font>& systemFontSlot() {
  static std::shared_ptr<Font> font;
  return font;
}

}  // namespace

std::shared_ptr<Font> Font::fromBytes(std::vector<std::uint8_t> bytes, int faceIndex) {
  return FreeTypeFont::create(std::move(bytes), faceIndex, "font bytes");
}

std::shared_ptr<Font> Font::fromFile(const std::string& path, int faceIndex) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logError("Font: cannot open font file " + path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) {
    logError("Font: cannot read font file " + path);
    return nullptr;
  }
  return FreeTypeFont::create(std::move(bytes), faceIndex, path);
}

std::shared_ptr<Font> Font::fixedMetrics() { return std::make_shared<FixedMetricsFont>(); }

void Font::setSystemFontPath(std::string path) {
  systemFontPath() = std::move(path);
  // The next system() call loads again; fonts that callers already hold live on through their own
  // pointers.
  systemFontSlot().reset();
}

std::shared_ptr<Font> Font::system() {
  std::shared_ptr<Font>& slot = systemFontSlot();
  if (slot) return slot;
  const std::string& chosen = systemFontPath();
  if (!chosen.empty()) slot = fromFile(chosen);
  // Skipped when the chosen path is the default one, which has just failed.
  if (!slot && chosen != kDefaultSystemFont) slot = fromFile(kDefaultSystemFont);
  if (!slot) {
    logError("Font: no system font found; text uses the built-in box font");
    // The fallback is stored in the slot too, so later calls neither retry the files nor log
    // again.
    slot = fixedMetrics();
  }
  return slot;
}

FontMetrics Font::metrics(int pixelSize) {
  // Clamped before the lookup, so sizes 0 and 1 share one cache entry.
  pixelSize = clampPixelSize(pixelSize);
  auto it = metrics_.find(pixelSize);
  if (it == metrics_.end()) it = metrics_.emplace(pixelSize, loadMetrics(pixelSize)).first;
  return it->second;
}

const GlyphBitmap& Font::glyph(char32_t c, int pixelSize) {
  pixelSize = clampPixelSize(pixelSize);
  // Covers '\n' as well, which is why a line's newline adds nothing to its width.
  if (isZeroWidth(c)) {
    static const GlyphBitmap kEmpty;
    return kEmpty;
  }
  // A tab shares the space's cache entry and so advances by one space, not to a tab stop.
  if (c == U'\t') c = U' ';
  const auto key = std::make_pair(pixelSize, c);
  auto it = glyphs_.find(key);
  // Map nodes do not move on insertion, so references handed out earlier stay valid as the cache
  // grows.
  if (it == glyphs_.end()) it = glyphs_.emplace(key, loadGlyph(c, pixelSize)).first;
  return it->second;
}

std::vector<float> Font::advances(std::string_view utf8, int pixelSize) {
  std::vector<float> out;
  for (char32_t c : decodeUtf8(utf8)) out.push_back(advance(c, pixelSize));
  return out;
}

float Font::measure(std::string_view utf8, int pixelSize) {
  float widest = 0, x = 0;
  for (char32_t c : decodeUtf8(utf8)) {
    if (c == U'\n') {
      x = 0;
      continue;
    }
    x += advance(c, pixelSize);
    // Trailing spaces count here, unlike in TextLine::width: "ab " in the box font at size 10
    // measures 30, not 20.
    widest = std::max(widest, x);
  }
  return widest;
}

namespace {

// The ranges from breakLines join end to start and cover the whole string, newlines and hanging
// spaces included.
struct LineRange {
  std::size_t first = 0, end = 0;  // [first, end)
};

// Greedy line breaking. Spaces hang at the end of a line and never cause a break.
std::vector<LineRange> breakLines(const std::u32string& s, const std::vector<float>& adv, bool wrap,
                                  float width) {
  std::vector<LineRange> lines;
  const std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t start = 0, i = 0, lastBreak = npos;
  float x = 0;
  bool ink = false;  // a non-space character on the line so far
  while (i < s.size()) {
    const char32_t c = s[i];
    if (c == U'\n') {
      lines.push_back({start, i + 1});
      start = ++i;
      x = 0, ink = false, lastBreak = npos;
      continue;
    }
    if (isWhiteSpace(c)) {
      x += adv[i++];
      // The break falls after the space. Leading spaces record none, so "  abcd" at 10 pixels each
      // in width 45 splits as "  ab" and "cd".
      if (ink) lastBreak = i;
      continue;
    }
    // Must come before the overflow test, so that a break right before this character can be used
    // at once.
    if (i > start && ink && (isCjk(c) || isCjk(s[i - 1]))) lastBreak = i;
    // Requiring i > start leaves at least one character on a line however narrow the width is, so
    // the loop always advances. Example: "ab cde" at 10 pixels each in width 35 overflows at 'c'
    // (30 + 10), goes back to the break at 3 and gives "ab " and "cde".
    if (wrap && i > start && x + adv[i] > width + kEpsilon) {
      const std::size_t at = lastBreak != npos && lastBreak > start ? lastBreak : i;
      lines.push_back({start, at});
      start = i = at;
      x = 0, ink = false, lastBreak = npos;
      continue;
    }
    x += adv[i++];
    if (!isZeroWidth(c)) ink = true;
  }
  // Runs for an empty string or after a final '\n' too, giving an empty last line.
  lines.push_back({start, s.size()});
  return lines;
}

// Lays the string out at one size: break into lines, drop those that do not fit the height, then
// align and place the rest. The vertical mode is a separate parameter because best fit overrides
// the one in the settings.
TextLayout layoutAtSize(Font& font, const std::u32string& s, const TextSettings& st, int size,
                        VerticalOverflow vertical) {
  TextLayout out;
  out.fontSize = clampPixelSize(size);
  out.characterCount = s.size();
  const FontMetrics m = font.metrics(out.fontSize);
  std::vector<float> adv(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) adv[i] = font.advance(s[i], out.fontSize);

  const bool wrap = st.horizontalOverflow == HorizontalOverflow::Wrap;
  std::vector<LineRange> ranges = breakLines(s, adv, wrap, st.width);

  const float pitch = m.lineHeight * std::max(0.0f, st.lineSpacing);
  std::size_t kept = ranges.size();
  if (vertical == VerticalOverflow::Truncate) {
    kept = 0;
    // Counts the lines whose bottom edge is inside the height. With line height and pitch 10 and
    // height 25, bottoms at 10 and 20 pass and 30 does not, so two stay. The rounding matches
    // line.top below, so the test sees the positions really used.
    while (kept < ranges.size() &&
           std::round(static_cast<float>(kept) * pitch) + m.lineHeight <= st.height + kEpsilon) {
      ++kept;
    }
  }
  ranges.resize(kept);
  out.height = kept ? std::round(static_cast<float>(kept - 1) * pitch) + m.lineHeight : 0.0f;

  float top0 = 0;
  switch (st.verticalAlign) {
    case VerticalAlign::Top:
      break;
    case VerticalAlign::Middle:
      // Floored to keep lines on whole pixels. Text taller than the rectangle gives a negative
      // top: height 25 with 30 of text starts at -3.
      top0 = std::floor((st.height - out.height) / 2);
      break;
    case VerticalAlign::Bottom:
      top0 = std::floor(st.height - out.height);
      break;
  }

  bool widthFits = true;
  for (std::size_t li = 0; li < ranges.size(); ++li) {
    const LineRange r = ranges[li];
    TextLine line;
    line.first = r.first;
    line.count = r.end - r.first;
    float x = 0;
    for (std::size_t i = r.first; i < r.end; ++i) {
      x += adv[i];
      // Width ends at the last inked character, so hanging spaces do not shift centred or
      // right-aligned lines, while leading spaces do count.
      if (!isWhiteSpace(s[i]) && !isZeroWidth(s[i])) line.width = x;
    }
    switch (st.horizontalAlign) {
      case HorizontalAlign::Left:
        break;
      case HorizontalAlign::Center:
        line.x = std::floor((st.width - line.width) / 2);
        break;
      case HorizontalAlign::Right:
        line.x = std::floor(st.width - line.width);
        break;
    }
    line.top = top0 + std::round(static_cast<float>(li) * pitch);
    line.height = m.lineHeight;
    line.baseline = line.top + m.ascent;
    out.width = std::max(out.width, line.width);
    if (line.width > st.width + kEpsilon) widthFits = false;
    out.visibleCharacterCount += line.count;

    float pen = line.x;
    for (std::size_t i = r.first; i < r.end; ++i) {
      // The newline belongs to line.count but gets no glyph, so a glyph's position in the list can
      // differ from its index in the string.
      if (s[i] == U'\n') continue;
      const GlyphBitmap& g = font.glyph(s[i], out.fontSize);
      PlacedGlyph p;
      p.character = s[i];
      p.index = i;
      p.line = static_cast<int>(li);
      p.penX = pen;
      p.baseline = line.baseline;
      p.advance = adv[i];
      if (g.width > 0 && g.height > 0) {
        p.x = pen + static_cast<float>(g.left);
        // g.top is measured upwards from the baseline while y runs down, hence the subtraction.
        p.y = line.baseline - static_cast<float>(g.top);
        p.w = static_cast<float>(g.width);
        p.h = static_cast<float>(g.height);
      } else {
        p.x = pen;
        p.y = line.baseline;
      }
      out.glyphs.push_back(p);
      pen += adv[i];
    }
    out.lines.push_back(line);
  }
  // Dropped lines show up as missing characters. An empty last line holds none, so losing it still
  // counts as fitting.
  out.fits = widthFits && out.visibleCharacterCount == out.characterCount;
  return out;
}

}  // namespace

TextLayout layoutText(Font& font, std::string_view utf8, const TextSettings& settings) {
  const std::u32string s = decodeUtf8(utf8);
  if (!settings.bestFit) {
    return layoutAtSize(font, s, settings, settings.fontSize, settings.verticalOverflow);
  }
  const int lo = clampPixelSize(settings.bestFitMin);
  const int hi = std::max(lo, clampPixelSize(settings.bestFitMax));
  // Going down from the largest size makes the first fit the answer. Truncate is forced because
  // under Overflow no line is dropped and text that is too tall would pass.
  for (int size = hi; size >= lo; --size) {
    TextLayout l = layoutAtSize(font, s, settings, size, VerticalOverflow::Truncate);
    if (l.fits) return l;
  }
  // No size fits, so the smallest is laid out again with the caller's own vertical mode.
  return layoutAtSize(font, s, settings, lo, settings.verticalOverflow);
}

}  // namespace engine
