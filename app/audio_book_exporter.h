// "Export Audio Book…": a save dialog, then tarnwell-export as a child process
// with a progress dialog that can cancel it. Nothing here waits: the window
// stays usable and a reading goes on while the book is exported.
#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QString>
#include <QStringList>
#include <functional>

namespace tarnwell {

// Where the save dialog opens, and what keeps the folder a book was saved in.
struct ExportFolders {
  std::function<QString()> start;            // none: the current folder
  std::function<void(const QString&)> keep;  // a book was saved there
};

// What is exported, as the window shows and reads it.
struct ExportedBook {
  QString fileName;       // offered in the save dialog, without a folder
  QStringList arguments;  // tarnwell-export's: the book, its rows, the voice and speed
};

class AudioBookExporter : public QObject {
  Q_OBJECT

 public:
  // The dialogs belong to `window`. `book` tells, as each export is asked
  // for, the book shown and the voice and speed the window reads it in.
  AudioBookExporter(QWidget* window, std::function<ExportedBook()> book,
                    ExportFolders folders = {});
  // Cancels an export still running and waits for it to clean up.
  ~AudioBookExporter() override;

  // Opens the save dialog; once a file is chosen, starts the export. While an
  // export runs, brings its progress dialog forward instead.
  void Start();

  bool IsRunning() const { return process_.state() != QProcess::NotRunning; }
  // The open dialogs, for tests; null when none is open.
  QFileDialog* saveDialog() const { return saveDialog_; }
  QProgressDialog* progressDialog() const { return progress_; }

 signals:
  // The export ended: written, cancelled, or failed.
  void finished(bool written);

 private:
  void Export(const QString& path);
  void ReadProgress();
  void Finished(int exitCode, QProcess::ExitStatus status);
  // A tool that cannot be started reports this alone, never Finished.
  void FailedToStart(QProcess::ProcessError error);
  void CloseProgress();
  void Cancel();
  void ShowBox(int icon, const QString& text);

  QWidget* window_;
  std::function<ExportedBook()> book_;
  ExportedBook exported_;  // the book as it was when the save dialog opened
  ExportFolders folders_;
  QProcess process_;
  QPointer<QFileDialog> saveDialog_;
  QPointer<QProgressDialog> progress_;
  QString target_;
  QByteArray pendingOutput_;
  bool cancelled_ = false;
};

}  // namespace tarnwell
