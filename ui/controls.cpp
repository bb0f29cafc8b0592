// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <limits>

#include "accessibility.h"
#include "edit_history.h"
#include "qt_text.h"

namespace orbisan {

FieldBox::FieldBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  InstallAccessibleInterfaces();
  // A field takes text of any length; Qt's default would cut it at 32767.
  setMaxLength(std::numeric_limits<int>::max());
  // Connected before any handler, so that it hears of each change first.
  new EditHistory(this);
}

void FieldBox::SetBackground(const QColor& colour) {
  QPalette shades = palette();
  shades.setColor(QPalette::Base, colour);
  setPalette(shades);
}

QColor FieldBox::Background() const { return palette().color(QPalette::Base); }

std::string FieldBox::SingleByte() const { return ModelText(text()); }

void FieldBox::SetRejectionMessage(const QString& message) {
  if (message != accessibleDescription()) setAccessibleDescription(message);
}

QString FieldBox::RejectionMessage() const { return accessibleDescription(); }

// The line edit tells where its cursor stands, scrolling included; every
// other character lies its text's advance away from there.
QRect FieldBox::CharacterRect(int offset) const {
  const QString all = text();
  if (offset < 0 || offset >= all.size()) return QRect();
  const QFontMetrics metrics(font());
  const QPoint cursor = cursorRect().center();
  const int cursorAdvance = metrics.horizontalAdvance(all.left(cursorPosition()));
  const auto xAt = [&](int position) {
    return cursor.x() + metrics.horizontalAdvance(all.left(position)) - cursorAdvance;
  };
  const int top = cursor.y() - metrics.height() / 2;
  return QRect(QPoint(xAt(offset), top), QPoint(xAt(offset + 1) - 1, top + metrics.height() - 1));
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  InstallAccessibleInterfaces();
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(0, 0);
}

// A screen reader speaks a notification, by its name, when it learns that
// the notification shows. Hiding and showing the widget itself would tell it
// too, but costs memory that the window never gets back.
void Announcer::Announce(const QString& text) {
  setAccessibleName(text);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
  emit Announced(text);
}

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  setAutoDefault(false);
  setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers() == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int itemIndex, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
  for (int index = 0; index < items.size(); ++index) {
    auto* item = new QRadioButton(items[index], this);
    buttons_->addButton(item, index);
    item->setChecked(index == itemIndex);
    item->installEventFilter(this);
  }
  KeepTabStopOnSelection();
  connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (!checked) return;
    KeepTabStopOnSelection();
    emit SelectionMoved(id);
  });
}

// Only the selected item takes the Tab key, so the group is one stop in the
// tab sequence whichever way it is entered.
void RadioGroup::KeepTabStopOnSelection() {
  for (int index = 0; index < ItemCount(); ++index) {
    Item(index)->setFocusPolicy(index == ItemIndex() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

// The items form one column: Up and Left go to the previous item, Down and
// Right to the next, wrapping round at the ends, and the selection follows
// the focus.
bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QGroupBox::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & ~Qt::KeypadModifier) return QGroupBox::eventFilter(watched, event);
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      MoveSelection(-1);
      return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
      MoveSelection(+1);
      return true;
    default:
      return QGroupBox::eventFilter(watched, event);
  }
}

void RadioGroup::MoveSelection(int step) {
  const int count = ItemCount();
  if (count == 0) return;
  const int from = std::max(ItemIndex(), 0);
  QRadioButton* target = Item((from + step + count) % count);
  target->setChecked(true);
  target->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

int RadioGroup::ItemIndex() const { return buttons_->checkedId(); }

QRadioButton* RadioGroup::Item(int index) const { return static_cast<QRadioButton*>(buttons_->button(index)); }

int RadioGroup::ItemCount() const { return static_cast<int>(buttons_->buttons().size()); }

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeItems();
}

// Items share the frame under the caption in equal rows, as a classic
// radio group lays them out. The style's own content margins would leave rows
// lower than the indicators.
void RadioGroup::ArrangeItems() {
  const int count = ItemCount();
  if (count == 0) return;
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect caption = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
  QRect area = contentsRect();
  area.setTop(caption.bottom() + 2);
  area.setBottom(height() - 2);
  const int rowHeight = area.height() / count;
  const int spare = area.height() - rowHeight * count;
  for (int index = 0; index < count; ++index) {
    Item(index)->setGeometry(area.left(), area.top() + spare / 2 + index * rowHeight, area.width(), rowHeight);
  }
}

StatusLine::StatusLine(int firstSectionWidth, QWidget* parent)
    : QStatusBar(parent), firstSectionWidth_(firstSectionWidth) {
  for (QLabel*& section : sections_) {
    section = new QLabel(this);
    section->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    section->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    section->setIndent(2);
  }
  setSizeGripEnabled(true);
  if (auto* grip = findChild<QSizeGrip*>()) grip->installEventFilter(this);
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  ArrangeSections();
}

// The bar hides its grip while the window is maximised; the last section
// then reaches the very end.
bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::Hide) ArrangeSections();
  return QStatusBar::eventFilter(watched, event);
}

// The sections are placed by hand: the bar's own layout puts margins and
// spacing around its items, and the first section must span exactly the
// first pixels with the second starting right after it.
void StatusLine::ArrangeSections() {
  const auto* grip = findChild<QSizeGrip*>();
  const int gripWidth = grip != nullptr && !grip->isHidden() ? grip->sizeHint().width() : 0;
  const int first = std::min(firstSectionWidth_, width());
  sections_[0]->setGeometry(0, 0, first, height());
  sections_[1]->setGeometry(first, 0, std::max(0, width() - first - gripWidth), height());
}

void StatusLine::SetSectionText(int section, const QString& text) { Section(section)->setText(text); }

QString StatusLine::SectionText(int section) const { return Section(section)->text(); }

QLabel* StatusLine::Section(int section) const { return sections_.at(static_cast<std::size_t>(section)); }

}  // namespace orbisan
