// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A case as the fragment of an address, to be sent and opened elsewhere:
//   v1&F=47000&mass=15&diameter=3.0&ed=1.0&tensile=115000&angle=0&dispersion=.3&type=distance
// The version comes first; then every entry field's accepted text, in the
// window's tab order, and the Type last, so that a link cut short lacks at
// least its type and is known to be cut. Where the thickness was set by an
// e/d with another diameter than the one accepted now, "ed-diameter" after
// "ed" carries that diameter: opening the link enters it, then the e/d, then
// the diameter of now, and the thickness is the sender's to the bit.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ballistic_state.h"
#include "entry_fields.h"
#include "form_model.h"

namespace orbisan {

inline constexpr std::string_view CaseLinkVersion = "v1";
// Far beyond any link of typed numbers; a longer fragment is not read at all.
inline constexpr std::size_t MaxCaseLinkLength = 64 * 1024;

// The fragment for the model's accepted texts and Type, without the "#".
// Each byte outside A-Z a-z 0-9 - . _ ~ is written %XX.
std::string CaseLinkOf(const FormModel& model);

struct CaseLink {
  std::array<std::string, EntryFields.size()> Texts;  // in the order of EntryFields
  std::optional<std::string> RatioDiameter;
  TDispersionType Type = dtDistance;
};

// The case in a fragment, with or without its "#"; nullopt, with error saying
// in plain words why the link cannot be read, for a fragment that is too
// long, garbled (a part without "=", a "%" without two hexadecimal digits),
// of another version, with a key that no field has or a key twice, without
// a value for every field and the Type (cut short), or with a Type that is
// none of the group's. Nothing is judged here: any value is a text to type.
std::optional<CaseLink> ReadCaseLink(std::string_view fragment, std::string& error);

// One text typed into an entry field while a link was opened.
struct TypedEntry {
  int Field;
  std::string Text;
  EntryOutcome Outcome;
};

struct CaseLinkOutcome {
  std::vector<TypedEntry> Entries;  // in the order typed
  ResultsOutcome Run;
  ResultsOutcome Compute;
  // What a screen reader says once all is done: that the link's case is in,
  // the fields that did not accept their text, and the results.
  std::string Announcement;
};

// Types the link's texts into the form as a person would, in the window's
// tab order (the e/d's diameter, the e/d and the diameter of now where the
// link carries the e/d's diameter), selects its Type, then presses "Run"
// and "Compute". A text out of range leaves its field silver with its
// message and the rest goes on; a text that faults leaves the state as it
// was for that field, as after the error box, and the rest goes on too.
CaseLinkOutcome EnterCaseLink(FormModel& model, const CaseLink& link);

}  // namespace orbisan
