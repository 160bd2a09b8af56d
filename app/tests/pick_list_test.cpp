// What a search leaves in a nested list.
#include "app/pick_list.h"

#include <QTest>

namespace tarnwell::test {
namespace {

// Part One > Chapter 1, Chapter 10 > A Storm; Part Two > Chapter 104, Chapter 110.
const std::vector<PickEntry> kBook = {
    {"Part One", 1}, {"Chapter 1. Dawn", 2},  {"Chapter 10. Rain", 2},  {"A Storm", 3},
    {"Part Two", 1}, {"Chapter 104. Ice", 2}, {"Chapter 110. Home", 2},
};

// Joins the texts of the flagged entries in book order; shown[i] stands for kBook[i].
QString Shown(const std::vector<bool>& shown) {
  QStringList texts;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i]) texts.append(kBook[i].text);
  }
  return texts.join(" | ");
}

}  // namespace

class PickListTest : public QObject {
  Q_OBJECT

 private slots:
  void searches_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("shown");
    // A search of spaces alone hides nothing.
    QTest::newRow("no words") << "  "
                              << "Part One | Chapter 1. Dawn | Chapter 10. Rain | A Storm | "
                                 "Part Two | Chapter 104. Ice | Chapter 110. Home";
    // 10 begins the words 10 and 104 but sits inside 110; a matching chapter also brings its child
    // A Storm and its parent Part One.
    QTest::newRow("a number begins words only") << "10"
                                                << "Part One | Chapter 10. Rain | A Storm | "
                                                   "Part Two | Chapter 104. Ice";
    // Both words are needed, in any case: Chapter 110. Home has only one of them, so Chapter 104.
    // Ice alone matches.
    QTest::newRow("every word, in any case") << "CHAPTER ice"
                                             << "Part Two | Chapter 104. Ice";
    // Only the ancestors of the match are added, not its sibling Chapter 1. Dawn.
    QTest::newRow("a deep match keeps its chain") << "storm"
                                                  << "Part One | Chapter 10. Rain | A Storm";
    QTest::newRow("a part brings its chapters")
        << "two"
        << "Part Two | Chapter 104. Ice | Chapter 110. Home";
    QTest::newRow("nothing") << "whale"
                             << "";
    // Matches start at the beginning of a word, so orm finds nothing in Storm.
    QTest::newRow("inside a word is no match") << "orm"
                                               << "";
  }

  void searches() {
    QFETCH(QString, search);
    QFETCH(QString, shown);
    QCOMPARE(Shown(EntriesShown(kBook, search)), shown);
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::PickListTest)
#include "pick_list_test.moc"
