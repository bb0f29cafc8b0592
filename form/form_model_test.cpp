// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "ballistic_state.h"
#include "hardness.h"
#include "number_text.h"
#include "result_formats.h"

namespace orbisan {

// Drives FormModel through edits, button clicks and type selections, then compares the texts it
// shows and the global BallisticState with expected values. The state is one global that outlives
// each test, so it has to be reset before a model is made: the fixture does this in SetUp, and the
// label test at the end, which has no fixture, does it itself. Most checks are table-driven: a
// case lists the edits to make in order, and the test body plays them on a fresh model and
// compares the outcome. ExpectState compares the state bit for bit, so a case also shows what an
// edit must leave alone. The comparison and stream operators let GoogleTest compare the model's
// types and print them by name.
bool operator==(const ResultText& one, const ResultText& other) {
  return one.Field == other.Field && one.Text == other.Text;
}

// It must stay in this namespace, outside the unnamed one below: GoogleTest finds it by
// argument-dependent lookup, which searches the namespace of ResultText itself. A write prints as
// Edit9 "197".
std::ostream& operator<<(std::ostream& out, const ResultText& write) {
  return out << "Edit" << write.Field << " \"" << write.Text << '"';
}

// A scoped enum does not convert to an integer by itself, so it needs its own operator to print
// readably in a failed comparison.
std::ostream& operator<<(std::ostream& out, EntryVerdict verdict) {
  switch (verdict) {
    case EntryVerdict::Accepted:
      return out << "accepted";
    case EntryVerdict::Rejected:
      return out << "rejected";
    case EntryVerdict::Fault:
      return out << "fault";
  }
  // Reached only by a value outside the three enumerators. The switch has no default, so a
  // compiler can warn when a new verdict is not handled.
  return out << "?";
}

namespace {

// The messages are written out here as literals instead of being read from EntryFields, so a
// changed range or wording in that table makes the tests fail.
constexpr const char* FMessage = "Error out of range (10000-90000).";
constexpr const char* MassMessage = "Error out of range (2-99).";
constexpr const char* DiameterMessage = "Error out of range (1-5).";
constexpr const char* TensileMessage = "Error out of range (90000-273000).";
constexpr const char* DispersionMessage = "Error out of range (.1-30).";
constexpr const char* Overflow = "Floating point overflow.";

// The gaps 6, 8, 9, 11 and 12 are the result fields. The order matters: AcceptedCase lists its
// texts by position in this array.
constexpr int EntryNumbers[] = {1, 2, 3, 4, 5, 7, 10};

// Plain == would call -0.0 and 0.0 equal, and a NaN different from itself. Comparing the bytes
// avoids both.
bool SameBits(double one, double other) { return std::memcmp(&one, &other, sizeof one) == 0; }

// Field by field, to the bit: -0 is not 0.
void ExpectState(const TBallisticState& expected) {
  // A reference to the global itself, so the values compared are those at the moment of the call.
  const TBallisticState& got = BallisticState;
  // Pointers to members let one loop check each double and name the one that differs. A double
  // added to TBallisticState goes unchecked until it has a row here.
  const struct {
    const char* Name;
    double TBallisticState::*Member;
  } fields[] = {
      {"FCoefficient", &TBallisticState::FCoefficient},
      {"Mass", &TBallisticState::Mass},
      {"Thickness", &TBallisticState::Thickness},
      {"Diameter", &TBallisticState::Diameter},
      {"TensileStrength", &TBallisticState::TensileStrength},
      {"Obliquity", &TBallisticState::Obliquity},
      {"MeanDispersion", &TBallisticState::MeanDispersion},
      {"Zone50", &TBallisticState::Zone50},
      {"StdDev", &TBallisticState::StdDev},
  };
  for (const auto& field : fields) {
    // EXPECT rather than ASSERT, so that one run reports all the members that differ and not just
    // the first.
    EXPECT_TRUE(SameBits(got.*field.Member, expected.*field.Member))
        << field.Name << " is " << got.*field.Member << ", expected " << expected.*field.Member;
  }
  // An enum, so it does not fit the table of doubles and is compared by itself.
  EXPECT_EQ(got.DispersionType, expected.DispersionType);
}

// InitBallisticState writes into the global, so the current state is saved first and put back
// afterwards. A test can therefore ask for the start-up values in its middle without losing the
// state it is checking.
TBallisticState StartUpState() {
  const TBallisticState now = BallisticState;
  InitBallisticState();
  const TBallisticState startUp = BallisticState;
  BallisticState = now;
  return startUp;
}

// Every test starts where the program does: the state at its start-up
// values, then the model made over it.
class FormModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // GoogleTest builds a new fixture for each test, but the global state still holds what the
    // previous test left in it.
    InitBallisticState();
    // The member was already constructed before SetUp ran, over the old state, so it is made anew
    // now that the state is reset.
    model_ = FormModel();
  }

  FormModel& Model() { return model_; }

  // An edit that a test relies on to set the scene.
  void Enter(int field, const char* text, EntryVerdict verdict) {
    // ASSERT_EQ in a helper returns from the helper only. A wrong verdict is recorded as a
    // failure, but the calling test goes on.
    ASSERT_EQ(model_.EditEntry(field, text).Verdict, verdict) << "Edit" << field << " \"" << text << '"';
  }

  // Asks all twelve fields, result fields included, and gives their numbers in ascending order.
  // Expected lists must be ascending too, such as {2, 3, 5}.
  std::vector<int> RejectedFields() const {
    std::vector<int> rejected;
    for (int field = 1; field <= FormModel::FieldCount; ++field) {
      if (model_.IsRejected(field)) rejected.push_back(field);
    }
    return rejected;
  }

private:
  FormModel model_;
};

