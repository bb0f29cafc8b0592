// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One case at once: what a fresh window shows after the case's texts were
// typed into their fields in the window's tab order, each change judged by
// its field's rule, the "Type" item chosen, and "Run" and "Compute" pressed.
// The steps are FormModel's for those events, in that order, without what
// only a window needs (colours, the status line, what a screen reader says),
// so that a table of millions of cases costs little more than its
// arithmetic. The form's tests hold the two to the same texts.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ballistic_state.h"
#include "entry_fields.h"
#include "form_model.h"
#include "result_formats.h"

namespace orbisan {

struct CaseTexts {
  // Single-byte texts by index into EntryFields; a field without one is not
  // touched and keeps its start-up text.
  std::array<std::optional<std::string_view>, EntryFields.size()> Entries;
  // The "Type" item chosen; the start-up one, "Distance", if none.
  std::optional<int> TypeItem;
};

struct CaseOutcome {
  // Accepted when every text was; otherwise the first text in tab order that
  // its field rejected or whose reading faulted stopped the case there.
  EntryVerdict Verdict = EntryVerdict::Accepted;
  const EntryField* StoppedAt = nullptr;
  // The field's message, or the error box's ("Floating point overflow.").
  std::string Message;
  // When every text was accepted: the five result fields' texts as the
  // window shows them, padded to their width, in the order of ResultFormats.
  std::array<std::string, ResultFormats.size()> Results;
  // The state the case leaves: a sweep types its points into it.
  TBallisticState State{};
};

// Works on the one BallisticState, as the window does, and leaves the
// case's values in it.
void WorkOutCase(const CaseTexts& texts, CaseOutcome& outcome);

}  // namespace orbisan
