/*
 * Tests the audio-book planner and its helpers. They cover how a view's text is cut into named
 * chapters with utterances, pauses and work weights, and how a book's own contents and
 * pronunciations steer that cut. They also cover how credits, Roman numerals, chapter-mark times,
 * file names, tags and playlists are formed for the exported files.
 */
#include "tools/export/audio_book_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "reading/voice_wrap.h"
#include "tools/export/audio_book_files.h"
#include "tools/export/book_names.h"

namespace tarnwell {
namespace {

TEST(PlanAudioBook, CutsAtEveryHeadingAndEndsAfterTheClosingWords) {
  // The view is in code page 1252 with CR LF breaks, as the reading sees it; the second argument
  // gives title and author.
  const std::string view =
      "The Voyage of Jasper Tarnwell\r\n\r\nP R E F A C E\r\n\r\nA preface. Of two.\r\n\r\n"
      "CHAPTER I\r\n\r\nOne.\r\n\r\nCHAPTER II\r\n\r\n"
      "And the river carried him home at last. Never spoken.\r\n\r\nNor this.\r\n";
  const AudioBookPlan plan =
      PlanAudioBook(view, {"The Voyage of Jasper Tarnwell", "Amos Pellinger"});
  // The test expects the sentence ending "home at last." to count as the closing words, so "Never
  // spoken." and "Nor this." get no utterances.
  EXPECT_TRUE(plan.endsOnClosingWords);
  ASSERT_EQ(plan.chapters.size(), 3u);
  const std::vector<std::pair<std::int32_t, std::string>> expected = {
      {0, "Preface"}, {1, "Chapter I"}, {2, "Chapter II"}};
  // The first part has four: the title line, the spaced-out heading and the preface's two
  // sentences. Each chapter then has its spoken heading and one sentence.
  const std::vector<std::size_t> sentences = {4, 2, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(plan.chapters[i].number, expected[i].first);
    EXPECT_EQ(plan.chapters[i].name, expected[i].second);
    EXPECT_EQ(plan.chapters[i].utterances.size(), sentences[i]) << expected[i].second;
  }
  EXPECT_EQ(plan.chapters[1].utterances[0].markup, WrapSentenceInVoice("Chapter One"));
  EXPECT_EQ(plan.chapters[2].utterances.back().markup,
            WrapSentenceInVoice("And the river carried him home at last."));
  // The work counts rise by each utterance's length.
  const PlannedChapter& first = plan.chapters[0];
  // doneWeight is cumulative: entry k sums the markup lengths of utterances 0 through k, and
  // Weight() is the sum over all four.
  ASSERT_EQ(first.doneWeight.size(), first.utterances.size());
  EXPECT_EQ(first.doneWeight[0], first.utterances[0].markup.size());
  EXPECT_EQ(first.Weight(), first.doneWeight[0] + first.utterances[1].markup.size() +
                                first.utterances[2].markup.size() +
                                first.utterances[3].markup.size());
}

// The pauses are a reading's, but the one before a chapter's heading ends the
// chapter before: each chapter file and chapter mark starts with speech.
TEST(PlanAudioBook, KeepsTheReadingsPausesAndStartsEachChapterWithItsHeading) {
  const AudioBookPlan plan = PlanAudioBook(
      "The Voyage\r\n\r\nP R E F A C E\r\n\r\nA preface. Of two.\r\n\r\n"
      "CHAPTER I\r\n\r\nOne.\r\nTwo.\r\n",
      {"The Voyage", ""});
  ASSERT_EQ(plan.chapters.size(), 2u);
  const int heading = BoundaryGapMs(UtteranceBoundary::kChapterHeading);
  const auto pauses = [](const PlannedChapter& chapter) {
    std::vector<int> before;
    for (const TimedUtterance& utterance : chapter.utterances) {
      before.push_back(utterance.pauseBeforeMs);
    }
    return before;
  };
  // In the preface part, the title starts at 0 and the heading and the sentence after it each
  // follow a heading gap. The second preface sentence follows a sentence gap.
  EXPECT_EQ(pauses(plan.chapters[0]),
            (std::vector<int>{0, heading, heading, BoundaryGapMs(UtteranceBoundary::kSentence)}));
  EXPECT_EQ(plan.chapters[0].pauseAfterMs, heading);
  // "One." and "Two." are separated by a single CR LF, and the gap between them is a paragraph's.
  EXPECT_EQ(pauses(plan.chapters[1]),
            (std::vector<int>{0, heading, BoundaryGapMs(UtteranceBoundary::kParagraph)}));
  // The last part has nothing after it, so it keeps no trailing pause.
  EXPECT_EQ(plan.chapters[1].pauseAfterMs, 0);
}

TEST(PlanAudioBook, ATextWithoutPrefaceStartsWithItsFirstChapter) {
  // With no title page or preface, the first part is the heading's own. Without the closing words,
  // endsOnClosingWords is false, and an empty view yields no parts at all.
  const AudioBookPlan plan = PlanAudioBook("CHAPTER IX\r\n\r\nNine.\r\n", {"Nine", ""});
  EXPECT_FALSE(plan.endsOnClosingWords);
  ASSERT_EQ(plan.chapters.size(), 1u);
  EXPECT_EQ(plan.chapters[0].name, "Chapter IX");
  EXPECT_TRUE(PlanAudioBook("", {"Nothing", ""}).chapters.empty());
}

// Each part is named after the heading that starts it, as the book prints it;
// a part no heading starts is named after the book.
struct NamingCase {
  const char* name;
  const char* view;  // code page 1252, CR LF breaks
  std::vector<std::string> names;
};
// gtest calls this to show a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const NamingCase& c, std::ostream* os) {
  *os << c.name;
}

class ChapterNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(ChapterNaming, NamesEachPartAfterItsHeading) {
  const AudioBookPlan plan = PlanAudioBook(GetParam().view, {"A River Tale", "Ann Reed"});
  std::vector<std::string> names;
  for (const PlannedChapter& chapter : plan.chapters) names.push_back(chapter.name);
  EXPECT_EQ(names, GetParam().names);
}

// Upper-case headings are title-cased word by word (A FLOOD IN MAY becomes A Flood In May), while
// a heading with lower-case letters is kept as printed. Text before the first heading, or a text
// with none, is named after the book. Names are converted from code page 1252 to UTF-8. A heading
// that runs on into its text is cut after a whole word with a closing mark appended.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterNaming,
    ::testing::Values(
        NamingCase{"NovelsShape",
                   "A River Tale\r\n\r\nP R E F A C E\r\n\r\nWhy.\r\n\r\nCHAPTER I\r\n\r\nOne.\r\n",
                   {"Preface", "Chapter I"}},
        NamingCase{
            "NoHeadingAtAll", "Once there was a river.\r\n\r\nIt ran.\r\n", {"A River Tale"}},
        NamingCase{"TitlePageBeforeTheFirstChapter",
                   "A River Tale\r\n\r\nby Ann Reed\r\n\r\nCHAPTER I\r\n\r\nOne.\r\n",
                   {"A River Tale", "Chapter I"}},
        NamingCase{"HeadingsWithTitles",
                   "CHAPTER I. THE FERRY\r\n\r\nIt came.\r\n\r\nCHAPTER XIV. A FLOOD IN MAY\r\n\r\n"
                   "It rose.\r\n",
                   {"Chapter I. The Ferry", "Chapter XIV. A Flood In May"}},
        NamingCase{"LettersOfTheCodePage",
                   "CHAPTER II. L'\xC9T\xC9 \x8ATEFAN\r\n\r\nHot.\r\n",
                   {"Chapter II. L'\xC3\xA9t\xC3\xA9 \xC5\xA0tefan"}},
        NamingCase{"HeadingInLowerCaseKeptAsPrinted",
                   "CHAPTER III, in which the River rises\r\n\r\nWet.\r\n",
                   {"CHAPTER III, in which the River rises"}},
        NamingCase{"HeadingRunningOnIntoItsText",
                   "CHAPTER IV and then the ferryman told them all about the river and its long "
                   "history, which took an hour.\r\n",
                   {"CHAPTER IV and then the ferryman told them all about the river and its "
                    "long\xE2\x80\xA6"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A book with its own contents is cut where the reading reaches each entry,
// nested ones too, whatever the contents list first; headings of the
// reading's own do not cut it. Its pronunciations go with their utterances.
// --listed-only: the rows written for the novel's own words ("the bow" of
// its ship) stay out of another book's audio book, as out of its reading.
TEST(PlanAudioBook, TakesTheTableItIsGiven) {
  // A single line break after CHAPTER II still makes it a heading, so each table gives two
  // utterances: the heading and the sentence.
  const std::string view = "CHAPTER II\r\nThey could scarcely see the bow.\r\n";
  const struct {
    const char* name;
    const PronunciationTable& table;
    const char* bow;
  } cases[] = {{"full", FullPronunciationTable(), "see the bough."},
               {"listed", ListedPronunciationTable(), "see the bow."}};
  for (const auto& c : cases) {
    const AudioBookPlan plan = PlanAudioBook(view, {"Bow", ""}, c.table);
    ASSERT_EQ(plan.chapters.size(), 1u) << c.name;
    ASSERT_EQ(plan.chapters[0].utterances.size(), 2u) << c.name;
    EXPECT_EQ(plan.chapters[0].name, "Chapter II") << c.name;
    EXPECT_NE(plan.chapters[0].utterances[1].markup.find(c.bow), std::string::npos)
        << c.name << ": " << plan.chapters[0].utterances[1].markup;
  }
}

TEST(PlanAudioBook, CutsABookAtItsOwnContents) {
  Book book;
  book.document = PlainTextDocument(
      "A Foreword. Two.\nCHAPTER I\nThe lamp was lit. Quill slept.\nCHAPTER II\nThe Tide\n"
      "It rose.\n");
  const std::string view = PlainText(book.document);
  const auto at = [&](std::string_view text) { return view.find(text); };
  // Each entry is a name, a nesting level and an offset into the view. The Tide and High Water
  // share one offset, so they make a single part named with both, joined by " - ".
  book.toc = {{"Part One", 1, at("CHAPTER I")},
              {"The Lamp", 2, at("The lamp")},
              {"The Tide", 1, at("The Tide")},
              {"High Water", 2, at("The Tide")}};
  // One pronunciation spans the five bytes of Quill in the view, and only the utterance holding
  // that span should carry it.
  book.pronunciations = {{at("Quill"), at("Quill") + 5, "kwɪl", "ipa"}};
  const AudioBookPlan plan = PlanAudioBook(book, {"The Lantern Keeper", "Ada Quill"});
  EXPECT_EQ(plan.book, (BookCredits{"The Lantern Keeper", "Ada Quill"}));
  std::vector<std::string> names;
  std::vector<std::size_t> sentences;
  for (const PlannedChapter& chapter : plan.chapters) {
    names.push_back(chapter.name);
    sentences.push_back(chapter.utterances.size());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"The Lantern Keeper", "Part One", "The Lamp",
                                             "The Tide - High Water"}));
  EXPECT_EQ(sentences, (std::vector<std::size_t>{2, 1, 3, 2}));
  ASSERT_EQ(plan.chapters.size(), 4u);
  // The pause before a part ends the part before it, as at a heading.
  EXPECT_EQ(plan.chapters[1].utterances[0].pauseBeforeMs, 0);
  EXPECT_GT(plan.chapters[0].pauseAfterMs, 0);
  const std::vector<WordPronunciation> quill = {{"Quill", "kwɪl", "ipa", 0}};
  // "Quill slept." is the second utterance of The Lamp, so the entry goes with it and not with the
  // sentence before.
  EXPECT_EQ(plan.chapters[2].utterances[1].words, quill);
  EXPECT_TRUE(plan.chapters[2].utterances[0].words.empty());
}

// Title and author from the book's own description, else the title from the
// file's name.
TEST(CreditsFor, TakeTheBooksInfoElseItsFileName) {
  struct Case {
    const char* title;
    const char* author;
    const char* file;
    BookCredits expected;
  };
  // Runs of spaces and tabs collapse to one space and both ends are trimmed. A blank title falls
  // back to the file name without its folder and its last extension, so river.v2.txt gives
  // river.v2, while a blank author stays empty.
  const Case cases[] = {
      {"The Ferry", "Ann Reed", "/books/ferry.rtf", {"The Ferry", "Ann Reed"}},
      {"  The \t Ferry ", " Ann  Reed", "ferry.rtf", {"The Ferry", "Ann Reed"}},
      {"", "", "/books/A River Tale.txt", {"A River Tale", ""}},
      {" ", "Ann Reed", "river.v2.txt", {"river.v2", "Ann Reed"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreditsFor(c.title, c.author, c.file), c.expected) << c.file;
  }
}

TEST(RomanNumeral, WritesTheChapterNumbers) {
  // Subtractive pairs such as IV, XL, XC and CM are used, and 0 and 4000 are written in decimal
  // digits instead.
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {1, "I"},     {4, "IV"},    {9, "IX"},         {14, "XIV"}, {40, "XL"},
      {42, "XLII"}, {99, "XCIX"}, {1994, "MCMXCIV"}, {0, "0"},    {4000, "4000"}};
  for (const auto& [number, roman] : cases) EXPECT_EQ(RomanNumeral(number), roman) << number;
}

TEST(ChapterMarkTime, IsHoursMinutesSecondsAndMilliseconds) {
  // Times are sample counts at 48 kHz. 819840 / 48000 is 17.08 s, 47 samples is about 0.98 ms and
  // rounds to 1 ms, and 3723 s plus 480 samples is 1 h 2 min 3 s and 10 ms. Hours are not capped
  // at two digits.
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "00:00:00.000"},
      {819840, "00:00:17.080"},  // 17.08 s at 48 kHz
      {47, "00:00:00.001"},      // rounded to the nearest millisecond
      {48000ull * 3723 + 480, "01:02:03.010"},
      {48000ull * 3600 * 100, "100:00:00.000"}};
  for (const auto& [samples, text] : cases) EXPECT_EQ(ChapterMarkTime(samples), text) << samples;
}

