// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QMap>
#include <QMainWindow>
#include <vector>

#include "controls.h"
#include "form1_design.h"
#include "form_model.h"
#include "form_scale.h"

class QLabel;
class QScrollArea;

namespace orbisan {

// The calculator's one window, a view of the form's model: each handler
// hands its event to the model and draws what the model says, the colours,
// the status line, the results, what a screen reader should hear and the
// error box. The window keeps no numbers and no rules of its own.
class TForm1 : public QMainWindow {
  Q_OBJECT

public:
  explicit TForm1(QWidget* parent = nullptr);
  // The window in another face than the stand-in, laid out to make room for it.
  explicit TForm1(const QFont& face, QWidget* parent = nullptr);
  ~TForm1() override;

  FieldBox* Edit1;
  QLabel* Label1;
  FieldBox* Edit2;
  QLabel* Label2;
  FieldBox* Edit3;
  QLabel* Label3;
  FieldBox* Edit4;
  QLabel* Label4;
  FieldBox* Edit5;
  QLabel* Label5;
  FieldBox* Edit6;
  QLabel* Label6;
  PushButton* Button1;
  StatusLine* StatusBar1;
  FieldBox* Edit7;
  QLabel* Label7;
  FieldBox* Edit8;
  QLabel* Label8;
  FieldBox* Edit9;
  QLabel* Label9;
  FieldBox* Edit10;
  QLabel* Label10;
  RadioGroup* RadioGroup1;
  QLabel* Label11;
  FieldBox* Edit11;
  PushButton* Button2;
  FieldBox* Edit12;
  QLabel* Label12;

  void Edit1Change();
  void Edit2Change();
  void Edit3Change();
  void Edit4Change();
  void Edit5Change();
  void Button1Click();
  void Edit7Change();
  void Edit10Change();
  void RadioGroup1Click();
  void Button2Click();

  // The background of a field in its normal state.
  static QColor WindowColour();
  // The background of a field whose text was rejected.
  static QColor RejectedColour();

  // Keeps the whole window, frame included, on its screen, moving it and
  // cutting it only where it does not fit. The frame counts only once the
  // platform knows it: on Wayland, where Qt draws the title bar itself, from
  // the moment the window is shown; under an X window manager, once the
  // manager has said so; with none, never.
  void FitOnScreen();

  // How much the design coordinates grew to fit the stand-in font.
  double ScaleFactor() const { return scale_.Factor; }

private:
  void SetUpWindow();
  void PlaceWindow();
  void CreateControls();
  QLabel* AddLabel(const ControlDesign& design);
  FieldBox* AddField(const ControlDesign& design);
  PushButton* AddButton(const ControlDesign& design);
  RadioGroup* AddRadioGroup(const ControlDesign& design);
  void Place(QWidget* control, const ControlDesign& design);
  void PairLabelsWithFields();
  void SetTabOrder(const QMap<int, QWidget*>& tabStops);
  void ConnectHandlers();
  void ConnectResultFields();
  template <typename Sender, typename Signal>
  void Route(Sender* sender, Signal signal, void (TForm1::*handler)());

  FieldBox* FieldNumbered(int number) const;
  void DrawEntry(int number, const EntryOutcome& outcome);
  void DrawResults(const ResultsOutcome& results);
  void DrawWrites(const std::vector<ResultText>& writes);

  FormModel model_;
  FormScale scale_;
  QScrollArea* scrollArea_;
  QWidget* canvas_;
  Announcer* announcer_;
};

// The one window of the process, set while it exists.
extern TForm1* Form1;

}  // namespace orbisan
