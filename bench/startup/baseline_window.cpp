// The floor that the calculator's start-up is measured against: a window
// with the calculator's kinds and number of controls, laid out the same way,
// and no logic at all. Anything the real program costs beyond this is its own.
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <array>
#include <limits>

namespace {

struct Place {
  int left;
  int top;
  int width;
  int height;
};

constexpr std::array<Place, 12> kLabelPlaces{{{8, 16, 38, 13},
                                              {8, 64, 24, 13},
                                              {8, 112, 40, 13},
                                              {80, 16, 17, 13},
                                              {72, 64, 71, 13},
                                              {80, 136, 28, 13},
                                              {8, 160, 26, 13},
                                              {160, 136, 27, 13},
                                              {160, 64, 23, 13},
                                              {232, 8, 79, 13},
                                              {240, 184, 48, 13},
                                              {240, 144, 40, 13}}};

constexpr std::array<Place, 12> kEditPlaces{{{8, 32, 49, 21},
                                             {8, 80, 41, 21},
                                             {8, 128, 41, 21},
                                             {80, 32, 41, 21},
                                             {80, 80, 49, 21},
                                             {80, 152, 57, 21},
                                             {8, 176, 41, 21},
                                             {160, 152, 49, 21},
                                             {160, 80, 49, 21},
                                             {232, 24, 73, 21},
                                             {232, 200, 73, 21},
                                             {232, 160, 73, 21}}};

void Put(QWidget& widget, const Place& place) {
  widget.setGeometry(place.left, place.top, place.width, place.height);
}

class BaselineWindow : public QMainWindow {
public:
  BaselineWindow() {
    setWindowTitle(QStringLiteral("Orbisan baseline"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    AddFields(*client);
    AddButtons(*client);
    AddRadioGroup(*client);
    AddStatusSections();
    move(215, 122);
    resize(319, 242);
  }

private:
  static void AddFields(QWidget& client) {
    for (const Place& place : kLabelPlaces) {
      Put(*new QLabel(QStringLiteral("label"), &client), place);
    }
    for (const Place& place : kEditPlaces) {
      auto* edit = new QLineEdit(QStringLiteral("0"), &client);
      edit->setMaxLength(std::numeric_limits<int>::max());
      Put(*edit, place);
    }
  }

  static void AddButtons(QWidget& client) {
    Put(*new QPushButton(QStringLiteral("Run"), &client), {80, 184, 49, 25});
    Put(*new QPushButton(QStringLiteral("Compute"), &client), {232, 120, 73, 17});
  }

  static void AddRadioGroup(QWidget& client) {
    auto* box = new QGroupBox(QStringLiteral("Type"), &client);
    Put(*box, {232, 48, 73, 65});
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const char* item : {"Distance", "Minutes", "Mils"}) {
      auto* button = new QRadioButton(QString::fromLatin1(item), box);
      column->addWidget(button);
      group->addButton(button);
    }
    group->buttons().front()->setChecked(true);
  }

  void AddStatusSections() {
    auto* first = new QLabel(this);
    first->setFixedWidth(50);
    statusBar()->addWidget(first);
    statusBar()->addWidget(new QLabel(this), 1);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  BaselineWindow window;
  window.show();
  return QApplication::exec();
}
