// Software compositor. Drawing is split in two passes per destination row, as in most
// software compositors: the covered span of the row is found exactly (integer maths on
// 16.16 fixed-point source coordinates), the source is fetched into a row buffer
// (bilinear or nearest; integer translations read the source row directly), and one
// row blend does tint and source-over. The row blends have SSE2 and AVX2 versions
// chosen at run time; they skip transparent blocks and copy opaque ones.
#include "engine/render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ENGINE_RASTER_X86 1
#endif

namespace engine {

// ---------------------------------------------------------------------------------------
// Affine2D

Affine2D Affine2D::rotation(double radians) {
  // Snap quarter turns so that they map pixels exactly.
  double s = std::sin(radians), c = std::cos(radians);
  const double q = radians / (std::numbers::pi / 2);
  if (std::abs(q - std::round(q)) < 1e-12) {
    switch (((static_cast<long long>(std::llround(q)) % 4) + 4) % 4) {
      case 0:
        s = 0, c = 1;
        break;
      case 1:
        s = 1, c = 0;
        break;
      case 2:
        s = 0, c = -1;
        break;
      default:
        s = -1, c = 0;
        break;
    }
  }
  return {c, s, -s, c, 0, 0};
}

Affine2D Affine2D::operator*(const Affine2D& r) const {
  return {a * r.a + c * r.b, b * r.a + d * r.b,        a * r.c + c * r.d,
          b * r.c + d * r.d, a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
}

void Affine2D::apply(double x, double y, double* ox, double* oy) const {
  *ox = a * x + c * y + tx;
  *oy = b * x + d * y + ty;
}

std::optional<Affine2D> Affine2D::inverted() const {
  const double det = a * d - b * c;
  if (!std::isfinite(det) || det == 0) return std::nullopt;
  const double id = 1.0 / det;
  Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  for (double v : {r.a, r.b, r.c, r.d, r.tx, r.ty})
    if (!std::isfinite(v)) return std::nullopt;
  return r;
}

ColorMatrix ColorMatrix::operator*(const ColorMatrix& r) const {
  ColorMatrix out;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 5; ++j) {
      float v = j == 4 ? m[i * 5 + 4] : 0.0f;
      for (int k = 0; k < 4; ++k) v += m[i * 5 + k] * r.m[k * 5 + j];
      out.m[i * 5 + j] = v;
    }
  }
  return out;
}

namespace {

// ---------------------------------------------------------------------------------------
// Pixel maths. x / 255 rounded, exact for x in 0..255*255.

inline std::uint32_t div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline std::uint32_t load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline void store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// One pixel of tint (optional) then source-over, the reference for the vector kernels.
inline void overPixel(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* tint) {
  std::uint32_t px[4] = {s[0], s[1], s[2], s[3]};
  if (tint)
    for (int k = 0; k < 4; ++k) px[k] = div255(px[k] * tint[k]);
  const std::uint32_t ia = 255 - px[3];
  for (int k = 0; k < 4; ++k)
    d[k] = static_cast<std::uint8_t>(std::min(255u, px[k] + div255(d[k] * ia)));
}

void overRowScalar(std::uint8_t* d, const std::uint8_t* s, int n, const std::uint8_t* tint) {
  for (int i = 0; i < n; ++i, d += 4, s += 4) {
    const std::uint32_t sv = load32(s);
    if (!tint) {
      if (sv == 0) continue;
      if ((sv >> 24) == 255) {
        store32(d, sv);
        continue;
      }
    }
    overPixel(d, s, tint);
  }
}

#ifdef ENGINE_RASTER_X86

template <bool kTint>
void overRowSse2(std::uint8_t* d, const std::uint8_t* s, int n, const std::uint8_t* tint) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi32(-1);
  const __m128i c80 = _mm_set1_epi16(0x80), c101 = _mm_set1_epi16(0x101);
  __m128i t16 = zero;
  if constexpr (kTint)
    t16 = _mm_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    if constexpr (kTint) {
      __m128i lo = _mm_unpacklo_epi8(sv, zero), hi = _mm_unpackhi_epi8(sv, zero);
      lo = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(lo, t16), c80), c101);
      hi = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(hi, t16), c80), c101);
      sv = _mm_packus_epi16(lo, hi);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(sv, zero)) == 0xFFFF) continue;
    __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(sv, ones)) & 0x8888) == 0x8888) {
      _mm_storeu_si128(dp, sv);
      continue;
    }
    const __m128i dv = _mm_loadu_si128(dp);
    const __m128i na = _mm_xor_si128(sv, ones);
    __m128i alo = _mm_unpacklo_epi8(na, zero), ahi = _mm_unpackhi_epi8(na, zero);
    alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(alo, 0xFF), 0xFF);
    ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ahi, 0xFF), 0xFF);
    __m128i dlo = _mm_unpacklo_epi8(dv, zero), dhi = _mm_unpackhi_epi8(dv, zero);
    dlo = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(dlo, alo), c80), c101);
    dhi = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(dhi, ahi), c80), c101);
    _mm_storeu_si128(dp, _mm_adds_epu8(sv, _mm_packus_epi16(dlo, dhi)));
  }
  overRowScalar(d + 4 * i, s + 4 * i, n - i, kTint ? tint : nullptr);
}

