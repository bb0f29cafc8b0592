// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "form_model.h"
#include "result_formats.h"

namespace orbisan {
namespace {

// Checks the sweeps at three levels: ranges read into points, single points and marks against
// fixed texts, and whole sweeps against a form that is edited and run. The fixed cases sit in
// tables, each read by a parameterized test. The form's edits change the process-wide
// BallisticState, so the tests that use it first call InitBallisticState, directly or through
// StartUp, and the last test puts the state back after every typed point. A sweep takes its state
// as an argument and must leave the global one as it was.
struct RangeCase {
  const char* Range;
  std::uint64_t Count;
  std::vector<std::string> FirstAndLast;
};

class DecimalStepsTest : public ::testing::TestWithParam<RangeCase> {};

// Both ends pin the range: the first text shows the start with the range's decimals, the last
// shows where the count stops.
TEST_P(DecimalStepsTest, CountsAndWritesItsPoints) {
  const RangeCase& c = GetParam();
  std::string error;
  const auto steps = DecimalSteps::Read(c.Range, error);
  ASSERT_TRUE(steps) << error;
  EXPECT_EQ(steps->Count(), c.Count);
  EXPECT_EQ(steps->Text(0), c.FirstAndLast.front());
  EXPECT_EQ(steps->Text(steps->Count() - 1), c.FirstAndLast.back());
}

// .5:2.25:.25 counts in hundredths: (225 - 50) / 25 + 1 = 8 points, and the finest decimal of the
// three gives "0.50" its second digit. The row of 1000000001 points is cheap, as a point is
// computed from its index and none is stored.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DecimalStepsTest,
    ::testing::Values(RangeCase{"0:60:1", 61, {"0", "60"}}, RangeCase{"0.1:5:0.1", 50, {"0.1", "5.0"}},
                      // The stop is a bound, not a point that must be met.
                      RangeCase{"0:10:3", 4, {"0", "9"}}, RangeCase{"1:1:1", 1, {"1", "1"}},
                      RangeCase{".5:2.25:.25", 8, {"0.50", "2.25"}},
                      RangeCase{"0:0.000000003:0.000000001", 4, {"0.000000000", "0.000000003"}},
                      RangeCase{"0:1000000000:1", 1000000001, {"0", "1000000000"}}));

// Point 48 is 1 + 48 * 1 = 49 tenths, written "4.9"; point 9 is 10 tenths and keeps its decimal as
// "1.0".
TEST(DecimalStepsTest, MiddlePointsAreExactDecimals) {
  std::string error;
  const auto steps = DecimalSteps::Read("0.1:5:0.1", error);
  ASSERT_TRUE(steps);
  EXPECT_EQ(steps->Text(2), "0.3");
  EXPECT_EQ(steps->Text(9), "1.0");
  EXPECT_EQ(steps->Text(48), "4.9");
}

// Error is compared whole, so a change of wording in DecimalSteps::Read must be made here too.
struct BadRange {
  const char* Range;
  const char* Error;
};

class DecimalStepsErrorTest : public ::testing::TestWithParam<BadRange> {};

TEST_P(DecimalStepsErrorTest, SaysWhatIsWrong) {
  std::string error;
  EXPECT_FALSE(DecimalSteps::Read(GetParam().Range, error));
  EXPECT_EQ(error, GetParam().Error);
}

// The rows fail at different stages. "." has no digit; 0.0000000001 has ten decimals, one past
// MaxDecimals; the long row of nines passes the digit bound while it is read. 100000000000 reads
// well by itself and fails only when scaled by 10^9 to the step's unit, hence its different
// message.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DecimalStepsErrorTest,
    ::testing::Values(BadRange{"0:60", "a range is START:STOP:STEP, such as 0:60:1"},
                      BadRange{"0:60:1:2", "a range is START:STOP:STEP, such as 0:60:1"},
                      BadRange{"", "a range is START:STOP:STEP, such as 0:60:1"},
                      BadRange{"0:60:0", "the step must be greater than 0"},
                      BadRange{"0:60:0.000", "the step must be greater than 0"},
                      BadRange{"60:0:1", "the stop must not be below the start"},
                      BadRange{"-1:60:1", "\"-1\" is not a plain decimal number of at most 9 decimals"},
                      BadRange{"1e1:60:1", "\"1e1\" is not a plain decimal number of at most 9 decimals"},
                      BadRange{"0:.:1", "\".\" is not a plain decimal number of at most 9 decimals"},
                      BadRange{"0:6.0.0:1", "\"6.0.0\" is not a plain decimal number of at most 9 decimals"},
                      BadRange{"0:1:0.0000000001", "\"0.0000000001\" is not a plain decimal number of at most 9 decimals"},
                      BadRange{"0:99999999999999999999:1",
                               "\"99999999999999999999\" is not a plain decimal number of at most 9 decimals"},
                      BadRange{"0:100000000000:0.000000001", "the range's numbers are too long"}));

