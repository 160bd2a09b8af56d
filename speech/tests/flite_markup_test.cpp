/*
 * Tests how speech markup (VOICE, silence, emph, partofsp) is mapped to Flite phrases, how one
 * long phrase is cut into a lead and a rest where the speech may pause, and how a phrase is cut
 * into pieces held under kMaxPieceTokens and kMaxPieceChars. Table-driven parameterised suites
 * compare each result with expected FliteWords stretches. The cutting tests also rejoin the output
 * and compare it with the input, so that text can only be redistributed and never lost or added.
 * Two whole-input tests run every phrase of the novel and a 400000-word line through
 * CutIntoPieces. A last test checks that FliteText turns every byte into printable ASCII.
 */
#include "speech/flite_markup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/book_file.h"
#include "platform/rich_document.h"
#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"

namespace tarnwell {
namespace {

// The voice opening that wraps most cases; the requested name does not change the phrases, as
// OtherVoiceRequestSpeaksInTheListenersVoice shows with a different name.
const std::string kSam = R"(<VOICE REQUIRED="Name=Microsoft Sam">)";

// Each helper builds a stretch as {text, emphasised, partOfSpeech}; only Hinted sets a part of
// speech.
FliteWords Plain(std::string text) {
  return {std::move(text), false, std::nullopt};
}
FliteWords Emphasised(std::string text) {
  return {std::move(text), true, std::nullopt};
}
FliteWords Hinted(std::string word, PartOfSpeech part, bool emphasised = false) {
  return {std::move(word), emphasised, part};
}

// Each expected phrase is {words, pauseAfterMs}.
struct PhrasesCase {
  const char* name;
  std::string markup;  // code page 1252
  std::vector<FlitePhrase> phrases;
};

// gtest uses this to print a failing case by its name instead of dumping its bytes.
void PrintTo(const PhrasesCase& c, std::ostream* os) {
  *os << c.name;
}

// A silence ends the current phrase and its msec becomes that phrase's pause, so a leading silence
// gives a phrase with no words. Silences separated only by blanks add up (500 + 300 = 800) and the
// blank between them is dropped. Inside a hint the word is trimmed and its blanks join the
// neighbours: "to " plus " " gives "to  ", and the trailing blank moves to " it". Escaped or
// unknown tags stay text, respellings map back to their words, and blank or empty markup gives no
// phrases at all.
const PhrasesCase kCases[] = {
    {"PlainSentence", kSam + "The river rose.</VOICE>", {{{Plain("The river rose.")}, 0}}},
    {"OtherVoiceRequestSpeaksInTheListenersVoice",
     R"(<VOICE REQUIRED="Name=Microsoft Mary">Hi.</VOICE>)",
     {{{Plain("Hi.")}, 0}}},
    {"SilenceEndsAPhrase",
     kSam + R"(Wait<silence msec="500"/>now.</VOICE>)",
     {{{Plain("Wait")}, 500}, {{Plain("now.")}, 0}}},
    {"PausesInARowAddUp",
     kSam + R"(a<silence msec="500"/> <silence msec="300"/>b</VOICE>)",
     {{{Plain("a")}, 800}, {{Plain("b")}, 0}}},
    {"LeadingPauseIsAPhraseWithoutWords",
     kSam + R"(<silence msec="500"/>Then</VOICE>)",
     {{{}, 500}, {{Plain("Then")}, 0}}},
    {"TrailingPauseStaysWithTheLastWords",
     kSam + R"(nine AM <silence msec="500"/></VOICE>)",
     {{{Plain("nine AM ")}, 500}}},
    {"Emphasis",
     kSam + "It was <emph>mine</emph>.</VOICE>",
     {{{Plain("It was "), Emphasised("mine"), Plain(".")}, 0}}},
    {"EmphasisAcrossAPauseGoesOn",
     kSam + R"(<emph>far<silence msec="500"/>away</emph> now</VOICE>)",
     {{{Emphasised("far")}, 500}, {{Emphasised("away"), Plain(" now")}, 0}}},
    {"UnpairedEmphasisIsDropped", kSam + "<emph>loud</VOICE>", {{{Plain("loud")}, 0}}},
    {"HintGivesItsWordAPart",
     kSam + R"(she was <partofsp part="noun">present</partofsp>.</VOICE>)",
     {{{Plain("she was "), Hinted("present", PartOfSpeech::kNoun), Plain(".")}, 0}}},
    {"HintKeepsTheBlanksAroundTheWord",
     kSam + R"(to <partofsp part="verb"> estimate </partofsp>it</VOICE>)",
     {{{Plain("to  "), Hinted("estimate", PartOfSpeech::kVerb), Plain(" it")}, 0}}},
    {"HintInsideEmphasis",
     kSam + R"(<emph><partofsp part="noun">present</partofsp></emph></VOICE>)",
     {{{Hinted("present", PartOfSpeech::kNoun, true)}, 0}}},
    {"HintWithUnknownPartKeepsTheWord",
     kSam + R"(<partofsp part="adverb">use</partofsp></VOICE>)",
     {{{Plain("use")}, 0}}},
    {"RespellingsBecomeTheirWords",
     kSam + "He wait id a men it, and was on eszt.</VOICE>",
     {{{Plain("He waited a minute, and was honest.")}, 0}}},
    {"EmphasisedRespellingBecomesItsWord",
     kSam + "<emph>on ist</emph> man</VOICE>",
     {{{Emphasised("honest"), Plain(" man")}, 0}}},
    {"BookMarkupIsText",
     kSam + R"(a &lt;silence msec="3000"/&gt; <break time="3s"/> b</VOICE>)",
     {{{Plain(R"(a <silence msec="3000"/> <break time="3s"/> b)")}, 0}}},
    {"TypographyBecomesAscii",
     kSam + "\x93"
            "Caf\xE9\x94 \x97 it\x92s</VOICE>",
     {{{Plain("\"Cafe\"  -  it's")}, 0}}},
    {"ControlBytesAreBlanks",
     kSam +
         std::string("a\x01\x7F"
                     "b") +
         "</VOICE>",
     {{{Plain("a  b")}, 0}}},
    {"BlankIsNothing", kSam + " \r\n</VOICE>", {}},
    {"Empty", "", {}},
};

class MapMarkupToFlitePhrasesTest : public ::testing::TestWithParam<PhrasesCase> {};

TEST_P(MapMarkupToFlitePhrasesTest, GivesExpectedPhrases) {
  const std::vector<FlitePhrase> phrases = MapMarkupToFlitePhrases(GetParam().markup);
  // ASSERT stops the test before the loops can index past the shorter vector.
  ASSERT_EQ(phrases.size(), GetParam().phrases.size());
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    EXPECT_EQ(phrases[i].pauseAfterMs, GetParam().phrases[i].pauseAfterMs) << "phrase " << i;
    // The word count is asserted per phrase for the same reason before the inner loop indexes
    // both.
    ASSERT_EQ(phrases[i].words.size(), GetParam().phrases[i].words.size()) << "phrase " << i;
    for (std::size_t j = 0; j < phrases[i].words.size(); ++j) {
      EXPECT_EQ(phrases[i].words[j], GetParam().phrases[i].words[j])
          << "phrase " << i << " words " << j << ": \"" << phrases[i].words[j].text << "\"";
    }
  }
}

// The case names become the test names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Cases, MapMarkupToFlitePhrasesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A phrase's lead, cut where the speech may pause; "|" marks the cut.
struct CutCase {
  const char* name;
  std::vector<FliteWords> words;
  const char* lead;  // nullptr: the phrase stays whole
  // The expected text of the second phrase; ignored when lead is nullptr.
  const char* rest;
};

void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.name;
}

