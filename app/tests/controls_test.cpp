// The listener's controls through the real window with the recording engine:
// pause and resume, skipping by sentence, paragraph and chapter, the status
// line, the sleep timer, going back to where the last close stopped, the font
// keys and the export's folder.
#include <QFileDialog>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>

#include "app/audio_book_exporter.h"
#include "app/reading_session.h"
#include "app/tests/window_fixture.h"
#include "platform/ini_file.h"
#include "testing/file_contents.h"
#include "testing/scoped_environment.h"
#include "testing/test_folder.h"

namespace tarnwell::test {
namespace {

constexpr char kBook[] =
    "CHAPTER I\r\n"
    "Alpha one. Alpha two. Alpha three.\r\n"
    "Beta one. Beta two.\r\n"
    "CHAPTER II\r\n"
    "Gamma one. Gamma two.\r\n"
    "CHAPTER III\r\n"
    "Delta one, and they walked him home at last.\r\n";

const std::vector<std::string> kSentences = {
    "Chapter One", "Alpha one", "Alpha two", "Alpha three",   "Beta one", "Beta two",
    "Chapter Two", "Gamma one", "Gamma two", "Chapter Three", "Delta one"};

QStringList Spoken(const SpeechLog& log) {
  QStringList spoken;
  for (const std::string& sentence : log.Sentences(kSentences))
    spoken.append(QString::fromStdString(sentence));
  return spoken;
}

int At(const TfTarnwellMain& window, const char* words) {
  return PositionOf(window, QString::fromLatin1(words));
}

void ShowActive(TfTarnwellMain& window) {
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

// A key as the user presses it, to the window that has the focus.
void Press(TfTarnwellMain& window, QKeyCombination key) {
  QTest::keyClick(&window, key.key(), key.keyboardModifiers());
}

QString Tinted(const TfTarnwellMain& window) {
  const auto [start, length] = window.riched->SpokenRange();
  return window.riched->PlainText().mid(start, length);
}

// The minutes the status line gives for the chapter and for the book.
std::pair<int, int> MinutesLeft(const QString& status) {
  const QRegularExpression left(
      QStringLiteral("(\\d+) min left in the chapter.*· (\\d+) min left"));
  const QRegularExpressionMatch match = left.match(status);
  if (!match.hasMatch()) return {-1, -1};
  return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// A book of two chapters of plain sentences, `words` words in each chapter.
std::string LongBook(int words) {
  std::string book;
  for (const char* heading : {"CHAPTER I\r\n", "CHAPTER II\r\n"}) {
    book += heading;
    for (int sentence = 0; sentence < words / 10; ++sentence) {
      book += "The boat went down the river to the mill and back. ";
      if (sentence % 5 == 4) book += "\r\n";
    }
    book += "\r\n";
  }
  return book + "And they walked him home at last.\r\n";
}

}  // namespace

class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  // Ctrl+Space during a sentence cuts it short at once; Ctrl+Space again
  // speaks it from its start, in the same paragraph, and the reading goes on.
  void pauseCutsTheSentenceShortAndResumeSpeaksItAgain() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    window.riched->SetSelection(At(window, "Alpha one"), 0);
    struct Seen {
      bool paused = false;
      QString tinted;
      QString selected;
      QString status;
    } seen;
    QElapsedTimer clock;
    qint64 cutShortAfterMs = -1;
    reader.log->whileSpeaking = [&](int number) {
      reader.log->speakingTime = std::chrono::milliseconds(number == 2 ? 5000 : 0);
      if (number != 2) return;
      QTimer::singleShot(50, &window, [&] {
        clock.start();
        Press(window, Qt::CTRL | Qt::Key_Space);
      });
      QTimer::singleShot(400, &window, [&] {
        seen = {window.IsPaused(), Tinted(window), window.riched->SelectedText(),
                window.statusLine->Status()};
        Press(window, Qt::CTRL | Qt::Key_Space);
      });
    };
    QObject::connect(&window, &TfTarnwellMain::PauseChanged, &window, [&](bool paused) {
      if (paused && cutShortAfterMs < 0) cutShortAfterMs = clock.elapsed();
    });

    QTest::mouseClick(window.btnRead, Qt::LeftButton);

    QVERIFY(seen.paused);
    QCOMPARE(seen.tinted, QString("Alpha two."));
    QCOMPARE(seen.selected, QString("Alpha one. Alpha two. Alpha three.\r\n"));
    QVERIFY2(seen.status.startsWith("Paused · Chapter 1 of 3"), qPrintable(seen.status));
    QCOMPARE(reader.log->cutShort, std::vector<int>{2});
    QVERIFY2(cutShortAfterMs >= 0 && cutShortAfterMs < 300,
             qPrintable(QString::number(cutShortAfterMs)));
    QCOMPARE(Spoken(*reader.log).mid(0, 5),
             QStringList({"Alpha one", "Alpha two", "Alpha two", "Alpha three", "Beta one"}));
    QCOMPARE(reader.log->utterances[2], reader.log->utterances[1]);
    QCOMPARE(reader.log->pausesBeforeMs[2], 0);  // resumed at once
    QVERIFY(!window.IsPaused());
    QVERIFY(reader.boxes.boxes().empty());
  }

