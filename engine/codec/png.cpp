/*
 * Converts between PNG bytes and RGBA8 images through libpng, entirely in memory, and switches
 * pixels between straight and premultiplied alpha. A PngIo carries the input position or output
 * vector, plus the error texts, between the callbacks and the caller. Decoding checks the
 * signature, then the header and limits, and only then allocates pixels and reads rows straight
 * into them. Each libpng phase runs in a small function that turns an error jump into false, which
 * decodePng and encodePng report through describe.
 */
#include "engine/codec/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// libpng reports errors by longjmp to the setjmp of its png_struct. Every function here
// that calls setjmp (or that libpng may longjmp through, such as the I/O callbacks) holds
// only trivially destructible locals, and the C++ containers live in the callers, outside
// the jumped-over frames.

namespace engine {
namespace {

struct PngIo {
  // Reading
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  // Writing: a C++ container owned by the caller; appended to from the write callback.
  std::vector<std::uint8_t>* out = nullptr;
  char error[200] = {};
  char warning[200] = {};  // the first one; libpng often explains an error in a warning
};

PngIo* ioOf(png_structp png) { return static_cast<PngIo*>(png_get_io_ptr(png)); }

void onError(png_structp png, png_const_charp msg) {
  auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
  // The first message is kept, being the closest to the cause.
  if (io && io->error[0] == '\0') std::snprintf(io->error, sizeof io->error, "%s", msg);
  // libpng requires its error handler not to return, so this jumps back to the setjmp of the phase
  // that is running.
  png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp msg) {
  auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
  if (io && io->warning[0] == '\0') std::snprintf(io->warning, sizeof io->warning, "%s", msg);
}

std::string describe(const char* stage, const PngIo& io) {
  std::string msg = std::string(stage) + ": " + io.error;
  if (io.warning[0] != '\0') msg += std::string(" (") + io.warning + ")";
  return msg;
}

void onRead(png_structp png, png_bytep dst, png_size_t len) {
  PngIo* io = ioOf(png);
  // pos never passes size, so the subtraction cannot wrap, whereas pos + len could.
  if (len > io->size - io->pos) png_error(png, "truncated PNG data");
  std::memcpy(dst, io->data + io->pos, len);
  io->pos += len;
}

void onWrite(png_structp png, png_bytep src, png_size_t len) {
  PngIo* io = ioOf(png);
  bool failed = false;
  // A C++ exception must not travel through libpng's C frames. It is caught here, and png_error is
  // raised only after the handler has ended, so the jump does not leave a live exception behind.
  try {
    io->out->insert(io->out->end(), src, src + len);
  } catch (...) {
    failed = true;
  }
  if (failed) png_error(png, "out of memory while encoding PNG");
}

// Output goes to memory, so there is nothing to flush.
void onFlush(png_structp) {}

// Reads the header and sets up the RGBA8 transforms. Returns false after a libpng error.
bool readHeader(png_structp png, png_infop info, png_uint_32* w, png_uint_32* h,
                std::size_t* rowBytes, int* passes) {
  // An error in any call below returns here a second time with a non-zero value. readRows and
  // writeAll set their own jump point, because this one is dead once the function returns.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  *w = png_get_image_width(png, info);
  *h = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // The transforms bring every colour type to four 8-bit channels. A 2-bit grey image, for
  // example, is expanded to 8 bits, then to RGB, then given alpha 255.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  // colorType is the one from the header, so images with tRNS come here too; libpng adds the
  // filler only to rows that still lack alpha.
  if (!(colorType & PNG_COLOR_MASK_ALPHA)) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  *passes = png_set_interlace_handling(png);
  // Applies the requested transforms to info; before this, png_get_rowbytes would describe the
  // rows as stored in the file.
  png_read_update_info(png, info);
  *rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Reads on to the end chunk, so a file cut off after its pixel data is refused as well.
  png_read_end(png, info);
  return true;
}

bool writeAll(png_structp png, png_infop info, const Image* image, int level, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_compression_level(png, level);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
               static_cast<png_uint_32>(image->height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

void setErr(std::string* err, std::string msg) {
  if (err) *err = std::move(msg);
}

// Owns the libpng read or write structures for the duration of one call.
struct ReadStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Also covers creation that failed halfway, when png or info is still null.
  ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};
struct WriteStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

}  // namespace

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* err,
                               const PngLimits& limits) {
  // The size test comes first because the comparison reads 8 bytes. It consumes nothing: io starts
  // at position 0 and libpng reads the signature again.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    setErr(err, "not a PNG file (bad signature)");
    return std::nullopt;
  }
  PngIo io;
  io.data = bytes.data();
  io.size = bytes.size();
  // Declared after io, so it is destroyed first, while the PngIo that libpng points to still
  // exists.
  ReadStructs s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning);
  if (!s.png || !(s.info = png_create_info_struct(s.png))) {
    setErr(err, "cannot create PNG reader");
    return std::nullopt;
  }
  png_set_read_fn(s.png, &io, onRead);
  // libpng refuses a larger header itself, so the check holds even inside png_read_info.
  const int maxW = limits.maxWidth > 0 ? limits.maxWidth : 1;
  // A limit of zero or less becomes 1, not "unlimited".
  const int maxH = limits.maxHeight > 0 ? limits.maxHeight : 1;
  png_set_user_limits(s.png, static_cast<png_uint_32>(maxW), static_cast<png_uint_32>(maxH));

  png_uint_32 w = 0, h = 0;
  std::size_t rowBytes = 0;
  int passes = 0;
  if (!readHeader(s.png, s.info, &w, &h, &rowBytes, &passes)) {
    setErr(err, describe("PNG header", io));
    return std::nullopt;
  }
  // The product is taken in 64 bits. With the default limits 8192x8192 passes both side checks but
  // has 67108864 pixels, above the 33554432 allowed.
  if (w == 0 || h == 0 || w > static_cast<png_uint_32>(maxW) ||
      h > static_cast<png_uint_32>(maxH) || static_cast<std::uint64_t>(w) * h > limits.maxPixels) {
    setErr(err,
           "PNG dimensions " + std::to_string(w) + "x" + std::to_string(h) + " exceed the limit");
    return std::nullopt;
  }
  // Rows are written into image memory with a stride of w * 4 bytes; a longer row would run into
  // the next one, or past the end for the last.
  if (rowBytes != static_cast<std::size_t>(w) * 4) {
    setErr(err, "PNG row layout is not RGBA8");
    return std::nullopt;
  }
  std::optional<Image> image;
  std::vector<png_bytep> rows;
  try {
    image.emplace(static_cast<int>(w), static_cast<int>(h));
    rows.resize(h);
  } catch (const std::bad_alloc&) {
    setErr(err, "out of memory for a " + std::to_string(w) + "x" + std::to_string(h) + " PNG");
    return std::nullopt;
  }
  // libpng writes through these pointers directly into the image, so neither the image nor rows
  // may be resized until readRows returns.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = image->pixel(0, static_cast<int>(y));
  if (!readRows(s.png, s.info, rows.data())) {
    setErr(err, describe("PNG data", io));
    return std::nullopt;
  }
  return image;
}