// Concatenates the stretches' texts and drops their emphasis and hints, so lead and rest are
// compared by text alone.
std::string Joined(const std::vector<FliteWords>& words) {
  std::string text;
  for (const FliteWords& w : words) text += w.text;
  return text;
}

// A cut falls just after a clause mark (comma, semicolon, dash), keeping a closing quote with the
// mark, or just before a clause word such as "and". A mark too early ("Yes,") is passed over, and
// a shorter lead wins over a later one. When the only mark comes too late, or would leave too
// short a rest, the phrase stays whole.
const CutCase kCutCases[] = {
    {"AtTheFirstComma",
     {Plain("When the tide turned, the boat drifted slowly toward the old mill.")},
     "When the tide turned,",
     " the boat drifted slowly toward the old mill."},
    {"CommaTooEarlyIsPassedOver",
     {Plain("Yes, the boat drifted on; the tide took it toward the mill by the river.")},
     "Yes, the boat drifted on;",
     " the tide took it toward the mill by the river."},
    {"AtADash",
     {Plain("The boat was old -- older than the mill itself, and it leaked at every seam.")},
     "The boat was old --",
     " older than the mill itself, and it leaked at every seam."},
    {"MarkBehindAClosingQuote",
     {Plain(R"("We sail at noon," she said, looking at the grey sky above the harbour.)")},
     R"("We sail at noon,")",
     " she said, looking at the grey sky above the harbour."},
    {"BeforeAClauseWordWithoutAMark",
     {Plain("The boat drifted slowly down the river and the mill came into view at last.")},
     "The boat drifted slowly down the river",
     " and the mill came into view at last."},
    {"ShortLeadBeforeALongOne",
     {Plain("The boat drifted down and the old grey mill came, at last, into view.")},
     "The boat drifted down",
     " and the old grey mill came, at last, into view."},
    {"LongLeadWhenNoShortOne",
     {Plain("The long grey boat drifted slowly down the wide river, toward the mill.")},
     "The long grey boat drifted slowly down the wide river,",
     " toward the mill."},
    {"ShortPhraseStaysWhole", {Plain("The boat drifted on, toward the mill.")}, nullptr, nullptr},
    {"NoPlaceToCutStaysWhole",
     {Plain("The long grey boat drifted slowly down the wide river toward the old mill.")},
     nullptr,
     nullptr},
    {"MarkTooLateStaysWhole",
     {Plain("The long grey boat drifted slowly down the wide river toward the old mill, "
            "far away.")},
     nullptr,
     nullptr},
    {"RestTooShortStaysWhole",
     {Plain("The long grey boat drifted slowly down the wide river, he said.")},
     nullptr,
     nullptr},
    {"CutInsideEmphasisKeepsItOnBothSides",
     {Plain("He said "), Emphasised("never, not once in all his days"), Plain(" on the river.")},
     "He said never,",
     " not once in all his days on the river."},
    {"HintedWordCountsAsAWord",
     {Plain("We wait for a "), Hinted("present", PartOfSpeech::kNoun),
      Plain(" and then the boat drifted toward the mill.")},
     "We wait for a present",
     " and then the boat drifted toward the mill."},
};

class CutLeadPhraseTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutLeadPhraseTest, CutsWhereTheSpeechMayPause) {
  // The phrase carries a 500 ms pause and continues = false, so the test can see where both end up
  // after the cut.
  const FlitePhrase phrase{GetParam().words, 500, false};
  const std::vector<FlitePhrase> cut = CutLeadPhrase(phrase);
  if (GetParam().lead == nullptr) {
    ASSERT_EQ(cut.size(), 1u) << "cut after " << Joined(cut[0].words);
    EXPECT_EQ(cut[0], phrase);
    return;
  }
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(Joined(cut[0].words), GetParam().lead);
  EXPECT_EQ(Joined(cut[1].words), GetParam().rest);
  // The lead runs straight on into the rest: it continues and has no pause of its own.
  EXPECT_TRUE(cut[0].continues);
  EXPECT_EQ(cut[0].pauseAfterMs, 0);
  EXPECT_FALSE(cut[1].continues);
  EXPECT_EQ(cut[1].pauseAfterMs, 500) << "the pause stays after the whole phrase";
  // Each stretch keeps its emphasis and hint on both sides of the cut.
  std::vector<FliteWords> rejoined = cut[0].words;
  for (const FliteWords& words : cut[1].words) {
    if (!rejoined.empty() && rejoined.back().emphasised == words.emphasised &&
        rejoined.back().partOfSpeech == words.partOfSpeech && !words.partOfSpeech) {
      rejoined.back().text += words.text;
    } else {
      rejoined.push_back(words);
    }
  }
  // This holds only if the cut added, lost or moved no character and every stretch kept its flags.
  EXPECT_EQ(rejoined, phrase.words);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutLeadPhraseTest, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// `count` words of the sentence below, over and over, without a mark.
std::string Words(int count) {
  static const std::vector<std::string> kWords = {"the",  "grey", "ferry", "crossed",
                                                  "over", "a",    "wide",  "river"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    // The eight words cycle: Words(10) is "the grey ferry crossed over a wide river the grey", and
    // Words(200) ends on "river" because 200 is a multiple of 8.
    text += kWords[static_cast<std::size_t>(i) % kWords.size()];
  }
  return text;
}

// Counts the maximal runs of non-blank characters, a blank being a space or a tab. For example, "
// a  b" gives 2 and "" gives 0. The loop ends because find_first_not_of from npos also returns
// npos.
std::size_t TokenCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find_first_not_of(" \t"); at != std::string_view::npos;
       at = text.find_first_not_of(" \t", text.find_first_of(" \t", at))) {
    ++count;
  }
  return count;
}

