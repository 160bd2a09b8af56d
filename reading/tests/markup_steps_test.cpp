// The steps around the splitter: abbreviations, the voice element, line breaks.
#include <gtest/gtest.h>

#include "abbreviations.h"
#include "tarnwell_const.h"
#include "voice_wrap.h"

namespace tarnwell {
namespace {

TEST(ExpandAbbreviations, SpellsOutTheTableInRowOrder) {
  struct Case {
    std::string_view text, expected;
  };
  const Case cases[] = {
      {"Mr. Brown and Dr. Lee", "Mister Brown and Doctor Lee"},
      {"COL. Ashby met Col. Ashby", "Colonel Ashby met Colonel Ashby"},
      {"St. Ives", "Saint Ives"},
      {"vizz.:--Rev. Pruitt and Rev. Pruitt", "namely, Reverend Pruitt and Reverend Pruitt"},
      {"at 9 a.m. and 4 p.m.", "at 9 AM <silence msec=\"500\"/> and 4 PM <silence msec=\"500\"/>"},
      {"the G.G. boat", "the GG boat"},
      {"G.G. at the start", "G.G. at the start"},  // only " G.G." with its blank is replaced
      {"mr. dr. st. A.M.", "mr. dr. st. A.M."},    // case-sensitive
      {"Mr.Mr.", "MisterMister"},                  // every occurrence
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandAbbreviations(c.text), c.expected) << c.text;
}

TEST(TarnwellConst, LoadsTheVoiceTagsByNumber) {
  EXPECT_EQ(LoadMarkupString(MarkupString::kOpeningVoiceTag),
            "<VOICE REQUIRED=\"Name=Microsoft Sam\">");
  EXPECT_EQ(LoadMarkupString(MarkupString::kClosingVoiceTag), "</VOICE>");
  EXPECT_EQ(LoadMarkupString(static_cast<MarkupString>(99)), "");
}

TEST(WrapSentenceInVoice, JoinsTagsAndSentenceWithNothingBetween) {
  struct Case {
    std::string_view sentence;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", "<VOICE REQUIRED=\"Name=Microsoft Sam\"></VOICE>"},
      {"\"Come here,\"", "<VOICE REQUIRED=\"Name=Microsoft Sam\">\"Come here,\"</VOICE>"},
      {"He said,", "<VOICE REQUIRED=\"Name=Microsoft Sam\">He said,</VOICE>"},
      // Nothing in the sentence is escaped at this stage.
      {"a & b < c", "<VOICE REQUIRED=\"Name=Microsoft Sam\">a & b < c</VOICE>"},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapSentenceInVoice(c.sentence), c.expected);
}

TEST(RemoveLineBreaks, DeletesCarriageReturnsAndLineFeedsOnly) {
  EXPECT_EQ(RemoveLineBreaks("two\r\nwords"), "twowords");
  EXPECT_EQ(RemoveLineBreaks("a\rb\nc"), "abc");
  EXPECT_EQ(RemoveLineBreaks("no breaks\there"), "no breaks\there");
  EXPECT_EQ(RemoveLineBreaks(""), "");
}

}  // namespace
}  // namespace tarnwell
