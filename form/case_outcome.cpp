// SPDX-License-Identifier: GPL-3.0-or-later
#include "case_outcome.h"

#include <algorithm>
#include <stdexcept>

#include "arithmetic_fault.h"
#include "closing_period.h"
#include "dispersion.h"
#include "form1_design.h"
#include "hardness.h"
#include "number_text.h"

namespace orbisan {
namespace {

// The indices into EntryFields in the order the window's Tab key visits
// their fields.
constexpr std::array<std::size_t, EntryFields.size()> EntryTabOrder() {
  // Each slot first holds its own index, and the sort then rearranges these by tab position. The
  // fields 1 to 5, 7 and 10 have positions 0 to 4, 8 and 11.
  std::array<std::size_t, EntryFields.size()> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [](std::size_t one, std::size_t other) {
    return DesignOf(ControlKind::Field, EntryFields[one].Number).TabPosition <
           DesignOf(ControlKind::Field, EntryFields[other].Number).TabPosition;
  });
  return order;
}
constexpr std::array<std::size_t, EntryFields.size()> TabOrder = EntryTabOrder();
// "Type" comes after the last entry field.
static_assert(DesignOf(ControlKind::RadioGroup, 1).TabPosition >
              DesignOf(ControlKind::Field, EntryFields[TabOrder.back()].Number).TabPosition);

// Matches by field number alone, so the index also fits CaseOutcome::Results, which has the same
// order as ResultFormats.
constexpr std::size_t ResultIndex(const ResultFormat& format) {
  for (std::size_t i = 0; i < ResultFormats.size(); ++i) {
    if (ResultFormats[i].Field == format.Field) return i;
  }
  throw std::invalid_argument("no result field has this format");
}

std::string Formatted(double value, const ResultFormat& format) {
  return FormatFixed(value, format.Width, format.Decimals);
}

}  // namespace

void WorkOutCase(const CaseTexts& texts, CaseOutcome& outcome) {
  // The caller may pass the same outcome again, so everything from the last case is cleared first.
  // An early return then leaves the results empty.
  outcome.Verdict = EntryVerdict::Accepted;
  outcome.StoppedAt = nullptr;
  outcome.Message.clear();
  for (std::string& result : outcome.Results) result.clear();
  InitBallisticState();
  TBallisticState& state = BallisticState;
  bool tensileTyped = false;
  for (std::size_t index : TabOrder) {
    // A missing text is skipped, while an empty one is still judged: the angle field takes "" as
    // 0.
    if (!texts.Entries[index]) continue;
    const EntryField& field = EntryFields[index];
    double value = 0;
    bool ok = false;
    try {
      ValidateNumber(*texts.Entries[index], value, ok, field.Min, field.Max);
    } catch (const ArithmeticFault& fault) {
      outcome.Verdict = EntryVerdict::Fault;
      outcome.StoppedAt = &field;
      outcome.Message = WithClosingPeriod(fault.what());
      // The copy keeps the values of the fields accepted before this one.
      outcome.State = state;
      return;
    }
    if (!ok) {
      outcome.Verdict = EntryVerdict::Rejected;
      outcome.StoppedAt = &field;
      outcome.Message = field.Message;
      outcome.State = state;
      return;
    }
    StoreAccepted(field.Target, value, state);
    tensileTyped = tensileTyped || field.Target == EntryTarget::TensileStrength;
  }
  // Reached only when every text was accepted, so a rejected case returns without its item being
  // checked.
  if (texts.TypeItem) {
    if (*texts.TypeItem < 0 || static_cast<std::size_t>(*texts.TypeItem) >= Form1TypeItems.size()) {
      throw std::out_of_range("the Type group has no such item");
    }
    state.DispersionType = static_cast<TDispersionType>(*texts.TypeItem);
  }
  // "BHN" shows its start-up text until the tensile field accepts one.
  outcome.Results[ResultIndex(HardnessFormat)] = tensileTyped
                                                     ? Formatted(TensileToBhn(state.TensileStrength), HardnessFormat)
                                                     : DesignOf(ControlKind::Field, HardnessFormat.Field).Text;
  outcome.Results[ResultIndex(VLimitFormat)] = Formatted(ComputeVLimit(), VLimitFormat);
  // Only an accepted e/d changes the thickness: a diameter of 4 typed alone still shows "3.00".
  outcome.Results[ResultIndex(ArmorFormat)] = Formatted(state.Thickness, ArmorFormat);
  // Leaves its results in the shared state, so it must run before Zone50 and StdDev are read.
  ComputeDispersion();
  outcome.Results[ResultIndex(ZoneFormat)] = Formatted(state.Zone50, ZoneFormat);
  outcome.Results[ResultIndex(DeviationFormat)] = Formatted(state.StdDev, DeviationFormat);
  // Copied last, so that the outcome also holds the dispersion results.
  outcome.State = state;
}

}  // namespace orbisan
