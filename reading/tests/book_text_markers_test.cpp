// A book's own "<", ">" and "&" are text all the way through the reading:
// they never form or match markup, and the finished utterance spells them as
// character entities.
#include "reading/book_text_markers.h"

#include <gtest/gtest.h>

#include "reading/view_reading.h"
#include "reading/voice_wrap.h"

namespace tarnwell {
namespace {

struct LiteralCase {
  const char* name;
  std::string_view paragraph;  // book text, one paragraph
  std::string_view spoken;     // every utterance, each inside its voice element
};

class BookMarkupCharactersTest : public testing::TestWithParam<LiteralCase> {};

TEST_P(BookMarkupCharactersTest, AreReadAsText) {
  const LiteralCase& c = GetParam();
  std::string spoken;
  ReadViewText(std::string(c.paragraph) + "\r\n", FullPronunciationTable(),
               [&](const Utterance& u) { spoken += u.markup; });
  EXPECT_EQ(spoken, c.spoken);
}

#define VOICE(text) "<VOICE REQUIRED=\"Name=Microsoft Sam\">" text "</VOICE>"

INSTANTIATE_TEST_SUITE_P(
    Elements, BookMarkupCharactersTest,
    testing::Values(
        LiteralCase{"Silence", "Wait <silence msec=\"9000\"/> for it",
                    VOICE("Wait &lt;silence msec=\"9000\"/&gt; for it")},
        LiteralCase{"VoiceElement", "<VOICE REQUIRED=\"Name=Microsoft Mary\">Hello</VOICE>",
                    VOICE("&lt;VOICE REQUIRED=\"Name=Microsoft Mary\"&gt;Hello&lt;/VOICE&gt;")},
        LiteralCase{"Emphasis", "a <emph>loud</emph> word",
                    VOICE("a &lt;emph&gt;loud&lt;/emph&gt; word")},
        LiteralCase{"PartOfSpeech", "the <partofsp part=\"verb\">present</partofsp>",
                    VOICE("the &lt;partofsp part=\"verb\"&gt;present&lt;/partofsp&gt;")},
        LiteralCase{"AmpersandAndEntity", "salt & pepper &amp; more",
                    VOICE("salt &amp; pepper &amp;amp; more")},
        // A row that matches ">" at the start of a sentence must not match the book's ">".
        LiteralCase{"GreaterThanAtTheStart", ">A-men", VOICE("&gt;A-men")},
        // The abbreviation table's own pause stays markup beside book text.
        LiteralCase{"NextToInsertedMarkup", "at 9 a.m. <b>",
                    VOICE("at 9 AM <silence msec=\"500\"/> &lt;b&gt;")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BookTextMarkers, KeepEveryPositionAndNeverLookLikeMarkup) {
  const std::string book = "<a & b>\x81\x8D\x8F";
  const std::string marked = MarkBookText(book);
  ASSERT_EQ(marked.size(), book.size());
  EXPECT_EQ(marked.find_first_of("<>&"), std::string::npos);
  // Bytes that were markers already are no longer taken for the book's characters.
  EXPECT_EQ(marked.substr(7), "\x7F\x7F\x7F");
  EXPECT_EQ(SpellBookMarkersAsEntities(marked), "&lt;a &amp; b&gt;\x7F\x7F\x7F");
  EXPECT_EQ(SpellBookMarkersAsEntities("no markers"), "no markers");
}

}  // namespace
}  // namespace tarnwell
