/*
 * Tests two layers. ParsePronunciationLexicon turns lexicon XML into an optional lexicon with a
 * language and entries. BookPronunciations is built from a Book's pronunciation spans and linked
 * lexicons, and its ForPlace lists the WordPronunciation values for a range of the view's text.
 * Pls wraps lexemes in a root in the lexicon namespace, so each test writes only the lexemes it
 * checks. Spans are listed before lexicon words, only lexicons in the book's language are used,
 * and a lexicon that fails to parse is skipped and reported through Problems.
 */
#include "platform/book_pronunciations.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/pronunciation_lexicon.h"

namespace tarnwell {
namespace {

// The default root attributes give the ipa alphabet and language en, which entries take when their
// phoneme names no alphabet. Passing other attributes replaces both, so a caller that gives only
// xml:lang leaves the root with no alphabet.
std::string Pls(const std::string& lexemes,
                const std::string& rootAttributes = " alphabet=\"ipa\" xml:lang=\"en\"") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<lexicon version=\"1.0\" xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\"" +
         rootAttributes + ">" + lexemes + "</lexicon>";
}

TEST(ParsePronunciationLexicon, ReadsEachLexemeWithItsFirstPhoneme) {
  // Expected: all graphemes of a lexeme are kept but only its first phoneme (kwɪl, not kwil);
  // grapheme blanks collapse, so ' New\n  York ' becomes 'New York'; a phoneme's own alphabet
  // overrides the root's. Lexemes with only an alias, or with no grapheme, give no entry.
  const auto lexicon = ParsePronunciationLexicon(
      Pls("<lexeme><grapheme>Quill</grapheme><grapheme>Quills</grapheme>"
          "<phoneme>kwɪl</phoneme><phoneme>kwil</phoneme></lexeme>"
          "<lexeme><grapheme> New\n  York </grapheme><phoneme alphabet=\"x-sampa\">nu: \"jOr\\k"
          "</phoneme></lexeme>"
          "<lexeme><grapheme>W3C</grapheme><alias>World Wide Web Consortium</alias></lexeme>"
          "<lexeme><phoneme>nəʊ</phoneme></lexeme>"));
  ASSERT_TRUE(lexicon.has_value());
  EXPECT_EQ(lexicon->language, "en");
  const std::vector<LexiconEntry> expected = {
      {{"Quill", "Quills"}, "kwɪl", "ipa"},
      {{"New York"}, "nu: \"jOr\\k", "x-sampa"},
  };
  EXPECT_EQ(lexicon->entries, expected);
}

// An empty phoneme says nothing: the lexeme's next one is its pronunciation,
// and a lexeme with none but empty ones gives no entry, so that its words are
// read as written rather than handed to the voice with no sounds.
TEST(ParsePronunciationLexicon, PassesOverEmptyPhonemes) {
  // leeward's first two phonemes are empty and blank, so the third is taken. Quill's only phoneme
  // is empty and Ink's holds just a comment, so neither appears.
  const auto lexicon = ParsePronunciationLexicon(
      Pls("<lexeme><grapheme>leeward</grapheme><phoneme/>"
          "<phoneme alphabet=\"x-sampa\"> </phoneme><phoneme>ˈluːəd</phoneme></lexeme>"
          "<lexeme><grapheme>Quill</grapheme><phoneme></phoneme></lexeme>"
          "<lexeme><grapheme>Ink</grapheme><phoneme><!-- later --></phoneme></lexeme>"));
  ASSERT_TRUE(lexicon.has_value());
  const std::vector<LexiconEntry> expected = {{{"leeward"}, "ˈluːəd", "ipa"}};
  EXPECT_EQ(lexicon->entries, expected);
}

struct NotALexiconCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const NotALexiconCase& c, std::ostream* os) {
  *os << c.name;
}

