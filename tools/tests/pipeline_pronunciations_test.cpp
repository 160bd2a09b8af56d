// The book's own pronunciations, heard: an EPUB made here with PLS lexicons
// and ssml:ph spans, spoken by tarnwell-pipeline --phonemes through eSpeak NG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/epub_builder.h"
#include "testing/file_contents.h"
#include "testing/tools/pipeline_run.h"

namespace tarnwell {
namespace {

using test::EpubBook;
using test::EpubChapter;

std::string Pls(const std::string& alphabet, const std::string& lexemes) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<lexicon version=\"1.0\" xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\" "
         "alphabet=\"" +
         alphabet + "\" xml:lang=\"en\">" + lexemes + "</lexicon>";
}

std::string Lexeme(const std::string& grapheme, const std::string& phoneme) {
  return "<lexeme><grapheme>" + grapheme + "</grapheme><phoneme>" + phoneme + "</phoneme></lexeme>";
}

// A chapter whose head links a lexicon, as an EPUB 3 content document may.
std::string ChapterLinking(const std::string& lexicon, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
         "xmlns:ssml=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"en\"><head>"
         "<title>Two</title><link rel=\"pronunciation\" type=\"application/pls+xml\" "
         "hreflang=\"en\" href=\"" +
         lexicon + "\"/></head><body>" + body + "</body></html>";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == text.npos ? text.npos : end - start));
    if (end == text.npos) break;
    start = end + 1;
  }
  return lines;
}

// Each utterance line with the phoneme line printed after it.
struct Heard {
  std::string utterance;
  std::string phonemes;
};

std::vector<Heard> HeardLines(const std::string& output) {
  std::vector<Heard> heard;
  for (const std::string& line : Lines(output)) {
    if (line.starts_with('\t')) {
      if (!heard.empty()) heard.back().phonemes = line.substr(1);
    } else if (line.starts_with("<VOICE")) {
      heard.push_back({line, ""});
    }
  }
  return heard;
}

std::string WriteBook(const EpubBook& book) {
  const std::string path = UniqueTempPath("book.epub");
  test::WriteFile(path, test::MakeEpub(book));
  return path;
}

class PipelinePronunciations : public ::testing::Test {
 protected:
  // Quillon, Ysolde and Tarnwick as eSpeak NG reads them: "kw'Il@n",
  // "'VsoUld" and "t'A@nwIk"; the book says "kee-yon", "iz-OLD-uh" and
  // "TAN-ick".
  static EpubBook Book() {
    EpubBook book;
    book.chapters = {
        {"text/one.xhtml",
         test::XhtmlDocument(
             "One",
             "<p>Captain <span ssml:alphabet=\"ipa\" ssml:ph=\"ˈkiːjɒn\">Quillon</span> met "
             "Ysolde.</p>"
             "<p>Then <span ssml:alphabet=\"x-sampa\" ssml:ph='\"ki:jQn'>Quillon</span> "
             "saw Quillon at Tarnwick.</p>")},
        {"text/two.xhtml",
         ChapterLinking("../lexicons/places.pls", "<p>Back to Tarnwick and Ysolde.</p>")},
    };
    book.contents = {{"One", "text/one.xhtml"}, {"Two", "text/two.xhtml"}};
    book.extraManifest =
        "    <item id=\"names\" href=\"lexicons/names.pls\" "
        "media-type=\"application/pls+xml\"/>\n"
        "    <item id=\"places\" href=\"lexicons/places.pls\" "
        "media-type=\"application/pls+xml\"/>\n";
    book.extraEntries = {
        {"OEBPS/lexicons/names.pls", Pls("ipa", Lexeme("Ysolde", "ɪˈzoʊldə"))},
        {"OEBPS/lexicons/places.pls", Pls("x-sampa", Lexeme("Tarnwick", "\"t{nIk"))},
    };
    return book;
  }
};

