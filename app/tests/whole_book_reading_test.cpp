// The window reads a book exactly as the reading pipeline reads the book's
// plain text on its own: same text in the view, same utterances in order,
// with the same pauses between them.
#include <QElapsedTimer>
#include <QTest>
#include <fstream>
#include <sstream>

#include "app/cp1252_qstring.h"
#include "app/tests/window_fixture.h"
#include "platform/book_file.h"
#include "reading/view_reading.h"
#include "speech/reading_pauses.h"
#include "testing/file_contents.h"

namespace tarnwell::test {
namespace {

// Formatting, a forced line break, a tab, blank paragraphs, code page 1252
// characters, a chapter heading and text after the closing words.
constexpr char kFixtureBook[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24\n"
    "{\\qc\\b CHAPTER III\\par}\\par\n"
    "Mr. Crane rowed on.\\line He said, \"Wait\\'85 there.\" Then {\\i nothing} happened.\\par\n"
    "\\tab Dr. Lee's caf\\'e9 \\endash  a tin roof\\emdash stood empty. It rained.\\par\n"
    "\\par\n"
    "At last they walked him home at last. Omitted words.\\par\n"
    "Never reached.\\par}";

using test::ReadFile;

}  // namespace

class WholeBookReadingTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowSpeaksWhatThePipelineReads_data() {
    QTest::addColumn<QString>("bookFile");  // empty: the fixture above
    QTest::newRow("fixture") << QString();
    QTest::newRow("the novel") << QString(TARNWELL_NOVEL_FILE);
  }

  void theWindowSpeaksWhatThePipelineReads() {
    QFETCH(QString, bookFile);
    std::string book = kFixtureBook;
    if (!bookFile.isEmpty()) {
      if (!std::filesystem::exists(bookFile.toStdString())) QSKIP("the novel is not in the tree");
      book = ReadFile(bookFile.toStdString());
    }
    ReaderFixture reader(book);
    TfTarnwellMain& window = *reader.window;

    const RichDocument document = LoadBook(reader.folder.Path(kReaderBookFileName)).document;
    const std::string plainText = PlainText(document);
    QCOMPARE(FromCp1252(plainText), window.riched->PlainText());

    std::vector<Utterance> expected;
    const bool endsWithClosingWords = ReadViewText(
        plainText, FullPronunciationTable(), [&](const Utterance& u) { expected.push_back(u); });
    QVERIFY(!expected.empty());
    // Where the window tints each sentence while it is spoken.
    std::vector<std::pair<int, int>> tinted;
    reader.log->whileSpeaking = [&](int number) {
      tinted.push_back(window.riched->SpokenRange());
      // Without the closing words the reading would wait at the end for Stop.
      if (!endsWithClosingWords && number == static_cast<int>(expected.size())) {
        PostClick(window.btnStop);
      }
    };

    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    qInfo("%zu utterances in %lld ms", expected.size(), timer.elapsed());

    QVERIFY(reader.boxes.boxes().empty());
    QCOMPARE(reader.log->utterances.size(), expected.size());
    QCOMPARE(tinted.size(), expected.size());
    ReadingPauses pauses;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QCOMPARE(reader.log->utterances[i], expected[i].markup);
      QCOMPARE(reader.log->pausesBeforeMs[i],
               pauses.Before(expected[i].boundary, expected[i].markup));
      const SourceSpan place = expected[i].place;
      QCOMPARE(tinted[i], std::make_pair(static_cast<int>(place.begin),
                                         static_cast<int>(place.end - place.begin)));
    }
    QCOMPARE(window.FChapter, expected.back().chapter);
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::WholeBookReadingTest)
#include "whole_book_reading_test.moc"
