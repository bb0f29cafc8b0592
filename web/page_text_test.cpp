// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orbisan {
namespace {

struct TypedText {
  const char* Name;
  std::u16string Typed;
  std::string Bytes;
};

class SingleByteTextTest : public ::testing::TestWithParam<TypedText> {};

TEST_P(SingleByteTextTest, EveryUnitBecomesOneByte) {
  EXPECT_EQ(SingleByteText(GetParam().Typed), GetParam().Bytes);
}

// A character outside Latin-1 must never vanish or turn into a digit or a
// point, or a mistyped number would be accepted.
INSTANTIATE_TEST_SUITE_P(
    Typed, SingleByteTextTest,
    ::testing::Values(TypedText{"Digits", u"1517", "1517"}, TypedText{"Empty", u"", ""},
                      TypedText{"LatinOne", u"\u00e9\u00ff\u0080", "\xe9\xff\x80"},
                      TypedText{"ArabicIndicDigits", u"\u0661\u0665", "??"},
                      TypedText{"FullwidthDigitAndPoint", u"\uff11\uff0e5", "??5"},
                      TypedText{"SurrogatePairCountsTwice", u"1\U0001D7CF", "1??"},
                      TypedText{"NulKept", std::u16string(u"1\0" u"2", 3), std::string("1\0" "2", 3)}),
    [](const ::testing::TestParamInfo<TypedText>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orbisan
