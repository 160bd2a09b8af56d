// One reading as a cursor: utterances in order, seeks, the place and the
// chapter of each utterance, over small texts and over the whole novel.
#include "reading/reading_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/book_source.h"
#include "reading/chapter_headings.h"
#include "reading/paragraph_reading.h"
#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"

namespace tarnwell {
namespace {

const char* BoundaryName(UtteranceBoundary boundary) {
  switch (boundary) {
    case UtteranceBoundary::kReadingStart:
      return "start";
    case UtteranceBoundary::kDialogueTag:
      return "tag";
    case UtteranceBoundary::kSentence:
      return "sentence";
    case UtteranceBoundary::kParagraph:
      return "paragraph";
    case UtteranceBoundary::kChapterHeading:
      return "heading";
  }
  return "?";
}

// An utterance as a line of a case: the text at its place, where that starts,
// the break before it and the chapter number after it.
std::string Describe(std::string_view text, const Utterance& u) {
  return "\"" + std::string(text.substr(u.place.begin, u.place.end - u.place.begin)) + "\" @" +
         std::to_string(u.place.begin) + " " + BoundaryName(u.boundary) + " ch" +
         std::to_string(u.chapter);
}

struct Command {
  enum Kind { kNext, kSeek, kReadOnFrom } kind;
  std::size_t position = 0;
};
constexpr Command Next{Command::kNext};
constexpr Command Seek(std::size_t position) {
  return {Command::kSeek, position};
}
constexpr Command From(std::size_t position) {
  return {Command::kReadOnFrom, position};
}

// What the commands give, a line for each Next and Seek: an utterance; "end"
// at the end of the text, "closed" after the closing words; "none" for a seek
// that found no sentence.
std::vector<std::string> RunCommands(std::string_view text, std::vector<std::size_t> chapterStarts,
                                     const std::vector<Command>& commands) {
  ReadingCursor cursor(text, FullPronunciationTable(), std::move(chapterStarts));
  std::vector<std::string> lines;
  for (const Command& command : commands) {
    switch (command.kind) {
      case Command::kNext:
        if (const auto u = cursor.Next()) {
          lines.push_back(Describe(text, *u));
        } else {
          lines.push_back(cursor.ReachedClosingWords() ? "closed" : "end");
        }
        break;
      case Command::kSeek:
        if (auto taken = cursor.SeekTo(command.position)) {
          lines.push_back(Describe(text, cursor.Finish(std::move(*taken))));
        } else {
          lines.push_back("none");
        }
        break;
      case Command::kReadOnFrom:
        cursor.ReadOnFrom(command.position);
        break;
    }
  }
  return lines;
}

// Two chapters; a blank paragraph before the second; the last paragraph has
// no line break. Paragraphs start at 0, 11, 50 (blank), 52 and 64.
constexpr std::string_view kTwoChapters =
    "CHAPTER I\r\nThe door opened. \"Come in,\" she said.\r\n\r\nCHAPTER II\r\nRain fell.";
const std::vector<std::size_t> kTwoChapterStarts = {0, 52};

// Words before the first chapter; the heading set in from the margin.
constexpr std::string_view kPreface = "Words first.\r\n  CHAPTER III\r\nIt began.\r\n";

constexpr std::string_view kClosingWords =
    "He walked. They walked him home at last. Then more.\r\nAfter words.\r\n";

struct CursorCase {
  const char* name;
  std::string_view text;
  std::vector<std::size_t> chapterStarts;
  std::vector<Command> commands;
  std::vector<std::string> expected;
};
void PrintTo(const CursorCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadingCursorTest : public testing::TestWithParam<CursorCase> {};

TEST_P(ReadingCursorTest, GivesTheUtterancesTheCommandsAskFor) {
  const CursorCase& c = GetParam();
  EXPECT_EQ(RunCommands(c.text, c.chapterStarts, c.commands), c.expected);
}

const CursorCase kCursorCases[] = {
    {"ReadsToTheEndOfTheTextAndStaysThere",
     kTwoChapters,
     kTwoChapterStarts,
     {Next, Next, Next, Next, Next, Next, Next, Next},
     {"\"CHAPTER I\" @0 start ch1", "\"The door opened.\" @11 heading ch1",
      "\"\"Come in,\"\" @28 sentence ch1", "\"she said.\" @39 tag ch1",
      "\"CHAPTER II\" @52 heading ch2", "\"Rain fell.\" @64 heading ch2", "end", "end"}},
    {"SeekInsideASentenceGoesOnFromItsStart",
     kTwoChapters,
     kTwoChapterStarts,
     {Seek(31), Next, Next},
     {"\"\"Come in,\"\" @28 start ch1", "\"she said.\" @39 tag ch1",
      "\"CHAPTER II\" @52 heading ch2"}},
    {"SeekBetweenSentencesTakesTheOneAfter",
     kTwoChapters,
     kTwoChapterStarts,
     {Seek(27), Next},
     {"\"\"Come in,\"\" @28 start ch1", "\"she said.\" @39 tag ch1"}},
    {"SeekAfterTheLastSentenceTakesTheParagraphsLast",
     kTwoChapters,
     kTwoChapterStarts,
     {Seek(48), Next},
     {"\"she said.\" @39 start ch1", "\"CHAPTER II\" @52 heading ch2"}},
    {"SeekToABlankParagraphGoesOnWithTheNextAfresh",
     kTwoChapters,
     kTwoChapterStarts,
     {Seek(50), Next, Next},
     {"none", "\"CHAPTER II\" @52 start ch2", "\"Rain fell.\" @64 heading ch2"}},
    {"SeekBackAfterReadingOn",
     kTwoChapters,
     kTwoChapterStarts,
     {Next, Next, Next, Next, Next, Seek(12), Next},
     {"\"CHAPTER I\" @0 start ch1", "\"The door opened.\" @11 heading ch1",
      "\"\"Come in,\"\" @28 sentence ch1", "\"she said.\" @39 tag ch1",
      "\"CHAPTER II\" @52 heading ch2", "\"The door opened.\" @11 start ch1",
      "\"\"Come in,\"\" @28 sentence ch1"}},
    // The text ends without a line break: any place past it is in its last line.
    {"SeekPastTheEndTakesTheLastLine",
     kTwoChapters,
     kTwoChapterStarts,
     {Seek(500), Next},
     {"\"Rain fell.\" @64 start ch2", "end"}},
    {"SeekPastTheFinalLineBreakFindsNothing",
     kPreface,
     {14},
     {Seek(kPreface.size()), Next},
     {"none", "end"}},
    {"SeekBeforeTheFirstChapterStartIsChapterZero",
     kPreface,
     {14},
     {Next, Next, Next, Seek(3), Next},
     {"\"Words first.\" @0 start ch0", "\"CHAPTER III\" @16 heading ch3",
      "\"It began.\" @29 heading ch3", "\"Words first.\" @0 start ch0",
      "\"CHAPTER III\" @16 heading ch3"}},
    // The heading sought is its paragraph's only sentence, blanks before it
    // or not: what follows it follows a heading.
    {"SeekToAnIndentedHeadingKeepsItAHeading",
     kPreface,
     {14},
     {Seek(14), Next},
     {"\"CHAPTER III\" @16 start ch3", "\"It began.\" @29 heading ch3"}},
    // A chapter start whose line names no chapter (a table of contents may
    // point anywhere) keeps the number the reading had.
    {"AChapterStartNamingNoChapterKeepsTheNumber",
     kTwoChapters,
     {0, 11, 52},
     {Next, Seek(40), Seek(5)},
     {"\"CHAPTER I\" @0 start ch1", "\"she said.\" @39 start ch1", "\"CHAPTER I\" @0 start ch1"}},
    {"WithoutChapterStartsASeekCountsFromZero",
     kTwoChapters,
     {},
     {Next, Seek(64)},
     {"\"CHAPTER I\" @0 start ch1", "\"Rain fell.\" @64 start ch0"}},
    {"TheClosingWordsEndTheReading",
     kClosingWords,
     {},
     {Next, Next, Next, Next},
     {"\"He walked.\" @0 start ch0", "\"They walked him home at last.\" @11 sentence ch0", "closed",
      "closed"}},
    {"ASeekAfterTheClosingWordsReadsOn",
     kClosingWords,
     {},
     {Next, Next, Next, Seek(41), Next},
     {"\"He walked.\" @0 start ch0", "\"They walked him home at last.\" @11 sentence ch0", "closed",
      "\"Then more.\" @41 start ch0", "\"After words.\" @53 paragraph ch0"}},
    // The window reads on from its caret, which may stand inside a line.
    {"ReadOnFromInsideALine",
     kTwoChapters,
     kTwoChapterStarts,
     {From(20), Next, Next, Next},
     {"\"opened.\" @20 start ch0", "\"\"Come in,\"\" @28 sentence ch0",
      "\"she said.\" @39 tag ch0"}},
    {"ReadOnFromKeepsTheBreaksGoing",
     kTwoChapters,
     kTwoChapterStarts,
     {Next, From(64), Next},
     {"\"CHAPTER I\" @0 start ch1", "\"Rain fell.\" @64 heading ch1"}},
    {"EmptyText", "", {}, {Next, Seek(0), Next}, {"end", "none", "end"}},
};
INSTANTIATE_TEST_SUITE_P(Texts, ReadingCursorTest, testing::ValuesIn(kCursorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The steps one at a time, as the window takes them: each paragraph's place,
// blank or not, and each sentence's place and whether it starts or ends it.
TEST(ReadingCursorSteps, ReportParagraphsAndSentencesInOrder) {
  ReadingCursor cursor(kTwoChapters, FullPronunciationTable());
  std::vector<std::string> steps;
  while (const auto paragraph = cursor.NextParagraph()) {
    EXPECT_EQ(cursor.CurrentParagraph(), paragraph);
    steps.push_back("paragraph " + std::to_string(paragraph->start) + "+" +
                    std::to_string(paragraph->size) + (paragraph->blank ? " blank" : ""));
    while (cursor.HasMoreSentences()) {
      const TakenSentence s = cursor.TakeSentence();
      steps.push_back("sentence [" + std::to_string(s.place.begin) + "," +
                      std::to_string(s.place.end) + ")" + (s.startsParagraph ? " starts" : "") +
                      (s.endsParagraph ? " ends" : ""));
    }
  }
  const std::vector<std::string> expected = {
      "paragraph 0+11",
      "sentence [0,9) starts ends",
      "paragraph 11+39",
      "sentence [11,27) starts",
      "sentence [28,38)",
      "sentence [39,48) ends",
      "paragraph 50+2 blank",
      "paragraph 52+12",
      "sentence [52,62) starts ends",
      "paragraph 64+10",
      "sentence [64,74) starts ends",
  };
  EXPECT_EQ(steps, expected);
  EXPECT_FALSE(cursor.NextParagraph()) << "the end of the text stays the end";
}

// After a seek, the paragraph it went to: the window selects it, and a blank
// one or the end of the text leaves nothing to speak there.
struct SeekParagraphCase {
  const char* name;
  std::string_view text;
  std::size_t position;
  std::optional<ParagraphPlace> paragraph;
  bool found;  // a sentence was taken there
};
void PrintTo(const SeekParagraphCase& c, std::ostream* os) {
  *os << c.name;
}

class SeekParagraphTest : public testing::TestWithParam<SeekParagraphCase> {};

TEST_P(SeekParagraphTest, IsTheParagraphHoldingThePlace) {
  const SeekParagraphCase& c = GetParam();
  ReadingCursor cursor(c.text, FullPronunciationTable());
  cursor.Next();  // somewhere else first: the seek must leave it behind
  cursor.Next();
  const bool found = cursor.SeekTo(c.position).has_value();
  EXPECT_EQ(found, c.found);
  EXPECT_EQ(cursor.CurrentParagraph(), c.paragraph);
}

const SeekParagraphCase kSeekParagraphCases[] = {
    {"InsideASentence", kTwoChapters, 31, ParagraphPlace{11, 39, false}, true},
    {"AtTheLineFeed", kTwoChapters, 49, ParagraphPlace{11, 39, false}, true},
    {"BlankParagraph", kTwoChapters, 51, ParagraphPlace{50, 2, true}, false},
    {"PastTheEndOfTheLastLine", kTwoChapters, 500, ParagraphPlace{64, 10, false}, true},
    {"PastTheFinalLineBreak", kPreface, kPreface.size(), std::nullopt, false},
};
INSTANTIATE_TEST_SUITE_P(Places, SeekParagraphTest, testing::ValuesIn(kSeekParagraphCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Finishing moves the chapter the cursor owns; a reading that goes on from a
// saved place counts on from the number saved with it.
TEST(ReadingCursorSteps, FinishingAHeadingMovesTheChapter) {
  ReadingCursor cursor(kPreface, FullPronunciationTable(), {14});
  cursor.SetChapter(7);
  EXPECT_EQ(cursor.Next()->chapter, 7) << "words before a heading keep the number";
  const Utterance heading = cursor.Next().value();
  EXPECT_EQ(heading.chapter, 3);
  EXPECT_EQ(cursor.Chapter(), 3);
  EXPECT_FALSE(heading.firedRows.empty());
}

// The novel as the reader's view holds it, in code page 1252.
std::string BookViewText() {
  return BookSourceViewText(ReadBookSource(TARNWELL_BOOK_SOURCE_DIR)).value_or("");
}

// The whole novel, read once by ReadViewText.
class ReadingCursorOnTheNovel : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    text_ = new std::string(BookViewText());
    whole_ = new std::vector<Utterance>();
    endedOnClosingWords_ = ReadViewText(*text_, FullPronunciationTable(),
                                        [](const Utterance& u) { whole_->push_back(u); });
  }
  static void TearDownTestSuite() {
    delete whole_;
    delete text_;
  }

  static std::string* text_;
  static std::vector<Utterance>* whole_;
  static bool endedOnClosingWords_;
};
std::string* ReadingCursorOnTheNovel::text_ = nullptr;
std::vector<Utterance>* ReadingCursorOnTheNovel::whole_ = nullptr;
bool ReadingCursorOnTheNovel::endedOnClosingWords_ = false;

void ExpectSameUtterance(const Utterance& actual, const Utterance& expected, bool sameBoundary) {
  EXPECT_EQ(actual.markup, expected.markup);
  EXPECT_EQ(actual.wrapped, expected.wrapped);
  EXPECT_EQ(actual.chapter, expected.chapter) << expected.markup;
  EXPECT_EQ(actual.firedRows, expected.firedRows) << expected.markup;
  EXPECT_EQ(actual.place, expected.place) << expected.markup;
  if (sameBoundary) {
    EXPECT_EQ(actual.boundary, expected.boundary) << expected.markup;
  }
}

// The walk every reading made before the cursor: paragraph by paragraph, each
// sentence classified, placed and finished in turn.
TEST_F(ReadingCursorOnTheNovel, ReadsAsTheParagraphByParagraphWalk) {
  ASSERT_GT(whole_->size(), 2000u) << "the whole novel, not a part of it";
  EXPECT_TRUE(endedOnClosingWords_);
  const std::string_view text = *text_;
  std::vector<Utterance> walked;
  std::int32_t chapter = 0;
  BoundaryTracker boundaries;
  bool closed = false;
  for (std::string_view paragraph : ViewParagraphs(text)) {
    if (closed || ParagraphReading::IsBlank(paragraph)) continue;
    const auto start = static_cast<std::size_t>(paragraph.data() - text.data());
    ParagraphReading reading(paragraph);
    bool first = true;
    while (!closed && reading.HasMoreSentences()) {
      Utterance u;
      u.wrapped = reading.TakeWrappedSentence();
      u.boundary =
          boundaries.Next(u.wrapped, std::exchange(first, false), !reading.HasMoreSentences());
      const SourceSpan source = reading.LastSentenceSource();
      u.place = {start + source.begin, start + source.end};
      u.markup = FinishUtterance(u.wrapped, chapter, FullPronunciationTable(), &u.firedRows);
      u.chapter = chapter;
      closed = HoldsEndOfBook(u.markup);
      walked.push_back(std::move(u));
    }
  }
  ASSERT_EQ(whole_->size(), walked.size());
  for (std::size_t i = 0; i < walked.size(); ++i) {
    ExpectSameUtterance((*whole_)[i], walked[i], true);
    if (HasFailure()) FAIL() << "utterance " << i;
  }
}

// Sought at the start of any of its utterances, the reading goes on exactly as
// the whole reading did, chapter numbers included, given the book's headings
// as its chapter starts; only the break before the sought one is new.
TEST_F(ReadingCursorOnTheNovel, ASeekGoesOnAsTheWholeReading) {
  std::vector<std::size_t> starts;
  for (const ChapterHeadingLine& heading : FindChapterHeadings(*text_)) {
    starts.push_back(heading.position);
  }
  ASSERT_GT(starts.size(), 10u);
  std::vector<std::size_t> sought;
  for (std::size_t i = 0; i + 1 < whole_->size(); ++i) {
    const bool heading = (*whole_)[i].boundary == UtteranceBoundary::kChapterHeading;
    if (heading || i % 41 == 0) sought.push_back(i);
  }
  // Backwards, so that no seek finds the chapter the one before left behind.
  std::reverse(sought.begin(), sought.end());
  ReadingCursor cursor(*text_, FullPronunciationTable(), starts);
  for (const std::size_t i : sought) {
    const Utterance& at = (*whole_)[i];
    auto taken = cursor.SeekTo(at.place.begin);
    ASSERT_TRUE(taken) << "utterance " << i;
    const Utterance found = cursor.Finish(std::move(*taken));
    EXPECT_EQ(found.boundary, UtteranceBoundary::kReadingStart);
    ExpectSameUtterance(found, at, false);
    const auto next = cursor.Next();
    ASSERT_TRUE(next) << "utterance " << i + 1;
    ExpectSameUtterance(*next, (*whole_)[i + 1], true);
    if (HasFailure()) FAIL() << "sought utterance " << i;
  }
}

}  // namespace
}  // namespace tarnwell