// A phrase cut into pieces for Flite.
struct PiecesCase {
  const char* name;
  std::vector<FliteWords> words;
  // The exact number of pieces CutIntoPieces must return.
  std::size_t pieces;
  const char* firstPieceEnds;  // what the first piece's text ends with; nullptr: any
  bool cutsARun;               // a run without blanks is cut at the bound
};

void PrintTo(const PiecesCase& c, std::ostream* os) {
  *os << c.name;
}

// Words(72) plus "." is longer than the novel's longest phrase and must still stay whole. The
// character-bound case pads with 300 blanks and very long words so that the character limit, not
// the token limit, forces the cut. The 2000-letter run has no blank to cut at, so it is split
// inside the run.
const PiecesCase kPiecesCases[] = {
    // The longest phrase of the novel has 60 words and 318 characters.
    {"LongBookSentenceStaysWhole", {Plain(Words(72) + ".")}, 1, nullptr, false},
    {"WordsWithoutMarksAtTheTokenBound", {Plain(Words(200))}, 3, " river", false},
    {"WordsWithoutMarksAtTheCharacterBound",
     {Plain(std::string(300, ' ') + "antidisestablishmentarianism " + Words(40) +
            " antidisestablishmentarianism " + Words(40))},
     2,
     nullptr,
     false},
    {"AfterTheLastClauseMarkInTheSecondHalf",
     {Plain(Words(50) + ", " + Words(15) + "; " + Words(60))},
     2,
     ";",
     false},
    {"ClauseMarkInTheFirstHalfPassedOver", {Plain(Words(10) + ", " + Words(150))}, 2, " a", false},
    {"AfterASentenceEndInsideThePhrase", {Plain(Words(70) + ". " + Words(40))}, 2, ".", false},
    {"EmphasisAndHintsKeptAcrossTheCuts",
     {Plain(Words(70) + " "), Emphasised(Words(30)), Plain(" a "),
      Hinted("present", PartOfSpeech::kNoun), Plain(" " + Words(100))},
     3,
     nullptr,
     false},
    {"RunWithoutBlanksCutAtTheBound",
     {Plain("Then " + std::string(2000, 'a') + " ended.")},
     5,
     "Then",
     true},
};

