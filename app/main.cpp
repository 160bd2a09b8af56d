// The reader's entry: `tarnwell [FILE]`. Without a file the reader's own book
// is opened from the current directory (else from the installed data folder);
// with one, that book. The settings file lies beside the executable (else
// under the user's config home).
#include <QApplication>
#include <QCommandLineParser>
#include <filesystem>
#include <optional>

#include "app/startup.h"
#include "platform/program_locations.h"
#include "speech/sp_voice.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Ties the window to the desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(TARNWELL_APP_ID));

  QCommandLineParser arguments;
  arguments.setApplicationDescription(QStringLiteral("Reads a book aloud."));
  arguments.addHelpOption();
  arguments.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("A book to open: EPUB, text, rich text or HTML. Without it, the reader's "
                     "own book."),
      QStringLiteral("[FILE]"));
  arguments.process(application);
  std::optional<std::filesystem::path> book;
  if (!arguments.positionalArguments().isEmpty()) {
    book = std::filesystem::path(arguments.positionalArguments().constFirst().toStdString());
  }
  return tarnwell::RunReader(tarnwell::ConnectSpeechEngine, tarnwell::ChooseSettingsLocation(),
                             book);
}
