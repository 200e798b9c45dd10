// Particle emitters and animation clips.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/particles.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/image.h"
#include "gfx_fixture.h"

namespace {

using namespace engine;
using namespace gfxtest;

// Runs particle emitters and animation players over time and checks the state they leave behind.
// The emitter tests compare particle lists, plus one rendered pixel, across play, stop, clear and
// stepping. The animation tests share a fixture that parses clips from JSON, plays them on a panel
// with a "BG" child, and reads back the driven properties and the calls recorded by an EventSink.
// Time moves either through player->advance or through scene.step, which also exercises the
// components' start and frame hooks.
std::vector<ParticleEmitter::Particle> runEmitter(int seed, int frames) {
  Scene scene;
  SceneObject* o = scene.createUIObject("Fx");
  auto* e = o->addComponent<ParticleEmitter>();
  e->seed = seed;
  e->rate = 50;
  for (int i = 0; i < frames; ++i) scene.step(1.0f / 60);
  return e->particles();
}

// Compares in list order and without a tolerance, since equal seeds must give identical positions;
// lists of different length count as different.
bool samePositions(const std::vector<ParticleEmitter::Particle>& a,
                   const std::vector<ParticleEmitter::Particle>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i].position == b[i].position)) return false;
  return true;
}

TEST(ParticleEmitterRun, DeterministicForASeed) {
  const auto a = runEmitter(7, 30), b = runEmitter(7, 30), c = runEmitter(8, 30);
  // Two empty lists would compare equal, so the checks below mean something only once particles
  // exist.
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(samePositions(a, b));
  EXPECT_FALSE(samePositions(a, c));
}

TEST(ParticleEmitterRun, PlayStopClearAndDraw) {
  Scene scene;
  scene.setScreenSize(100, 100);
  SceneObject* root = scene.createUIObject("UICanvas");
  root->addComponent<Canvas>();
  SceneObject* o = scene.createUIObject("Fx", root);
  o->setAnchoredPosition({0, 0});
  auto* e = o->addComponent<ParticleEmitter>();
  e->playOnStart = false;
  // Zero rate and zero speed leave just the burst, resting at the emitter in the middle of the
  // screen, where pixel (50, 50) is read. With fadeOut off, the particles keep their full green.
  e->rate = 0;
  e->burst = 20;
  e->speed = 0;
  e->size = 6;
  e->lifetime = 0.5f;
  e->fadeOut = false;
  e->color = {0, 1, 0, 1};
  scene.step(1.0f / 60);
  EXPECT_TRUE(e->particles().empty());
  e->play();
  // The burst is emitted inside play itself; no frame has run since the call.
  EXPECT_EQ(e->particles().size(), 20u);
  Image img;
  renderScene(scene, img);
  EXPECT_TRUE(near(at(img, 50, 50), kGreen)) << str(at(img, 50, 50));
  e->stop();
  // 40 frames last about 0.67 s, longer than the 0.5 s lifetime, so the burst has expired by the
  // end.
  for (int i = 0; i < 40; ++i) scene.step(1.0f / 60);
  EXPECT_TRUE(e->particles().empty()) << "lived past their lifetime";
  EXPECT_FALSE(e->isAlive());

  e->rate = 100;
  e->play();
  scene.step(0.1f);
  EXPECT_FALSE(e->particles().empty());
  e->clear();
  EXPECT_TRUE(e->particles().empty());
  // The burst is still 20, so play has to stop at the cap of 5. The clear above makes sure the
  // count comes from this play alone.
  e->maxParticles = 5;
  e->play();
  EXPECT_EQ(e->particles().size(), 5u);
}

// Receives animation events.
class EventSink : public Component {
 public:
  std::vector<std::string> calls;
};

class AnimationFixture : public ::testing::Test {
 protected:
  // The registry is shared by the whole process, so the operations are added once for the suite.
  // Clip events reach them by name, and the event's "arg" arrives as the Value: 3 is recorded as
  // "half:3".
  static void SetUpTestSuite() {
    ComponentRegistry::instance()
        .add<EventSink>("GfxTestEventSink")
        .op("OnHalf",
            std::function<void(EventSink&, const Value&)>([](EventSink& s, const Value& v) {
              s.calls.push_back("half:" + std::to_string(valueAsInt(v)));
            }))
        .op("OnEnd", std::function<void(EventSink&, const Value&)>(
                         [](EventSink& s, const Value&) { s.calls.push_back("end"); }));
  }
  // The player sits on the same object as the sink, which is where its events are delivered, and
  // the path "BG" is looked up below that object. GoogleTest builds a new fixture for each test,
  // so the call list starts empty.
  void SetUp() override {
    root = scene.createUIObject("Panel");
    sink = root->addComponent<EventSink>();
    child = scene.createUIObject("BG", root);
    child->setAnchoredPosition({0, 0});
    group = child->addComponent<CanvasGroup>();
    player = root->addComponent<AnimationPlayer>();
  }
  AnimationClip clip(const char* json) {
    AnimationClip c;
    std::string err;
    // A fatal ASSERT needs a function returning void, so a parse error is reported here and the
    // test carries on with the clip as it is.
    EXPECT_TRUE(AnimationClip::fromJson(Json::parse(json), c, err)) << err;
    return c;
  }
  Scene scene;
  SceneObject* root = nullptr;
  SceneObject* child = nullptr;
  EventSink* sink = nullptr;
  CanvasGroup* group = nullptr;
  AnimationPlayer* player = nullptr;
};

