// SPDX-License-Identifier: GPL-3.0-or-later
#include "single_byte_text.h"

#include <gtest/gtest.h>

#include "number_text.h"

namespace orbisan {
namespace {

TEST(SingleByteTextTest, KeepsOneBytePerUnitAndMarksWhatHasNoByte) {
  struct Row {
    QString Text;
    std::string Bytes;
  };
  const Row rows[] = {
      {QString(), ""},
      {QStringLiteral("47000"), "47000"},
      {QStringLiteral(" -1.5e+3"), " -1.5e+3"},
      {QString(QChar(0xE9)), "\xE9"},
      {QStringLiteral("1\u20AC5"), "1?5"},
      {QString::fromUtf8("4\xEF\xBC\x97"), "4?"},                 // a full-width seven
      {QString::fromUtf8("\xF0\x9F\x98\x80" "1"), "??1"},         // two units, two bytes
      {QString(QChar(0)) + QStringLiteral("1"), std::string("\0" "1", 2)},
  };
  for (const Row& row : rows) EXPECT_EQ(SingleByteText(row.Text), row.Bytes) << row.Text.toStdString();
}

// A character without a byte must be an error at its own position, not a
// digit and not a shift of the positions after it.
TEST(SingleByteTextTest, ErrorPositionsCountCharacters) {
  struct Row {
    QString Text;
    std::int32_t Position;
  };
  const Row rows[] = {
      {QString::fromUtf8("\xF0\x9F\x98\x80" "1"), 1},
      {QString::fromUtf8("12\xEF\xBC\x97"), 3},
      {QString::fromUtf8("1\xC3\xA9"), 2},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ParseReal(SingleByteText(row.Text)).ErrorPosition, row.Position) << row.Text.toStdString();
  }
}

}  // namespace
}  // namespace orbisan
