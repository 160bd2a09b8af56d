// The book's own rows against the book itself: every row is needed by the text
// as the pass sees it at that row, the rows that the order of the table depends
// on stand where they must, and no row harms the markup or the closing words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/book_source.h"
#include "reading/end_of_book.h"
#include "reading/paragraph_reading.h"
#include "reading/pronunciation_pass.h"
#include "reading/pronunciation_table.h"
#include "reading/text_primitives.h"
#include "reading/view_reading.h"
#include "reading/voice_wrap.h"

namespace tarnwell {
namespace {

// Literal tags: the well-formedness test checks each utterance's first and last bytes against
// these.
constexpr std::string_view kOpeningTag = "<VOICE REQUIRED=\"Name=Microsoft Sam\">";
constexpr std::string_view kClosingTag = "</VOICE>";
// The pause that the double dash becomes in the spoken cases below.
constexpr std::string_view kPause = "<silence msec=\"500\"/>";

// Every tag that a spoken utterance may hold.
constexpr std::string_view kMarkupTags[] = {
    kOpeningTag,
    kClosingTag,
    kPause,
    "<emph>",
    "</emph>",
    "<partofsp part=\"noun\">",
    "<partofsp part=\"verb\">",
    "</partofsp>",
};

// Book rows that stand where the table tests a guard with nothing left to
// replace; they are kept for the table's shape, not for this book's text.
struct PlaceholderRow {
  int slot;
  std::string_view guard;
};
// A placeholder is recognised only when both the slot and the first guard match.
constexpr PlaceholderRow kPlaceholderRows[] = {{128, "HIM!"}, {214, " MATTER "}, {485, " IS,"}};

bool IsPlaceholder(const BookRow& row) {
  return std::any_of(
      std::begin(kPlaceholderRows), std::end(kPlaceholderRows),
      [&](const PlaceholderRow& p) { return p.slot == row.slot && p.guard == row.rule.guards[0]; });
}

// The novel as the reader's view holds it, in code page 1252.
std::string BookViewText() {
  // When the book source cannot be read, the text is empty; the reading then holds no sentences
  // and the size assertion fails.
  return BookSourceViewText(ReadBookSource(TARNWELL_BOOK_SOURCE_DIR)).value_or("");
}

// Where each book row stands in the full table, in the order of BookRows().
std::vector<std::size_t> BookRowIndexes() {
  // Book rows that never get a line keep index 0.
  std::vector<std::size_t> indexes(BookRows().size());
  std::size_t index = 0;
  for (const ListedLine& line : ListedLines()) {
    // A line without a book slot is a listed row and takes one index. A line with a slot gives
    // consecutive indexes to every book row of that slot, in BookRows order. For lines [listed,
    // slot 5, listed] with two rows of slot 5, they get 1 and 2, and the last listed row gets 3.
    if (line.bookSlot == 0) {
      ++index;
      continue;
    }
    for (std::size_t i = 0; i < BookRows().size(); ++i) {
      if (BookRows()[i].slot == line.bookSlot) indexes[i] = index++;
    }
  }
  return indexes;
}

// The index in `table` of the first row whose first guard is `guard`.
std::size_t IndexOfGuard(const PronunciationTable& table, std::string_view guard) {
  const auto it = std::find_if(table.begin(), table.end(), [&](const PronunciationRule& rule) {
    return rule.guards[0] == guard;
  });
  // EXPECT rather than ASSERT: on a miss the test goes on, and the result is table.size().
  EXPECT_NE(it, table.end()) << "no row guarded by \"" << guard << '"';
  return static_cast<std::size_t>(it - table.begin());
}

// `table` with the row at `from` moved to stand at index `to` of the result.
PronunciationTable WithRowMoved(PronunciationTable table, std::size_t from, std::size_t to) {
  // The rule is copied before the erase. The insert index counts in the table that is one row
  // shorter. Moving row 2 to 5 in eight rows leaves it at index 5 of the result.
  const PronunciationRule rule = table[from];
  table.erase(table.begin() + static_cast<std::ptrdiff_t>(from));
  table.insert(table.begin() + static_cast<std::ptrdiff_t>(to), rule);
  return table;
}

std::string Speak(std::string_view sentence, const PronunciationTable& table) {
  // Each call starts from chapter 0, and the number it ends with is dropped.
  std::int32_t chapter = 0;
  return FinishUtterance(WrapSentenceInVoice(sentence), chapter, table);
}

// The whole book read once with the full table, sentence by sentence.
class BookRowsOnTheBook : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The whole book is read once for the suite into a static, shared by every test of the fixture
    // and its subclass.
    sentences_ = new std::vector<Utterance>();
    // ReadViewText's result is kept as whether the reading ended on the closing words.
    endedOnClosingWords_ =
        ReadViewText(BookViewText(), FullPronunciationTable(),
                     [](const Utterance& utterance) { sentences_->push_back(utterance); });
  }
  static void TearDownTestSuite() {
    delete sentences_;
    sentences_ = nullptr;
  }

