// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_case.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbisan {
namespace {

// A label that no field has throws, so a misspelt name fails its test rather than leaving the
// start-up text in place unnoticed.
std::size_t Field(std::string_view label) {
  for (std::size_t i = 0; i < EntryFields.size(); ++i) {
    if (EntryFields[i].Label == label) return i;
  }
  throw std::invalid_argument(std::string(label));
}

struct RowCase {
  const char* Name;
  std::vector<std::pair<const char*, std::string>> Texts;  // by column name
  std::vector<std::string> Figures;                         // VLimit, Armor, BHN, Std. dev, 50% Zone, status
};

std::ostream& operator<<(std::ostream& out, const RowCase& c) { return out << c.Name; }

// The views point into the row's strings, so the row must outlive the result. KnownAscii stays
// false throughout, which makes FormCase look at the bytes of each text itself.
RowTexts TextsOf(const RowCase& c) {
  RowTexts texts;
  // Bound by reference: with a copy of the pair, the view stored below would outlive its string.
  for (const auto& [name, text] : c.Texts) {
    if (std::string_view(name) == TypeColumnName) {
      texts.Type = text;
    } else {
      texts.Entries[Field(name)] = text;
    }
  }
  return texts;
}

// Copies the texts, so the list stays good after the form works out another case. The status comes
// last, after the five results.
std::vector<std::string> Shown(const CaseFigures& figures) {
  std::vector<std::string> shown(figures.Results.begin(), figures.Results.end());
  shown.push_back(figures.Status);
  return shown;
}

class FormCaseTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(FormCaseTest, GivesTheWindowsTextsWithoutTheirPadding) {
  // A fresh form for each row; it must live until the figures are compared, since they are views
  // into it.
  FormCase form;
  CaseFigures figures;
  form.Calculate(TextsOf(GetParam()), figures);
  EXPECT_EQ(Shown(figures), GetParam().Figures);
}

// This is 10 to the power 399, while a double ends near 1.8 times 10 to the power 308.
const std::string Digits400 = "1" + std::string(399, '0');

// Texts are listed by name, in any order, and the form still types them in the order of
// EntryFields. DiameterBeforeRatio depends on that: e/d stands first in the row, yet the armor of
// 4.13 belongs to the row's own diameter, 3.3 times 1.25 being 4.125. An empty Type is a text and
// is refused, whereas a row without a Type keeps the start-up item. The escapes before "15" are a
// literal of their own, since the digits would otherwise be read as part of them.
INSTANTIATE_TEST_SUITE_P(
    Rows, FormCaseTest,
    ::testing::Values(
        RowCase{"StartUp", {}, {"1517", "3.00", "237", "0.376", "0.507", ""}},
        RowCase{"Mass99IsShownWithoutItsBlank", {{"mass", "99"}}, {"590", "3.00", "237", "0.376", "0.507", ""}},
        RowCase{"DiameterBeforeRatio", {{"e/d", "1.25"}, {"diameter", "3.3"}}, {"1957", "4.13", "237", "0.376", "0.507", ""}},
        RowCase{"Minutes", {{"Type", "Minutes"}}, {"1517", "3.00", "237", "0.109", "0.148", ""}},
        RowCase{"Mils", {{"Type", "Mils"}}, {"1517", "3.00", "237", "0.369", "0.498", ""}},
        RowCase{"Distance", {{"Type", "Distance"}, {"Mean Dispersion", "30"}}, {"1517", "3.00", "237", "37.599", "50.721", ""}},
        RowCase{"RejectedValueNamesItsColumn", {{"mass", "100"}}, {"", "", "", "", "", "mass: Error out of range (2-99)."}},
        RowCase{"MeanDispersionsOwnMessage", {{"Mean Dispersion", "0"}}, {"", "", "", "", "", "Mean Dispersion: Error out of range (.1-30)."}},
        RowCase{"Fault", {{"F(e/d,a)", "1e400"}}, {"", "", "", "", "", "Floating point overflow."}},
        RowCase{"UnknownType", {{"Type", "mils"}}, {"", "", "", "", "", "Type: Error not Distance, Minutes or Mils."}},
        RowCase{"EmptyType", {{"Type", ""}}, {"", "", "", "", "", "Type: Error not Distance, Minutes or Mils."}},
        // As in the window, each character is one byte to the number rules:
        // a digit of another script is no digit, and the digits before a
        // character that is not one are read all the same.
        RowCase{"ArabicIndicDigits", {{"mass", "\xD9\xA1\xD9\xA5"}}, {"", "", "", "", "", "mass: Error out of range (2-99)."}},
        RowCase{"NoBreakSpace", {{"mass", "\xC2\xA0" "15"}}, {"", "", "", "", "", "mass: Error out of range (2-99)."}},
        RowCase{"DigitsBeyondTheDoubleRangeThenALetter", {{"mass", Digits400 + "\xC3\xA9"}},
                {"", "", "", "", "", "Floating point overflow."}},
        RowCase{"DigitsBeyondTheDoubleRangeThenAnEmoji", {{"mass", Digits400 + "\xF0\x9F\x98\x80"}},
                {"", "", "", "", "", "Floating point overflow."}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.Name); });

TEST(FormCaseTest, SweepPointsTakeTheSweptFieldsPlace) {
  FormCase form;
  RowTexts texts;
  texts.Entries[Field("mass")] = "16";
  texts.Entries[Field("angle")] = "45";  // replaced by each point
  CaseFigures swept;
  // The form keeps the state with mass 16 and the angle left out, and both points below start from
  // it.
  form.CalculateForSweep(texts, SweepQuantity::Angle, swept);
  CaseFigures figures;
  form.CalculatePoint(swept, SweepQuantity::Angle, "60", figures);
  EXPECT_EQ(Shown(figures), (std::vector<std::string>{"2938", "3.00", "237", "0.376", "0.507", ""}));
  // The figures still hold the results of the point before, and 61 is just beyond the range, so
  // this shows that a rejected point clears them all, hardness and dispersion included.
  form.CalculatePoint(swept, SweepQuantity::Angle, "61", figures);
  EXPECT_EQ(Shown(figures), (std::vector<std::string>{"", "", "", "", "", "angle: Error out of range (0-60)."}));
}

TEST(FormCaseTest, RatioSweepUsesTheRowsDiameter) {
  FormCase form;
  RowTexts texts;
  texts.Entries[Field("diameter")] = "3.3";
  CaseFigures swept;
  form.CalculateForSweep(texts, SweepQuantity::Ratio, swept);
  CaseFigures figures;
  form.CalculatePoint(swept, SweepQuantity::Ratio, "1.25", figures);
  // Results[1] is the armor, in the order of TableResults. The value 4.13 fits 3.3 times 1.25, so
  // the diameter typed before the sweep was kept.
  EXPECT_EQ(figures.Results[1], "4.13");
}

TEST(FormCaseTest, ARejectedCaseRejectsEveryPoint) {
  FormCase form;
  RowTexts texts;
  // The row is below the range of mass, while the point 30 is a valid angle. The status must
  // therefore come from the row and not from the point.
  texts.Entries[Field("mass")] = "1";
  CaseFigures swept;
  form.CalculateForSweep(texts, SweepQuantity::Angle, swept);
  CaseFigures figures;
  form.CalculatePoint(swept, SweepQuantity::Angle, "30", figures);
  EXPECT_EQ(Shown(figures), (std::vector<std::string>{"", "", "", "", "", "mass: Error out of range (2-99)."}));
}

}  // namespace
}  // namespace orbisan