std::optional<std::vector<std::uint8_t>> encodePng(const Image& image, int zlibLevel,
                                                   std::string* err) {
  // The row pointers below trust width and height, so the buffer must match them exactly.
  if (image.empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    setErr(err, "cannot encode an empty or inconsistent image");
    return std::nullopt;
  }
  if (zlibLevel < 0 || zlibLevel > 9) {
    setErr(err, "zlib level " + std::to_string(zlibLevel) + " is not in 0..9");
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  std::vector<png_bytep> rows;
  PngIo io;
  io.out = &out;
  try {
    rows.resize(static_cast<std::size_t>(image.height));
    // Only a first guess of a quarter of the raw size; onWrite grows the vector further when
    // needed.
    out.reserve(image.rgba.size() / 4 + 1024);
  } catch (const std::bad_alloc&) {
    setErr(err, "out of memory while encoding PNG");
    return std::nullopt;
  }
  // libpng's interface takes non-const rows but only reads them here.
  for (int y = 0; y < image.height; ++y) rows[y] = const_cast<png_bytep>(image.pixel(0, y));
  WriteStructs s;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning);
  if (!s.png || !(s.info = png_create_info_struct(s.png))) {
    setErr(err, "cannot create PNG writer");
    return std::nullopt;
  }
  png_set_write_fn(s.png, &io, onWrite, onFlush);
  if (!writeAll(s.png, s.info, &image, zlibLevel, rows.data())) {
    setErr(err, describe("PNG encode", io));
    return std::nullopt;
  }
  return out;
}

// Adding 127 before dividing by 255 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
// Alpha 0 needs no special case, as 127 / 255 is 0.
void premultiplyAlpha(Image& image) {
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const unsigned a = image.rgba[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c)
      image.rgba[i + c] = static_cast<std::uint8_t>((image.rgba[i + c] * a + 127) / 255);
  }
}

// Not an exact inverse, since premultiplying loses precision: 100 at alpha 128 gives (25500 + 64)
// / 128 = 199, where the colour may have been 200.
void unpremultiplyAlpha(Image& image) {
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const unsigned a = image.rgba[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) {
      if (a == 0) {
        image.rgba[i + c] = 0;
        continue;
      }
      const unsigned v = (image.rgba[i + c] * 255u + a / 2) / a;
      // A colour above its alpha is not valid premultiplied data: 200 at alpha 100 would give 510,
      // so it is capped.
      image.rgba[i + c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
}

}  // namespace engine