  static std::vector<Utterance>* sentences_;
  static bool endedOnClosingWords_;
};
std::vector<Utterance>* BookRowsOnTheBook::sentences_ = nullptr;
bool BookRowsOnTheBook::endedOnClosingWords_ = false;

TEST_F(BookRowsOnTheBook, TheWholeNovelIsReadToItsClosingWords) {
  EXPECT_TRUE(endedOnClosingWords_) << "the reading must end at the book's closing words";
  // ASSERT, so the per-row tests below do not pass vacuously over a few sentences.
  ASSERT_GT(sentences_->size(), 2000u) << "the whole novel, not a part of it";
}

TEST_F(BookRowsOnTheBook, EveryBookRowIsNeededByTheText) {
  const PronunciationTable& full = FullPronunciationTable();
  const std::vector<std::size_t> indexes = BookRowIndexes();
  for (std::size_t i = 0; i < BookRows().size(); ++i) {
    const BookRow& row = BookRows()[i];
    // Placeholders are skipped because the book's text needs none of them.
    if (IsPlaceholder(row)) continue;
    SCOPED_TRACE(testing::Message() << "book row of slot " << row.slot << " guarded by \""
                                    << row.rule.guards[0] << '"');
    // This checks that BookRowIndexes really points at this row in the full table.
    ASSERT_EQ(full[indexes[i]].guards, row.rule.guards);
    PronunciationTable without = full;
    // Only sentences where the row fired are finished again without it. The row counts as needed
    // if some such sentence then differs from the book's markup.
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(indexes[i]));
    std::size_t fired = 0;
    std::size_t changed = 0;
    for (const Utterance& sentence : *sentences_) {
      if (std::find(sentence.firedRows.begin(), sentence.firedRows.end(), indexes[i]) ==
          sentence.firedRows.end()) {
        continue;
      }
      ++fired;
      // A fresh chapter number for each sentence; only the markup is compared.
      std::int32_t chapter = 0;
      if (FinishUtterance(sentence.wrapped, chapter, without) != sentence.markup) ++changed;
    }
    EXPECT_GT(fired, 0u) << "its guard never occurs in the book as the pass sees it there";
    EXPECT_GT(changed, 0u) << "the book reads the same without it";
  }
}

