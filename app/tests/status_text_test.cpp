// The status line's words at known places and times.
#include "app/status_text.h"

#include <QTest>

namespace tarnwell::test {

class StatusTextTest : public QObject {
  Q_OBJECT

 private slots:
  void durations_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0.0 << "under a minute";
    QTest::newRow("a negative estimate") << -30.0 << "under a minute";
    QTest::newRow("29 s rounds down") << 29.0 << "under a minute";
    QTest::newRow("30 s rounds up") << 30.0 << "1 min";
    QTest::newRow("12 min") << 12 * 60.0 + 10 << "12 min";
    QTest::newRow("59 min 40 s") << 59 * 60.0 + 40 << "1 h";
    QTest::newRow("2 h 31 min") << (151 * 60.0) << "2 h 31 min";
    QTest::newRow("3 h") << 3 * 3600.0 << "3 h";
  }

  void durations() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(DurationText(seconds)), text);
  }

  void lines_data() {
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("chapterLeft");  // negative: not known
    QTest::addColumn<double>("bookLeft");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<double>("sleepLeft");  // negative: no timer
    QTest::addColumn<bool>("sleepAtEnd");
    QTest::addColumn<QString>("line");
    QTest::newRow("reading") << 3 << 42 << 720.0 << 9060.0 << false << -1.0 << false
                             << "Chapter 3 of 42 · 12 min left in the chapter · 2 h 31 min left";
    QTest::newRow("paused") << 3 << 42 << 720.0 << 9060.0 << true << -1.0 << false
                            << "Paused · Chapter 3 of 42 · 12 min left in the chapter · "
                               "2 h 31 min left";
    QTest::newRow("before the first chapter")
        << 0 << 42 << 60.0 << 9060.0 << false << -1.0 << false
        << "Before chapter 1 of 42 · 1 min left in the chapter · 2 h 31 min left";
    QTest::newRow("times not known yet")
        << 3 << 42 << -1.0 << -1.0 << false << -1.0 << false << "Chapter 3 of 42";
    QTest::newRow("a book without chapters")
        << 0 << 0 << -1.0 << 300.0 << false << -1.0 << false << "5 min left";
    QTest::newRow("sleep timer") << 1 << 2 << 60.0 << 120.0 << false << 900.0 << false
                                 << "Chapter 1 of 2 · 1 min left in the chapter · 2 min left · "
                                    "sleeps in 15 min";
    QTest::newRow("sleep at the chapter's end")
        << 1 << 2 << 60.0 << 120.0 << false << -1.0 << true
        << "Chapter 1 of 2 · 1 min left in the chapter · 2 min left · sleeps at the chapter's end";
  }

  void lines() {
    QFETCH(int, chapter);
    QFETCH(int, count);
    QFETCH(double, chapterLeft);
    QFETCH(double, bookLeft);
    QFETCH(bool, paused);
    QFETCH(double, sleepLeft);
    QFETCH(bool, sleepAtEnd);
    QFETCH(QString, line);
    StatusFacts facts;
    facts.chapter = chapter;
    facts.chapterCount = count;
    if (chapterLeft >= 0) facts.chapterSecondsLeft = chapterLeft;
    if (bookLeft >= 0) facts.bookSecondsLeft = bookLeft;
    facts.paused = paused;
    if (sleepLeft >= 0) facts.sleepSecondsLeft = sleepLeft;
    facts.sleepAtChapterEnd = sleepAtEnd;
    QCOMPARE(QString::fromStdString(StatusText(facts)), line);
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::StatusTextTest)
#include "status_text_test.moc"
