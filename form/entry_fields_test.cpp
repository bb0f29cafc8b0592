// SPDX-License-Identifier: GPL-3.0-or-later
// The entry fields' table against the calculations it feeds.
#include "entry_fields.h"

#include <gtest/gtest.h>

#include "hardness.h"

namespace orbisan {
namespace {

// Every strength the tensile field accepts is converted from the table,
// never given the 230 that is left for strengths beyond it, and the table
// holds no point that the field would reject.
TEST(EntryFieldsTest, TheTensileFieldAcceptsExactlyTheHardnessTablesSpan) {
  const EntryField& field = EntryFieldFor(EntryTarget::TensileStrength);
  EXPECT_EQ(TensileTable.front(), field.Min);
  EXPECT_EQ(TensileTable.back(), field.Max);
}

}  // namespace
}  // namespace orbisan