// Catches the dead parts of a row that fires: a second guard of an AnyOf row or
// a later pair whose text the book never holds where the row runs.
TEST_F(BookRowsOnTheBook, EveryGuardAndPatternOfABookRowMeetsTheBook) {
  const PronunciationTable& full = FullPronunciationTable();
  const std::vector<std::size_t> indexes = BookRowIndexes();
  for (std::size_t i = 0; i < BookRows().size(); ++i) {
    const PronunciationRule& rule = BookRows()[i].rule;
    if (IsPlaceholder(BookRows()[i])) continue;
    SCOPED_TRACE(testing::Message() << "book row guarded by \"" << rule.guards[0] << '"');
    // The rows before this one, so the text is the sentence as the pass holds it when the row
    // runs.
    const PronunciationTable before(full.begin(),
                                    full.begin() + static_cast<std::ptrdiff_t>(indexes[i]));
    std::vector<bool> guardMet(rule.GuardCount(), false);
    std::vector<bool> patternMet(rule.PairCount(), false);
    for (const Utterance& sentence : *sentences_) {
      if (std::find(sentence.firedRows.begin(), sentence.firedRows.end(), indexes[i]) ==
          sentence.firedRows.end()) {
        continue;
      }
      std::int32_t chapter = 0;
      std::string text = FinishUtterance(sentence.wrapped, chapter, before);
      for (std::size_t g = 0; g < guardMet.size(); ++g) {
        // Each guard is tested on that text, not after the row's own replacements.
        if (ContainsText(rule.guards[g], text)) guardMet[g] = true;
      }
      for (std::size_t p = 0; p < patternMet.size(); ++p) {
        // Pairs are applied in order, so each later pattern is tested against the text the earlier
        // pairs of the row leave.
        if (ContainsText(rule.pairs[p].pattern, text)) patternMet[p] = true;
        text = ReplaceAll(text, rule.pairs[p].pattern, rule.pairs[p].replacement);
      }
    }
    for (std::size_t g = 0; g < guardMet.size(); ++g) {
      EXPECT_TRUE(guardMet[g]) << "guard \"" << rule.guards[g] << "\" never occurs there";
    }
    for (std::size_t p = 0; p < patternMet.size(); ++p) {
      EXPECT_TRUE(patternMet[p]) << "pattern \"" << rule.pairs[p].pattern << "\" never occurs";
    }
  }
}

TEST(BookRows, AreWrittenInTheSlotOrderOfTheListing) {
  const auto rows = BookRows();
  // Equal slots are allowed: a slot may hold several book rows.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_LE(rows[i - 1].slot, rows[i].slot)
        << "row " << i << " guarded by \"" << rows[i].rule.guards[0] << '"';
  }
}

TEST(BookRows, ThePlaceholderRowsAreKept) {
  for (const PlaceholderRow& placeholder : kPlaceholderRows) {
    EXPECT_TRUE(std::any_of(BookRows().begin(), BookRows().end(), [&](const BookRow& row) {
      return row.slot == placeholder.slot && row.rule.guards[0] == placeholder.guard;
    })) << placeholder.guard;
  }
}

TEST_F(BookRowsOnTheBook, MarkupStaysWellFormedAndTheClosingWordsComeThrough) {
  ASSERT_FALSE(sentences_->empty());
  EXPECT_TRUE(HoldsEndOfBook(sentences_->back().markup));
  EXPECT_NE(sentences_->back().markup.find("carried him home at last."), std::string::npos);
  for (const Utterance& sentence : *sentences_) {
    const std::string& text = sentence.markup;
    SCOPED_TRACE(text);
    ASSERT_TRUE(text.starts_with(kOpeningTag));
    ASSERT_TRUE(text.ends_with(kClosingTag));
    std::size_t emphOpen = 0;
    std::size_t emphClose = 0;
    // Every '<' must begin one of the known tags, and opening and closing emph tags must be equal
    // in number.
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
      const std::string_view rest = std::string_view(text).substr(at);
      const bool known = std::any_of(std::begin(kMarkupTags), std::end(kMarkupTags),
                                     [&](std::string_view tag) { return rest.starts_with(tag); });
      EXPECT_TRUE(known) << "a '<' that begins no tag at " << at;
      if (rest.starts_with("<emph>")) ++emphOpen;
      if (rest.starts_with("</emph>")) ++emphClose;
    }
    EXPECT_EQ(emphOpen, emphClose);
    // The opening tag appears nowhere but at the start.
    EXPECT_EQ(text.find(kOpeningTag, 1), std::string::npos);
    // The first closing tag found is the one at the end, so there is only one.
    EXPECT_EQ(text.find(kClosingTag), text.size() - kClosingTag.size());
  }
}

TEST(BookRows, NoPatternOccursInsideAnyMarkupTag) {
  for (const BookRow& row : BookRows()) {
    for (std::size_t p = 0; p < row.rule.PairCount(); ++p) {
      for (std::string_view tag : kMarkupTags) {
        // A pattern found inside a tag could rewrite the markup itself.
        EXPECT_EQ(tag.find(row.rule.pairs[p].pattern), std::string_view::npos)
            << '"' << row.rule.pairs[p].pattern << "\" inside " << tag;
      }
    }
  }
}