TEST(AudioBookFiles, NameTheFilesAndTagsAsPlayersRead) {
  const BookCredits novel{"The Voyage of Jasper Tarnwell", "Amos Pellinger"};
  EXPECT_EQ(AudioBookFileName(novel.title), "The Voyage of Jasper Tarnwell.opus");
  EXPECT_EQ(PlaylistFileName(novel), "The Voyage of Jasper Tarnwell.m3u");
  // Chapter files get a two-digit number, then a space and the chapter's name.
  EXPECT_EQ(ChapterFileName(0, "Preface"), "00 Preface.opus");
  EXPECT_EQ(ChapterFileName(42, "Chapter XLII"), "42 Chapter XLII.opus");
  // Chapter marks are CHAPTERnnn and CHAPTERnnnNAME with three-digit indexes, their times formed
  // from the sample offsets given, so 819840 becomes 00:00:17.080.
  const StreamComments comments = AudioBookComments(novel, {"Preface", "Chapter I"}, {0, 819840});
  const StreamComments expected = {{"TITLE", "The Voyage of Jasper Tarnwell"},
                                   {"ARTIST", "Amos Pellinger"},
                                   {"ALBUM", "The Voyage of Jasper Tarnwell"},
                                   {"GENRE", "Audiobook"},
                                   {"CHAPTER000", "00:00:00.000"},
                                   {"CHAPTER000NAME", "Preface"},
                                   {"CHAPTER001", "00:00:17.080"},
                                   {"CHAPTER001NAME", "Chapter I"}};
  EXPECT_EQ(comments, expected);
  // The zero-based index 1 becomes TRACKNUMBER 2, and the chapter's own name is the first tag, as
  // TITLE.
  const StreamComments track = ChapterFileComments(novel, 1, 43, "Chapter I");
  EXPECT_EQ(track.front(), (std::pair<std::string, std::string>{"TITLE", "Chapter I"}));
  EXPECT_NE(std::find(track.begin(), track.end(),
                      std::pair<std::string, std::string>{"TRACKNUMBER", "2"}),
            track.end());
  // Playlist durations are rounded to whole seconds (17.08 to 17, 25.5 to 26), and each entry is
  // titled author, a dash, then the chapter.
  EXPECT_EQ(PlaylistText(novel, {{"00 Preface.opus", "Preface", 17.08},
                                 {"01 Chapter I.opus", "Chapter I", 25.5}}),
            "#EXTM3U\n#EXTINF:17,Amos Pellinger - Preface\n00 Preface.opus\n"
            "#EXTINF:26,Amos Pellinger - Chapter I\n01 Chapter I.opus\n");
}

