#include "fault_report.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace orbisan {

QString WithClosingPeriod(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
    return message + QLatin1Char('.');
  }
  return message;
}

QString ApplicationTitle() {
  // Qt fills the name from the executable's file name when nobody sets it.
  return QCoreApplication::applicationName();
}

void ShowErrorBox(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), WithClosingPeriod(message), QMessageBox::Ok,
                  parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace orbisan
