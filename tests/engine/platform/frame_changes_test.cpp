// The windowed frame step draws a frame only when something it shows has changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/particles.h"
#include "engine/bridge/overlay.h"
#include "engine/core/scene.h"
#include "engine/platform/runner.h"
#include "engine/platform/window.h"
#include "engine/render/line_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "tests/engine/ui/gfx_fixture.h"

using namespace engine;
using namespace engine::platform;

namespace {

constexpr int kW = 160, kH = 120;

// Counts how often the renderer asks it to draw: the render work of a frame.
class DrawProbe : public Graphic {
 public:
  // The count rises once for each call, so it tells apart a frame that was drawn from one that
  // showed the kept picture, whatever the pixels look like.
  void draw(RenderTarget&) const override { ++draws; }
  // Mutable because draw() is const in Graphic and the probe still has to count in it.
  mutable int draws = 0;
};

RunOptions windowOptions() {
  RunOptions o;
  o.headless = true;  // the runner's manual clock; the window is the memory one
  o.width = kW;
  o.height = kH;
  return o;
}

// A small screen with one of each kind of thing that draws, shown by the runner's
// windowed frame step into memory. Positions are from the screen's centre.
struct Screen {
  // The scene is declared before the runner, which is built from it; members are made in this
  // order and destroyed in the reverse one, so the runner never outlives its scene.
  Scene scene;
  Runner runner{scene, windowOptions()};
  // Not owned here: the runner takes the window over at the end of the constructor, and this
  // pointer stays for reading what was shown.
  MemoryWindow* window = nullptr;
  SceneObject* canvas = nullptr;
  UIImage *a = nullptr, *b = nullptr, *hidden = nullptr, *inGroup = nullptr, *wide = nullptr;
  SceneObject *group = nullptr, *mask = nullptr, *row = nullptr, *rowFirst = nullptr;
  SceneObject* top = nullptr;
  Text* label = nullptr;
  LineRenderer* line = nullptr;
  ParticleEmitter* sparks = nullptr;
  InputField* field = nullptr;
  ScrollRect* scroll = nullptr;
  AnimationPlayer* player = nullptr;
  DrawProbe* probe = nullptr;

  SceneObject* box(const char* name, SceneObject* parent, float x, float y, float w, float h) {
    SceneObject* o = scene.createUIObject(name, parent);
    o->setAnchoredPosition({x, y});
    o->setSizeDelta({w, h});
    return o;
  }
  UIImage* image(const char* name, SceneObject* parent, float x, float y, float w, float h,
                 Color c) {
    auto* img = box(name, parent, x, y, w, h)->addComponent<UIImage>();
    img->color = c;
    return img;
  }