// Resets the global state and hands back a copy, so what a test then changes in the copy does not
// reach BallisticState.
TBallisticState StartUp() {
  InitBallisticState();
  return BallisticState;
}

TEST(SweepTest, StandardSweepsHaveTheFieldsRanges) {
  const TBallisticState state = StartUp();
  const auto angles = Sweep(state, SweepQuantity::Angle);
  const auto ratios = Sweep(state, SweepQuantity::Ratio);
  ASSERT_EQ(angles.size(), 61u);
  ASSERT_EQ(ratios.size(), 50u);
  const EntryField& angle = SweptField(SweepQuantity::Angle);
  const EntryField& ratio = SweptField(SweepQuantity::Ratio);
  // The doubles are compared exactly: the first and last texts must read as the very bounds of the
  // field, or the range constants and the field table have drifted apart.
  EXPECT_EQ(std::stod(angles.front().Input), angle.Min);
  EXPECT_EQ(std::stod(angles.back().Input), angle.Max);
  EXPECT_EQ(std::stod(ratios.front().Input), ratio.Min);
  EXPECT_EQ(std::stod(ratios.back().Input), ratio.Max);
  // An empty Gap shows that the field accepts the text and that the calculation does not fault
  // there.
  for (const auto& point : angles) EXPECT_EQ(point.Gap, "") << point.Input;
  for (const auto& point : ratios) EXPECT_EQ(point.Gap, "") << point.Input;
}

// State is a function, not a value, so the state is built when the test runs and not when the
// table is.
struct PointCase {
  const char* Name;
  TBallisticState (*State)();
  SweepQuantity Quantity;
  const char* Input;
  const char* VLimit;
  const char* Armor;
  const char* Gap;
};

TBallisticState Mass16() {
  TBallisticState state = StartUp();
  state.Mass = 16;
  return state;
}

// Diameter 3.0 when e/d was accepted, 4 now: the thickness is still 3.
TBallisticState DiameterChangedAfterRatio() {
  TBallisticState state = StartUp();
  state.Diameter = 4;
  return state;
}

// Compares bits, not values: 0.0 and -0.0 count as different, and a NaN as equal to its own copy.
// A member added to TBallisticState must be added here too, or a change to it goes unnoticed.
bool SameState(const TBallisticState& one, const TBallisticState& other) {
  const double TBallisticState::*doubles[] = {
      &TBallisticState::FCoefficient, &TBallisticState::Mass,           &TBallisticState::Thickness,
      &TBallisticState::Diameter,     &TBallisticState::TensileStrength, &TBallisticState::Obliquity,
      &TBallisticState::MeanDispersion, &TBallisticState::Zone50,       &TBallisticState::StdDev};
  for (auto member : doubles) {
    if (std::memcmp(&(one.*member), &(other.*member), sizeof(double)) != 0) return false;
  }
  return one.DispersionType == other.DispersionType;
}

class SweepPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(SweepPointTest, ShowsWhatTheWindowWouldShow) {
  const PointCase& c = GetParam();
  const TBallisticState state = c.State();
  // Taken after c.State(), which resets the global state; a copy made earlier could differ for
  // that reason alone.
  const TBallisticState before = BallisticState;
  const SweepPoint point = SweepPointFor(state, c.Quantity, c.Input);
  EXPECT_EQ(point.Input, c.Input);
  EXPECT_EQ(point.VLimit, c.VLimit);
  EXPECT_EQ(point.Armor, c.Armor);
  EXPECT_EQ(point.Gap, c.Gap);
  EXPECT_TRUE(SameState(before, BallisticState)) << "a sweep leaves the process's state alone";
}

