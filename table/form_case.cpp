// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_case.h"

#include <algorithm>
#include <stdexcept>

#include "single_byte_text.h"

namespace orbisan {
namespace {

// Takes off leading blanks only, so " 590" becomes "590"; a text of nothing but blanks gives an
// empty view. The view points into the given string, which must outlive it unchanged.
std::string_view Unpadded(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return std::string_view(text).substr(first == std::string::npos ? text.size() : first);
}

// The size follows Form1TypeItems but the items are listed by hand. An item added there must be
// added here too, or its place holds an empty text that an empty Type would match.
constexpr std::array<std::string_view, Form1TypeItems.size()> TypeItems{Form1TypeItems[0], Form1TypeItems[1],
                                                                        Form1TypeItems[2]};

constexpr std::size_t ResultIndex(const ResultFormat& format) {
  for (std::size_t i = 0; i < ResultFormats.size(); ++i) {
    if (ResultFormats[i].Field == format.Field) return i;
  }
  throw std::invalid_argument("no result field has this format");
}

}  // namespace

void FormCase::Calculate(const RowTexts& texts, CaseFigures& figures) { Enter(texts, nullptr, figures); }

// Enter knows the swept field by its address, so SweptField must refer to the element of
// EntryFields itself and not to a copy.
void FormCase::CalculateForSweep(const RowTexts& texts, SweepQuantity swept, CaseFigures& figures) {
  Enter(texts, &SweptField(swept), figures);
}

void FormCase::Enter(const RowTexts& texts, const EntryField* skipped, CaseFigures& figures) {
  // Cleared first, so that each early return below leaves the results empty beside its status.
  figures.Results.fill(std::string_view());
  figures.Status.clear();
  CaseTexts typed;
  for (std::size_t i = 0; i < EntryFields.size(); ++i) {
    if (!texts.Entries[i] || &EntryFields[i] == skipped) continue;
    const std::string_view text = *texts.Entries[i];
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as ASCII.
    if (texts.KnownAscii[i] ||
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      typed.Entries[i] = text;
      continue;
    }
    // Each field converts into a string of its own, so that one text does not overwrite another
    // before the case is worked out.
    SingleByteTextOfUtf8(text, entries_[i]);
    typed.Entries[i] = entries_[i];
  }
  if (texts.Type) {
    const auto item = std::find(TypeItems.begin(), TypeItems.end(), *texts.Type);
    // The match is exact, so "mils" is refused. This ends the case before its entries are judged:
    // a wrong Type is reported even when mass is out of range too.
    if (item == TypeItems.end()) {
      figures.Status.append(TypeColumnName).append(": ").append(TypeMessage);
      return;
    }
    typed.TypeItem = static_cast<int>(item - TypeItems.begin());
  }
  WorkOutCase(typed, outcome_);
  if (outcome_.Verdict == EntryVerdict::Rejected) {
    figures.Status.append(outcome_.StoppedAt->Label).append(": ").append(outcome_.Message);
    return;
  }
  if (outcome_.Verdict == EntryVerdict::Fault) {
    figures.Status = outcome_.Message;
    return;
  }
  // The views point into outcome_, which the next call of Enter works out anew.
  for (std::size_t i = 0; i < TableResults.size(); ++i) {
    figures.Results[i] = Unpadded(outcome_.Results[ResultIndex(TableResults[i])]);
  }
}

// CalculateForSweep must have run last on this same object, because the state comes from outcome_
// and not from sweptCase.
void FormCase::CalculatePoint(const CaseFigures& sweptCase, SweepQuantity swept, std::string point,
                              CaseFigures& figures) {
  figures = sweptCase;
  if (!figures.Status.empty()) return;
  point_ = SweepPointFor(outcome_.State, swept, std::move(point));
  if (!point_.Gap.empty()) {
    figures.Results.fill(std::string_view());
    const EntryField& field = SweptField(swept);
    // Only the field's own message gets the label in front, as in "angle: Error out of range
    // (0-60)."; other texts stand alone.
    if (point_.Gap == field.Message) figures.Status.append(field.Label).append(": ");
    figures.Status.append(point_.Gap);
    return;
  }
  static_assert(TableResults[0].Field == VLimitFormat.Field && TableResults[1].Field == ArmorFormat.Field);
  figures.Results[0] = Unpadded(point_.VLimit);
  figures.Results[1] = Unpadded(point_.Armor);
}

}  // namespace orbisan
