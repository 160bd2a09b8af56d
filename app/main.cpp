// The reader's entry: no arguments are read; the book is opened from the
// current directory (else from the installed data folder) and the settings
// file lies beside the executable (else under the user's config home).
#include <QApplication>

#include "app/startup.h"
#include "platform/program_locations.h"
#include "speech/sp_voice.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Ties the window to the desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(TARNWELL_APP_ID));
  return tarnwell::RunReader(tarnwell::ConnectSpeechEngine, tarnwell::ChooseSettingsLocation());
}
