#include <QApplication>
#include <QIcon>

#include "ballistic_state.h"
#include "form1.h"

int main(int argc, char* argv[]) {
  // The state gets its start-up values before any window or toolkit exists.
  orbisan::InitBallisticState();

  // The program takes no arguments: Qt sees the program's name only, so no
  // toolkit option on the command line can change it either.
  static char fallbackName[] = "orbisan";
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
  QApplication application(qtArgc, qtArgv);

  // The window shows the same icon as the menu entry; the desktop file name
  // lets the desktop match the running window to that entry. A title bar or
  // task switcher needs no more than 64 pixels, and naming each size lets Qt
  // skip decoding the files to learn it: the larger sizes cost a sixth of
  // start-up and are the menu's business, through the installed icons. At
  // scale factor 2 a title bar's 16 and 32 pixels are 32 and 64 device
  // pixels, which Qt takes from the 32 and 64 pixel files of this set.
  QIcon icon;
  for (int size : {16, 32, 48, 64}) {
    icon.addFile(QStringLiteral(":/icons/%1/org.orbisan.Orbisan.png").arg(size), QSize(size, size));
  }
  application.setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.orbisan.Orbisan"));

  {
    orbisan::TForm1 window;
    window.show();
    application.exec();
  }
  return 0;
}