// A result field's text as the number it shows.
double Shown(const FormModel& model, int field) {
  // A text that does not parse fails the test through the check on ErrorPosition, yet a value is
  // still returned, so the caller runs on.
  const ParseResult shown = ParseReal(model.Text(field));
  EXPECT_EQ(shown.ErrorPosition, 0) << "Edit" << field;
  return shown.Value.ToDouble();
}

// Pressing "Run" or "Compute" before any edit must give the figures for the
// texts the window shows, so the state starts as those texts make it: each
// entry text read as its handler reads it, the results as they are shown.
// The e/d ratio sets the thickness for the diameter of its moment, and the
// tensile strength alone starts at 0, its text standing for the hardness
// beside it.
TEST_F(FormModelTest, StartsWithTheInitialTextsAndTheStateTheyMean) {
  // Whatever the state held before, the start-up values replace all of it.
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  // SetUp has already set the start-up values, so a member that InitBallisticState skipped would
  // go unnoticed. Filled with NaN first, such a member stays NaN and cannot match the expected
  // bits. The type is likewise set to something other than dtDistance.
  BallisticState = TBallisticState{NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN, dtMils};
  InitBallisticState();
  const FormModel model;

  // In the order Edit1 to Edit12, so field n is found at index n - 1.
  const char* const initialTexts[] = {"47000", "15", "3.0", "1.0", "115000", "0", "0", "0", "237", ".3", "0", "0"};
  for (int field = 1; field <= FormModel::FieldCount; ++field) {
    EXPECT_EQ(model.Text(field), initialTexts[field - 1]) << "Edit" << field;
    EXPECT_FALSE(model.IsRejected(field)) << "Edit" << field;
    EXPECT_EQ(model.RejectionMessage(field), "") << "Edit" << field;
  }
  EXPECT_EQ(model.StatusText(), "");
  EXPECT_EQ(model.DispersionType(), dtDistance);

  // Built up from the texts alone, without a look at BallisticState, so that the comparison below
  // is independent of InitBallisticState.
  TBallisticState meant{};
  // Kept aside because the state has no member for the ratio itself. It becomes a thickness after
  // the loop, when the diameter is known whatever the order of EntryFields.
  double ratio = 0;
  // Kept aside because the state starts with a tensile strength of 0 while the text shows 115000.
  // The value read is used only for the hardness check at the end.
  double tensile = 0;
  for (const EntryField& entry : EntryFields) {
    double value = 0;
    bool ok = false;
    // Each text is read with its own entry's bounds. Should an initial text fall outside them, the
    // ASSERT below stops the test, since the expected state could not be built from it.
    ValidateNumber(model.Text(entry.Number), value, ok, entry.Min, entry.Max);
    ASSERT_TRUE(ok) << entry.Label;
    switch (entry.Target) {
      case EntryTarget::FCoefficient:
        meant.FCoefficient = value;
        break;
      case EntryTarget::Mass:
        meant.Mass = value;
        break;
      case EntryTarget::Diameter:
        meant.Diameter = value;
        break;
      case EntryTarget::RatioToThickness:
        ratio = value;
        break;
      case EntryTarget::TensileStrength:
        tensile = value;
        break;
      case EntryTarget::Obliquity:
        meant.Obliquity = value;
        break;
      case EntryTarget::MeanDispersion:
        meant.MeanDispersion = value;
        break;
    }
  }
  // With the initial texts this is the ratio 1.0 for the diameter 3.0, a thickness of 3.
  meant.Thickness = ThicknessFor(ratio, meant.Diameter);
  meant.TensileStrength = 0;
  // The two results are taken from the texts shown, both "0" at the start, so the state must agree
  // with the window before anything is computed.
  meant.Zone50 = Shown(model, ZoneFormat.Field);
  meant.StdDev = Shown(model, DeviationFormat.Field);
  meant.DispersionType = model.DispersionType();
  ExpectState(meant);
  // The initial tensile text 115000, converted and formatted, must give the "237" that the
  // hardness field shows from the start.
  EXPECT_EQ(FormatFixed(TensileToBhn(tensile), HardnessFormat.Width, HardnessFormat.Decimals),
            model.Text(HardnessFormat.Field));
}

// One change of one entry field, after an optional accepted one that sets
// the scene: the outcome, what the model shows, and the whole state after.
struct EntryCase {
  const char* Name;
  int Field;
  const char* Before;  // nullptr: from the start-up state
  // The text as typed. It must be shown unchanged afterwards, even when it is rejected or faults.
  const char* Text;
  EntryVerdict Verdict;
  const char* Message;  // the outcome's message: the field's, or the box's
  // Required for an accepted case, because the test writes through it. Rejected and faulted cases
  // leave it null, and it is then not touched.
  double TBallisticState::*Stored = nullptr;  // where an accepted value goes
  // Compared to the bit, which is how the case for "-0" tells a stored -0.0 from 0.
  double Value = 0;
};

std::ostream& operator<<(std::ostream& out, const EntryCase& entry) { return out << entry.Name; }

// Deriving from the fixture as well gives each case its own reset state and fresh model.
class EntryTest : public FormModelTest, public ::testing::WithParamInterface<EntryCase> {};

