// SPDX-License-Identifier: GPL-3.0-or-later
#include "case_outcome.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "form_model.h"

namespace orbisan {
namespace {

// The window's tab order of its entry fields, Edit1 to Edit10, as drawn.
constexpr int TabOrderOfFields[] = {1, 2, 3, 4, 5, 7, 10};

// Throws instead of returning a default, so a mistyped number in a case cannot quietly test
// another field.
std::size_t IndexOfField(int number) {
  for (std::size_t i = 0; i < EntryFields.size(); ++i) {
    if (EntryFields[i].Number == number) return i;
  }
  throw std::invalid_argument("no entry field has this number");
}

// The same case as a person works it in the window: every text typed in
// tab order, the Type chosen, Run and Compute pressed.
CaseOutcome ThroughTheModel(const CaseTexts& texts) {
  // The model writes to the shared BallisticState but its constructor does not reset it, so values
  // from the last case would remain without this call.
  InitBallisticState();
  FormModel form;
  CaseOutcome outcome;
  for (int number : TabOrderOfFields) {
    const std::size_t index = IndexOfField(number);
    if (!texts.Entries[index]) continue;
    const EntryOutcome edit = form.EditEntry(number, std::string(*texts.Entries[index]));
    // Stops at the first text not accepted, before Run and Compute, so the results stay empty as
    // they do in WorkOutCase.
    if (edit.Verdict != EntryVerdict::Accepted) {
      outcome.Verdict = edit.Verdict;
      // Both ways point into the one EntryFields table, so the test can compare the pointers
      // themselves.
      outcome.StoppedAt = &EntryFields[index];
      outcome.Message = edit.Message;
      outcome.State = BallisticState;
      return outcome;
    }
  }
  if (texts.TypeItem) form.SelectDispersionType(*texts.TypeItem);
  form.Run();
  form.Compute();
  // Read after both buttons, since Run fills some of these fields and Compute the others.
  for (std::size_t i = 0; i < ResultFormats.size(); ++i) outcome.Results[i] = form.Text(ResultFormats[i].Field);
  outcome.State = BallisticState;
  return outcome;
}

// Comparing bits is stricter than comparing values: 0.0 and -0.0 differ, and a NaN equals the same
// NaN.
std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Pointers to members let one loop compare all the doubles. The dispersion type is an enumeration
// and is compared on its own. A new field of the state has to be added here to be compared.
void ExpectSameState(const TBallisticState& got, const TBallisticState& want) {
  const double TBallisticState::*fields[] = {&TBallisticState::FCoefficient, &TBallisticState::Mass,
                                             &TBallisticState::Thickness,    &TBallisticState::Diameter,
                                             &TBallisticState::TensileStrength, &TBallisticState::Obliquity,
                                             &TBallisticState::MeanDispersion,  &TBallisticState::Zone50,
                                             &TBallisticState::StdDev};
  for (const auto field : fields) EXPECT_EQ(Bits(got.*field), Bits(want.*field));
  EXPECT_EQ(got.DispersionType, want.DispersionType);
}

// Each way resets the one BallisticState before it works. The first result survives the second run
// because the outcome holds a copy of the state.
void ExpectSameOutcome(const CaseTexts& texts) {
  CaseOutcome got;
  WorkOutCase(texts, got);
  const CaseOutcome want = ThroughTheModel(texts);
  EXPECT_EQ(got.Verdict, want.Verdict);
  EXPECT_EQ(got.StoppedAt, want.StoppedAt);
  EXPECT_EQ(got.Message, want.Message);
  EXPECT_EQ(got.Results, want.Results);
  ExpectSameState(got.State, want.State);
}

struct NamedCase {
  const char* Name;
  std::vector<std::pair<int, const char*>> Texts;  // field number and text
  std::optional<int> TypeItem;
  EntryVerdict Verdict;
  const char* Message;
  std::array<const char*, ResultFormats.size()> Results;  // VLimit, Armor, BHN, 50% Zone, Std. dev
};

// GoogleTest uses this to print a parameter, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& out, const NamedCase& c) { return out << c.Name; }

CaseTexts TextsOf(const NamedCase& c) {
  CaseTexts texts;
  // Storing by index drops the order in which the case lists its texts. If a number is listed
  // twice, the later text stays. The views refer to string literals, which outlive every case.
  for (const auto& [number, text] : c.Texts) texts.Entries[IndexOfField(number)] = text;
  texts.TypeItem = c.TypeItem;
  return texts;
}

class CaseOutcomeTest : public ::testing::TestWithParam<NamedCase> {};

// The written results guard against both ways changing together, which a comparison of one with
// the other would not notice.
TEST_P(CaseOutcomeTest, ShowsWhatTheWindowShows) {
  const NamedCase& c = GetParam();
  CaseOutcome outcome;
  WorkOutCase(TextsOf(c), outcome);
  EXPECT_EQ(outcome.Verdict, c.Verdict);
  EXPECT_EQ(outcome.Message, c.Message);
  for (std::size_t i = 0; i < ResultFormats.size(); ++i) EXPECT_EQ(outcome.Results[i], c.Results[i]) << i;
  ExpectSameOutcome(TextsOf(c));
}

constexpr std::array<const char*, 5> NoResults{"", "", "", "", ""};

// The last argument names each test after its case, so the names must be unique and made of
// letters and digits. In DiameterThenRatio the thickness is 1.25 times 3.3, or 4.125, shown as
// "4.13". The blank in " 590" is padding to the width of four.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaseOutcomeTest,
    ::testing::Values(
        NamedCase{"StartUp", {}, std::nullopt, EntryVerdict::Accepted, "", {"1517", "3.00", "237", "0.507", "0.376"}},
        NamedCase{"Mass16At60", {{2, "16"}, {7, "60"}}, std::nullopt, EntryVerdict::Accepted, "",
                  {"2938", "3.00", "237", "0.507", "0.376"}},
        // The diameter is typed before e/d whatever order the texts come in.
        NamedCase{"DiameterThenRatio", {{4, "1.25"}, {3, "3.3"}}, std::nullopt, EntryVerdict::Accepted, "",
                  {"1957", "4.13", "237", "0.507", "0.376"}},
        NamedCase{"DiameterAloneKeepsTheThickness", {{3, "4"}}, std::nullopt, EntryVerdict::Accepted, "",
                  {"2023", "3.00", "237", "0.507", "0.376"}},
        NamedCase{"Mass99", {{2, "99"}}, std::nullopt, EntryVerdict::Accepted, "",
                  {" 590", "3.00", "237", "0.507", "0.376"}},
        NamedCase{"Hardness", {{5, "95000"}}, std::nullopt, EntryVerdict::Accepted, "",
                  {"1517", "3.00", "197", "0.507", "0.376"}},
        NamedCase{"EmptyAngleIsZero", {{7, ""}}, std::nullopt, EntryVerdict::Accepted, "",
                  {"1517", "3.00", "237", "0.507", "0.376"}},
        NamedCase{"Minutes", {}, 1, EntryVerdict::Accepted, "", {"1517", "3.00", "237", "0.148", "0.109"}},
        NamedCase{"Mils30", {{10, "30"}}, 2, EntryVerdict::Accepted, "",
                  {"1517", "3.00", "237", "49.809", "36.924"}},
        NamedCase{"RejectedMass", {{2, "100"}, {7, "70"}}, std::nullopt, EntryVerdict::Rejected,
                  "Error out of range (2-99).", NoResults},
        // The first in tab order stops the case, not the first given.
        NamedCase{"FirstInTabOrder", {{7, "70"}, {1, "5"}}, std::nullopt, EntryVerdict::Rejected,
                  "Error out of range (10000-90000).", NoResults},
        NamedCase{"Overflow", {{1, "1e400"}}, 2, EntryVerdict::Fault, "Floating point overflow.", NoResults},
        NamedCase{"OverflowAfterRejection", {{2, "x"}, {10, "1e400"}}, std::nullopt, EntryVerdict::Rejected,
                  "Error out of range (2-99).", NoResults}),
    [](const ::testing::TestParamInfo<NamedCase>& info) { return std::string(info.param.Name); });

// Texts of every kind a table holds: numbers in and out of range, written
// in full or in a few digits, malformed texts, empty ones, and numbers
// beyond the double range.
class TextSource {
public:
  // A fixed seed repeats the same cases, so a failing one can be run again.
  explicit TextSource(std::uint64_t seed) : engine_(seed) {}

