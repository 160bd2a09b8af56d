// "Export Audio Book…" from the text view's context menu, driven for real: the
// save dialog, tarnwell-export running as a child process, the progress
// dialog, Cancel, and the window going on meanwhile.
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/audio_book_exporter.h"
#include "app/tests/window_fixture.h"
#include "app/view_context_menu.h"
#include "testing/audio_files.h"
#include "testing/file_contents.h"
#include "tools/book_rtf.h"

namespace tarnwell::test {

namespace fs = std::filesystem;

// The short book of the export tests, as the book file the window opens.
std::string ShortBook() {
  // When BuildBookRtf gives no RTF, value_or hands the fixture an empty book, so the later checks
  // on its text and chapters fail instead of the fixture throwing.
  return BuildBookRtf(TARNWELL_SHORT_BOOK_SOURCE).rtf.value_or("");
}

class AudioBookExportTest : public QObject {
  Q_OBJECT

 private:
  // The exporter is looked up as a child object of the window. A missing one ends the whole run
  // with qFatal, because a function that returns a reference cannot use QVERIFY, which needs a
  // void return.
  static AudioBookExporter& Exporter(TfTarnwellMain& window) {
    auto* exporter = window.findChild<AudioBookExporter*>();
    if (exporter == nullptr) qFatal("the window has no audio-book exporter");
    return *exporter;
  }

  // Chooses "Export Audio Book…" in the view's context menu and saves as
  // `file`; `offered` gets the file name the dialog offered.
  static void ExportTo(TfTarnwellMain& window, const fs::path& file, QString* offered = nullptr) {
    AudioBookExporter& exporter = Exporter(window);
    // The menu is built as if opened at view point (10, 10). The unique_ptr deletes it when the
    // helper returns, after its action has run.
    std::unique_ptr<QMenu> menu(BuildViewContextMenu(*window.riched, exporter, {10, 10}));
    // The export entry is expected to be the menu's last action, and the next line checks that by
    // its text.
    QAction* action = menu->actions().last();
    QCOMPARE(action->text(), QString::fromUtf8(kExportAudioBookAction));
    action->trigger();
    QFileDialog* dialog = exporter.saveDialog();
    QVERIFY(dialog != nullptr && dialog->isVisible());
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // value(0) gives an empty QString when the dialog lists no file, so `offered` becomes empty
    // rather than reading out of range.
    if (offered != nullptr) *offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    dialog->selectFile(QString::fromStdString(file.string()));
    // The accept() reached through the QDialog pointer is what the Save button triggers, so the
    // exporter reacts as it would to a real save.
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    // A non-modal progress dialog leaves the window usable, which
    // exportsTheBookWhileTheWindowReadsOn depends on when it clicks Read mid-export.
    QVERIFY(exporter.IsRunning());
    QVERIFY(exporter.progressDialog() != nullptr && exporter.progressDialog()->isVisible());
    QVERIFY(!exporter.progressDialog()->isModal());
  }

 private slots:
  void theMenuKeepsTheViewsOwnEntries() {
    ReaderFixture reader("Some text.\r\n");
    std::unique_ptr<QMenu> menu(
        BuildViewContextMenu(*reader.window->riched, Exporter(*reader.window), {5, 5}));
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    QVERIFY2(texts.join('|').contains(QStringLiteral("Copy")), qPrintable(texts.join('|')));
    QVERIFY2(texts.join('|').contains(QStringLiteral("Select All")), qPrintable(texts.join('|')));
    QCOMPARE(texts.last(), QString::fromUtf8(kExportAudioBookAction));
    // CustomContextMenu is the view's setting; the checks above show the menu still holds the
    // view's own entries.
    QCOMPARE(reader.window->riched->contextMenuPolicy(), Qt::CustomContextMenu);
  }

  // The shown book is exported while the window reads on; the end is shown.
  void exportsTheBookWhileTheWindowReadsOn() {
    ReaderFixture reader(ShortBook());
    TfTarnwellMain& window = *reader.window;
    AudioBookExporter& exporter = Exporter(window);
    // Each emission of finished is recorded with its arguments. finished.first().first() is the
    // first argument of the first emission, read as a bool that is true after a completed export
    // and false after Cancel.
    QSignalSpy finished(&exporter, &AudioBookExporter::finished);
    const fs::path file = reader.folder.Path("exported.opus");
    ExportTo(window, file);

    window.btnRead->click();  // the recording engine speaks at once
    // The export must still be running here, or the reading only began after the export had ended.
    QVERIFY2(exporter.IsRunning(), "the reading had to wait for the export");
    QVERIFY(!reader.log->IndexesHolding("carried him home at last").empty());

    // The timeout is in milliseconds: up to two minutes for the child process to finish.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
    QCOMPARE(finished.first().first().toBool(), true);
    // The box can appear after finished is emitted, so this waits for it rather than checking
    // once.
    QTRY_VERIFY(!reader.boxes.boxes().empty());
    QCOMPARE(reader.boxes.boxes().back().title, QStringLiteral("Export Audio Book"));
    QVERIFY2(reader.boxes.boxes().back().text.contains(QString::fromStdString(file.string())),
             qPrintable(reader.boxes.boxes().back().text));
    QVERIFY(exporter.progressDialog() == nullptr);
    // Without the Opus tools, only the signal, the box and the closed dialog are checked.
    if (HaveOpusTools()) {
      const OpusInfo info = InspectOpus(file);
      QVERIFY2(info.valid, info.report.c_str());
      QCOMPARE(CommentValue(info, "CHAPTER003NAME"), std::string("Chapter III"));
    }
  }

