// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_start.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace orbisan {

namespace {

struct HeldMessage {
  QtMsgType Type;
  QByteArray File;
  int Line;
  QByteArray Function;
  QByteArray Category;
  QString Text;
};

std::vector<HeldMessage>& Held() {
  static std::vector<HeldMessage> messages;
  return messages;
}

// What Qt's X11 and Wayland platforms say when no server answers where the
// environment points, and what it says of a platform that is not there.
bool SaysNoServer(const QString& text) {
  return text.startsWith(QLatin1String("could not connect to display")) ||
         text.startsWith(QLatin1String("Failed to create wl_display"));
}
bool SaysNoPlatform(const QString& text) {
  return text.startsWith(QLatin1String("Could not find the Qt platform plugin"));
}
bool SaysNoPlatformStarted(const QString& text) {
  return text.startsWith(QLatin1String("This application failed to start because no Qt platform plugin"));
}

// A missing display only when that is all that went wrong: every platform
// that Qt tried exists, and at least one found no server to connect to.
bool OnlyTheDisplayIsMissing(const QString& fatal) {
  const std::vector<HeldMessage>& held = Held();
  const auto says = [&held](bool (*what)(const QString&)) {
    return std::any_of(held.begin(), held.end(), [what](const HeldMessage& message) { return what(message.Text); });
  };
  return SaysNoPlatformStarted(fatal) && says(SaysNoServer) && !says(SaysNoPlatform);
}

// As Qt's own output shows a message: its category first, unless it is the
// default one.
void PrintQtMessage(const char* category, const QString& text) {
  const QByteArray local = text.toLocal8Bit();
  if (category != nullptr && std::string_view(category) != "default") std::fprintf(stderr, "%s: ", category);
  std::fprintf(stderr, "%s\n", local.constData());
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    Held().push_back({type, context.file, context.line, context.function, context.category, text});
    return;
  }
  if (OnlyTheDisplayIsMissing(text)) {
    std::fputs("orbisan: no display to open a window on: start it in an X11 or Wayland session "
               "(DISPLAY or WAYLAND_DISPLAY must name a running one)\n",
               stderr);
  } else {
    std::fputs("orbisan: the window system did not start; Qt said:\n", stderr);
    for (const HeldMessage& message : Held()) {
      PrintQtMessage(message.Category.isNull() ? nullptr : message.Category.constData(), message.Text);
    }
    PrintQtMessage(context.category, text);
  }
  std::fflush(stderr);
  // Qt is half constructed: running its destructors now could only fail.
  _exit(1);
}

}  // namespace

DisplayStartGuard::DisplayStartGuard() : previous_(qInstallMessageHandler(HoldMessage)) {}

DisplayStartGuard::~DisplayStartGuard() { Release(); }

void DisplayStartGuard::Release() {
  if (released_) return;
  released_ = true;
  qInstallMessageHandler(previous_);
  for (const HeldMessage& message : Held()) {
    const QMessageLogContext context(message.File.isNull() ? nullptr : message.File.constData(), message.Line,
                                     message.Function.isNull() ? nullptr : message.Function.constData(),
                                     message.Category.isNull() ? nullptr : message.Category.constData());
    qt_message_output(message.Type, context, message.Text);
  }
  Held().clear();
}

}  // namespace orbisan
