// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <filesystem>
#include <string>
#include <system_error>

#include "ballistic_state.h"
#include "display_start.h"
#include "form1.h"

namespace {

// Qt derives the application title (the fault box's caption) and the window
// class from the program's name. Any parent may start the program with an
// empty argv[0], or with none, which Linux turns into an empty one; the
// executable itself then still knows its name.
std::string ProgramName(int argc, char* argv[]) {
  if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0') return argv[0];
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && !executable.filename().empty()) return executable.string();
  return "orbisan";
}

}  // namespace

int main(int argc, char* argv[]) {
  // The state gets its start-up values before any window or toolkit exists.
  orbisan::InitBallisticState();

  // The program takes no arguments: Qt sees the program's name only, so no
  // toolkit option on the command line can change it either.
  std::string name = ProgramName(argc, argv);
  int qtArgc = 1;
  char* qtArgv[] = {name.data(), nullptr};
  orbisan::DisplayStartGuard displayStart;
  QApplication application(qtArgc, qtArgv);
  displayStart.Release();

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
    // Shown, the window knows the frame that Qt draws around it on Wayland.
    window.FitOnScreen();
    application.exec();
  }
  return 0;
}