// The figures carry the blanks of their width, as in " 480" at width 4, and the width is only a
// minimum: "15.00" has five characters where ArmorFormat asks for 3. "61" is read and then fails
// the range check, while "1e400" faults and so gives the fault's text, not the field's message.
INSTANTIATE_TEST_SUITE_P(
    Points, SweepPointTest,
    ::testing::Values(
        PointCase{"StartUp", StartUp, SweepQuantity::Angle, "0", "1517", "3.00", ""},
        PointCase{"Angle30", StartUp, SweepQuantity::Angle, "30", "1752", "3.00", ""},
        PointCase{"Angle60", StartUp, SweepQuantity::Angle, "60", "3034", "3.00", ""},
        // Exactly 2937.5 in extended precision; plain doubles give 2937.
        PointCase{"Mass16Angle60", Mass16, SweepQuantity::Angle, "60", "2938", "3.00", ""},
        PointCase{"RatioLowest", StartUp, SweepQuantity::Ratio, "0.1", " 480", "0.30", ""},
        PointCase{"RatioHighest", StartUp, SweepQuantity::Ratio, "5.0", "3392", "15.00", ""},
        // The ratio takes the diameter of now, as an accepted e/d entry does.
        PointCase{"RatioWithNewDiameter", DiameterChangedAfterRatio, SweepQuantity::Ratio, "1.0", "2335", "4.00", ""},
        PointCase{"AngleKeepsOldThickness", DiameterChangedAfterRatio, SweepQuantity::Angle, "0", "2023", "3.00", ""},
        PointCase{"OutOfRange", StartUp, SweepQuantity::Angle, "61", "", "", "Error out of range (0-60)."},
        PointCase{"RatioOutOfRange", StartUp, SweepQuantity::Ratio, "5.1", "", "", "Error out of range (0.1-5)."},
        PointCase{"Overflow", StartUp, SweepQuantity::Angle, "1e400", "", "", "Floating point overflow."}),
    [](const auto& info) { return std::string(info.param.Name); });

// Where the case of the moment lies on each sweep, with what Run shows.
struct CaseCase {
  // Edits holds field numbers with the texts typed into them, applied in order. The order matters,
  // since an e/d entry sets the thickness from the diameter of that moment.
  const char* Name;
  std::vector<std::pair<int, const char*>> Edits;
  SweepQuantity Quantity;
  double At;
  const char* AtText;
  bool InRange;
  const char* VLimit;
  const char* Held;
};

class CaseOnSweepTest : public ::testing::TestWithParam<CaseCase> {};

TEST_P(CaseOnSweepTest, MarksTheStateAndSaysWhatIsHeld) {
  const CaseCase& c = GetParam();
  // Comes before the edits, which reach BallisticState through the form; the case is then read
  // from there.
  InitBallisticState();
  FormModel form;
  for (const auto& [field, text] : c.Edits) form.EditEntry(field, text);
  const SweepCase place = CaseOnSweep(BallisticState, c.Quantity);
  EXPECT_EQ(place.At, c.At);
  EXPECT_EQ(place.AtText, c.AtText);
  EXPECT_EQ(place.InRange, c.InRange);
  EXPECT_EQ(place.VLimit, c.VLimit);
  // Ties the table's figure to the form as well: the first text that Run writes must be the same
  // limit velocity.
  EXPECT_EQ(place.VLimit, form.Run().Writes.front().Text) << "what Run shows";
  EXPECT_EQ(HeldInputs(form, BallisticState, c.Quantity), c.Held);
}

