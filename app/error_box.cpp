#include "app/error_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace tarnwell {

QString ErrorBoxText(std::string_view message) {
  QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text.append('.');
  return text;
}

void ShowErrorBox(QWidget* owner, std::string_view message) {
  // Before the window is shown (start-up) and after it is hidden (shut-down)
  // the box stands alone, as it would over the application's own hidden window.
  QWidget* parent = owner != nullptr && owner->isVisible() ? owner : nullptr;
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ErrorBoxText(message),
                  QMessageBox::Ok, parent);
  box.exec();
  // Hand the keyboard back, also where no window manager does it.
  if (parent != nullptr) parent->activateWindow();
}

}  // namespace tarnwell
