// The model area fills the photo's crop window exactly: the backgrounds and the part
// layers are clipped to the 870 x 811 window at (105, 229) from the top-left, with no
// row or column missing or spilling over.
#include <gtest/gtest.h>

#include "engine/render/graphic.h"
#include "engine/render/scene_renderer.h"
#include "menus/CameraCapture.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

using P = PartSpriteType;
using ModelAreaTest = EditorGame;

TEST_F(ModelAreaTest, TheClipsOfBackgroundsAndLayersAreTheCropWindow) {
  engine::SceneObject* canvasObject = scene->find("ModelCanvas");
  ASSERT_NE(canvasObject, nullptr);
  auto* canvas = canvasObject->getComponent<engine::Canvas>();
  // A full-canvas background and a full-canvas layer picture, each alone.
  for (P slot : {P::背景颜色, P::背景渐变}) {
    SCOPED_TRACE(std::string(PartSpriteTypeName(slot)));
    for (ModelItemController* layer : model->GetAllModel()) layer->Hide();
    model->ShowModel(slot, FreePosition(slot), false);
    const engine::Image img = engine::renderCanvasOffscreen(canvas, 1080, 1920);
    auto alpha = [&](int x, int y) { return img.pixel(x, y)[3]; };
    constexpr int kLeft = CameraCapture::kCropX, kTop = CameraCapture::kCropTopRow;
    constexpr int kRight = kLeft + CameraCapture::kCropWidth - 1;
    constexpr int kBottom = kTop + CameraCapture::kCropHeight - 1;  // screen row 1039
    for (int x = kLeft; x <= kRight; x += 29) {
      EXPECT_GT(alpha(x, kTop), 0) << x;
      EXPECT_GT(alpha(x, kBottom), 0) << x;
      EXPECT_EQ(alpha(x, kTop - 1), 0) << x;
      EXPECT_EQ(alpha(x, kBottom + 1), 0) << x;
    }
    for (int y = kTop; y <= kBottom; y += 27) {
      EXPECT_GT(alpha(kLeft, y), 0) << y;
      EXPECT_GT(alpha(kRight, y), 0) << y;
      EXPECT_EQ(alpha(kLeft - 1, y), 0) << y;
      EXPECT_EQ(alpha(kRight + 1, y), 0) << y;
    }
    // The photo's last row is the background, not the black behind it.
    const engine::Image photo = CameraCapture::Crop(CameraCapture::RenderUncropped(canvas));
    ASSERT_EQ(photo.height, CameraCapture::kCropHeight);
    for (int x = 0; x < photo.width; x += 29) {
      const std::uint8_t* last = photo.pixel(x, photo.height - 1);
      const std::uint8_t* above = photo.pixel(x, photo.height - 2);
      EXPECT_TRUE(std::equal(last, last + 4, above)) << x;
    }
  }
}

}  // namespace
}  // namespace editor_test