template <bool kTint>
__attribute__((target("avx2"))) void overRowAvx2(std::uint8_t* d, const std::uint8_t* s, int n,
                                                 const std::uint8_t* tint) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi32(-1);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i c80 = _mm256_set1_epi16(0x80), c101 = _mm256_set1_epi16(0x101);
  // Spreads the alpha byte of each pixel over that pixel's four 16-bit lanes.
  const __m256i shLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3,
                                        -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i shHi =
      _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                       -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  __m256i t16 = zero;
  if constexpr (kTint)
    t16 = _mm256_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3],
                            tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
    if constexpr (kTint) {
      __m256i lo = _mm256_unpacklo_epi8(sv, zero), hi = _mm256_unpackhi_epi8(sv, zero);
      lo = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(lo, t16), c80), c101);
      hi = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(hi, t16), c80), c101);
      sv = _mm256_packus_epi16(lo, hi);
    }
    if (_mm256_testz_si256(sv, sv)) continue;
    __m256i* dp = reinterpret_cast<__m256i*>(d + 4 * i);
    if (_mm256_testc_si256(sv, alpha)) {
      _mm256_storeu_si256(dp, sv);
      continue;
    }
    const __m256i dv = _mm256_loadu_si256(dp);
    const __m256i na = _mm256_xor_si256(sv, ones);
    const __m256i alo = _mm256_shuffle_epi8(na, shLo), ahi = _mm256_shuffle_epi8(na, shHi);
    __m256i dlo = _mm256_unpacklo_epi8(dv, zero), dhi = _mm256_unpackhi_epi8(dv, zero);
    dlo = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(dlo, alo), c80), c101);
    dhi = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(dhi, ahi), c80), c101);
    _mm256_storeu_si256(dp, _mm256_adds_epu8(sv, _mm256_packus_epi16(dlo, dhi)));
  }
  overRowSse2<kTint>(d + 4 * i, s + 4 * i, n - i, tint);
}

#endif  // ENGINE_RASTER_X86

using OverRowFn = void (*)(std::uint8_t*, const std::uint8_t*, int, const std::uint8_t*);

struct Kernels {
  OverRowFn over = overRowScalar;
  OverRowFn overTint = overRowScalar;
  Kernels() {
#ifdef ENGINE_RASTER_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
      over = overRowAvx2<false>;
      overTint = overRowAvx2<true>;
    } else {
      over = overRowSse2<false>;
      overTint = overRowSse2<true>;
    }
#endif
  }
};

const Kernels& kernels() {
  static const Kernels k;
  return k;
}

// Tint (nullptr for none) and source-over of n pixels.
inline void blendRow(std::uint8_t* d, const std::uint8_t* s, int n, const std::uint8_t* tint) {
  if (n <= 0) return;
  if (tint)
    kernels().overTint(d, s, n, tint);
  else
    kernels().over(d, s, n, nullptr);
}

// ---------------------------------------------------------------------------------------
// Bilinear sampling with 7-bit weights: the four taps weighted (128-fx)(128-fy),
// fx(128-fy), (128-fx)fy and fx*fy, summed and divided by 2^14 (truncating, like the
// usual fixed-point compositors, which keeps premultiplied colour <= alpha).

constexpr int kWeightBits = 7;
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;

inline std::uint64_t spread(std::uint32_t p) {  // bytes 0 and 2 -> bits 0 and 32
  const std::uint64_t x = p & 0x00FF00FFu;
  return (x | (x << 16)) & 0x000000FF000000FFull;
}

