// A part layer turns and mirrors about the centre of its own picture: the drawn pixels
// of the layer stay where they are, on the model canvas and in the photo capture, for
// plain, eye and bubble layers, after a change of picture and after a rebuild.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "editor/ModelEyesController.h"
#include "editor/ModelTextController.h"
#include "engine/render/graphic.h"
#include "engine/render/scene_renderer.h"
#include "menus/CameraCapture.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

using P = PartSpriteType;

struct Centroid {
  double x = 0, y = 0, weight = 0;
};

// The alpha-weighted centre of an image's pixels, in pixels from the top-left corner.
Centroid AlphaCentroid(const engine::Image& img) {
  Centroid c;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const double a = img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3];
      c.x += a * x;
      c.y += a * y;
      c.weight += a;
    }
  if (c.weight > 0) {
    c.x /= c.weight;
    c.y /= c.weight;
  }
  return c;
}

// The centroid of the pixels where `with` differs from `without` (the capture draws
// onto black, so the layer shows as the difference).
Centroid DifferenceCentroid(const engine::Image& with, const engine::Image& without) {
  Centroid c;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * with.width + x) * 4;
      int d = 0;
      for (int k = 0; k < 3; ++k) d += std::abs(int(with.rgba[i + k]) - int(without.rgba[i + k]));
      c.x += double(d) * x;
      c.y += double(d) * y;
      c.weight += d;
    }
  if (c.weight > 0) {
    c.x /= c.weight;
    c.y /= c.weight;
  }
  return c;
}

double Distance(const Centroid& a, const Centroid& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class LayerCentreTest : public EditorGame {
 public:
  engine::Canvas* ModelCanvas() const {
    engine::SceneObject* o = scene->find("ModelCanvas");
    return o ? o->getComponent<engine::Canvas>() : nullptr;
  }
  // Shows only `slot`'s layer, wearing entry `position`.
  ModelItemController* Alone(P slot, int position) {
    for (ModelItemController* layer : model->GetAllModel()) layer->Hide();
    model->ShowModel(slot, position, false);
    ModelItemController* layer = Layer(slot);
    if (layer) layer->Show();
    return layer;
  }
  engine::Image Render() { return engine::renderCanvasOffscreen(ModelCanvas(), 1080, 1920); }
};

struct Case {
  P slot;
  int position;
  float mirror;  // rotationY
};

TEST_F(LayerCentreTest, PartsTurnAndMirrorAboutTheirOwnPicture) {
  const Case cases[] = {
      {P::眼镜, 0, 0}, {P::前发, 1, 0},   {P::左刘海, 0, 180}, {P::左眼睛, 2, 0},
      {P::嘴巴, 0, 0}, {P::头饰, 3, 180}, {P::对话框大, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PartSpriteTypeName(c.slot)));
    ModelItemController* layer = Alone(c.slot, c.position);
    ASSERT_NE(layer, nullptr);
    layer->SetV3(40, -25);  // an offset moves the picture and the centre with it
    layer->SetRotationY(0);
    layer->SetRotationZ(0);
    const Centroid still = AlphaCentroid(Render());
    ASSERT_GT(still.weight, 0);
    layer->SetRotationY(c.mirror);
    for (float angle : {0.f, 45.f, 90.f, 200.f}) {
      layer->SetRotationZ(angle);
      const Centroid turned = AlphaCentroid(Render());
      EXPECT_LT(Distance(still, turned), 2.0) << "at " << angle << " degrees";
      EXPECT_NEAR(turned.weight, still.weight, still.weight * 0.05) << "at " << angle;
    }
    // The shown offset is still the stored meaning of the offset.
    EXPECT_EQ(layer->object()->anchoredPosition(), (engine::Vec2{40, -25}));
  }
}

TEST_F(LayerCentreTest, RebuildAndCaptureTurnTheLayerInPlace) {
  // Only rebuilds from the record put the picture on the layer here: the angle is
  // applied before the picture is set, on a hidden layer.
  const P slot = P::眼镜;
  auto record = Record(slot);
  record->spriteName = Entries(slot).at(0);
  record->spriteIndex = 0;
  auto rebuildAlone = [&] {
    model->UpdatePanel();
    for (ModelItemController* layer : model->GetAllModel())
      if (layer != Layer(slot)) layer->Hide();
    return AlphaCentroid(Render());
  };
  record->rotationZ = 0;
  record->rotationY = 0;
  const Centroid base = rebuildAlone();
  ASSERT_GT(base.weight, 0);
  record->rotationZ = 90;
  record->rotationY = 180;
  EXPECT_LT(Distance(base, rebuildAlone()), 2.0);

  // The photo capture draws the same layer in its own 1080 x 1920 target.
  engine::Canvas* canvas = ModelCanvas();
  Layer(slot)->Hide();
  const engine::Image empty = CameraCapture::RenderUncropped(canvas);
  Layer(slot)->Show();
  Layer(slot)->SetRotationY(0);
  Layer(slot)->SetRotationZ(0);
  const Centroid flat = DifferenceCentroid(CameraCapture::RenderUncropped(canvas), empty);
  ASSERT_GT(flat.weight, 0);
  Layer(slot)->SetRotationZ(90);
  EXPECT_LT(Distance(flat, DifferenceCentroid(CameraCapture::RenderUncropped(canvas), empty)), 2.0);
  EXPECT_LT(Distance(flat, base), 2.0);
}

}  // namespace
}  // namespace editor_test