// Each row must parse to nullopt: malformed XML, no bytes at all, text that is not XML, a lexicon
// root without the namespace, and well-formed XML with another root.
const NotALexiconCase kNotALexiconCases[] = {
    {"NotWellFormed", Pls("<lexeme><grapheme>Quill</lexeme>")},
    {"Empty", ""},
    {"Text", "Quill kwɪl\n"},
    {"NoNamespace",
     "<lexicon version=\"1.0\"><lexeme><grapheme>a</grapheme>"
     "<phoneme>eɪ</phoneme></lexeme></lexicon>"},
    {"OtherRoot", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body/></html>"},
};

class NotALexiconTest : public ::testing::TestWithParam<NotALexiconCase> {};

TEST_P(NotALexiconTest, IsNone) {
  EXPECT_FALSE(ParsePronunciationLexicon(GetParam().bytes).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, NotALexiconTest, ::testing::ValuesIn(kNotALexiconCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An entity the lexicon declares is its text; one it names outside itself is
// never read, and a lexeme left without phonemes is no entry.
TEST(ParsePronunciationLexicon, ExpandsOnlyTheEntitiesItDeclares) {
  // Entity w is declared inside the document and expands to Quill. Entity p names an outside file,
  // so Ink's phoneme stays empty, its lexeme is dropped, and one entry is left.
  const std::string bytes =
      "<?xml version=\"1.0\"?><!DOCTYPE lexicon [<!ENTITY w \"Quill\">"
      "<!ENTITY p SYSTEM \"file:///etc/hostname\">]>"
      "<lexicon version=\"1.0\" xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\" "
      "alphabet=\"ipa\"><lexeme><grapheme>&w;</grapheme><phoneme>kwɪl</phoneme></lexeme>"
      "<lexeme><grapheme>Ink</grapheme><phoneme>&p;</phoneme></lexeme></lexicon>";
  const auto lexicon = ParsePronunciationLexicon(bytes);
  ASSERT_TRUE(lexicon.has_value());
  ASSERT_EQ(lexicon->entries.size(), 1u);
  EXPECT_EQ(lexicon->entries[0].graphemes, std::vector<std::string>{"Quill"});
  EXPECT_EQ(lexicon->entries[0].phonemes, "kwɪl");
}

// The view's text of a small book, and where its sentences lie.
const std::string kView =
    "Quill read the note. Then Quill read it again.\r\n"
    "They sailed for new york and New York.\r\n";
// Half-open byte ranges into kView: 0..20 is the first sentence with its full stop, 21..46 the
// second, and 48..86 the second line after the two-byte break at 46.
constexpr SourceSpan kFirstSentence{0, 20};
constexpr SourceSpan kSecondSentence{21, 46};
constexpr SourceSpan kSecondParagraph{48, 86};

// Fills only the three Book members these tests read; the en default lets lexicons marked en pass
// the language filter.
Book BookWith(std::vector<PronunciationSpan> spans, std::vector<PronunciationLexicon> lexicons,
              std::string language = "en") {
  Book book;
  book.language = std::move(language);
  book.pronunciations = std::move(spans);
  book.lexicons = std::move(lexicons);
  return book;
}

TEST(BookPronunciations, GivesTheSpansInTheUtterancesPlaceForTheirOccurrence) {
  // "read" twice: the second sentence's is the book's past tense; a span
  // that runs past the sentence and one with blanks around its word.
  const BookPronunciations pronunciations(BookWith({{6, 10, "ɹiːd", "ipa"},
                                                    {32, 36, "ɹɛd", "ipa"},
                                                    {43, 49, "ɡɛn", "ipa"},
                                                    {25, 32, "kwɪl", "x"}},
                                                   {}));
  // Pinning the offsets makes a change to kView fail here, instead of silently moving the spans
  // onto other words.
  ASSERT_EQ(kView.substr(32, 4), "read");
  ASSERT_EQ(kView.substr(25, 7), " Quill ");
  const std::vector<WordPronunciation> first = {{"read", "ɹiːd", "ipa", 0}};
  // The span at 43..49 starts inside 'again' and ends past the sentence end at 46, so it is in
  // neither result. The 25..32 span comes back trimmed to Quill. Results follow text order, so
  // Quill precedes read even though its span is listed last.
  EXPECT_EQ(pronunciations.ForPlace(kView, kFirstSentence), first);
  const std::vector<WordPronunciation> second = {{"Quill", "kwɪl", "x", 0},
                                                 {"read", "ɹɛd", "ipa", 0}};
  EXPECT_EQ(pronunciations.ForPlace(kView, kSecondSentence), second);
  // No span lies wholly within 48..86, so the second line gets none.
  EXPECT_TRUE(pronunciations.ForPlace(kView, kSecondParagraph).empty());
}

TEST(BookPronunciations, CountsTheOccurrenceWithinTheUtterance) {
  // The second "read" of "Quill read it, read it again."
  const std::string view = "Quill read it, read it again.";
  // 15..19 is the second 'read'. Counted from offset 0, the 'read' at 6 comes first, so this one
  // is occurrence 1; from offset 12 it is the only one, so it is occurrence 0.
  const BookPronunciations pronunciations(BookWith({{15, 19, "ɹɛd", "ipa"}}, {}));
  const std::vector<WordPronunciation> expected = {{"read", "ɹɛd", "ipa", 1}};
  EXPECT_EQ(pronunciations.ForPlace(view, {0, view.size()}), expected);
  // Read from its middle, the same word is the first of the utterance.
  EXPECT_EQ(pronunciations.ForPlace(view, {12, view.size()})[0].occurrence, 0);
}

TEST(BookPronunciations, GivesTheLexiconsWordsThatStandInThePlace) {
  const std::string lexicon =
      Pls("<lexeme><grapheme>Quill</grapheme><phoneme>kwɪl</phoneme></lexeme>"
          "<lexeme><grapheme>new york</grapheme><phoneme>nuː ˈjɔːk</phoneme></lexeme>"
          "<lexeme><grapheme>note</grapheme><phoneme>noʊt</phoneme></lexeme>"
          "<lexeme><grapheme>again</grapheme><phoneme>əˈɡɛn</phoneme></lexeme>"
          "<lexeme><grapheme>Quill</grapheme><phoneme>kwaɪl</phoneme></lexeme>");
  // The link gives no language, so the lexicon's own xml:lang en is checked against the book's en.
  // Quill has two lexemes, and the first one's phoneme, kwɪl, is the one used.
  const BookPronunciations pronunciations(BookWith({}, {{"OEBPS/names.pls", "", lexicon}}));
  EXPECT_TRUE(pronunciations.Problems().empty());
  // Lexicon results leave the occurrence at its default, unlike spans, and follow text order:
  // Quill at 0, then note at 15.
  const std::vector<WordPronunciation> first = {{"Quill", "kwɪl", "ipa"}, {"note", "noʊt", "ipa"}};
  EXPECT_EQ(pronunciations.ForPlace(kView, kFirstSentence), first);
  // Each word once, however often it stands there.
  const std::vector<WordPronunciation> second = {{"Quill", "kwɪl", "ipa"},
                                                 {"again", "əˈɡɛn", "ipa"}};
  EXPECT_EQ(pronunciations.ForPlace(kView, kSecondSentence), second);
  // A spelling in small letters stands for itself and with a capital first.
  const std::vector<WordPronunciation> third = {{"new york", "nuː ˈjɔːk", "ipa"},
                                                {"New york", "nuː ˈjɔːk", "ipa"}};
  // Only 'new york' matches the second line. 'New York' has a capital on its second word, so it is
  // neither the lowercase spelling nor that spelling with a capital first.
  EXPECT_EQ(pronunciations.ForPlace(kView, kSecondParagraph).size(), 1u);
  EXPECT_EQ(pronunciations.ForPlace(kView, kSecondParagraph)[0], third[0]);
  const std::string capitalised = "New york it was.";
  EXPECT_EQ(pronunciations.ForPlace(capitalised, {0, capitalised.size()}),
            std::vector<WordPronunciation>{third[1]});
}

TEST(BookPronunciations, SpansComeBeforeTheLexicons) {
  const std::string lexicon =
      Pls("<lexeme><grapheme>read</grapheme><phoneme>ɹiːd</phoneme></lexeme>");
  const BookPronunciations pronunciations(
      BookWith({{32, 36, "ɹɛd", "ipa"}}, {{"OEBPS/words.pls", "en", lexicon}}));
  const std::vector<WordPronunciation> expected = {{"read", "ɹɛd", "ipa", 0},
                                                   {"read", "ɹiːd", "ipa"}};
  // Both the span and the lexicon cover the 'read' at 32; both results are kept, the span's first
  // and with its occurrence.
  EXPECT_EQ(pronunciations.ForPlace(kView, kSecondSentence), expected);
}

TEST(BookPronunciations, KeepsOnlyLexiconsInTheBooksLanguage) {
  const std::string french =
      Pls("<lexeme><grapheme>note</grapheme><phoneme>nɔt</phoneme></lexeme>", " xml:lang=\"fr\"");
  const std::string english =
      Pls("<lexeme><grapheme>note</grapheme><phoneme>nəʊt</phoneme></lexeme>",
          " alphabet=\"ipa\" xml:lang=\"en-GB\"");
  // The link's hreflang overrides what the lexicon says of itself.
  const BookPronunciations pronunciations(BookWith(
      {}, {{"a.pls", "", french}, {"b.pls", "fr", english}, {"c.pls", "", english}}, "en-US"));
  const std::vector<WordPronunciation> expected = {{"note", "nəʊt", "ipa"}};
  EXPECT_EQ(pronunciations.ForPlace(kView, kFirstSentence), expected);
}

TEST(BookPronunciations, PassesOverALexiconThatIsNotOneAndSaysSo) {
  const BookPronunciations pronunciations(
      BookWith({}, {{"OEBPS/broken.pls", "", "<lexicon><lexeme>"}}));
  // The bytes are not well formed, so no lexicon is kept: the book counts as Empty, ForPlace finds
  // nothing, and Problems holds one line that names the link's path.
  EXPECT_TRUE(pronunciations.Empty());
  EXPECT_TRUE(pronunciations.ForPlace(kView, kFirstSentence).empty());
  const std::vector<std::string> problems = {
      "OEBPS/broken.pls: it is not a pronunciation lexicon, so its words are read as written"};
  EXPECT_EQ(pronunciations.Problems(), problems);
}

}  // namespace
}  // namespace tarnwell
