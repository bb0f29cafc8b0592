#include "form1.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <array>

#include "ballistic_state.h"
#include "dispersion.h"
#include "fault_report.h"
#include "hardness.h"
#include "number_text.h"
#include "window_placement.h"

namespace orbisan {

TForm1* Form1 = nullptr;

namespace {

constexpr int FieldHeight = 21;
constexpr int StatusHeight = 19;
constexpr int StatusFirstSectionWidth = 50;
constexpr int ClientWidth = 319;
constexpr int ClientHeight = 242;
constexpr int WindowLeft = 215;
constexpr int WindowTop = 122;

QString Text(const std::string& bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }

}  // namespace

// One entry field's range, its message on rejection and where an accepted
// value goes. The tensile field also owns the "BHN" result beside it.
struct TForm1::TEntryRule {
  FieldBox* TForm1::*Field;
  double Min;
  double Max;
  const char* Message;
  void (*Store)(double value);
  bool HardnessFollows;
};

const TForm1::TEntryRule& TForm1::RuleFor(TEntry entry) {
  static const std::array<TEntryRule, 7> rules{{
      {&TForm1::Edit1, 10000, 90000, "Error out of range (10000-90000).",
       [](double value) { BallisticState.FCoefficient = value; }, false},
      {&TForm1::Edit2, 2, 99, "Error out of range (2-99).", [](double value) { BallisticState.Mass = value; },
       false},
      {&TForm1::Edit3, 1, 5, "Error out of range (1-5).", [](double value) { BallisticState.Diameter = value; },
       false},
      // The ratio itself is not kept: it fixes the thickness for the diameter
      // of this moment, and a later diameter leaves that thickness alone.
      {&TForm1::Edit4, 0.1, 5, "Error out of range (0.1-5).",
       [](double value) { BallisticState.Thickness = ThicknessFor(value, BallisticState.Diameter); }, false},
      {&TForm1::Edit5, 90000, 273000, "Error out of range (90000-273000).",
       [](double value) { BallisticState.TensileStrength = value; }, true},
      {&TForm1::Edit7, 0, 60, "Error out of range (0-60).", [](double value) { BallisticState.Obliquity = value; },
       false},
      {&TForm1::Edit10, 0.1, 30, "Error out of range (.1-30).",
       [](double value) { BallisticState.MeanDispersion = value; }, false},
  }};
  return rules.at(static_cast<std::size_t>(entry));
}

TForm1::TForm1(QWidget* parent) : TForm1(StandInFont(), parent) {}

TForm1::TForm1(const QFont& face, QWidget* parent) : QMainWindow(parent), scale_(ScaleFor(face)) {
  Form1 = this;
  SetUpWindow();
  CreateControls();
  SetTabOrder();
  Edit1->setFocus();
  Edit1->selectAll();
  // Last, so that nothing the construction did counts as the user's change.
  ConnectHandlers();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::SetUpWindow() {
  setWindowTitle(QStringLiteral("Orbisan 1.0"));
  setFont(scale_.Font);
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  scrollArea_->setWidgetResizable(true);
  canvas_ = new QWidget;
  scrollArea_->setWidget(canvas_);
  setCentralWidget(scrollArea_);
  StatusBar1 = new StatusLine(scale_.Px(StatusFirstSectionWidth), this);
  StatusBar1->setFixedHeight(scale_.Px(StatusHeight));
  setStatusBar(StatusBar1);
  PlaceWindow();
}

// The designed place holds where the whole window fits on the screen that it
// opens on; elsewhere (a small screen, or a large scale factor that makes the
// screen small in device-independent pixels) the window keeps all of itself
// visible, and the scroll area takes over what the screen cannot show.
void TForm1::PlaceWindow() {
  move(WindowLeft, WindowTop);
  resize(scale_.Px(ClientWidth), scale_.Px(ClientHeight));
  FitOnScreen();
}

void TForm1::FitOnScreen() {
  const QRect frame = frameGeometry();
  const QRect client = geometry();
  const QMargins frameMargins(client.left() - frame.left(), client.top() - frame.top(),
                              frame.right() - client.right(), frame.bottom() - client.bottom());
  const TPlacement placement =
      PlaceOnScreen(screen()->availableGeometry(), frame.topLeft(), client.size(), frameMargins);
  if (placement.FramePosition != frame.topLeft()) move(placement.FramePosition);
  if (placement.ClientSize != client.size()) resize(placement.ClientSize);
}

void TForm1::CreateControls() {
  Label1 = AddLabel("F(e/d,a)", 8, 16);
  Edit1 = AddField("47000", 8, 32, 49, Label1);
  Label2 = AddLabel("mass", 8, 64);
  Edit2 = AddField("15", 8, 80, 41, Label2);
  Label3 = AddLabel("diameter", 8, 112);
  Edit3 = AddField("3.0", 8, 128, 41, Label3);
  Label4 = AddLabel("e/d", 80, 16);
  Edit4 = AddField("1.0", 80, 32, 41, Label4);
  Label5 = AddLabel("tensile strength", 72, 64);
  Edit5 = AddField("115000", 80, 80, 49, Label5);
  Label6 = AddLabel("VLimit", 80, 136);
  Edit6 = AddField("0", 80, 152, 57, Label6);
  Button1 = AddButton("Run", 80, 184, 49, 25, true);
  Label7 = AddLabel("angle", 8, 160);
  Edit7 = AddField("0", 8, 176, 41, Label7);
  Label8 = AddLabel("Armor", 160, 136);
  Edit8 = AddField("0", 160, 152, 49, Label8);
  Label9 = AddLabel("BHN", 160, 64);
  Edit9 = AddField("237", 160, 80, 49, Label9);
  Label10 = AddLabel("Mean Dispersion", 232, 8);
  Edit10 = AddField(".3", 232, 24, 73, Label10);
  RadioGroup1 = new RadioGroup(QStringLiteral("Type"),
                               {QStringLiteral("Distance"), QStringLiteral("Minutes"), QStringLiteral("Mils")},
                               dtDistance, canvas_);
  RadioGroup1->setGeometry(scale_.Px(232), scale_.Px(48), scale_.Px(73), scale_.Px(65));
  Label11 = AddLabel("50% Zone", 240, 184);
  Edit11 = AddField("0", 232, 200, 73, Label11);
  Button2 = AddButton("Compute", 232, 120, 73, 17, false);
  Label12 = AddLabel("Std. dev", 240, 144);
  Edit12 = AddField("0", 232, 160, 73, Label12);

  QFont bold = scale_.Font;
  bold.setBold(true);
  Edit6->setFont(bold);
  QPalette black = Edit6->palette();
  black.setColor(QPalette::Text, Qt::black);
  Edit6->setPalette(black);
  Edit8->setFont(bold);

  const QRect extent = canvas_->childrenRect();
  canvas_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

QLabel* TForm1::AddLabel(const char* caption, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(caption), canvas_);
  label->adjustSize();
  label->move(scale_.Px(left), scale_.Px(top));
  return label;
}

FieldBox* TForm1::AddField(const char* text, int left, int top, int width, QLabel* label) {
  auto* field = new FieldBox(QString::fromLatin1(text), canvas_);
  field->setGeometry(scale_.Px(left), scale_.Px(top), scale_.Px(width), scale_.Px(FieldHeight));
  field->setAccessibleName(label->text());
  label->setBuddy(field);
  return field;
}

PushButton* TForm1::AddButton(const char* caption, int left, int top, int width, int height, bool bold) {
  auto* button = new PushButton(QString::fromLatin1(caption), canvas_);
  if (bold) {
    QFont font = scale_.Font;
    font.setBold(true);
    button->setFont(font);
  }
  button->setGeometry(scale_.Px(left), scale_.Px(top), scale_.Px(width), scale_.Px(height));
  return button;
}

void TForm1::SetTabOrder() {
  QList<QWidget*> sequence{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Button1, Edit7, Edit8, Edit9, Edit10};
  for (int index = 0; index < RadioGroup1->ItemCount(); ++index) sequence.append(RadioGroup1->Item(index));
  sequence.append({Edit11, Button2, Edit12});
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
}

QColor TForm1::WindowColour() { return QApplication::palette("QLineEdit").color(QPalette::Base); }

QColor TForm1::RejectedColour() { return QColor(192, 192, 192); }

void TForm1::Edit1Change() { ValidateEntry(TEntry::FCoefficient); }
void TForm1::Edit2Change() { ValidateEntry(TEntry::Mass); }
void TForm1::Edit3Change() { ValidateEntry(TEntry::Diameter); }
void TForm1::Edit4Change() { ValidateEntry(TEntry::Ratio); }
void TForm1::Edit5Change() { ValidateEntry(TEntry::Tensile); }
void TForm1::Edit7Change() { ValidateEntry(TEntry::Obliquity); }
void TForm1::Edit10Change() { ValidateEntry(TEntry::MeanDispersion); }

// The order matters when ValidateNumber faults: by then the field is back in
// the window colour and nothing else has changed.
void TForm1::ValidateEntry(TEntry entry) {
  const TEntryRule& rule = RuleFor(entry);
  FieldBox* field = this->*rule.Field;
  field->SetBackground(WindowColour());
  const std::string text = field->SingleByte();
  double value = 0;
  bool ok = false;
  ValidateNumber(text, value, ok, rule.Min, rule.Max);
  StatusBar1->SetSectionText(1, QString());
  if (rule.HardnessFollows) Edit9->setText(QString());
  if (!ok) {
    field->SetBackground(RejectedColour());
    StatusBar1->SetSectionText(1, QString::fromLatin1(rule.Message));
    return;
  }
  rule.Store(value);
  if (rule.HardnessFollows) ShowHardness();
}

void TForm1::ShowHardness() {
  Edit9->setText(Text(FormatFixed(TensileToBhn(BallisticState.TensileStrength), 3, 0)));
}

void TForm1::Button1Click() {
  const double velocity = ComputeVLimit();
  Edit6->setText(Text(FormatFixed(velocity, 4, 0)));
  Edit8->setText(Text(FormatFixed(BallisticState.Thickness, 3, 2)));
}

void TForm1::RadioGroup1Click() {
  BallisticState.DispersionType = static_cast<TDispersionType>(RadioGroup1->ItemIndex());
}

void TForm1::Button2Click() {
  ComputeDispersion();
  Edit11->setText(Text(FormatFixed(BallisticState.Zone50, 3, 3)));
  Edit12->setText(Text(FormatFixed(BallisticState.StdDev, 3, 3)));
}

}  // namespace orbisan
