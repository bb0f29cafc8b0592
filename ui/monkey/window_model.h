// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "ballistic_state.h"
#include "form1.h"

namespace orbisan::monkey {

// One entry field as the window's rules describe it, written out here
// again so that the model does not borrow the window's own table.
struct EntryField {
  const char* Name;
  FieldBox* TForm1::*Field;
  double Min;
  double Max;
  const char* Message;
};

// The five result fields and the initial text of each.
struct ResultField {
  const char* Name;
  FieldBox* TForm1::*Field;
  const char* InitialText;
};

// What the window must show and store after the events so far, worked out
// from the rules and the core functions alone.
class WindowModel {
public:
  static constexpr int EntryCount = 7;
  static constexpr int ResultCount = 5;
  static const std::array<EntryField, EntryCount>& Entries();
  static const std::array<ResultField, ResultCount>& Results();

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
  void Store(int entry, double value);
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
