/*
 * Drives ReadEpub over EPUB archives built in memory by the testing builders, and checks the Book
 * it returns. The checks cover metadata, text in reading order, the table of contents with
 * positions into that text, pronunciations and lexicons, and the exact BookLoadError message for
 * each kind of bad input. Most cases start from ThreeChapters, then change either the EpubBook or
 * the entries it yields before MakeZip packs them, so each case differs from the standard book in
 * one respect. TocEntry positions and pronunciation offsets index PlainText, which ends lines with
 * CRLF; ShownText, used for looser checks, ends them with a bare newline.
 */
#include "platform/epub_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/book_loader.h"
#include "platform/tests/shown_text.h"
#include "testing/epub_builder.h"
#include "testing/hang_guard.h"

namespace tarnwell {

// Kept in TocEntry's namespace rather than the anonymous one, so gtest's lookup finds it and a
// failed comparison prints each entry as title, level and position.
void PrintTo(const TocEntry& entry, std::ostream* os) {
  *os << "{\"" << entry.title << "\", " << entry.level << ", " << entry.position << "}";
}

namespace {

// Names each row of a parameterized suite after its case's name field; being generic, it serves
// every case struct here that has one.
constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

using test::EpubBook;
using test::EpubVersion;
using test::MakeEpub;
using test::MakeZip;
using test::XhtmlDocument;
using test::ZipEntry;

// Three chapters, the middle one out of the reading order, and a table of
// contents with a nested entry and a fragment.
EpubBook ThreeChapters(EpubVersion version) {
  EpubBook book;
  book.version = version;
  // Each chapter is a path inside the book and its XHTML. The false on the notes chapter puts it
  // outside the reading order, and the reader answers by placing its text last.
  book.chapters = {
      {"text/one.xhtml",
       XhtmlDocument("One",
                     "<h1 id=\"c1\">Chapter One</h1><p>It began <em>here</em>.</p>"
                     "<h2 id=\"s2\">A Part</h2><p>More.</p>")},
      {"text/notes.xhtml", XhtmlDocument("Notes", "<p>Notes page.</p>"), false},
      {"text/two.xhtml", XhtmlDocument("Two", "<h1>Chapter Two</h1><p>It ended.</p>")},
  };
  // Each item is a title, a link relative to the package, and a level. The c1 and s2 fragments
  // name ids in one.xhtml, and Notes is listed last, matching where its text ends up.
  book.contents = {{"Chapter One", "text/one.xhtml#c1", 1},
                   {"A Part", "text/one.xhtml#s2", 2},
                   {"Chapter Two", "text/two.xhtml", 1},
                   {"Notes", "text/notes.xhtml", 1}};
  return book;
}

// Each heading or paragraph becomes one CRLF-ended line, with inline emphasis dropped. Chapter
// One's line takes 13 bytes and the next 16, so A Part starts at 29. Adding 8 and 7 puts Chapter
// Two at 44, and adding 13 and 11 puts Notes page. at 68.
const char kThreeChaptersText[] =
    "Chapter One\r\nIt began here.\r\nA Part\r\nMore.\r\nChapter Two\r\nIt ended.\r\n"
    "Notes page.\r\n";

// Reads with the listener's text limit and the default ZIP limits, as most cases here do.
Book Read(const EpubBook& book) {
  return ReadEpub(MakeEpub(book), kListenerBookTextLimit);
}

class EpubVersionTest : public ::testing::TestWithParam<EpubVersion> {};

// EPUB 3 with its navigation document, EPUB 2 with its NCX: the same book.
TEST_P(EpubVersionTest, ReadsTheSpineMetadataAndContents) {
  const Book book = Read(ThreeChapters(GetParam()));
  EXPECT_EQ(book.format, BookFormat::kEpub);
  EXPECT_EQ(book.title, "The Lantern Keeper");
  EXPECT_EQ(book.author, "Ada Quill");
  EXPECT_EQ(book.language, "en");
  // The chapter out of the reading order comes last.
  const std::string text = PlainText(book.document);
  EXPECT_EQ(text, kThreeChaptersText);
  // The shaped form marks a heading with one # per level plus bold and marks emphasis with <i>,
  // using bare newlines; only its opening is compared.
  const std::string shapedStart = "# <b>Chapter One</b>\nIt began <i>here</i>.\n## <b>A Part</b>";
  EXPECT_EQ(ShapedText(book.document).substr(0, shapedStart.size()), shapedStart);
  // The offsets are the ones worked out at kThreeChaptersText. The table keeps the book's own
  // order, Notes last, with the nested entry at level 2.
  const std::vector<TocEntry> expected = {
      {"Chapter One", 1, 0}, {"A Part", 2, 29}, {"Chapter Two", 1, 44}, {"Notes", 1, 68}};
  EXPECT_EQ(book.toc, expected);
  // Each position must land exactly on its title's text, which ties the table to the text rather
  // than to the numbers alone.
  for (const TocEntry& entry : book.toc) {
    EXPECT_EQ(text.substr(entry.position, entry.title.size()), entry.title);
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, EpubVersionTest,
                         ::testing::Values(EpubVersion::k3, EpubVersion::k2), [](const auto& info) {
                           return info.param == EpubVersion::k3 ? "Epub3Nav" : "Epub2Ncx";
                         });

// A replacement table of contents for the standard book, and the entries the reader should make of
// it.
struct ContentsCase {
  const char* name;
  std::vector<test::EpubContentsItem> contents;
  std::vector<TocEntry> expected;
};
void PrintTo(const ContentsCase& c, std::ostream* os) {
  *os << c.name;
}

class EpubContentsTest : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(EpubContentsTest, LeadWhereTheBookLinks) {
  EpubBook book = ThreeChapters(EpubVersion::k3);
  // Only the contents change; the chapters, and so the offsets at kThreeChaptersText, stay as they
  // are.
  book.contents = GetParam().contents;
  EXPECT_EQ(Read(book).toc, GetParam().expected);
}

const ContentsCase kContentsCases[] = {
    // Without a table of its own, the book's headings make one.
    {"HeadingsWhenTheBookHasNone",
     {},
     {{"Chapter One", 1, 0}, {"A Part", 2, 29}, {"Chapter Two", 1, 44}}},
    // An entry without a link leads where its first nested entry does.
    {"HeadingEntryOverNestedOnes",
     {{"Part I", "", 1},
      {"Chapter One", "text/one.xhtml", 2},
      {"Chapter Two", "text/two.xhtml", 2}},
     {{"Part I", 1, 0}, {"Chapter One", 2, 0}, {"Chapter Two", 2, 44}}},
    // Links that lead out of the book or to a file not read are left out;
    // an unknown fragment leads to its chapter.
    {"LinksThatLeadNowhere",
     {{"Web", "https://example.org/", 1},
      {"Outside", "../../etc/passwd", 1},
      {"Cover", "images/cover.jpg", 1},
      {"Lost part", "text/two.xhtml#nowhere", 1}},
     {{"Lost part", 1, 44}}},
    {"PercentEscapedLinks", {{"A Part", "text/one.xhtml#%73%32", 1}}, {{"A Part", 1, 29}}},
};
INSTANTIATE_TEST_SUITE_P(Contents, EpubContentsTest, ::testing::ValuesIn(kContentsCases), kRowName);

TEST(EpubReader, ReadsChaptersThatAreNotWellFormed) {
  EpubBook book = ThreeChapters(EpubVersion::k3);
  // The h1 is never closed before the p, the b is never closed and the document never ends, yet
  // the &amp; still turns into a plain ampersand.
  book.chapters[2].xhtml = "<html><body><h1>Chapter Two<p>It ended &amp; <b>began";
  const Book read = Read(book);
  EXPECT_EQ(ShownText(read.document),
            "Chapter One\nIt began here.\nA Part\nMore.\nChapter Two\nIt ended & began\n"
            "Notes page.\n");
}

// A spine item that is no content document is replaced by its fallback, or
// left out when it has none.
TEST(EpubReader, FollowsFallbacksAndLeavesOutPictures) {
  EpubBook book = ThreeChapters(EpubVersion::k3);
  // The cover is an image with no fallback. The DTBook item is no content document, but it falls
  // back to scroll-text, an XHTML chapter.
  book.extraManifest =
      "    <item id=\"cover\" href=\"images/cover.svg\" media-type=\"image/svg+xml\"/>\n"
      "    <item id=\"scroll\" href=\"scroll.dtb\" media-type=\"application/x-dtbook+xml\" "
      "fallback=\"scroll-text\"/>\n"
      "    <item id=\"scroll-text\" href=\"text/scroll.xhtml\" "
      "media-type=\"application/xhtml+xml\"/>\n";
  book.extraEntries = {{"OEBPS/images/cover.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
                       {"OEBPS/scroll.dtb", "<dtbook/>"},
                       {"OEBPS/text/scroll.xhtml", XhtmlDocument("Scroll", "<p>The scroll.</p>")}};
  std::vector<ZipEntry> entries = test::EpubEntries(book);
  // A reference into the package document's bytes, so the replace below changes the entry that
  // gets zipped.
  auto& opf = std::find_if(entries.begin(), entries.end(), [](const ZipEntry& entry) {
                return entry.name == "OEBPS/content.opf";
              })->bytes;
  // 7 is the length of <spine>, which is replaced by itself followed by the cover and scroll
  // itemrefs, putting both first in the reading order.
  opf.replace(opf.find("<spine>"), 7,
              "<spine><itemref idref=\"cover\"/><itemref idref=\"scroll\"/>");
  // The cover leaves nothing, and the scroll yields its fallback's text, ahead of the standard
  // chapters.
  EXPECT_EQ(ShownText(ReadEpub(MakeZip(entries), kListenerBookTextLimit).document),
            "The scroll.\nChapter One\nIt began here.\nA Part\nMore.\nChapter Two\nIt ended.\n"
            "Notes page.\n");
}

// Books packed carelessly: no mimetype, names in another case.
TEST(EpubReader, ForgivesCarelessPacking) {
  EpubBook book = ThreeChapters(EpubVersion::k2);
  std::vector<ZipEntry> entries = test::EpubEntries(book);
  // Relies on the builder putting the mimetype entry first.
  entries.erase(entries.begin());  // the mimetype
  for (ZipEntry& entry : entries) {
    // The manifest still names text/two.xhtml, and the entry now differs from it only in case; the
    // text read is unchanged.
    if (entry.name == "OEBPS/text/two.xhtml") entry.name = "OEBPS/Text/Two.XHTML";
  }
  const Book read = ReadEpub(MakeZip(entries), kListenerBookTextLimit);
  EXPECT_EQ(PlainText(read.document), kThreeChaptersText);
}

TEST(EpubReader, ReadsNoFurtherThanTheTextLimit) {
  // At a limit of 20, the text stops after Chapter One's 13 bytes plus 7 more, at It bega. A Part,
  // at 29, lies past the limit and leaves the table, while Chapter One at 0 stays.
  const Book book = ReadEpub(MakeEpub(ThreeChapters(EpubVersion::k3)), 20);
  EXPECT_EQ(PlainText(book.document), "Chapter One\r\nIt bega");
  const std::vector<TocEntry> expected = {{"Chapter One", 1, 0}};
  EXPECT_EQ(book.toc, expected);
}

// Obfuscated fonts stop a font being taken out of the book, not the book
// being read.
TEST(EpubReader, ReadsABookWhoseFontsAreObfuscated) {
  EpubBook book = ThreeChapters(EpubVersion::k3);
  book.extraManifest = "    <item id=\"font\" href=\"fonts/serif.otf\" media-type=\"font/otf\"/>\n";
  book.extraEntries = {{"OEBPS/fonts/serif.otf", std::string(300, '\x7F')},
                       {"OEBPS/fonts/undeclared.woff2", std::string(300, '\x7F')},
                       {"META-INF/encryption.xml",
                        R"(<?xml version="1.0"?>
<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container"
            xmlns:enc="http://www.w3.org/2001/04/xmlenc#">
  <enc:EncryptedData>
    <enc:EncryptionMethod Algorithm="http://www.idpf.org/2008/embedding"/>
    <enc:CipherData><enc:CipherReference URI="OEBPS/fonts/serif.otf"/></enc:CipherData>
  </enc:EncryptedData>
  <enc:EncryptedData>
    <enc:EncryptionMethod Algorithm="http://ns.adobe.com/pdf/enc#RC"/>
    <enc:CipherData><enc:CipherReference URI="OEBPS/fonts/undeclared.woff2"/></enc:CipherData>
  </enc:EncryptedData>
</encryption>
)"}};
  EXPECT_EQ(PlainText(Read(book).document), kThreeChaptersText);
}

// What the book declares for its pronunciations is kept for the reading.
TEST(EpubReader, KeepsTheBooksPronunciations) {
  EpubBook book = ThreeChapters(EpubVersion::k3);
  // One lexeme with an IPA phoneme; the same bytes serve as both lexicon files.
  const std::string lexicon =
      "<?xml version=\"1.0\"?><lexicon version=\"1.0\" "
      "xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\" alphabet=\"ipa\" "
      "xml:lang=\"en\"><lexeme><grapheme>Quill</grapheme><phoneme>kw\xC9\xAAl</phoneme>"
      "</lexeme></lexicon>";
  // Chapter one is replaced whole: its head links names.pls with hreflang en, and its body gives
  // one word an SSML phoneme.
  book.chapters[0].xhtml =
      "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\" "
      "xmlns:ssml=\"http://www.w3.org/2001/10/synthesis\"><head><title>One</title>"
      "<link rel=\"pronunciation\" type=\"application/pls+xml\" hreflang=\"en\" "
      "href=\"../lexicons/names.pls\"/></head><body><p>Ask <span ssml:alphabet=\"ipa\" "
      "ssml:ph=\"kw\xC9\xAAl\">Quill</span>.</p></body></html>";
  book.extraManifest =
      "    <item id=\"names\" href=\"lexicons/names.pls\" media-type=\"application/pls+xml\"/>\n"
      "    <item id=\"places\" href=\"lexicons/places.pls\" media-type=\"application/pls+xml\"/>\n";
  book.extraEntries = {{"OEBPS/lexicons/names.pls", lexicon},
                       {"OEBPS/lexicons/places.pls", lexicon}};
  const Book read = Read(book);
  // The span runs from offset 4 to 9: Ask and its space take 4 bytes, and the five-letter word
  // ends at 9. Its phoneme and alphabet come from the span's SSML attributes.
  const std::vector<PronunciationSpan> spans = {{4, 9, "kw\xC9\xAAl", "ipa"}};
  EXPECT_EQ(read.pronunciations, spans);
  EXPECT_EQ(PlainText(read.document).substr(4, 5), "Quill");
  // Both lexicons in the manifest are kept, in manifest order, though only names.pls is linked
  // from a chapter; each keeps its archive name and exact bytes.
  ASSERT_EQ(read.lexicons.size(), 2u);
  EXPECT_EQ(read.lexicons[0].name, "OEBPS/lexicons/names.pls");
  EXPECT_EQ(read.lexicons[0].language, "en");
  EXPECT_EQ(read.lexicons[0].bytes, lexicon);
  EXPECT_EQ(read.lexicons[1].name, "OEBPS/lexicons/places.pls");
}

// Several creators: the authors among them.
TEST(EpubReader, NamesTheAuthors) {
  EpubBook book = ThreeChapters(EpubVersion::k3);
  std::vector<ZipEntry> entries = test::EpubEntries(book);
  auto& opf = std::find_if(entries.begin(), entries.end(), [](const ZipEntry& entry) {
                return entry.name == "OEBPS/content.opf";
              })->bytes;
  // 11 is the length of </metadata>; two creators and a refined title go in just before it. The
  // creator refined with the ill relator role is left out of the authors, while the unrefined one
  // joins the first after a comma and space. The title marked main wins over the plain one.
  opf.replace(opf.find("</metadata>"), 11,
              "<dc:creator id=\"ill\">Ivo Brush</dc:creator>"
              "<meta refines=\"#ill\" property=\"role\" scheme=\"marc:relators\">ill</meta>"
              "<dc:creator id=\"co\">Bo Wren</dc:creator>"
              "<dc:title id=\"main\">The Lantern Keeper: A Tale</dc:title>"
              "<meta refines=\"#main\" property=\"title-type\">main</meta></metadata>");
  const Book read = ReadEpub(MakeZip(entries), kListenerBookTextLimit);
  EXPECT_EQ(read.author, "Ada Quill, Bo Wren");
  EXPECT_EQ(read.title, "The Lantern Keeper: A Tale");
}

// Bad input: each gives its own clear message.

struct BadCase {
  // The bytes come from a function, so each bad archive is built only when its own row runs.
  // expected is the whole message, compared exactly.
  const char* name;
  std::function<std::string()> bytes;
  std::string expected;
};
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

// The standard book with one entry changed (or removed, with `remove`).
std::string WithEntry(const std::string& name, const std::string& bytes, bool remove = false) {
  // The standard archive's entries are built afresh on every call, so one row's change never leaks
  // into another.
  std::vector<ZipEntry> entries = test::EpubEntries(ThreeChapters(EpubVersion::k3));
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const ZipEntry& entry) { return entry.name == name; });
  if (remove) {
    entries.erase(found);
  } else if (found == entries.end()) {
    entries.push_back({name, bytes});
  } else {
    found->bytes = bytes;
  }
  return MakeZip(entries);
}

// The standard package document with one piece replaced.
std::string WithPackageChange(const std::string& from, const std::string& to) {
  std::vector<ZipEntry> entries = test::EpubEntries(ThreeChapters(EpubVersion::k3));
  for (ZipEntry& entry : entries) {
    if (entry.name != "OEBPS/content.opf") continue;
    const auto at = entry.bytes.find(from);
    // Only the package document is changed, at the first occurrence of from. A piece that is not
    // found throws, so a mistyped row fails loudly instead of testing the standard book.
    if (at == std::string::npos) throw std::logic_error("no " + from + " in the package");
    entry.bytes.replace(at, from.size(), to);
  }
  return MakeZip(entries);
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// An encryption list with a single EncryptedData that names one archive path and the algorithm
// claimed for it.
std::string Encryption(const std::string& algorithm, const std::string& uri) {
  return R"(<?xml version="1.0"?>
<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container"
            xmlns:enc="http://www.w3.org/2001/04/xmlenc#">
  <enc:EncryptedData>
    <enc:EncryptionMethod Algorithm=")" +
         algorithm + R"("/>
    <enc:CipherData><enc:CipherReference URI=")" +
         uri + R"("/></enc:CipherData>
  </enc:EncryptedData>
</encryption>
)";
}

class EpubBadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(EpubBadInputTest, SaysWhatIsWrong) {
  // The bytes are built inside the test, so a builder that throws fails this row alone.
  const std::string bytes = GetParam().bytes();
  try {
    ReadEpub(bytes, kListenerBookTextLimit);
    ADD_FAILURE() << "read a bad book";
  } catch (const BookLoadError& error) {
    // what() is compared as text with the expected string, so the message must match to the
    // character.
    EXPECT_EQ(error.what(), GetParam().expected);
  }
}

// Each row names the fault, builds its archive and gives the message. AnotherKindOfZip quotes the
// foreign mimetype, and SpineItemMissing drops a chapter's entry while the manifest and spine
// still name it. DamagedEncryptionList leaves its root element unclosed.
const BadCase kBadCases[] = {
    {"DamagedZip",
     [] {
       const std::string bytes = MakeEpub(ThreeChapters(EpubVersion::k3));
       // Dropping the last 30 bytes cuts into the end of the archive, where ZIP keeps the record
       // that locates its central directory.
       return bytes.substr(0, bytes.size() - 30);
     },
     "it is not a ZIP archive that can be read (damaged or cut short)"},
    {"DamagedChapter",
     [] {
       std::string bytes = MakeEpub(ThreeChapters(EpubVersion::k3));
       // 20 is the length of the entry's name. In ZIP's usual layout, the first match is the
       // entry's local header, so 40 bytes past the name lies inside the compressed data, and
       // flipping bits there breaks it.
       const auto chapter = bytes.find("OEBPS/text/two.xhtml") + 20 + 40;
       bytes[chapter] = static_cast<char>(bytes[chapter] ^ 0x5A);
       return bytes;
     },
     "OEBPS/text/two.xhtml is damaged (its compressed data is broken)"},
    {"AnotherKindOfZip",
     [] { return WithEntry("mimetype", "application/vnd.oasis.opendocument.text"); },
     "it is a ZIP archive of \"application/vnd.oasis.opendocument.text\", not an EPUB book"},
    {"PlainZip",
     [] {
       // No mimetype and no container: only a ZIP.
       return MakeZip({{"notes.txt", "Just notes."}});
     },
     "it is a ZIP archive, not an EPUB book"},
    {"NoContainer", [] { return WithEntry("META-INF/container.xml", "", true); },
     "its container file META-INF/container.xml is missing"},
    {"ContainerNamesNothing",
     [] { return WithEntry("META-INF/container.xml", "<container><rootfiles/></container>"); },
     "META-INF/container.xml names no package document"},
    {"PackageOutsideTheBook",
     [] {
       // full-path climbs two levels above the archive root.
       return WithEntry("META-INF/container.xml",
                        "<container><rootfiles><rootfile full-path=\"../../content.opf\" "
                        "media-type=\"application/oebps-package+xml\"/></rootfiles></container>");
     },
     "META-INF/container.xml names a package document outside the book"},
    {"NoPackage", [] { return WithEntry("OEBPS/content.opf", "", true); },
     "its package document OEBPS/content.opf is missing"},
    {"PackageNotXml", [] { return WithEntry("OEBPS/content.opf", "\x89PNG\r\n"); },
     "its package document OEBPS/content.opf is not readable XML"},
    // A billion laughs: libxml2 stops reading it, expanded or not.
    {"PackageExpandingBeyondAllBounds",
     [] {
       // a0 is 10 characters, and each of the nine further levels refers to the level below ten
       // times, so a9 alone would expand to 10 to the power 10 characters.
       std::string entities = "<!ENTITY a0 \"aaaaaaaaaa\">";
       for (int level = 1; level <= 9; ++level) {
         entities += "<!ENTITY a" + std::to_string(level) + " \"" +
                     Repeated("&a" + std::to_string(level - 1) + ";", 10) + "\">";
       }
       std::vector<ZipEntry> entries = test::EpubEntries(ThreeChapters(EpubVersion::k3));
       for (ZipEntry& entry : entries) {
         if (entry.name != "OEBPS/content.opf") continue;
         // 18 is the length of the standard title, which is replaced by a reference to a9; the
         // DOCTYPE that declares the levels goes just before <package.
         entry.bytes.replace(entry.bytes.find("The Lantern Keeper"), 18, "&a9;");
         entry.bytes.insert(entry.bytes.find("<package "), "<!DOCTYPE package [" + entities + "]>");
       }
       return MakeZip(entries);
     },
     "its package document OEBPS/content.opf is not readable XML"},
    {"NoSpine", [] { return WithPackageChange("<spine>", "<unspine>"); },
     "its package document OEBPS/content.opf has no spine"},
    {"SpineItemNotInTheManifest",
     [] {
       // The first itemref now names an id the manifest does not have.
       return WithPackageChange("<itemref idref=\"chapter0\"/>", "<itemref idref=\"ghost\"/>");
     },
     "the spine of OEBPS/content.opf names \"ghost\", which its manifest lacks"},
    {"SpineFarTooLong",
     [] {
       // 10,001 copies of the first itemref take its place, so the spine passes 10000 before the
       // other chapters are even counted.
       return WithPackageChange("<itemref idref=\"chapter0\"/>",
                                Repeated("<itemref idref=\"chapter0\"/>", 10'001));
     },
     "the spine of OEBPS/content.opf names more than 10000 documents, more than any book holds"},
    {"SpineItemMissing", [] { return WithEntry("OEBPS/text/two.xhtml", "", true); },
     "its spine names OEBPS/text/two.xhtml, which the book does not hold"},
    // The name is never looked for on disk, nor in the archive.
    {"SpineItemOutsideTheBook",
     [] { return WithPackageChange("href=\"text/one.xhtml\"", "href=\"../../../etc/passwd\""); },
     "the spine of OEBPS/content.opf names \"../../../etc/passwd\", which leads outside the book"},
    {"SpineItemAbsolute",
     [] { return WithPackageChange("href=\"text/one.xhtml\"", "href=\"/etc/passwd\""); },
     "the spine of OEBPS/content.opf names \"/etc/passwd\", which leads outside the book"},
    // Even when the archive holds an entry by that very name.
    {"SpineItemClimbingToAnEntry",
     [] {
       std::vector<ZipEntry> entries = test::EpubEntries(ThreeChapters(EpubVersion::k3));
       // The archive really does hold an entry named ../evil.xhtml.
       entries.push_back({"../evil.xhtml", XhtmlDocument("Evil", "<p>Evil.</p>")});
       for (ZipEntry& entry : entries) {
         if (entry.name != "OEBPS/content.opf") continue;
         // 21 is the length of href="text/one.xhtml". From OEBPS, ../../evil.xhtml resolves to
         // ../evil.xhtml, the entry added above, yet it is refused because it climbs out of the
         // root.
         entry.bytes.replace(entry.bytes.find("href=\"text/one.xhtml\""), 21,
                             "href=\"../../evil.xhtml\"");
       }
       return MakeZip(entries);
     },
     "the spine of OEBPS/content.opf names \"../../evil.xhtml\", which leads outside the book"},
    {"EncryptedContent",
     [] {
       // Real encryption on a chapter refuses the whole book.
       return WithEntry(
           "META-INF/encryption.xml",
           Encryption("http://www.w3.org/2001/04/xmlenc#aes128-cbc", "OEBPS/text/one.xhtml"));
     },
     "This book is protected and cannot be read"},
    // Font obfuscation only ever applies to fonts.
    {"ObfuscatedContent",
     [] {
       return WithEntry("META-INF/encryption.xml",
                        Encryption("http://www.idpf.org/2008/embedding", "OEBPS/text/one.xhtml"));
     },
     "This book is protected and cannot be read"},
    {"EncryptedFont",
     [] {
       return WithEntry(
           "META-INF/encryption.xml",
           Encryption("http://www.w3.org/2001/04/xmlenc#aes256-cbc", "OEBPS/fonts/serif.otf"));
     },
     "This book is protected and cannot be read"},
    {"DamagedEncryptionList", [] { return WithEntry("META-INF/encryption.xml", "<encryption>"); },
     "its list of encrypted files (META-INF/encryption.xml) is damaged"},
    {"ZipEncryptedChapter",
     [] {
       std::vector<ZipEntry> entries = test::EpubEntries(ThreeChapters(EpubVersion::k3));
       // Sets ZIP's own encryption flag on one chapter entry and clears it on all the others.
       for (ZipEntry& entry : entries) entry.encrypted = entry.name == "OEBPS/text/two.xhtml";
       return MakeZip(entries);
     },
     "This book is protected and cannot be read"},
    // Thirty megabytes of blanks deflate far beyond any text.
    {"ZipBomb",
     [] {
       // 30 << 20 spaces inside one paragraph compress so well that the entry's ratio passes 200
       // to 1.
       return WithEntry("OEBPS/text/two.xhtml",
                        XhtmlDocument("Two", "<p>" + std::string(30 << 20, ' ') + "</p>"));
     },
     "OEBPS/text/two.xhtml is packed more than 200 to 1, as zip bombs are"},
    {"ChapterNestedBeyondAnyBook",
     [] { return WithEntry("OEBPS/text/two.xhtml", "<html><body>" + Repeated("<b>", 600) + "x"); },
     "in OEBPS/text/two.xhtml, its markup nests elements more than 500 deep"},
    {"NavigationNestedBeyondAnyBook",
     [] { return WithEntry("OEBPS/nav.xhtml", "<html><body><nav>" + Repeated("<ol><li>", 300)); },
     "in OEBPS/nav.xhtml, its markup nests elements more than 500 deep"},
};
// In the two nesting rows, 600 unclosed b elements pass the 500-deep limit in a chapter. In the
// navigation document, 300 ol and li pairs give 600 levels under nav and pass it there.
INSTANTIATE_TEST_SUITE_P(Books, EpubBadInputTest, ::testing::ValuesIn(kBadCases), kRowName);

// A bomb of many entries, each harmless alone, stops at the total.
TEST(EpubReader, StopsAtTheExpandedTotal) {
  EpubBook book = ThreeChapters(EpubVersion::k3);
  // Each chapter is 600 << 10 = 614,400 bytes of text plus its wrapper. Eight of them exceed 4 <<
  // 20 = 4,194,304 bytes together, while any one stays well under.
  const std::string chapter = XhtmlDocument("Long", "<p>" + std::string(600 << 10, 'w') + "</p>");
  for (int i = 0; i < 8; ++i)
    book.chapters.push_back({"long" + std::to_string(i) + ".xhtml", chapter});
  ZipLimits limits;
  // Only the total is lowered, to 4 MB; the other limits keep their defaults.
  limits.maxTotalBytes = 4 << 20;
  try {
    ReadEpub(MakeEpub(book), kListenerBookTextLimit, limits);
    ADD_FAILURE() << "read past the total";
  } catch (const BookLoadError& error) {
    // EXPECT_STREQ because what() is a C string; the message states the limit in MB.
    EXPECT_STREQ(error.what(), "it expands to more than 4 MB, more than any book needs");
  }
}

// Entities that an entry's own DTD declares: the book reads their text, and
// the walks over its XML never leave the tree for the DTD.

struct EntityCase {
  // One XML entry of the standard book that is given the internal DTD subset, the pieces to swap
  // in its text, and a reader of the resulting Book.
  const char* name;
  EpubVersion version;
  std::string entry;
  std::vector<std::pair<std::string, std::string>> changes;  // each piece and what replaces it
  std::function<std::string(const Book&)> read;              // what the book shows of them
  std::string expected;
};
void PrintTo(const EntityCase& c, std::ostream* os) {
  *os << c.name;
}

// The entry with a DTD that declares &pub; and &one;, and the changes made.
std::string WithDeclaredEntities(std::string xml, const EntityCase& c) {
  // Declares two entities. The second holds a character reference, which the reader resolves,
  // giving Chapter 1.
  const std::string subset =
      " [<!ENTITY pub \"Pellinger Press\"><!ENTITY one \"Chapter &#x31;\">]>";
  // 15 is the length of <!DOCTYPE html>. XHTML entries carry that doctype and have it extended
  // with the subset, while other entries get a new DOCTYPE right after their XML declaration.
  if (const auto doctype = xml.find("<!DOCTYPE html>"); doctype != std::string::npos) {
    xml.replace(doctype, 15, "<!DOCTYPE html" + subset);
  } else {
    xml.insert(xml.find("?>") + 2, "<!DOCTYPE any" + subset);
  }
  for (const auto& [from, to] : c.changes) {
    const auto at = xml.find(from);
    // A piece that is not found throws, so a mistyped change cannot pass as a check of the
    // unchanged entry.
    if (at == std::string::npos) throw std::logic_error("no " + from + " in " + c.entry);
    xml.replace(at, from.size(), to);
  }
  return xml;
}

class EpubEntityTest : public ::testing::TestWithParam<EntityCase> {};

TEST_P(EpubEntityTest, ReadsTheirText) {
  const test::HangGuard guard;
  EpubBook book = ThreeChapters(GetParam().version);
  // A font obfuscated as books do, so that the book has an encryption list.
  book.extraManifest = "    <item id=\"font\" href=\"fonts/serif.otf\" media-type=\"font/otf\"/>\n";
  book.extraEntries = {{"OEBPS/fonts/serif.otf", std::string(300, '\x7F')},
                       {"META-INF/encryption.xml",
                        Encryption("http://www.idpf.org/2008/embedding", "OEBPS/fonts/serif.otf")}};
  std::vector<ZipEntry> entries = test::EpubEntries(book);
  const std::string& name = GetParam().entry;
  const auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const ZipEntry& e) { return e.name == name; });
  // ASSERT, so a row naming an entry the builder does not make stops here instead of dereferencing
  // end.
  ASSERT_NE(entry, entries.end());
  entry->bytes = WithDeclaredEntities(entry->bytes, GetParam());
  const Book read = ReadEpub(MakeZip(entries), kListenerBookTextLimit);
  EXPECT_EQ(GetParam().read(read), GetParam().expected);
}

std::string FirstContentsTitle(const Book& book) {
  // Empty when the book has no table of contents, so a missing table fails the comparison rather
  // than the access.
  return book.toc.empty() ? "" : book.toc.front().title;
}

// In Container and EncryptionList, the entity sits where no text is read, so the check is only
// that the book reads as usual. Ncx uses EPUB 2, whose table comes from toc.ncx. The Chapter row
// takes 28 bytes at 13, right after Chapter One's line: It began at, then the entity's text and
// the full stop.
const EntityCase kEntityCases[] = {
    {"PackageDocument",
     EpubVersion::k3,
     "OEBPS/content.opf",
     {{"<dc:title>The Lantern Keeper</dc:title>",
       "<dc:publisher>&pub;</dc:publisher><dc:title>The &pub; Lantern</dc:title>"}},
     [](const Book& book) { return book.title; },
     "The Pellinger Press Lantern"},
    {"Container",
     EpubVersion::k3,
     "META-INF/container.xml",
     {{"<rootfiles>", "<rootfiles>&pub;"}},
     [](const Book& book) { return PlainText(book.document); },
     kThreeChaptersText},
    {"NavigationDocument",
     EpubVersion::k3,
     "OEBPS/nav.xhtml",
     {{"<h1>Contents</h1>", "<h1>&pub;</h1>"}, {">Chapter One</a>", ">&one;</a>"}},
     FirstContentsTitle,
     "Chapter 1"},
    {"Ncx",
     EpubVersion::k2,
     "OEBPS/toc.ncx",
     {{"<docTitle><text>The Lantern Keeper", "<docTitle><text>&pub;"},
      {"<text>Chapter One</text>", "<text>&one;</text>"}},
     FirstContentsTitle,
     "Chapter 1"},
    {"EncryptionList",
     EpubVersion::k3,
     "META-INF/encryption.xml",
     {{"<enc:EncryptedData>", "&pub;<enc:EncryptedData>"}},
     [](const Book& book) { return PlainText(book.document); },
     kThreeChaptersText},
    {"Chapter",
     EpubVersion::k3,
     "OEBPS/text/one.xhtml",
     {{"It began <em>here</em>.", "It began at <em>&pub;</em>."}},
     [](const Book& book) { return PlainText(book.document).substr(13, 28); },
     "It began at Pellinger Press."},
};
INSTANTIATE_TEST_SUITE_P(Entries, EpubEntityTest, ::testing::ValuesIn(kEntityCases), kRowName);

// Expanded, the title would be 100 MB: the package reads without the entity.
TEST(EpubReader, LeavesOutEntitiesThatExpandBeyondAllProportion) {
  const test::HangGuard guard;
  std::vector<ZipEntry> entries = test::EpubEntries(ThreeChapters(EpubVersion::k3));
  for (ZipEntry& entry : entries) {
    if (entry.name != "OEBPS/content.opf") continue;
    std::string& opf = entry.bytes;
    // Declares x as 10,000 characters, in a DOCTYPE placed right after the XML declaration.
    opf.insert(opf.find("?>") + 2,
               "<!DOCTYPE package [<!ENTITY x \"" + std::string(10'000, 'x') + "\">]>");
    // The title becomes Tides followed by 10,000 references to x; 18 is the length of the standard
    // title it replaces.
    opf.replace(opf.find("The Lantern Keeper"), 18, "Tides" + Repeated("&x;", 10'000));
  }
  const Book book = ReadEpub(MakeZip(entries), kListenerBookTextLimit);
  // The references are dropped rather than expanded, leaving just Tides, and the rest of the book
  // reads as usual.
  EXPECT_EQ(book.title, "Tides");
  EXPECT_EQ(PlainText(book.document), kThreeChaptersText);
}

}  // namespace
}  // namespace tarnwell