TEST_F(PipelinePronunciations, SpeaksTheBooksPhonemesInIpaAndXSampa) {
  const std::string path = WriteBook(Book());
  const RunResult spoken = RunPipeline("--phonemes '" + path + "'", std::nullopt);
  ASSERT_EQ(spoken.status, 0) << spoken.out;
  const std::vector<Heard> heard = HeardLines(spoken.out);
  ASSERT_EQ(heard.size(), 3u) << spoken.out;
  // A span in IPA, and a lexicon in IPA the package declares.
  EXPECT_NE(heard[0].phonemes.find("k'i:j0n"), std::string::npos) << heard[0].phonemes;
  EXPECT_NE(heard[0].phonemes.find("Iz'oUld@"), std::string::npos) << heard[0].phonemes;
  // A span in X-SAMPA is for its own word: the second Quillon is read as
  // written; a lexicon in X-SAMPA.
  EXPECT_NE(heard[1].phonemes.find("k'i:j0n"), std::string::npos) << heard[1].phonemes;
  EXPECT_NE(heard[1].phonemes.find("kw'Il@n"), std::string::npos) << heard[1].phonemes;
  EXPECT_NE(heard[1].phonemes.find("t'anIk"), std::string::npos) << heard[1].phonemes;
  // The chapter's own link to a lexicon the package also declares.
  EXPECT_NE(heard[2].phonemes.find("t'anIk"), std::string::npos) << heard[2].phonemes;
  EXPECT_NE(heard[2].phonemes.find("Iz'oUld@"), std::string::npos) << heard[2].phonemes;

  // What the reader hands the engine is the same with or without them.
  const RunResult printed = RunPipeline("'" + path + "'", std::nullopt);
  ASSERT_EQ(printed.status, 0) << printed.out;
  std::vector<std::string> utterances;
  for (const Heard& line : heard) utterances.push_back(line.utterance);
  EXPECT_EQ(Lines(printed.out), utterances);
}

// Phonemes that are not English IPA or X-SAMPA, or try to be markup or
// eSpeak NG's own input, leave the word as written and nothing else heard.
TEST_F(PipelinePronunciations, ReadsAWordAsWrittenWhenItsPhonemesAreNotUsable) {
  EpubBook book = Book();
  book.chapters = {{"text/one.xhtml",
                    test::XhtmlDocument(
                        "One",
                        "<p>A <span ssml:alphabet=\"ipa\" ssml:ph=\"kiː]] [[h'@loU\">Quillon</span>"
                        " b.</p><p>A <span ssml:alphabet=\"ipa\" "
                        "ssml:ph=\"&lt;break time=&quot;9s&quot;/&gt;\">Quillon</span> b.</p>"
                        "<p>A <span ssml:alphabet=\"ipa\" ssml:ph=\"kɑ̃\">Quillon</span> b.</p>"
                        "<p>A <span ssml:alphabet=\"x-arpabet\" ssml:ph=\"K IY1\">Quillon</span> "
                        "b.</p><p>A <span ssml:ph=\"ˈkiːjɒn\">Quillon</span> b.</p>")}};
  book.contents = {{"One", "text/one.xhtml"}};
  const RunResult spoken = RunPipeline("--phonemes '" + WriteBook(book) + "'", std::nullopt);
  ASSERT_EQ(spoken.status, 0) << spoken.out;
  const std::vector<Heard> heard = HeardLines(spoken.out);
  ASSERT_EQ(heard.size(), 5u) << spoken.out;
  for (const Heard& line : heard) {
    EXPECT_EQ(line.phonemes, heard[0].phonemes) << line.utterance;
    EXPECT_NE(line.phonemes.find("kw'Il@n"), std::string::npos) << line.phonemes;
  }
}

// A lexicon that is not one is passed over with a word on standard error;
// one the book does not hold is passed over in silence. The book is read.
TEST_F(PipelinePronunciations, PassesOverALexiconThatIsMissingOrBroken) {
  EpubBook book = Book();
  book.extraEntries = {{"OEBPS/lexicons/names.pls", "<lexicon><lexeme>Ysolde"}};
  const std::string path = WriteBook(book);
  const RunResult spoken = RunPipeline("--phonemes '" + path + "'", std::nullopt);
  ASSERT_EQ(spoken.status, 0) << spoken.out;
  EXPECT_NE(spoken.out.find("tarnwell-pipeline: " + path +
                            ": OEBPS/lexicons/names.pls: it is not a pronunciation lexicon, so "
                            "its words are read as written\n"),
            std::string::npos)
      << spoken.out;
  EXPECT_EQ(spoken.out.find("places.pls"), std::string::npos) << spoken.out;
  const std::vector<Heard> heard = HeardLines(spoken.out);
  ASSERT_EQ(heard.size(), 3u) << spoken.out;
  EXPECT_NE(heard[0].phonemes.find("k'i:j0n"), std::string::npos) << heard[0].phonemes;
  EXPECT_NE(heard[0].phonemes.find("'VsoUld"), std::string::npos) << heard[0].phonemes;
  EXPECT_NE(heard[1].phonemes.find("t'A@nwIk"), std::string::npos) << heard[1].phonemes;
}

}  // namespace
}  // namespace tarnwell
