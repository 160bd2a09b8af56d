// The read loop driven through the real window: where a reading starts, what
// it speaks, and how clicks that arrive between sentences change it.
#include <QTest>

#include "ini_file.h"
#include "window_fixture.h"

namespace tarnwell::testing {
namespace {

// Three paragraphs with a blank line before the last; the last holds the
// book's closing words and a sentence after them.
constexpr char kBook[] =
    "Alpha one. Alpha two. Alpha three.\r\n"
    "Beta one.\r\n"
    "\r\n"
    "Gamma ends here and they walked him home at last. Omega never.\r\n";

const std::vector<std::string> kSentences = {"Alpha one", "Alpha two",  "Alpha three",
                                             "Beta one",  "Gamma ends", "Omega never"};

QStringList Spoken(const SpeechLog& log) {
  QStringList spoken;
  for (const std::string& sentence : log.Sentences(kSentences))
    spoken.append(QString::fromStdString(sentence));
  return spoken;
}

void PlaceCaret(TfTarnwellMain& window, const char* before) {
  window.riched->SetSelection(PositionOf(window, QString::fromLatin1(before)), 0);
}

// The paragraph selected in the view, as the words it starts with.
QString SelectedParagraph(const TfTarnwellMain& window) {
  return window.riched->SelectedText().section(QChar('.'), 0, 0);
}

}  // namespace

class ReadLoopTest : public QObject {
  Q_OBJECT

 private slots:
  void readsFromTheCaretToTheClosingWords() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    PlaceCaret(window, "Alpha two");
    window.FVoiceIndex = 9;
    std::vector<int> voiceIndexes;
    bool everyButtonEnabled = true;
    reader.log->whileSpeaking = [&](int) {
      voiceIndexes.push_back(window.FVoiceIndex);
      for (QPushButton* button : window.findChildren<QPushButton*>()) {
        everyButtonEnabled = everyButtonEnabled && button->isEnabled();
      }
    };

    QTest::mouseClick(window.btnRead, Qt::LeftButton);

    // The blank line is skipped; nothing after the closing words is spoken.
    QCOMPARE(Spoken(*reader.log),
             QStringList({"Alpha two", "Alpha three", "Beta one", "Gamma ends"}));
    QCOMPARE(reader.log->flags, std::vector<std::uint32_t>(4, kSpeakIsXml));
    QCOMPARE(voiceIndexes, std::vector<int>(4, 0));
    QVERIFY(everyButtonEnabled);
    // The last paragraph read stays selected, from its start through its line feed.
    QCOMPARE(window.riched->SelStart(), PositionOf(window, "Gamma"));
    QVERIFY(window.riched->SelectedText().endsWith("at last. Omega never.\r\n"));
    QVERIFY(reader.boxes.boxes().empty());
  }

  void readsTheSentencesOfAParagraphWholeAfterAbbreviations() {
    ReaderFixture reader(
        "Mr. Brown left at 9 a.m. with Dr. Lee\r\nthey walked him home at last.\r\n");
    QTest::mouseClick(reader.window->btnRead, Qt::LeftButton);
    QCOMPARE(reader.log->utterances.size(), std::size_t{2});
    const std::string& first = reader.log->utterances.front();
    QVERIFY(first.find("Mister Brown left at 9 AM") != std::string::npos);
    QVERIFY(first.find("with Doctor Lee") != std::string::npos);
  }

  void aChapterHeadingSetsTheChapter() {
    ReaderFixture reader("CHAPTER VII\r\nthey walked him home at last.\r\n");
    QTest::mouseClick(reader.window->btnRead, Qt::LeftButton);
    QCOMPARE(reader.window->FChapter, 7);
    QVERIFY(reader.log->utterances.front().find("Chapter Seven") != std::string::npos);
  }

  void stopTakesEffectAtTheNextStopTest_data() {
    QTest::addColumn<int>("stopWhileSpeaking");
    QTest::addColumn<bool>("clickPostedByAnEvent");
    QTest::addColumn<QStringList>("spoken");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("nextReadStartsWith");
    // Handled before the second sentence is split off: it is still spoken.
    QTest::newRow("before a sentence")
        << 1 << false << QStringList{"Alpha one", "Alpha two"} << "Alpha one"
        << "Beta one";
    // A click posted by an event handled at that point waits for the next pump
    // point, after the second sentence is wrapped, where no stop test follows.
    QTest::newRow("after a sentence is wrapped")
        << 1 << true << QStringList{"Alpha one", "Alpha two"} << "Alpha one"
        << "Beta one";
    // During the paragraph's last sentence: the next paragraph is fetched and
    // selected but not spoken.
    QTest::newRow("before a paragraph")
        << 3 << false << QStringList{"Alpha one", "Alpha two", "Alpha three"} << "Beta one"
        << "Gamma ends";
  }