// Takes a copy of the state before the edit, changes in that copy the one member an accepted text
// should set, and compares the whole. A value stored in the wrong place fails just as a missing
// one does.
TEST_P(EntryTest, JudgesTheTextAndStoresOnlyWhatItAccepts) {
  const EntryCase& entry = GetParam();
  // Needed where the new value equals the start-up value. The angle starts at 0, so an empty text
  // stored as 0 shows only if 30 was accepted before it.
  if (entry.Before != nullptr) Enter(entry.Field, entry.Before, EntryVerdict::Accepted);
  // Copied after the scene-setting edit, so that this edit's value counts as the state to be kept.
  TBallisticState expected = BallisticState;
  if (entry.Verdict == EntryVerdict::Accepted) expected.*entry.Stored = entry.Value;
  const std::string hardnessBefore = Model().Text(9);

  const EntryOutcome outcome = Model().EditEntry(entry.Field, entry.Text);

  EXPECT_EQ(outcome.Verdict, entry.Verdict);
  EXPECT_EQ(outcome.Message, entry.Message);
  EXPECT_EQ(Model().Text(entry.Field), entry.Text);
  const bool rejected = entry.Verdict == EntryVerdict::Rejected;
  EXPECT_EQ(Model().IsRejected(entry.Field), rejected);
  // A fault has a message in its outcome, but none stays with the field: the text goes to an error
  // box. The status line below follows the same rule, and here it starts out empty.
  EXPECT_EQ(Model().RejectionMessage(entry.Field), rejected ? entry.Message : "");
  EXPECT_EQ(Model().StatusText(), rejected ? entry.Message : "");
  ExpectState(expected);
  // The tensile field is left out because it writes the hardness field.
  // HardnessFollowsTheTensileField checks those writes.
  if (entry.Field != 5) {
    EXPECT_TRUE(outcome.Writes.empty());
    EXPECT_EQ(Model().Text(9), hardnessBefore);
  }
}

// Short names that keep each row of the tables below readable.
constexpr auto Accepted = EntryVerdict::Accepted;
constexpr auto Rejected = EntryVerdict::Rejected;
constexpr auto Fault = EntryVerdict::Fault;

// The odd texts mark edges. 1e400 is beyond a double (about 1.8e308) though within the 80-bit
// extended range, and 1.2e4932 is just beyond that too; both fault, while 1e6000 is rejected.
// 5.0000000000000001 rounds to the double 5 and passes, but 60.000000000001 is still above 60 as a
// double. 0.09999999999999999 is the next double below 0.1. A leading blank is accepted, a
// trailing one is not. An empty text reads as 0, so only the angle, whose range starts at 0,
// accepts it.
INSTANTIATE_TEST_SUITE_P(
    Fields, EntryTest,
    ::testing::Values(
        EntryCase{"F lowest", 1, nullptr, "10000", Accepted, "", &TBallisticState::FCoefficient, 10000},
        EntryCase{"F highest", 1, nullptr, "90000", Accepted, "", &TBallisticState::FCoefficient, 90000},
        EntryCase{"F below", 1, nullptr, "9999", Rejected, FMessage},
        EntryCase{"F above", 1, nullptr, "90001", Rejected, FMessage},
        EntryCase{"F as exponent", 1, nullptr, "9e4", Accepted, "", &TBallisticState::FCoefficient, 90000},
        EntryCase{"F empty", 1, nullptr, "", Rejected, FMessage},
        EntryCase{"F infinite", 1, nullptr, "1e6000", Rejected, FMessage},
        EntryCase{"F trailing blank", 1, nullptr, "50000 ", Rejected, FMessage},
        EntryCase{"F past the double range", 1, nullptr, "1e400", Fault, Overflow},
        EntryCase{"F past the extended range", 1, nullptr, "1.2e4932", Fault, Overflow},
        EntryCase{"mass lowest", 2, nullptr, "2", Accepted, "", &TBallisticState::Mass, 2},
        EntryCase{"mass highest", 2, nullptr, "99", Accepted, "", &TBallisticState::Mass, 99},
        EntryCase{"mass above", 2, nullptr, "100", Rejected, MassMessage},
        EntryCase{"mass leading blank", 2, nullptr, " 45", Accepted, "", &TBallisticState::Mass, 45},
        EntryCase{"mass non-ASCII byte", 2, nullptr, "4\xB5", Rejected, MassMessage},
        EntryCase{"diameter", 3, nullptr, "4", Accepted, "", &TBallisticState::Diameter, 4},
        EntryCase{"diameter whose double is the bound", 3, nullptr, "5.0000000000000001", Accepted, "",
                  &TBallisticState::Diameter, 5},
        EntryCase{"diameter below", 3, nullptr, "0.5", Rejected, DiameterMessage},
        EntryCase{"ratio lowest sets the thickness", 4, nullptr, "0.1", Accepted, "", &TBallisticState::Thickness,
                  0.30000000000000004},
        EntryCase{"ratio highest", 4, nullptr, "5", Accepted, "", &TBallisticState::Thickness, 15},
        EntryCase{"ratio above", 4, nullptr, "5.5", Rejected, "Error out of range (0.1-5)."},
        EntryCase{"ratio just below", 4, nullptr, "0.09999999999999999", Rejected, "Error out of range (0.1-5)."},
        EntryCase{"tensile", 5, nullptr, "95000", Accepted, "", &TBallisticState::TensileStrength, 95000},
        EntryCase{"tensile below", 5, nullptr, "80000", Rejected, TensileMessage},
        EntryCase{"tensile highest", 5, nullptr, "273000", Accepted, "", &TBallisticState::TensileStrength, 273000},
        EntryCase{"angle empty is zero", 7, "30", "", Accepted, "", &TBallisticState::Obliquity, 0},
        EntryCase{"angle negative zero", 7, "30", "-0", Accepted, "", &TBallisticState::Obliquity, -0.0},
        EntryCase{"angle highest", 7, nullptr, "60", Accepted, "", &TBallisticState::Obliquity, 60},
        EntryCase{"angle whose double is the bound", 7, nullptr, "60.0000000000000001", Accepted, "",
                  &TBallisticState::Obliquity, 60},
        EntryCase{"angle above", 7, nullptr, "60.000000000001", Rejected, "Error out of range (0-60)."},
        EntryCase{"angle past the double range", 7, "30", "1e400", Fault, Overflow},
        EntryCase{"dispersion lowest", 10, nullptr, ".1", Accepted, "", &TBallisticState::MeanDispersion, 0.1},
        EntryCase{"dispersion highest", 10, nullptr, "30", Accepted, "", &TBallisticState::MeanDispersion, 30},
        EntryCase{"dispersion below", 10, nullptr, "0.09999999999999999", Rejected, DispersionMessage},
        EntryCase{"dispersion empty", 10, nullptr, "", Rejected, DispersionMessage}));

