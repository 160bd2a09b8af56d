// Character entities in the text of an utterance: the book's own "<", ">" and
// "&" arrive spelled this way and must reach the voice as text.
#include "speech/character_entities.h"

#include <gtest/gtest.h>

#include "speech/ssml_mapping.h"

namespace tarnwell {
namespace {

// One decoding case: the text as it arrives in an utterance, and the text expected once entities
// are decoded.
struct EntityCase {
  const char* name;
  std::string_view text;
  std::string_view decoded;
};

class DecodeCharacterEntitiesTest : public testing::TestWithParam<EntityCase> {};

TEST_P(DecodeCharacterEntitiesTest, Decodes) {
  EXPECT_EQ(DecodeCharacterEntities(GetParam().text), GetParam().decoded);
}

// Named, decimal and hexadecimal references decode, with "x" in either case. A code point the code
// page holds becomes its single byte, and one it lacks becomes "?". Output is never decoded twice.
// Unknown names, a missing ";", empty or non-digit numbers, zero and values past 0x10FFFF all stay
// as written.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeCharacterEntitiesTest,
    testing::Values(EntityCase{"Named", "&lt;b&gt; &amp; &quot;q&quot; &apos;", "<b> & \"q\" '"},
                    EntityCase{"Decimal", "&#60;&#38;", "<&"},
                    EntityCase{"Hexadecimal", "&#x3C;&#X3e;", "<>"},
                    EntityCase{"InCodePage", "caf&#233; &#8230;", "caf\xE9 \x85"},
                    EntityCase{"OutsideCodePage", "&#x4E2D;", "?"},
                    EntityCase{"DecodedOnlyOnce", "&amp;lt;", "&lt;"},
                    EntityCase{"BareAmpersand", "salt & pepper", "salt & pepper"},
                    EntityCase{"UnknownName", "&nbsp; &bogus;", "&nbsp; &bogus;"},
                    EntityCase{"Unterminated", "&lt &#60", "&lt &#60"},
                    EntityCase{"NotANumber", "&#; &#x; &#1a; &#0;", "&#; &#x; &#1a; &#0;"},
                    EntityCase{"TooLarge", "&#x110000;", "&#x110000;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapMarkupToSsml, BookElementsSpelledAsEntitiesStayText) {
  // Only the real VOICE element is obeyed: "Microsoft Sam" selects "en-us", while the elements
  // spelled as entities in its text are not.
  const MappedUtterance mapped = MapMarkupToSsml(
      "<VOICE REQUIRED=\"Name=Microsoft Sam\">wait &lt;silence msec=\"9000\"/&gt; "
      "&lt;VOICE REQUIRED=\"Name=Microsoft Mary\"&gt; &amp;amp;</VOICE>");
  EXPECT_EQ(mapped.voice, "en-us");
  // The entity text passes through escaped exactly as it came, "&amp;amp;" included, so the voice
  // reads it as words.
  EXPECT_EQ(mapped.ssml,
            "wait &lt;silence msec=\"9000\"/&gt; &lt;VOICE REQUIRED=\"Name=Microsoft Mary\"&gt; "
            "&amp;amp;");
}

}  // namespace
}  // namespace tarnwell
