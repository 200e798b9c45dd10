// ReplyText::Parse against the JSON parser it stands in front of: for every text, long
// strings taken out or not, the same value or the same refusal; and the last long string
// keeps the text's own buffer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/codec/json.h"
#include "server/ReplyText.h"

namespace {

// The same answer as the JSON parser, with long strings from `threshold` bytes taken out.
void ExpectSameAsTheParser(const std::string& text, std::size_t threshold) {
  const std::optional<engine::Json> expected = engine::parseJson(text);
  const std::optional<engine::Json> got = ReplyText::Parse(text, threshold);
  ASSERT_EQ(got.has_value(), expected.has_value()) << text;
  if (got) {
    EXPECT_EQ(*got, *expected) << text;
    EXPECT_EQ(engine::dumpJson(*got), engine::dumpJson(*expected)) << text;  // member order
  }
}

TEST(ReplyText, GivesWhatTheJsonParserGivesForEveryText) {
  const std::string L(40, 'A');  // long with the threshold of 16
  const std::string M = "0123456789abcdefghij";
  const std::vector<std::string> texts = {
      // The cloud-save shape and other places of long strings.
      R"({"code":1,"gamedata_data":")" + L + R"(","gamedata_savever":3,"gamedata_pwd":"pw"})",
      "[\"" + L + "\", \"" + M + "\", 1, [\"" + L + "x\"]]",
      R"({"a":{"b":[")" + L + R"(",{"c":")" + M + R"("}]},"d":null})",
      "\"" + L + "\"",
      " \n\t{\"a\" : \"" + L + "\" \r\n} ",
      // A long key stays a key.
      R"({")" + L + R"(":")" + M + R"("})",
      R"({")" + L + R"(" : 1})",
      // Escapes, surrogate pairs and UTF-8 inside a long string.
      R"({"a":")" + L + R"(\" \\ \/ \b \f \n \r \t \u00e9 \u4e2d \ud83d\ude00 \u0000"})",
      "{\"a\":\"" + L + "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\x7F\"}",
      // Duplicate keys: the last value wins, in the first key's place.
      R"({"a":")" + L + R"(","b":2,"a":")" + M + L + R"("})",
      R"({"a":")" + M + R"(","a":")" + L + R"("})",
      // A short string that looks like a placeholder.
      "{\"a\":\"\\u0000long:0\",\"b\":\"" + L + "\"}",
      "{\"a\":\"\\u0000long:1\",\"b\":\"" + L + "\",\"c\":\"" + L + "B\"}",
      "{\"b\":\"" + L + "\",\"a\":\"\\u0000long:0\"}",
      "[\"" + L + "\",[\"\\u0000long:0\"]]",
      "{\"\\u0000long:0\":\"" + L + "\"}",
      // What the parser refuses, inside a long string and around it.
      "{\"a\":\"" + L + "\n\"}",
      "{\"a\":\"" + L + "\x01\"}",
      R"({"a":")" + L + R"(\ud800"})",
      R"({"a":")" + L + R"(\ud800\u0041"})",
      R"({"a":")" + L + R"(\udc00"})",
      R"({"a":")" + L + R"(\x"})",
      R"({"a":")" + L + R"(\u12"})",
      R"({"a":")" + L + R"(\u12g4"})",
      R"({"a":")" + L + "\\",
      "{\"a\":\"" + L + "\xC3\x28\"}",
      "{\"a\":\"" + L + "\xC0\xAF\"}",
      "{\"a\":\"" + L + "\xED\xA0\x80\"}",
      "{\"a\":\"" + L + "\xF4\x90\x80\x80\"}",
      "{\"a\":\"" + L + "\xE4\xB8\"}",
      R"({"a":")" + L,
      R"({"a":")" + L + R"(")",
      R"({"a":")" + L + R"(" "b":1})",
      R"({"a":")" + L + R"("} x)",
      R"({"a" ")" + L + R"("})",
      R"([")" + L + R"(":1])",
      "",
      "   ",
      // The parser ends the text at a NUL byte outside a string.
      std::string("2\0{\"a\":\"", 7) + L + "\x01\"}",
      std::string("{\"a\":\"", 6) + L + std::string("\"}\0 \"", 5) + L + "\x01\"",
      std::string("{\"a\":\"", 6) + L + std::string("\0\"}", 3),
  };
  for (const std::string& text : texts) ExpectSameAsTheParser(text, 16);
}

TEST(ReplyText, AgreesWithTheParserOnRandomTexts) {
  // Texts built from JSON pieces and stray bytes, with fixed seeds.
  const std::vector<std::string> pieces = {
      "{",
      "}",
      "[",
      "]",
      ":",
      ",",
      " ",
      "\"",
      "\\",
      "\\\"",
      "\\u",
      "\\ud83d",
      "\\ude00",
      "0041",
      "\\n",
      "1",
      "-2.5e3",
      "true",
      "null",
      "\"k\"",
      "\"v\":",
      "\xC3\xA9",
      "\xC3",
      "\x01",
      "long:",
      "\\u0000",
      "AAAAAAAA",
      "AAAAAAAAAAAAAAAA",
      std::string(1, '\0'),
  };
  std::mt19937 rng(1234);
  int parsed = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string text = "{\"a\":\"AAAAAAAAAAAA";
    const int n = static_cast<int>(rng() % 24);
    for (int k = 0; k < n; ++k) text += pieces[rng() % pieces.size()];
    if (rng() % 2) text += "\"}";
    ExpectSameAsTheParser(text, 8);
    parsed += engine::parseJson(text).has_value();
  }
  EXPECT_GT(parsed, 100) << "the texts should not all be refused";
}

TEST(ReplyText, TheLastLongStringKeepsTheTextsOwnBuffer) {
  const std::string blob(200000, 'Q');
  std::string text = R"({"code":1,"gamedata_data":")" + blob + R"(","gamedata_pwd":"pw"})";
  const char* buffer = text.data();
  std::optional<engine::Json> tree = ReplyText::Parse(std::move(text));
  ASSERT_TRUE(tree);
  const std::string& data = (*tree)["gamedata_data"].get_ref<const std::string&>();
  EXPECT_EQ(data, blob);
  EXPECT_EQ(data.data(), buffer) << "the long string was copied";
  EXPECT_EQ((*tree)["gamedata_pwd"], "pw");
  EXPECT_EQ((*tree)["code"], 1);
}

}  // namespace