// The status line reports on the latest judged change only; a field stays
// silver until its own text is accepted; a fault touches neither.
TEST_F(FormModelTest, StatusLineFollowsTheLatestChangeWhileFieldsStaySilver) {
  struct Step {
    int Field;  // 0: "Run"
    const char* Text;
    const char* Status;
    // All fields that are silver after the step, not just the one edited, in ascending order.
    std::vector<int> Silver;
  };
  // The steps build on each other. Accepting 50000 in Edit1 clears the mass message although Edit2
  // stays silver. From the empty dispersion on, its message stands through a fault in Edit5, a Run
  // and a fault in Edit3; each fault takes only its own field off the silver list. Accepting 2 in
  // Edit10 clears the rest.
  const Step steps[] = {
      {2, "100", MassMessage, {2}},
      {1, "50000", "", {2}},
      {5, "1", TensileMessage, {2, 5}},
      {3, "9", DiameterMessage, {2, 3, 5}},
      {2, "20", "", {3, 5}},
      {7, "", "", {3, 5}},
      {10, "", DispersionMessage, {3, 5, 10}},
      {5, "1e400", DispersionMessage, {3, 10}},
      {0, nullptr, DispersionMessage, {3, 10}},
      {3, "1e400", DispersionMessage, {10}},
      {10, "2", "", {}},
  };
  for (const Step& step : steps) {
    // Run has a null Text, which must not be appended to a string. The conditional evaluates that
    // part for edits only.
    SCOPED_TRACE(step.Field == 0 ? std::string("Run") : "Edit" + std::to_string(step.Field) + " " + step.Text);
    if (step.Field == 0) {
      Model().Run();
    } else {
      // The outcome is ignored on purpose, as this test looks at what remains visible after each
      // step.
      Model().EditEntry(step.Field, step.Text);
    }
    EXPECT_EQ(Model().StatusText(), step.Status);
    EXPECT_EQ(RejectedFields(), step.Silver);
  }
  // Of the accepted edits, three change the state. The empty angle is accepted as well but stores
  // the 0 that was there. Both diameter edits fail, so the start-up diameter stays.
  TBallisticState expected = StartUpState();
  expected.FCoefficient = 50000;
  expected.Mass = 20;
  expected.MeanDispersion = 2;
  ExpectState(expected);
}

