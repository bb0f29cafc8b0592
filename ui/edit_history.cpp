// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_history.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <cstdlib>

namespace orbisan {
namespace {

// Characters that differ between two texts, outside their common start and
// end: what any edit from one to the other must at least remove and insert.
qsizetype DifferingCharacters(const QString& before, const QString& after) {
  const qsizetype shorter = std::min(before.size(), after.size());
  qsizetype start = 0;
  while (start < shorter && before[start] == after[start]) ++start;
  qsizetype end = 0;
  while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end]) ++end;
  return before.size() + after.size() - 2 * (start + end);
}

// What Qt's record took in for a change, at least: an edit removes the
// selection whole, even where the new text repeats it, and then inserts or
// removes the rest. A few more steps mark the edit's ends.
qsizetype RecordedCharacters(const QString& before, qsizetype selected, const QString& after) {
  const qsizetype left = before.size() - selected;
  const qsizetype byEdit = selected + std::abs(after.size() - left);
  return std::max(byEdit, DifferingCharacters(before, after)) + 3;
}

}  // namespace

EditHistory::EditHistory(QLineEdit* field) : QObject(field), field_(field), before_(Shown()), base_(before_) {
  field->installEventFilter(this);
  connect(field, &QLineEdit::textChanged, this, &EditHistory::NoteChange);
  connect(field, &QLineEdit::cursorPositionChanged, this, &EditHistory::NoteSelection);
  connect(field, &QLineEdit::selectionChanged, this, &EditHistory::NoteSelection);
}

bool EditHistory::CanUndo() const { return field_->isUndoAvailable() || !earlier_.empty(); }

bool EditHistory::CanRedo() const { return field_->isRedoAvailable() || !later_.empty(); }

// Qt's own steps are the newest; the kept states lie before them.
void EditHistory::Undo() {
  if (field_->isUndoAvailable()) {
    later_.push_back(Shown());
    step_ = Step::Qt;
    field_->undo();
    step_ = Step::None;
  } else if (!earlier_.empty()) {
    const State state = earlier_.back();
    earlier_.pop_back();
    later_.push_back(Shown());
    Restore(state);
  }
  KeepWithinBudget();
}

// Qt's redo steps exist only while nothing but Qt's undo has run since the
// last edit, and each one is then the nearest of the later states.
void EditHistory::Redo() {
  if (field_->isRedoAvailable()) {
    if (!later_.empty()) later_.pop_back();
    step_ = Step::Qt;
    field_->redo();
    step_ = Step::None;
  } else if (!later_.empty()) {
    const State state = later_.back();
    later_.pop_back();
    earlier_.push_back(Shown());
    Restore(state);
  }
  KeepWithinBudget();
}

bool EditHistory::eventFilter(QObject* watched, QEvent* event) {
  if (watched != field_ || field_->isReadOnly()) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Undo)) {
        Undo();
        return true;
      }
      if (key->matches(QKeySequence::Redo)) {
        Redo();
        return true;
      }
      break;
    }
    case QEvent::ContextMenu:
      ShowContextMenu(*static_cast<QContextMenuEvent*>(event));
      return true;
    case QEvent::InputMethod:
      composing_ = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

EditHistory::State EditHistory::Shown() const {
  const int cursor = field_->cursorPosition();
  int anchor = cursor;
  if (field_->hasSelectedText()) {
    anchor = cursor == field_->selectionStart() ? field_->selectionEnd() : field_->selectionStart();
  }
  return {field_->text(), cursor, anchor};
}

// Qt moves the cursor of an edit before it reports the new text now and
// then; until it does, the state before the change stands.
void EditHistory::NoteSelection() {
  if (field_->text() == before_.Text) before_ = Shown();
}

void EditHistory::NoteChange() {
  const State before = before_;
  before_ = Shown();
  if (step_ != Step::None) return;
  later_.clear();
  // Only setText leaves Qt nothing to undo after a change, and Qt's undo
  // never reaches back past it.
  if (!field_->isUndoAvailable()) {
    earlier_.clear();
    RecordBeginsAt(before_);
    return;
  }
  const qsizetype change = RecordedCharacters(before.Text, std::abs(before.Anchor - before.Cursor), before_.Text);
  const bool stepsBefore = qtRecord_ > 0;
  qtRecord_ += change;
  if (composing_ || (change <= LargeChange && qtRecord_ <= CollapseAbove)) return;
  if (stepsBefore && before.Text != base_.Text) earlier_.push_back(base_);
  earlier_.push_back(before);
  EmptyQtRecord();
  KeepWithinBudget();
}

void EditHistory::RecordBeginsAt(const State& state) {
  base_ = state;
  qtRecord_ = 0;
}

// setText with the text the field holds empties Qt's record and is no
// change; with another text it is one change, and undoing to a text equal
// to the one shown is one too, as Qt's own undo is.
void EditHistory::Restore(const State& state) {
  const bool same = state.Text == field_->text();
  step_ = Step::Restoring;
  field_->setText(state.Text);
  if (same) emit field_->textChanged(state.Text);
  step_ = Step::None;
  Select(state);
  RecordBeginsAt(state);
}

void EditHistory::Select(const State& state) {
  if (state.Anchor == state.Cursor) {
    field_->setCursorPosition(state.Cursor);
  } else {
    field_->setSelection(state.Anchor, state.Cursor - state.Anchor);
  }
  before_ = Shown();
}

void EditHistory::EmptyQtRecord() {
  const State shown = Shown();
  step_ = Step::Restoring;
  field_->setText(shown.Text);
  step_ = Step::None;
  Select(shown);
  RecordBeginsAt(shown);
}

// The nearest state each way always stays, however long its text.
void EditHistory::KeepWithinBudget() {
  qsizetype kept = 0;
  for (const State& state : earlier_) kept += state.Text.size();
  for (const State& state : later_) kept += state.Text.size();
  while (kept > KeptCharacters && earlier_.size() > 1) {
    kept -= earlier_.front().Text.size();
    earlier_.pop_front();
  }
  while (kept > KeptCharacters && later_.size() > 1) {
    kept -= later_.front().Text.size();
    later_.pop_front();
  }
}

// Qt's own menu, its Undo and Redo taken over: the first two entries of a
// field that is not read-only.
void EditHistory::ShowContextMenu(const QContextMenuEvent& event) {
  QMenu* menu = field_->createStandardContextMenu();
  const QList<QAction*> actions = menu->actions();
  if (actions.size() >= 2 && actions[0]->text().startsWith(QLineEdit::tr("&Undo")) &&
      actions[1]->text().startsWith(QLineEdit::tr("&Redo"))) {
    disconnect(actions[0], nullptr, field_, nullptr);
    disconnect(actions[1], nullptr, field_, nullptr);
    actions[0]->setEnabled(CanUndo());
    actions[1]->setEnabled(CanRedo());
    connect(actions[0], &QAction::triggered, this, &EditHistory::Undo);
    connect(actions[1], &QAction::triggered, this, &EditHistory::Redo);
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event.globalPos());
}

}  // namespace orbisan