inline std::uint32_t bilerpScalar(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl,
                                  std::uint32_t br, std::uint32_t fx, std::uint32_t fy) {
  const std::uint64_t w11 = fx * fy, w10 = fx * (kWeightOne - fy), w01 = (kWeightOne - fx) * fy;
  const std::uint64_t w00 = kWeightOne * kWeightOne - w11 - w10 - w01;
  const std::uint64_t rb =
      spread(tl) * w00 + spread(tr) * w10 + spread(bl) * w01 + spread(br) * w11;
  const std::uint64_t ga =
      spread(tl >> 8) * w00 + spread(tr >> 8) * w10 + spread(bl >> 8) * w01 + spread(br >> 8) * w11;
  const std::uint32_t r = (rb >> 14) & 0xFF, b = (rb >> 46) & 0xFF;
  const std::uint32_t g = (ga >> 14) & 0xFF, a = (ga >> 46) & 0xFF;
  return r | (g << 8) | (b << 16) | (a << 24);
}

#ifdef ENGINE_RASTER_X86
// The same with SSE2: `top` and `bottom` hold the left and right taps of each row.
inline std::uint32_t bilerpSse2(__m128i top, __m128i bottom, std::uint32_t fx, std::uint32_t fy) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i t = _mm_unpacklo_epi8(top, zero), b = _mm_unpacklo_epi8(bottom, zero);
  __m128i v = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(kWeightOne - fy))),
                            _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(fy))));
  v = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));  // left/right pairs per channel
  __m128i r = _mm_madd_epi16(v, _mm_set1_epi32(static_cast<int>((fx << 16) | (kWeightOne - fx))));
  r = _mm_srli_epi32(r, 14);
  r = _mm_packs_epi32(r, r);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
}
#endif

struct SourceView {
  const std::uint8_t* base;  // top-left pixel of the source rectangle
  std::size_t stride;        // bytes per page row
  int w, h;
  std::uint32_t at(int x, int y) const {  // transparent outside
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return load32(base + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4);
  }
};

// Fetches n bilinear samples starting at fixed-point (u, v) (already shifted by half a
// pixel), stepping (du, dv). `checked` reads out-of-range taps as transparent; otherwise
// every tap must be inside.
void fetchBilinear(std::uint32_t* out, const SourceView& src, std::int64_t u, std::int64_t v,
                   std::int64_t du, std::int64_t dv, int n, bool checked) {
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    const int x = static_cast<int>(u >> 16), y = static_cast<int>(v >> 16);
    const std::uint32_t fx = static_cast<std::uint32_t>(u >> (16 - kWeightBits)) & (kWeightOne - 1);
    const std::uint32_t fy = static_cast<std::uint32_t>(v >> (16 - kWeightBits)) & (kWeightOne - 1);
    if (checked) {
      out[i] = bilerpScalar(src.at(x, y), src.at(x + 1, y), src.at(x, y + 1), src.at(x + 1, y + 1),
                            fx, fy);
      continue;
    }
    const std::uint8_t* p =
        src.base + static_cast<std::size_t>(y) * src.stride + static_cast<std::size_t>(x) * 4;
#ifdef ENGINE_RASTER_X86
    out[i] = bilerpSse2(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + src.stride)), fx, fy);
#else
    out[i] = bilerpScalar(load32(p), load32(p + 4), load32(p + src.stride),
                          load32(p + src.stride + 4), fx, fy);
#endif
  }
}

