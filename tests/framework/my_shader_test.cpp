// The game's picture shader: neutral values leave a picture unchanged, each photo
// filter changes it, and the formulas on an opaque colour.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader.h"
#include "framework/MyShader.h"
#include "tests/engine/ui/gfx_fixture.h"
#include "tests/support/picture_fixture.h"

namespace {

using namespace engine;
using namespace gfxtest;

// The shared picture scene with the game's shader registered.
class MyShaderFixture : public test_support::PictureFixture {
 protected:
  void SetUp() override {
    registerMyShader();
    PictureFixture::SetUp();
  }
};

TEST_F(MyShaderFixture, NeutralMaterialLeavesPixelsIdentical) {
  const Image plain = render();
  image->material = std::make_shared<Material>(kMyShader);
  for (const char* prop :
       {"_RecolorFade1", "_RecolorFade2", "_Brightness", "_Contrast", "_Saturation"})
    EXPECT_TRUE(image->material->hasProperty(prop)) << prop;
  EXPECT_FALSE(myShaderFilterMatrix(*image->material).has_value());
  EXPECT_TRUE(render() == plain);
}

struct FilterCase {
  const char* prop;
  float value;
};

class MyShaderFilters : public MyShaderFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(MyShaderFilters, NonNeutralValueChangesThePicture) {
  const Image plain = render();
  image->material = std::make_shared<Material>(kMyShader);
  image->ownMaterial().setFloat(GetParam().prop, GetParam().value);
  const Image filtered = render();
  EXPECT_FALSE(filtered == plain) << GetParam().prop;
  // Back to neutral: identical again (the cached filtered copy is not reused).
  Material neutral(kMyShader);
  image->ownMaterial().setFloat(GetParam().prop, neutral.getFloat(GetParam().prop));
  EXPECT_TRUE(render() == plain);
}

INSTANTIATE_TEST_SUITE_P(Each, MyShaderFilters,
                         ::testing::Values(FilterCase{"_RecolorFade1", 1},
                                           FilterCase{"_RecolorFade2", 0.5f},
                                           FilterCase{"_Brightness", 0.5f},
                                           FilterCase{"_Contrast", 1.5f},
                                           FilterCase{"_Saturation", 0}),
                         // Named after the property: the bytes of the case (padding
                         // included) would make a name that differs from run to run.
                         [](const ::testing::TestParamInfo<FilterCase>& info) {
                           return std::string(info.param.prop + 1);
                         });

TEST_F(MyShaderFixture, FilterFormulasOnAnOpaqueColour) {
  image->sprite = solidSprite(4, 4, {200, 100, 50, 255});
  image->material = std::make_shared<Material>(kMyShader);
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
    Material m(kMyShader);
    m.setFloat(c.prop, c.value);
    *image->material = m;
    const Rgba got = at(render(), 20, 10);
    EXPECT_TRUE(near(got, c.expected)) << c.prop << ": " << str(got) << " vs " << str(c.expected);
  }
  // _Color multiplies on top of the image colour.
  Material m(kMyShader);
  m.setColor("_Color", {1, 0, 1, 1});
  *image->material = m;
  image->color = {0.5f, 1, 1, 1};
  EXPECT_TRUE(near(at(render(), 20, 10), {100, 0, 50, 255})) << str(at(render(), 20, 10));
}

}  // namespace
