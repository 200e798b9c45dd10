#pragma once
// Helpers of the drawing tests: small scenes on a canvas at scale 1, solid sprites and
// pixel reads in world coordinates (screen pixels, y up).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/image.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace gfxtest {

using Rgba = std::array<int, 4>;

// A shader of the tests' own: "_Tint" multiplies the colour, "_Gain" scales the
// picture's colour channels (1, the default, leaves the picture unchanged).
inline constexpr const char* kTestShader = "TestGain";
inline void registerTestShader() {
  engine::ShaderDefinition d;
  d.colors["_Tint"] = engine::Color::white();
  d.floats["_Gain"] = 1.0f;
  d.tintColor = "_Tint";
  d.pixelFilter = [](const engine::Material& m) -> std::optional<engine::ColorMatrix> {
    const float g = m.getFloat("_Gain", 1.0f);
    if (g == 1.0f) return std::nullopt;
    engine::ColorMatrix cm;
    cm.m[0] = cm.m[6] = cm.m[12] = g;
    return cm;
  };
  engine::registerShader(kTestShader, std::move(d));
}

// A premultiplied solid sprite.
inline engine::SpritePtr solidSprite(int w, int h, Rgba c) {
  engine::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k) img.pixel(x, y)[k] = static_cast<std::uint8_t>(c[k]);
  return engine::Sprite::fromImage("solid", std::move(img));
}

// A sprite whose left half is `left` and right half `right` (opaque).
inline engine::SpritePtr halvesSprite(int w, int h, Rgba left, Rgba right) {
  engine::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k)
        img.pixel(x, y)[k] = static_cast<std::uint8_t>(x < w / 2 ? left[k] : right[k]);
  return engine::Sprite::fromImage("halves", std::move(img));
}

// Places a UI object by its lower-left corner in its parent's rectangle.
inline engine::SceneObject* place(engine::Scene& s, engine::SceneObject* parent,
                                  const std::string& name, float x, float y, float w, float h) {
  engine::SceneObject* o = s.createUIObject(name, parent);
  o->setAnchors({0, 0}, {0, 0});
  o->setPivot({0, 0});
  o->setAnchoredPosition({x, y});
  o->setSizeDelta({w, h});
  return o;
}

inline engine::UIImage* addImage(engine::SceneObject* o, engine::SpritePtr sprite,
                                 engine::Color c = engine::Color::white()) {
  auto* img = o->addComponent<engine::UIImage>();
  img->sprite = std::move(sprite);
  img->color = c;
  return img;
}

// The pixel that covers the world point (x + 0.5, y + 0.5).
inline Rgba at(const engine::Image& img, int x, int y) {
  const std::uint8_t* p = img.pixel(x, img.height - 1 - y);
  return {p[0], p[1], p[2], p[3]};
}

inline bool near(Rgba a, Rgba b, int tol = 1) {
  for (int k = 0; k < 4; ++k)
    if (a[k] - b[k] > tol || b[k] - a[k] > tol) return false;
  return true;
}

inline std::string str(Rgba c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
         ", " + std::to_string(c[3]) + ")";
}

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

}  // namespace gfxtest
