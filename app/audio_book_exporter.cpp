#include "app/audio_book_exporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>

#include "core/export_request.h"
#include "core/progress_line.h"
#include "platform/program_locations.h"

namespace tarnwell {
namespace {

const char kTitle[] = "Export Audio Book";

QString Clock(double seconds) {
  const auto total = static_cast<int>(seconds + 0.5);
  return total >= 3600
             ? QStringLiteral("%1:%2:%3")
                   .arg(total / 3600)
                   .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(total % 60, 2, 10, QLatin1Char('0'))
             : QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

AudioBookExporter::AudioBookExporter(QWidget* window, std::function<ExportedBook()> book,
                                     ExportFolders folders)
    : QObject(window), window_(window), book_(std::move(book)), folders_(std::move(folders)) {
  connect(&process_, &QProcess::readyReadStandardOutput, this, &AudioBookExporter::ReadProgress);
  connect(&process_, &QProcess::finished, this, &AudioBookExporter::Finished);
  connect(&process_, &QProcess::errorOccurred, this, &AudioBookExporter::FailedToStart);
}

AudioBookExporter::~AudioBookExporter() {
  if (!IsRunning()) return;
  process_.disconnect(this);
  process_.terminate();  // the export removes its temporary files on SIGTERM
  if (!process_.waitForFinished(5000)) process_.kill();
}

void AudioBookExporter::Start() {
  if (progress_) {
    progress_->raise();
    progress_->activateWindow();
    return;
  }
  if (saveDialog_) return;
  exported_ = book_();
  const QDir folder(folders_.start ? folders_.start() : QDir::currentPath());
  auto* dialog =
      new QFileDialog(window_, QString::fromUtf8(kTitle), folder.filePath(exported_.fileName),
                      QStringLiteral("Ogg Opus audio book (*.opus)"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(QStringLiteral("opus"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  saveDialog_ = dialog;
  connect(dialog, &QFileDialog::fileSelected, this, &AudioBookExporter::Export);
  dialog->open();  // not exec(): a reading must not wait for the dialog
}

void AudioBookExporter::Export(const QString& path) {
  const auto tool =
      FindCompanionProgram(QCoreApplication::applicationDirPath().toStdString(), kExportToolName);
  if (!tool) {
    ShowBox(QMessageBox::Warning,
            QStringLiteral("The audio book cannot be exported: %1 was not found beside the reader.")
                .arg(QString::fromUtf8(kExportToolName)));
    return;
  }
  target_ = path;
  cancelled_ = false;
  pendingOutput_.clear();
  auto* progress = new QProgressDialog(QStringLiteral("Exporting the audio book…"),
                                       QStringLiteral("Cancel"), 0, 1000, window_);
  progress->setWindowTitle(QString::fromUtf8(kTitle));
  // No wider than the window, whatever the chapters are called: the label
  // wraps, and a name too long for a line is cut short (see ReadProgress).
  auto* label = new QLabel(progress);
  label->setWordWrap(true);
  progress->setLabel(label);
  progress->setLabelText(QStringLiteral("Exporting the audio book…"));
  progress->setMaximumWidth(window_->width());
  progress->setWindowModality(Qt::NonModal);
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  progress->setMinimumDuration(0);
  progress->setAttribute(Qt::WA_DeleteOnClose);
  connect(progress, &QProgressDialog::canceled, this, &AudioBookExporter::Cancel);
  progress_ = progress;
  progress->show();
  // The save dialog asked before replacing a file, hence --force.
  QStringList arguments = {QStringLiteral("--progress"), QStringLiteral("--force"),
                           QStringLiteral("-o"), path};
  arguments += exported_.arguments;
  process_.start(QString::fromStdString(tool->string()), arguments);
}

void AudioBookExporter::ReadProgress() {
  pendingOutput_ += process_.readAllStandardOutput();
  for (qsizetype end; (end = pendingOutput_.indexOf('\n')) >= 0;) {
    const QByteArray text = pendingOutput_.left(end);
    pendingOutput_.remove(0, end + 1);
    const auto line = ParseProgressLine(text.toStdString());
    if (!line || line->kind != ProgressLine::Kind::kProgress || !progress_) continue;
    progress_->setValue(static_cast<int>(line->percent * 10));
    // The label wraps; a name too long for one of its lines is cut short in
    // the middle. The dialog's margins take about a tenth of its width.
    const QString name = QFontMetrics(progress_->font())
                             .elidedText(QString::fromStdString(line->text), Qt::ElideMiddle,
                                         progress_->maximumWidth() * 9 / 10);
    QString label = QStringLiteral("Exporting the audio book…\n%1 (%2 of %3)")
                        .arg(name)
                        .arg(line->chapter)
                        .arg(line->chapterCount);
    if (line->leftSeconds)
      label += QStringLiteral(", about %1 left").arg(Clock(*line->leftSeconds));
    progress_->setLabelText(label);
  }
}

void AudioBookExporter::Cancel() {
  if (!IsRunning()) return;
  cancelled_ = true;
  process_.terminate();
}

void AudioBookExporter::CloseProgress() {
  if (!progress_) return;
  progress_->setValue(progress_->maximum());
  progress_->close();
  // Deleted later, as WA_DeleteOnClose asks; forgotten now, so that the next
  // Export opens its own dialog instead of raising this one.
  progress_ = nullptr;
}

void AudioBookExporter::FailedToStart(QProcess::ProcessError error) {
  if (error != QProcess::FailedToStart) return;  // the others end in Finished
  CloseProgress();
  ShowBox(QMessageBox::Warning,
          QStringLiteral("The audio book was not exported: %1 could not be started:\n%2")
              .arg(QString::fromUtf8(kExportToolName), process_.errorString()));
  emit finished(false);
}

void AudioBookExporter::Finished(int exitCode, QProcess::ExitStatus status) {
  const bool written = status == QProcess::NormalExit && exitCode == 0;
  CloseProgress();
  if (written) {
    // The folder of a book saved, not of one cancelled or failed.
    if (folders_.keep) folders_.keep(QFileInfo(target_).absolutePath());
    ShowBox(
        QMessageBox::Information,
        QStringLiteral("The audio book is saved as\n%1").arg(QDir::toNativeSeparators(target_)));
  } else if (!cancelled_) {
    QString reason = QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
    reason.remove(QStringLiteral("tarnwell-export: "));
    if (reason.isEmpty()) reason = process_.errorString();
    ShowBox(QMessageBox::Warning,
            QStringLiteral("The audio book was not exported:\n%1").arg(reason));
  }
  emit finished(written);
}

void AudioBookExporter::ShowBox(int icon, const QString& text) {
  // Not modal: a reading in progress goes on behind it.
  auto* box = new QMessageBox(static_cast<QMessageBox::Icon>(icon), QString::fromUtf8(kTitle), text,
                              QMessageBox::Ok, window_);
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
}

}  // namespace tarnwell
