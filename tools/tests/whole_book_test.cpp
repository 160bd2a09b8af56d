// The whole novel, read from its book file through the reader's own loader and
// the full pipeline, from the title to the closing words.
#include <gtest/gtest.h>

#include <regex>

#include "platform/book_file.h"
#include "reading/code_page_1252.h"
#include "reading/end_of_book.h"
#include "reading/text_primitives.h"
#include "reading/view_reading.h"
#include "reading/voice_wrap.h"

namespace tarnwell {
namespace {

// Loads the book once for the suite: SetUpTestSuite fills the static text, the utterance list and
// the end flag, which every test reads, and TearDownTestSuite frees them.
class WholeBook : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::filesystem::path book =
        std::filesystem::path(TARNWELL_SOURCE_DIR) / "book" / "The Voyage of Jasper Tarnwell.rtf";
    // ReadViewText hands each utterance to the lambda in reading order and returns a bool, kept in
    // endedOnClosingWords_ and asserted by the first test.
    plainText_ = new std::string(PlainText(LoadBook(book).document));
    utterances_ = new std::vector<Utterance>;
    endedOnClosingWords_ = ReadViewText(*plainText_, FullPronunciationTable(),
                                        [](const Utterance& u) { utterances_->push_back(u); });
  }
  static void TearDownTestSuite() {
    delete plainText_;
    delete utterances_;
  }

  static std::string* plainText_;
  static std::vector<Utterance>* utterances_;
  static bool endedOnClosingWords_;
};
// Static members need definitions at namespace scope; they stay null and false until
// SetUpTestSuite runs.
std::string* WholeBook::plainText_ = nullptr;
std::vector<Utterance>* WholeBook::utterances_ = nullptr;
bool WholeBook::endedOnClosingWords_ = false;

TEST_F(WholeBook, EndsExactlyWithTheSentenceHoldingTheClosingWords) {
  ASSERT_TRUE(endedOnClosingWords_);
  ASSERT_FALSE(utterances_->empty());
  EXPECT_EQ(
      utterances_->back().markup,
      WrapSentenceInVoice("And the river, which had taken him away, carried him home at last."));
  // The closing words occur once in the book, in its last sentence.
  const std::size_t first = plainText_->find(EndOfBookPhrase);
  // Searching again from first + 1 finds any later occurrence; the text after the phrase, once
  // trimmed, must be only the final full stop.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(plainText_->find(EndOfBookPhrase, first + 1), std::string::npos);
  EXPECT_EQ(Trim(plainText_->substr(first + EndOfBookPhrase.size())), ".");
}

TEST_F(WholeBook, BeginsWithTheTitleAndThePreface) {
  // Utterance 1 is not checked; index 2 must be the preface, still in chapter 0 before any
  // heading.
  ASSERT_GE(utterances_->size(), 3u);
  EXPECT_EQ((*utterances_)[0].markup, WrapSentenceInVoice("The Voyage of Jasper Tarnwell"));
  EXPECT_EQ((*utterances_)[2].markup, WrapSentenceInVoice("preface"));
  EXPECT_EQ((*utterances_)[2].chapter, 0);
}

// chapter starts at 0 and must change only on a heading utterance, whose markup holds ">Chapter "
// right after an element's closing bracket.
TEST_F(WholeBook, ChapterNumberRisesOneByOneWithEachHeading) {
  std::vector<std::int32_t> chapterChanges;
  std::int32_t previous = 0;
  for (const Utterance& utterance : *utterances_) {
    if (utterance.chapter != previous) {
      chapterChanges.push_back(utterance.chapter);
      EXPECT_TRUE(utterance.markup.find(">Chapter ") != std::string::npos)
          << "the chapter changed on " << Cp1252ToUtf8(utterance.markup);
      previous = utterance.chapter;
    }
  }
  // 42 changes, numbered 1 to 42 in turn, so no chapter is skipped, repeated or out of order.
  ASSERT_EQ(chapterChanges.size(), 42u);
  for (std::size_t i = 0; i < chapterChanges.size(); ++i) {
    EXPECT_EQ(chapterChanges[i], static_cast<std::int32_t>(i + 1));
  }
}

// Only the reader's own elements may look like markup; the book's words hold
// no angle bracket, ampersand or control character.
TEST_F(WholeBook, NoUtteranceHoldsACharacterThatBreaksTheMarkup) {
  // Lists every element the reader itself may emit; removing them leaves only the book's own
  // characters for the byte check below.
  const std::regex ownMarkup(
      R"re(<VOICE REQUIRED="Name=Microsoft Sam">|</VOICE>|<silence msec="500"/>|</?emph>|)re"
      R"re(<partofsp part="(noun|verb)">|</partofsp>)re");
  for (const Utterance& utterance : *utterances_) {
    const std::string text = std::regex_replace(utterance.markup, ownMarkup, "");
    for (char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      // Bytes of 128 and above pass, since they are compared as unsigned; bytes below 32, that is
      // control characters, fail.
      EXPECT_TRUE(c != '<' && c != '>' && c != '&' && byte >= 32)
          << "byte " << int(byte) << " in " << Cp1252ToUtf8(utterance.markup);
    }
    EXPECT_EQ(utterance.markup.find("\r"), std::string::npos);
    EXPECT_EQ(utterance.markup.find("\n"), std::string::npos);
  }
}

TEST_F(WholeBook, IsANovelOfRealLength) {
  std::size_t words = 0;
  bool inWord = false;
  for (char c : *plainText_) {
    // A word is a run of bytes above 32: "a  b\n" counts as 2.
    const bool blank = static_cast<unsigned char>(c) <= 32;
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  EXPECT_GE(words, 25000u);
  EXPECT_GT(utterances_->size(), 2000u);
}

}  // namespace
}  // namespace tarnwell
