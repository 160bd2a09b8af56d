/*
 * These tests pin down how the reader's code page 1252 markup (VOICE, silence, emph and partofsp)
 * becomes a voice name and UTF-8 SSML for eSpeak NG through MapMarkupToSsml. SsmlOptions either
 * scale every silence by a percentage or put a book's own phonemes on its words.
 * MapMarkupToSpeechPieces splits an utterance at each pause into pieces of text with the pause
 * that follows. EscapeBookText escapes the markup characters of book text. Each table row is a
 * named case fed through one parameterized test, and PrintTo makes failures show that name.
 */
#include "speech/ssml_mapping.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarnwell {
namespace {

// The zero-width space that keeps a book's "[" from opening phoneme input.
const std::string kZw = "\xE2\x80\x8B";
// The opening element of every case that expects the voice "en-us"; rows using another name show
// what other names map to.
const std::string kSam = R"(<VOICE REQUIRED="Name=Microsoft Sam">)";
// Emphasis for eSpeak NG: higher, a little louder and slower.
const std::string kEmph = R"(<prosody pitch="+45%" volume="+30%" rate="-10%">)";

// markup is the input in code page 1252; voice and ssml are the expected UTF-8 outputs.
struct MappingCase {
  const char* name;
  std::string markup;  // code page 1252
  std::string voice;
  std::string ssml;  // UTF-8
};

void PrintTo(const MappingCase& c, std::ostream* os) {
  *os << c.name;
}

// The rows are grouped: the reader's own elements; respellings the voice misreads, which become
// phonemes with a blank on each side; book text that looks like markup, which stays text;
// malformed markup, which loses no words; and the change of encoding. A VOICE element met inside
// the text is dropped without changing the voice, and an emph left unpaired or crossing the end of
// the VOICE element loses only its tag.
const MappingCase kMappingCases[] = {
    // The reader's own elements.
    {"PlainSentence", kSam + "The river rose.</VOICE>", "en-us", "The river rose."},
    {"Silence", kSam + R"(Wait<silence msec="500"/>now.</VOICE>)", "en-us",
     R"(Wait<break time="500ms"/>now.)"},
    {"Emphasis", kSam + "It was <emph>mine</emph>.</VOICE>", "en-us",
     "It was " + kEmph + "mine</prosody>."},
    {"NounHint", kSam + R"(she was <partofsp part="noun">present</partofsp></VOICE>)", "en-us",
     "she was [[pr'Ez@nt]]"},
    {"VerbHintKeepsBlanksAndCase",
     kSam + R"(to <partofsp part="verb"> Estimate </partofsp>.</VOICE>)", "en-us",
     "to  [['EstIm,eIt]] ."},
    {"HintOnUnknownWordKeepsWord", kSam + R"(a <partofsp part="noun">river</partofsp></VOICE>)",
     "en-us", "a river"},
    {"HintWithUnknownPartKeepsWord", kSam + R"(<partofsp part="adverb">use</partofsp></VOICE>)",
     "en-us", "use"},
    {"HintAroundEmphasisKeepsEmphasis",
     kSam + R"(<partofsp part="verb"><emph>use</emph></partofsp></VOICE>)", "en-us",
     kEmph + "use</prosody>"},
    {"OtherVoiceName", R"(<VOICE REQUIRED="Name=Microsoft Mary">Hi.</VOICE>)", "en-us+f3", "Hi."},
    {"UnknownVoiceKeepsDefault", R"(<VOICE REQUIRED="Name=Nobody">Hi.</VOICE>)", "", "Hi."},
    {"NoVoiceElement", "Hi.", "", "Hi."},
    {"Empty", "", "", ""},
    {"EmptyWrap", kSam + "</VOICE>", "en-us", ""},
    {"MarkupOnly", kSam + R"(<silence msec="500"/><emph></emph></VOICE>)", "en-us",
     R"(<break time="500ms"/>)" + kEmph + "</prosody>"},

    // Respellings the voice misreads become phonemes, with a blank on each
    // side: eSpeak NG drops phonemes after a quote and reads a tag after them
    // as words.
    {"Respelling", kSam + "He wait id there.</VOICE>", "en-us", "He [[w'eIt#I#d]] there."},
    {"RespellingBeforeFullStop", kSam + "He wait id.</VOICE>", "en-us", "He [[w'eIt#I#d]] ."},
    {"RespellingInQuotes", kSam + "\"wait id,\" he said.</VOICE>", "en-us",
     "\" [[w'eIt#I#d]] ,\" he said."},
    {"RespellingBeforeSilence", kSam + R"(wait id<silence msec="500"/>now</VOICE>)", "en-us",
     R"([[w'eIt#I#d]] <break time="500ms"/>now)"},
    {"RespellingInsideEmphasisIsEmphasised", kSam + "<emph>wait id</emph> now</VOICE>", "en-us",
     kEmph + R"([[w'eIt#I#d]] </prosody> now)"},
    {"TwoRespellingsInARow", kSam + "wait id toy old</VOICE>", "en-us", "[[w'eIt#I#d]] [[t'OIld]]"},
    {"RespellingRightAfterAHint", kSam + R"(<partofsp part="verb">use</partofsp>-wait id</VOICE>)",
     "en-us", "[[j'u:z]] - [[w'eIt#I#d]]"},
    {"PhonemesWithNothingBetween", kSam + R"(<partofsp part="verb">use</partofsp>wait id</VOICE>)",
     "en-us", "[[j'u:z]] [[w'eIt#I#d]]"},
    {"EmphasisedRespelling", kSam + "I <emph>sod</emph> it</VOICE>", "en-us",
     "I " + kEmph + R"([[s'O:d]] </prosody> it)"},
    {"EmphasisOnlyRespellingOutsideEmphasis", kSam + "the sod</VOICE>", "en-us", "the sod"},
    {"EmphasisOnlyRespellingWithOtherWords", kSam + "<emph>the sod</emph></VOICE>", "en-us",
     kEmph + "the sod</prosody>"},
    {"RespellingJoinedToAWordAcrossEmphasis", kSam + "<emph>A</emph>wait id</VOICE>", "en-us",
     kEmph + "A</prosody>wait id"},
    {"RespellingInsideALongerWord", kSam + "awaited wait idle</VOICE>", "en-us",
     "awaited wait idle"},
    {"HintInsideEmphasisIsEmphasised",
     kSam + R"(<emph><partofsp part="noun">present</partofsp></emph></VOICE>)", "en-us",
     kEmph + R"([[pr'Ez@nt]] </prosody>)"},
    {"HintInQuotes", kSam + R"("<partofsp part="noun">present</partofsp>")" + "</VOICE>", "en-us",
     "\" [[pr'Ez@nt]] \""},

    // Book text that looks like markup is text.
    {"BreakInBook", kSam + R"(a <break time="3000ms"/> b</VOICE>)", "en-us",
     R"(a &lt;break time="3000ms"/&gt; b)"},
    {"AudioInBook", kSam + R"(<audio src="x.wav">c</audio> d</VOICE>)", "en-us",
     R"(&lt;audio src="x.wav"&gt;c&lt;/audio&gt; d)"},
    // A bare "&" is text; "&amp;" is the markup's own spelling of one.
    {"Ampersand", kSam + "salt & pepper &amp;</VOICE>", "en-us", "salt &amp; pepper &amp;"},
    {"StrayLessThan", kSam + "if a < b then</VOICE>", "en-us", "if a &lt; b then"},
    {"DoubleBracket", kSam + "[[h@l'oU]] said</VOICE>", "en-us",
     "[" + kZw + "[" + kZw + "h@l'oU]] said"},
    // Phonemes get a blank on each side: eSpeak NG drops them after a bracket.
    {"BookBracketBeforeHint", kSam + R"([<partofsp part="noun">use</partofsp>]</VOICE>)", "en-us",
     "[" + kZw + " [[j'u:s]] ]"},
    {"CloseVoiceInBook", kSam + "He wrote </VOICE> on the wall.</VOICE>", "en-us",
     "He wrote  on the wall."},
    {"CloseVoiceInBookKeepsEmphasisAroundIt", kSam + "<emph>a </VOICE> b</emph></VOICE>", "en-us",
     kEmph + "a  b</prosody>"},
    {"OpenVoiceInBook", kSam + R"(a <VOICE REQUIRED="Name=Microsoft Mary">b</VOICE>)", "en-us",
     "a b"},

    // Malformed markup loses no words.
    {"UnclosedEmphasis", kSam + "<emph>loud and on</VOICE>", "en-us", "loud and on"},
    {"StrayClosingEmphasis", kSam + "quiet</emph> on</VOICE>", "en-us", "quiet on"},
    {"NestedEmphasisPairsInnermostFirst", kSam + "<emph>a<emph>b</emph>c</emph></VOICE>", "en-us",
     "a" + kEmph + "b</prosody>c"},
    {"EmphasisAcrossVoiceEndIsDropped", kSam + "<emph>a</VOICE>b</emph>", "en-us", "ab"},
    {"UnclosedVoice", kSam + "to the end", "en-us", "to the end"},
    {"BrokenTag", kSam + R"(a <silence msec="500" b</VOICE>)", "en-us",
     R"(a &lt;silence msec="500" b)"},

    // Code page 1252 becomes UTF-8; control bytes become blanks.
    {"Cp1252", kSam + "caf\xE9 \x93quoted\x94 \x85</VOICE>", "en-us",
     "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\xA6"},
    {"ControlBytes",
     kSam +
         std::string("a\x01"
                     "b\0c\x81"
                     "d",
                     7) +
         "</VOICE>",
     "en-us", "a b c d"},
};

class MapMarkupToSsmlTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(MapMarkupToSsmlTest, GivesExpectedSsml) {
  // Voice and SSML are checked separately. The voice is "" both when there is no VOICE element and
  // when its name is unknown, which keeps the engine's default.
  const MappedUtterance mapped = MapMarkupToSsml(GetParam().markup);
  EXPECT_EQ(mapped.voice, GetParam().voice);
  EXPECT_EQ(mapped.ssml, GetParam().ssml);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapMarkupToSsmlTest, ::testing::ValuesIn(kMappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// percent is the share of the normal length that a silence should last; 50 means speaking twice as
// fast.
struct SilenceCase {
  const char* name;
  int milliseconds;
  int percent;
  const char* ssml;
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
  *os << c.name;
}

// Lengths are scaled and rounded to the nearest millisecond. For example, 500 at 33% gives 165,
// and 3 at 50% gives 1.5, which becomes 2. At 200%, 10000 gives 20000 with no cap.
const SilenceCase kSilenceCases[] = {
    {"Unchanged", 500, 100, R"(<break time="500ms"/>)"},
    {"TwiceAsFast", 500, 50, R"(<break time="250ms"/>)"},
    {"ThreeTimesAsFast", 500, 33, R"(<break time="165ms"/>)"},
    {"HalfAsFast", 500, 200, R"(<break time="1000ms"/>)"},
    {"RoundedToTheNearest", 3, 50, R"(<break time="2ms"/>)"},
    {"LongestSilence", 10000, 200, R"(<break time="20000ms"/>)"},
};

class SilenceScalingTest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(SilenceScalingTest, SilenceLastsThePercentageAskedFor) {
  const SilenceCase& c = GetParam();
  // The markup holds only the silence element, so the SSML is the break alone.
  const std::string markup =
      kSam + "<silence msec=\"" + std::to_string(c.milliseconds) + "\"/></VOICE>";
  // The percentage is the first member of SsmlOptions.
  EXPECT_EQ(MapMarkupToSsml(markup, SsmlOptions{c.percent}).ssml, c.ssml);
}

INSTANTIATE_TEST_SUITE_P(Rates, SilenceScalingTest, ::testing::ValuesIn(kSilenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The book's own words, spoken with the phonemes the book gives.
struct BookWordsCase {
  const char* name;
  std::string markup;  // code page 1252
  // Each entry names a word or phrase and the phonemes to speak for it. A third value, where
  // given, limits it to one occurrence.
  std::vector<BookWordPhonemes> words;
  std::string ssml;  // UTF-8
};

void PrintTo(const BookWordsCase& c, std::ostream* os) {
  *os << c.name;
}

const BookWordPhonemes kQuill{"Quill", "kw|I|l"};
// A phrase of two words, so matching must run across a blank.
const BookWordPhonemes kNewYork{"New York", "n|u: 'j|O@|k"};

// Book words match only as whole words and in the case written. An occurrence index counts from
// zero across tags: with index 1, the second "read" is replaced. An index the utterance lacks
// changes nothing. The longest entry wins where two overlap. Book words apply before the lexicon's
// own respellings, so replacing "wait" leaves "id" as plain text.
const BookWordsCase kBookWordsCases[] = {
    {"EveryOccurrence", kSam + "Quill met Quill.</VOICE>", {kQuill}, "[[kw|I|l]] met [[kw|I|l]] ."},
    {"OnlyAsAWholeWord",
     kSam + "Quills, Quill's, SQuill and Quill</VOICE>",
     {kQuill},
     "Quills, Quill's, SQuill and [[kw|I|l]]"},
    {"CaseAsWritten", kSam + "quill and QUILL</VOICE>", {kQuill}, "quill and QUILL"},
    {"OneOccurrenceOnly",
     kSam + "I read what you read.</VOICE>",
     {{"read", "r|E|d", 1}},
     "I read what you [[r|E|d]] ."},
    {"OccurrencesCountedAcrossTags",
     kSam + "<emph>read</emph> and read</VOICE>",
     {{"read", "r|E|d", 1}},
     kEmph + "read</prosody> and [[r|E|d]]"},
    {"AnOccurrenceTheUtteranceLacks", kSam + "read it</VOICE>", {{"read", "r|E|d", 3}}, "read it"},
    {"Phrase", kSam + "to New York now</VOICE>", {kNewYork}, "to [[n|u: 'j|O@|k]] now"},
    {"LongestFirst",
     kSam + "New York and New Haven</VOICE>",
     {{"New", "n|u:"}, kNewYork},
     "[[n|u: 'j|O@|k]] and [[n|u:]] Haven"},
    {"InsideEmphasis",
     kSam + "<emph>Quill</emph></VOICE>",
     {kQuill},
     kEmph + "[[kw|I|l]] </prosody>"},
    {"BookMarkupAroundStaysText",
     kSam + "&lt;Quill&gt; &amp; Quill</VOICE>",
     {kQuill},
     "&lt; [[kw|I|l]] &gt; &amp; [[kw|I|l]]"},
    {"BeforeTheLexiconsRespellings",
     kSam + "wait id</VOICE>",
     {{"wait", "w|eI|t"}},
     "[[w|eI|t]] id"},
};

class BookWordsTest : public ::testing::TestWithParam<BookWordsCase> {};

TEST_P(BookWordsTest, SpeaksTheBooksPhonemes) {
  const BookWordsCase& c = GetParam();
  // A designated initializer sets only bookWords and leaves the other options at their defaults.
  EXPECT_EQ(MapMarkupToSsml(c.markup, SsmlOptions{.bookWords = c.words}).ssml, c.ssml);
}

INSTANTIATE_TEST_SUITE_P(Cases, BookWordsTest, ::testing::ValuesIn(kBookWordsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PiecesCase {
  const char* name;
  std::string markup;  // code page 1252
  // Each piece is the text to speak with the pause in milliseconds that follows it; the final
  // piece has 0.
  std::vector<SpeechPiece> pieces;
};

void PrintTo(const PiecesCase& c, std::ostream* os) {
  *os << c.name;
}

// A pause ends a piece, and pauses in a row add up. A leading pause gives a piece with no words. A
// quote mark alone next to a pause joins the nearer words rather than making its own piece.
// Emphasis becomes an emphasis element, closed and reopened around a pause. Respellings turn back
// into the words they respell, and partofsp leaves the plain word. Markup that is only blanks
// gives no pieces at all.
const PiecesCase kPiecesCases[] = {
    {"NoPauseIsOnePiece", kSam + "The river rose.</VOICE>", {{"The river rose.", 0}}},
    {"PauseEndsAPiece",
     kSam + R"(Wait<silence msec="500"/>now.</VOICE>)",
     {{"Wait", 500}, {"now.", 0}}},
    {"TrailingPauseStaysWithTheLastWords",
     kSam + R"(nine AM <silence msec="500"/></VOICE>)",
     {{"nine AM ", 500}}},
    {"QuoteAfterATrailingPauseMakesNoPiece",
     kSam + R"("Wait<silence msec="500"/>"</VOICE>)",
     {{"\"Wait", 500}}},
    {"QuoteBeforeALeadingPauseMakesNoPiece",
     kSam + R"("<silence msec="500"/>Yes," he said.</VOICE>)",
     {{"", 500}, {"Yes,\" he said.", 0}}},
    {"LeadingPauseIsAPieceWithoutWords",
     kSam + R"(<silence msec="500"/>Then</VOICE>)",
     {{"", 500}, {"Then", 0}}},
    {"PausesInARowAddUp",
     kSam + R"(a<silence msec="500"/> <silence msec="300"/>b</VOICE>)",
     {{"a", 800}, {"b", 0}}},
    {"EmphasisIsClosedAndReopenedAroundAPause",
     kSam + R"(<emph>far<silence msec="500"/>away</emph> now</VOICE>)",
     {{"<emphasis>far</emphasis>", 500}, {"<emphasis>away</emphasis> now", 0}}},
    {"EmphasisWithoutPartnerIsDropped", kSam + "<emph>loud</VOICE>", {{"loud", 0}}},
    {"RespellingsBecomeTheWordsTheyRespelled",
     kSam + "He wait id a men it, and was on eszt.</VOICE>",
     {{"He waited a minute, and was honest.", 0}}},
    {"EmphasisedRespellingBecomesItsWord",
     kSam + "<emph>on ist</emph> and <emph>your self</emph></VOICE>",
     {{"<emphasis>honest</emphasis> and <emphasis>yourself</emphasis>", 0}}},
    {"RespellingWithoutPhonemesBecomesItsWordToo",
     kSam + "Mr. Proo it said</VOICE>",
     {{"Mr. Pruitt said", 0}}},
    {"RespellingInsideALongerWordStays",
     kSam + "awaited wait idle</VOICE>",
     {{"awaited wait idle", 0}}},
    {"EmphasisOnlyRespellingInTextStays",
     kSam + "the sod and the aisle</VOICE>",
     {{"the sod and the aisle", 0}}},
    {"HintLeavesThePlainWord",
     kSam + R"(she was <partofsp part="noun">present</partofsp></VOICE>)",
     {{"she was present", 0}}},
    {"BreakInBookIsText",
     kSam + R"(a <break time="3s"/> b</VOICE>)",
     {{R"(a &lt;break time="3s"/&gt; b)", 0}}},
    {"BookSilenceArrivesEscapedAndStaysText",
     kSam + R"(&lt;silence msec="9000"/&gt; x</VOICE>)",
     {{R"(&lt;silence msec="9000"/&gt; x)", 0}}},
    {"AmpersandIsText",
     kSam + "salt & pepper &amp; tea</VOICE>",
     {{"salt &amp; pepper &amp; tea", 0}}},
    {"DoubleBracketIsText", kSam + "[[h@l'oU]]</VOICE>", {{"[" + kZw + "[" + kZw + "h@l'oU]]", 0}}},
    {"MarkupOnlyIsAPause", kSam + R"(<silence msec="500"/><emph></emph></VOICE>)", {{"", 500}}},
    {"BlankIsNothing", kSam + " \r\n</VOICE>", {}},
    {"Empty", "", {}},
};

class MapMarkupToSpeechPiecesTest : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(MapMarkupToSpeechPiecesTest, GivesExpectedPieces) {
  const std::vector<SpeechPiece> pieces = MapMarkupToSpeechPieces(GetParam().markup);
  // ASSERT stops the test before the loop would index past the shorter vector.
  ASSERT_EQ(pieces.size(), GetParam().pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].ssml, GetParam().pieces[i].ssml) << "piece " << i;
    EXPECT_EQ(pieces[i].pauseAfterMs, GetParam().pieces[i].pauseAfterMs) << "piece " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MapMarkupToSpeechPiecesTest, ::testing::ValuesIn(kPiecesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EscapeBookTextTest, KeepsLineBreaksAndEscapesEveryMarkupCharacter) {
  // Line breaks, tabs and quote marks pass through unchanged; only "<", "&" and ">" become
  // entities.
  EXPECT_EQ(EscapeBookText("a\r\n\tb \"<&>\""), "a\r\n\tb \"&lt;&amp;&gt;\"");
}

}  // namespace
}  // namespace tarnwell
