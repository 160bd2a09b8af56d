// The export's companion program as the reader finds it beside itself: one
// that is missing or cannot be started leaves no dialog behind and the next
// Export works, and the progress dialog keeps within the window whatever
// the chapters are called. Built into a folder of its own, where the test
// puts the program it needs beside itself.
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "app/audio_book_exporter.h"
#include "app/tests/window_fixture.h"
#include "testing/epub_builder.h"
#include "testing/file_contents.h"
#include "tools/book_rtf.h"

namespace tarnwell::test {

namespace fs = std::filesystem;

namespace {

enum class ToolState { kMissing, kNotExecutable, kNotAProgram, kReal };

fs::path ToolPath() {
  return fs::path(QCoreApplication::applicationDirPath().toStdString()) / "tarnwell-export";
}

void PutTool(ToolState state) {
  fs::remove(ToolPath());
  switch (state) {
    case ToolState::kMissing:
      return;
    case ToolState::kNotExecutable:
      fs::copy_file(TARNWELL_EXPORT_EXE, ToolPath());
      fs::permissions(ToolPath(), fs::perms::owner_read | fs::perms::owner_write);
      return;
    case ToolState::kNotAProgram:
      // Executable, but the system cannot run it: no program, no script line.
      WriteFile(ToolPath(), "not a program\n");
      fs::permissions(ToolPath(), fs::perms::owner_all);
      return;
    case ToolState::kReal:
      fs::copy_file(TARNWELL_EXPORT_EXE, ToolPath());
      return;
  }
}

std::string ShortBook() {
  return BuildBookRtf(TARNWELL_SHORT_BOOK_SOURCE).rtf.value_or("");
}

AudioBookExporter& Exporter(TfTarnwellMain& window) {
  auto* exporter = window.findChild<AudioBookExporter*>();
  if (exporter == nullptr) qFatal("the window has no audio-book exporter");
  return *exporter;
}

// Starts an export as the menu does and saves as `file`.
bool SaveAs(AudioBookExporter& exporter, const fs::path& file) {
  exporter.Start();
  QFileDialog* dialog = exporter.saveDialog();
  if (dialog == nullptr || !dialog->isVisible()) return false;
  dialog->selectFile(QString::fromStdString(file.string()));
  static_cast<QDialog*>(dialog)->accept();
  return true;
}

}  // namespace

class ExportToolTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { fs::remove(ToolPath()); }

  void aToolThatCannotRunLeavesNothingBehind_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << int(ToolState::kMissing) << QStringLiteral("was not found");
    QTest::newRow("not executable")
        << int(ToolState::kNotExecutable) << QStringLiteral("was not found");
    QTest::newRow("not a program")
        << int(ToolState::kNotAProgram) << QStringLiteral("could not be started");
  }

  void aToolThatCannotRunLeavesNothingBehind() {
    QFETCH(int, state);
    QFETCH(QString, message);
    PutTool(static_cast<ToolState>(state));
    ReaderFixture reader(ShortBook());
    AudioBookExporter& exporter = Exporter(*reader.window);
    QSignalSpy finished(&exporter, &AudioBookExporter::finished);

    QVERIFY(SaveAs(exporter, reader.folder.Path("first.opus")));
    QTRY_VERIFY(!reader.boxes.boxes().empty());
    QVERIFY2(reader.boxes.boxes().back().text.contains(message),
             qPrintable(reader.boxes.boxes().back().text));
    QTRY_VERIFY(exporter.progressDialog() == nullptr);
    QVERIFY(!exporter.IsRunning());
    const auto open = QApplication::topLevelWidgets();
    for (QWidget* widget : open) {
      QVERIFY2(!(qobject_cast<QProgressDialog*>(widget) && widget->isVisible()),
               "a progress dialog is still shown");
    }

    // The next Export asks for a file again, and with the program in place it works.
    PutTool(ToolState::kReal);
    finished.clear();
    QVERIFY2(SaveAs(exporter, reader.folder.Path("second.opus")), "no save dialog the second time");
    QVERIFY(exporter.progressDialog() != nullptr && exporter.progressDialog()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
    QVERIFY2(finished.first().first().toBool(), qPrintable(reader.boxes.Texts().join('\n')));
    QVERIFY(fs::file_size(reader.folder.Path("second.opus")) > 0);
  }

  // A chapter's name of hundreds of letters: the dialog stays as wide as the
  // window at most, and still tells which chapter of how many.
  void theProgressDialogKeepsWithinTheWindow() {
    PutTool(ToolState::kReal);
    ReaderFixture reader(ShortBook());
    TfTarnwellMain& window = *reader.window;
    const std::string longName =
        "The Chapter In Which Everything That Ever Happened On The River Is Told Again, " +
        std::string(300, 'x');
    EpubBook book;
    book.chapters = {
        {"one.xhtml", XhtmlDocument(longName, "<h1>" + longName + "</h1><p>The lamp was lit.</p>")},
        {"two.xhtml", XhtmlDocument("Two", "<h1>Two</h1><p>Morning came.</p>")}};
    book.contents = {{longName, "one.xhtml", 1}, {"Two", "two.xhtml", 1}};
    const fs::path epub = reader.folder.Path("long.epub");
    WriteFile(epub, MakeEpub(book));
    window.OpenBook(epub);
    AudioBookExporter& exporter = Exporter(window);
    QSignalSpy finished(&exporter, &AudioBookExporter::finished);
    QVERIFY(SaveAs(exporter, reader.folder.Path("long.opus")));
    QProgressDialog* progress = exporter.progressDialog();
    QVERIFY(progress != nullptr);
    auto* label = progress->findChild<QLabel*>();
    QVERIFY(label != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(label->text().contains(QStringLiteral("(1 of 2)")), 60000);
    QVERIFY2(label->text().contains(QStringLiteral("The Chapter In Which")),
             qPrintable(label->text()));
    QVERIFY2(progress->frameGeometry().width() <= window.width(),
             qPrintable(QStringLiteral("%1 wide in a window %2 wide")
                            .arg(progress->frameGeometry().width())
                            .arg(window.width())));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::ExportToolTest)
#include "export_tool_test.moc"