  // Four in five in the field's range, so that most cases run to the end.
  std::string For(const EntryField& field) {
    // Cases 0 to 3 take four of the twenty draws, and the other sixteen go to the default.
    switch (Below(20)) {
      case 0:
        return std::string(Malformed[Below(std::size(Malformed))]);
      case 1:
        // Goes below the minimum by up to the width of the range: for mass, half of it gives 2 -
        // 48.5 = -46.5. Rounding can bring a value close to the bound back onto it, where it is
        // accepted.
        return Number(field.Min - (field.Max - field.Min) * Unit(), Below(4));
      case 2:
        return Number(field.Max + (field.Max - field.Min) * Unit(), Below(4));
      case 3:
        // Both lie beyond the largest double, about 1.8e308.
        return Below(2) == 0 ? "1e400" : "-1e309";
      default:
        // Up to twelve places: seventeen digits and more, past a double's.
        return Number(field.Min + (field.Max - field.Min) * Unit(), Below(13));
    }
  }

  // The limit must not be 0. The remainder favours small values very slightly, which does not
  // matter for limits this small.
  std::uint64_t Below(std::uint64_t n) { return engine_() % n; }

private:
  static constexpr const char* Malformed[] = {"", " ", "abc", "1,5", "5 ", " 5", ".", "-.", "1e", "--1", "0x10", "e5"};

