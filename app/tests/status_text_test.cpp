// The status line's words at known places and times.
#include "app/status_text.h"

#include <QTest>

namespace tarnwell::test {

class StatusTextTest : public QObject {
  Q_OBJECT

 private slots:
  // Durations round to the nearest minute: below 30 s, and any negative estimate, reads "under a
  // minute". 59 min 40 s rounds to 60 min and shows as "1 h", and whole hours drop their minutes.
  void durations_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0.0 << "under a minute";
    QTest::newRow("a negative estimate") << -30.0 << "under a minute";
    QTest::newRow("29 s rounds down") << 29.0 << "under a minute";
    QTest::newRow("30 s rounds up") << 30.0 << "1 min";
    // 730 s is 12.17 min, which rounds down to 12.
    QTest::newRow("12 min") << 12 * 60.0 + 10 << "12 min";
    QTest::newRow("59 min 40 s") << 59 * 60.0 + 40 << "1 h";
    // 9060 s, the book time reused by the lines rows.
    QTest::newRow("2 h 31 min") << (151 * 60.0) << "2 h 31 min";
    QTest::newRow("3 h") << 3 * 3600.0 << "3 h";
  }

  void durations() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    // fromStdString reads UTF-8, so the "·" separators and "…" compare as single characters.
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
    // The parts come in a fixed order joined by " · ": pause, place, chapter time, book time,
    // sleep. Here 720 s gives "12 min".
    QTest::newRow("reading") << 3 << 42 << 720.0 << 9060.0 << false << -1.0 << false
                             << "Chapter 3 of 42 · 12 min left in the chapter · 2 h 31 min left";
    QTest::newRow("paused") << 3 << 42 << 720.0 << 9060.0 << true << -1.0 << false
                            << "Paused · Chapter 3 of 42 · 12 min left in the chapter · "
                               "2 h 31 min left";
    // Chapter 0 of a book with chapters is the place before the first one.
    QTest::newRow("before the first chapter")
        << 0 << 42 << 60.0 << 9060.0 << false << -1.0 << false
        << "Before chapter 1 of 42 · 1 min left in the chapter · 2 h 31 min left";
    // Unknown times drop their parts and leave only the place.
    QTest::newRow("times not known yet")
        << 3 << 42 << -1.0 << -1.0 << false << -1.0 << false << "Chapter 3 of 42";
    // With no chapters there is no place part, only the book time: 300 s gives "5 min left".
    QTest::newRow("a book without chapters")
        << 0 << 0 << -1.0 << 300.0 << false << -1.0 << false << "5 min left";
    // 900 s gives "sleeps in 15 min".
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
    // A negative column leaves the field unset, and these rows expect its part to vanish.
    if (chapterLeft >= 0) facts.chapterSecondsLeft = chapterLeft;
    if (bookLeft >= 0) facts.bookSecondsLeft = bookLeft;
    facts.paused = paused;
    if (sleepLeft >= 0) facts.sleepSecondsLeft = sleepLeft;
    facts.sleepAtChapterEnd = sleepAtEnd;
    QCOMPARE(QString::fromStdString(StatusText(facts)), line);
  }

  // Where the place stands among the contents: the entry's own title and
  // its number among the entries, or the chapter's number when the title
  // says no more than that.
  void chapterPlaces_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("line");
    // The trailing full stop is dropped: "Chapter 5. Breakfast." shows as "Chapter 5. Breakfast".
    QTest::newRow("an entry's own title")
        << "Chapter 5. Breakfast." << 12 << 141 << "Chapter 5. Breakfast · 12 of 141";
    QTest::newRow("a part's title") << "Part Two" << 3 << 3 << "Part Two · 3 of 3";
    QTest::newRow("blanks and line breaks run together")
        << "  The\r\n  Storm \t" << 2 << 3 << "The Storm · 2 of 3";
    QTest::newRow("an ellipsis stays") << "And then..." << 2 << 3 << "And then... · 2 of 3";
    QTest::newRow("no title") << "" << 2 << 3 << "Chapter 2 of 3";
    QTest::newRow("only blanks") << " \r\n " << 2 << 3 << "Chapter 2 of 3";
    // A heading that only repeats this chapter's number, XI being 11, gives way to the plain
    // "Chapter N of M" form.
    QTest::newRow("a heading that numbers this chapter")
        << "CHAPTER XI" << 11 << 42 << "Chapter 11 of 42";
    QTest::newRow("in arabic, with a full stop") << "Chapter 14." << 14 << 42 << "Chapter 14 of 42";
    QTest::newRow("roman with a smaller digit first")
        << "chapter xlii" << 42 << 42 << "Chapter 42 of 42";
    // The heading's 1 differs from the place's 3, so the title is kept with the entry's number.
    QTest::newRow("a heading of another number")
        << "Chapter 1" << 3 << 141 << "Chapter 1 · 3 of 141";
    QTest::newRow("a title after the number")
        << "CHAPTER XI. The Mill" << 11 << 42 << "CHAPTER XI. The Mill · 11 of 42";
    QTest::newRow("before the first entry") << "Cover" << 0 << 42 << "Before chapter 1 of 42";
    // A 61-character title keeps 48 characters and gains an ellipsis.
    QTest::newRow("a long title is cut")
        << QString("A") + QString(60, QChar('b')) << 1 << 2
        << QString("A") + QString(47, QChar('b')) + QString::fromUtf8("… · 1 of 2");
    // Each é takes two bytes in UTF-8, yet 48 of them stay, so the cut counts characters, not
    // bytes.
    QTest::newRow("cut between characters, not inside one")
        << QString(60, QChar(0xE9)) << 1 << 2
        << QString(48, QChar(0xE9)) + QString::fromUtf8("… · 1 of 2");
    // The 48th character would be the blank, so the cut stops at 47.
    QTest::newRow("cut before a blank")
        << QString(47, QChar('a')) + " and more" << 1 << 2
        << QString(47, QChar('a')) + QString::fromUtf8("… · 1 of 2");
  }

  void chapterPlaces() {
    QFETCH(QString, title);
    QFETCH(int, chapter);
    QFETCH(int, count);
    QFETCH(QString, line);
    StatusFacts facts;
    facts.chapter = chapter;
    facts.chapterCount = count;
    // toStdString encodes as UTF-8, which the cutting rows depend on.
    facts.chapterTitle = title.toStdString();
    QCOMPARE(QString::fromStdString(StatusText(facts)), line);
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::StatusTextTest)
#include "status_text_test.moc"