  Screen() {
    // Overlays belong to the whole process, not to the scene, so a card left by an earlier test
    // would otherwise be in this screen's picture. The destructor clears them again for whatever
    // runs next.
    bridge::clearOverlays();
    scene.createObject("EventSystem")->addComponent<EventSystem>();
    canvas = scene.createUIObject("Canvas");
    canvas->addComponent<Canvas>();
    // Covers the whole canvas and is its first child. Anything moved behind it disappears, which
    // is how the sibling order and canvas order changes become visible.
    image("Back", canvas, 0, 0, kW, kH, {0.1f, 0.1f, 0.1f, 1});
    probe = box("Probe", canvas, 0, 0, 1, 1)->addComponent<DrawProbe>();
    a = image("A", canvas, -50, 30, 24, 24, Color::white());
    b = image("B", canvas, -20, 30, 24, 24, {0, 0, 1, 1});
    a->sprite = gfxtest::solidSprite(4, 4, gfxtest::kRed);
    // Built like the others and then switched off, so that one change can switch it on and the
    // writes to it in the still test have nothing to show.
    hidden = image("Hidden", canvas, 50, 30, 20, 20, {0, 1, 0, 1});
    hidden->object()->setActive(false);
    group = box("Group", canvas, 0, 30, 20, 20);
    group->addComponent<CanvasGroup>();
    inGroup = image("InGroup", group, 0, 0, 20, 20, {1, 1, 0, 1});
    // The mask object is 10 by 10 and its child 30 by 30, with no RectMask yet. The child
    // therefore sticks out by 10 on each side until the "mask" change adds one.
    mask = box("Mask", canvas, 50, -30, 10, 10);
    wide = image("Wide", mask, 0, 0, 30, 30, {0, 1, 1, 1});
    row = box("Row", canvas, -40, -35, 60, 20);
    row->addComponent<HorizontalLayoutGroup>();
    rowFirst = image("First", row, 0, 0, 20, 20, {1, 0, 1, 1})->object();
    image("Second", row, 0, 0, 20, 20, {1, 1, 1, 1});
    label = box("Label", canvas, 20, 0, 60, 16)->addComponent<Text>();
    label->font = Font::fixedMetrics();
    label->fontSize = 8;
    label->color = Color::white();
    label->text = "hi";
    line = box("Line", canvas, 0, 0, 1, 1)->addComponent<LineRenderer>();
    line->setPositions({{-70, -50, 0}, {-20, -50, 0}});
    line->startWidth = 3;
    line->endWidth = 3;
    sparks = box("Sparks", canvas, 0, -10, 1, 1)->addComponent<ParticleEmitter>();
    // Nothing may start by itself, or the screen would not become still. Once played, the 20
    // particles of the single burst live 0.2 s, and with no rate and no loop none follow them.
    sparks->playOnStart = false;
    sparks->loop = false;
    sparks->burst = 20;
    sparks->rate = 0;
    sparks->lifetime = 0.2f;
    auto* fieldText = box("FieldText", canvas, -40, 0, 50, 14)->addComponent<Text>();
    fieldText->font = Font::fixedMetrics();
    fieldText->fontSize = 8;
    fieldText->color = Color::white();
    field = fieldText->object()->addComponent<InputField>();
    field->textComponent = fieldText;
    field->setText("ab");
    // The view shows content from y -10 to 10, while the stripe covers 10 to 30. It begins just
    // out of sight, and a scroll of 20 units fills the view with it.
    SceneObject* view = box("View", canvas, 20, -35, 20, 20);
    view->addComponent<RectMask>();
    SceneObject* content = box("Content", view, 0, 0, 20, 60);
    image("Stripe", content, 0, 20, 20, 20, {0.5f, 0.5f, 1, 1});
    scroll = view->addComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    player = a->object()->addComponent<AnimationPlayer>();
    AnimationClip slide;
    slide.name = "Slide";
    // The first key, 30, is A's own resting y, and the last one is reached after 0.2 s, so the
    // clip has a short and known end.
    slide.curves.push_back({"", AnimatedProperty::PositionY, {{0, 30}, {0.2f, 10}}});
    player->clips.push_back(slide);
    top = scene.createUIObject("Top");
    top->addComponent<Canvas>()->sortingOrder = 1;
    image("Cover", top, 60, 50, 20, 20, {0.9f, 0.6f, 0.2f, 1});
    // The raw pointer has to be taken before the move, which leaves w empty.
    auto w = std::make_unique<MemoryWindow>();
    window = w.get();
    runner.useWindow(std::move(w));
  }
  ~Screen() { bridge::clearOverlays(); }

