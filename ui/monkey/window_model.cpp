// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_model.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <cstring>
#include <stdexcept>

#include "arithmetic_fault.h"
#include "dispersion.h"
#include "form1_design.h"
#include "hardness.h"
#include "number_text.h"
#include "qt_text.h"
#include "result_formats.h"

namespace orbisan::monkey {
namespace {

// Keeps a second account of what the window and the global BallisticState should hold, and lists
// where they differ. The constructor copies the starting state; after that, each reported event
// updates the model's own state, result texts, status line, due colours and count of due boxes.
// Values come from the core functions, run on the model's copy of the state, so the checks are
// about what the window does with them. Doubles are compared bit by bit: 0 and -0 differ, and a
// NaN equals an identical NaN. Differences only reads, so it can be called after any event.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Hexadecimal shows a double exactly, so values that differ only in the last bit also print
// differently; 0.1 gives 1.999999999999ap-4. to_chars writes no terminating zero, so the string is
// built from the end pointer it returns.
std::string Hex(double value) {
  char text[40];
  return std::string(text, std::to_chars(text, std::end(text), value, std::chars_format::hex).ptr);
}

std::string Describe(const char* what, double got, double expected) {
  return std::string(what) + " is " + Hex(got) + ", the model says " + Hex(expected);
}

// The core functions work on the one global state; run one on the model's
// copy and put the global back as it was.
template <typename Work>
auto OnState(TBallisticState& state, Work work) {
  // The order matters: save the global, install the model's state, run, take the changed state
  // back, restore. Whatever work writes thus ends up in the model alone, and the later comparison
  // still sees the program's own values.
  const TBallisticState global = BallisticState;
  BallisticState = state;
  const auto result = work();
  state = BallisticState;
  BallisticState = global;
  return result;
}

}  // namespace

const std::array<EntryControl, WindowModel::EntryCount>& WindowModel::Entries() {
  // The position in this table is the entry index used throughout, in EntryEdited and in the list
  // of due colours, and it is not the number in the control's name: Edit7 is entry 5 and Edit10 is
  // entry 6.
  static const std::array<EntryControl, EntryCount> entries{{
      {"Edit1", &TForm1::Edit1, &EntryFieldNumbered(1)},
      {"Edit2", &TForm1::Edit2, &EntryFieldNumbered(2)},
      {"Edit3", &TForm1::Edit3, &EntryFieldNumbered(3)},
      {"Edit4", &TForm1::Edit4, &EntryFieldNumbered(4)},
      {"Edit5", &TForm1::Edit5, &EntryFieldNumbered(5)},
      {"Edit7", &TForm1::Edit7, &EntryFieldNumbered(7)},
      {"Edit10", &TForm1::Edit10, &EntryFieldNumbered(10)},
  }};
  return entries;
}

const std::array<ResultControl, WindowModel::ResultCount>& WindowModel::Results() {
  // The third value is the control's number, by which the designs and the result formats name a
  // field. It differs from the index: Edit9 has index 2.
  static const std::array<ResultControl, ResultCount> results{{
      {"Edit6", &TForm1::Edit6, 6},
      {"Edit8", &TForm1::Edit8, 8},
      {"Edit9", &TForm1::Edit9, 9},
      {"Edit11", &TForm1::Edit11, 11},
      {"Edit12", &TForm1::Edit12, 12},
  }};
  return results;
}

WindowModel::WindowModel() : state_(BallisticState) {
  for (int i = 0; i < ResultCount; ++i) {
    // Before any event a result field shows its design text, so this is what the model expects
    // until a value is shown or typed there.
    results_[i] = QtText(DesignOf(ControlKind::Field, Results()[i].Number).Text);
  }
}

void WindowModel::EntryEdited(int entry, const QString& text) {
  const EntryField& rule = *Entries()[entry].Rule;
  double value = 0;
  bool ok = false;
  ++handlerRuns_;
  // The colour is reset before the text is read, so it stays reset even when reading faults. The
  // order of the steps in this method decides what each outcome leaves on the screen.
  silverDue_[entry] = false;
  try {
    ValidateNumber(ModelText(text), value, ok, rule.Min, rule.Max);
  } catch (const ArithmeticFault&) {
    // The handler stops here: only the colour has been reset.
    ++boxesDue_;
    // The status line, the hardness result and the stored value all keep what they had before this
    // edit.
    return;
  }
  status_.clear();
  // Cleared before the verdict is looked at: a rejected tensile text leaves the hardness field
  // empty, while an accepted one has it filled again by Store.
  if (rule.Target == EntryTarget::TensileStrength) ResultShown(HardnessFormat.Field).clear();
  if (!ok) {
    // A rejection changes the screen only; the state keeps the last accepted value.
    ++rejections_;
    silverDue_[entry] = true;
    status_ = QtText(rule.Message);
    return;
  }
  ++acceptances_;
  Store(rule, value);
}

void WindowModel::Store(const EntryField& rule, double value) {
  switch (rule.Target) {
    case EntryTarget::FCoefficient:
      state_.FCoefficient = value;
      break;
    case EntryTarget::Mass:
      state_.Mass = value;
      break;
    case EntryTarget::Diameter:
      // The thickness is not recomputed here. It keeps the product made when the ratio was
      // accepted: a ratio of 2 at diameter 3 gives 6, and that remains 6 if the diameter then
      // becomes 5.
      state_.Diameter = value;
      break;
    case EntryTarget::RatioToThickness:
      // Rounded as the program rounds it: a plain double product differs
      // in the last bit for some pairs, 1.329 and 3.53 among them.
      state_.Thickness = ThicknessFor(value, state_.Diameter);
      break;
    case EntryTarget::TensileStrength:
      state_.TensileStrength = value;
      // The only entry whose acceptance writes a result field at once; the other results wait for
      // a button.
      Show(HardnessFormat, TensileToBhn(value));
      break;
    case EntryTarget::Obliquity:
      state_.Obliquity = value;
      break;
    case EntryTarget::MeanDispersion:
      state_.MeanDispersion = value;
      break;
  }
}

void WindowModel::RunClicked() {
  // OnState has copied the state back by the time the results are shown, so the thickness below is
  // read after the computation.
  const double velocity = OnState(state_, [] { return ComputeVLimit(); });
  Show(VLimitFormat, velocity);
  Show(ArmorFormat, state_.Thickness);
}

void WindowModel::ComputeClicked() {
  OnState(state_, [] {
    ComputeDispersion();
    // OnState stores the result of the work in a variable, so the work must return something; the
    // 0 is not used. The computed values are read from state_ instead.
    return 0;
  });
  Show(ZoneFormat, state_.Zone50);
  Show(DeviationFormat, state_.StdDev);
}

// The item index is used directly as the enumeration's value, so the radio items must stand in the
// enumeration's order.
void WindowModel::RadioMoved(int itemIndex) { state_.DispersionType = static_cast<TDispersionType>(itemIndex); }

void WindowModel::ResultTyped(int result, const QString& text) { results_[result] = text; }

QString& WindowModel::ResultShown(int field) {
  // Looks a field up by its control number, not by its index: 11 finds index 3. The reference lets
  // callers assign or clear the expected text in place.
  for (int i = 0; i < ResultCount; ++i) {
    if (Results()[i].Number == field) return results_[i];
  }
  throw std::invalid_argument("no result field has this number");
}

// The result fields' formats are the form's; the number is the model's own.
void WindowModel::Show(const ResultFormat& format, double value) {
  ResultShown(format.Field) = QtText(FormatFixed(value, format.Width, format.Decimals));
}

std::vector<std::string> WindowModel::StateDifferences() const {
  const TBallisticState& got = BallisticState;
  // Lists the double members to compare. A member added to the state goes unchecked until it has a
  // line here.
  const std::array<std::pair<const char*, double TBallisticState::*>, 9> fields{{
      {"FCoefficient", &TBallisticState::FCoefficient},
      {"Mass", &TBallisticState::Mass},
      {"Thickness", &TBallisticState::Thickness},
      {"Diameter", &TBallisticState::Diameter},
      {"TensileStrength", &TBallisticState::TensileStrength},
      {"Obliquity", &TBallisticState::Obliquity},
      {"MeanDispersion", &TBallisticState::MeanDispersion},
      {"Zone50", &TBallisticState::Zone50},
      {"StdDev", &TBallisticState::StdDev},
  }};
  std::vector<std::string> differences;
  for (const auto& [name, member] : fields) {
    if (!Same(got.*member, state_.*member)) differences.push_back(Describe(name, got.*member, state_.*member));
  }
  if (got.DispersionType != state_.DispersionType) differences.push_back("DispersionType differs from the model");
  return differences;
}

// Whatever the events, every stored input stays within its field's range.
std::vector<std::string> WindowModel::RangeViolations() const {
  // Looks at the program's state and not at the model's, so a value out of range is reported even
  // when both agree on it. A NaN fails both comparisons in within and counts as a violation.
  const TBallisticState& s = BallisticState;
  const auto within = [](double value, EntryTarget target) {
    const EntryField& field = EntryFieldFor(target);
    return value >= field.Min && value <= field.Max;
  };
  // The thickness has no entry range of its own, so its limits are the products of the extremes: a
  // ratio of 1 to 3 and a diameter of 2 to 4 would allow 2 to 12.
  const EntryField& ratio = EntryFieldFor(EntryTarget::RatioToThickness);
  const EntryField& diameter = EntryFieldFor(EntryTarget::Diameter);
  const std::array<std::pair<const char*, bool>, 8> checks{{
      {"FCoefficient", within(s.FCoefficient, EntryTarget::FCoefficient)},
      {"Mass", within(s.Mass, EntryTarget::Mass)},
      {"Diameter", within(s.Diameter, EntryTarget::Diameter)},
      {"Thickness", s.Thickness >= ratio.Min * diameter.Min && s.Thickness <= ratio.Max * diameter.Max},
      // 0 until the first accepted tensile text, as at start-up.
      {"TensileStrength", s.TensileStrength == 0 || within(s.TensileStrength, EntryTarget::TensileStrength)},
      {"Obliquity", within(s.Obliquity, EntryTarget::Obliquity)},
      {"MeanDispersion", within(s.MeanDispersion, EntryTarget::MeanDispersion)},
      {"DispersionType", s.DispersionType >= dtDistance && s.DispersionType <= dtMils},
  }};
  std::vector<std::string> violations;
  for (const auto& [name, holds] : checks) {
    if (!holds) violations.push_back(std::string(name) + " lies outside its range");
  }
  return violations;
}

std::vector<std::string> WindowModel::ScreenDifferences(const TForm1& form) const {
  std::vector<std::string> differences;
  for (int i = 0; i < EntryCount; ++i) {
    const FieldBox* field = form.*Entries()[i].Field;
    const bool silver = field->Background() == TForm1::RejectedColour();
    const bool window = field->Background() == TForm1::WindowColour();
    // A field that is not due to be silver must have exactly the window colour; any third colour
    // is a difference in both cases.
    if (silverDue_[i] ? !silver : !window) {
      differences.push_back(std::string(Entries()[i].Name) + (silverDue_[i] ? " should be silver" : " should be in the window colour"));
    }
  }
  const QString status = form.StatusBar1->SectionText(1);
  if (status != status_) {
    differences.push_back("status line shows \"" + status.toStdString() + "\", the model says \"" + status_.toStdString() + "\"");
  }
  if (!form.StatusBar1->SectionText(0).isEmpty()) differences.push_back("status section 0 was written");
  for (int i = 0; i < ResultCount; ++i) {
    const QString shown = (form.*Results()[i].Field)->text();
    if (shown != results_[i]) {
      // Compares whole texts but quotes only 40 units of each, since a field may hold a huge
      // paste. Two quotes can therefore look alike when the texts differ further on.
      differences.push_back(std::string(Results()[i].Name) + " shows \"" + shown.left(40).toStdString() +
                            "\", the model says \"" + results_[i].left(40).toStdString() + "\"");
    }
  }
  if (form.RadioGroup1->ItemIndex() != state_.DispersionType) differences.push_back("the radio selection differs from DispersionType");
  return differences;
}

std::vector<std::string> WindowModel::Differences(const TForm1& form, int boxesSeen) const {
  std::vector<std::string> differences = StateDifferences();
  for (auto& more : {RangeViolations(), ScreenDifferences(form)}) differences.insert(differences.end(), more.begin(), more.end());
  // Both numbers are totals since the start, so a box too many and a box too few are both noticed.
  if (boxesSeen != boxesDue_) {
    differences.push_back(std::to_string(boxesSeen) + " overflow boxes appeared, the model expects " + std::to_string(boxesDue_));
  }
  return differences;
}

}  // namespace orbisan::monkey