  void stopTakesEffectAtTheNextStopTest() {
    QFETCH(int, stopWhileSpeaking);
    QFETCH(bool, clickPostedByAnEvent);
    QFETCH(QStringList, spoken);
    QFETCH(QString, selected);
    QFETCH(QString, nextReadStartsWith);
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    reader.log->whileSpeaking = [&](int number) {
      if (number != stopWhileSpeaking) return;
      if (clickPostedByAnEvent) {
        Post([&] { PostClick(window.btnStop); });
      } else {
        PostClick(window.btnStop);
      }
    };

    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log), spoken);
    QCOMPARE(SelectedParagraph(window), selected);
    QVERIFY(window.FStopRequested);

    reader.log->whileSpeaking = nullptr;
    reader.log->utterances.clear();
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log).value(0), nextReadStartsWith);
  }

  void aStopClickedBetweenReadingsIsForgotten() {
    ReaderFixture reader(kBook);
    PlaceCaret(*reader.window, "Gamma");
    QTest::mouseClick(reader.window->btnStop, Qt::LeftButton);
    QTest::mouseClick(reader.window->btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log), QStringList{"Gamma ends"});
  }

  void nothingToReadKeepsTheWindowRespondingUntilStop_data() {
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<bool>("caretAtEnd");
    QTest::newRow("empty view") << QByteArray() << false;
    QTest::newRow("caret after the last line break") << QByteArray(kBook) << true;
  }

  void nothingToReadKeepsTheWindowRespondingUntilStop() {
    QFETCH(QByteArray, book);
    QFETCH(bool, caretAtEnd);
    ReaderFixture reader(book.toStdString());
    TfTarnwellMain& window = *reader.window;
    if (caretAtEnd) window.riched->SetSelection(window.riched->TextLength(), 0);
    int fontClicksHandled = 0;
    QTimer::singleShot(20, [&] {
      QTest::mouseClick(window.btnIncreaseFont, Qt::LeftButton);
      fontClicksHandled = window.riched->FontPointSize();
      QTest::mouseClick(window.btnStop, Qt::LeftButton);
    });
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QVERIFY(reader.log->utterances.empty());
    QCOMPARE(fontClicksHandled, 16);
  }

  void aReadClickDuringAReadingRunsANestedReading() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    reader.log->whileSpeaking = [&](int number) {
      if (number == 1) PostClick(window.btnRead);
      // Back in the outer reading, which then finds nothing after the inner one's
      // last paragraph: Stop ends it.
      if (number == 5) PostClick(window.btnStop);
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log),
             QStringList({"Alpha one", "Beta one", "Gamma ends", "Alpha two", "Alpha three"}));
  }

  void goToBookmarkDuringAReadingMovesTheNextParagraph() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    IniFile(reader.folder.SettingsFile())
        .WriteInteger("Bookmarks", "Cursor", PositionOf(window, "Gamma"));
    reader.log->whileSpeaking = [&](int number) {
      if (number == 1) PostClick(window.btnGoToBookmark);
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    // The paragraph in hand is finished first; Beta is skipped.
    QCOMPARE(Spoken(*reader.log),
             QStringList({"Alpha one", "Alpha two", "Alpha three", "Gamma ends"}));
  }

  void setBookmarkDuringAReadingSavesWhereTheParagraphBegan() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    PlaceCaret(window, "Alpha two");
    reader.log->whileSpeaking = [&](int number) {
      if (number == 1) PostClick(window.btnSetBookmark);
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(IniFile(reader.folder.SettingsFile()).ReadInteger("Bookmarks", "Cursor", -1),
             PositionOf(window, "Alpha two"));
  }

  void aCloseDuringAReadingWaitsForItsEnd() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::vector<bool> visibleWhileSpeaking;
    reader.log->whileSpeaking = [&](int number) {
      visibleWhileSpeaking.push_back(window.isVisible());
      if (number == 1) PostClick(window.btnClose);
      if (number == 2) PostClick(window.btnRead);  // a nested reading holds the close too
      if (number == 5) PostClick(window.btnStop);  // the outer reading has nothing left
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log),
             QStringList({"Alpha one", "Alpha two", "Beta one", "Gamma ends", "Alpha three"}));
    QCOMPARE(visibleWhileSpeaking, std::vector<bool>(5, true));
    QTRY_VERIFY(!window.isVisible());
  }

  void aSpeechErrorEndsTheReadingAndShowsTheBox() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    reader.log->failure = "Cannot initialize the audio device";
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(reader.boxes.Texts(), QStringList{"Cannot initialize the audio device."});
    QCOMPARE(reader.boxes.boxes().front().title, QCoreApplication::applicationName());
    QCOMPARE(SelectedParagraph(window), QString("Alpha one"));

    reader.log->failure.clear();
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log), QStringList({"Beta one", "Gamma ends"}));
  }
};

}  // namespace tarnwell::testing

QTEST_MAIN(tarnwell::testing::ReadLoopTest)
#include "read_loop_test.moc"
