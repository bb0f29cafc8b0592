// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <deque>

class QContextMenuEvent;
class QLineEdit;

namespace orbisan {

// Undo and redo for a line edit in bounded memory. Qt's line edit records
// one undo step for every character inserted or removed and lets go of
// none, so each paste of 50 KB over 50 KB keeps another 1.6 MB for good.
//
// The field keeps Qt's own undo for ordinary edits. A large change, or one
// that takes Qt's record past a limit, collapses the record: the state just
// before that change is kept whole, and so is the one where Qt's record
// began, so that its steps between the two become one; the states kept at
// earlier collapses stay as far as a budget allows; and Qt's record is
// emptied. Undo takes Qt's steps first and then the kept states; redo goes
// back the same way. Each undo and each redo is one change of the text, as
// Qt's own are, and a text set with setText empties the history, as it
// empties Qt's.
class EditHistory : public QObject {
  Q_OBJECT

public:
  // Watches `field`, which owns it; the first to hear of the field's changes.
  explicit EditHistory(QLineEdit* field);

  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();

  // In characters inserted and removed, for each of which Qt keeps 16
  // bytes: the largest change, and the largest record, left to Qt. In
  // characters of text: what the kept states may hold beyond the nearest
  // one each way.
  static constexpr qsizetype LargeChange = qsizetype{1} << 12;
  static constexpr qsizetype CollapseAbove = qsizetype{1} << 16;
  static constexpr qsizetype KeptCharacters = qsizetype{1} << 18;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct State {
    QString Text;
    int Cursor = 0;
    int Anchor = 0;  // the selection's other end; the cursor where nothing is selected
  };
  enum class Step { None, Qt, Restoring };

  State Shown() const;
  void NoteSelection();
  void NoteChange();
  void Restore(const State& state);
  void Select(const State& state);
  void EmptyQtRecord();
  void RecordBeginsAt(const State& state);
  void KeepWithinBudget();
  void ShowContextMenu(const QContextMenuEvent& event);

  QLineEdit* field_;
  // The field as it stood before the change under way.
  State before_;
  // The field as it stood when Qt's record was last empty.
  State base_;
  std::deque<State> earlier_;  // oldest first
  std::deque<State> later_;    // farthest first
  qsizetype qtRecord_ = 0;     // an upper bound on Qt's record since it was last empty
  Step step_ = Step::None;
  bool composing_ = false;  // an input method's text stands uncommitted
};

}  // namespace orbisan