  // A book the listener opened is exported, not the reader's own: named,
  // tagged and cut into chapters by its own title, author and contents.
  void exportsTheListenersBookByItsOwnContents() {
    ReaderFixture reader(ShortBook());
    TfTarnwellMain& window = *reader.window;
    const fs::path lantern = reader.folder.Path("lantern.epub");
    WriteFile(lantern, LanternKeeperEpub());
    window.OpenBook(lantern);
    AudioBookExporter& exporter = Exporter(window);
    QSignalSpy finished(&exporter, &AudioBookExporter::finished);
    const fs::path file = reader.folder.Path("lantern.opus");
    QString offered;
    ExportTo(window, file, &offered);
    // The offered name is the opened book's title plus ".opus", not the reader's own book name.
    QCOMPARE(offered, QStringLiteral("The Lantern Keeper.opus"));

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
    QVERIFY2(finished.first().first().toBool(), qPrintable(reader.boxes.Texts().join('\n')));
    QVERIFY(fs::file_size(file) > 0);
    if (HaveOpusTools()) {
      const OpusInfo info = InspectOpus(file);
      QVERIFY2(info.valid, info.report.c_str());
      QCOMPARE(CommentValue(info, "TITLE"), std::string("The Lantern Keeper"));
      QCOMPARE(CommentValue(info, "ARTIST"), std::string("Ada Quill"));
      QCOMPARE(CommentValue(info, "CHAPTER000NAME"), std::string("Part One"));
      QCOMPARE(CommentValue(info, "CHAPTER001NAME"), std::string("The Storm"));
      QCOMPARE(CommentValue(info, "CHAPTER002NAME"), std::string("Part Two"));
      // An empty CHAPTER003NAME shows there is no fourth chapter mark, since the book has only the
      // three headings above.
      QCOMPARE(CommentValue(info, "CHAPTER003NAME"), std::string());
    }
  }

  void cancelEndsTheExportAndLeavesNoFile() {
    ReaderFixture reader(ShortBook());
    AudioBookExporter& exporter = Exporter(*reader.window);
    QSignalSpy finished(&exporter, &AudioBookExporter::finished);
    // The folder's names are listed before the export starts, so the check at the end compares
    // against the folder as it was.
    const auto before = fs::directory_iterator(reader.folder.Path("."));
    std::vector<std::string> namesBefore;
    for (const auto& entry : before) namesBefore.push_back(entry.path().filename().string());
    ExportTo(*reader.window, reader.folder.Path("cancelled.opus"));

    // Waiting until progress is above zero means Cancel stops a child process that is really
    // working, not one still starting.
    QTRY_VERIFY_WITH_TIMEOUT(exporter.progressDialog()->value() > 0, 60000);
    QVERIFY(exporter.IsRunning());
    // The first QPushButton found in the progress dialog is taken as its Cancel button.
    auto* cancel = exporter.progressDialog()->findChild<QPushButton*>();
    QVERIFY(cancel != nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY2(reader.boxes.boxes().empty(), "a cancel needs no box");

    std::vector<std::string> namesAfter;
    for (const auto& entry : fs::directory_iterator(reader.folder.Path(".")))
      namesAfter.push_back(entry.path().filename().string());
    // Both lists are sorted because directory_iterator's order is unspecified. Equal lists mean no
    // partial .opus or other file was left behind.
    std::sort(namesBefore.begin(), namesBefore.end());
    std::sort(namesAfter.begin(), namesAfter.end());
    QCOMPARE(namesAfter, namesBefore);
  }
};

}  // namespace tarnwell::test

// QTEST_MAIN creates the application and runs each private slot as a test. The .moc include
// supplies the meta-object code that Q_OBJECT needs in a .cpp file.
QTEST_MAIN(tarnwell::test::AudioBookExportTest)
#include "audio_book_export_test.moc"