  // Keeps the top 53 bits, as many as a double holds exactly, and scales them to a value from 0 up
  // to but not including 1.
  double Unit() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }

  // The value with that many decimals, written from an integer: the
  // WebAssembly build's library writes no doubles.
  static std::string Number(double value, std::uint64_t decimals) {
    double scale = 1;
    for (std::uint64_t i = 0; i < decimals; ++i) scale *= 10;
    // The largest product is about 273000 times 10 to the 12th, or 2.73e17, which fits a long
    // long.
    const long long scaled = std::llround(value * scale);
    char digits[24];
    // to_chars writes no terminating zero, so the string is built from the start and the returned
    // end.
    std::string text(digits, std::to_chars(digits, digits + sizeof digits, scaled < 0 ? -scaled : scaled).ptr);
    if (decimals > 0) {
      // Zeros in front leave at least one digit before the point: 0.05 with two decimals is the
      // integer 5, padded to "005" and then written "0.05".
      if (text.size() <= decimals) text.insert(0, decimals + 1 - text.size(), '0');
      text.insert(text.size() - decimals, 1, '.');
    }
    // The sign comes from the rounded integer, so -0.2 with no decimals gives "0" and not "-0".
    return scaled < 0 ? "-" + text : text;
  }

  std::mt19937_64 engine_;
};

TEST(CaseOutcomeTest, AgreesWithTheModelOnRandomCases) {
  TextSource source(20261218);
  int accepted = 0;
  for (int i = 0; i < 100000; ++i) {
    // Owns the characters that the case's views refer to, so it must live as long as the case and
    // its strings must not change once viewed.
    std::array<std::string, EntryFields.size()> texts;
    CaseTexts c;
    for (std::size_t f = 0; f < EntryFields.size(); ++f) {
      // Leaves out about three fields in ten, so start-up values are mixed with typed ones.
      if (source.Below(10) < 3) continue;
      texts[f] = source.For(EntryFields[f]);
      c.Entries[f] = texts[f];
    }
    if (source.Below(2) == 0) c.TypeItem = static_cast<int>(source.Below(3));
    SCOPED_TRACE(i);
    ExpectSameOutcome(c);
    CaseOutcome outcome;
    // Worked out again because ExpectSameOutcome does not hand back its verdict.
    WorkOutCase(c, outcome);
    if (outcome.Verdict == EntryVerdict::Accepted) ++accepted;
    // One differing case is enough, and without this a common fault would report thousands.
    if (::testing::Test::HasFailure()) return;
  }
  // Both ways to the end of a case must have been compared many times.
  EXPECT_GT(accepted, 20000);
}

TEST(CaseOutcomeTest, LeavesTheCasesStateInTheOneState) {
  CaseTexts texts;
  texts.Entries[IndexOfField(2)] = "16";
  texts.Entries[IndexOfField(7)] = "60";
  CaseOutcome outcome;
  WorkOutCase(texts, outcome);
  EXPECT_EQ(BallisticState.Mass, 16);
  EXPECT_EQ(BallisticState.Obliquity, 60);
  // Compares the copy with the shared state, which must still hold the case's values after the
  // call.
  ExpectSameState(outcome.State, BallisticState);
}

TEST(CaseOutcomeTest, NoSuchTypeItemThrowsAsTheModelDoes) {
  CaseTexts texts;
  // One past the last item, 2. No text is given, so nothing stops the case before the item is
  // checked.
  texts.TypeItem = 3;
  CaseOutcome outcome;
  EXPECT_THROW(WorkOutCase(texts, outcome), std::out_of_range);
}

}  // namespace
}  // namespace orbisan