// Order rules that name a book row: each is shown at its place, and shown to
// fail when the row is moved to the wrong side of the listed row it depends on.
TEST(BookRowOrder, TheStammerIsRespelledBeforeTheDoubleDashBecomesAPause) {
  const PronunciationTable& full = FullPronunciationTable();
  const std::size_t stammer = IndexOfGuard(full, "Wh-wh-whoa--");
  const std::size_t tripleDash = IndexOfGuard(full, "---");
  const std::size_t doubleDash = IndexOfGuard(full, "--");
  EXPECT_EQ(full[doubleDash].kind, GuardKind::kContainsButNot);
  EXPECT_LT(tripleDash, stammer);
  // The stammer row must come after the triple-dash row and directly before the double-dash row.
  EXPECT_EQ(stammer + 1, doubleDash);

  const std::string sentence = "\"Wh-wh-whoa--\"";
  EXPECT_EQ(Speak(sentence, full),
            WrapSentenceInVoice("\"Wuh wuh whoa" + std::string(kPause) + "\""));
  // Erasing the stammer row shifts the double-dash row down by one, so inserting at its old index
  // puts the stammer after it. For example, stammer 10 and dash 11 become dash 10 and stammer 11.
  const PronunciationTable late = WithRowMoved(full, stammer, doubleDash);
  EXPECT_EQ(Speak(sentence, late),
            WrapSentenceInVoice("\"Wh-wh-whoa" + std::string(kPause) + "\""));
}

TEST(BookRowOrder, TheChStammerRunsAfterTheCompoundsHoldingCh) {
  const PronunciationTable& full = FullPronunciationTable();
  const std::size_t stammer = IndexOfGuard(full, "ch-");
  EXPECT_LT(IndexOfGuard(full, "watch-dogs"), stammer);
  EXPECT_LT(IndexOfGuard(full, "watch-guard"), stammer);
  EXPECT_LT(IndexOfGuard(full, "stomach-ache"), stammer);

  const std::string sentence = "Pettibone keeps watch-dogs, and they're ch-ch-chained.";
  EXPECT_EQ(Speak(sentence, full),
            WrapSentenceInVoice("Pettibone keeps watch dogs, and they're chuh chuh chained."));
  // The stomach-ache row's index is below the stammer's, so the erase leaves it in place. The
  // insert then puts the ch- row just before that row and the compounds after it.
  const PronunciationTable early = WithRowMoved(full, stammer, IndexOfGuard(full, "stomach-ache"));
  EXPECT_NE(Speak(sentence, early).find("watchuh dogs"), std::string::npos);
}

TEST(BookRowOrder, TheThreeArticleRowsRunDirectlyBeforeTheArticleRow) {
  const PronunciationTable& full = FullPronunciationTable();
  const std::size_t article = IndexOfGuard(full, " THE ");
  // At least three rows are needed before the article row, so that article - 3 is a valid index.
  ASSERT_GE(article, 3u);
  EXPECT_EQ(full[article].kind, GuardKind::kContainsAnyOf);
  EXPECT_EQ(full[article - 3].guards[0], "THE MARIGOLD");
  EXPECT_EQ(full[article - 2].guards[0], "THE WONDROUS COMPASS OF COUNT VASCO");
  EXPECT_EQ(full[article - 1].guards[0], "THE PELICAN HOTEL");
  // They are the last rows of their slot.
  int lastSlot153Row = -1;
  // Finds the last book row of slot 153, the slot the three name rows belong to.
  for (int i = 0; i < static_cast<int>(BookRows().size()); ++i) {
    if (BookRows()[i].slot == 153) lastSlot153Row = i;
  }
  ASSERT_GE(lastSlot153Row, 0);
  EXPECT_EQ(BookRows()[lastSlot153Row].rule.guards[0], "THE PELICAN HOTEL");

  // Without them the article row would emphasise the article of the name.
  const std::string sentence = "It was THE MARIGOLD herself.";
  EXPECT_EQ(Speak(sentence, full), WrapSentenceInVoice("It was the Marigold herself."));
  // The listed table alone, with no book rows, stands for the order without the name rows.
  EXPECT_EQ(Speak(sentence, ListedPronunciationTable()),
            WrapSentenceInVoice("It was <emph>thee</emph> MARIGOLD herself."));
}

