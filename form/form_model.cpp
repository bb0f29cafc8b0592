// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_model.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "arithmetic_fault.h"
#include "closing_period.h"
#include "dispersion.h"
#include "form1_design.h"
#include "hardness.h"
#include "number_text.h"
#include "result_formats.h"

namespace orbisan {
namespace {

// Fields are numbered from 1 and the arrays from 0. The check comes before the conversion, where 0
// or a negative number would become a huge index.
std::size_t IndexOf(int field) {
  if (field < 1 || field > FormModel::FieldCount) throw std::out_of_range("no field has this number");
  return static_cast<std::size_t>(field - 1);
}

// The result texts' leading blanks fill a width; they are not read out.
std::string WithoutBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // For " 590" the first non-blank is at 1 and the last at 3, so three characters are taken.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// As the eye reads the window: the labels' rows top to bottom, each left to
// right. So "Std. dev", above "50% Zone", is said first although "Compute"
// writes it second.
bool ReadBefore(const ResultText& one, const ResultText& other) {
  const DesignRect& first = DesignOf(ControlKind::Label, one.Field).Place;
  const DesignRect& second = DesignOf(ControlKind::Label, other.Field).Place;
  // "VLimit" and "Armor" share the top 136, so their left edges, 80 and 160, decide.
  return first.Top != second.Top ? first.Top < second.Top : first.Left < second.Left;
}

// Takes a copy, so sorting for speech leaves the caller's writes in the order they were made.
// Run's start-up results become "VLimit 1517, Armor 3.00".
std::string Spoken(std::vector<ResultText> results) {
  std::stable_sort(results.begin(), results.end(), ReadBefore);
  std::string spoken;
  for (const ResultText& result : results) {
    if (!spoken.empty()) spoken += ", ";
    spoken += DesignOf(ControlKind::Label, result.Field).Text;
    spoken += ' ';
    spoken += WithoutBlanks(result.Text);
  }
  return spoken;
}

}  // namespace

// Gives, for example, "mass: Error out of range (2-99).". A result field's number throws.
std::string NamedRejection(int field, const std::string& message) {
  return std::string(EntryFieldNumbered(field).Label) + ": " + message;
}

FormModel::FormModel() {
  for (const ControlDesign& row : Form1Controls) {
    if (row.Kind == ControlKind::Field) texts_[IndexOf(row.Number)] = row.Text;
  }
  // Only entry fields get an accepted text; the slots of result fields stay empty.
  for (const EntryField& entry : EntryFields) accepted_[IndexOf(entry.Number)] = entry.InitialText;
  ratioDiameter_ = AcceptedText(EntryFieldFor(EntryTarget::Diameter).Number);
}

const std::string& FormModel::Text(int field) const { return texts_[IndexOf(field)]; }

std::string& FormModel::TextOf(int field) { return texts_[IndexOf(field)]; }

// An empty message is the only mark of a field that is not rejected, so every entry field needs a
// message that is not empty.
bool FormModel::IsRejected(int field) const { return !RejectionMessage(field).empty(); }

const std::string& FormModel::RejectionMessage(int field) const { return rejections_[IndexOf(field)]; }

const std::string& FormModel::AcceptedText(int field) const {
  // Looked up first, so a number outside the form throws out_of_range and a result field's number
  // invalid_argument.
  const std::string& text = accepted_[IndexOf(field)];
  if (FindEntryField(field) == nullptr) throw std::invalid_argument("a result field accepts nothing");
  return text;
}

// The steps run in the handler's order, and an arithmetic fault stops them
// where it happens: by then the field holds its new text in the window
// colour, and the status line, the "BHN" field and the state are as they
// were.
EntryOutcome FormModel::EditEntry(int field, std::string text) {
  // Throws for a result field before anything has changed.
  const EntryField& entry = EntryFieldNumbered(field);
  std::string& shown = TextOf(field);
  shown = std::move(text);
  std::string& rejection = rejections_[IndexOf(field)];
  // Cleared before the text is judged, so a fault also leaves the field unmarked. The old message
  // is kept for the News test below.
  const std::string rejectedBefore = std::exchange(rejection, std::string());
  double value = 0;
  bool ok = false;
  try {
    ValidateNumber(shown, value, ok, entry.Min, entry.Max);
  } catch (const ArithmeticFault& fault) {
    EntryOutcome faulted;
    faulted.Verdict = EntryVerdict::Fault;
    faulted.Message = WithClosingPeriod(fault.what());
    return faulted;
  }
  // Cleared only once the reading has returned, because a fault must leave the status line as it
  // was.
  const std::string statusBefore = std::exchange(status_, std::string());
  EntryOutcome outcome;
  // "BHN" is emptied even if the new text is rejected. An accepted one adds a second write for the
  // same field, so the writes must be applied in order.
  if (entry.Target == EntryTarget::TensileStrength) Write(outcome.Writes, HardnessFormat.Field, std::string());
  if (!ok) {
    outcome.Verdict = EntryVerdict::Rejected;
    outcome.Message = entry.Message;
    // False only when the same field is rejected again with its message still on the status line.
    // Typing "100" and then "101" as the mass is news once; an accepted edit elsewhere in between
    // clears the line and makes it news again.
    outcome.News = outcome.Message != statusBefore || outcome.Message != rejectedBefore;
    rejection = entry.Message;
    status_ = entry.Message;
    return outcome;
  }
  Store(entry, value, outcome.Writes);
  accepted_[IndexOf(field)] = shown;
  // Records which diameter the thickness was worked out for, since a later change of diameter does
  // not alter the thickness.
  if (entry.Target == EntryTarget::RatioToThickness) {
    ratioDiameter_ = AcceptedText(EntryFieldFor(EntryTarget::Diameter).Number);
  }
  return outcome;
}

// Checks no range, so the value must already have been accepted. The ratio is the one target that
// reads the state: 1.25 gives 4.125 after a diameter of 3.3 but 3.75 with 3.0, so the diameter has
// to be stored first.
void StoreAccepted(EntryTarget target, double value, TBallisticState& state) {
  switch (target) {
    case EntryTarget::FCoefficient:
      state.FCoefficient = value;
      break;
    case EntryTarget::Mass:
      state.Mass = value;
      break;
    case EntryTarget::Diameter:
      state.Diameter = value;
      break;
    case EntryTarget::RatioToThickness:
      state.Thickness = ThicknessFor(value, state.Diameter);
      break;
    case EntryTarget::TensileStrength:
      state.TensileStrength = value;
      break;
    case EntryTarget::Obliquity:
      state.Obliquity = value;
      break;
    case EntryTarget::MeanDispersion:
      state.MeanDispersion = value;
      break;
  }
}

void FormModel::Store(const EntryField& entry, double value, std::vector<ResultText>& writes) {
  // Stored first, because the hardness is then converted from the strength in the state.
  StoreAccepted(entry.Target, value, BallisticState);
  if (entry.Target == EntryTarget::TensileStrength) {
    Write(writes, HardnessFormat.Field,
          FormatFixed(TensileToBhn(BallisticState.TensileStrength), HardnessFormat.Width, HardnessFormat.Decimals));
  }
}

// Changes the shown text alone; the state is untouched, and the next calculation that writes this
// field replaces it.
void FormModel::EditResult(int field, std::string text) {
  if (FindEntryField(field) != nullptr) throw std::invalid_argument("an entry field's change is judged");
  TextOf(field) = std::move(text);
}

ResultsOutcome FormModel::Run() {
  const double velocity = ComputeVLimit();
  ResultsOutcome results;
  Write(results.Writes, VLimitFormat.Field, FormatFixed(velocity, VLimitFormat.Width, VLimitFormat.Decimals));
  Write(results.Writes, ArmorFormat.Field,
        FormatFixed(BallisticState.Thickness, ArmorFormat.Width, ArmorFormat.Decimals));
  results.Announcement = Spoken(results.Writes);
  return results;
}

ResultsOutcome FormModel::Compute() {
  // Returns its results through the state, so the writes below must follow it.
  ComputeDispersion();
  ResultsOutcome results;
  Write(results.Writes, ZoneFormat.Field, FormatFixed(BallisticState.Zone50, ZoneFormat.Width, ZoneFormat.Decimals));
  Write(results.Writes, DeviationFormat.Field,
        FormatFixed(BallisticState.StdDev, DeviationFormat.Width, DeviationFormat.Decimals));
  results.Announcement = Spoken(results.Writes);
  return results;
}

// CalculationOf throws for an unknown button before anything is calculated.
ResultsOutcome FormModel::Click(int button) {
  switch (CalculationOf(button)) {
    case Calculation::LimitVelocity:
      return Run();
    case Calculation::Dispersion:
      return Compute();
  }
  throw std::logic_error("a calculation without a button");
}

void FormModel::SelectDispersionType(int item) {
  // The negative test comes first, since the cast would turn -1 into a very large number.
  if (item < 0 || static_cast<std::size_t>(item) >= Form1TypeItems.size()) {
    throw std::out_of_range("the Type group has no such item");
  }
  const auto selected = static_cast<TDispersionType>(item);
  // Compares with the model's own record and not with the shared state, so choosing the same item
  // again writes nothing.
  if (selected == dispersionType_) return;
  dispersionType_ = selected;
  BallisticState.DispersionType = selected;
}

void FormModel::Write(std::vector<ResultText>& writes, int field, std::string text) {
  // Copied here and moved on the next line; in the other order the field would be given a
  // moved-from string.
  TextOf(field) = text;
  writes.push_back({field, std::move(text)});
}

}  // namespace orbisan