// BelowTheRatiosRange reaches a ratio that the field itself would reject: e/d 0.1 at diameter 1
// gives thickness 0.1, and diameter 5 then makes the ratio 0.1 / 5 = 0.02. AngleBetweenDegrees
// puts the mark at 30.5, between two points of the whole-degree sweep.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaseOnSweepTest,
    ::testing::Values(
        CaseCase{"StartUpAngle", {}, SweepQuantity::Angle, 0, "0", true, "1517",
                 "F(e/d,a) 47000, mass 15, diameter 3.0, Armor 3.00"},
        CaseCase{"StartUpRatio", {}, SweepQuantity::Ratio, 1, "1", true, "1517",
                 "F(e/d,a) 47000, mass 15, diameter 3.0, angle 0"},
        CaseCase{"AngleBetweenDegrees", {{2, "16"}, {7, "30.5"}}, SweepQuantity::Angle, 30.5, "30.5", true, "1705",
                 "F(e/d,a) 47000, mass 16, diameter 3.0, Armor 3.00"},
        // The thickness of e/d 1.0 at diameter 3.0, at diameter 4 now.
        CaseCase{"DiameterAfterRatio", {{3, "4"}, {7, ""}}, SweepQuantity::Ratio, 0.75, "0.75", true, "2023",
                 "F(e/d,a) 47000, mass 15, diameter 4, angle 0"},
        CaseCase{"BelowTheRatiosRange", {{3, "1"}, {4, "0.1"}, {3, "5"}}, SweepQuantity::Ratio, 0.02, "0.02", false,
                 " 462", "F(e/d,a) 47000, mass 15, diameter 5, angle 0"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A random text that the field accepts, as people type them: 0 to 3
// decimals, written with integers only.
std::string AcceptedText(std::mt19937_64& engine, const EntryField& field) {
  // engine() % n gives the same numbers with every standard library, which a standard distribution
  // does not promise.
  const int decimals = static_cast<int>(engine() % 4);
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // Rounding up at the bottom and down at the top keeps the text within the field: for a minimum
  // of 0.1 and no decimals the lowest is 1, as 0 would be rejected.
  const auto lowest = static_cast<std::uint64_t>(std::ceil(field.Min * scale));
  const auto highest = static_cast<std::uint64_t>(std::floor(field.Max * scale));
  const std::uint64_t units = lowest + engine() % (highest - lowest + 1);
  char digits[24];
  std::string text(digits, std::to_chars(digits, digits + sizeof digits, units).ptr);
  if (decimals == 0) return text;
  // 7 units at 2 decimals go from "7" to "007" to "0.07".
  if (text.size() <= static_cast<std::size_t>(decimals)) text.insert(0, decimals + 1 - text.size(), '0');
  text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
  return text;
}

// For many random states, each point of both sweeps is what a second form
// shows after the point's text is typed into its field and Run pressed.
TEST(SweepPropertyTest, EveryPointIsWhatTypingAndRunShow) {
  constexpr int States = 10000;
  // The fixed seed repeats the same states on each run, so the state number in a failure message
  // can be found again.
  std::mt19937_64 engine(20261218);
  InitBallisticState();
  // One form serves all the states, so a field skipped in one round keeps its value from an
  // earlier one.
  FormModel form;
  std::uint64_t points = 0;
  for (int i = 0; i < States; ++i) {
    // In the window's tab order; now and then the diameter is changed after
    // e/d, so that the thickness belongs to another diameter.
    for (const EntryField& field : EntryFields) {
      // The tensile strength is passed over in every round, any other field about one time in
      // three.
      if (field.Target == EntryTarget::TensileStrength || engine() % 3 == 0) continue;
      ASSERT_EQ(form.EditEntry(field.Number, AcceptedText(engine, field)).Verdict, EntryVerdict::Accepted);
    }
    if (engine() % 4 == 0) form.EditEntry(3, AcceptedText(engine, EntryFieldNumbered(3)));
    // A copy, since typing into the second form below changes BallisticState.
    const TBallisticState state = BallisticState;
    for (SweepQuantity quantity : {SweepQuantity::Angle, SweepQuantity::Ratio}) {
      for (const SweepPoint& point : Sweep(state, quantity)) {
        // A new form for each point works on the same BallisticState, which at this moment holds
        // the state under test.
        FormModel typed;
        ASSERT_EQ(typed.EditEntry(SweptField(quantity).Number, point.Input).Verdict, EntryVerdict::Accepted);
        typed.Run();
        ASSERT_EQ(point.VLimit, typed.Text(VLimitFormat.Field)) << point.Input << " in state " << i;
        ASSERT_EQ(point.Armor, typed.Text(ArmorFormat.Field)) << point.Input << " in state " << i;
        ASSERT_EQ(point.Gap, "");
        // Undoes the typed value. Without this the ratio sweep would be compared with forms that
        // still hold the last angle typed, 60.
        BallisticState = state;
        ++points;
      }
    }
  }
  // 61 angles and 50 ratios make 111 points for each state, so an empty or short sweep cannot pass
  // unnoticed.
  EXPECT_EQ(points, States * 111u);
  // The counts in the log of every build that runs this: native, portable,
  // WebAssembly.
  std::cout << "[ sweeps ] " << States << " random states, " << points << " points, each as typed and run\n";
}

}  // namespace
}  // namespace orbisan