// A rejection is news when the field turns silver anew or its message
// replaces another on the status line; more keys that leave both as they
// were are not.
TEST_F(FormModelTest, RejectionIsNewsOnlyWhenTheEyeSeesSomethingNew) {
  struct Step {
    const char* Name;
    int Field;
    const char* Text;
    bool News;
  };
  // Each of the two conditions is met alone at least once. With 15000 the mass is silver already,
  // but its message replaces the diameter's. With 9998 the same message is still shown, but the
  // overflow before it had taken F out of silver. Accepted and faulted changes are no news.
  const Step steps[] = {
      {"mass rejected", 2, "1", true},
      {"mass accepted", 2, "15", false},
      {"mass rejected again", 2, "150", true},
      {"mass still rejected", 2, "1500", false},
      {"another field's message", 3, "9", true},
      {"mass's message back on the status line", 2, "15000", true},
      {"an accepted change empties the status line", 1, "50000", false},
      {"so the same message comes anew", 2, "150000", true},
      {"F rejected", 1, "9999", true},
      {"an overflow leaves F in the window colour", 1, "1e400", false},
      {"F silver again under the message still shown", 1, "9998", true},
      {"and once more", 1, "9997", false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    const EntryOutcome outcome = Model().EditEntry(step.Field, step.Text);
    EXPECT_EQ(outcome.News, step.News);
  }
}

// The thickness is fixed when a ratio is accepted, with the diameter of
// that moment, rounded as the velocity's other steps are: to extended, then
// to double.
struct ThicknessCase {
  const char* Name;
  // Field and text, applied in this order. The order is what the cases are about.
  std::vector<std::pair<int, const char*>> Edits;
  // Compared to the bit, since one case turns on the last bit of the result.
  double Thickness;
  // The diameter in the state at the end, which may differ from the one the thickness was made
  // with.
  double Diameter;
};

std::ostream& operator<<(std::ostream& out, const ThicknessCase& thickness) { return out << thickness.Name; }

class ThicknessTest : public FormModelTest, public ::testing::WithParamInterface<ThicknessCase> {};

TEST_P(ThicknessTest, UsesTheDiameterOfTheMoment) {
  // Verdicts are not checked here, because some cases contain edits that are meant to be rejected
  // or to fault.
  for (const auto& [field, text] : GetParam().Edits) Model().EditEntry(field, text);
  EXPECT_TRUE(SameBits(BallisticState.Thickness, GetParam().Thickness)) << BallisticState.Thickness;
  EXPECT_EQ(BallisticState.Diameter, GetParam().Diameter);
}

// A ratio of 1.25 gives 3.75 with the start-up diameter 3 and 4.125 with 3.3. After ratio 1.0 the
// thickness is 3 and stays so when the diameter becomes 4; entering the same 1.0 again makes it 4,
// so an unchanged text must still be processed. A diameter of 9 is rejected, so ratio 2 gives 2
// times 3, which is 6.
INSTANTIATE_TEST_SUITE_P(
    Orders, ThicknessTest,
    ::testing::Values(
        ThicknessCase{"ratio with the start-up diameter", {{4, "1.25"}}, 3.75, 3},
        ThicknessCase{"diameter then ratio", {{3, "3.3"}, {4, "1.25"}}, 4.125, 3.3},
        ThicknessCase{"ratio then diameter keeps the thickness", {{4, "1.0"}, {3, "4"}}, 3, 4},
        ThicknessCase{"the ratio again after the diameter", {{4, "1.0"}, {3, "4"}, {4, "1.0"}}, 4, 4},
        // One double product would give 0x1.2c3f67f4dbdf9p+2.
        ThicknessCase{"rounded twice", {{3, "3.53"}, {4, "1.329"}}, 0x1.2c3f67f4dbdf8p+2, 3.53},
        ThicknessCase{"a rejected diameter is not used", {{3, "9"}, {4, "2"}}, 6, 3},
        ThicknessCase{"nor a faulted one", {{3, "1e400"}, {4, "2"}}, 6, 3},
        ThicknessCase{"a rejected ratio keeps the thickness", {{3, "2"}, {4, "6"}}, 3, 2}));

// Every judged change of the tensile field first empties "BHN"; only an
// accepted text refills it. A fault writes nothing.
TEST_F(FormModelTest, HardnessFollowsTheTensileField) {
  struct Step {
    const char* Tensile;
    // Compared in order: for an accepted text, the emptying write comes before the one with the
    // new hardness.
    std::vector<ResultText> Writes;
    const char* Hardness;
    // The tensile strength in the state after the step: the last accepted value, whatever has been
    // typed since.
    double Stored;
  };
  // After 95000 the hardness is 197. The rejected 80000 empties it, yet the state keeps 95000, so
  // field and state differ until the next accepted text. The faulting 1e400 leaves both 303 and
  // 146450 in place.
  const Step steps[] = {
      {"95000", {{9, ""}, {9, "197"}}, "197", 95000},
      {"80000", {{9, ""}}, "", 95000},
      {"273000", {{9, ""}, {9, "500"}}, "500", 273000},
      {"abc", {{9, ""}}, "", 273000},
      {"105000", {{9, ""}, {9, "217"}}, "217", 105000},
      {"146450", {{9, ""}, {9, "303"}}, "303", 146450},
      {"1e400", {}, "303", 146450},
      {"269000", {{9, ""}, {9, "494"}}, "494", 269000},
      {"90000", {{9, ""}, {9, "187"}}, "187", 90000},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Tensile);
    const EntryOutcome outcome = Model().EditEntry(5, step.Tensile);
    EXPECT_EQ(outcome.Writes, step.Writes);
    EXPECT_EQ(Model().Text(9), step.Hardness);
    EXPECT_EQ(BallisticState.TensileStrength, step.Stored);
  }
}

// What an arithmetic fault leaves behind, for every entry field, whether it
// was silver before or not: its new text in the window colour with no
// message, and the status line, the other fields and the state as they were.
class FaultTest : public FormModelTest, public ::testing::WithParamInterface<std::tuple<int, bool, const char*>> {};

TEST_P(FaultTest, LeavesAllButTheFieldsTextAndColourAsItWas) {
  const auto& [field, silverBefore, text] = GetParam();
  // Puts 197 in the hardness field and a value other than the start-up 0 in the state, so that a
  // fault which cleared or overwrote either would show.
  Enter(5, "95000", EntryVerdict::Accepted);
  // -1 lies below the minimum of each entry field, the angle's 0 included, so one text serves for
  // all of them.
  if (silverBefore) Enter(field, "-1", EntryVerdict::Rejected);
  // Another field's message stands on the status line.
  const int other = field == 2 ? 3 : 2;
  // 1000 is above the range of both the mass (2-99) and the diameter (1-5), so it is rejected
  // whichever of the two was chosen.
  Enter(other, "1000", EntryVerdict::Rejected);
  // A full copy of the model, taken once the scene is set, to compare the other fields and the
  // status line with.
  const FormModel before = Model();
  const TBallisticState stateBefore = BallisticState;

  const EntryOutcome outcome = Model().EditEntry(field, text);

  EXPECT_EQ(outcome.Verdict, EntryVerdict::Fault);
  EXPECT_EQ(outcome.Message, Overflow);
  EXPECT_FALSE(outcome.News);
  EXPECT_TRUE(outcome.Writes.empty());
  EXPECT_EQ(Model().Text(field), text);
  // This holds for a field that was silver before the fault too: the fault ends its rejection
  // without accepting the text.
  EXPECT_FALSE(Model().IsRejected(field));
  EXPECT_EQ(Model().RejectionMessage(field), "");
  EXPECT_EQ(Model().StatusText(), before.StatusText());
  for (int each = 1; each <= FormModel::FieldCount; ++each) {
    // The edited field is skipped because its text, and perhaps its rejection, is meant to change.
    if (each == field) continue;
    EXPECT_EQ(Model().Text(each), before.Text(each)) << "Edit" << each;
    EXPECT_EQ(Model().RejectionMessage(each), before.RejectionMessage(each)) << "Edit" << each;
  }
  ExpectState(stateBefore);
}