#ifdef ENGINE_RASTER_X86
// Bilinear samples along a destination row of constant source v (scaling and
// translation, no rotation or shear): the two source rows are blended once into 16-bit
// sums, then each sample interpolates two neighbouring sums. Same maths as
// fetchBilinear; the outer span keeps every tap in [-1, w] x [-1, h].
void fetchBilinearAxisAligned(std::uint32_t* out, const SourceView& src, std::int64_t u,
                              std::int64_t v, std::int64_t du, int n) {
  const int y = static_cast<int>(v >> 16);
  const std::uint32_t fy = static_cast<std::uint32_t>(v >> (16 - kWeightBits)) & (kWeightOne - 1);
  const std::int64_t uLast = u + du * (n - 1);
  const int k0 = static_cast<int>(std::min(u, uLast) >> 16);
  const int k1 = static_cast<int>(std::max(u, uLast) >> 16) + 1;
  const int count = k1 - k0 + 1;
  thread_local std::vector<std::uint16_t> sumsBuf;
  if (sumsBuf.size() < static_cast<std::size_t>(count) * 4)
    sumsBuf.resize(static_cast<std::size_t>(count) * 4);
  std::uint16_t* sums = sumsBuf.data();

  auto rowAt = [&](int r) -> const std::uint8_t* {
    return r >= 0 && r < src.h ? src.base + static_cast<std::size_t>(r) * src.stride : nullptr;
  };
  const std::uint8_t* top = rowAt(y);
  const std::uint8_t* bottom = rowAt(y + 1);
  const int a = std::max(k0, 0), b = std::min(k1 + 1, src.w);  // taps inside the source
  // Taps outside the source are transparent; the others are all written below.
  if (a < b) {
    std::fill(sums, sums + static_cast<std::size_t>(a - k0) * 4, std::uint16_t{0});
    std::fill(sums + static_cast<std::size_t>(b - k0) * 4,
              sums + static_cast<std::size_t>(count) * 4, std::uint16_t{0});
  } else {
    std::fill(sums, sums + static_cast<std::size_t>(count) * 4, std::uint16_t{0});
  }
  if (a < b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wTop = _mm_set1_epi16(static_cast<short>(kWeightOne - fy));
    const __m128i wBottom = _mm_set1_epi16(static_cast<short>(fy));
    int k = a;
    for (; k + 4 <= b; k += 4) {
      const __m128i t = top ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 4 * k)) : zero;
      const __m128i bt =
          bottom ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 4 * k)) : zero;
      const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), wTop),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(bt, zero), wBottom));
      const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), wTop),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(bt, zero), wBottom));
      std::uint16_t* o = sums + static_cast<std::size_t>(k - k0) * 4;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), lo);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), hi);
    }
    for (; k < b; ++k)
      for (int c = 0; c < 4; ++c)
        sums[static_cast<std::size_t>(k - k0) * 4 + c] = static_cast<std::uint16_t>(
            (top ? top[4 * k + c] : 0) * (kWeightOne - fy) + (bottom ? bottom[4 * k + c] : 0) * fy);
  }
  for (int i = 0; i < n; ++i, u += du) {
    const int k = static_cast<int>(u >> 16) - k0;
    const std::uint32_t fx = static_cast<std::uint32_t>(u >> (16 - kWeightBits)) & (kWeightOne - 1);
    __m128i p =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + static_cast<std::size_t>(k) * 4));
    p = _mm_unpacklo_epi16(p, _mm_srli_si128(p, 8));
    __m128i r = _mm_madd_epi16(p, _mm_set1_epi32(static_cast<int>((fx << 16) | (kWeightOne - fx))));
    r = _mm_srli_epi32(r, 14);
    r = _mm_packs_epi32(r, r);
    out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
  }
}
#endif

#ifdef ENGINE_RASTER_X86
// Bilinear samples of an axis-aligned draw that is not minified vertically (at most one
// source row per destination row), horizontal pass first: each source row is
// interpolated across once into 16-bit sums at the destination columns, then every
// destination row blends two such rows with its vertical weight. Neighbouring
// destination rows share source rows, so most rows cost only the vertical blend. The
// result is the same integer as fetchBilinear's: both form the exact sum of the four
// weighted taps before the one truncating shift.
class HorizontalFirstRows {
 public:
  explicit HorizontalFirstRows(const SourceView& src) : src_(src) {}

  // n samples from (u, v) stepping du along the row (u, du the same on every row).
  void fetch(std::uint32_t* out, std::int64_t u, std::int64_t v, std::int64_t du, int n) {
    if (n <= 0) return;
    if (u != u_ || du != du_ || n != n_) prepareColumns(u, du, n);
    const int y = static_cast<int>(v >> 16);
    const std::uint32_t fy = static_cast<std::uint32_t>(v >> (16 - kWeightBits)) & (kWeightOne - 1);
    const std::uint16_t* top = row(y);
    const std::uint16_t* bottom = row(y + 1);
    blendVertical(out, top, bottom, fy, n);
  }

 private:
  struct Cached {
    int index = kNone;
    std::vector<std::uint16_t> sums;
  };
  static constexpr int kNone = -0x7fffffff;

