// SPDX-License-Identifier: GPL-3.0-or-later
#include "closing_period.h"

#include <gtest/gtest.h>

#include "arithmetic_fault.h"

namespace orbisan {
namespace {

TEST(ClosingPeriodTest, TheFaultsMessagesEndWithAPeriod) {
  for (FaultKind kind : {FaultKind::fkOverflow, FaultKind::fkDivisionByZero, FaultKind::fkInvalidOperation}) {
    EXPECT_EQ(WithClosingPeriod(FaultMessage(kind)), std::string(FaultMessage(kind)) + ".");
  }
}

TEST(ClosingPeriodTest, OnlyACharacterThatSortsAfterThePeriodTakesOne) {
  struct Row {
    const char* Message;
    const char* Shown;
  };
  const Row rows[] = {
      {"", ""},
      {"Shown as it is.", "Shown as it is."},
      {"A comma,", "A comma,"},        // ',' and '-' sort just before '.'
      {"A hyphen-", "A hyphen-"},
      {"A slash/", "A slash/."},       // '/' just after it
      {"A tab\t", "A tab\t"},
      {"Delete\x7F", "Delete\x7F."},
      // Codes above 127 sort after "." too, however char is signed.
      {"Caf\xE9", "Caf\xE9."},
      {"\xFF", "\xFF."},
  };
  for (const Row& row : rows) EXPECT_EQ(WithClosingPeriod(row.Message), row.Shown) << row.Message;
}

}  // namespace
}  // namespace orbisan
