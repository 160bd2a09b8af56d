#include "app/startup.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>

#include "app/close_on_signals.h"
#include "app/error_box.h"
#include "app/media_keys.h"

namespace tarnwell {
namespace {

// An error that keeps the window from being built ends the program; the box
// names the kind of error as well as its message.
void ShowApplicationError(const char* kind, const std::exception& error) {
  const QString text = QStringLiteral("Exception %1 in module %2.\n%3")
                           .arg(QString::fromUtf8(kind), QCoreApplication::applicationName(),
                                ErrorBoxText(error.what()));
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text,
                  QMessageBox::Ok);
  box.exec();
}

}  // namespace

int RunReader(const EngineConnector& connectEngine, const SettingsLocation& settings,
              const std::optional<std::filesystem::path>& book) {
  std::unique_ptr<TfTarnwellMain> window;
  try {
    window = std::make_unique<TfTarnwellMain>(connectEngine, settings, book);
  } catch (const SpeechError& error) {
    ShowApplicationError("SpeechError", error);
    return 1;
  } catch (const std::exception& error) {
    ShowApplicationError("Error", error);
    return 1;
  }
  // A logout, `kill` or Ctrl+C closes as the Close button does; the session
  // manager's request to save before a logout saves as a close does. Taken
  // over before the media keys make the reader known on the bus, since from
  // then on anyone may end it.
  const CloseOnSignals closing([&window] { window->close(); });
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, window.get(),
                   [&window] { window->SaveAsClose(); });
  new MediaKeys(*window);  // owned by the window
  window->show();
  // Asks for the keyboard, so Read has the focus and the accelerators work
  // even where no window manager hands it over.
  window->activateWindow();
  QApplication::exec();
  window.reset();  // shut-down: position and bookmark are saved here
  return 0;
}

}  // namespace tarnwell
