/*
 * Checks the transform side of the engine: the matrix and Euler conventions of rotations, the
 * anchor arithmetic of UI rectangles, and the parent, sibling and path rules of scene objects. The
 * rotation tests work on plain values. The rectangle and hierarchy tests each build their own
 * Scene, which creates the objects they use, so no state passes from one test to another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"

using namespace engine;

namespace {

struct MirrorCase {
  float z;
};

class MirrorTable : public ::testing::TestWithParam<MirrorCase> {};

// A layer turned half about y draws as [[-cos z, sin z], [sin z, cos z]] on the canvas plane.
TEST_P(MirrorTable, HalfTurnAboutYProjectsAsMirror) {
  float z = GetParam().z;
  // The z turn comes first and the half turn about y then negates the x row: z = 30 gives
  // [[-0.866, 0.5], [0.5, 0.866]].
  Mat4 m = Mat4::rotation(Quat::euler(0, 180, z));
  float c = std::cos(z * kDeg2Rad), s = std::sin(z * kDeg2Rad);
  EXPECT_NEAR(m.m[0][0], -c, 1e-5);
  EXPECT_NEAR(m.m[0][1], s, 1e-5);
  EXPECT_NEAR(m.m[1][0], s, 1e-5);
  EXPECT_NEAR(m.m[1][1], c, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Angles, MirrorTable,
                         ::testing::Values(MirrorCase{0}, MirrorCase{30}, MirrorCase{90},
                                           MirrorCase{135}, MirrorCase{180}, MirrorCase{270},
                                           MirrorCase{-45}));

struct EulerCase {
  Vec3 in;
  Vec3 out;
};

TEST(Euler, RoundTripsIntoZeroTo360) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{0, 0, 90}, {0, 0, 90}},     {{0, 0, -90}, {0, 0, 270}},
      {{10, 20, 30}, {10, 20, 30}}, {{0, 180, 45}, {0, 180, 45}}, {{-30, 0, 0}, {330, 0, 0}},
      {{0, 0, 360}, {0, 0, 0}},
  };
  for (auto& c : cases) {
    Vec3 e = Quat::euler(c.in).eulerAngles();
    // This is a plain difference, not one modulo 360: where 0 is expected, as for an input of 360,
    // a result of 359.9999 fails.
    EXPECT_NEAR(e.x, c.out.x, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(e.y, c.out.y, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(e.z, c.out.z, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
}

TEST(Euler, AppliesZThenXThenY) {
  // z first: (1,0,0) -> (0,1,0); then x by 90: (0,1,0) -> (0,0,1); then y by 90: (0,0,1) ->
  // (1,0,0).
  Vec3 v = Quat::euler(90, 90, 90).rotate({1, 0, 0});
  EXPECT_NEAR(v.x, 1, 1e-5);
  EXPECT_NEAR(v.y, 0, 1e-5);
  EXPECT_NEAR(v.z, 0, 1e-5);
}

TEST(Rect, AnchorsPivotAndSizeAlongAxis) {
  Scene scene;
  auto* parent = scene.createUIObject("Parent");
  parent->setSizeDelta({1000, 500});
  auto* child = scene.createUIObject("Child", parent);
  child->setAnchors({0, 0}, {1, 1});
  child->setSizeDelta({-100, -50});  // 900 x 450
  EXPECT_FLOAT_EQ(child->rect().width, 900);
  EXPECT_FLOAT_EQ(child->rect().height, 450);
  // Axis 0 is the width. The anchors still span the parent's 1000 units, so the size delta must
  // become 300 - 1000 = -700.
  child->setSizeWithCurrentAnchors(0, 300);
  EXPECT_FLOAT_EQ(child->rect().width, 300);
  EXPECT_FLOAT_EQ(child->sizeDelta().x, -700);

  auto* corner = scene.createUIObject("Corner", parent);
  corner->setAnchors({0, 1}, {0, 1});  // top-left of the parent
  corner->setPivot({0, 1});
  corner->setSizeDelta({10, 10});
  corner->setAnchoredPosition({5, -5});
  // The position counts from the middle of the 1000 x 500 parent, where the top-left anchor lies
  // at (-500, 250).
  Vec3 p = corner->localPosition();
  EXPECT_FLOAT_EQ(p.x, -500 + 5);
  EXPECT_FLOAT_EQ(p.y, 250 - 5);
  // The offsets were (5, -15) and (15, -5) before. Moving the minimum corner leaves the maximum
  // where it is, so the right edge stays at 15 and the width grows.
  corner->setOffsetMin({0, -20});  // left edge to 0, bottom edge to -20 below the anchor
  EXPECT_FLOAT_EQ(corner->offsetMin().x, 0);
  EXPECT_FLOAT_EQ(corner->offsetMin().y, -20);
  EXPECT_FLOAT_EQ(corner->offsetMax().x, 15);
}

TEST(Hierarchy, ReparentKeepsWorldPositionRotationAndScale) {
  Scene scene;
  auto* a = scene.createObject("A");
  a->setLocalPosition({100, 50, 0});
  a->setLocalEulerAngles({0, 0, 90});
  a->setLocalScale({2, 2, 1});
  auto* b = scene.createObject("B");
  b->setLocalPosition({10, 20, 0});
  b->setLocalEulerAngles({0, 180, 30});
  // The scale of A is equal in x and y and B is tilted out of the plane by no odd angle, so a
  // local position, rotation and scale can reproduce this matrix without shear.
  Mat4 before = b->worldMatrix();
  b->setParent(a, true);
  Mat4 after = b->worldMatrix();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(before.m[i][j], after.m[i][j], 1e-3) << i << j;
  EXPECT_EQ(b->parent(), a);
  b->setParent(nullptr, false);
  EXPECT_EQ(b->parent(), nullptr);
}

TEST(Hierarchy, FindByPathWithIndexesAndSiblingOrder) {
  Scene scene;
  auto* root = scene.createObject("Root");
  auto* list = scene.createObject("List", root);
  auto* i0 = scene.createObject("Item", list);
  auto* i1 = scene.createObject("Item", list);
  auto* i2 = scene.createObject("Item", list);
  scene.createObject("Leaf", i2)->setActive(false);
  root->setActive(false);
  // A name without an index takes the first match, and indexes count from 0, so [3] is past the
  // end of three items.
  EXPECT_EQ(root->find("List/Item"), i0);
  EXPECT_EQ(root->find("List/Item[2]"), i2);
  EXPECT_EQ(root->find("List/Item[3]"), nullptr);
  EXPECT_NE(root->find("List/Item[2]/Leaf"), nullptr);  // inactive objects are found too
  EXPECT_EQ(scene.find("Root/List/Item[1]"), i1);
  EXPECT_EQ(i2->find("../Item[1]"), i1);
  // The order becomes i2, i0, i1, which moves i0 to index 1.
  i2->setAsFirstSibling();
  EXPECT_EQ(list->child(0), i2);
  EXPECT_EQ(i0->siblingIndex(), 1);
  i2->setAsLastSibling();
  EXPECT_EQ(i2->siblingIndex(), 2);
  // The path carries no index, so looking it up again would give the first Item and not i1.
  EXPECT_EQ(i1->path(), "Root/List/Item");
}

}  // namespace
