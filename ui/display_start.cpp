// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_start.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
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

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs("orbisan: no display to open a window on: start it in an X11 or Wayland session "
               "(DISPLAY or WAYLAND_DISPLAY must name a running one)\n",
               stderr);
    std::fflush(stderr);
    // Qt is half constructed: running its destructors now could only fail.
    _exit(1);
  }
  Held().push_back({type, context.file, context.line, context.function, context.category, text});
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
