// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_json.h"

#include "single_byte_text.h"

#include <emscripten/val.h>
#include <gtest/gtest.h>

#include <string>

namespace orbisan {
namespace {

using emscripten::val;

// Checks the JSON writers in two ways: against the exact text expected, and by handing that text
// to JavaScript's own JSON.parse through this helper. The exact comparisons pin escaping, commas
// and member order; the parsed ones show that a real reader gets back the same characters, numbers
// and flags.
val Parse(const std::string& json) { return val::global("JSON").call<val>("parse", json); }

struct TextCase {
  const char* Name;
  // A std::string with its own length, because the control character case holds a zero byte at
  // which a C string would end.
  std::string Bytes;
  std::string Json;
};

class JsonTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonTextTest, WritesAsciiJson) {
  std::string json;
  AppendJsonText(json, GetParam().Bytes);
  EXPECT_EQ(json, GetParam().Json);
}

// A byte from 0x80 up written as itself would be read as the start of a
// UTF-8 sequence, and the model's "°" or "±" would arrive as something else.
INSTANTIATE_TEST_SUITE_P(
    Bytes, JsonTextTest,
    ::testing::Values(TextCase{"Empty", "", R"("")"}, TextCase{"Message", "Invalid value!", R"("Invalid value!")"},
                      TextCase{"QuoteAndBackslash", R"(a"b\c)", R"("a\u0022b\u005cc")"},
                      TextCase{"ControlCharacters", std::string("\n\t\0\x1f", 4), R"("\u000a\u0009\u0000\u001f")"},
                      TextCase{"Delete", "\x7f", R"("\u007f")"},
                      TextCase{"LatinOne", "\xb0\xb1\xff", R"("\u00b0\u00b1\u00ff")"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.Name); });

TEST(JsonTextTest, EveryByteArrivesAsItsOwnCharacter) {
  std::string bytes;
  for (int code = 0; code < 256; ++code) bytes.push_back(static_cast<char>(code));
  std::string json;
  AppendJsonText(json, bytes);
  // Taken as UTF-16 so that each character is one unit and its index equals the byte's code.
  const std::u16string text = Parse(json).as<std::u16string>();
  // Stops the test on a length mismatch, before the loop below could index past the end of a
  // shorter text.
  ASSERT_EQ(text.size(), bytes.size());
  for (int code = 0; code < 256; ++code) EXPECT_EQ(text[static_cast<std::size_t>(code)], static_cast<char16_t>(code));
  // What the form would show of the bytes, and what it reads back.
  EXPECT_EQ(text, Utf16Text(bytes));
  EXPECT_EQ(SingleByteText(text), bytes);
}

TEST(JsonObjectTest, MembersInOrderWithTheirTypes) {
  // The lowest int is written as a subtraction because 2147483648 does not fit in an int, so
  // negating that literal would give a wider type.
  const std::string json = JsonObject()
                               .Text("verdict", "rejected")
                               .Number("lowest", -2147483647 - 1)
                               .Number("field", 3)
                               .Flag("news", true)
                               .Flag("entry", false)
                               .Json("writes", JsonList().Json(JsonObject().Number("field", 8).Close()).Text("x").Close())
                               .Json("none", JsonList().Close())
                               .Json("nothing", JsonObject().Close())
                               .Close();
  // Comparing the text also covers the empty list and object, and the absence of a comma after
  // each first member.
  EXPECT_EQ(json,
            R"({"verdict":"rejected","lowest":-2147483648,"field":3,"news":true,"entry":false,)"
            R"("writes":[{"field":8},"x"],"none":[],"nothing":{}})");
  const val parsed = Parse(json);
  // The lowest int has the longest text, 11 characters, so it tests the digit buffer at its
  // fullest.
  EXPECT_EQ(parsed["lowest"].as<int>(), -2147483647 - 1);
  EXPECT_TRUE(parsed["news"].as<bool>());
  EXPECT_EQ(parsed["writes"][0]["field"].as<int>(), 8);
  EXPECT_EQ(parsed["writes"]["length"].as<int>(), 2);
}

}  // namespace
}  // namespace orbisan