  // The source column offset and the horizontal weights of every destination column.
  void prepareColumns(std::int64_t u, std::int64_t du, int n) {
    u_ = u, du_ = du, n_ = n;
    offsets_.resize(static_cast<std::size_t>(n));
    weights_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i, u += du) {
      const int k = static_cast<int>(u >> 16);  // -1 .. w - 1: the padded row has both taps
      const auto fx = static_cast<short>(static_cast<std::uint32_t>(u >> (16 - kWeightBits)) &
                                         (kWeightOne - 1));
      const auto gx = static_cast<short>(kWeightOne - static_cast<std::uint32_t>(fx));
      offsets_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(k + 1) * 4;
      weights_[static_cast<std::size_t>(i)] = {{gx, gx, gx, gx, fx, fx, fx, fx}};
    }
    for (Cached& c : cache_) c.index = kNone;
  }

  // The horizontal sums of source row r (zero outside the source).
  const std::uint16_t* row(int r) {
    for (Cached& c : cache_)
      if (c.index == r) return c.sums.data();
    // Replace the entry the current pair does not use: the one farther from r.
    Cached& c = std::abs(static_cast<long long>(cache_[0].index) - r) >
                        std::abs(static_cast<long long>(cache_[1].index) - r)
                    ? cache_[0]
                    : cache_[1];
    c.index = r;
    c.sums.resize(static_cast<std::size_t>(n_) * 4 + 8);
    std::uint16_t* out = c.sums.data();
    if (r < 0 || r >= src_.h) {
      std::fill(out, out + static_cast<std::size_t>(n_) * 4, std::uint16_t{0});
      return out;
    }
    // The row with one transparent pixel on either side.
    padded_.resize(static_cast<std::size_t>(src_.w + 2) * 4 + 8);
    std::uint8_t* p = padded_.data();
    std::memset(p, 0, 4);
    std::memcpy(p + 4, src_.base + static_cast<std::size_t>(r) * src_.stride,
                static_cast<std::size_t>(src_.w) * 4);
    std::memset(p + 4 + static_cast<std::size_t>(src_.w) * 4, 0, 4);
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < n_; ++i) {
      const __m128i taps = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(
                                                 p + offsets_[static_cast<std::size_t>(i)])),
                                             zero);
      const __m128i v = _mm_mullo_epi16(taps, _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                  weights_[static_cast<std::size_t>(i)].w)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + static_cast<std::size_t>(i) * 4),
                       _mm_add_epi16(v, _mm_srli_si128(v, 8)));
    }
    return out;
  }

  static void blendVertical(std::uint32_t* out, const std::uint16_t* top,
                            const std::uint16_t* bottom, std::uint32_t fy, int n) {
    const __m128i w = _mm_set1_epi32(static_cast<int>((fy << 16) | (kWeightOne - fy)));
    auto two = [&](const std::uint16_t* t, const std::uint16_t* b) {  // two pixels, 16-bit
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
      const __m128i lo = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, c), w), 14);
      const __m128i hi = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, c), w), 14);
      return _mm_packs_epi32(lo, hi);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      const std::size_t o = static_cast<std::size_t>(i) * 4;
      _mm_storeu_si128(
          reinterpret_cast<__m128i*>(out + i),
          _mm_packus_epi16(two(top + o, bottom + o), two(top + o + 8, bottom + o + 8)));
    }
    for (; i < n; ++i) {
      std::uint32_t px = 0;
      for (int c = 0; c < 4; ++c) {
        const std::size_t o = static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(c);
        px |= ((top[o] * (kWeightOne - fy) + bottom[o] * fy) >> 14) << (8 * c);
      }
      out[i] = px;
    }
  }

  const SourceView& src_;
  std::int64_t u_ = 0, du_ = 0;
  int n_ = -1;
  std::vector<std::uint32_t> offsets_;
  struct alignas(16) Weights {
    short w[8];  // the left tap's weight for four channels, then the right tap's
  };
  std::vector<Weights> weights_;
  std::vector<std::uint8_t> padded_;
  Cached cache_[2];
};
#endif

void fetchNearest(std::uint32_t* out, const SourceView& src, std::int64_t u, std::int64_t v,
                  std::int64_t du, std::int64_t dv, int n) {
  for (int i = 0; i < n; ++i, u += du, v += dv)
    out[i] = load32(src.base + static_cast<std::size_t>(v >> 16) * src.stride +
                    static_cast<std::size_t>(u >> 16) * 4);
}

// ---------------------------------------------------------------------------------------
// Geometry

struct Span {
  int lo, hi;  // [lo, hi)
  bool empty() const { return hi <= lo; }
};

inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
inline std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

inline int clampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min() / 2,
                                                   std::numeric_limits<int>::max() / 2));
}

