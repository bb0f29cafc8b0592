// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One case of a table, worked out as the window works it: its texts typed
// into a fresh form in the window's tab order, each judged by its field's
// rule, the "Type" item chosen, then "Run" and "Compute" pressed. The
// results are the texts the window shows, without the blanks that pad them
// to their width.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "case_outcome.h"
#include "entry_fields.h"
#include "sweep.h"
#include "table_columns.h"

namespace orbisan {

// The case's texts in UTF-8, by index into EntryFields; an absent one keeps
// the start-up text of its field.
struct RowTexts {
  std::array<std::optional<std::string_view>, EntryFields.size()> Entries;
  // True where the text is known to be ASCII, which is its own single-byte
  // text; false where it may not be.
  std::array<bool, EntryFields.size()> KnownAscii{};
  std::optional<std::string_view> Type;
};

struct CaseFigures {
  // In the order of TableResults; all empty when Status is not. They stay
  // valid until the next calculation of the FormCase that gave them.
  std::array<std::string_view, TableResults.size()> Results;
  // Empty, or what stopped the case: "mass: Error out of range (2-99).",
  // naming the column whose text the field rejected, or the fault's
  // message, "Floating point overflow.".
  std::string Status;
};

// The message for a "Type" that is none of the window's items.
inline constexpr std::string_view TypeMessage = "Error not Distance, Minutes or Mils.";

class FormCase {
public:
  // The first text in tab order that its field rejects or that faults
  // stops the case: it has no results, only its status.
  void Calculate(const RowTexts& texts, CaseFigures& figures);

  // The same case with the swept field's text left out: the state that a
  // sweep's points are typed into, kept for CalculatePoint.
  void CalculateForSweep(const RowTexts& texts, SweepQuantity swept, CaseFigures& figures);
  // One point of the sweep, in place of the case's own text for that field:
  // the window's "VLimit" and "Armor" after typing it and "Run", beside the
  // case's hardness and dispersion. A rejected point has no results.
  void CalculatePoint(const CaseFigures& sweptCase, SweepQuantity swept, std::string point, CaseFigures& figures);

private:
  void Enter(const RowTexts& texts, const EntryField* skipped, CaseFigures& figures);
  std::array<std::string, EntryFields.size()> entries_;
  CaseOutcome outcome_;
  SweepPoint point_;
};

}  // namespace orbisan
