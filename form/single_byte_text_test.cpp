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

}  // namespace
}  // namespace orbisan