// Sentences of the book, as the splitter hands them over, and what is spoken.
struct SpokenCase {
  const char* name;
  std::string sentence;
  std::string spoken;  // without the voice element
};
// Parameters are printed by their names only.
void PrintTo(const SpokenCase& c, std::ostream* os) {
  *os << c.name;
}

const SpokenCase kSpokenCases[] = {
    {"StammerAndPause", "\"Wh-wh-whoa--\"", "\"Wuh wuh whoa<silence msec=\"500\"/>\""},
    {"ChStammer", "\"Ch-ch-chained, ain't they?\"", "\"Chuh chuh chained, ain't they?\""},
    {"KingWithNumeral", "He sat there robbing ME, sir, as proud and as greedy as Henry VIII.",
     "He sat there robbing <emph>me</emph>, sir, as proud and as greedy as Henry the Eighth "},
    {"PrintedTitle",
     "Across the top, in letters an inch high, was printed THE WONDROUS COMPASS OF COUNT VASCO "
     "and under that, in smaller type, a great deal more.",
     "Across the top, in letters an inch high, was printed the Wondrous Compass of Count Vasco "
     "and under that, in smaller type, a great deal more."},
    {"DroppedLettersWithoutPauses",
     "So they got in the yawl, the whole pack of 'em, an' they pulled away an' left ol' Lute "
     "a-standin' on the sand with his lantern.\"",
     "So they got in the yawl, the whole pack of um, an they pulled away an left ole Lute "
     "a standin on the sand with his lantern.\""},
    {"NameKeptFromTheArrowRow",
     "\"Ther' was a gamblin' man once, name o' Lute Harrow, as rode the boats up an' down the "
     "Wendle.",
     "\"Ther was a gamblin man once, name a Lute Harroe, as rode the boats up an down the "
     "Wendle."},
    {"ShipsBowAndSoundingLead",
     "Down in the bow a deckhand was swinging the lead-line, a long rope with a lump of lead on "
     "the end, heaving it out ahead and hauling it in, and calling out the depth in a long "
     "sing-song cry that floated back along the dark boat.",
     "Down in the bough a deckhand was swinging the led line, a long rope with a lump of led on "
     "the end, heaving it out ahead and hauling it in, and calling out the depth in a long "
     "sing-song cry that floated back along the dark boat."},
    {"DialectRespellings", "\"I b'lieve there's hoodoo in it,\"",
     "\"I bleeve there's hoo doo in it,\""},
    {"EmphasisBeforeAFullStop", "It's yours NOW.\"", "It's yours <emph>now</emph>.\""},
    {"EmphasisAtTheStart", "LOOK at him!\"", "<emph>look</emph> at him!\""},
    {"NamesAndNarrow",
     "When Jasper opened the door, there stood the Reverend Mister Josiah Pruitt, tall and "
     "narrow in his long black coat, with water streaming off the brim of his hat.",
     "When Jasper opened the door, there stood the Reverend Mister Josiah Proo it, tall and "
     "narroe in his long black coat, with water streaming off the brim of his hat."},
    {"VerbTarryKeptFromTheListedRow", "\"for we cannot tarry a week to search the rest.\"",
     "\"for we cannot tarri a week to search the rest.\""},
};

// Derives from the fixture, so each case can be checked against the book's own utterances.
class BookSentenceTest : public BookRowsOnTheBook,
                         public testing::WithParamInterface<SpokenCase> {};

TEST_P(BookSentenceTest, IsSpokenWithTheBookRows) {
  const SpokenCase& c = GetParam();
  const std::string spoken = Speak(c.sentence, FullPronunciationTable());
  EXPECT_EQ(spoken, WrapSentenceInVoice(c.spoken));
  // The case is a sentence of the book, spoken there exactly so.
  EXPECT_TRUE(std::any_of(sentences_->begin(), sentences_->end(), [&](const Utterance& s) {
    return s.markup == spoken;
  })) << "not a sentence of the book as the reader splits it";
}

INSTANTIATE_TEST_SUITE_P(Book, BookSentenceTest, testing::ValuesIn(kSpokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
