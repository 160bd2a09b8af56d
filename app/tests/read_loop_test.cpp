// The read loop driven through the real window: where a reading starts, what
// it speaks, and how clicks that arrive between sentences change it.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <chrono>

#include "app/tests/window_fixture.h"
#include "platform/ini_file.h"
#include "speech/reading_pauses.h"

namespace tarnwell::test {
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

// Shows the window and makes it the active one, so that its accelerators work.
void ShowActive(TfTarnwellMain& window) {
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Posts an Alt+key press to the window, as a user's key reaches it.
void PostKey(TfTarnwellMain& window, Qt::Key key) {
  Post([&window, key] { QTest::keyClick(&window, key, Qt::AltModifier); });
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// When a widget was painted, in milliseconds of a clock.
class PaintClock : public QObject {
 public:
  explicit PaintClock(QWidget* widget) { widget->installEventFilter(this); }
  void Start(const QElapsedTimer& clock) { clock_ = &clock; }
  bool AnyBetween(qint64 from, qint64 to) const {
    return std::any_of(times_.begin(), times_.end(), [&](qint64 t) { return t >= from && t < to; });
  }
  QString Describe() const {
    QStringList list;
    for (qint64 t : times_) list.append(QString::number(t));
    return "painted at " + list.join(", ") + " ms";
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && clock_ != nullptr) times_.push_back(clock_->elapsed());
    return false;
  }

 private:
  const QElapsedTimer* clock_ = nullptr;
  std::vector<qint64> times_;
};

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
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("spoken");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("nextReadStartsWith");
    // Handled before the second sentence is split off: it is still spoken.
    QTest::newRow("before a sentence")
        << 1 << "click" << QStringList{"Alpha one", "Alpha two"} << "Alpha one"
        << "Beta one";
    // The accelerator acts where its key is handled, exactly like the click.
    QTest::newRow("Alt+S before a sentence")
        << 1 << "Alt+S" << QStringList{"Alpha one", "Alpha two"} << "Alpha one"
        << "Beta one";
    // A click posted by an event handled at that point waits for the next pump
    // point, after the second sentence is wrapped, where no stop test follows.
    QTest::newRow("after a sentence is wrapped")
        << 1 << "posted click" << QStringList{"Alpha one", "Alpha two"} << "Alpha one"
        << "Beta one";
    // During the paragraph's last sentence: the next paragraph is fetched and
    // selected but not spoken.
    QTest::newRow("before a paragraph")
        << 3 << "click" << QStringList{"Alpha one", "Alpha two", "Alpha three"} << "Beta one"
        << "Gamma ends";
  }

