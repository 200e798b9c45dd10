// The UI image: shader materials, filled images, aspect and native size.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader.h"
#include "engine/ui/image.h"
#include "gfx_fixture.h"
#include "tests/support/picture_fixture.h"

namespace {

using namespace engine;
using namespace gfxtest;

using ImageFixture = test_support::PictureFixture;

// With a gain of 1 the test shader's filter returns nullopt, so the picture must match the plain
// one exactly and not merely within a tolerance.
TEST_F(ImageFixture, NeutralOrUnknownShaderLeavesPixelsIdentical) {
  registerTestShader();
  const Image plain = render();
  image->material = std::make_shared<Material>(kTestShader);
  // The fallback of -1 would come back if the property were missing, so reading 1 shows that the
  // value is stored in the material.
  EXPECT_FLOAT_EQ(image->material->getFloat("_Gain", -1), 1.0f)
      << "a new material holds the defaults";
  EXPECT_TRUE(image->material->hasProperty("_Tint"));
  EXPECT_FALSE(shaderPixelFilter(*image->material).has_value());
  EXPECT_TRUE(render() == plain);
  image->material = std::make_shared<Material>("NoSuchShader");
  // The gain is set to a value that would darken the picture under the test shader; without a
  // registered shader no filter reads it.
  image->material->setFloat("_Gain", 0.5f);
  EXPECT_TRUE(render() == plain) << "an unregistered shader draws the picture as it is";
}

// TEST_P needs both bases: the picture fixture for the image and its rendering, and the parameter
// interface for the gain.
class ShaderFilters : public ImageFixture, public ::testing::WithParamInterface<float> {};

TEST_P(ShaderFilters, NonNeutralValueChangesThePicture) {
  registerTestShader();
  const Image plain = render();
  image->material = std::make_shared<Material>(kTestShader);
  image->ownMaterial().setFloat("_Gain", GetParam());
  const Image filtered = render();
  EXPECT_FALSE(filtered == plain) << GetParam();
  // Back to neutral: identical again (the cached filtered copy is not reused).
  image->ownMaterial().setFloat("_Gain", 1.0f);
  EXPECT_TRUE(render() == plain);
}

// Gains that darken, blacken and brighten. The neutral 1 has no place here, as the test expects a
// changed picture.
INSTANTIATE_TEST_SUITE_P(Each, ShaderFilters, ::testing::Values(0.5f, 0.0f, 1.5f));

TEST_F(ImageFixture, ShaderFilterThenTintOnAnOpaqueColour) {
  registerTestShader();
  image->sprite = solidSprite(4, 4, {200, 100, 50, 255});
  Material m(kTestShader);
  m.setFloat("_Gain", 0.5f);
  image->material = std::make_shared<Material>(m);
  // The gain halves the colour channels, 200, 100, 50 to 100, 50, 25, while alpha stays 255.
  EXPECT_TRUE(near(at(render(), 20, 10), {100, 50, 25, 255})) << str(at(render(), 20, 10));
  // The shader's tint colour multiplies on top of the image colour.
  Material tinted(kTestShader);
  tinted.setColor("_Tint", {1, 0, 1, 1});
  *image->material = tinted;
  // This material keeps the default gain of 1, so just the two tints act. Red is 200 * 0.5 * 1 =
  // 100, green is 100 * 1 * 0 = 0 and blue is 50 * 1 * 1 = 50.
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
  // The picture is 40 x 20, so an amount of 0.25 shows 10 columns: x 0 to 9 from the left or 30 to
  // 39 from the right. An amount of 0.5 shows 10 rows, counted with y up, so the bottom origin
  // keeps y 0 to 9. The probes lie well inside or outside these parts, and an amount of 0 draws
  // nothing.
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
  // A square sprite in a 40 x 20 rectangle is limited by the height and covers x 10 to 30, which
  // leaves bare strips at both sides.
  image->sprite = solidSprite(10, 10, kGreen);
  image->preserveAspect = true;
  Image img = render();
  EXPECT_TRUE(near(at(img, 20, 10), kGreen));
  EXPECT_TRUE(near(at(img, 5, 10), kBlack));  // the 20 x 20 square sits in the middle
  EXPECT_TRUE(near(at(img, 35, 10), kBlack));

  // Native size divides the sprite's pixels by pixelsPerUnit, 10 / 2 = 5, so the density has to be
  // set before the call.
  image->sprite->pixelsPerUnit = 2;
  image->setNativeSize();
  EXPECT_EQ(image->object()->sizeDelta(), (Vec2{5, 5}));
}

TEST_F(ImageFixture, NoSpriteDrawsARectangleOfTheColour) {
  // A missing sprite does not hide the image: its rectangle is still filled, even near the corner.
  image->sprite = nullptr;
  image->color = {0, 0, 1, 1};
  EXPECT_TRUE(near(at(render(), 3, 3), kBlue));
}

}  // namespace
