/*
 * Compresses and inflates gzip data held in memory, driving zlib in a loop that feeds input in
 * pieces and grows the output by at most 64 KiB per call. Both directions trim the output to what
 * zlib wrote after each call, and both release the zlib state on success and failure alike.
 */
#include "engine/codec/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {
namespace {

constexpr int kGzipWindow = 15 + 16;  // zlib's window bits plus 16: a gzip wrapper
constexpr std::size_t kChunk = 64 * 1024;

void setErr(std::string* err, std::string text) {
  if (err) *err = std::move(text);
}

// zlib leaves msg null for some errors, and the numeric code is used then.
std::string zMessage(const z_stream& z, int rc) {
  return z.msg ? std::string(z.msg) : "zlib error " + std::to_string(rc);
}

}  // namespace

std::optional<std::string> gzipCompress(std::string_view data, int level, std::string* err) {
  if (level < -1 || level > 9) {
    setErr(err, "gzip: compression level " + std::to_string(level) + " is not -1 to 9");
    return std::nullopt;
  }
  z_stream z{};
  if (int rc = deflateInit2(&z, level, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
      rc != Z_OK) {
    setErr(err, "gzip: " + zMessage(z, rc));
    return std::nullopt;
  }
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  std::size_t left = data.size();
  int rc = Z_OK;
  do {
    // zlib counts input in a uInt, so larger data is fed in pieces. With a 32-bit uInt, 5 GiB goes
    // in as two pieces of 2147483647 bytes and one of 1073741826.
    const uInt feed = static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX / 2));
    if (z.avail_in == 0 && left > 0) {
      z.avail_in = feed;
      left -= feed;
    }
    // Z_FINISH is given once the last piece has been handed over, even while zlib still holds part
    // of it. Empty data gets it on the first call and still yields a valid gzip member.
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    const std::size_t before = out.size();
    out.resize(before + kChunk);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
    z.avail_out = kChunk;
    rc = deflate(&z, flush);
    // Drops the unused tail, so the next chunk is appended directly after the real output.
    out.resize(before + (kChunk - z.avail_out));
    if (rc == Z_STREAM_ERROR) break;
  } while (rc != Z_STREAM_END);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) {
    setErr(err, "gzip: " + zMessage(z, rc));
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> gzipInflate(std::string_view gz, std::size_t maxSize, std::string* err) {
  if (gz.empty()) {
    setErr(err, "gzip: no data");
    return std::nullopt;
  }
  z_stream z{};
  if (int rc = inflateInit2(&z, kGzipWindow); rc != Z_OK) {
    setErr(err, "gzip: " + zMessage(z, rc));
    return std::nullopt;
  }
  std::string out;
  const auto* next = reinterpret_cast<const Bytef*>(gz.data());
  std::size_t left = gz.size();
  // Callers pass the message as a finished string, so zlib's text is copied before inflateEnd
  // releases the state.
  auto fail = [&](std::string text) -> std::optional<std::string> {
    inflateEnd(&z);
    setErr(err, "gzip: " + std::move(text));
    return std::nullopt;
  };
  for (;;) {
    if (z.avail_in == 0 && left > 0) {
      const uInt feed = static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX / 2));
      z.next_in = const_cast<Bytef*>(next);
      z.avail_in = feed;
      next += feed;
      left -= feed;
    }
    int rc;
    if (out.size() < maxSize) {
      // The last chunk shrinks to fit the cap: a limit of 100000 gives 65536 bytes, then 34464,
      // then the probe below.
      const std::size_t room = std::min(kChunk, maxSize - out.size());
      const std::size_t before = out.size();
      out.resize(before + room);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
      z.avail_out = static_cast<uInt>(room);
      rc = inflate(&z, Z_NO_FLUSH);
      out.resize(before + (room - z.avail_out));
    } else {
      // At the cap: one more byte of output means the stream is too large.
      Bytef probe;
      z.next_out = &probe;
      z.avail_out = 1;
      rc = inflate(&z, Z_NO_FLUSH);
      // Output of exactly maxSize is accepted: zlib then only has the trailer to read and leaves
      // the probe byte unwritten.
      if (z.avail_out == 0)
        return fail("inflated size is above the limit of " + std::to_string(maxSize) + " bytes");
    }
    if (rc == Z_STREAM_END) {
      // The stream is complete only when the input ends together with a member.
      if (z.avail_in == 0 && left == 0) break;
      // Another member follows (gzip concatenates them).
      if (int r = inflateReset(&z); r != Z_OK) return fail(zMessage(z, r));
      continue;
    }
    if (rc == Z_BUF_ERROR) {
      // No progress was possible and no input remains, so the member lacks its end.
      if (z.avail_in == 0 && left == 0) return fail("truncated data");
      continue;  // output was full; loop gives more room or probes the cap
    }
    if (rc != Z_OK) return fail(zMessage(z, rc));
  }
  inflateEnd(&z);
  return out;
}

}  // namespace engine
