// The respelling lexicon: where it matches, and that it matches exactly what
// the pronunciation table puts into the novel, nothing of the novel's own.
#include "speech/respelling_lexicon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/book_file.h"
#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"
#include "reading/voice_wrap.h"
#include "speech/ssml_mapping.h"
#include "testing/speech/respelling_audit.h"

namespace tarnwell {
namespace {

using test::AuditedRespelling;
using test::AuditPlace;
using test::AuditVerdict;
using test::NormalisedPhonemes;
using test::RespellingAudit;

// A text to search, the characters taken to lie just before and after it ('\0' for none), and the
// matched texts expected in order.
struct FindCase {
  const char* name;
  std::string text;
  char before;
  char after;
  std::vector<std::string> found;  // the matched texts, in order
};

void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.name;
}

// The rows show that only whole words match: a letter, an apostrophe or a byte above ASCII on
// either side stops a match, and that includes the before and after characters. Case and the
// single blank must match exactly, and a hyphen counts as a boundary. The longest entry wins, and
// entries kept for emphasis never match in plain text.
const FindCase kFindCases[] = {
    {"AloneInText", "He wait id there.", '\0', '\0', {"wait id"}},
    {"AtBothEnds", "wait id", '\0', '\0', {"wait id"}},
    {"TwoInARow", "wait id, toy old", '\0', '\0', {"wait id", "toy old"}},
    {"BeforePunctuationAndQuote", "\"wait id\"", '\0', '\0', {"wait id"}},
    {"AfterHyphen", "simple-heart id", '\0', '\0', {"heart id"}},
    {"LongestWins", "the men its", '\0', '\0', {"men its"}},
    {"WholeCompoundBeforeItsTail", "glad-heart id", '\0', '\0', {"glad-heart id"}},
    {"NotInsideALongerWord", "awaited", '\0', '\0', {}},
    {"NotBeforeMoreLetters", "wait idle", '\0', '\0', {}},
    {"NotAfterMoreLetters", "await id", '\0', '\0', {}},
    {"NotWithAnApostropheBeside", "men it's", '\0', '\0', {}},
    {"CaseMatters", "Wait id", '\0', '\0', {}},
    {"OtherBlanksDoNotMatch", "wait  id", '\0', '\0', {}},
    {"LetterBeyondTheStart", "wait id", 'a', '\0', {}},
    {"LetterBeyondTheEnd", "wait id", '\0', 'l', {}},
    {"EmphasisOnlyEntriesNeverMatchInText", "the sod and the aisle", '\0', '\0', {}},
    {"AccentedLetterIsALetter", "toy old\xE9", '\0', '\0', {}},
};

class FindRespellingsTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindRespellingsTest, FindsWholeWordsOnly) {
  const FindCase& c = GetParam();
  std::vector<std::string> found;
  // Each match's begin and length are turned back into the text they cover, so the rows can list
  // words instead of offsets.
  for (const RespellingMatch& match : FindRespellings(c.text, c.before, c.after)) {
    found.push_back(c.text.substr(match.begin, match.length));
  }
  EXPECT_EQ(found, c.found);
}

INSTANTIATE_TEST_SUITE_P(Texts, FindRespellingsTest, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The words that a voice reading letters gets instead: every entry, and a
// possessive after one.
const FindCase kWrittenCases[] = {
    {"MisreadByESpeak", "He wait id there.", '\0', '\0', {"waited"}},
    {"ReadRightByESpeakOnly", "Mr. Proo it came", '\0', '\0', {"Pruitt"}},
    {"Possessive", "Proo it's knock", '\0', '\0', {"Pruitt"}},
    {"PossessiveAtTheEnd", "Harroe's", '\0', '\0', {"Harrow"}},
    {"NotAnotherEnding", "Harroe'd", '\0', '\0', {}},
    {"NotAPossessiveThatGoesOn", "Harroe'sx", '\0', '\0', {}},
    {"LongerEntryWins", "Tol liver's", '\0', '\0', {"Tolliver's"}},
};

class FindWrittenRespellingsTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindWrittenRespellingsTest, GivesTheWordsTheRowsRespelled) {
  const FindCase& c = GetParam();
  std::vector<std::string> found;
  // With kWritten, each match carries the ordinary word in reading. The possessive rows show that
  // a following "'s" is matched along with the entry, but "'d", or "'s" followed by a letter, is
  // not.
  for (const RespellingMatch& match :
       FindRespellings(c.text, c.before, c.after, RespellingReading::kWritten)) {
    found.emplace_back(match.reading);
  }
  EXPECT_EQ(found, c.found);
}

