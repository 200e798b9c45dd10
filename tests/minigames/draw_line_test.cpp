/*
 * Presses, moves and releases a simulated pointer over a canvas area and checks the strokes that
 * DrawColliderLine makes there. A press adds a child built from the line template, and moves while
 * the pointer is held append points to that child's LineRenderer. The component's lr, index and
 * colliderPos describe the stroke in progress, while earlier strokes stay behind as children. The
 * test runs a frame after a pointer event before it reads the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/res/template.h"
#include "engine/ui/registration.h"
#include "engine/ui/widgets.h"
#include "minigame_fixture.h"
#include "minigames/DrawColliderLine.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

struct LineScene : mgtest::CanvasScene {
  DrawColliderLine* draw;
  SceneObject* area;
  LineScene() {
    engine::registerGraphicComponents();
    SceneObject* cam = scene.createObject("Main Camera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
    area = scene.createUIObject("LineArea", canvas);
    draw = area->addComponent<DrawColliderLine>();
    std::string err;
    // Position and turn are both non-zero so that the test can tell their handling apart: a stroke
    // keeps the template's position (5, 6, 0), but its rotation of 30 degrees is reset to zero.
    draw->line = engine::Template::parse(
        R"({"name": "Line", "position": [5, 6, 0], "rotation": [0, 0, 30],
            "components": [ {"type": "LineRenderer"} ]})",
        "line.json", err);
    EXPECT_TRUE(draw->line) << err;
    frame();
  }
  std::vector<Vec3> pointsOf(int stroke) const {
    return area->child(stroke)->getComponent<engine::LineRenderer>()->points;
  }
};

TEST(DrawColliderLine, PointsFollowAMovingPointerAndEachPressStartsAStroke) {
  LineScene s;
  s.es->pointerDown({100, 100});
  s.frame();
  ASSERT_EQ(s.area->childCount(), 1);
  const SceneObject* stroke = s.area->child(0);
  EXPECT_EQ(stroke->worldPosition(), (Vec3{5, 6, 0}));
  EXPECT_NEAR(stroke->worldRotation().eulerAngles().z, 0, 1e-3f);
  auto* lr = stroke->getComponent<engine::LineRenderer>();
  EXPECT_EQ(s.draw->lr, lr);
  EXPECT_FLOAT_EQ(lr->startWidth, 10);
  EXPECT_FLOAT_EQ(lr->endWidth, 10);
  EXPECT_EQ(lr->startColor, (engine::Color{220 / 255.0f, 36 / 255.0f, 31 / 255.0f, 1}));
  EXPECT_EQ(lr->endColor, (engine::Color{66 / 255.0f, 159 / 255.0f, 255 / 255.0f, 1}));
  // The camera stands at z -10 and the points come out one unit from it, at z -9.
  EXPECT_EQ(s.pointsOf(0), (std::vector<Vec3>{{100, 100, -9}}));

  s.frame();  // held still: nothing new
  s.es->pointerMove({100, 100});
  s.frame();
  EXPECT_EQ(s.draw->index, 1);
  s.es->pointerMove({110, 100});
  s.frame();
  s.es->pointerMove({120, 105});
  s.frame();
  EXPECT_EQ(s.pointsOf(0), (std::vector<Vec3>{{100, 100, -9}, {110, 100, -9}, {120, 105, -9}}));
  EXPECT_EQ(s.draw->colliderPos, (std::vector<Vec2>{{100, 100}, {110, 100}, {120, 105}}));
  s.es->pointerUp({120, 105});
  s.frame();
  s.es->pointerMove({400, 400});  // not held: nothing
  s.frame();
  EXPECT_EQ(s.pointsOf(0).size(), 3u);

  s.es->pointerDown({300, 300});
  s.frame();
  ASSERT_EQ(s.area->childCount(), 2);
  EXPECT_EQ(s.pointsOf(0).size(), 3u);  // the earlier stroke stays
  EXPECT_EQ(s.pointsOf(1), (std::vector<Vec3>{{300, 300, -9}}));
  // A new press starts colliderPos and index over: three points before it, one after.
  EXPECT_EQ(s.draw->colliderPos, (std::vector<Vec2>{{300, 300}}));
  EXPECT_EQ(s.draw->index, 1);
}

}  // namespace
