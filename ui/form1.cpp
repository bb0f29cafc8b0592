// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <array>

#include "fault_report.h"
#include "qt_text.h"
#include "window_placement.h"

namespace orbisan {

TForm1* Form1 = nullptr;

namespace {

// The members that hold each kind's controls, by the number in their name.
constexpr std::array<QLabel* TForm1::*, 12> LabelMembers{
    &TForm1::Label1, &TForm1::Label2, &TForm1::Label3, &TForm1::Label4,  &TForm1::Label5,  &TForm1::Label6,
    &TForm1::Label7, &TForm1::Label8, &TForm1::Label9, &TForm1::Label10, &TForm1::Label11, &TForm1::Label12};
constexpr std::array<FieldBox* TForm1::*, 12> FieldMembers{
    &TForm1::Edit1, &TForm1::Edit2, &TForm1::Edit3, &TForm1::Edit4,  &TForm1::Edit5,  &TForm1::Edit6,
    &TForm1::Edit7, &TForm1::Edit8, &TForm1::Edit9, &TForm1::Edit10, &TForm1::Edit11, &TForm1::Edit12};
constexpr std::array<PushButton* TForm1::*, 2> ButtonMembers{&TForm1::Button1, &TForm1::Button2};

// Every member has its one row and every row its member; no two stops share
// a place in the tab sequence.
constexpr std::size_t RowsOf(ControlKind kind, std::size_t members) {
  std::size_t rows = 0;
  for (const ControlDesign& row : Form1Controls) {
    if (row.Kind != kind) continue;
    if (row.Number < 1 || static_cast<std::size_t>(row.Number) > members) return 0;
    ++rows;
  }
  return rows;
}
constexpr bool RowsAreDistinct() {
  for (std::size_t first = 0; first < Form1Controls.size(); ++first) {
    for (std::size_t second = first + 1; second < Form1Controls.size(); ++second) {
      const ControlDesign& one = Form1Controls[first];
      const ControlDesign& other = Form1Controls[second];
      if (one.Kind == other.Kind && one.Number == other.Number) return false;
      if (one.TabPosition != NoTabStop && one.TabPosition == other.TabPosition) return false;
    }
  }
  return true;
}
static_assert(RowsOf(ControlKind::Label, LabelMembers.size()) == LabelMembers.size());
static_assert(RowsOf(ControlKind::Field, FieldMembers.size()) == FieldMembers.size());
static_assert(RowsOf(ControlKind::Button, ButtonMembers.size()) == ButtonMembers.size());
static_assert(RowsOf(ControlKind::RadioGroup, 1) == 1);
static_assert(RowsAreDistinct());

template <typename Member, std::size_t Count>
Member MemberNumbered(const std::array<Member, Count>& members, int number) {
  return members.at(static_cast<std::size_t>(number - 1));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm1(StandInFont(), parent) {}

TForm1::TForm1(const QFont& face, QWidget* parent) : QMainWindow(parent), scale_(ScaleFor(face)) {
  Form1 = this;
  SetUpWindow();
  CreateControls();
  FieldBox* first = FieldNumbered(FirstFocus().Number);
  first->setFocus();
  first->selectAll();
  // Last, so that nothing the construction did counts as the user's change.
  ConnectHandlers();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::SetUpWindow() {
  setWindowTitle(QtText(Form1Window.Caption));
  setFont(scale_.Font);
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  scrollArea_->setWidgetResizable(true);
  canvas_ = new QWidget;
  scrollArea_->setWidget(canvas_);
  setCentralWidget(scrollArea_);
  StatusBar1 = new StatusLine(scale_.Px(Form1Window.StatusFirstSectionWidth), this);
  StatusBar1->setFixedHeight(scale_.Px(Form1Window.StatusHeight));
  setStatusBar(StatusBar1);
  announcer_ = new Announcer(this);
  PlaceWindow();
}

// The designed place holds where the whole window fits on the screen that it
// opens on; elsewhere (a small screen, or a large scale factor that makes the
// screen small in device-independent pixels) the window keeps all of itself
// visible, and the scroll area takes over what the screen cannot show.
void TForm1::PlaceWindow() {
  move(Form1Window.Left, Form1Window.Top);
  resize(scale_.Px(Form1Window.ClientWidth), scale_.Px(Form1Window.ClientHeight));
  FitOnScreen();
}

void TForm1::FitOnScreen() {
  const QRect frame = frameGeometry();
  const QRect client = geometry();
  const QMargins frameMargins(client.left() - frame.left(), client.top() - frame.top(),
                              frame.right() - client.right(), frame.bottom() - client.bottom());
  const Placement placement =
      PlaceOnScreen(screen()->availableGeometry(), frame.topLeft(), client.size(), frameMargins);
  if (placement.FramePosition != frame.topLeft()) move(placement.FramePosition);
  if (placement.ClientSize != client.size()) resize(placement.ClientSize);
}

void TForm1::CreateControls() {
  QMap<int, QWidget*> tabStops;
  for (const ControlDesign& design : Form1Controls) {
    QWidget* control = nullptr;
    switch (design.Kind) {
      case ControlKind::Label:
        control = this->*MemberNumbered(LabelMembers, design.Number) = AddLabel(design);
        break;
      case ControlKind::Field:
        control = this->*MemberNumbered(FieldMembers, design.Number) = AddField(design);
        break;
      case ControlKind::Button:
        control = this->*MemberNumbered(ButtonMembers, design.Number) = AddButton(design);
        break;
      case ControlKind::RadioGroup:
        control = RadioGroup1 = AddRadioGroup(design);
        break;
    }
    if (design.TabPosition != NoTabStop) tabStops.insert(design.TabPosition, control);
  }
  PairLabelsWithFields();
  SetTabOrder(tabStops);

  const QRect extent = canvas_->childrenRect();
  canvas_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

QLabel* TForm1::AddLabel(const ControlDesign& design) {
  auto* label = new QLabel(QtText(design.Text), canvas_);
  label->adjustSize();
  label->move(scale_.Rect(design.Place).topLeft());
  return label;
}

FieldBox* TForm1::AddField(const ControlDesign& design) {
  auto* field = new FieldBox(QtText(model_.Text(design.Number)), canvas_);
  Place(field, design);
  return field;
}

PushButton* TForm1::AddButton(const ControlDesign& design) {
  auto* button = new PushButton(QtText(design.Text), canvas_);
  Place(button, design);
  return button;
}

RadioGroup* TForm1::AddRadioGroup(const ControlDesign& design) {
  QStringList items;
  for (const char* item : Form1TypeItems) items.append(QtText(item));
  auto* group = new RadioGroup(QtText(design.Text), items, model_.DispersionType(), canvas_);
  Place(group, design);
  return group;
}

void TForm1::Place(QWidget* control, const ControlDesign& design) {
  if (design.Font != FontStyle::Window) control->setFont(scale_.FontFor(design.Font));
  if (design.Font == FontStyle::BoldBlack) {
    QPalette black = control->palette();
    black.setColor(QPalette::Text, Qt::black);
    control->setPalette(black);
  }
  control->setGeometry(scale_.Rect(design.Place));
}

// Each label names the field of its own number and hands it the focus.
void TForm1::PairLabelsWithFields() {
  for (std::size_t index = 0; index < LabelMembers.size(); ++index) {
    QLabel* label = this->*LabelMembers[index];
    FieldBox* field = this->*FieldMembers[index];
    field->setAccessibleName(label->text());
    label->setBuddy(field);
  }
}

// The radio group stands in the sequence as its items, of which only the
// selected one takes the Tab key.
void TForm1::SetTabOrder(const QMap<int, QWidget*>& tabStops) {
  QList<QWidget*> sequence;
  for (QWidget* stop : tabStops) {
    if (stop != RadioGroup1) {
      sequence.append(stop);
      continue;
    }
    for (int index = 0; index < RadioGroup1->ItemCount(); ++index) sequence.append(RadioGroup1->Item(index));
  }
  for (qsizetype index = 1; index < sequence.size(); ++index) {
    setTabOrder(sequence[index - 1], sequence[index]);
  }
}

template <typename Sender, typename Signal>
void TForm1::Route(Sender* sender, Signal signal, void (TForm1::*handler)()) {
  connect(sender, signal, this, [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); });
}

void TForm1::ConnectHandlers() {
  // textChanged, not textEdited: an assistive tool edits a field through Qt's
  // accessibility interface, which applies the change with setText and so
  // emits no textEdited. The program itself never writes an entry field after
  // this point, so every change seen here is the user's, once each.
  Route(Edit1, &QLineEdit::textChanged, &TForm1::Edit1Change);
  Route(Edit2, &QLineEdit::textChanged, &TForm1::Edit2Change);
  Route(Edit3, &QLineEdit::textChanged, &TForm1::Edit3Change);
  Route(Edit4, &QLineEdit::textChanged, &TForm1::Edit4Change);
  Route(Edit5, &QLineEdit::textChanged, &TForm1::Edit5Change);
  Route(Button1, &QPushButton::clicked, &TForm1::Button1Click);
  Route(Edit7, &QLineEdit::textChanged, &TForm1::Edit7Change);
  Route(Edit10, &QLineEdit::textChanged, &TForm1::Edit10Change);
  Route(RadioGroup1, &RadioGroup::SelectionMoved, &TForm1::RadioGroup1Click);
  Route(Button2, &QPushButton::clicked, &TForm1::Button2Click);
  ConnectResultFields();
}

// A result field has no handler; the model only learns its text, whoever
// writes it, so that it holds what the window shows.
void TForm1::ConnectResultFields() {
  for (const ControlDesign& design : Form1Controls) {
    if (design.Kind != ControlKind::Field || FindEntryField(design.Number) != nullptr) continue;
    FieldBox* field = FieldNumbered(design.Number);
    const int number = design.Number;
    connect(field, &QLineEdit::textChanged, this, [this, field, number] {
      RunGuarded(this, [this, field, number] { model_.EditResult(number, field->SingleByte()); });
    });
  }
}

QColor TForm1::WindowColour() { return QApplication::palette("QLineEdit").color(QPalette::Base); }

QColor TForm1::RejectedColour() {
  return QColor(RejectedFieldColour.Red, RejectedFieldColour.Green, RejectedFieldColour.Blue);
}

void TForm1::Edit1Change() { DrawEntry(1, model_.EditEntry(1, Edit1->SingleByte())); }
void TForm1::Edit2Change() { DrawEntry(2, model_.EditEntry(2, Edit2->SingleByte())); }
void TForm1::Edit3Change() { DrawEntry(3, model_.EditEntry(3, Edit3->SingleByte())); }
void TForm1::Edit4Change() { DrawEntry(4, model_.EditEntry(4, Edit4->SingleByte())); }
void TForm1::Edit5Change() { DrawEntry(5, model_.EditEntry(5, Edit5->SingleByte())); }
void TForm1::Button1Click() { DrawResults(model_.Click(1)); }
void TForm1::Edit7Change() { DrawEntry(7, model_.EditEntry(7, Edit7->SingleByte())); }
void TForm1::Edit10Change() { DrawEntry(10, model_.EditEntry(10, Edit10->SingleByte())); }
void TForm1::RadioGroup1Click() { model_.SelectDispersionType(RadioGroup1->ItemIndex()); }
void TForm1::Button2Click() { DrawResults(model_.Click(2)); }

FieldBox* TForm1::FieldNumbered(int number) const { return this->*MemberNumbered(FieldMembers, number); }

// The field and the status line as the model now holds them, whatever the
// verdict, then what is news: a new rejection said, or the error box. The
// field's description changes only with the rejection, so that a text
// rejected like the one before leaves it as it was.
void TForm1::DrawEntry(int number, const EntryOutcome& outcome) {
  FieldBox* field = FieldNumbered(number);
  DrawWrites(outcome.Writes);
  field->SetBackground(model_.IsRejected(number) ? RejectedColour() : WindowColour());
  StatusBar1->SetSectionText(1, QtText(model_.StatusText()));
  field->SetRejectionMessage(QtText(model_.RejectionMessage(number)));
  if (outcome.News) announcer_->Announce(QtText(outcome.Message));
  if (outcome.Verdict == EntryVerdict::Fault) ShowErrorBox(this, outcome.Message);
}

// The focus stays on the button, and a screen reader speaks only what
// changes where the focus is: the results are announced.
void TForm1::DrawResults(const ResultsOutcome& results) {
  DrawWrites(results.Writes);
  announcer_->Announce(QtText(results.Announcement));
}

void TForm1::DrawWrites(const std::vector<ResultText>& writes) {
  for (const ResultText& write : writes) FieldNumbered(write.Field)->setText(QtText(write.Text));
}

}  // namespace orbisan
