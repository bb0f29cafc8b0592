// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class QObject;
class QString;

namespace orbisan {

class FieldBox;

// What assistive tools read and edit of a FieldBox, in place of the
// interface that Qt gives line edits. In Qt 6.4 that interface reports, at
// every offset, an empty run of text attributes that starts and ends at the
// offset. Orca 43 gathers a field's text from those runs, to speak it in its
// language, from the start of the first run to the end of the last: one
// character short of the text's end. It read "115000" as "11500", "3.0" as
// "3." and "0" as nothing. Here one run spans the whole text; in everything
// else this interface behaves as Qt's own.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
  explicit FieldAccessible(FieldBox* field);

  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text kind, const QString& text) override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
  FieldBox* Field() const;
};

// Gives the window's own kinds of control their accessible interfaces, once
// per process; each such control calls it when it is made.
void InstallAccessibleInterfaces();

}  // namespace orbisan
