/*
 * Checks scroll views, layout groups and the widgets' entries in the component registry. The
 * scroll tests move a view through its setters or through pointer events sent to the EventSystem,
 * step 1/60 s frames and read back the normalized position, which runs from 0 to 1 on each axis
 * with y 1 at the top. The layout tests build boxes, let a frame or an explicit layout call place
 * them, then measure them from the parent's top-left corner. The registry tests look types up by
 * name and instantiate a JSON template. Scenes are built afresh for each case, but the component
 * registry is one shared instance, filled before it is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/res/template.h"
#include "engine/ui/layout.h"
#include "engine/ui/registration.h"
#include "engine/ui/scroll.h"
#include "engine/ui/widgets.h"
#include "widgets_fixture.h"

namespace engine {
namespace {

using uitest::UIScene;

// A 200 x 200 scroll view centred at (300, 300) whose 600 x 1000 content starts with
// its top-left corner on the viewport's (position (0, 1)).
struct ScrollWorld : UIScene {
  ScrollRect* scroll;
  SceneObject* content;
  // Positions reported by onValueChanged, oldest first, so a test can check both the last value
  // and that no event came.
  std::vector<Vec2> changes;
  // Inertia is off by default, so that a released view does not drift and expected positions can
  // be exact.
  explicit ScrollWorld(ScrollRect::MovementType type = ScrollRect::MovementType::Clamped,
                       bool inertia = false) {
    SceneObject* ui = canvas("UICanvas");
    SceneObject* s = box("Scroll", ui, {300, 300}, {200, 200});
    content = box("Content", s, {0, 0}, {600, 1000}, false);
    // Replaces the lower-left anchor that box() set. With anchor and pivot both at the upper left,
    // anchoredPosition is the offset of the content's top-left corner from the viewport's: x falls
    // to -400 at the right end, y rises to 800 at the bottom.
    content->setAnchors({0, 1}, {0, 1});
    content->setPivot({0, 1});
    content->setAnchoredPosition({0, 0});
    scroll = s->addComponent<ScrollRect>();
    scroll->content = content;
    scroll->movementType = type;
    scroll->inertia = inertia;
    // The listener holds this object's address, so a ScrollWorld has to stay where it was built.
    scroll->onValueChanged.addListener([this](Vec2 p) { changes.push_back(p); });
  }
  // Runs n frames of 1/60 s each; frames(120) is two seconds.
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

// Failures are reported at these lines, not the caller's, so table-driven callers need a
// SCOPED_TRACE to tell which case failed.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST(ScrollRect, NormalizedPositionRoundTrip) {
  ScrollWorld w;
  expectNear(w.scroll->normalizedPosition(), {0, 1});
  w.scroll->setNormalizedPosition({0.25f, 0.6f});
  // x: 0.25 of the 400 px range; y: the top 0.4 * 800 px above the viewport's top.
  expectNear(w.content->anchoredPosition(), {-100, 320});
  expectNear(w.scroll->normalizedPosition(), {0.25f, 0.6f});
  ASSERT_FALSE(w.changes.empty());
  expectNear(w.changes.back(), {0.25f, 0.6f});
  // Setting one axis must leave the other where it was: y stays at 0.6.
  w.scroll->setHorizontalNormalizedPosition(1);
  EXPECT_NEAR(w.scroll->horizontalNormalizedPosition(), 1, 1e-4f);
  EXPECT_NEAR(w.scroll->verticalNormalizedPosition(), 0.6f, 1e-4f);
  std::size_t n = w.changes.size();
  w.scroll->setHorizontalNormalizedPosition(1);  // no move, no event
  EXPECT_EQ(w.changes.size(), n);
  w.frames(3);  // a clamped, still view stays put
  expectNear(w.scroll->normalizedPosition(), {1, 0.6f});
}

// The setter limits Clamped and Elastic alike to 0..1; the elastic overshoot is for drags only.
// Unrestricted keeps what it is given, so x 1.5 puts the content 600 px to the left, past its 400
// px range.
TEST(ScrollRect, SetterClamping) {
  using M = ScrollRect::MovementType;
  struct Case {
    M type;
    Vec2 set, expected;
  };
  const std::vector<Case> cases = {
      {M::Clamped, {1.5f, -0.2f}, {1, 0}},
      {M::Elastic, {-1, 2}, {0, 1}},
      {M::Unrestricted, {1.5f, -0.2f}, {1.5f, -0.2f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ScrollWorld w(c.type);
    w.scroll->setNormalizedPosition(c.set);
    expectNear(w.scroll->normalizedPosition(), c.expected);
  }
}

TEST(ScrollRect, ContentNoLargerThanTheViewportDoesNotMove) {
  ScrollWorld w;
  // Narrower than the 200 px viewport on x and exactly as high on y, so neither axis has any range
  // to scroll.
  w.content->setSizeDelta({150, 200});
  Vec2 before = w.content->anchoredPosition();
  w.scroll->setNormalizedPosition({0.5f, 0.5f});
  expectNear(w.content->anchoredPosition(), before);
  // With no range, both axes read 0, even y, which reads 1 at the top of a scrollable view.
  expectNear(w.scroll->normalizedPosition(), {0, 0});
}

TEST(ScrollRect, DragMovesTheContentWithinItsMovementRule) {
  {
    SCOPED_TRACE("clamped");
    ScrollWorld w;
    w.es->pointerDown({300, 300});
    w.es->pointerMove({300, 400});  // content up by 100
    w.frame();
    // 100 px of the 800 px range: 1 - 100 / 800.
    EXPECT_NEAR(w.scroll->verticalNormalizedPosition(), 0.875f, 1e-4f);
    // The pointer is now 200 px below the press, which would put the position at 1.25 without the
    // clamp.
    w.es->pointerMove({300, 100});  // past the top edge
    w.frame();
    EXPECT_NEAR(w.scroll->verticalNormalizedPosition(), 1, 1e-4f);
    w.es->pointerUp({300, 100});
    w.frame();
  }
  {
    SCOPED_TRACE("elastic");
    ScrollWorld w(ScrollRect::MovementType::Elastic);
    w.es->pointerDown({300, 300});
    w.es->pointerMove({300, 100});
    w.frame();
    float over = w.scroll->verticalNormalizedPosition();
    // The two bounds together say that the content does go past its edge, but by less than the
    // pointer's 200 px, which would give 1.25.
    EXPECT_GT(over, 1.01f);
    EXPECT_LT(over, 1 + 200 / 800.0f);  // resisted
    w.es->pointerUp({300, 100});
    // Two seconds for the content to spring back. Inertia is off here, so the return must not
    // depend on it.
    w.frames(120);
    EXPECT_NEAR(w.scroll->verticalNormalizedPosition(), 1, 1e-3f);
  }
}

TEST(ScrollRect, InertiaCarriesOnAfterADragAndStops) {
  ScrollWorld w(ScrollRect::MovementType::Clamped, true);
  w.es->pointerDown({300, 300});
  w.frame();
  // 20 px a frame, a steady 1200 px/s, so that the drag has a clear speed when it is released.
  for (int y : {320, 340, 360}) {
    w.es->pointerMove({300, static_cast<float>(y)});
    w.frame();
  }
  w.es->pointerUp({300, 360});
  w.frame();
  float released = w.scroll->verticalNormalizedPosition();
  // The drag itself covers 60 px, giving 0.925. The tolerance of 0.02 is 16 px and leaves room for
  // movement in the release frame.
  EXPECT_NEAR(released, 1 - 60 / 800.0f, 0.02f);
  w.frames(30);
  float later = w.scroll->verticalNormalizedPosition();
  // At least 8 px more in half a second. The value falls because the content keeps moving up,
  // towards the bottom of the view.
  EXPECT_LT(later, released - 0.01f);
  w.frames(600);
  float stopped = w.scroll->verticalNormalizedPosition();
  // An exact comparison: the speed has to end at zero, not merely shrink towards it.
  EXPECT_EQ(w.scroll->velocity(), Vec2(0, 0));
  w.frames(5);
  EXPECT_EQ(w.scroll->verticalNormalizedPosition(), stopped);
  // The view may stop on the way or at the bottom edge, but not beyond it.
  EXPECT_GE(stopped, 0.0f);
}

TEST(ScrollRect, SetterLaysTheContentOutFirst) {
  ScrollWorld w;
  w.content->addComponent<VerticalLayoutGroup>();
  w.content->addComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  // Starts at height 0, so the scroll range exists only after the fitter has sized the content to
  // its ten items of 100.
  w.content->setSizeDelta({600, 0});
  for (int i = 0; i < 10; ++i) w.box("Item", w.content, {0, 0}, {100, 100});
  // Position 0 is the bottom: 1000 - 200 puts the content 800 px up. Working from the old height
  // of 0 would leave nothing to scroll.
  w.scroll->setVerticalNormalizedPosition(0);  // no frame has laid it out yet
  EXPECT_FLOAT_EQ(w.content->sizeDelta().y, 1000);
  expectNear(w.content->anchoredPosition(), {0, 800});
  EXPECT_NEAR(w.scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

// ---------------------------------------------------------------- layout

// Where a child's rectangle sits in its parent's: left edge, distance of its top edge
// below the parent's top, and size.
struct Placed {
  float x, y, w, h;
};
// Each rect is relative to its own pivot, and localPosition is the child's pivot seen from the
// parent's. The top is subtracted because y grows upwards in the scene but down in the result. For
// a centred 400 x 300 parent and a 100 x 50 child at (-140, 120): x is -140 - 50 + 200 = 10 and y
// is 150 - (120 - 25 + 50) = 5. Rotation and scale are not considered.
Placed placedIn(const SceneObject* parent, const SceneObject* child) {
  LocalRect pr = parent->rect();
  LocalRect cr = child->rect();
  Vec3 p = child->localPosition();
  return {p.x + cr.x - pr.x, (pr.y + pr.height) - (p.y + cr.y + cr.height), cr.width, cr.height};
}

TEST(GridLayout, PositionsTable) {
  using G = GridLayoutGroup;
  struct Case {
    const char* what;
    G::Constraint constraint;
    // Columns or rows, as the constraint says; the flexible case passes 0 and takes its column
    // count from the width.
    int count;
    G::Corner corner;
    G::Axis axis;
    ChildAlignment align;
    int children;
    std::vector<Vec2> expected;  // (left, top-down) of each active child
  };
  // Cells repeat every 110 px across and 60 px down, after padding of 10 on the left and 5 on top.
  // Three columns need 320 of the 390 px inside, four would need 430. The start corner changes
  // only the filling order: from the upper right the block still sits at the left. Alignment moves
  // the whole block: two centred columns are 210 wide, so they start at 10 + (390 - 210) / 2 =
  // 100, and one row starts at 5 + (295 - 50) / 2 = 127.5.
  const std::vector<Case> cases = {
      {"flexible: three columns fit",
       G::Constraint::Flexible,
       0,
       G::Corner::UpperLeft,
       G::Axis::Horizontal,
       ChildAlignment::UpperLeft,
       5,
       {{10, 5}, {120, 5}, {230, 5}, {10, 65}, {120, 65}}},
      {"two columns from the upper right",
       G::Constraint::FixedColumnCount,
       2,
       G::Corner::UpperRight,
       G::Axis::Horizontal,
       ChildAlignment::UpperLeft,
       3,
       {{120, 5}, {10, 5}, {120, 65}}},
      {"two rows, columns first",
       G::Constraint::FixedRowCount,
       2,
       G::Corner::UpperLeft,
       G::Axis::Vertical,
       ChildAlignment::UpperLeft,
       3,
       {{10, 5}, {10, 65}, {120, 5}}},
      {"centred block",
       G::Constraint::FixedColumnCount,
       2,
       G::Corner::UpperLeft,
       G::Axis::Horizontal,
       ChildAlignment::MiddleCenter,
       2,
       {{100, 127.5f}, {210, 127.5f}}},
      {"from the lower left",
       G::Constraint::FixedColumnCount,
       3,
       G::Corner::LowerLeft,
       G::Axis::Horizontal,
       ChildAlignment::UpperLeft,
       4,
       {{10, 65}, {120, 65}, {230, 65}, {10, 5}}},
      {"lower right alignment",
       G::Constraint::FixedColumnCount,
       2,
       G::Corner::UpperLeft,
       G::Axis::Horizontal,
       ChildAlignment::LowerRight,
       3,
       {{190, 190}, {300, 190}, {190, 250}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UIScene w;
    SceneObject* ui = w.canvas("UICanvas");
    SceneObject* grid = w.box("Grid", ui, {500, 500}, {400, 300}, false);
    auto* g = grid->addComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    g->padding = {10, 0, 5, 0};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startCorner = c.corner;
    g->startAxis = c.axis;
    g->childAlignment = c.align;
    std::vector<SceneObject*> kids;
    for (int i = 0; i < c.children; ++i) {
      // The 30 x 30 size must be replaced by the cell size.
      kids.push_back(w.box("Cell", grid, {0, 0}, {30, 30}, false));
      // An inactive child between the first and second must not take up a cell. It stays out of
      // kids, so the expected lists skip it too.
      if (i == 0) w.box("Hidden", grid, {0, 0}, {30, 30}, false)->setActive(false);
    }
    w.frame();  // the late phase lays it out
    // Fatal, because the loop below indexes both lists together.
    ASSERT_EQ(kids.size(), c.expected.size());
    for (std::size_t i = 0; i < kids.size(); ++i) {
      SCOPED_TRACE(i);
      Placed p = placedIn(grid, kids[i]);
      EXPECT_NEAR(p.x, c.expected[i].x, 1e-3f);
      EXPECT_NEAR(p.y, c.expected[i].y, 1e-3f);
      EXPECT_FLOAT_EQ(p.w, 100);
      EXPECT_FLOAT_EQ(p.h, 50);
    }
  }
}

TEST(Layout, VerticalGroupWithFitterAndNestedRows) {
  UIScene w;
  SceneObject* ui = w.canvas("UICanvas");
  SceneObject* list = w.box("List", ui, {500, 1000}, {300, 10}, false);
  // With the pivot on the top edge, the fitter's new height extends the list downwards.
  list->setPivot({0.5f, 1});
  auto* v = list->addComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->padding = {0, 0, 5, 5};
  v->childAlignment = ChildAlignment::UpperCenter;
  list->addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  SceneObject* a = w.box("A", list, {0, 0}, {100, 40}, false);
  // A row that sizes itself to its two children (a nested layout, laid out first).
  SceneObject* row = w.box("Row", list, {0, 0}, {10, 10}, false);
  auto* h = row->addComponent<HorizontalLayoutGroup>();
  h->spacing = 4;
  auto* rf = row->addComponent<ContentSizeFitter>();
  rf->horizontalFit = rf->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  w.box("R1", row, {0, 0}, {50, 60}, false);
  w.box("R2", row, {0, 0}, {70, 30}, false);
  SceneObject* c = w.box("C", list, {0, 0}, {300, 30}, false);
  w.frame();
  // 50 + 4 + 70 wide, and as high as the taller child, 60.
  EXPECT_FLOAT_EQ(row->sizeDelta().x, 124);
  EXPECT_FLOAT_EQ(row->sizeDelta().y, 60);
  EXPECT_FLOAT_EQ(list->rect().height, 5 + 40 + 10 + 60 + 10 + 30 + 5);
  Placed pa = placedIn(list, a), pr = placedIn(list, row), pc = placedIn(list, c);
  EXPECT_FLOAT_EQ(pa.y, 5);
  EXPECT_FLOAT_EQ(pa.x, 100);  // centred in 300
  EXPECT_FLOAT_EQ(pr.y, 55);
  // (300 - 124) / 2. Centring with the row's original width of 10 would give 145, so the row must
  // have its final size before the list places it.
  EXPECT_FLOAT_EQ(pr.x, 88);
  EXPECT_FLOAT_EQ(pc.y, 125);
  EXPECT_FLOAT_EQ(pc.x, 0);
  Placed r2 = placedIn(row, row->child(1));
  // After R1's 50 and the spacing of 4.
  EXPECT_FLOAT_EQ(r2.x, 54);

  // On demand: a new child is placed by layoutNow without a frame.
  SceneObject* d = w.box("D", list, {0, 0}, {20, 20}, false);
  v->layoutNow();
  // C ends at 125 + 30 and the spacing adds 10. The same call also refits the list: 165 + 20 + 5 =
  // 190.
  EXPECT_FLOAT_EQ(placedIn(list, d).y, 165);
  EXPECT_FLOAT_EQ(list->rect().height, 190);
}

TEST(WidgetRegistry, TypesFieldsAndOperations) {
  registerWidgetComponents();
  auto& reg = ComponentRegistry::instance();
  struct Case {
    const char* type;
    // Names that must exist; a type may have others without failing the test.
    std::vector<const char*> fields, ops;
  };
  const std::vector<Case> cases = {
      {"EventSystem", {"dragThreshold"}, {}},
      {"Button", {"onClick", "interactable", "targetGraphic", "pressedColor"}, {"SetInteractable"}},
      {"Toggle", {"isOn", "graphic", "group", "onValueChanged"}, {"SetIsOn"}},
      {"ToggleGroup", {"allowSwitchOff"}, {}},
      {"Slider",
       {"min", "max", "minValue", "maxValue", "wholeNumbers", "value", "direction", "fillRect",
        "handleRect", "onValueChanged"},
       {"SetValue"}},
      {"InputField",
       {"text", "characterLimit", "textComponent", "placeholder", "onValueChanged", "onEndEdit"},
       {"SetText"}},
      {"Dropdown",
       {"options", "value", "captionText", "itemHeight", "onValueChanged"},
       {"SetValue", "Show", "Hide"}},
      {"ScrollRect",
       {"content", "viewport", "horizontal", "vertical", "movementType", "elasticity", "inertia",
        "decelerationRate", "onValueChanged"},
       {"SetHorizontalNormalizedPosition", "SetVerticalNormalizedPosition", "StopMovement"}},
      {"HorizontalLayoutGroup", {"padding", "spacing", "childAlignment"}, {"LayoutNow"}},
      {"VerticalLayoutGroup", {"padding", "spacing", "childAlignment"}, {"LayoutNow"}},
      {"GridLayoutGroup",
       {"padding", "cellSize", "spacing", "startCorner", "startAxis", "constraint",
        "constraintCount", "childAlignment"},
       {"LayoutNow"}},
      {"ContentSizeFitter", {"horizontalFit", "verticalFit"}, {"LayoutNow"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const ComponentType* t = reg.byName(c.type);
    // Fatal, since t is used right after; a missing type also ends the test before the later rows.
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->make);
    for (auto* f : c.fields) EXPECT_NE(t->findField(f), nullptr) << f;
    for (auto* o : c.ops) EXPECT_NE(t->findOperation(o), nullptr) << o;
  }
}

TEST(WidgetRegistry, TemplateFieldsAndBindings) {
  // The template refers to its components by type name, so they are registered before it is
  // loaded.
  registerGraphicComponents();
  registerWidgetComponents();
  // Paths are relative to the object that holds them: ".." from Check is Panel, and "../Target"
  // from Source is its sibling. A call with "arg" passes that fixed value; Source's call has none
  // and passes on the slider's new value.
  const char* text = R"({
    "name": "Panel", "rect": {"size": [400, 400]},
    "components": [ {"type": "ToggleGroup"} ],
    "children": [
      {"name": "Target", "rect": {"size": [200, 20]},
       "components": [ {"type": "Slider", "min": 0, "max": 10, "wholeNumbers": true,
                        "value": 42} ]},
      {"name": "Source", "rect": {"size": [200, 20]},
       "components": [ {"type": "Slider", "minValue": 0, "maxValue": 100,
                        "direction": "RightToLeft",
                        "onValueChanged": [ {"$call": "../Target:Slider.SetValue"} ]} ]},
      {"name": "Check", "rect": {"size": [40, 40]},
       "components": [ {"type": "Toggle", "group": {"$ref": ".."}} ]},
      {"name": "Ok", "rect": {"size": [80, 40]},
       "components": [ {"type": "Image"},
                       {"type": "Button", "targetGraphic": {"$ref": ""},
                        "pressedColor": "#808080FF",
                        "onClick": [ {"$call": "../Check:Toggle.SetIsOn", "arg": true} ]} ]},
      {"name": "List", "rect": {"size": [100, 100]},
       "components": [ {"type": "GridLayoutGroup", "padding": {"left": 4, "top": 2},
                        "cellSize": [20, 20], "constraint": "FixedColumnCount",
                        "constraintCount": 3} ]}
    ] })";
  std::string err;
  auto t = Template::parse(text, "test.json", err);
  ASSERT_TRUE(t) << err;
  Scene scene;
  SceneObject* panel = t->instantiate(scene, nullptr, err);
  ASSERT_NE(panel, nullptr) << err;
  auto* target = panel->find("Target")->getComponent<Slider>();
  auto* source = panel->find("Source")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(target->value(), 10);  // the template's 42, clamped when enabled
  EXPECT_EQ(source->direction, Slider::Direction::RightToLeft);
  source->setValue(36.4f);
  EXPECT_FLOAT_EQ(target->value(), 10);  // SetValue(36.4) on 0..10
  source->setValue(3.4f);
  // Source keeps 3.4, as it has no whole-number rule; Target rounds it to 3. The change from 10
  // shows that the event reaches the other slider.
  EXPECT_FLOAT_EQ(target->value(), 3);
  auto* check = panel->find("Check")->getComponent<Toggle>();
  EXPECT_EQ(check->group, panel->getComponent<ToggleGroup>());
  // Invokes the event directly, so the bound call is tested without an EventSystem or a pointer
  // press.
  panel->find("Ok")->getComponent<Button>()->onClick.invoke();
  EXPECT_TRUE(check->isOn);
  auto* grid = panel->find("List")->getComponent<GridLayoutGroup>();
  EXPECT_FLOAT_EQ(grid->padding.left, 4);
  EXPECT_FLOAT_EQ(grid->padding.top, 2);
  EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);

  // A bad enumeration name is a load error.
  auto bad = Template::parse(
      R"({"name": "X", "components": [ {"type": "ScrollRect", "movementType": "Bouncy"} ]})",
      "bad.json", err);
  // Parsing succeeds because the JSON is well formed; the unknown name is found only on
  // instantiation, which returns null and names the field in err.
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->instantiate(scene, nullptr, err), nullptr);
  EXPECT_NE(err.find("movementType"), std::string::npos) << err;
}

}  // namespace
}  // namespace engine