// A book whose author is not known has no artist, rather than an empty one.
TEST(AudioBookFiles, LeaveOutAnUnknownAuthor) {
  const BookCredits book{"Notes", ""};
  for (const StreamComments& tags :
       {AudioBookComments(book, {"Notes"}, {0}), ChapterFileComments(book, 0, 1, "Notes")}) {
    for (const auto& [tag, value] : tags) EXPECT_NE(tag, "ARTIST") << value;
  }
  // Without an author, the playlist title is the chapter name alone, with no leading dash.
  EXPECT_EQ(PlaylistText(book, {{"00 Notes.opus", "Notes", 3}}),
            "#EXTM3U\n#EXTINF:3,Notes\n00 Notes.opus\n");
}

// Titles and headings come from the book: whatever they hold, each makes one
// visible file in the chosen folder.
TEST(AudioBookFiles, MakeEveryNameOneVisibleFile) {
  const std::string longTitle(150, 'a');
  // Slashes become dashes, leading dots are dropped, and tab and line break become spaces. An
  // empty name gets a default stem. Long names are cut to at most 200 bytes without splitting a
  // two-byte UTF-8 character: 150 + 2 + 48 bytes fit, while 199 + 2 would not, so that character
  // is dropped.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Either/Or", "Either-Or"},
      {"../../etc/passwd", "-..-etc-passwd"},
      {".hidden", "hidden"},
      {"Tab\tand\nbreak", "Tab and break"},
      {"", "Audio book"},
      {longTitle + "\xC3\xA9" + longTitle, longTitle + "\xC3\xA9" + std::string(48, 'a')},
      {std::string(199, 'a') + "\xC3\xA9", std::string(199, 'a')},
  };
  for (const auto& [name, stem] : cases) EXPECT_EQ(FileNameStem(name), stem) << name;
}
}  // namespace
}  // namespace tarnwell
