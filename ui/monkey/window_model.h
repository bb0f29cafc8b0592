// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "ballistic_state.h"
#include "entry_fields.h"
#include "form1.h"
#include "result_formats.h"

namespace orbisan::monkey {

// One entry field of the window, with its range, message and destination
// from the form's table: the model reads the table's facts, and works out
// the handler's steps on its own.
struct EntryControl {
  const char* Name;
  FieldBox* TForm1::*Field;
  const EntryField* Rule;
};

// The five result fields; their initial texts are the design's.
struct ResultControl {
  const char* Name;
  FieldBox* TForm1::*Field;
  int Number;
};

// What the window must show and store after the events so far, worked out
// from the rules and the core functions alone.
class WindowModel {
public:
  static constexpr int EntryCount = 7;
  static constexpr int ResultCount = 5;
  static const std::array<EntryControl, EntryCount>& Entries();
  static const std::array<ResultControl, ResultCount>& Results();

  WindowModel();

  // One run of an entry field's handler on the text after the change.
  void EntryEdited(int entry, const QString& text);
  void RunClicked();
  void ComputeClicked();
  void RadioMoved(int itemIndex);
  // Typing into a result field changes nothing but its own text.
  void ResultTyped(int result, const QString& text);

  int BoxesDue() const { return boxesDue_; }
  int HandlerRuns() const { return handlerRuns_; }
  int Accepted() const { return acceptances_; }
  int Rejected() const { return rejections_; }

  // Every way in which the window and the stored state differ from the
  // model; empty when they agree.
  std::vector<std::string> Differences(const TForm1& form, int boxesSeen) const;

private:
  void Store(const EntryField& rule, double value);
  QString& ResultShown(int field);
  void Show(const ResultFormat& format, double value);
  std::vector<std::string> StateDifferences() const;
  std::vector<std::string> RangeViolations() const;
  std::vector<std::string> ScreenDifferences(const TForm1& form) const;

  TBallisticState state_;
  std::array<bool, EntryCount> silverDue_{};
  QString status_;
  std::array<QString, ResultCount> results_;
  int boxesDue_ = 0;
  int handlerRuns_ = 0;
  int acceptances_ = 0;
  int rejections_ = 0;
};

}  // namespace orbisan::monkey
