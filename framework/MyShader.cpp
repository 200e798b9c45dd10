#include "framework/MyShader.h"

#include "engine/render/shader.h"

// The photo filters on straight colour c = (r, g, b) in 0..1, applied in this order
// (each a colour matrix; the product is applied once):
//   _RecolorFade1 f1: c = lerp(c, sepia(c), f1), sepia the classic sepia-tone matrix
//   _RecolorFade2 f2: c = lerp(c, luma(c) * (0.80, 0.95, 1.15), f2), a cool blue tone
//   _Brightness   b:  c = c * b
//   _Contrast     k:  c = (c - 0.5) * k + 0.5
//   _Saturation   s:  c = lerp(luma(c), c, s)
// with luma(c) = 0.299 r + 0.587 g + 0.114 b; alpha is untouched and results clamp to
// 0..1. The filters act on the sprite's pixels; "_Color" and the image colour then
// multiply the filtered picture. Neutral values (0, 0, 1, 1, 1) skip the pass, so
// the picture stays exactly as it is.
std::optional<engine::ColorMatrix> myShaderFilterMatrix(const engine::Material& m) {
  using engine::ColorMatrix;
  const float f1 = engine::clamp01(m.getFloat("_RecolorFade1", 0.0f));
  const float f2 = engine::clamp01(m.getFloat("_RecolorFade2", 0.0f));
  const float b = m.getFloat("_Brightness", 1.0f);
  const float k = m.getFloat("_Contrast", 1.0f);
  const float s = m.getFloat("_Saturation", 1.0f);
  if (f1 == 0 && f2 == 0 && b == 1 && k == 1 && s == 1) return std::nullopt;

  // A colour matrix from a 3 x 3 block and an offset (alpha row identity).
  auto make = [](const float rgb[3][3], const float off[3]) {
    ColorMatrix cm;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) cm.m[i * 5 + j] = rgb[i][j];
      cm.m[i * 5 + 3] = 0;
      cm.m[i * 5 + 4] = off[i];
    }
    return cm;
  };
  const float L[3] = {0.299f, 0.587f, 0.114f};
  const float zero[3] = {0, 0, 0};
  auto blend = [&](const float target[3][3], float t) {
    float rgb[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) rgb[i][j] = (i == j ? 1 - t : 0) + t * target[i][j];
    return make(rgb, zero);
  };
  const float sepia[3][3] = {
      {0.393f, 0.769f, 0.189f}, {0.349f, 0.686f, 0.168f}, {0.272f, 0.534f, 0.131f}};
  const float tone[3] = {0.80f, 0.95f, 1.15f};
  float cool[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) cool[i][j] = tone[i] * L[j];
  const float bright[3][3] = {{b, 0, 0}, {0, b, 0}, {0, 0, b}};
  const float con[3][3] = {{k, 0, 0}, {0, k, 0}, {0, 0, k}};
  const float conOff[3] = {0.5f * (1 - k), 0.5f * (1 - k), 0.5f * (1 - k)};
  float sat[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sat[i][j] = (i == j ? s : 0) + (1 - s) * L[j];

  ColorMatrix out =
      make(sat, zero) * make(con, conOff) * make(bright, zero) * blend(cool, f2) * blend(sepia, f1);
  if (out.isIdentity()) return std::nullopt;
  return out;
}

void registerMyShader() {
  engine::ShaderDefinition d;
  d.colors["_Color"] = engine::Color::white();
  d.floats = {{"_RecolorFade1", 0.0f},
              {"_RecolorFade2", 0.0f},
              {"_Brightness", 1.0f},
              {"_Contrast", 1.0f},
              {"_Saturation", 1.0f}};
  d.tintColor = "_Color";
  d.pixelFilter = myShaderFilterMatrix;
  engine::registerShader(kMyShader, std::move(d));
}
