#include "error_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace tarnwell {

QString ErrorBoxText(std::string_view message) {
  QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text.append('.');
  return text;
}

void ShowErrorBox(QWidget* owner, std::string_view message) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ErrorBoxText(message),
                  QMessageBox::Ok, owner);
  box.exec();
}

}  // namespace tarnwell
