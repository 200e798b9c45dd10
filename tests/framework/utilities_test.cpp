// The toolbox's formulas and formats, and the tween helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "data/player/DataManager.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/Tool.h"
#include "framework/animation/Besizer.h"
#include "framework/animation/TweenExt.h"

namespace {

// Pins down the results of the helpers for time and number formats, text, geometry, curves and
// tweens. The first test runs tables of input and expected output; the geometry and curve tests
// call the helpers on plain points; the tween tests build a scene of their own and step it by
// hand, so time passes only as the test says. The player data behind the language test outlives a
// single test, which is why that test saves and restores it.
struct TextCase {
  const char* what;
  // A callable delays the helper's call until the checking loop reaches the row, so a failure is
  // reported together with its label.
  std::function<std::string()> run;
  std::string expected;
};

TEST(Utilities, EdgeCaseTable) {
  engine::setLogEcho(false);
  // Some rows fix less obvious rules. The sign of a time is dropped: -75 is 1 minute 15. The
  // smallest int64 has no positive counterpart in that type, yet must give its true magnitude:
  // 9223372036854775808 s is 2562047788015215 h and 1808 s, or 30:08. The reward's unit is chosen
  // before rounding, so 999.6 becomes "1000" and not "1K", while 2500 is 2.5K and rounds to the
  // even 2.
  const TextCase cases[] = {
      {"ToSecond(-75)", [] { return TweenExt::ToSecond(-75); }, "15"},
      {"ToSecond(7)", [] { return TweenExt::ToSecond(7); }, "07"},
      {"ToMinute(-75)", [] { return TweenExt::ToMinute(-75); }, "1:15"},
      {"ToMinute(125)", [] { return TweenExt::ToMinute(125); }, "2:05"},
      {"ToHour(59)", [] { return TweenExt::ToHour(59); }, "00:00:59"},
      {"ToHour(60)", [] { return TweenExt::ToHour(60); }, "00:01:00"},
      {"ToHour(3600)", [] { return TweenExt::ToHour(3600); }, "01:00:00"},
      {"ToHour(3661)", [] { return TweenExt::ToHour(3661); }, "01:01:01"},
      {"ToHour(100 h)", [] { return TweenExt::ToHour(360000); }, "100:00:00"},
      {"ToHour(min int64)", [] { return TweenExt::ToHour(LLONG_MIN); }, "2562047788015215:30:08"},
      {"ToSecond(min int64)", [] { return TweenExt::ToSecond(LLONG_MIN); }, "08"},
      {"GetTimeFormat(59)", [] { return Tool::GetTimeFormat(59); }, "0:00:59"},
      {"GetTimeFormat(60)", [] { return Tool::GetTimeFormat(60); }, "0:01:00"},
      {"GetTimeFormat(61)", [] { return Tool::GetTimeFormat(61); }, "0:01:01"},
      {"GetTimeFormat(3600)", [] { return Tool::GetTimeFormat(3600); }, "1:00:00"},
      {"GetTimeFormat(3725)", [] { return Tool::GetTimeFormat(3725); }, "1:02:05"},
      {"GetRewardFormat(999.6, 0)", [] { return Tool::GetRewardFormat(999.6, 0); }, "1000"},
      {"GetRewardFormat(1000, 0)", [] { return Tool::GetRewardFormat(1000, 0); }, "1K"},
      {"GetRewardFormat(1500, 1)", [] { return Tool::GetRewardFormat(1500, 1); }, "1.5K"},
      {"GetRewardFormat(2500, 0) ties to even", [] { return Tool::GetRewardFormat(2500, 0); },
       "2K"},
      {"GetRewardFormat(2e6, 0)", [] { return Tool::GetRewardFormat(2e6, 0); }, "2M"},
      {"GetRewardFormat(3e9, 0)", [] { return Tool::GetRewardFormat(3e9, 0); }, "3B"},
      {"GetRewardFormat(4e12, 0)", [] { return Tool::GetRewardFormat(4e12, 0); }, "4T"},
      {"GetRewardFormat(-5.25, 1)", [] { return Tool::GetRewardFormat(-5.25, 1); }, "-5.2"},
      {"GetRewardFormat(NaN)", [] { return Tool::GetRewardFormat(std::nan(""), 0); }, "NaNT"},
      {"GetRewardFormat(bad decimals)", [] { return Tool::GetRewardFormat(1.26, 99); }, "1.26"},
      {"NumberFormat(7)", [] { return Tool::NumberFormat(7); }, "07"},
      {"NumberFormat(12)", [] { return Tool::NumberFormat(12); }, "12"},
      {"RemoveNotNumber(abc)", [] { return Tool::RemoveNotNumber("abc"); }, "0"},
      {"RemoveNotNumber(a1b2)", [] { return Tool::RemoveNotNumber("a1b2"); }, "12"},
      {"RemoveNotNumber(Arabic-Indic digits)", [] { return Tool::RemoveNotNumber("x٣y٤"); }, "٣٤"},
      {"RemoveNumber(a1b2)", [] { return Tool::RemoveNumber("a1b2"); }, "ab"},
      {"RemoveNumber(full-width digit)", [] { return Tool::RemoveNumber("名３字"); }, "名字"},
      {"RemoveNumber(invalid UTF-8)",
       [] {
         // The literal is split because a hex escape swallows all hex digits that follow it:
         // "\xff1" would be read as one escape, not as a byte and the digit 1.
         return Tool::RemoveNumber(
             "a\xff"
             "1");
       },
       "a\xff"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;

  struct IntCase {
    int rank, coins;
  };
  // Ranks of zero and below pay the same 3000 as rank 3. The pairs 10 and 11 (1500, then 1000) and
  // 1000 and 1001 (50, then nothing) sit on both sides of a tier's edge.
  for (auto [rank, coins] :
       {IntCase{1, 10000}, IntCase{2, 5000}, IntCase{3, 3000}, IntCase{0, 3000}, IntCase{-4, 3000},
        IntCase{4, 1500}, IntCase{10, 1500}, IntCase{11, 1000}, IntCase{50, 700}, IntCase{100, 400},
        IntCase{200, 200}, IntCase{500, 100}, IntCase{1000, 50}, IntCase{1001, 0}})
    EXPECT_EQ(Tool::GetRewardCoin(rank), coins) << "rank " << rank;

  struct BoolCase {
    const char* what;
    bool got, expected;
  };
  // These results are computed while the table is built, unlike the text cases above. An email
  // must match as a whole: an address found inside a longer text is refused.
  const BoolCase checks[] = {
      {"nick empty", Tool::CheckNickName(""), false},
      {"nick space", Tool::CheckNickName("ab c"), false},
      {"nick underscore", Tool::CheckNickName("ab_c"), false},
      {"nick CJK and digits", Tool::CheckNickName("小明123abc"), true},
      {"nick outside the CJK range", Tool::CheckNickName("\xE3\x81\x82"), false},
      {"email plain", Tool::CheckEmail("ann.lee@mail.example.com"), true},
      {"email with text around", Tool::CheckEmail("mail ann@x.com now"), false},
      {"email empty", Tool::CheckEmail(""), false},
      {"date empty", Tool::IsToday(""), false},
      {"date malformed", Tool::IsToday("2024-1-01-00:00:00"), false},
  };
  for (const auto& c : checks) EXPECT_EQ(c.got, c.expected) << c.what;
  // Text made only of white space, the wide U+3000 included, and a pattern that does not compile
  // both give an empty optional, so callers must test it before reading.
  EXPECT_FALSE(Tool::GetPathPoint(" \t\u3000", "a").has_value());
  EXPECT_FALSE(Tool::GetPathPoint("abc", "(unclosed").has_value());
  EXPECT_EQ(*Tool::GetPathPoint("a1b22", "\\d+"), (std::vector<std::string>{"1", "22"}));
}

TEST(Utilities, LanguageColumnsAndMissingRow) {
  engine::setLogEcho(false);
  // This is a reference into the shared player data, so each assignment below changes what
  // GetLanguageStr sees.
  auto& lang = DataManager::Instance().playerData.curLanguage;
  const int saved = lang;
  lang = 2;
  const std::string en = Tool::GetLanguageStr(43);
  // Languages 0 and 13 must both yield the text of language 2, which acts as the fallback.
  lang = 0;
  EXPECT_EQ(Tool::GetLanguageStr(43), en);
  lang = 13;
  EXPECT_EQ(Tool::GetLanguageStr(43), en);
  lang = saved;
  EXPECT_EQ(Tool::GetLanguageStr(-12345), "");
}

TEST(Utilities, NowAndDatesAgreeWithTheLocalCalendar) {
  const std::int64_t now = Tool::GetDateTimeNow();
  const std::string text = Tool::ConvertLongToDateTime(now);
  // Ten characters of date, a space and eight of time make 19. The length must hold before
  // position 10 is overwritten below.
  ASSERT_EQ(text.size(), 19u);
  // "yyyy-MM-dd HH:mm:ss" -> "yyyy-MM-dd-HH:mm:ss"
  std::string stamp = text;
  stamp[10] = '-';
  EXPECT_TRUE(Tool::IsToday(stamp));
  EXPECT_TRUE(Tool::IsToMonth(stamp));
  EXPECT_EQ(Tool::GetDaysDifference(now, now), 0);
}

TEST(Geometry, IntersectionsAndPolygons) {
  // The 9 in z is a marker: it must survive the call, which shows that only x and y are written.
  engine::Vec3 hit{0, 0, 9};
  EXPECT_EQ(Tool::GetIntersection({0, 0}, {2, 2}, {2, 2}, {4, 0}, hit), 1);  // meet at an end
  EXPECT_FLOAT_EQ(hit.x, 2);
  EXPECT_FLOAT_EQ(hit.y, 2);
  EXPECT_EQ(hit.z, 9);
  EXPECT_EQ(Tool::GetIntersection({0, 0}, {2, 0}, {1, 0}, {3, 0}, hit), 0);  // collinear overlap
  EXPECT_EQ(Tool::GetIntersection({1, 1}, {1, 1}, {0, 0}, {2, 2}, hit), 0);  // zero length
  // These lines do cross, at (1.5, 1.5), but beyond the ends of both segments, which gives -1; 0
  // is kept for collinear or zero-length input.
  EXPECT_EQ(Tool::GetIntersection({0, 0}, {1, 1}, {3, 0}, {4, -1}, hit), -1);
  const std::vector<engine::Vec3> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_TRUE(Tool::IsPointInPolygon({1, 1}, square));
  EXPECT_FALSE(Tool::IsPointInPolygon({3, 1}, square));
  EXPECT_FALSE(Tool::IsPointInPolygon({1, 1}, {}));
  // The path's first leg, (1, 1) to (3, 1), leaves the square through its right side at (2, 1).
  EXPECT_TRUE(Tool::GetRectLineIntersect(square, {{1, 1}, {3, 1}, {3, 3}}));
  EXPECT_FALSE(Tool::GetRectLineIntersect(square, {}));

  for (int i = 0; i < 20; ++i) {
    // The angle is a whole degree below the upper bound, so 90 to 91 can only give 90: the point
    // is (1, 2 + 5). An angle of 91 would put x near 0.913 and fail.
    const engine::Vec3 p = TweenExt::RandomCircle({1, 2, 3}, 5, 90, 91);
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 7, 1e-4);
    EXPECT_EQ(p.z, 3);
  }
  EXPECT_NEAR(TweenExt::RandomCircle({0, 0, 0}, 1, 180, 180).x, -1, 1e-4);

  std::vector<int> items{1, 2, 3, 4, 5, 6};
  auto shuffled = Tool::RandomSortList(items);
  // The order is random, so only the content is compared, after sorting. The input has to keep its
  // ascending order for this to match.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, items);
  // Each character of the second argument separates on its own, and the empty pieces from ";;" and
  // the trailing comma are dropped.
  EXPECT_EQ(Tool::GetStringSplit("a,b;;c,", U",;"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Curves, BezierPointsAndBetweenPoints) {
  TorvanFW::Besizer b;
  const engine::Vec3 p0{0, 0, 0}, p1{1, 2, 0}, p2{4, 0, 0}, p3{5, 5, 5};
  EXPECT_EQ(TorvanFW::Besizer::Bezier2(p0, p1, p2, 0), p0);
  EXPECT_EQ(TorvanFW::Besizer::Bezier2(p0, p1, p2, 1), p2);
  EXPECT_EQ(TorvanFW::Besizer::Bezier3(p0, p1, p2, p3, 1), p3);
  auto path = b.Bezier2Path(p0, p1, p2);
  ASSERT_EQ(path.size(), 5u);
  EXPECT_EQ(path.back(), p2);
  EXPECT_EQ(b.GetBetweenPoint({0, 0, 0}, {4, 0, 0}, 0.5f), (engine::Vec3{2, 0, 0}));
  // Equal points have no direction between them; the result must be the point itself and not a
  // division by zero length.
  EXPECT_EQ(b.GetBetweenPoint({1, 1, 1}, {1, 1, 1}, 0.5f), (engine::Vec3{1, 1, 1}));
  const engine::Vec3 r = b.Rotate({1, 0, 0}, {0, 0, 1}, 90);
  EXPECT_NEAR(r.y, 1, 1e-5);
  // A zero axis defines no rotation, so the vector comes back unchanged.
  EXPECT_EQ(b.Rotate({1, 0, 0}, {0, 0, 0}, 90), (engine::Vec3{1, 0, 0}));
}

TEST(TweenHelpers, DoDelayCompletesLaterWithoutMovingAnything) {
  engine::setLogEcho(false);
  engine::Scene scene;
  engine::SceneObject* o = scene.createObject("O");
  o->setLocalPosition({3, 4, 5});
  int done = 0;
  TweenExt::DoDelay(o, 0.5f)->onComplete([&] { ++done; });
  int zeroDone = 0;
  // The handler is attached only after DoDelay has returned, so a zero delay that completed within
  // the call would miss it.
  TweenExt::DoDelay(o, 0)->onComplete([&] { ++zeroDone; });
  EXPECT_EQ(zeroDone, 0);  // never inside the call
  scene.step(1 / 60.0f);
  EXPECT_EQ(zeroDone, 1);
  // With the step above this makes 28 frames, or 0.467 s, just short of the half second; five more
  // reach 0.55 s.
  for (int i = 0; i < 27; ++i) scene.step(1 / 60.0f);
  EXPECT_EQ(done, 0);
  for (int i = 0; i < 5; ++i) scene.step(1 / 60.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(o->localPosition(), (engine::Vec3{3, 4, 5}));
  // A missing object gives a dead tween that chaining is safe on.
  auto dead = TweenExt::DoDelay(static_cast<engine::SceneObject*>(nullptr), 1);
  dead->onComplete([] {});
  EXPECT_FALSE(dead->isAlive());
}

TEST(TweenHelpers, BezierMoveEndsAtTheTargetAndRemoveAllChildTakesEveryChild) {
  engine::Scene scene;
  engine::SceneObject* o = scene.createObject("Mover");
  // The bend turns the midpoint about the start position taken as an axis.
  o->setLocalPosition({0, 10, 0});
  TweenExt::DoBezierMove(o, {100, 10, 0}, 0.5f, true, 30);
  bool curved = false;
  for (int i = 0; i < 40; ++i) {
    scene.step(1 / 60.0f);
    // A straight move would keep y at 10 and z at 0 all the way, so leaving either by more than 1
    // proves the bend.
    if (std::fabs(o->worldPosition().y - 10) > 1 || std::fabs(o->worldPosition().z) > 1)
      curved = true;
  }
  EXPECT_NEAR(o->worldPosition().x, 100, 1e-3);
  EXPECT_TRUE(curved);

  engine::SceneObject* parent = scene.createObject("Parent");
  for (int i = 0; i < 4; ++i) scene.createObject("C", parent);
  // A negative delay removes the children within the call: the count is checked without a step in
  // between.
  TweenExt::RemoveAllChild(parent, -1);
  EXPECT_EQ(parent->childCount(), 0);
  for (int i = 0; i < 3; ++i) scene.createObject("C", parent);
  TweenExt::RemoveAllChild(parent, 0.5f);
  scene.step(0.1f);
  EXPECT_EQ(parent->childCount(), 3);
  for (int i = 0; i < 30; ++i) scene.step(1 / 60.0f);
  EXPECT_EQ(parent->childCount(), 0);
}

}  // namespace
