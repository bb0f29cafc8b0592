// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbisan {
namespace {

// Finds the index by label so that the tests do not depend on the order of EntryFields. A label
// that is not there throws, which fails the test that asked, instead of handing back an index that
// would read another field.
std::size_t Field(const char* label) {
  for (std::size_t i = 0; i < EntryFields.size(); ++i) {
    if (std::string_view(EntryFields[i].Label) == label) return i;
  }
  throw std::invalid_argument(label);
}

TEST(TableColumnsTest, ResultColumnsAreTheResultFieldsLabels) {
  std::vector<std::string_view> names;
  for (const ResultFormat& result : TableResults) names.push_back(ResultColumnName(result));
  // The vectors are compared element by element, so swapping two entries of TableResults fails
  // here even though the set of names stays the same.
  EXPECT_EQ(names, (std::vector<std::string_view>{"VLimit", "Armor", "BHN", "Std. dev", "50% Zone"}));
  EXPECT_EQ(TypeColumnName, "Type");
}

TEST(TableColumnsTest, MapsTheWindowsLabelsWhereverTheyStand) {
  // The inputs stand among two columns of the user's own, "note" and a blank one. The places
  // expected below are the columns' indexes in this header, counted from 0, so "Type" as the
  // second name gives 1.
  const std::vector<std::string_view> names{"note", "Type", "angle", "Mean Dispersion", "e/d", "F(e/d,a)",
                                            "tensile strength", "diameter", "mass", ""};
  std::string error;
  const auto map = MapColumns(names, error);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->Type, 1u);
  EXPECT_EQ(map->Entries[Field("angle")], 2u);
  EXPECT_EQ(map->Entries[Field("Mean Dispersion")], 3u);
  EXPECT_EQ(map->Entries[Field("e/d")], 4u);
  EXPECT_EQ(map->Entries[Field("F(e/d,a)")], 5u);
  EXPECT_EQ(map->Entries[Field("tensile strength")], 6u);
  EXPECT_EQ(map->Entries[Field("diameter")], 7u);
  EXPECT_EQ(map->Entries[Field("mass")], 8u);
}

TEST(TableColumnsTest, ALeftOutInputIsAbsent) {
  std::string error;
  const auto map = MapColumns({"mass"}, error);
  ASSERT_TRUE(map);
  // Type and the entries get their Absent in different ways, by a member initialiser and by the
  // constructor's fill, so one of each is checked.
  EXPECT_EQ(map->Type, ColumnMap::Absent);
  EXPECT_EQ(map->Entries[Field("angle")], ColumnMap::Absent);
}

struct HeaderCase {
  std::vector<std::string_view> Names;
  const char* Error;  // empty: accepted
};

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, RefusesWhatWouldGoUnnoticed) {
  std::string error;
  const auto map = MapColumns(GetParam().Names, error);
  EXPECT_EQ(!map, *GetParam().Error != '\0');
  // This holds for accepted headers too: MapColumns does not touch error on success, so the string
  // must still be empty.
  EXPECT_EQ(error, GetParam().Error);
}

// The wording is compared in full, so a changed message in MapColumns needs its change here. In
// the last case "id" is one letter from "ed", the folded "e/d", but that is under five letters, so
// it passes; "Armour" resembles a result, and LookalikeOf compares with input names alone.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    ::testing::Values(
        HeaderCase{{"mass", "note", "mass"}, "column \"mass\" is named twice, as columns 1 and 3"},
        HeaderCase{{"Type", "Type"}, "column \"Type\" is named twice, as columns 1 and 2"},
        // A user's own columns may repeat; they are only copied.
        HeaderCase{{"note", "note", "", ""}, ""},
        HeaderCase{{"mass", "VLimit"}, "column \"VLimit\" has the name of a result, which orbisan-table adds itself"},
        HeaderCase{{"50% Zone"}, "column \"50% Zone\" has the name of a result, which orbisan-table adds itself"},
        HeaderCase{{"status"}, "column \"status\" has the name of the status, which orbisan-table adds itself"},
        HeaderCase{{"mass", "F(e/d", "a)"}, "the column name F(e/d,a) holds a comma: write it in quotes, \"F(e/d,a)\""},
        HeaderCase{{"Mass"}, "unknown column \"Mass\": did you mean \"mass\"?"},
        HeaderCase{{" mass "}, "unknown column \" mass \": did you mean \"mass\"?"},
        HeaderCase{{"F(e/d, a)"}, "unknown column \"F(e/d, a)\": did you mean \"F(e/d,a)\"?"},
        HeaderCase{{"E/D"}, "unknown column \"E/D\": did you mean \"e/d\"?"},
        HeaderCase{{"TYPE"}, "unknown column \"TYPE\": did you mean \"Type\"?"},
        HeaderCase{{"diamter"}, "unknown column \"diamter\": did you mean \"diameter\"?"},
        HeaderCase{{"angles"}, "unknown column \"angles\": did you mean \"angle\"?"},
        HeaderCase{{"tensile_strength"}, "unknown column \"tensile_strength\": did you mean \"tensile strength\"?"},
        HeaderCase{{"mean dispersions"}, "unknown column \"mean dispersions\": did you mean \"Mean Dispersion\"?"},
        // Short names must match all but case and punctuation; results'
        // look-alikes are a user's own.
        HeaderCase{{"masses", "ed_note", "id", "Armour", "vlimit measured", "shell type", "std"}, ""}));

}  // namespace
}  // namespace orbisan
