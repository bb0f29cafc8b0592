// SPDX-License-Identifier: GPL-3.0-or-later
#include "single_byte_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "number_text.h"

namespace orbisan {
namespace {

struct TypedText {
  const char* Name;
  std::u16string Typed;
  std::string Bytes;
  // Where ParseReal stops in the bytes: a character without a byte must be
  // an error at its own position, not a digit and not a shift of the
  // positions after it. 0 for a text that reads as a number; an empty text
  // ends at 1.
  std::int32_t ErrorPosition;
};

class SingleByteTextTest : public ::testing::TestWithParam<TypedText> {};

// A character outside Latin-1 must never vanish or turn into a digit or a
// point, or a mistyped number would be accepted; shown again, the bytes are
// the characters of their codes.
TEST_P(SingleByteTextTest, EveryUnitBecomesOneByteAndEveryByteItsCharacter) {
  const TypedText& typed = GetParam();
  const std::string bytes = SingleByteText(typed.Typed);
  EXPECT_EQ(bytes, typed.Bytes);
  EXPECT_EQ(ParseReal(bytes).ErrorPosition, typed.ErrorPosition);
  const std::u16string shown = Utf16Text(bytes);
  ASSERT_EQ(shown.size(), typed.Typed.size());
  for (std::size_t unit = 0; unit < shown.size(); ++unit) {
    const char16_t expected = typed.Typed[unit] <= 0xFF ? typed.Typed[unit] : u'?';
    EXPECT_EQ(shown[unit], expected) << "unit " << unit;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, SingleByteTextTest,
    ::testing::Values(TypedText{"Empty", u"", "", 1},
                      TypedText{"Digits", u"47000", "47000", 0},
                      TypedText{"SignPointAndExponent", u" -1.5e+3", " -1.5e+3", 0},
                      TypedText{"LatinOneUpperHalf", u"\u00e9\u00ff\u0080", "\xe9\xff\x80", 1},
                      TypedText{"LatinOneAfterDigit", u"1\u00e9", "1\xe9", 2},
                      TypedText{"EuroSign", u"1\u20ac5", "1?5", 2},
                      TypedText{"ArabicIndicDigits", u"\u0661\u0665", "??", 1},
                      TypedText{"FullwidthSeven", u"12\uff17", "12?", 3},
                      TypedText{"FullwidthDigitAndPoint", u"\uff11\uff0e5", "??5", 1},
                      TypedText{"SurrogatePairCountsTwice", u"\U0001F600" u"1", "??1", 1},
                      TypedText{"NulKept", std::u16string(u"1\0" u"2", 3), std::string("1\0" "2", 3), 2}),
    [](const ::testing::TestParamInfo<TypedText>& info) { return std::string(info.param.Name); });

// UTF-8 of well-formed UTF-16: a pair becomes one four-byte character.
std::string Utf8Of(std::u16string_view text) {
  std::string utf8;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size()) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (code < 0x80) {
      utf8.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      utf8 += {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
      utf8 += {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
               static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      utf8 += {static_cast<char>(0xF0 | code >> 18), static_cast<char>(0x80 | (code >> 12 & 0x3F)),
               static_cast<char>(0x80 | (code >> 6 & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
    }
  }
  return utf8;
}

// A text read from a file must reach the number rules as the same
// characters typed into the window would.
TEST_P(SingleByteTextTest, TheSameCharactersInUtf8GiveTheSameBytes) {
  const TypedText& typed = GetParam();
  std::string bytes = "left over";
  SingleByteTextOfUtf8(Utf8Of(typed.Typed), bytes);
  EXPECT_EQ(bytes, typed.Bytes);
}

struct MalformedUtf8 {
  const char* Name;
  std::string Utf8;
  std::string Bytes;
};

class MalformedUtf8Test : public ::testing::TestWithParam<MalformedUtf8> {};

// A byte that is no part of a character must stay a character no number
// accepts, and must not swallow the digits after it.
TEST_P(MalformedUtf8Test, EachStrayByteBecomesAQuestionMark) {
  std::string bytes;
  SingleByteTextOfUtf8(GetParam().Utf8, bytes);
  EXPECT_EQ(bytes, GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, MalformedUtf8Test,
    ::testing::Values(MalformedUtf8{"LoneContinuation", "1\x80" "5", "1?5"},
                      MalformedUtf8{"LatinOneByteAlone", "1\xe9" "5", "1?5"},
                      MalformedUtf8{"CutShortBeforeADigit", "\xe2\x82" "5", "?5"},
                      MalformedUtf8{"CutShortAtTheEnd", "15\xf0\x9f\x98", "15?"},
                      MalformedUtf8{"OverlongZero", "\xc0\x80" "1", "??1"},
                      MalformedUtf8{"NeverALeadByte", "\xff\xfe" "1", "??1"}),
    [](const ::testing::TestParamInfo<MalformedUtf8>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orbisan