  void stopTakesEffectAtTheNextStopTest() {
    QFETCH(int, stopWhileSpeaking);
    QFETCH(QString, press);
    QFETCH(QStringList, spoken);
    QFETCH(QString, selected);
    QFETCH(QString, nextReadStartsWith);
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    if (press == "Alt+S") ShowActive(window);
    // Each sentence takes a while: less than a button's animated press, so a
    // key acting when the animation ends would stop a sentence too late.
    reader.log->speakingTime = std::chrono::milliseconds(40);
    reader.log->whileSpeaking = [&](int number) {
      if (number != stopWhileSpeaking) return;
      if (press == "posted click") {
        Post([&] { PostClick(window.btnStop); });
      } else if (press == "Alt+S") {
        PostKey(window, Qt::Key_S);
      } else {
        PostClick(window.btnStop);
      }
    };

    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log), spoken);
    QCOMPARE(SelectedParagraph(window), selected);
    QVERIFY(window.FStopRequested);

    reader.log->whileSpeaking = nullptr;
    reader.log->speakingTime = {};
    reader.log->utterances.clear();
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log).value(0), nextReadStartsWith);
  }

  // The pause before each utterance is the reading's own: none when a reading
  // starts, also after a Stop in the middle of a paragraph.
  void eachReadingStartsAtOnceAndPausesByItsBreaks() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    reader.log->whileSpeaking = [&](int number) {
      if (number == 1) PostClick(window.btnStop);
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    reader.log->whileSpeaking = nullptr;
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log),
             QStringList({"Alpha one", "Alpha two", "Beta one", "Gamma ends"}));
    QCOMPARE(reader.log->pausesBeforeMs,
             (std::vector<int>{0, BoundaryGapMs(UtteranceBoundary::kSentence), 0,
                               BoundaryGapMs(UtteranceBoundary::kParagraph)}));
  }

  void setBookmarkActsBeforeTheNextSentence_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("clicked") << false;
    QTest::newRow("Alt+B") << true;
  }

  void setBookmarkActsBeforeTheNextSentence() {
    QFETCH(bool, byKey);
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    reader.log->speakingTime = std::chrono::milliseconds(150);
    bool savedBySecondSentence = false;
    reader.log->whileSpeaking = [&](int number) {
      if (number == 1) byKey ? PostKey(window, Qt::Key_B) : PostClick(window.btnSetBookmark);
      if (number == 2) {
        savedBySecondSentence = reader.folder.SettingsText().find("Cursor=") != std::string::npos;
      }
      if (number == 3) PostClick(window.btnStop);
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QVERIFY(savedBySecondSentence);
  }

  // The end of the text ends the last paragraph as a line break would.
  void theLastParagraphIsReadWithOrWithoutALineBreak_data() {
    QTest::addColumn<QByteArray>("book");
    QTest::newRow("rich text, paragraph mark at the end")
        << QByteArray("{\\rtf1\\ansi First.\\par Last paragraph\\par}");
    QTest::newRow("rich text, no paragraph mark at the end")
        << QByteArray("{\\rtf1\\ansi First.\\par Last paragraph}");
    QTest::newRow("plain text, no line break at the end") << QByteArray("First.\r\nLast paragraph");
  }

  void theLastParagraphIsReadWithOrWithoutALineBreak() {
    QFETCH(QByteArray, book);
    ReaderFixture reader(book.toStdString());
    TfTarnwellMain& window = *reader.window;
    // With no closing words in it, the reading waits at the end for Stop;
    // when the last paragraph is never read, Stop comes late instead.
    reader.log->whileSpeaking = [&](int number) {
      if (number == 2) PostClick(window.btnStop);
    };
    QTimer::singleShot(10000, window.btnStop, [&window] { window.btnStop->click(); });
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(reader.log->Sentences({"First.", "Last paragraph"}),
             (std::vector<std::string>{"First.", "Last paragraph"}));
    QVERIFY(window.riched->SelectedText().startsWith("Last paragraph"));
    QVERIFY(reader.boxes.boxes().empty());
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
    QTest::newRow("caret after a last paragraph without a line break")
        << QByteArray("{\\rtf1\\ansi First.\\par Last paragraph}") << true;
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

  void nothingToReadSleepsUntilAnEvent() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    window.riched->SetSelection(window.riched->TextLength(), 0);
    double processorSeconds = -1;
    QTimer::singleShot(100, [&] {
      const double start = ProcessorSeconds();
      QTimer::singleShot(1000, [&, start] {
        processorSeconds = ProcessorSeconds() - start;
        QTest::mouseClick(window.btnStop, Qt::LeftButton);
      });
    });
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    qInfo("processor time over one second of waiting: %.3f s", processorSeconds);
    QVERIFY(processorSeconds >= 0);
    QVERIFY(processorSeconds < 0.1);
  }

  void aCloseWithNothingLeftToReadClosesAtOnce() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.riched->SetSelection(window.riched->TextLength(), 0);
    QTimer::singleShot(50, &window, &QWidget::close);
    QTest::mouseClick(window.btnRead, Qt::LeftButton);  // returns when the reading ends
    QVERIFY(!window.FStopRequested);
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(reader.log->utterances.empty());
  }

  void theWindowPaintsWhileASentenceIsSpoken() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintClock paints(window.riched->Viewport());
    QElapsedTimer clock;
    clock.start();
    qint64 sentenceBegan = -1;
    reader.log->speakingTime = std::chrono::milliseconds(400);
    reader.log->whileSpeaking = [&](int number) {
      if (number != 1) return;
      sentenceBegan = clock.elapsed();
      window.riched->Viewport()->update();  // as an expose would
    };
    paints.Start(clock);
    PlaceCaret(window, "Gamma");
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QVERIFY(sentenceBegan >= 0);
    // Speak cannot return before 400 ms after the sentence began.
    QVERIFY2(paints.AnyBetween(sentenceBegan, sentenceBegan + 350), qPrintable(paints.Describe()));
  }

  void theSentenceBeingSpokenIsTinted() {
    ReaderFixture reader(
        "Mr. Brown left at 9 a.m. and came back. Dr. Lee stayed.\r\n"
        "They walked him home at last.\r\n");
    TfTarnwellMain& window = *reader.window;
    QStringList tinted;
    QStringList selected;
    reader.log->whileSpeaking = [&](int) {
      const auto [start, length] = window.riched->SpokenRange();
      tinted.append(window.riched->PlainText().mid(start, length));
      selected.append(window.riched->SelectedText());
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(tinted, QStringList({"Mr. Brown left at 9 a.m. and came back.", "Dr. Lee stayed.",
                                  "They walked him home at last."}));
    // The selection stays on the whole paragraph meanwhile.
    const QString first = "Mr. Brown left at 9 a.m. and came back. Dr. Lee stayed.\r\n";
    QCOMPARE(selected, QStringList({first, first, "They walked him home at last.\r\n"}));
    QCOMPARE(window.riched->SpokenRange(), std::make_pair(-1, 0));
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
    // The inner reading starts at once; the outer one goes on from its own sentence.
    const int sentence = BoundaryGapMs(UtteranceBoundary::kSentence);
    QCOMPARE(
        reader.log->pausesBeforeMs,
        (std::vector<int>{0, 0, BoundaryGapMs(UtteranceBoundary::kParagraph), sentence, sentence}));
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

  // A close asked for during a reading ends it where the close is met, as
  // Stop would but without a further sentence, nested readings too; then the
  // window closes, and the close saves the place where the reading stood.
  void aCloseDuringAReadingEndsItThereAndCloses_data() {
    QTest::addColumn<QString>("close");
    QTest::addColumn<QStringList>("spoken");
    QTest::addColumn<QString>("savedFrom");  // the paragraph whose start is the bookmark
    // Clicks and keys wait for the next pump point, before "Alpha two".
    QTest::newRow("Close button") << "click" << QStringList{"Alpha one"} << "Alpha one";
    QTest::newRow("Alt+C") << "Alt+C" << QStringList{"Alpha one"} << "Alpha one";
    // The window's close box reaches it while the sentence is spoken; the
    // sentence ends, nothing more is read.
    QTest::newRow("close box") << "close box" << QStringList{"Alpha one"} << "Alpha one";
    // Read during the first sentence nests a reading from "Beta one"; the
    // close during it ends both.
    QTest::newRow("during a nested reading")
        << "nested" << QStringList{"Alpha one", "Beta one"} << "Beta one";
  }

  void aCloseDuringAReadingEndsItThereAndCloses() {
    QFETCH(QString, close);
    QFETCH(QStringList, spoken);
    QFETCH(QString, savedFrom);
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    reader.log->speakingTime = std::chrono::milliseconds(20);
    QString caption;
    reader.log->whileSpeaking = [&](int number) {
      if (close == "nested" && number == 1) PostClick(window.btnRead);
      if (number != (close == "nested" ? 2 : 1)) return;
      if (close == "Alt+C") {
        PostKey(window, Qt::Key_C);
      } else if (close == "close box") {
        Post([&] {
          window.close();
          caption = window.windowTitle();
        });
      } else {
        PostClick(window.btnClose);
      }
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);  // returns when the reading ends
    QCOMPARE(Spoken(*reader.log), spoken);
    QVERIFY(!window.IsReading());
    QTRY_VERIFY(!window.isVisible());
    if (close == "close box") QVERIFY(caption.endsWith("(closes when the reading ends)"));
    QVERIFY(reader.boxes.boxes().empty());

    const int paragraphStart = PositionOf(window, savedFrom);
    reader.window.reset();  // as the program ends once its window has closed
    QCOMPARE(IniFile(reader.folder.SettingsFile()).ReadInteger("Bookmarks", "Cursor", -1),
             paragraphStart);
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

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::ReadLoopTest)
#include "read_loop_test.moc"