// Seven fields, silver or not before, with three texts make 42 cases. The long literals join into
// one number too large for a double that ends in an x. It must fault rather than be rejected, so
// the overflow counts before the bad character does.
INSTANTIATE_TEST_SUITE_P(EveryEntryField, FaultTest,
                         ::testing::Combine(::testing::ValuesIn(EntryNumbers), ::testing::Bool(),
                                            ::testing::Values("1e400", "1.2e4932",
                                                              "999999999999999999999999999999999999999999999999"
                                                              "999999999999999999999999999999999999999999999999"
                                                              "999999999999999999999999999999999999999999999999"
                                                              "999999999999999999999999999999999999999999999999"
                                                              "999999999999999999999999999999999999999999999999"
                                                              "999999999999999999999999999999999999999999999999"
                                                              "999999999999999999999999999999999999999999999999x")));

// "Run" and "Compute": the texts they write, in the handlers' order, and the
// same results with their labels in reading order.
constexpr int RunButton = 1;
constexpr int ComputeButton = 2;

struct ResultsCase {
  const char* Name;
  // Edits made before the button is pressed. They may include rejected ones, which must have no
  // effect on the results.
  std::vector<std::pair<int, const char*>> Edits;
  int Item;  // the "Type" item selected first; -1: left alone
  int Button;
  // In the order the handler writes them, which for Compute is the reverse of the order in which
  // they are announced.
  std::vector<ResultText> Writes;
  const char* Announcement;
};

std::ostream& operator<<(std::ostream& out, const ResultsCase& results) { return out << results.Name; }

class ResultsTest : public FormModelTest, public ::testing::WithParamInterface<ResultsCase> {};

TEST_P(ResultsTest, WritesTheFormattedResultsAndSaysThem) {
  const ResultsCase& results = GetParam();
  for (const auto& [field, text] : results.Edits) Model().EditEntry(field, text);
  if (results.Item >= 0) Model().SelectDispersionType(results.Item);
  // Copied after the edits and the selection, so that any later difference comes from the button.
  const FormModel before = Model();

  // Goes through Click rather than Run or Compute, so the link from button number to calculation
  // is tested as well.
  const ResultsOutcome outcome = Model().Click(results.Button);

  EXPECT_EQ(outcome.Writes, results.Writes);
  EXPECT_EQ(outcome.Announcement, results.Announcement);
  // The outcome only reports the writes. This checks that the model's own texts have changed with
  // them.
  for (const ResultText& write : results.Writes) EXPECT_EQ(Model().Text(write.Field), write.Text);
  // Nothing else changes on screen.
  EXPECT_EQ(Model().StatusText(), before.StatusText());
  for (int field : EntryNumbers) {
    EXPECT_EQ(Model().Text(field), before.Text(field));
    EXPECT_EQ(Model().IsRejected(field), before.IsRejected(field));
  }
  // The hardness is a result field, but it belongs to the tensile entry, so neither button may
  // touch it.
  EXPECT_EQ(Model().Text(9), before.Text(9));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ResultsTest,
    ::testing::Values(
        ResultsCase{"Run at start-up", {}, -1, RunButton, {{6, "1517"}, {8, "3.00"}}, "VLimit 1517, Armor 3.00"},
        ResultsCase{"heaviest mass: a leading blank, not said",
                    {{2, "99"}},
                    -1,
                    RunButton,
                    {{6, " 590"}, {8, "3.00"}},
                    "VLimit 590, Armor 3.00"},
        ResultsCase{"lightest mass", {{2, "2"}}, -1, RunButton, {{6, "4154"}, {8, "3.00"}}, "VLimit 4154, Armor 3.00"},
        ResultsCase{"a rejected mass leaves the last accepted one",
                    {{2, "99"}, {2, "100"}},
                    -1,
                    RunButton,
                    {{6, " 590"}, {8, "3.00"}},
                    "VLimit 590, Armor 3.00"},
        ResultsCase{"diameter alone keeps the thickness", {{3, "4"}}, -1, RunButton, {{6, "2023"}, {8, "3.00"}},
                    "VLimit 2023, Armor 3.00"},
        ResultsCase{"diameter then ratio",
                    {{3, "3.3"}, {4, "1.25"}},
                    -1,
                    RunButton,
                    {{6, "1957"}, {8, "4.13"}},
                    "VLimit 1957, Armor 4.13"},
        ResultsCase{"lowest ratio", {{4, "0.1"}}, -1, RunButton, {{6, " 480"}, {8, "0.30"}}, "VLimit 480, Armor 0.30"},
        ResultsCase{"highest ratio", {{4, "5"}}, -1, RunButton, {{6, "3392"}, {8, "15.00"}}, "VLimit 3392, Armor 15.00"},
        ResultsCase{"angle 30", {{7, "30"}}, -1, RunButton, {{6, "1752"}, {8, "3.00"}}, "VLimit 1752, Armor 3.00"},
        ResultsCase{"steepest angle: an exact half, rounded up",
                    {{2, "16"}, {7, "60"}},
                    -1,
                    RunButton,
                    {{6, "2938"}, {8, "3.00"}},
                    "VLimit 2938, Armor 3.00"},
        ResultsCase{"another exact half at 60",
                    {{1, "47004"}, {2, "4"}, {7, "60"}},
                    -1,
                    RunButton,
                    {{6, "5876"}, {8, "3.00"}},
                    "VLimit 5876, Armor 3.00"},
        ResultsCase{"an exact half at 0", {{1, "46984"}, {2, "4"}}, -1, RunButton, {{6, "2937"}, {8, "3.00"}},
                    "VLimit 2937, Armor 3.00"},
        ResultsCase{"Compute at start-up",
                    {},
                    -1,
                    ComputeButton,
                    {{11, "0.507"}, {12, "0.376"}},
                    "Std. dev 0.376, 50% Zone 0.507"},
        ResultsCase{"minutes", {}, 1, ComputeButton, {{11, "0.148"}, {12, "0.109"}}, "Std. dev 0.109, 50% Zone 0.148"},
        ResultsCase{"mils", {}, 2, ComputeButton, {{11, "0.498"}, {12, "0.369"}}, "Std. dev 0.369, 50% Zone 0.498"},
        ResultsCase{"distance, lowest",
                    {{10, "0.1"}},
                    -1,
                    ComputeButton,
                    {{11, "0.169"}, {12, "0.125"}},
                    "Std. dev 0.125, 50% Zone 0.169"},
        ResultsCase{"distance, widest",
                    {{10, "30"}},
                    -1,
                    ComputeButton,
                    {{11, "50.721"}, {12, "37.599"}},
                    "Std. dev 37.599, 50% Zone 50.721"},
        ResultsCase{"minutes, widest",
                    {{10, "30"}},
                    1,
                    ComputeButton,
                    {{11, "14.754"}, {12, "10.937"}},
                    "Std. dev 10.937, 50% Zone 14.754"},
        ResultsCase{"mils, widest",
                    {{10, "30"}},
                    2,
                    ComputeButton,
                    {{11, "49.809"}, {12, "36.924"}},
                    "Std. dev 36.924, 50% Zone 49.809"},
        ResultsCase{"a rejected dispersion leaves the last accepted one",
                    {{10, "30"}, {10, "31"}},
                    -1,
                    ComputeButton,
                    {{11, "50.721"}, {12, "37.599"}},
                    "Std. dev 37.599, 50% Zone 50.721"}));