  // Ctrl+Space twice in quick succession, both before the voice has fallen
  // silent: the sentence was cut short all the same, so it is said again
  // rather than passed over as heard.
  void aPauseUndoneAtOnceStillSaysTheSentenceAgain() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    window.riched->SetSelection(At(window, "Alpha one"), 0);
    reader.log->whileSpeaking = [&](int number) {
      reader.log->speakingTime = std::chrono::milliseconds(number == 2 ? 5000 : 0);
      if (number == 2) {
        Press(window, Qt::CTRL | Qt::Key_Space);
        Press(window, Qt::CTRL | Qt::Key_Space);
      }
      if (number == 5) PostClick(window.btnStop);
    };

    QTest::mouseClick(window.btnRead, Qt::LeftButton);

    QCOMPARE(reader.log->cutShort, std::vector<int>{2});
    QCOMPARE(Spoken(*reader.log).mid(0, 5),
             QStringList({"Alpha one", "Alpha two", "Alpha two", "Alpha three", "Beta one"}));
    QCOMPARE(reader.log->pausesBeforeMs.at(2), 0);  // at once, as a resume
    QVERIFY(!window.IsPaused());
    QVERIFY(reader.boxes.boxes().empty());
  }

  // Read on a paused reading goes on with it, as Ctrl+Space would: the
  // sentence cut short again from its start, then the rest of its paragraph;
  // no reading starts inside it after the paragraph.
  void readWhilePausedGoesOnWithThePausedSentence() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    window.riched->SetSelection(At(window, "Alpha one"), 0);
    bool pausedBeforeRead = false;
    bool pausedAfterRead = true;
    reader.log->whileSpeaking = [&](int number) {
      reader.log->speakingTime = std::chrono::milliseconds(number == 1 ? 5000 : 0);
      if (number == 1) {
        QTimer::singleShot(50, &window, [&] { Press(window, Qt::CTRL | Qt::Key_Space); });
        QTimer::singleShot(300, &window, [&] {
          pausedBeforeRead = window.IsPaused();
          QTest::mouseClick(window.btnRead, Qt::LeftButton);
          pausedAfterRead = window.IsPaused();
        });
      }
      if (number == 5) PostClick(window.btnStop);
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);  // returns when the reading ends
    QVERIFY(!window.IsReading());
    QVERIFY(pausedBeforeRead);
    QVERIFY(!pausedAfterRead);
    QCOMPARE(Spoken(*reader.log).mid(0, 5),
             QStringList({"Alpha one", "Alpha one", "Alpha two", "Alpha three", "Beta one"}));
    QCOMPARE(reader.log->cutShort, std::vector<int>{1});
    QCOMPARE(reader.log->pausesBeforeMs.at(1), 0);  // at once, as a resume
    QVERIFY(!window.statusLine->Status().contains("Paused"));
    QVERIFY(reader.boxes.boxes().empty());
  }

  // Stop and a close keep their designed behaviour on a paused reading: it
  // ends there, its paragraph selected.
  void aPausedReadingEndsAtStopOrClose_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("Stop") << "Stop";
    QTest::newRow("close") << "close";
  }

  void aPausedReadingEndsAtStopOrClose() {
    QFETCH(QString, end);
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    window.riched->SetSelection(At(window, "Beta one"), 0);
    reader.log->whileSpeaking = [&](int number) {
      if (number != 1) return;
      window.Pause();
      QTimer::singleShot(100, &window, [&] {
        end == "Stop" ? QTest::mouseClick(window.btnStop, Qt::LeftButton) : (void)window.close();
      });
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);  // returns when the reading ends
    QCOMPARE(Spoken(*reader.log), QStringList{"Beta one"});
    QVERIFY(!window.IsReading());
    QVERIFY(window.riched->SelectedText().startsWith("Beta one"));
    if (end == "close") QTRY_VERIFY(!window.isVisible());
  }

  void skipMovesBySentenceParagraphAndChapter_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("idleCaretTo");  // words the caret goes to when idle
    QTest::addColumn<QString>("readingGoesOnWith");
    const int ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("next sentence") << "Alpha two" << int(Qt::Key_Right) << ctrlAlt << "Alpha three"
                                   << "Alpha three";
    QTest::newRow("previous sentence") << "Alpha two" << int(Qt::Key_Left) << ctrlAlt << "Alpha one"
                                       << "Alpha one";
    QTest::newRow("next paragraph") << "Alpha two" << int(Qt::Key_Down) << ctrlAlt << "Beta one"
                                    << "Beta one";
    QTest::newRow("start of this paragraph")
        << "Alpha two" << int(Qt::Key_Up) << ctrlAlt << "Alpha one"
        << "Alpha one";
    QTest::newRow("next chapter") << "Alpha two" << int(Qt::Key_PageDown) << ctrl << "CHAPTER II"
                                  << "Chapter Two";
    QTest::newRow("start of this chapter")
        << "Alpha two" << int(Qt::Key_PageUp) << ctrl << "CHAPTER I"
        << "Chapter One";
    QTest::newRow("previous sentence over a heading")
        << "Gamma one" << int(Qt::Key_Left) << ctrlAlt << "CHAPTER II"
        << "Chapter Two";
  }

  void skipMovesBySentenceParagraphAndChapter() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, idleCaretTo);
    QFETCH(QString, readingGoesOnWith);
    const QKeyCombination press{Qt::KeyboardModifiers(modifiers), Qt::Key(key)};

    // Idle: the caret moves, and a Read starts there.
    {
      ReaderFixture reader(kBook);
      TfTarnwellMain& window = *reader.window;
      ShowActive(window);
      window.riched->SetSelection(PositionOf(window, from), 0);
      Press(window, press);
      QCOMPARE(window.riched->SelStart(), PositionOf(window, idleCaretTo));
      QCOMPARE(window.riched->SelLength(), 0);
      QVERIFY(reader.log->utterances.empty());
    }
    // While reading: the sentence being spoken is cut short and the reading
    // goes on from the new place at once.
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    window.riched->SetSelection(PositionOf(window, from), 0);
    reader.log->whileSpeaking = [&](int number) {
      reader.log->speakingTime = std::chrono::milliseconds(number == 1 ? 5000 : 0);
      if (number == 1) QTimer::singleShot(30, &window, [&] { Press(window, press); });
      if (number == 2) PostClick(window.btnStop);
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(reader.log->cutShort, std::vector<int>{1});
    QCOMPARE(Spoken(*reader.log).value(1), readingGoesOnWith);
    QCOMPARE(reader.log->pausesBeforeMs.at(1), 0);
  }

  void skippingPastEitherEndStaysPut() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    window.riched->SetSelection(At(window, "Delta one"), 0);
    Press(window, Qt::CTRL | Qt::ALT | Qt::Key_Right);
    Press(window, Qt::CTRL | Qt::Key_PageDown);
    QCOMPARE(window.riched->SelStart(), At(window, "Delta one"));
    QVERIFY(!window.HasChapter(true));
    window.riched->SetSelection(0, 0);
    Press(window, Qt::CTRL | Qt::ALT | Qt::Key_Left);
    Press(window, Qt::CTRL | Qt::Key_PageUp);
    QCOMPARE(window.riched->SelStart(), 0);
    QVERIFY(!window.HasChapter(false));
  }

  // The chapters are the headings the reading recognises; going to one while
  // reading goes on there, and the chapter number is the reading's own.
  void aChapterJumpGoesOnReadingThere() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    QStringList titles;
    for (const TocEntry& chapter : window.Chapters())
      titles.append(QString::fromStdString(chapter.title));
    QCOMPARE(titles, QStringList({"CHAPTER I", "CHAPTER II", "CHAPTER III"}));
    window.riched->SetSelection(At(window, "Alpha one"), 0);
    int chapterAtJump = -1;
    reader.log->whileSpeaking = [&](int number) {
      reader.log->speakingTime = std::chrono::milliseconds(number == 1 ? 5000 : 0);
      if (number == 1)
        QTimer::singleShot(30, &window, [&] {
          window.GoToChapter(2);
          chapterAtJump = window.FChapter;
        });
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log), QStringList({"Alpha one", "Chapter Three", "Delta one"}));
    QCOMPARE(chapterAtJump, 3);
    QCOMPARE(window.FChapter, 3);
    QCOMPARE(window.CurrentChapter(), std::optional<std::size_t>(2));
  }

  // A chapter jump shows the heading at the top of the view with its chapter
  // under it, idle and while reading; scrolled only as far as needed, the
  // heading would stand on the bottom line.
  void aChapterJumpShowsTheHeadingAtTheTop_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("Ctrl+PageDown") << "next" << false << "CHAPTER II"
                                   << "Chapter Two";
    QTest::newRow("Ctrl+PageDown while reading") << "next" << true << "CHAPTER II"
                                                 << "Chapter Two";
    QTest::newRow("a chapter chosen") << "choose" << false << "CHAPTER III"
                                      << "Chapter Three";
    QTest::newRow("a chapter chosen while reading") << "choose" << true << "CHAPTER III"
                                                    << "Chapter Three";
  }

  void aChapterJumpShowsTheHeadingAtTheTop() {
    QFETCH(QString, how);
    QFETCH(bool, reading);
    QFETCH(QString, heading);
    QFETCH(QString, spoken);
    std::string book;
    for (const char* chapter : {"CHAPTER I", "CHAPTER II", "CHAPTER III"}) {
      book += std::string(chapter) + "\r\n";
      for (int line = 1; line <= 80; ++line) book += "Line " + std::to_string(line) + " here.\r\n";
    }
    ReaderFixture reader(book + "And they walked him home at last.\r\n");
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    const int headingAt = PositionOf(window, heading);
    const auto jump = [&] {
      if (how == "next") {
        Press(window, Qt::CTRL | Qt::Key_PageDown);
      } else {
        window.GoToChapter(2);
      }
    };
    // How many line breaks lie between the top of the view and the heading;
    // -1 when the heading is above the view.
    const auto linesAbove = [&] {
      const int top = window.riched->FirstVisiblePosition();
      if (top > headingAt) return -1;
      return static_cast<int>(window.riched->PlainText().mid(top, headingAt - top).count("\r\n"));
    };
    int seen = -2;
    if (reading) {
      window.riched->SetSelection(At(window, "Line 1 here"), 0);
      reader.log->whileSpeaking = [&](int number) {
        reader.log->speakingTime = std::chrono::milliseconds(number == 1 ? 5000 : 0);
        if (number == 1) QTimer::singleShot(30, &window, jump);
        if (number == 2) {
          seen = linesAbove();
          PostClick(window.btnStop);
        }
      };
      QTest::mouseClick(window.btnRead, Qt::LeftButton);
      QVERIFY(reader.log->utterances.size() >= 2);
      QVERIFY2(reader.log->utterances[1].find(spoken.toStdString()) != std::string::npos,
               reader.log->utterances[1].c_str());
    } else {
      jump();
      QCOMPARE(window.riched->SelStart(), headingAt);
      seen = linesAbove();
    }
    QVERIFY2(seen >= 0 && seen <= 1, qPrintable(QString("%1 lines above the heading").arg(seen)));
  }

  void theStatusLineTellsWhereTheReadingStands_data() {
    QTest::addColumn<QString>("caretAt");
    QTest::addColumn<QString>("status");
    QTest::newRow("title before the first chapter") << ""
                                                    << "Before chapter 1 of 3";
    QTest::newRow("a chapter's heading") << "CHAPTER II"
                                         << "Chapter 2 of 3";
    QTest::newRow("inside a chapter") << "Gamma two"
                                      << "Chapter 2 of 3";
    QTest::newRow("the last chapter") << "Delta one"
                                      << "Chapter 3 of 3";
  }

  void theStatusLineTellsWhereTheReadingStands() {
    QFETCH(QString, caretAt);
    QFETCH(QString, status);
    ReaderFixture reader(std::string("The Title\r\n") + kBook);
    TfTarnwellMain& window = *reader.window;
    window.riched->SetSelection(caretAt.isEmpty() ? 0 : PositionOf(window, caretAt), 0);
    QCOMPARE(window.statusLine->Status(),
             status + " · under a minute left in the chapter · under a minute left");
    QCOMPARE(window.statusLine->text(), window.statusLine->Status());
  }

  // The time left follows the words left and the speed: half as long at 2x,
  // and the chapter's own time is part of the book's.
  void theTimeLeftFollowsTheTextAndTheSpeed() {
    ReaderFixture reader(LongBook(1000));
    TfTarnwellMain& window = *reader.window;
    window.riched->SetSelection(PositionOf(window, "CHAPTER I"), 0);
    const auto [chapter, book] = MinutesLeft(window.statusLine->Status());
    QVERIFY2(chapter >= 5 && chapter <= 8, qPrintable(window.statusLine->Status()));
    QVERIFY(std::abs(book - 2 * chapter) <= 1);
    window.SetRatePercent(200);
    const auto [fast, fastBook] = MinutesLeft(window.statusLine->Status());
    QVERIFY2(std::abs(2 * fast - chapter) <= 1, qPrintable(window.statusLine->Status()));
    QVERIFY(std::abs(2 * fastBook - book) <= 1);
    // Halfway through the first chapter, about half of it is left.
    window.SetRatePercent(100);
    window.riched->SetSelection(window.riched->TextLength() / 4, 0);
    const auto [half, halfBook] = MinutesLeft(window.statusLine->Status());
    QVERIFY2(std::abs(2 * half - chapter) <= 1, qPrintable(window.statusLine->Status()));
    QVERIFY(halfBook < book);
  }

  void eachChangeShowsBrieflyInTheStatusLine_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("faster") << int(Qt::Key_Up) << "Speed 1.1×";
    QTest::newRow("slower") << int(Qt::Key_Down) << "Speed 0.9×";
    QTest::newRow("voice") << int(Qt::Key_Right) << "Voice: English (America), male";
    QTest::newRow("font") << int(Qt::Key_Equal) << "Text 16 points";
  }

  void eachChangeShowsBrieflyInTheStatusLine() {
    QFETCH(int, key);
    QFETCH(QString, shown);
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    const QString status = window.statusLine->Status();
    Press(window, Qt::ControlModifier | Qt::Key(key));
    QCOMPARE(window.statusLine->text(), shown);
    QTRY_COMPARE_WITH_TIMEOUT(window.statusLine->text(), status, StatusLine::kFlashMs + 2000);
  }

  // Once its time is up, the sleep timer pauses the reading at the end of the
  // sentence being spoken, not in it, and keeps the place as a close would.
  void theSleepTimerPausesAtASentenceEndAndKeepsThePlace() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    window.riched->SetSelection(At(window, "Alpha one"), 0);
    bool pausedBySleep = false;
    QString kept;
    reader.log->whileSpeaking = [&](int number) {
      reader.log->speakingTime = std::chrono::milliseconds(number == 2 ? 400 : 0);
      if (number == 2) window.StartSleepTimer(std::chrono::milliseconds(100));
    };
    QObject::connect(&window, &TfTarnwellMain::PauseChanged, &window, [&](bool paused) {
      if (!paused || pausedBySleep) return;
      pausedBySleep = true;
      QTimer::singleShot(50, &window, [&] {
        kept = QString::fromStdString(reader.folder.SettingsText());
        QTest::mouseClick(window.btnStop, Qt::LeftButton);
      });
    });
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QVERIFY(pausedBySleep);
    QCOMPARE(Spoken(*reader.log), QStringList({"Alpha one", "Alpha two"}));
    QVERIFY(reader.log->cutShort.empty());
    QVERIFY2(kept.contains(
                 QString("[Bookmarks]\r\nLine=0\r\nCursor=%1\r\n").arg(At(window, "Alpha one"))),
             qPrintable(kept));
    QVERIFY(kept.contains("[Metrics]") && kept.contains("[Speech]"));
  }

  void theSleepTimerCanWaitForTheChaptersEnd() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    window.riched->SetSelection(At(window, "Beta one"), 0);
    window.SleepAtChapterEnd();
    QVERIFY(window.statusLine->Status().endsWith("sleeps at the chapter's end"));
    QString tinted;
    QObject::connect(&window, &TfTarnwellMain::PauseChanged, &window, [&](bool paused) {
      if (!paused) return;
      tinted = Tinted(window);
      QTimer::singleShot(0, &window, [&] { window.btnStop->click(); });
    });
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(Spoken(*reader.log), QStringList({"Beta one", "Beta two"}));
    QCOMPARE(tinted, QString("CHAPTER II"));
  }

  // The last close's place is the bookmark it saved: Ctrl+R reads from there,
  // and with [Reader] ResumeAtStart=1 the reader goes there by itself.
  void continueWhereIStoppedReadsFromTheLastClosesPlace() {
    BookFolder folder;
    folder.WriteBook(kBook);
    auto log = std::make_shared<SpeechLog>();
    int beta = -1;
    {
      TfTarnwellMain window(RecordingConnector(log), folder.SettingsFile());
      beta = At(window, "Beta one");
      window.riched->SetSelection(beta, 0);
    }  // closed: the bookmark is where it stood
    TfTarnwellMain window(RecordingConnector(log), folder.SettingsFile());
    QCOMPARE(window.riched->SelStart(), 0);  // the design's start, by default
    // A bookmark set by hand meanwhile does not move the last close's place.
    window.riched->SetSelection(At(window, "Gamma one"), 0);
    QTest::mouseClick(window.btnSetBookmark, Qt::LeftButton);
    window.riched->SetSelection(0, 0);
    ShowActive(window);
    log->whileSpeaking = [&](int number) {
      if (number == 1) PostClick(window.btnStop);
    };
    Press(window, Qt::CTRL | Qt::Key_R);
    QCOMPARE(Spoken(*log).value(0), QString("Beta one"));
  }

  void theStartCanGoWhereTheLastCloseStopped_data() {
    QTest::addColumn<QByteArray>("reader");
    QTest::addColumn<QString>("caretAt");
    QTest::newRow("off by default") << QByteArray() << "";
    QTest::newRow("on") << QByteArray("[Reader]\r\nResumeAtStart=1\r\n") << "Gamma one";
    QTest::newRow("not 1") << QByteArray("[Reader]\r\nResumeAtStart=yes\r\n") << "";
  }

  void theStartCanGoWhereTheLastCloseStopped() {
    QFETCH(QByteArray, reader);
    QFETCH(QString, caretAt);
    BookFolder folder;
    folder.WriteBook(kBook);
    const int gamma = QString(kBook).indexOf("Gamma one");
    WriteFile(folder.SettingsFile(), "[Bookmarks]\r\nLine=0\r\nCursor=" + std::to_string(gamma) +
                                         "\r\nLastVoice=0\r\nLastChapter=2\r\n" +
                                         reader.toStdString());
    TfTarnwellMain window(RecordingConnector(std::make_shared<SpeechLog>()), folder.SettingsFile());
    QCOMPARE(window.riched->SelStart(), caretAt.isEmpty() ? 0 : gamma);
    QCOMPARE(window.ResumesAtStart(), !caretAt.isEmpty());
    QCOMPARE(window.FChapter, caretAt.isEmpty() ? 0 : 2);
  }

  void theStartSettingIsKeptInASectionOfItsOwn() {
    ReaderFixture reader(kBook);
    reader.window->SetResumeAtStart(true);
    QCOMPARE(QString::fromStdString(reader.folder.SettingsText()),
             QString("[Reader]\r\nResumeAtStart=1\r\n"));
    reader.window->SetResumeAtStart(false);
    QCOMPARE(IniFile(reader.folder.SettingsFile()).ReadInteger("Reader", "ResumeAtStart", -1), 0);
  }

  // Ctrl+minus and Ctrl+plus walk the Font Size + ladder; the size chosen is
  // saved at close and used at the next start; the design's size writes nothing.
  void theFontKeysWalkTheLadderAndTheSizeIsKept() {
    BookFolder folder;
    folder.WriteBook(kBook);
    auto log = std::make_shared<SpeechLog>();
    {
      TfTarnwellMain window(RecordingConnector(log), folder.SettingsFile());
      ShowActive(window);
      QStringList sizes;
      const auto note = [&] {
        sizes.append(QString("%1 %2 %3")
                         .arg(window.riched->FontFace())
                         .arg(window.riched->FontPointSize())
                         .arg(window.btnIncreaseFont->isEnabled() ? "enabled" : "disabled"));
      };
      for (int step = 0; step < 5; ++step) {
        Press(window, Qt::CTRL | Qt::Key_Plus);
        note();
      }
      for (int step = 0; step < 5; ++step) {
        Press(window, Qt::CTRL | Qt::Key_Minus);
        note();
      }
      QCOMPARE(sizes, QStringList({"Georgia 16 enabled", "Georgia 24 enabled", "Georgia 36 enabled",
                                   "Georgia 48 disabled", "Georgia 48 disabled",
                                   "Georgia 36 enabled", "Georgia 24 enabled", "Georgia 16 enabled",
                                   "MS Sans Serif 8 enabled", "MS Sans Serif 8 enabled"}));
    }
    QVERIFY(folder.SettingsText().find("[View]") == std::string::npos);
    {
      TfTarnwellMain window(RecordingConnector(log), folder.SettingsFile());
      QTest::mouseClick(window.btnIncreaseFont, Qt::LeftButton);
      QTest::mouseClick(window.btnIncreaseFont, Qt::LeftButton);
    }
    QVERIFY(folder.SettingsText().find("[View]\r\nFontSize=24\r\n") != std::string::npos);
    TfTarnwellMain window(RecordingConnector(log), folder.SettingsFile());
    QCOMPARE(window.riched->FontPointSize(), 24);
    QCOMPARE(window.riched->FontFace(), QString("Georgia"));
    QVERIFY(window.btnIncreaseFont->isEnabled());
  }

  // F6 puts the focus into the text from anywhere; Tab never does, as designed.
  void f6PutsTheFocusIntoTheText() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    QVERIFY(window.btnRead->hasFocus());
    for (int press = 0; press < 8; ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY(!window.riched->hasFocus());
    }
    Press(window, Qt::Key_F6);
    QVERIFY(window.riched->hasFocus());
  }

  // The export's save dialog opens in the Music folder (else the home folder)
  // with the book's title, and next time where the last one was saved.
  void theExportOpensInMusicAndRemembersTheFolder() {
    TestFolder home("home");
    const ScopedEnvironment homeVariable("HOME", home.path().string());
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", (home / ".config").string());
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    auto* exporter = window.findChild<AudioBookExporter*>();
    QVERIFY(exporter != nullptr);
    const auto openedIn = [&] {
      exporter->Start();
      QFileDialog* dialog = exporter->saveDialog();
      const QString folder = dialog->directory().absolutePath();
      const QString file = dialog->selectedFiles().value(0);
      return std::make_pair(folder, QFileInfo(file).fileName());
    };

    auto [folder, file] = openedIn();
    QCOMPARE(folder, QString::fromStdString(home.path().string()));  // no Music folder
    QCOMPARE(file, QString("The Voyage of Jasper Tarnwell.opus"));
    exporter->saveDialog()->reject();
    QTRY_VERIFY(exporter->saveDialog() == nullptr);

    std::filesystem::create_directory(home / "Music");
    std::tie(folder, file) = openedIn();
    QCOMPARE(folder, QString::fromStdString((home / "Music").string()));

    std::filesystem::create_directory(home / "Books");
    const QString chosen = QString::fromStdString((home / "Books" / "mine.opus").string());
    exporter->saveDialog()->selectFile(chosen);
    // As the Save button does; QFileDialog keeps its own accept() protected.
    static_cast<QDialog*>(exporter->saveDialog())->accept();
    QTRY_VERIFY(exporter->saveDialog() == nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!exporter->IsRunning(), 60000);
    QVERIFY2(std::filesystem::exists(home / "Books" / "mine.opus"),
             qPrintable(reader.boxes.Texts().join('\n')));
    QCOMPARE(IniFile(reader.folder.SettingsFile()).ReadString("Export", "Folder", ""),
             (home / "Books").string());
    std::tie(folder, file) = openedIn();
    QCOMPARE(folder, QString::fromStdString((home / "Books").string()));
    exporter->saveDialog()->reject();
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::ControlsTest)
#include "controls_test.moc"
