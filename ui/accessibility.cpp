// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include "controls.h"

namespace orbisan {
namespace {

// Qt asks for an interface by each class name of the object in turn, the
// most derived first, so these answer before Qt's own for a line edit.
QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(FieldBox::staticMetaObject.className())) {
    if (auto* field = qobject_cast<FieldBox*>(object)) return new FieldAccessible(field);
  }
  if (className == QLatin1String(Announcer::staticMetaObject.className())) {
    if (auto* announcer = qobject_cast<Announcer*>(object)) {
      return new QAccessibleWidget(announcer, QAccessible::Notification);
    }
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = (QAccessible::installFactory(&CreateAccessible), true);
  Q_UNUSED(installed);
}

FieldAccessible::FieldAccessible(FieldBox* field) : QAccessibleWidget(field, QAccessible::EditableText) {
  // A screen reader offers to follow what these signals reach.
  addControllingSignal(QStringLiteral("textChanged(QString)"));
  addControllingSignal(QStringLiteral("returnPressed()"));
}

FieldBox* FieldAccessible::Field() const { return static_cast<FieldBox*>(widget()); }

QString FieldAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return Field()->text();
  return QAccessibleWidget::text(kind);
}

void FieldAccessible::setText(QAccessible::Text kind, const QString& text) {
  if (kind == QAccessible::Value) {
    Field()->setText(text);
    return;
  }
  QAccessibleWidget::setText(kind, text);
}

QAccessible::State FieldAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (Field()->isReadOnly()) {
    state.readOnly = true;
  } else {
    state.editable = true;
  }
  state.selectableText = true;
  return state;
}

void* FieldAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

// A line edit has one selection at most.
void FieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !Field()->hasSelectedText()) return;
  *startOffset = Field()->selectionStart();
  *endOffset = Field()->selectionEnd();
}

int FieldAccessible::selectionCount() const { return Field()->hasSelectedText() ? 1 : 0; }

void FieldAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void FieldAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) Field()->deselect();
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) Field()->setSelection(startOffset, endOffset - startOffset);
}

int FieldAccessible::cursorPosition() const { return Field()->cursorPosition(); }

void FieldAccessible::setCursorPosition(int position) { Field()->setCursorPosition(position); }

QString FieldAccessible::text(int startOffset, int endOffset) const {
  if (startOffset > endOffset) return QString();
  return Field()->text().mid(startOffset, endOffset - startOffset);
}

int FieldAccessible::characterCount() const { return static_cast<int>(Field()->text().size()); }

QRect FieldAccessible::characterRect(int offset) const {
  const QRect character = Field()->CharacterRect(offset);
  if (character.isEmpty()) return character;
  return QRect(Field()->mapToGlobal(character.topLeft()), character.size());
}

int FieldAccessible::offsetAtPoint(const QPoint& point) const {
  return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
}

// The end first, then the start: the line edit scrolls as little as it can
// to show its cursor, so the range ends up in view from its start.
void FieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
  Field()->setCursorPosition(endIndex);
  Field()->setCursorPosition(startIndex);
}

QString FieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  Q_UNUSED(offset);
  *startOffset = 0;
  *endOffset = characterCount();
  return QString();
}

// An assistive edit replaces the whole text, as Qt's own face does: the
// field then changes once, with no key event.
void FieldAccessible::deleteText(int startOffset, int endOffset) {
  Field()->setText(Field()->text().remove(startOffset, endOffset - startOffset));
}

void FieldAccessible::insertText(int offset, const QString& text) {
  Field()->setText(Field()->text().insert(offset, text));
}

void FieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  Field()->setText(Field()->text().replace(startOffset, endOffset - startOffset, text));
}

}  // namespace orbisan
