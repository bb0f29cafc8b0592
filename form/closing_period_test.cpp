// SPDX-License-Identifier: GPL-3.0-or-later
#include "closing_period.h"

#include <gtest/gtest.h>

namespace orbisan {
namespace {

TEST(ClosingPeriodTest, AddsAPeriodOnlyAfterACharacterThatSortsAfterIt) {
  struct Row {
    const char* Message;
    const char* Shown;
  };
  const Row rows[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"", ""},
      {"Ends in a period.", "Ends in a period."},
      {"ends in a hyphen-", "ends in a hyphen-"},  // '-' sorts just before '.'
      {"ends in a slash/", "ends in a slash/."},   // '/' just after it
      {"Bang!", "Bang!"},
      {"digit 7", "digit 7."},
      {"tab\t", "tab\t"},
      {"delete\x7F", "delete\x7F."},
      // Codes above 127 sort after "." too, however char is signed.
      {"caf\xE9", "caf\xE9."},
      {"\xFF", "\xFF."},
  };
  for (const Row& row : rows) EXPECT_EQ(WithClosingPeriod(row.Message), row.Shown) << row.Message;
}

}  // namespace
}  // namespace orbisan
