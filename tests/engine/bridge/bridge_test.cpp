/*
 * Exercises calls from C++ into Java classes that are themselves built from C++ lambdas, and calls
 * back into listeners. The fixture registers one class, and callStatic with its boolean and void
 * forms finds a method by class name, method name and argument kinds. A failed call gives a
 * neutral answer and leaves an error in the recent log, which loggedError searches. The overlay
 * tests stand apart: one resolves rectangles by arithmetic, the other works on a shared list that
 * it clears before and after use.
 */
#include "engine/bridge/bridge.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/bridge/overlay.h"
#include "engine/core/log.h"

namespace engine::bridge {
namespace {

constexpr const char* kEcho = "test.bridge.Echo";
constexpr const char* kListener = "test.bridge.Echo$Listener";

// Collects what it is called with, in order. The handlers capture `this`, so they write into the
// object they were bound in. The interface name can be replaced to make a listener that a typed
// parameter must refuse.
class Listener : public JavaProxy {
 public:
  explicit Listener(std::string iface = kListener) : JavaProxy(std::move(iface)) {
    bind("onValue", {JavaKind::Double}, [this](const JavaArgs& a) { got.push_back(a[0]); });
    bind("onValue", {}, [this](const JavaArgs&) { got.push_back(JavaValue("none")); });
  }
  JavaArgs got;
};

// Looks at errors of any age still in the recent log, so a test that needs a fresh one has to
// clear the log first.
bool loggedError(std::string_view fragment) {
  for (const LogMessage& m : recentLog()) {
    if (m.type == LogType::Error && m.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    clearRecentLog();
    cls_ = std::make_shared<JavaClass>(kEcho);
    // echo(x) answers its argument, one overload per kind.
    for (JavaKind k : {JavaKind::Boolean, JavaKind::Int, JavaKind::Long, JavaKind::Float,
                       JavaKind::Double, JavaKind::String, JavaKind::LongArray}) {
      // These overloads differ only in the kind of their one parameter, so a call that gets its
      // argument back has also matched the right kind.
      cls_->addStatic("echo", {k}, [](const JavaArgs& a) { return a[0]; });
    }
    // A listener parameter is tied to an interface name; a proxy for another interface does not
    // fit it.
    cls_->addStatic("echo", {JavaParam::listener(kListener)},
                    [](const JavaArgs& a) { return a[0]; });
    cls_->addStatic("pick", {JavaKind::String}, [](const JavaArgs&) { return JavaValue(1); });
    cls_->addStatic("pick", {JavaKind::String, JavaKind::Boolean},
                    [](const JavaArgs&) { return JavaValue(2); });
    cls_->addStatic("isOk", {}, [](const JavaArgs&) { return JavaValue(true); });
    cls_->addStatic("notBoolean", {}, [](const JavaArgs&) { return JavaValue(7); });
    cls_->addStatic("fails", {},
                    [](const JavaArgs&) -> JavaValue { throw std::runtime_error("inside"); });
    registerClass(cls_);
  }
  // Takes the class out of the shared registry so that the next test starts with its own. The
  // replacement test has already passed cls_ to unregisterClass, so a second call has to do no
  // harm.
  void TearDown() override {
    unregisterClass(cls_);
    setLogEcho(true);
  }
  std::shared_ptr<JavaClass> cls_;
};

// Every row must fail in all three call forms: false for boolean, false for void and a null value
// for the plain call. The logged text shows the argument kinds, which tells a wrong kind from a
// wrong name.
TEST_F(BridgeTest, MissingClassOrMethodLogsAndAnswersFalse) {
  struct Case {
    const char* what;
    const char* cls;
    const char* method;
    JavaArgs args;
    const char* logged;
  };
  auto other = std::make_shared<Listener>("test.bridge.Other");
  const Case cases[] = {
      {"unknown class", "test.bridge.Missing", "isOk", {}, "no Java class test.bridge.Missing"},
      {"unknown method", kEcho, "isNotThere", {}, "no static method test.bridge.Echo.isNotThere()"},
      {"wrong arity", kEcho, "isOk", {JavaValue(1)}, "isOk(int)"},
      {"wrong kind", kEcho, "pick", {JavaValue(3)}, "pick(int)"},
      {"int is not boolean", kEcho, "pick", {JavaValue("k"), JavaValue(1)}, "pick(String, int)"},
      {"null is no int", kEcho, "pick", {JavaValue("k"), JavaValue()}, "pick(String, null)"},
      {"wrong interface", kEcho, "echo", {other}, "echo(test.bridge.Other)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this an error logged by the row before could satisfy the check.
    clearRecentLog();
    EXPECT_FALSE(callStaticBoolean(c.cls, c.method, c.args));
    EXPECT_TRUE(loggedError(c.logged));
    EXPECT_FALSE(callStaticVoid(c.cls, c.method, c.args));
    EXPECT_TRUE(callStatic(c.cls, c.method, c.args).isNull());
  }
}

// The kind is compared as well as the value, so a Long that came back as another number type would
// fail. The large Long needs more than 32 bits, which catches narrowing on the way.
TEST_F(BridgeTest, ArgumentsAndResultsKeepKindAndValue) {
  auto listener = std::make_shared<Listener>();
  const JavaValue values[] = {JavaValue(true),
                              JavaValue(-42),
                              JavaValue::Long(637'000'000'000'000'000),
                              JavaValue(1.5f),
                              JavaValue(29.99),
                              JavaValue("激励播放"),
                              JavaValue(std::vector<std::int64_t>{0, 100, -7}),
                              JavaValue(listener)};
  for (const JavaValue& v : values) {
    SCOPED_TRACE(v.toString());
    JavaValue back = callStatic(kEcho, "echo", {v});
    EXPECT_EQ(back.kind(), v.kind());
    EXPECT_EQ(back, v);
  }
  // The very same listener object must come back, not an equal copy.
  EXPECT_EQ(callStatic(kEcho, "echo", {listener}).asListener(), listener);
  EXPECT_EQ(callStatic(kEcho, "echo", {JavaValue::Long(5)}).asLong(), 5);
}

TEST_F(BridgeTest, OverloadsAreChosenByArgumentKinds) {
  EXPECT_EQ(callStatic(kEcho, "pick", {JavaValue("key")}).asInt(), 1);
  EXPECT_EQ(callStatic(kEcho, "pick", {JavaValue("key"), JavaValue(true)}).asInt(), 2);
  // A Java null fits a reference parameter.
  EXPECT_EQ(callStatic(kEcho, "pick", {JavaValue()}).asInt(), 1);
  EXPECT_TRUE(callStaticBoolean(kEcho, "isOk", {}));
  // A void call may target a method that answers something; the result is dropped and the call
  // still succeeds.
  EXPECT_TRUE(callStaticVoid(kEcho, "isOk", {}));
}

// An answer of 7 is not read as true, and a C++ exception thrown inside a method stops at the
// bridge, with its message kept in the log.
TEST_F(BridgeTest, BadResultOrThrowingMethodIsLoggedNotPropagated) {
  EXPECT_FALSE(callStaticBoolean(kEcho, "notBoolean", {}));
  EXPECT_TRUE(loggedError("notBoolean did not answer a boolean"));
  EXPECT_TRUE(callStatic(kEcho, "fails", {}).isNull());
  EXPECT_FALSE(callStaticVoid(kEcho, "fails", {}));
  EXPECT_TRUE(loggedError("fails failed: inside"));
}

// Removal goes by the object and not by its name: both classes are called kEcho, and unregistering
// the old one must leave the new one in place.
TEST_F(BridgeTest, ReplacedClassIsNotRemovedByTheOldOne) {
  auto replacement = std::make_shared<JavaClass>(kEcho);
  replacement->addStatic("isOk", {}, [](const JavaArgs&) { return JavaValue(false); });
  registerClass(replacement);
  unregisterClass(cls_);  // no longer the registered one
  EXPECT_EQ(findClass(kEcho), replacement);
  EXPECT_FALSE(callStaticBoolean(kEcho, "isOk", {}));
  unregisterClass(replacement);
  EXPECT_EQ(findClass(kEcho), nullptr);
}

TEST_F(BridgeTest, ProxyDispatchesByNameAndArgumentsAndRefusesUnknownOnes) {
  Listener l;
  EXPECT_TRUE(l.invoke("onValue", {JavaValue(0.25)}));
  EXPECT_TRUE(l.invoke("onValue", {}));
  // An int does not match the handler bound for a double; dispatch does no widening, although
  // asDouble does.
  EXPECT_FALSE(l.invoke("onValue", {JavaValue(1)}));
  EXPECT_TRUE(loggedError("listener test.bridge.Echo$Listener has no method onValue(int)"));
  EXPECT_FALSE(l.invoke("onOther", {}));
  // Two entries for four calls: the refused ones reached no handler.
  ASSERT_EQ(l.got.size(), 2u);
  EXPECT_EQ(l.got[0], JavaValue(0.25));
  EXPECT_EQ(l.got[1], JavaValue("none"));
}

TEST(JavaValueTest, AccessorsWidenNumbersAndGiveNeutralValuesOtherwise) {
  EXPECT_EQ(JavaValue(7).asLong(), 7);
  EXPECT_DOUBLE_EQ(JavaValue(0.5f).asDouble(), 0.5);
  EXPECT_EQ(JavaValue::Long(1LL << 40).asInt(), 0);
  EXPECT_EQ(JavaValue(1).asString(), "");
  EXPECT_FALSE(JavaValue("true").asBool());
  EXPECT_EQ(JavaValue("x").asListener(), nullptr);
  // A null listener pointer turns into a Java null, not into a listener value that points nowhere.
  EXPECT_TRUE(JavaValue(std::shared_ptr<Listener>()).isNull());
  EXPECT_EQ(JavaValue(std::vector<std::int64_t>{1, -2}).toString(), "[1, -2]");
}

// Each edge is a fraction of the window plus a pixel offset. For the bottom bar y is 1 x 1280 - 60
// = 1220, and for the centred half x is 0.25 x 720 = 180. A size below zero becomes 0.
TEST(OverlayTest, RectanglesResolveFromFractionsAndPixels) {
  struct Case {
    const char* what;
    OverlayRect rect;
    PixelRect expected;
  };
  const Case cases[] = {
      {"full window", OverlayRect::fractions(0, 0, 1, 1), {0, 0, 720, 1280}},
      {"pixels", OverlayRect::pixels(10, 20, 320, 50), {10, 20, 320, 50}},
      {"bottom bar", {0, 1, 0, 0, 0, -60, 320, 50}, {0, 1220, 320, 50}},
      {"centred half", {0.25f, 0.25f, 0.5f, 0.5f, 0, 0, 0, 0}, {180, 320, 360, 640}},
      {"negative size clamps", OverlayRect::pixels(0, 0, -5, 10), {0, 0, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(resolveOverlayRect(c.rect, 720, 1280), c.expected);
  }
}

// Setting a known name again replaces its entry but keeps its place, so "a" stays ahead of "b"
// after the third call.
TEST(OverlayTest, SnapshotKeepsFirstSetOrderAndReflectsChanges) {
  clearOverlays();
  setOverlay({"a", OverlayRect::pixels(0, 0, 1, 1), {}, "A", false});
  setOverlay({"b", OverlayRect::fractions(0, 0, 1, 1), {1, 2, 3, 4}, "AD", true});
  setOverlay({"a", OverlayRect::pixels(0, 0, 2, 2), {}, "A2", false});  // replaced in place
  EXPECT_TRUE(setOverlayVisible("a", true));
  EXPECT_FALSE(setOverlayVisible("missing", true));
  std::vector<Overlay> snap = overlaySnapshot();
  ASSERT_EQ(snap.size(), 2u);
  EXPECT_EQ(snap[0].name, "a");
  EXPECT_EQ(snap[0].label, "A2");
  EXPECT_TRUE(snap[0].visible);
  EXPECT_EQ(snap[1].fill, (OverlayColor{1, 2, 3, 4}));
  removeOverlay("a");
  // Taken anew, because a snapshot is a separate vector and does not follow later changes to the
  // list.
  snap = overlaySnapshot();
  ASSERT_EQ(snap.size(), 1u);
  EXPECT_EQ(snap[0].name, "b");
  clearOverlays();
  EXPECT_TRUE(overlaySnapshot().empty());
}

}  // namespace
}  // namespace engine::bridge