TEST_F(AnimationFixture, KeyframesAndEvents) {
  // The scale curve has no path and so drives the player's own object. No length is given either;
  // the last key and event, at 1 s, mark the end.
  player->clips.push_back(clip(R"({"name": "Show", "curves": [
      {"path": "BG", "property": "alpha", "keys": [[0, 0], [1, 1]]},
      {"path": "BG", "property": "position.x", "keys": [[0, -100], [1, 100]]},
      {"property": "scale", "keys": [[0, 1], [1, 2]]}],
    "events": [{"time": 0.5, "call": "OnHalf", "arg": 3}, {"time": 1, "call": "OnEnd"}]})"));
  ASSERT_TRUE(player->play("Show"));
  EXPECT_FLOAT_EQ(group->alpha, 0);  // time 0 applies at once
  EXPECT_FLOAT_EQ(child->anchoredPosition().x, -100);
  // Values are interpolated linearly: at 0.25 s, x is -100 + 0.25 * 200 = -50 and the scale is 1 +
  // 0.25 = 1.25.
  player->advance(0.25f);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  EXPECT_FLOAT_EQ(child->anchoredPosition().x, -50);
  EXPECT_FLOAT_EQ(root->localScale().x, 1.25f);
  EXPECT_TRUE(sink->calls.empty());
  // Lands exactly on 0.5 s, which must already fire the event at that time.
  player->advance(0.25f);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"half:3"}));
  player->advance(0.75f);  // past the end: final values, last event, stops
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FLOAT_EQ(child->anchoredPosition().x, 100);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"half:3", "end"}));
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(AnimationFixture, LoopingActiveStepsAndFrameHook) {
  player->clips.push_back(clip(R"({"name": "Blink", "length": 1, "loop": true,
      "curves": [{"path": "BG", "property": "active", "keys": [[0, 1], [0.5, 0]]}],
      "events": [{"time": 0.5, "call": "OnEnd"}]})"));
  player->playOnStart = "Blink";
  scene.step(0.1f);  // onStart plays, onFrame advances
  EXPECT_TRUE(player->isPlaying("Blink"));
  EXPECT_TRUE(child->activeSelf());
  // Time is now about 0.6 s, past the key at 0.5. Five more steps reach 1.1 s, or 0.1 s into the
  // second pass, and the last five reach 1.6 s, past the second event. These times stay clear of
  // the keys, so rounding in the 0.1 steps cannot change the result.
  for (int i = 0; i < 5; ++i) scene.step(0.1f);
  EXPECT_FALSE(child->activeSelf());
  for (int i = 0; i < 5; ++i) scene.step(0.1f);  // into the second pass
  EXPECT_TRUE(child->activeSelf());
  for (int i = 0; i < 5; ++i) scene.step(0.1f);
  EXPECT_EQ(sink->calls.size(), 2u) << "the event fires once per pass";
  player->stop();
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(AnimationFixture, BadClipsAndNames) {
  AnimationClip c;
  std::string err;
  // Three kinds of broken clip are refused: an unknown property, whose name must appear in the
  // message, a clip without a name, and a key that has a time but no value.
  EXPECT_FALSE(AnimationClip::fromJson(
      Json::parse(R"({"name": "X", "curves": [{"property": "colour", "keys": []}]})"), c, err));
  EXPECT_NE(err.find("colour"), std::string::npos) << err;
  EXPECT_FALSE(AnimationClip::fromJson(Json::parse(R"({"curves": []})"), c, err));
  EXPECT_FALSE(AnimationClip::fromJson(
      Json::parse(R"({"name": "X", "curves": [{"property": "alpha", "keys": [[0]]}]})"), c, err));
  EXPECT_FALSE(player->play("Missing"));
  EXPECT_FALSE(player->isPlaying());
}

}  // namespace
