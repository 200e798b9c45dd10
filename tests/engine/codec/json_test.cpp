/*
 * Checks the JSON wrapper: parsing that reports errors through an empty result and a message,
 * compact dumping, and typed getters that return a fallback when a member is missing or does not
 * fit. The parser is also given deep nesting, both real and merely apparent inside strings.
 */
#include "engine/codec/json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Json, ParseKeepsInsertionOrderAndDumpsCompact) {
  std::string err;
  const auto j =
      parseJson(" {\"z\": 1, \"a\": [true, null, \"\xe5\x85\x89\"], \"m\": {\"k\": 2.5}} ", &err);
  ASSERT_TRUE(j) << err;
  // z stays ahead of a and m, so members are not sorted by key.
  EXPECT_EQ(dumpJson(*j), "{\"z\":1,\"a\":[true,null,\"\xe5\x85\x89\"],\"m\":{\"k\":2.5}}");
}

TEST(Json, BadTextGivesEmptyResultAndMessage) {
  const std::vector<std::string> bad = {
      "",
      "   ",
      "{",
      "[1,]",
      "{\"a\":1} x",
      "nul",
      "{'a':1}",
      "[1] [2]",
      "\"\xff\"",
      std::string(100000, '['),  // would overflow the recursive parser's stack
      "{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}",
  };
  for (const std::string& text : bad) {
    std::string err;
    EXPECT_FALSE(parseJson(text, &err)) << text.substr(0, 20);
    EXPECT_FALSE(err.empty()) << text.substr(0, 20);
  }
}

TEST(Json, BracketsInsideStringsDoNotCountAsNesting) {
  const std::string text = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
  const auto j = parseJson(text);
  ASSERT_TRUE(j);
  // 1000 + 1 + 1000 characters: the escaped quote counts once. It must not end the string for the
  // nesting count either, or the braces after it would be taken for structure.
  EXPECT_EQ((*j)[0].get<std::string>().size(), 2001u);
  // 200 levels are accepted, while the list above has 300 levels inside an object refused.
  EXPECT_TRUE(parseJson(std::string(200, '[') + std::string(200, ']')));
}

TEST(Json, TypedGettersFallBackOnMissingWrongTypeOrRange) {
  const auto j =
      parseJson(R"({"b": true, "i": -7, "big": 1099511627776, "huge": 18446744073709551615,
      "f": 3.5, "s": "text", "n": null, "arr": [1], "obj": {"i": 4}})");
  ASSERT_TRUE(j);
  EXPECT_TRUE(jsonGetBool(*j, "b"));
  EXPECT_TRUE(jsonGetBool(*j, "i", true));  // an int is not a bool
  EXPECT_EQ(jsonGetInt(*j, "i"), -7);
  // The value is 2^40, too large for a 32-bit int; the fallback is returned, not a truncated
  // number.
  EXPECT_EQ(jsonGetInt(*j, "big", 9), 9);  // out of int range
  EXPECT_EQ(jsonGetInt64(*j, "big"), 1099511627776);
  // This is 2^64 - 1, which would turn into -1 if it were simply cast to a signed 64-bit integer.
  EXPECT_EQ(jsonGetInt64(*j, "huge", 5), 5);  // out of int64 range
  EXPECT_EQ(jsonGetInt(*j, "f", 1), 1);       // fractional is not an int
  EXPECT_EQ(jsonGetInt(*j, "s", 2), 2);
  EXPECT_DOUBLE_EQ(jsonGetDouble(*j, "f"), 3.5);
  EXPECT_DOUBLE_EQ(jsonGetDouble(*j, "i"), -7.0);
  EXPECT_DOUBLE_EQ(jsonGetDouble(*j, "s", 0.25), 0.25);
  EXPECT_EQ(jsonGetString(*j, "s"), "text");
  EXPECT_EQ(jsonGetString(*j, "n", "dflt"), "dflt");
  EXPECT_EQ(jsonGetString(*j, "missing", "dflt"), "dflt");
  EXPECT_EQ(jsonGetInt(*j, "missing", 3), 3);
  ASSERT_NE(jsonMember(*j, "obj"), nullptr);
  EXPECT_EQ(jsonGetInt(*jsonMember(*j, "obj"), "i"), 4);
  // Getters on a value that is not an object.
  EXPECT_EQ(jsonMember((*j)["arr"], "i"), nullptr);
  EXPECT_EQ(jsonGetInt((*j)["arr"], "i", 8), 8);
  // A default Json is null, and the getter treats it like an object without the member.
  EXPECT_EQ(jsonGetString(Json(), "s", "x"), "x");
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing) {
  Json j = Json::object();
  // The literal is split because a hex escape takes as many hex digits as follow, and b is one of
  // them.
  j["s"] = std::string(
      "a\xff"
      "b");
  // The single bad byte becomes the three bytes of U+FFFD, and the text around it is kept.
  EXPECT_EQ(dumpJson(j),
            "{\"s\":\"a\xef\xbf\xbd"
            "b\"}");
}

}  // namespace
}  // namespace engine
