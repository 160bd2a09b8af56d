// The reader's entry: no arguments are read; the book is opened from the
// current directory and the settings file lies beside the executable.
#include <QApplication>

#include "ini_file.h"
#include "sp_voice.h"
#include "startup.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  return tarnwell::RunReader(tarnwell::ConnectSpeechEngine, tarnwell::SettingsFilePath());
}