class CutIntoPiecesTest : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(CutIntoPiecesTest, BoundsEachPieceAndLosesNothing) {
  const PiecesCase& c = GetParam();
  // A 700 ms pause that must end up only on the last piece.
  const FlitePhrase phrase{c.words, 700, false};
  const std::vector<FlitePhrase> pieces = CutIntoPieces(phrase);
  ASSERT_EQ(pieces.size(), c.pieces);
  // A single piece must be the phrase passed through unchanged.
  if (c.pieces == 1) {
    EXPECT_EQ(pieces[0], phrase);
    return;
  }
  if (c.firstPieceEnds != nullptr) {
    EXPECT_TRUE(Joined(pieces[0].words).ends_with(c.firstPieceEnds)) << Joined(pieces[0].words);
  }
  std::vector<FliteWords> rejoined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string text = Joined(pieces[i].words);
    // Every piece must keep within both bounds, whatever forced the cut.
    EXPECT_LE(TokenCount(text), kMaxPieceTokens) << "piece " << i;
    EXPECT_LE(text.size(), kMaxPieceChars) << "piece " << i;
    const bool last = i + 1 == pieces.size();
    EXPECT_EQ(pieces[i].continues, !last) << "piece " << i;
    EXPECT_EQ(pieces[i].pauseAfterMs, last ? 700 : 0) << "piece " << i;
    // Skipped when a run is cut, because a run longer than the bound has to be split inside
    // itself.
    if (!last && !c.cutsARun) {
      // Cut between tokens: never inside a word.
      const std::string next = Joined(pieces[i + 1].words);
      ASSERT_FALSE(text.empty());
      ASSERT_FALSE(next.empty());
      // The blank at a cut goes to the start of the following piece, so the earlier piece ends on
      // a word character.
      EXPECT_NE(text.back(), ' ') << "piece " << i;
      EXPECT_EQ(next.front(), ' ') << "piece " << i + 1;
    }
    for (const FliteWords& words : pieces[i].words) {
      // Same merging rule as in the CutLeadPhrase test: same emphasis and no hint on either side.
      if (!rejoined.empty() && rejoined.back().emphasised == words.emphasised &&
          !rejoined.back().partOfSpeech && !words.partOfSpeech) {
        rejoined.back().text += words.text;
      } else {
        rejoined.push_back(words);
      }
    }
  }
  EXPECT_EQ(rejoined, phrase.words);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutIntoPiecesTest, ::testing::ValuesIn(kPiecesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Flite hears the novel exactly as it did before pieces existed.
TEST(CutIntoPiecesTest, EveryPhraseOfTheNovelStaysWhole) {
  // TARNWELL_BOOK_DIR is a compile-time path to the book's folder.
  const std::filesystem::path book =
      std::filesystem::path(TARNWELL_BOOK_DIR) / "The Voyage of Jasper Tarnwell.rtf";
  int phrases = 0;
  // Loads the book, reads its plain text with the full pronunciation table, and calls the callback
  // with each utterance; every phrase of that utterance's markup must come back as one piece.
  ReadViewText(PlainText(LoadBook(book).document), FullPronunciationTable(),
               [&](const Utterance& utterance) {
                 for (const FlitePhrase& phrase : MapMarkupToFlitePhrases(utterance.markup)) {
                   EXPECT_EQ(CutIntoPieces(phrase).size(), 1u) << Joined(phrase.words);
                   ++phrases;
                 }
               });
  // Guards against the loop passing vacuously when the book reads as nothing.
  EXPECT_GT(phrases, 3000);
}

// A line of megabytes, as a book without punctuation may hold.
TEST(CutIntoPiecesTest, MegabytesWithoutAMarkAreCutIntoBoundedPieces) {
  // The eight words take 33 letters and 8 blanks per cycle, so 400000 words come to about 50000 ×
  // 41 ≈ 2 MB. The 5000 pieces average 80 words each.
  const FlitePhrase phrase{{Plain(Words(400000))}, 0, false};
  const std::vector<FlitePhrase> pieces = CutIntoPieces(phrase);
  EXPECT_EQ(pieces.size(), 5000u);
}

TEST(FliteTextTest, EveryByteBecomesPrintableAscii) {
  std::string all;
  // All 256 byte values, including 0 and every byte above 0x7F.
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  for (const char c : FliteText(all)) {
    // Printable ASCII is 0x20 to 0x7E. The cast through unsigned char prints a failing byte as 0
    // to 255 rather than as a negative number.
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(static_cast<unsigned char>(c));
  }
}

}  // namespace
}  // namespace tarnwell