// The integers x in `within` with lo <= f0 + x*df < hi.
Span solveSpan(std::int64_t f0, std::int64_t df, std::int64_t lo, std::int64_t hi, Span within) {
  if (df == 0) return (f0 >= lo && f0 < hi) ? within : Span{0, 0};
  std::int64_t a, b;  // [a, b)
  if (df > 0) {
    a = ceilDiv(lo - f0, df);
    b = ceilDiv(hi - f0, df);
  } else {
    a = floorDiv(hi - f0, df) + 1;
    b = floorDiv(lo - f0, df) + 1;
  }
  return {std::max(within.lo, clampToInt(a)), std::min(within.hi, clampToInt(b))};
}

inline Span intersect(Span a, Span b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

bool validImage(const Image& img) {
  return !img.empty() && img.rgba.size() == static_cast<std::size_t>(img.width) *
                                                static_cast<std::size_t>(img.height) * 4;
}

// `r` intersected with the image and the optional clip; false when nothing is left.
bool clipRect(const Image& img, RectI r, const std::optional<RectI>& clip, RectI* out) {
  auto cut = [](RectI& a, const RectI& b) {
    const long long x0 = std::max<long long>(a.x, b.x), y0 = std::max<long long>(a.y, b.y);
    const long long x1 =
        std::min<long long>(static_cast<long long>(a.x) + a.w, static_cast<long long>(b.x) + b.w);
    const long long y1 =
        std::min<long long>(static_cast<long long>(a.y) + a.h, static_cast<long long>(b.y) + b.h);
    a = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(0LL, x1 - x0)),
         static_cast<int>(std::max(0LL, y1 - y0))};
  };
  if (r.w <= 0 || r.h <= 0) return false;
  cut(r, RectI{0, 0, img.width, img.height});
  if (clip) {
    if (clip->w <= 0 || clip->h <= 0) return false;
    cut(r, *clip);
  }
  *out = r;
  return r.w > 0 && r.h > 0;
}

inline std::uint8_t toByte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

std::vector<std::uint32_t>& rowBuffer(int n) {
  thread_local std::vector<std::uint32_t> buf;
  if (buf.size() < static_cast<std::size_t>(n)) buf.resize(static_cast<std::size_t>(n));
  return buf;
}

// Integer translation: source pixel (x, y) lands on destination (x + ox, y + oy).
void blitTranslated(Image& dst, const SourceView& src, long long ox, long long oy,
                    const std::optional<RectI>& clip, const std::uint8_t* tint) {
  const long long clampLim = 1LL << 40;
  if (ox < -clampLim || ox > clampLim || oy < -clampLim || oy > clampLim) return;
  RectI area;
  const RectI placed{static_cast<int>(std::clamp<long long>(ox, INT32_MIN / 2, INT32_MAX / 2)),
                     static_cast<int>(std::clamp<long long>(oy, INT32_MIN / 2, INT32_MAX / 2)),
                     src.w, src.h};
  if (placed.x != ox || placed.y != oy) return;  // far outside any image
  if (!clipRect(dst, placed, clip, &area)) return;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const std::uint8_t* s = src.base + static_cast<std::size_t>(y - placed.y) * src.stride +
                            static_cast<std::size_t>(area.x - placed.x) * 4;
    blendRow(dst.pixel(area.x, y), s, area.w, tint);
  }
}

