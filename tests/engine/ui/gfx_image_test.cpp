// The UI image: MyShader materials, filled images, aspect and native size.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/renderer.h"
#include "gfx_fixture.h"

namespace {

using namespace engine;
using namespace gfxtest;

// A 40 x 20 screen with one image filling [0, 40] x [0, 20] at scale 1 (pixel copies).
class ImageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.setScreenSize(40, 20);
    root = scene.createUIObject("UICanvas");
    root->addComponent<Canvas>();
    // A picture with varied colours and alphas (premultiplied).
    Image pic(40, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        std::uint8_t* p = pic.pixel(x, y);
        const int a = 128 + (x * 127) / 39;
        p[3] = static_cast<std::uint8_t>(a);
        p[0] = static_cast<std::uint8_t>((x * 6 % 256) * a / 255);
        p[1] = static_cast<std::uint8_t>((y * 12 % 256) * a / 255);
        p[2] = static_cast<std::uint8_t>(((x + y) * 5 % 256) * a / 255);
      }
    image = addImage(place(scene, root, "Pic", 0, 0, 40, 20), Sprite::fromImage("pic", pic));
  }
  Image render() {
    Image out;
    renderScene(scene, out);
    return out;
  }
  Scene scene;
  SceneObject* root = nullptr;
  UIImage* image = nullptr;
};

TEST_F(ImageFixture, NeutralPictureMaterialLeavesPixelsIdentical) {
  const Image plain = render();
  image->material = std::make_shared<Material>(Material::kPictureShader);
  EXPECT_FALSE(pictureFilterMatrix(*image->material).has_value());
  EXPECT_TRUE(render() == plain);
}

struct FilterCase {
  const char* prop;
  float value;
};

class PictureFilters : public ImageFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PictureFilters, NonNeutralValueChangesThePicture) {
  const Image plain = render();
  image->material = std::make_shared<Material>(Material::kPictureShader);
  image->ownMaterial().setFloat(GetParam().prop, GetParam().value);
  const Image filtered = render();
  EXPECT_FALSE(filtered == plain) << GetParam().prop;
  // Back to neutral: identical again (the cached filtered copy is not reused).
  Material neutral(Material::kPictureShader);
  image->ownMaterial().setFloat(GetParam().prop, neutral.getFloat(GetParam().prop));
  EXPECT_TRUE(render() == plain);
}

INSTANTIATE_TEST_SUITE_P(Each, PictureFilters,
                         ::testing::Values(FilterCase{"_RecolorFade1", 1},
                                           FilterCase{"_RecolorFade2", 0.5f},
                                           FilterCase{"_Brightness", 0.5f},
                                           FilterCase{"_Contrast", 1.5f},
                                           FilterCase{"_Saturation", 0}));

TEST_F(ImageFixture, FilterFormulasOnAnOpaqueColour) {
  image->sprite = solidSprite(4, 4, {200, 100, 50, 255});
  image->material = std::make_shared<Material>(Material::kPictureShader);
  struct Case {
    const char* prop;
    float value;
    Rgba expected;
  };
  const int luma = static_cast<int>(0.299f * 200 + 0.587f * 100 + 0.114f * 50 + 0.5f);  // 124
  const Case cases[] = {
      {"_Brightness", 0.5f, {100, 50, 25, 255}},
      {"_Contrast", 0.0f, {128, 128, 128, 255}},
      {"_Saturation", 0.0f, {luma, luma, luma, 255}},
  };
  for (const Case& c : cases) {
    Material m(Material::kPictureShader);
    m.setFloat(c.prop, c.value);
    *image->material = m;
    const Rgba got = at(render(), 20, 10);
    EXPECT_TRUE(near(got, c.expected)) << c.prop << ": " << str(got) << " vs " << str(c.expected);
  }
  // _Color multiplies on top of the image colour.
  Material m(Material::kPictureShader);
  m.setColor("_Color", {1, 0, 1, 1});
  *image->material = m;
  image->color = {0.5f, 1, 1, 1};
  EXPECT_TRUE(near(at(render(), 20, 10), {100, 0, 50, 255})) << str(at(render(), 20, 10));
}

TEST_F(ImageFixture, FilledImagesShowThePartFromTheOrigin) {
  image->sprite = halvesSprite(40, 20, kRed, kBlue);
  image->type = UIImage::Type::Filled;
  struct Case {
    UIImage::FillMethod method;
    int origin;
    float amount;
    int px, py;
    Rgba expected;
  };
  using M = UIImage::FillMethod;
  const Case cases[] = {
      {M::Horizontal, UIImage::kOriginLeft, 0.25f, 5, 10, kRed},
      {M::Horizontal, UIImage::kOriginLeft, 0.25f, 15, 10, kBlack},
      {M::Horizontal, UIImage::kOriginRight, 0.25f, 35, 10, kBlue},
      {M::Horizontal, UIImage::kOriginRight, 0.25f, 25, 10, kBlack},
      {M::Vertical, UIImage::kOriginBottom, 0.5f, 5, 5, kRed},
      {M::Vertical, UIImage::kOriginBottom, 0.5f, 5, 15, kBlack},
      {M::Vertical, UIImage::kOriginTop, 0.5f, 35, 15, kBlue},
      {M::Vertical, UIImage::kOriginTop, 0.5f, 35, 5, kBlack},
      {M::Horizontal, UIImage::kOriginLeft, 0.0f, 1, 10, kBlack},
  };
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    const Rgba got = at(render(), c.px, c.py);
    EXPECT_TRUE(near(got, c.expected))
        << static_cast<int>(c.method) << "/" << c.origin << "/" << c.amount << " at " << c.px << ","
        << c.py << ": " << str(got);
  }
}

TEST_F(ImageFixture, PreserveAspectAndNativeSize) {
  image->sprite = solidSprite(10, 10, kGreen);
  image->preserveAspect = true;
  Image img = render();
  EXPECT_TRUE(near(at(img, 20, 10), kGreen));
  EXPECT_TRUE(near(at(img, 5, 10), kBlack));  // the 20 x 20 square sits in the middle
  EXPECT_TRUE(near(at(img, 35, 10), kBlack));

  image->sprite->pixelsPerUnit = 2;
  image->setNativeSize();
  EXPECT_EQ(image->object()->sizeDelta(), (Vec2{5, 5}));
}

TEST_F(ImageFixture, NoSpriteDrawsARectangleOfTheColour) {
  image->sprite = nullptr;
  image->color = {0, 0, 1, 1};
  EXPECT_TRUE(near(at(render(), 3, 3), kBlue));
}

}  // namespace