TEST_F(FormModelTest, SelectingTheTypeChangesOnlyTheStateUntilCompute) {
  Model().SelectDispersionType(1);
  EXPECT_EQ(Model().DispersionType(), dtMinutes);
  EXPECT_EQ(BallisticState.DispersionType, dtMinutes);
  // The result texts stay as they were after a selection; new figures need a Compute.
  EXPECT_EQ(Model().Text(11), "0");
  EXPECT_EQ(Model().Text(12), "0");
  ASSERT_EQ(Model().Compute().Announcement, "Std. dev 0.109, 50% Zone 0.148");

  // Choosing the item already selected runs nothing: a state that
  // disagrees with the selection shows it.
  BallisticState.DispersionType = dtMils;
  Model().SelectDispersionType(1);
  EXPECT_EQ(BallisticState.DispersionType, dtMils);

  // A real change of item writes the state again, which also ends the disagreement set up above.
  Model().SelectDispersionType(0);
  EXPECT_EQ(Model().DispersionType(), dtDistance);
  EXPECT_EQ(BallisticState.DispersionType, dtDistance);
  EXPECT_EQ(Model().Compute().Announcement, "Std. dev 0.376, 50% Zone 0.507");

  // Valid items are 0 to 2. One outside that range must throw before either the selection or the
  // state is changed.
  for (int item : {-1, 3}) {
    EXPECT_THROW(Model().SelectDispersionType(item), std::out_of_range) << item;
    EXPECT_EQ(Model().DispersionType(), dtDistance);
    EXPECT_EQ(BallisticState.DispersionType, dtDistance);
  }
}

TEST_F(FormModelTest, AResultFieldTakesAnyTextAndNothingFollows) {
  // Leaves a silver field and a status message in place, so that a result edit which cleared
  // either would be noticed.
  Enter(2, "100", EntryVerdict::Rejected);
  const TBallisticState stateBefore = BallisticState;
  // As an entry this text would not be accepted. Here it must simply be stored.
  for (int field : {6, 8, 9, 11, 12}) Model().EditResult(field, "1e400x");
  for (int field : {6, 8, 9, 11, 12}) EXPECT_EQ(Model().Text(field), "1e400x") << "Edit" << field;
  EXPECT_EQ(Model().StatusText(), MassMessage);
  EXPECT_EQ(RejectedFields(), std::vector<int>{2});
  ExpectState(stateBefore);

  // The two calculations overwrite Edit6, 8, 11 and 12 with the start-up figures, since the
  // rejected mass never reached the state. Edit9 keeps the typed text because neither of them
  // writes it.
  Model().Run();
  Model().Compute();
  EXPECT_EQ(Model().Text(6), "1517");
  EXPECT_EQ(Model().Text(8), "3.00");
  EXPECT_EQ(Model().Text(11), "0.507");
  EXPECT_EQ(Model().Text(12), "0.376");
  EXPECT_EQ(Model().Text(9), "1e400x");
}

// What the state holds, as texts: each entry field's last accepted text,
// and the diameter's at the moment of the last accepted e/d.
struct AcceptedCase {
  const char* Name;
  std::vector<std::pair<int, const char*>> Edits;
  std::vector<const char*> Accepted;  // Edit1, 2, 3, 4, 5, 7, 10
  // The diameter text that the thickness in the state was made with, which a later diameter edit
  // leaves alone.
  const char* RatioDiameter;
};

std::ostream& operator<<(std::ostream& out, const AcceptedCase& accepted) { return out << accepted.Name; }

