#include "platform/html_chapters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "platform/book_loader.h"
#include "platform/tests/shown_text.h"
#include "platform/tests/utf16_bytes.h"
#include "testing/epub_builder.h"

namespace tarnwell {
namespace {

constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

using test::XhtmlDocument;

}  // namespace

void PrintTo(const PronunciationSpan& span, std::ostream* os) {
  *os << "{" << span.begin << ", " << span.end << ", \"" << span.phonemes << "\", \""
      << span.alphabet << "\"}";
}

namespace {

RichDocument ReadOne(std::string_view bytes, std::size_t textLimit = kListenerBookTextLimit) {
  HtmlChapters chapters(textLimit);
  chapters.AddChapter("OEBPS/one.xhtml", bytes);
  return chapters.Finish();
}

struct ShapeCase {
  const char* name;
  std::string bytes;
  std::string shaped;  // ShapedText of what is read
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

// A content document whose body is `body`.
std::string Body(std::string_view body) {
  return XhtmlDocument("A chapter", body);
}

class HtmlShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(HtmlShapeTest, KeepsWhatTheMarkupMeans) {
  EXPECT_EQ(ShapedText(ReadOne(GetParam().bytes)), GetParam().shaped);
}

const ShapeCase kShapeCases[] = {
    {"ParagraphsCollapseTheirBlanks", Body("<p>  One  two\n   three. </p>\n<p>Four.</p>"),
     "One two three.\nFour.\n"},
    {"Headings",
     Body("<h1>Part One</h1><section><h2 id=\"c1\">The <i>Raft</i></h2><p>Text.</p></section>"),
     "# <b>Part One</b>\n## <b>The </b><b><i>Raft</i></b>\nText.\n"},
    {"Emphasis",
     Body("<p>A <em>very</em> <strong>bold</strong> <code>x()</code> <u>line</u>, "
          "<b>both <i>at once</i></b>.</p>"),
     "A <i>very</i> <b>bold</b> <m>x()</m> <u>line</u>, <b>both </b><b><i>at once</i></b>.\n"},
    {"Lists",
     Body("<ul><li>Apples</li><li>Pears<ul><li>Green</li></ul></li></ul>"
          "<ol start=\"3\"><li>Third</li><li><p>Fourth</p><p>More of it</p></li></ol>"),
     "> * Apples\n> * Pears\n>> * Green\n> 3. Third\n> 4. Fourth\n> More of it\n"},
    {"BlockQuotes",
     Body("<blockquote><p>Quoted.</p><blockquote>Deeper.</blockquote></blockquote><p>After.</p>"),
     "> Quoted.\n>> Deeper.\nAfter.\n"},
    // A break ends a line of the paragraph; one at its end adds no empty line.
    {"LineBreaks", Body("<p>Roses are red,<br/>  violets blue.<br/></p><p>Next</p>"),
     "Roses are red,\nviolets blue.\nNext\n"},
    {"Preformatted", Body("<pre>\nline one\n  indented\ttab\n</pre><p>After</p>"),
     "<m>line one</m>\n<m>  indented\ttab</m>\nAfter\n"},
    {"ImagesByTheirAltText",
     Body("<p>See <img src=\"a.png\" alt=\"a map of the river\"/> here.</p>"
          "<p><img src=\"b.png\" alt=\"\"/></p><p><img src=\"c.png\"/></p>"),
     "See a map of the river here.\n"},
    // A note waits for the end of its chapter; its reference is not read.
    {"NotesMoveToTheEnd",
     Body("<p>He ran<a epub:type=\"noteref\" href=\"#n1\">1</a> fast.</p>"
          "<aside epub:type=\"footnote\" id=\"n1\"><p>1. Very fast.</p></aside>"
          "<p>Then he <span epub:type=\"note\">(a note inline)</span>stopped<span "
          "epub:type=\"note\">(and another)</span>.</p>"
          "<section role=\"doc-endnotes\"><p>An endnote.</p></section><p>The end.</p>"),
     "He ran fast.\nThen he stopped.\nThe end.\n1. Very fast.\n(a note inline)\n(and another)\n"
     "An endnote.\n"},
    {"EpubSwitchReadsItsDefault",
     Body("<p>x</p><epub:switch><epub:case required-namespace=\"http://www.w3.org/1998/Math/"
          "MathML\">case</epub:case><epub:default>default</epub:default></epub:switch>"),
     "x\ndefault\n"},
    {"NeverText",
     Body("<p>Shown</p><script>var x = 1;</script><style>p { color: red }</style>"
          "<p hidden=\"\">Hidden</p><p>Also <span epub:type=\"pagebreak\" title=\"7\">7</span>"
          "shown<!-- a comment --></p><svg><text>drawn</text></svg>"),
     "Shown\nAlso shown\n"},
    {"Alignment",
     Body("<center>Fin</center><p align=\"right\">Signed</p><div align=\"justify\">J</div>"),
     "{center} Fin\n{right} Signed\n{justify} J\n"},
    {"TableCellsAreParagraphs", Body("<table><tr><th>Name</th><td>Obie</td></tr></table>"),
     "Name\nObie\n"},
    {"MathByItsAltText", Body("<p>Area <math alttext=\"pi r squared\"><mi>r</mi></math>.</p>"),
     "Area pi r squared.\n"},
    {"RubyTextLeftOut", Body("<p><ruby>\xE6\xBC\xA2<rp>(</rp><rt>kan</rt><rp>)</rp></ruby></p>"),
     "\xE6\xBC\xA2\n"},
    // Invisible characters go; one beyond 16 bits is one "?", as the view counts it.
    {"Characters", Body("<p>whale&#xAD;bone&#x200B; &#x1F40B; &#x2028;next&#x2029;new</p>"),
     "whalebone ?\nnext\nnew\n"},
    // With its DTD never loaded, XHTML's own entities are HTML's.
    {"XhtmlEntities",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML "
     "1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n<html "
     "xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>A&mdash;B&nbsp;C &amp; D</p></body></html>",
     "A\xE2\x80\x94"
     "B\xC2\xA0"
     "C & D\n"},
    // Not well-formed: read as the HTML parser reads it.
    {"MalformedMarkup", "<html><body><p>One<br>Two &amp; three<p>Four &nbsp;<b>bold",
     "One\nTwo & three\nFour \xC2\xA0<b>bold</b>\n"},
    // Code page 1252 read as Latin-1 (no charset declared) keeps its quotes.
    {"Latin1MeansCodePage1252", "<html><body><p>\x93Hi,\x94 she said.</p></body></html>",
     "\xE2\x80\x9CHi,\xE2\x80\x9D she said.\n"},
    {"Empty", "", ""},
    // The style attribute hides as the hidden attribute does; the last
    // display wins unless an earlier one is important.
    {"HiddenByStyle",
     Body("<p>Shown</p><p style=\"display:none\">Gone</p>"
          "<div style=\"COLOR: red ; Display : NONE !important\"><p>Gone too</p></div>"
          "<p style=\"display: none; display: block\">Back</p>"
          "<p style=\"display: none !important; display: block\">Not back</p>"
          "<p>A <span style=\"display:/* hush */none\">secret </span>word</p>"),
     "Shown\nBack\nA word\n"},
    // Declared in the document's own DTD: the entity's text is the book's.
    {"DeclaredEntitiesAreText",
     "<?xml version=\"1.0\"?><!DOCTYPE html [<!ENTITY pub \"Pellinger Press\">"
     "<!ENTITY both \"&pub; &amp; Sons\">]><html xmlns=\"http://www.w3.org/1999/xhtml\">"
     "<head><title>&pub;</title></head><body><p>From &both;.</p>"
     "<p><img src=\"a.png\" alt=\"the &pub; crest\"/></p></body></html>",
     "From Pellinger Press & Sons.\nthe Pellinger Press crest\n"},
    // Not well-formed, read as HTML: the DTD's declarations are never text,
    // whatever its quoted values and comments hold.
    {"InternalSubsetOfMalformedXhtml",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE html [\n  <!ENTITY pub \"Pellinger Press\">\n"
     "  <!-- a comment with ]> in it -->\n  <!ENTITY q '\"]>\"'>\n]>\n"
     "<html><body><p>One<br>Two</p></body></html>",
     "One\nTwo\n"},
    {"InternalSubsetOfMalformedXhtmlInUtf16",
     test::Utf16Bytes("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE html "
                      "[<!ENTITY pub \"Pellinger Press\">]><html><body><p>Caf\xC3\xA9<br>"
                      "Two</p></body></html>",
                      test::Endian::kLittle),
     "Caf\xC3\xA9\nTwo\n"},
    {"Utf16BigEndianXhtml",
     test::Utf16Bytes(Body("<p>Caf\xC3\xA9 \xF0\x9F\x8C\x8A</p>"), test::Endian::kBig),
     "Caf\xC3\xA9 ?\n"},
};
INSTANTIATE_TEST_SUITE_P(Markup, HtmlShapeTest, ::testing::ValuesIn(kShapeCases), kRowName);

// Chapters follow one another; links into them find their elements.
TEST(HtmlChapters, PlacesEveryChapterAndAnchor) {
  HtmlChapters chapters(kListenerBookTextLimit);
  chapters.AddChapter("OEBPS/one.xhtml",
                      Body("<h1 id=\"top\">One</h1><p>First <span id=\"mid\">words</span>.</p>"));
  chapters.AddChapter("OEBPS/two.xhtml",
                      Body("<p>Before.</p><h2 id=\"s\">Two</h2><aside id=\"n\">Note.</aside>"));
  EXPECT_FALSE(chapters.Full());
  EXPECT_EQ(chapters.PositionOf("OEBPS/one.xhtml", ""), 0u);
  EXPECT_EQ(chapters.PositionOf("OEBPS/one.xhtml", "top"), 0u);
  EXPECT_EQ(chapters.PositionOf("OEBPS/one.xhtml", "mid"), 11u);
  EXPECT_EQ(chapters.PositionOf("OEBPS/two.xhtml", ""), 19u);
  EXPECT_EQ(chapters.PositionOf("OEBPS/two.xhtml", "s"), 28u);
  EXPECT_EQ(chapters.PositionOf("OEBPS/two.xhtml", "n"), 33u);
  EXPECT_EQ(chapters.PositionOf("OEBPS/two.xhtml", "missing"), 19u);
  EXPECT_EQ(chapters.PositionOf("OEBPS/three.xhtml", ""), std::nullopt);
  const std::vector<TocEntry> headings = {{"One", 1, 0}, {"Two", 2, 28}};
  EXPECT_EQ(chapters.Headings(), headings);
  EXPECT_EQ(chapters.Title(), "A chapter");
  const std::string text = PlainText(chapters.Finish());
  EXPECT_EQ(text, "One\r\nFirst words.\r\nBefore.\r\nTwo\r\nNote.\r\n");
  EXPECT_EQ(text.substr(11, 5), "words");
  EXPECT_EQ(text.substr(28, 3), "Two");
  EXPECT_EQ(text.substr(33, 5), "Note.");
}

// The book's own phonemes, with the alphabet in force where they stand.
TEST(HtmlChapters, KeepsThePronunciationsTheMarkupGives) {
  HtmlChapters chapters(kListenerBookTextLimit);
  chapters.AddChapter(
      "OEBPS/text/one.xhtml",
      "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\" "
      "xmlns:ssml=\"http://www.w3.org/2001/10/synthesis\" ssml:alphabet=\"ipa\"><head>"
      "<link rel=\"pronunciation\" type=\"application/pls+xml\" hreflang=\"en\" "
      "href=\"../lexicon.pls\"/></head><body><p>The <span ssml:ph=\"\xCB\x88t\xC9\x91\xCB\x90n\">"
      "Tarn</span> and <span ssml:alphabet=\"x-sampa\" ssml:ph=\"&quot;wEl\">well</span>."
      "</p><p ssml:ph=\"x\"></p></body></html>");
  const std::vector<PronunciationSpan> expected = {{4, 8, "\xCB\x88t\xC9\x91\xCB\x90n", "ipa"},
                                                   {13, 17, "\"wEl", "x-sampa"}};
  EXPECT_EQ(chapters.Pronunciations(), expected);
  ASSERT_EQ(chapters.LexiconLinks().size(), 1u);
  EXPECT_EQ(chapters.LexiconLinks()[0].target.entry, "OEBPS/lexicon.pls");
  EXPECT_EQ(chapters.LexiconLinks()[0].language, "en");
  EXPECT_EQ(PlainText(chapters.Finish()).substr(4, 13), "Tarn and well");
}

// The prefix is only a name to the HTML parser: markup that is not
// well-formed still gives its notes and phonemes.
TEST(HtmlChapters, KnowsTheUsualPrefixesInMalformedMarkup) {
  HtmlChapters chapters(kListenerBookTextLimit);
  chapters.AddChapter("one.html",
                      "<html><body><p>Say <span ssml:ph=\"t@\">ta</span><a epub:type=\"noteref\">"
                      "2</a>.<p epub:type=\"footnote\">Noted.<p>Last");
  const std::vector<PronunciationSpan> expected = {{4, 6, "t@", ""}};
  EXPECT_EQ(chapters.Pronunciations(), expected);
  EXPECT_EQ(ShownText(chapters.Finish()), "Say ta.\nLast\nNoted.\n");
}

TEST(HtmlChapters, StopsAtTheTextLimit) {
  HtmlChapters chapters(12);
  chapters.AddChapter("one.xhtml", Body("<p>Ten chars.</p><p>More</p>"));
  EXPECT_TRUE(chapters.Full());
  EXPECT_EQ(PlainText(chapters.Finish()), "Ten chars.\r\n");
}

struct HostileCase {
  const char* name;
  std::string bytes;
  std::string held;     // text that is read
  std::string notHeld;  // text that must never appear
};
void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class HtmlHostileTest : public ::testing::TestWithParam<HostileCase> {};

// Hostile markup is read quickly into bounded text, never crashing.
TEST_P(HtmlHostileTest, IsReadWithoutHarm) {
  const auto start = std::chrono::steady_clock::now();
  const std::string shown = ShownText(ReadOne(GetParam().bytes, 1 << 20));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_NE(shown.find(GetParam().held), std::string::npos) << shown.substr(0, 200);
  EXPECT_EQ(shown.find(GetParam().notHeld), std::string::npos) << shown.substr(0, 200);
  EXPECT_LE(shown.size(), std::size_t{1} << 20);
}

const HostileCase kHostileCases[] = {
    // Entities that would expand out of all proportion leave the document not
    // well-formed: read as HTML, their references stay as written.
    {"BillionLaughs",
     "<?xml version=\"1.0\"?><!DOCTYPE html [<!ENTITY a \"aaaaaaaaaa\">"
     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
     "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
     "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
     "]><html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Laugh: &g;</p></body></html>",
     "Laugh: ", "aaaaaaaaaa"},
    // A file on disk named as an external entity is never read.
    {"ExternalEntity",
     "<?xml version=\"1.0\"?><!DOCTYPE html [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
     "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>[&secret;]</p></body></html>",
     "[", "root"},
    // Expanded, these would make 100 MB of text: the chapter reads without them.
    {"QuadraticBlowup",
     "<?xml version=\"1.0\"?><!DOCTYPE html [<!ENTITY a \"" + std::string(10'000, 'x') +
         "\">]><html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Blown: " +
         Repeated("&a;", 10'000) + "</p></body></html>",
     "Blown:\n", std::string(100, 'x')},
    // Each note goes to the end in turn, the notes inside it after it.
    {"NotesInsideNotes",
     Body(Repeated("<aside>n", 200) + Repeated("</aside>", 200) + "<p>body</p>"),
     "body\n" + Repeated("n\n", 200), "nn"},
};
INSTANTIATE_TEST_SUITE_P(Markup, HtmlHostileTest, ::testing::ValuesIn(kHostileCases), kRowName);

struct NestingCase {
  const char* name;
  std::string bytes;
  std::string shown;
};
void PrintTo(const NestingCase& c, std::ostream* os) {
  *os << c.name;
}

class HtmlNestingTest : public ::testing::TestWithParam<NestingCase> {};

// Deeper than libxml2 builds a tree (256 levels), elements give their text to
// the deepest one kept: nothing after them is lost.
TEST_P(HtmlNestingTest, KeepsEveryWordOfDeepElements) {
  EXPECT_EQ(ShownText(ReadOne(GetParam().bytes)), GetParam().shown);
}

const NestingCase kNestingCases[] = {
    {"BoldInXhtml",
     Body("<p>Before.</p><p>" + Repeated("<b>", 255) + "deep" + Repeated("</b>", 255) +
          " still</p><p>After.</p>"),
     "Before.\ndeep still\nAfter.\n"},
    {"DivsInHtml",
     "<html><body><p>Before.</p>" + Repeated("<div>", 300) + "deep" + Repeated("</div>", 300) +
         "<p>After.</p></body></html>",
     "Before.\ndeep\nAfter.\n"},
    {"ParagraphsInsideTheDeepest",
     "<html><body>" + Repeated("<span>", 400) + "<p>one</p><p>two</p>" + Repeated("</span>", 400) +
         "<p>three</p></body></html>",
     "onetwo\nthree\n"},
    {"NeverClosed", "<html><body>first " + Repeated("<span><i>", 240) + "last", "first last\n"},
};
INSTANTIATE_TEST_SUITE_P(Markup, HtmlNestingTest, ::testing::ValuesIn(kNestingCases), kRowName);

class HtmlTooDeepTest : public ::testing::TestWithParam<NestingCase> {};

// Nesting beyond any book's would make the parser's work per tag grow with
// it: the chapter is refused, saying why, quickly.
TEST_P(HtmlTooDeepTest, IsRefusedWithAMessage) {
  const auto start = std::chrono::steady_clock::now();
  try {
    ReadOne(GetParam().bytes);
    ADD_FAILURE() << "read without a word";
  } catch (const BookLoadError& error) {
    EXPECT_STREQ(error.what(), "its markup nests elements more than 500 deep");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

const NestingCase kTooDeepCases[] = {
    {"DeepNesting",
     "<html><body><p>before</p>" + Repeated("<div><i>", 100'000) + "deep" +
         Repeated("</i></div>", 100'000),
     ""},
    {"DeepNestingNeverClosed", "<html><body>first" + Repeated("<blockquote><b>", 50'000) + "x", ""},
    {"JustBeyondTheBound", "<html><body>" + Repeated("<b>", 499) + "x", ""},
    {"DeepXhtml", Body(Repeated("<span>", 2'000) + "x" + Repeated("</span>", 2'000)), ""},
};
INSTANTIATE_TEST_SUITE_P(Markup, HtmlTooDeepTest, ::testing::ValuesIn(kTooDeepCases), kRowName);

}  // namespace
}  // namespace tarnwell