void drawTransformed(Image& dst, const SourceView& src, const Affine2D& transform,
                     const std::optional<RectI>& clip, Filter filter, const std::uint8_t* tint) {
  const auto inv = transform.inverted();
  if (!inv) return;
  // Beyond these the image is far below a pixel in some direction or far away; the
  // fixed-point maths below would also stop being exact.
  constexpr double kMaxScale = 1 << 20, kMaxOffset = 1e9;
  // Written as "not within" so that a NaN anywhere is refused too.
  if (!(std::abs(inv->a) <= kMaxScale && std::abs(inv->b) <= kMaxScale &&
        std::abs(inv->c) <= kMaxScale && std::abs(inv->d) <= kMaxScale &&
        std::abs(inv->tx) <= kMaxOffset && std::abs(inv->ty) <= kMaxOffset))
    return;

  // Destination bounding box of the source rectangle, one pixel wider for the filter.
  Bounds2D box;
  box.addRect(transform, 0, 0, src.w, src.h);
  RectI area;
  RectI bounds{0, 0, dst.width, dst.height};
  if (clip && !clipRect(dst, *clip, std::nullopt, &bounds)) return;
  auto toPix = [&](double v, int lo, int hi) {
    if (!(v >= lo)) return lo;  // also NaN
    return v >= hi ? hi : static_cast<int>(v);
  };
  const int bx0 = toPix(std::floor(box.minX) - 1, bounds.x, bounds.x + bounds.w);
  const int bx1 = toPix(std::ceil(box.maxX) + 1, bounds.x, bounds.x + bounds.w);
  const int by0 = toPix(std::floor(box.minY) - 1, bounds.y, bounds.y + bounds.h);
  const int by1 = toPix(std::ceil(box.maxY) + 1, bounds.y, bounds.y + bounds.h);
  if (!clipRect(dst, RectI{bx0, by0, bx1 - bx0, by1 - by0}, clip, &area)) return;

  // The inverse in 16.16 fixed point; positions are exact functions of it, so a row's
  // samples do not depend on where its span starts.
  constexpr std::int64_t kFix = 65536;
  auto fixed = [](double v) { return static_cast<double>(std::llround(v * kFix)); };
  const double fa = fixed(inv->a), fb = fixed(inv->b), fc = fixed(inv->c), fd = fixed(inv->d);
  const double ftx = fixed(inv->tx), fty = fixed(inv->ty);
  const std::int64_t du = static_cast<std::int64_t>(fa), dv = static_cast<std::int64_t>(fb);
  const bool bilinear = filter == Filter::Bilinear;
  [[maybe_unused]] const bool axisAligned = fb == 0 && fc == 0;
  // Bilinear taps sit half a pixel off the sample position, which is rounded to the
  // weight resolution (1/128 pixel) rather than truncated, so it carries no bias.
  const std::int64_t half = bilinear ? kFix / 2 - (kFix >> (kWeightBits + 1)) : 0;
  const std::int64_t w = src.w, h = src.h;
  // Any tap inside (outer) and all taps inside (inner), as ranges of the tap coordinate.
  const std::int64_t outerLoU = bilinear ? -kFix : 0, outerHiU = w * kFix;
  const std::int64_t outerLoV = bilinear ? -kFix : 0, outerHiV = h * kFix;
  const std::int64_t innerHiU = bilinear ? (w - 1) * kFix : w * kFix;
  const std::int64_t innerHiV = bilinear ? (h - 1) * kFix : h * kFix;
  const Span row{area.x, area.x + area.w};
  std::uint32_t* buf = rowBuffer(area.w).data();
#ifdef ENGINE_RASTER_X86
  HorizontalFirstRows rows(src);
#endif

  for (int y = area.y; y < area.y + area.h; ++y) {
    // Source position of the centre of pixel (0, y), rounded to 16.16 (exact in double).
    const double cy = y + 0.5;
    const std::int64_t u0 =
        static_cast<std::int64_t>(std::floor(fa * 0.5 + fc * cy + ftx + 0.5)) - half;
    const std::int64_t v0 =
        static_cast<std::int64_t>(std::floor(fb * 0.5 + fd * cy + fty + 0.5)) - half;
    const Span outer = intersect(solveSpan(u0, du, outerLoU, outerHiU, row),
                                 solveSpan(v0, dv, outerLoV, outerHiV, row));
    if (outer.empty()) continue;
    std::uint32_t* out = buf;
    const int n = outer.hi - outer.lo;
    const std::int64_t us = u0 + du * outer.lo, vs = v0 + dv * outer.lo;
    if (!bilinear) {
      fetchNearest(out, src, us, vs, du, dv, n);
#ifdef ENGINE_RASTER_X86
    } else if (axisAligned && std::abs(fd) <= kFix) {
      rows.fetch(out, us, vs, du, n);
    } else if (axisAligned) {
      fetchBilinearAxisAligned(out, src, us, vs, du, n);
#endif
    } else {
      Span inner =
          intersect(solveSpan(u0, du, 0, innerHiU, outer), solveSpan(v0, dv, 0, innerHiV, outer));
      if (inner.empty()) inner = {outer.hi, outer.hi};
      const int left = inner.lo - outer.lo, mid = inner.hi - inner.lo, right = outer.hi - inner.hi;
      fetchBilinear(out, src, us, vs, du, dv, left, true);
      fetchBilinear(out + left, src, us + du * left, vs + dv * left, du, dv, mid, false);
      fetchBilinear(out + left + mid, src, us + du * (left + mid), vs + dv * (left + mid), du, dv,
                    right, true);
    }
    blendRow(dst.pixel(outer.lo, y), reinterpret_cast<const std::uint8_t*>(out), n, tint);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public entry points

void drawImage(Image& dst, const Image& src, const RectI& srcRect, const Affine2D& transform,
               const Color& tint, const std::optional<RectI>& clip, Filter filter) {
  if (!validImage(dst) || !validImage(src)) return;
  RectI r;
  if (!clipRect(src, srcRect, std::nullopt, &r)) return;
  // Pixels of srcRect off the page are transparent, as outside the rectangle: draw the
  // part on the page, placed where it was.
  const Affine2D xf = transform * Affine2D::translation(r.x - srcRect.x, r.y - srcRect.y);
  for (double v : {xf.a, xf.b, xf.c, xf.d, xf.tx, xf.ty})
    if (!std::isfinite(v)) return;

  const std::uint8_t t8[4] = {toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(tint.a)};
  if ((t8[0] | t8[1] | t8[2] | t8[3]) == 0) return;
  const bool plain = (t8[0] & t8[1] & t8[2] & t8[3]) == 255;
  const std::uint8_t* tintPtr = plain ? nullptr : t8;

  const SourceView view{src.pixel(r.x, r.y), static_cast<std::size_t>(src.width) * 4, r.w, r.h};
  if (xf.isTranslation()) {
    if (std::floor(xf.tx) == xf.tx && std::floor(xf.ty) == xf.ty) {
      blitTranslated(dst, view, static_cast<long long>(xf.tx), static_cast<long long>(xf.ty), clip,
                     tintPtr);
      return;
    }
    if (filter == Filter::Nearest) {
      // Nearest sampling of a translation is the translation by the nearest whole pixel.
      blitTranslated(dst, view, static_cast<long long>(std::ceil(xf.tx - 0.5)),
                     static_cast<long long>(std::ceil(xf.ty - 0.5)), clip, tintPtr);
      return;
    }
  }
  drawTransformed(dst, view, xf, clip, filter, tintPtr);
}

void fillRect(Image& dst, const RectI& rect, const Color& color, const std::optional<RectI>& clip) {
  if (!validImage(dst)) return;
  RectI area;
  if (!clipRect(dst, rect, clip, &area)) return;
  const std::uint8_t c[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
  std::uint32_t px;
  std::memcpy(&px, c, 4);
  if (px == 0) return;
  if (c[3] == 255) {
    for (int y = area.y; y < area.y + area.h; ++y) {
      std::uint8_t* d = dst.pixel(area.x, y);
      for (int x = 0; x < area.w; ++x) store32(d + 4 * x, px);
    }
    return;
  }
  auto& buf = rowBuffer(area.w);
  std::fill(buf.begin(), buf.begin() + area.w, px);
  for (int y = area.y; y < area.y + area.h; ++y)
    blendRow(dst.pixel(area.x, y), reinterpret_cast<const std::uint8_t*>(buf.data()), area.w,
             nullptr);
}

void clear(Image& dst, const Color& color) {
  if (!validImage(dst)) return;
  const std::uint8_t c[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
  if ((c[0] | c[1] | c[2] | c[3]) == 0) {
    std::memset(dst.rgba.data(), 0, dst.rgba.size());
    return;
  }
  std::uint32_t px;
  std::memcpy(&px, c, 4);
  for (std::size_t i = 0; i < dst.rgba.size(); i += 4) store32(dst.rgba.data() + i, px);
}

void applyColorMatrix(Image& img, const RectI& region, const ColorMatrix& matrix) {
  if (!validImage(img) || matrix.isIdentity()) return;
  RectI area;
  if (!clipRect(img, region, std::nullopt, &area)) return;
  const auto& m = matrix.m;
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::uint8_t* p = img.pixel(area.x, y);
    for (int x = 0; x < area.w; ++x, p += 4) {
      const float a = p[3] * (1.0f / 255.0f);
      float s[4] = {0, 0, 0, a};
      if (p[3] != 0) {
        const float un = 1.0f / p[3];  // premultiplied byte / alpha byte = straight value
        for (int k = 0; k < 3; ++k) s[k] = std::min(1.0f, p[k] * un);
      }
      float o[4];
      for (int i = 0; i < 4; ++i) {
        const float v = m[i * 5] * s[0] + m[i * 5 + 1] * s[1] + m[i * 5 + 2] * s[2] +
                        m[i * 5 + 3] * s[3] + m[i * 5 + 4];
        o[i] = std::clamp(v, 0.0f, 1.0f);  // NaN-safe below through toByte
      }
      for (int k = 0; k < 3; ++k) p[k] = toByte(o[k] * o[3]);
      p[3] = toByte(o[3]);
    }
  }
}

}  // namespace engine
