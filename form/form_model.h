// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ballistic_state.h"
#include "entry_fields.h"

namespace orbisan {

enum class EntryVerdict { Accepted, Rejected, Fault };

// A result field's new text; fields are numbered as Edit1 to Edit12.
struct ResultText {
  int Field;
  std::string Text;
};

// What one change of an entry field came to.
struct EntryOutcome {
  EntryVerdict Verdict = EntryVerdict::Accepted;
  // Rejected: the field's message. Fault: the error box's text, such as
  // "Floating point overflow.". Accepted: empty.
  std::string Message;
  // Rejected only: the field turned silver anew or its message replaced
  // another on the status line, so that a screen reader should say it; a
  // further key that leaves both as they were is no news.
  bool News = false;
  // The result fields written, in order: every judged change of the tensile
  // field empties the "BHN" field, and an accepted one then refills it.
  std::vector<ResultText> Writes;
};

// A rejection as a page's screen reader is told it, its field named by its
// label: "mass: Error out of range (2-99).". A page's one live region speaks
// for every field, where the window's announcement comes from the field
// that holds the focus.
std::string NamedRejection(int field, const std::string& message);

// Where an accepted entry's value goes in the state. The e/d ratio itself is
// not kept: it fixes the thickness for the diameter of this moment, and a
// later diameter leaves that thickness alone.
void StoreAccepted(EntryTarget target, double value, TBallisticState& state);

// What "Run" or "Compute" wrote, and the same results as a screen reader
// says them: each with its label, in reading order ("VLimit 1517, Armor 3.00").
struct ResultsOutcome {
  std::vector<ResultText> Writes;
  std::string Announcement;
};

// The calculator's window without a toolkit: the texts of its twelve fields,
// which entry fields stand rejected (silver) under which message, the status
// line, and the dispersion type selected. Each operation is one event of the
// window, and an accepted entry or a calculation writes the one
// BallisticState as the window's handlers do. The state has its start-up
// values (InitBallisticState) before the model is made, which runs nothing.
//
// Fields are numbered 1 to 12, as Edit1 to Edit12; another number throws
// std::out_of_range, and an entry field's operation on a result field, or
// the reverse, std::invalid_argument. Texts are single-byte; a view
// converts. A fault of the arithmetic while a text is read is the edit's
// outcome, not an exception; anything else that escapes an operation is for
// the view's own guard.
class FormModel {
public:
  static constexpr int FieldCount = 12;

  FormModel();

  const std::string& Text(int field) const;
  bool IsRejected(int field) const;
  // The message that stands for a rejected entry field; empty otherwise.
  const std::string& RejectionMessage(int field) const;
  // The text that the entry field last accepted, whose value the state
  // holds: the initial text until then. A link to the case carries these.
  const std::string& AcceptedText(int field) const;
  // The diameter's accepted text at the moment the e/d text was last
  // accepted: the thickness is that e/d times that diameter, whatever the
  // diameter is now.
  const std::string& RatioDiameterText() const { return ratioDiameter_; }
  // Section 1 of the status line, the only one ever written.
  const std::string& StatusText() const { return status_; }
  TDispersionType DispersionType() const { return dispersionType_; }

  // The entry field's text after a change, judged against its range.
  EntryOutcome EditEntry(int field, std::string text);
  // A result field takes any text and nothing follows from it.
  void EditResult(int field, std::string text);
  ResultsOutcome Run();
  ResultsOutcome Compute();
  // The push button of that number (Button1 or Button2) clicked: Run or
  // Compute, as the design says which.
  ResultsOutcome Click(int button);
  // The "Type" item now selected; choosing the selected one changes nothing.
  void SelectDispersionType(int item);

private:
  std::string& TextOf(int field);
  void Write(std::vector<ResultText>& writes, int field, std::string text);
  void Store(const EntryField& entry, double value, std::vector<ResultText>& writes);

  std::array<std::string, FieldCount> texts_;
  std::array<std::string, FieldCount> rejections_;
  std::array<std::string, FieldCount> accepted_;  // entry fields only
  std::string ratioDiameter_;
  std::string status_;
  TDispersionType dispersionType_ = dtDistance;
};

}  // namespace orbisan
