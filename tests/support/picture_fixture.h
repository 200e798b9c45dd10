#pragma once
// A 40 x 20 screen with one image filling [0, 40] x [0, 20] at scale 1 (pixel copies),
// showing a picture of varied colours and alphas (premultiplied): the scene in which the
// material and shader tests compare a filtered picture with the plain one.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/image.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace test_support {

class PictureFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.setScreenSize(40, 20);
    root = scene.createUIObject("UICanvas");
    root->addComponent<engine::Canvas>();
    engine::Image pic(40, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        std::uint8_t* p = pic.pixel(x, y);
        const int a = 128 + (x * 127) / 39;
        p[3] = static_cast<std::uint8_t>(a);
        p[0] = static_cast<std::uint8_t>((x * 6 % 256) * a / 255);
        p[1] = static_cast<std::uint8_t>((y * 12 % 256) * a / 255);
        p[2] = static_cast<std::uint8_t>(((x + y) * 5 % 256) * a / 255);
      }
    engine::SceneObject* o = scene.createUIObject("Pic", root);
    o->setAnchors({0, 0}, {0, 0});
    o->setPivot({0, 0});
    o->setAnchoredPosition({0, 0});
    o->setSizeDelta({40, 20});
    image = o->addComponent<engine::UIImage>();
    image->sprite = engine::Sprite::fromImage("pic", pic);
  }
  engine::Image render() {
    engine::Image out;
    engine::renderScene(scene, out);
    return out;
  }
  engine::Scene scene;
  engine::SceneObject* root = nullptr;
  engine::UIImage* image = nullptr;
};

}  // namespace test_support
