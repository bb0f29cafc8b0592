// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <array>
#include <string>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace orbisan {

// A single-line field: entry and result fields are the same kind of box.
class FieldBox : public QLineEdit {
  Q_OBJECT

public:
  FieldBox(const QString& text, QWidget* parent);

  void SetBackground(const QColor& colour);
  QColor Background() const;
  std::string SingleByte() const;

  // The message that stands while the field's text is rejected, empty while
  // it is accepted. A screen reader reads it with the field, as the field's
  // description, for as long as the field is silver. Qt reports every
  // setting of a description as a change, so it is set only when it changes.
  void SetRejectionMessage(const QString& message);
  QString RejectionMessage() const;

  // Where the character at offset is drawn, in the field's coordinates; empty
  // past the end of the text.
  QRect CharacterRect(int offset) const;
};

// Has screen readers say a text, and shows nothing: it is a notification
// that appears, which a screen reader speaks wherever the user is. A screen
// reader speaks only the changes of the control that has the focus, and the
// one change of a field or button that would carry a message, its
// description, Qt 6.4 sends with the control itself where the new text
// belongs, which Orca cannot speak. It draws nothing and takes no room.
class Announcer : public QWidget {
  Q_OBJECT

public:
  explicit Announcer(QWidget* parent);

  void Announce(const QString& text);

signals:
  void Announced(const QString& text);
};

// A push button that is never the window's default, yet is pressed by Enter
// as well as Space while it has the focus.
class PushButton : public QPushButton {
public:
  PushButton(const QString& caption, QWidget* parent);

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A captioned column of radio items that the keyboard treats as one tab
// stop: only the selected item takes Tab, the arrow keys move the selection.
class RadioGroup : public QGroupBox {
  Q_OBJECT

public:
  RadioGroup(const QString& caption, const QStringList& items, int itemIndex, QWidget* parent);

  int ItemIndex() const;
  QRadioButton* Item(int index) const;
  int ItemCount() const;

signals:
  // The selection moved to another item; choosing the selected one is silent.
  void SelectionMoved(int itemIndex);

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ArrangeItems();
  void MoveSelection(int step);
  void KeepTabStopOnSelection();

  QButtonGroup* buttons_;
};

// Two sunken text sections, the first of a fixed width, the last reaching the
// right end whatever its width, and a size grip.
class StatusLine : public QStatusBar {
public:
  StatusLine(int firstSectionWidth, QWidget* parent);

  void SetSectionText(int section, const QString& text);
  QString SectionText(int section) const;
  QLabel* Section(int section) const;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ArrangeSections();

  int firstSectionWidth_;
  std::array<QLabel*, 2> sections_;
};

}  // namespace orbisan