INSTANTIATE_TEST_SUITE_P(Texts, FindWrittenRespellingsTest, ::testing::ValuesIn(kWrittenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindRespellingsTest, PhonemesTakeNoPossessive) {
  // Without a reading argument, an "'s" after an entry stops the match, and an entry that eSpeak
  // NG reads right on its own is not found at all.
  EXPECT_TRUE(FindRespellings("wait id's").empty());
  EXPECT_TRUE(FindRespellings("Mr. Proo it came").empty()) << "eSpeak NG reads it as meant";
}

TEST(EmphasisedRespellingTest, OnlyTheWholeContentOfTheElement) {
  // The element's whole content must equal the entry: a leading blank or an extra letter gives
  // none, and a kWords entry is no emphasis entry.
  EXPECT_EQ(EmphasisedRespelling("sod"), std::optional<std::string_view>("s'O:d"));
  EXPECT_FALSE(EmphasisedRespelling(" sod").has_value());
  EXPECT_FALSE(EmphasisedRespelling("sods").has_value());
  EXPECT_FALSE(EmphasisedRespelling("wait id").has_value()) << "a kWords entry";
  EXPECT_EQ(EmphasisedRespelling("sod", RespellingReading::kWritten),
            std::optional<std::string_view>("sawed"));
  EXPECT_FALSE(EmphasisedRespelling("thats").has_value()) << "eSpeak NG reads it as meant";
  EXPECT_EQ(EmphasisedRespelling("thats", RespellingReading::kWritten),
            std::optional<std::string_view>("that's"));
}

// The letters of a table string with its markup left out, lower case: what
// a listener would be asked to hear, spelling aside.
std::string Letters(std::string_view text) {
  // Only ASCII letters outside '<'…'>' are kept, lowered by setting bit 0x20, so 'A' (0x41)
  // becomes 'a' (0x61). Comparing two strings this way ignores case, blanks, punctuation and tags.
  std::string letters;
  bool inTag = false;
  for (const char c : text) {
    if (c == '<') inTag = true;
    if (!inTag && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      letters += static_cast<char>(c | 0x20);
    }
    if (c == '>') inTag = false;
  }
  return letters;
}

// Pairs that put numerals or headings into words: no respelling of a word.
bool SaysANumber(const PronunciationRule& rule, const ReplacementPair& pair) {
  // A rule tied to a chapter, or one of the two roman-numeral patterns, puts numbers or headings
  // into words, so it needs no audit line.
  return rule.chapter != 0 || pair.pattern == " III." || pair.pattern == " VIII.";
}

// The audit line of a pair; nullptr when it has none.
const AuditedRespelling* AuditLineOf(const ReplacementPair& pair) {
  // Linear search on both pattern and replacement; the first matching line is returned.
  for (const AuditedRespelling& line : RespellingAudit()) {
    if (line.pattern == pair.pattern && line.replacement == pair.replacement) return &line;
  }
  return nullptr;
}

TEST(RespellingAuditTest, CoversEveryPairOfTheTableThatSpellsAWordAnew) {
  std::set<const PronunciationRule*> auditedRows;
  std::set<const PronunciationRule*> correctedRows;
  for (const PronunciationRule& rule : FullPronunciationTable()) {
    for (std::size_t i = 0; i < rule.PairCount(); ++i) {
      const ReplacementPair& pair = rule.pairs[i];
      const AuditedRespelling* line = AuditLineOf(pair);
      if (line != nullptr) auditedRows.insert(&rule);
      if (line != nullptr && line->verdict == AuditVerdict::kCorrected) correctedRows.insert(&rule);
      // A pair is exempt when it says a number, or when by Letters it changes only case, blanks,
      // punctuation or markup. Every other pair must have an audit line.
      if (SaysANumber(rule, pair) || Letters(pair.pattern) == Letters(pair.replacement)) continue;
      EXPECT_NE(line, nullptr) << "\"" << pair.pattern << "\" -> \"" << pair.replacement
                               << "\" respells a word and is not audited";
    }
  }
  // The summary is printed, not checked; rows go into sets, so a row with several audited pairs
  // counts once.
  const auto audit = RespellingAudit();
  const auto corrected = std::count_if(audit.begin(), audit.end(), [](const auto& line) {
    return line.verdict == AuditVerdict::kCorrected;
  });
  std::cout << "[ audit    ] " << audit.size() << " lines for " << auditedRows.size()
            << " rows audited; " << corrected << " lines of " << correctedRows.size()
            << " rows corrected by the lexicon\n";
}

// The words a line's replacement puts in: its markup, and the blanks and
// marks around the words, left out.
std::string RespelledWords(const AuditedRespelling& line) {
  std::string words;
  bool inTag = false;
  for (const char c : line.replacement) {
    if (c == '<') inTag = true;
    if (!inTag) words += c;
    if (c == '>') inTag = false;
  }
  // Tags are dropped first, then leading blanks, quotes and angle brackets, then trailing blanks
  // and , . ! -. For example, "<emph>wait id</emph>." gives "wait id".
  words.erase(0, words.find_first_not_of(" \"<>"));
  words.erase(words.find_last_not_of(" ,.!-") + 1);
  return words;
}

// True when `words` stand in `text` with no letter on either side.
bool HoldsWords(std::string_view text, std::string_view words) {
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  // Every occurrence is tried in turn, stepping one byte past each, so a hit inside a longer word
  // does not hide a later whole-word hit; only ASCII letters count as neighbours.
  for (std::size_t at = text.find(words); at != std::string_view::npos;
       at = text.find(words, at + 1)) {
    const std::size_t end = at + words.size();
    if ((at == 0 || !isLetter(text[at - 1])) && (end == text.size() || !isLetter(text[end]))) {
      return true;
    }
  }
  return false;
}

class AuditLineTest : public ::testing::TestWithParam<AuditedRespelling> {};

TEST_P(AuditLineTest, NamesARealPairAndSpeaksItsRespelling) {
  const AuditedRespelling& line = GetParam();
  bool found = false;
  for (const PronunciationRule& rule : FullPronunciationTable()) {
    for (std::size_t i = 0; i < rule.PairCount(); ++i) {
      // Scans every pair of the table; found becomes true if any pair matches both strings
      // exactly.
      found |=
          rule.pairs[i].pattern == line.pattern && rule.pairs[i].replacement == line.replacement;
    }
  }
  EXPECT_TRUE(found) << "no such pair in the table";
  // The respelled words are spoken.
  const std::string words = RespelledWords(line);
  // The spoken text must hold the respelled words, so the audit speaks what the table puts in.
  EXPECT_NE(std::string(line.spoken).find(words), std::string::npos)
      << "\"" << line.spoken << "\" does not hold \"" << words << "\"";
}

TEST_P(AuditLineTest, VerdictFollowsTheReadingsAndTheLexiconActsOnlyWhenNeeded) {
  const AuditedRespelling& line = GetParam();
  // After NormalisedPhonemes, a line must be kCorrected exactly when today's reading differs from
  // the intended one. The mapping must emit a '[[' phoneme block for the line exactly in that
  // case.
  const bool differs = NormalisedPhonemes(line.today) != NormalisedPhonemes(line.intended);
  EXPECT_EQ(line.verdict == AuditVerdict::kCorrected, differs);
  const bool mappedToPhonemes =
      MapMarkupToSsml(test::SpokenMarkup(line)).ssml.find("[[") != std::string::npos;
  EXPECT_EQ(mappedToPhonemes, line.verdict == AuditVerdict::kCorrected);
}

INSTANTIATE_TEST_SUITE_P(Pairs, AuditLineTest, ::testing::ValuesIn(RespellingAudit()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RespellingLexiconTest, EveryEntryServesAnAuditedPair) {
  const auto audit = RespellingAudit();
  for (const Respelling& entry : RespellingLexicon()) {
    // Phonemes only where eSpeak NG misreads the respelling; a written word
    // for every respelling the table puts in.
    const bool needsPhonemes = !entry.phonemes.empty();
    // An entry with phonemes must appear in the spoken text of some kCorrected line, while one
    // without phonemes needs only some line. Every entry also needs a written word that differs
    // from its own text.
    const bool used = std::any_of(audit.begin(), audit.end(), [&](const AuditedRespelling& line) {
      return (!needsPhonemes || line.verdict == AuditVerdict::kCorrected) &&
             std::string_view(line.spoken).find(entry.text) != std::string_view::npos;
    });
    EXPECT_TRUE(used) << "\"" << entry.text << "\" serves no audited pair";
    EXPECT_FALSE(entry.written.empty()) << entry.text;
    EXPECT_NE(entry.written, entry.text);
  }
}

TEST(RespellingLexiconTest, EveryPairThatESpeakMisreadsHasAWordForOtherVoicesToo) {
  for (const AuditedRespelling& line : RespellingAudit()) {
    if (line.verdict != AuditVerdict::kCorrected) continue;
    // Only the first speech piece is checked; it must no longer contain the respelled words.
    const std::string pieces = MapMarkupToSpeechPieces(test::SpokenMarkup(line)).front().ssml;
    EXPECT_EQ(pieces.find(RespelledWords(line)), std::string::npos)
        << line.name << ": \"" << pieces << "\" still holds the respelling";
  }
}

// What a speech server is given for a sentence of the book, after the whole
// pipeline: the table still respells (its output is the reader's own), the
// mapping gives the server the words.
TEST(SpeechServerTextTest, HoldsTheWordsTheBookWrites) {
  std::vector<std::string> markup;
  // The table's respelling "wait id" must show up in the markup, while the joined speech pieces
  // give back the book's sentence with no respelling left.
  ReadViewText("He waited a minute, and was honest.\r\n", FullPronunciationTable(),
               [&](const Utterance& u) { markup.push_back(u.markup); });
  ASSERT_EQ(markup.size(), 1u);
  EXPECT_NE(markup[0].find("wait id"), std::string::npos) << markup[0];
  std::string text;
  for (const SpeechPiece& piece : MapMarkupToSpeechPieces(markup[0])) text += piece.ssml;
  EXPECT_EQ(text, "He waited a minute, and was honest.");
  for (const char* respelling : {"wait id", "men it", "on ist", "on eszt"}) {
    EXPECT_EQ(text.find(respelling), std::string::npos) << respelling;
  }
}

// The novel, read through the full table as the reader reads it.
class RespellingsInTheNovel : public ::testing::Test {
 protected:
  // Loads and reads the novel once for the whole suite. The statics are raw pointers created here
  // and deleted in TearDownTestSuite, so the three TEST_Fs share one pass through the book.
  static void SetUpTestSuite() {
    const std::filesystem::path book =
        std::filesystem::path(TARNWELL_BOOK_DIR) / "The Voyage of Jasper Tarnwell.rtf";
    plainText_ = new std::string(PlainText(LoadBook(book).document));
    utterances_ = new std::vector<std::string>;
    firedRows_ = new std::set<std::size_t>;
    // The callback captures nothing and writes through the static pointers; firedRows_ collects
    // the table indexes each utterance reports.
    ReadViewText(*plainText_, FullPronunciationTable(), [](const Utterance& u) {
      utterances_->push_back(u.markup);
      firedRows_->insert(u.firedRows.begin(), u.firedRows.end());
    });
  }
  static void TearDownTestSuite() {
    delete plainText_;
    delete utterances_;
    delete firedRows_;
  }

  static std::string* plainText_;
  static std::vector<std::string>* utterances_;
  static std::set<std::size_t>* firedRows_;  // indexes into the full table
};
std::string* RespellingsInTheNovel::plainText_ = nullptr;
std::vector<std::string>* RespellingsInTheNovel::utterances_ = nullptr;
std::set<std::size_t>* RespellingsInTheNovel::firedRows_ = nullptr;

// The SSML with every phoneme block and tag cut out: the text eSpeak NG reads
// as words.
std::string WordsOf(std::string_view ssml) {
  std::string words;
  std::size_t pos = 0;
  // Each '[[' block up to its ']]', and each tag up to its '>', becomes one blank so the words on
  // either side stay apart. An unclosed block or tag runs to the end of the string.
  while (pos < ssml.size()) {
    if (ssml.substr(pos, 2) == "[[") {
      pos = ssml.find("]]", pos);
      pos = pos == std::string_view::npos ? ssml.size() : pos + 2;
      words += ' ';
    } else if (ssml[pos] == '<') {
      pos = ssml.find('>', pos);
      pos = pos == std::string_view::npos ? ssml.size() : pos + 1;
      words += ' ';
    } else {
      words += ssml[pos++];
    }
  }
  return words;
}

TEST_F(RespellingsInTheNovel, EveryMisreadRespellingReachesTheVoiceAsPhonemes) {
  // Makes sure the book loaded and was split into utterances; an empty read would let the loops
  // below pass with nothing checked.
  ASSERT_GT(utterances_->size(), 3000u);
  std::vector<std::string> misread;
  for (const AuditedRespelling& line : RespellingAudit()) {
    if (line.verdict == AuditVerdict::kCorrected) misread.push_back(RespelledWords(line));
  }
  std::size_t phonemeBlocks = 0;
  for (const std::string& markup : *utterances_) {
    const std::string ssml = MapMarkupToSsml(markup).ssml;
    const std::string words = WordsOf(ssml);
    for (const std::string& respelling : misread) {
      // A misread respelling may remain only inside phoneme blocks or tags, which WordsOf has cut
      // out.
      EXPECT_FALSE(HoldsWords(words, respelling))
          << "\"" << respelling << "\" is still read as words in: " << markup;
    }
    // Counts '[[' openings, stepping past each by 2 so the same one is not counted again.
    for (std::size_t at = ssml.find("[["); at != std::string::npos; at = ssml.find("[[", at + 2)) {
      ++phonemeBlocks;
    }
  }
  // The table puts some 170 misread respellings into the novel.
  EXPECT_GT(phonemeBlocks, 150u);

  std::size_t firing = 0;
  std::size_t firingCorrected = 0;
  // A fired row counts as audited when any of its pairs has an audit line, and as corrected when
  // any such line is kCorrected; these counts are only printed.
  for (const std::size_t index : *firedRows_) {
    const PronunciationRule& rule = FullPronunciationTable()[index];
    bool audited = false;
    bool corrected = false;
    for (std::size_t i = 0; i < rule.PairCount(); ++i) {
      const AuditedRespelling* line = AuditLineOf(rule.pairs[i]);
      audited |= line != nullptr;
      corrected |= line != nullptr && line->verdict == AuditVerdict::kCorrected;
    }
    firing += audited ? 1 : 0;
    firingCorrected += corrected ? 1 : 0;
  }
  std::cout << "[ audit    ] in the novel " << firing << " audited rows fire, " << firingCorrected
            << " of them corrected; " << phonemeBlocks << " phoneme blocks\n";
}

TEST_F(RespellingsInTheNovel, NoneOfTheNovelsOwnWordsIsTakenForARespelling) {
  // Paragraphs go through the mapping without the table, so any '[[' would mean a word of the book
  // itself matched the lexicon.
  for (std::string_view paragraph : ViewParagraphs(*plainText_)) {
    const std::string markup = WrapSentenceInVoice(paragraph);
    const std::string ssml = MapMarkupToSsml(markup).ssml;
    EXPECT_EQ(ssml.find("[["), std::string::npos) << paragraph;
    // A voice that reads letters gets the paragraph as the book writes it.
    if (paragraph.find_first_not_of(" \t\r\n") == std::string_view::npos) continue;
    std::string pieces;
    for (const SpeechPiece& piece : MapMarkupToSpeechPieces(markup)) pieces += piece.ssml;
    // Only paragraphs with some non-blank character get here. Their joined speech pieces must
    // equal the escaped paragraph, so nothing of the novel is replaced.
    EXPECT_EQ(pieces, EscapeBookText(paragraph)) << paragraph;
  }
}

TEST_F(RespellingsInTheNovel, NoRespellingReachesAVoiceThatReadsLetters) {
  std::size_t undone = 0;
  for (const std::string& markup : *utterances_) {
    std::string words;
    // Pieces are joined with a blank so words at the edges of neighbouring pieces cannot run
    // together.
    for (const SpeechPiece& piece : MapMarkupToSpeechPieces(markup)) words += piece.ssml + " ";
    for (const Respelling& entry : RespellingLexicon()) {
      // Only kWords entries are checked here; emphasis entries never match in running text.
      if (entry.place != RespellingPlace::kWords) continue;
      EXPECT_FALSE(HoldsWords(words, entry.text))
          << "\"" << entry.text << "\" is still read as words in: " << markup;
    }
    for (const Respelling& entry : RespellingLexicon()) {
      // An utterance counts as undone when its markup holds an entry's text and the pieces hold
      // that entry's written word; break counts each utterance at most once.
      if (markup.find(entry.text) != std::string::npos && HoldsWords(words, entry.written)) {
        ++undone;
        break;
      }
    }
  }
  // Some 170 utterances of the novel hold a respelling the lexicon undoes.
  EXPECT_GT(undone, 150u);
}

}  // namespace
}  // namespace tarnwell