  // A fresh picture of the scene as it is now.
  Image fresh() {
    // This goes round the runner and leaves its frame counts alone, but the scene's probe is asked
    // to draw as well. Read the probe's count before calling it.
    Image img(kW, kH);
    renderScene(scene, img);
    return img;
  }
  // Frames until one presents the kept picture again.
  void settle() {
    // keptShown is a running total, so the loop stops at the first kept frame and a second call
    // would do nothing. The limit of 10 keeps a screen that never becomes still from hanging the
    // test; the checks that follow then fail instead.
    for (int i = 0; i < 10 && runner.frameCounts().keptShown == 0; ++i) runner.stepFrame();
  }
};

struct Change {
  // Serves as the failure trace and, in the parameterised suite, as the source of the test's name,
  // so it has to stay unique within kChanges.
  const char* what;
  // May destroy the very object it is handed, as "component removed" and "object destroyed" do
  // with B. After it runs, the tests use the runner, the probe, the window and the scene, not the
  // changed member.
  std::function<void(Screen&)> apply;
};

// Each change marks the scene by the one road it takes.
const std::vector<Change> kChanges = {
    {"anchored position",
     [](Screen& s) {
       s.a->object()->setAnchoredPosition({-60, 40});
     }},
    {"local position",
     [](Screen& s) {
       s.b->object()->setLocalPosition({5, 5, 0});
     }},
    {"rotation",
     [](Screen& s) {
       s.b->object()->setLocalEulerAngles({0, 0, 30});
     }},
    {"scale",
     [](Screen& s) {
       s.b->object()->setLocalScale({2, 1, 1});
     }},
    {"size",
     [](Screen& s) {
       s.b->object()->setSizeDelta({40, 10});
     }},
    {"pivot",
     [](Screen& s) {
       // B is 24 by 24 and was placed by its centre, so placing it by its corner shifts it by 12
       // each way.
       s.b->object()->setPivot({0, 0});
     }},
    {"anchors",
     [](Screen& s) {
       s.b->object()->setAnchors({0, 0}, {0, 0});
     }},
    {"offsets",
     [](Screen& s) {
       // B's upper right corner stands at (-20 + 12, 30 + 12) = (-8, 42) before this, so the value
       // is a real change.
       s.b->object()->setOffsetMax({-20, 50});
     }},
    {"world position",
     [](Screen& s) {
       s.b->object()->setWorldPosition({10, 10, 0});
     }},
    {"picture", [](Screen& s) { s.a->sprite = gfxtest::solidSprite(4, 4, gfxtest::kGreen); }},
    {"no picture", [](Screen& s) { s.a->sprite = nullptr; }},
    {"image colour",
     [](Screen& s) {
       s.b->color = {0, 1, 0, 1};
     }},
    {"alpha", [](Screen& s) { s.b->setAlpha(0.5f); }},
    {"fill",
     [](Screen& s) {
       // Two writes before a single step must still cost one frame, not two.
       s.a->type = UIImage::Type::Filled;
       s.a->fillAmount = 0.5f;
     }},
    {"preserve aspect",
     [](Screen& s) {
       // The sprite is square, so in the 24 by 24 box keeping its aspect would change nothing. In
       // 24 by 12 the picture narrows to 12 by 12.
       s.a->object()->setSizeDelta({24, 12});
       s.a->preserveAspect = true;
     }},
    {"text", [](Screen& s) { s.label->text = "hello"; }},
    {"text colour",
     [](Screen& s) {
       s.label->color = {1, 0, 0, 1};
     }},
    {"font size", [](Screen& s) { s.label->fontSize = 12; }},
    {"alignment", [](Screen& s) { s.label->alignment = TextAnchor::UpperRight; }},
    {"deactivated", [](Screen& s) { s.a->object()->setActive(false); }},
    {"activated", [](Screen& s) { s.hidden->object()->setActive(true); }},
    {"graphic disabled", [](Screen& s) { s.b->setEnabled(false); }},
    {"component added",
     [](Screen& s) {
       auto* t = s.rowFirst->addComponent<Text>();
       t->font = Font::fixedMetrics();
       t->text = "x";
     }},
    {"component removed", [](Screen& s) { s.b->object()->destroyComponent(s.b); }},
    {"object made",
     [](Screen& s) {
       s.image("New", s.canvas, 60, -50, 10, 10, {1, 0, 0, 1});
     }},
    {"object destroyed", [](Screen& s) { s.scene.destroy(s.b->object()); }},
    {"re-parented", [](Screen& s) { s.b->object()->setParent(s.group, false); }},
    {"sibling order", [](Screen& s) { s.b->object()->setAsFirstSibling(); }},
    {"canvas order", [](Screen& s) { s.top->getComponent<Canvas>()->sortingOrder = -1; }},
    {"canvas group alpha", [](Screen& s) { s.group->getComponent<CanvasGroup>()->alpha = 0.2f; }},
    {"mask", [](Screen& s) { s.mask->addComponent<RectMask>(); }},
    {"material",
     [](Screen& s) {
       // The test gives B the tint shader before settling. Blue (0, 0, 1) times this tint (0, 1,
       // 0) is black, so the change can be seen.
       s.b->ownMaterial().setColor("_Tint", {0, 1, 0, 1});
     }},
    {"new material",
     [](Screen& s) {
       // The tint is set before the material is handed over, so only the assignment to B can mark
       // the scene. B's blue drops to half.
       auto m = std::make_shared<Material>(gfxtest::kTestShader);
       m->setColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
       s.b->material = m;
     }},
    {"layout", [](Screen& s) { s.row->getComponent<HorizontalLayoutGroup>()->spacing = 10; }},
    {"scroll", [](Screen& s) { s.scroll->setVerticalNormalizedPosition(1); }},
    {"line",
     [](Screen& s) {
       s.line->setPosition(1, {-20, -40, 0});
     }},
    {"line colour",
     [](Screen& s) {
       s.line->endColor = {1, 0, 0, 1};
     }},
    {"tween", [](Screen& s) { moveAnchoredX(s.a->object(), 0, 1); }},
    {"clip", [](Screen& s) { s.player->play("Slide"); }},
    {"particles", [](Screen& s) { s.sparks->play(); }},
    {"focus (caret)", [](Screen& s) { s.field->activate(); }},
    {"field text", [](Screen& s) { s.field->setText("abc"); }},
    {"overlay",
     [](Screen&) {
       // The card is no part of the scene, hence the unnamed parameter. The frame step has to
       // notice it all the same, and renderScene has to draw it too, or the window and the fresh
       // picture would differ.
       bridge::Overlay card;
       card.name = "test.card";
       card.rect = bridge::OverlayRect::pixels(0, 0, 40, 20);
       card.fill = {200, 0, 0, 255};
       bridge::setOverlay(card);
     }},
};

class FrameChanges : public ::testing::TestWithParam<Change> {
 protected:
  // "_Tint" multiplies the colour.
  static void SetUpTestSuite() { gfxtest::registerTestShader(); }
};

// Runs in three stages: settle the screen, step once with nothing changed, then apply the change
// and step once more. The counts taken after settling are the baseline for both steps, so the
// still frame must add nothing and the changed one exactly one.
TEST_P(FrameChanges, AStillFrameDrawsNothingAndTheChangeShowsOnTheNext) {
  Screen s;
  // Set before settling, so that the frame this assignment itself causes is over when the counts
  // are taken.
  s.b->material = std::make_shared<Material>(gfxtest::kTestShader);
  s.settle();
  const Runner::FrameCounts c0 = s.runner.frameCounts();
  const int draws0 = s.probe->draws;
  const long long again0 = s.window->presentedAgain();
  const Image before = s.window->shown();
  // Without a picture here the later "is different" check would pass for any frame at all.
  ASSERT_FALSE(before.empty());

  s.runner.stepFrame();
  EXPECT_EQ(s.runner.frameCounts().rendered, c0.rendered) << "a still frame renders nothing";
  EXPECT_EQ(s.probe->draws, draws0) << "a still frame draws nothing";
  EXPECT_EQ(s.window->presentedAgain(), again0 + 1) << "it shows the kept picture again";

  GetParam().apply(s);
  s.runner.stepFrame();
  EXPECT_EQ(s.runner.frameCounts().rendered, c0.rendered + 1);
  EXPECT_EQ(s.probe->draws, draws0 + 1);
  // The two picture checks need each other: this one alone would accept a wrong picture, and the
  // next one alone would accept a change that alters no pixel.
  EXPECT_FALSE(s.window->shown().rgba == before.rgba) << "the change shows at once";
  EXPECT_TRUE(s.window->shown().rgba == s.fresh().rgba) << "the window shows the scene as it is";
}

INSTANTIATE_TEST_SUITE_P(Sources, FrameChanges, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& i) {
                           // gtest takes only letters, digits and underscores in these names, so
                           // "focus (caret)" becomes "focus__caret_".
                           std::string n;
                           // The cast in the loop is needed because isalnum is undefined for a
                           // negative char.
                           for (const char* p = i.param.what; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// Writes of what a thing already holds, and changes to what is not shown, draw nothing.
TEST(FrameChanges, WritesThatShowNothingNewDrawNothing) {
  // The repeated values are those the Screen constructor set. B's sibling index is 3 because Back,
  // Probe and A come before it, so adding a child ahead of B means changing that number.
  const std::vector<Change> still = {
      {"same colour",
       [](Screen& s) {
         s.b->color = Color{0, 0, 1, 1};
       }},
      {"same position",
       [](Screen& s) {
         s.b->object()->setAnchoredPosition({-20, 30});
       }},
      {"same rotation",
       [](Screen& s) {
         s.b->object()->setLocalEulerAngles({0, 0, 0});
       }},
      {"same text", [](Screen& s) { s.label->text = "hi"; }},
      {"same activity", [](Screen& s) { s.a->object()->setActive(true); }},
      {"same sibling place", [](Screen& s) { s.b->object()->setSiblingIndex(3); }},
      {"hidden object's colour",
       [](Screen& s) {
         s.hidden->color = Color{1, 0, 0, 1};
       }},
      {"hidden object moved",
       [](Screen& s) {
         s.hidden->object()->setAnchoredPosition({0, 0});
       }},
      {"layout laid out again",
       [](Screen& s) { s.row->getComponent<HorizontalLayoutGroup>()->layoutNow(); }},
      {"emptied particles cleared", [](Screen& s) { s.sparks->clear(); }},
      {"unknown overlay hidden", [](Screen&) { bridge::setOverlayVisible("none", false); }},
  };
  for (const Change& c : still) {
    SCOPED_TRACE(c.what);
    // A new screen for each change, so that one which does mark the scene cannot disturb the next.
    Screen s;
    s.settle();
    const long long rendered = s.runner.frameCounts().rendered;
    c.apply(s);
    // Two steps, so that a draw put off by a frame is caught as well.
    s.runner.stepFrame();
    s.runner.stepFrame();
    EXPECT_EQ(s.runner.frameCounts().rendered, rendered);
  }
}

// What moves by itself draws every frame while it moves, then the screen is still.
TEST(FrameChanges, AnimationsDrawWhileTheyRunThenStop) {
  // All three last 0.2 s, which is 12 frames at 60 a second. The six frames below therefore lie
  // wholly inside the movement, and the 30 after them run well past its end.
  const std::vector<Change> running = {
      {"tween", [](Screen& s) { moveAnchoredX(s.a->object(), 0, 0.2f); }},
      {"clip", [](Screen& s) { s.player->play("Slide"); }},
      {"particles", [](Screen& s) { s.sparks->play(); }},
  };
  for (const Change& c : running) {
    SCOPED_TRACE(c.what);
    Screen s;
    // Makes the runner count as stale a kept picture that no longer matches the scene, so a
    // movement that failed to mark a frame shows up at the end.
    s.runner.setCheckKeptFrames(true);
    s.settle();
    c.apply(s);
    const long long start = s.runner.frameCounts().rendered;
    for (int i = 0; i < 6; ++i) s.runner.stepFrame();  // 0.1 s
    EXPECT_EQ(s.runner.frameCounts().rendered, start + 6) << "every frame while it runs";
    for (int i = 0; i < 30; ++i) s.runner.stepFrame();  // its end is past
    const long long done = s.runner.frameCounts().rendered;
    for (int i = 0; i < 30; ++i) s.runner.stepFrame();
    EXPECT_EQ(s.runner.frameCounts().rendered, done) << "still again once it ended";
    EXPECT_EQ(s.runner.frameCounts().stale, 0);
  }
}

// A focused field's caret blinks: a frame at each turn of the blink, none between.
TEST(FrameChanges, TheCaretDrawsAFrameAtEachTurnOfItsBlink) {
  Screen s;
  s.runner.setCheckKeptFrames(true);
  s.settle();
  s.field->activate();
  // Draws the newly focused field, so that only the blink is left to count.
  s.runner.stepFrame();
  const long long focused = s.runner.frameCounts().rendered;
  // Four turns in 120 frames is one every 30 frames, or half a second. The 116 other frames must
  // show the kept picture.
  for (int i = 0; i < 120; ++i) s.runner.stepFrame();  // 2 s: off, on, off, on
  EXPECT_EQ(s.runner.frameCounts().rendered, focused + 4);
  EXPECT_EQ(s.runner.frameCounts().stale, 0);
  s.field->deactivate();
  // Losing the focus takes a frame of its own to draw, so the count is read after it.
  s.runner.stepFrame();
  const long long done = s.runner.frameCounts().rendered;
  for (int i = 0; i < 120; ++i) s.runner.stepFrame();
  EXPECT_EQ(s.runner.frameCounts().rendered, done) << "no caret, no blink";
}

// The tests' check finds a change that marked nothing.
TEST(FrameChanges, TheCheckFindsAChangeThatMarkedNothing) {
  Screen s;
  s.runner.setCheckKeptFrames(true);
  s.settle();
  // The shown sprite edited behind its image's back (sprites do not change once shown):
  // it now stands for a picture four times its pixels.
  const SpritePtr& shown = s.a->sprite.get();
  // The fields are written through the pointer the image already holds. The image is never
  // assigned to, so nothing tells the scene: 8 by 8 is 64 pixels against the sprite's real 16.
  shown->fullW = 8;
  shown->fullH = 8;
  s.runner.stepFrame();
  EXPECT_EQ(s.runner.frameCounts().stale, 1);
  // The one frame is the first that settle() drew. The drawing done by the check is not added to
  // it.
  EXPECT_EQ(s.runner.frameCounts().rendered, 1) << "the check draws only for itself";
}

}  // namespace