class AcceptedTextTest : public FormModelTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedTextTest, FollowsWhatTheStateHolds) {
  for (const auto& [field, text] : GetParam().Edits) Model().EditEntry(field, text);
  // Pairs the two lists by position, so a case must give one text for each entry field: the vector
  // is indexed without a bounds check.
  for (std::size_t i = 0; i < std::size(EntryNumbers); ++i) {
    EXPECT_EQ(Model().AcceptedText(EntryNumbers[i]), GetParam().Accepted[i]) << "Edit" << EntryNumbers[i];
  }
  EXPECT_EQ(Model().RatioDiameterText(), GetParam().RatioDiameter);
}

// Accepted texts are kept as typed: 5e4, a leading blank, or nothing at all for the angle. In the
// case with the most diameter edits, 4 is accepted, 9 is rejected, the ratio 2 then takes 4 as its
// diameter, and the later 2.5 changes the diameter's own text only. The thickness there is 2 times
// 4, not 2 times 2.5.
INSTANTIATE_TEST_SUITE_P(
    Edits, AcceptedTextTest,
    ::testing::Values(
        AcceptedCase{"the initial texts", {}, {"47000", "15", "3.0", "1.0", "115000", "0", ".3"}, "3.0"},
        AcceptedCase{"each accepted text", {{1, "5e4"}, {2, " 16"}, {5, "95000"}, {7, ""}, {10, "1"}},
                     {"5e4", " 16", "3.0", "1.0", "95000", "", "1"}, "3.0"},
        AcceptedCase{"a rejected and a faulted text leave the last accepted",
                     {{2, "16"}, {2, "100"}, {1, "1e400"}}, {"47000", "16", "3.0", "1.0", "115000", "0", ".3"}, "3.0"},
        AcceptedCase{"the diameter after the ratio", {{3, "4"}}, {"47000", "15", "4", "1.0", "115000", "0", ".3"}, "3.0"},
        AcceptedCase{"the ratio after the diameter", {{3, "4"}, {3, "9"}, {4, "2"}, {3, "2.5"}},
                     {"47000", "15", "2.5", "2", "115000", "0", ".3"}, "4"},
        AcceptedCase{"a rejected ratio keeps the ratio's diameter", {{3, "4"}, {4, "6"}},
                     {"47000", "15", "4", "1.0", "115000", "0", ".3"}, "3.0"}));

TEST_F(FormModelTest, FieldsAreNumberedAsTheWindowsControls) {
  // The numbers just outside 1 to 12, and a negative one.
  for (int field : {0, 13, -1}) {
    EXPECT_THROW(Model().Text(field), std::out_of_range) << field;
    EXPECT_THROW(Model().IsRejected(field), std::out_of_range) << field;
    EXPECT_THROW(Model().EditResult(field, "1"), std::out_of_range) << field;
    EXPECT_THROW(Model().AcceptedText(field), std::out_of_range) << field;
  }
  // These fields exist, but they hold results and so have no accepted text. Hence a different
  // exception from the one for a number out of range.
  for (int field : {6, 8, 9, 11, 12}) EXPECT_THROW(Model().AcceptedText(field), std::invalid_argument) << field;
  // An entry field's change is always judged, and a result field is never.
  for (int field : {0, 6, 8, 9, 11, 12, 13}) {
    // EditEntry is expected to throw std::invalid_argument for 0 and 13 too, where the operations
    // above throw std::out_of_range.
    EXPECT_THROW(Model().EditEntry(field, "50000"), std::invalid_argument) << field;
  }
  for (int field : EntryNumbers) EXPECT_THROW(Model().EditResult(field, "50000"), std::invalid_argument) << field;
  for (int button : {0, 3}) EXPECT_THROW(Model().Click(button), std::invalid_argument) << "Button" << button;
  // None of the refused calls may leave a trace, so texts and state must still equal those of a
  // fresh start.
  const FormModel fresh;
  for (int field = 1; field <= FormModel::FieldCount; ++field) EXPECT_EQ(Model().Text(field), fresh.Text(field));
  ExpectState(StartUpState());
}

}  // namespace
}  // namespace orbisan

namespace orbisan {
namespace {

// What a page's live region says of a new rejection: the field's label as
// the window shows it, then the message that the field's own rule gives.
TEST(NamedRejectionTest, NamesEachFieldByItsLabel) {
  // The spoken text is the label, a colon and the message. The minimum appears as each message
  // spells it: 0.1 for the ratio, .1 for the dispersion.
  const struct {
    int Field;
    const char* Text;
    const char* Spoken;
  } cases[] = {
      {1, "9999", "F(e/d,a): Error out of range (10000-90000)."},
      {2, "100", "mass: Error out of range (2-99)."},
      {3, "", "diameter: Error out of range (1-5)."},
      {4, "9", "e/d: Error out of range (0.1-5)."},
      {5, "80000", "tensile strength: Error out of range (90000-273000)."},
      {7, "61", "angle: Error out of range (0-60)."},
      {10, ".09", "Mean Dispersion: Error out of range (.1-30)."},
  };
  // This test has no fixture, so it resets the global state itself before making the model.
  InitBallisticState();
  // One model serves all the cases. Earlier rejections do not matter, because each field is judged
  // by its own range and edited once.
  FormModel form;
  for (const auto& c : cases) {
    const EntryOutcome outcome = form.EditEntry(c.Field, c.Text);
    // Stops at a text that was not rejected, since its outcome would have no rejection message to
    // name.
    ASSERT_EQ(outcome.Verdict, EntryVerdict::Rejected) << c.Text;
    EXPECT_EQ(NamedRejection(c.Field, outcome.Message), c.Spoken);
  }
  // Edit6 is a result field, which cannot be rejected.
  EXPECT_THROW(NamedRejection(6, "x"), std::invalid_argument);
}

}  // namespace
}  // namespace orbisan
