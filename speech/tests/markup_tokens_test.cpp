/*
 * Tests that TokenizeMarkup splits speech markup into text runs and recognised elements (voice,
 * silence, emphasis and part-of-speech, opened and closed), each a MarkupToken of {kind, text,
 * number}. Small helpers build the expected tokens. The case table covers case-insensitive tag
 * names, attribute parsing, and the malformed forms that must stay literal text.
 */
#include "speech/markup_tokens.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarnwell {
namespace {

// text holds the run, the voice name or the part; number is used only by a silence, for its
// milliseconds.
MarkupToken Text(std::string text) {
  return {MarkupKind::kText, std::move(text), 0};
}
MarkupToken VoiceOpen(std::string name) {
  return {MarkupKind::kVoiceOpen, std::move(name), 0};
}
MarkupToken VoiceClose() {
  return {MarkupKind::kVoiceClose, "", 0};
}
MarkupToken Silence(int ms) {
  return {MarkupKind::kSilence, "", ms};
}
MarkupToken EmphOpen() {
  return {MarkupKind::kEmphasisOpen, "", 0};
}
MarkupToken EmphClose() {
  return {MarkupKind::kEmphasisClose, "", 0};
}
MarkupToken PartOpen(std::string part) {
  return {MarkupKind::kPartOfSpeechOpen, std::move(part), 0};
}
MarkupToken PartClose() {
  return {MarkupKind::kPartOfSpeechClose, "", 0};
}

struct TokenCase {
  const char* name;
  std::string markup;
  std::vector<MarkupToken> expected;
};

void PrintTo(const TokenCase& c, std::ostream* os) {
  *os << c.name;
}

// The voice name comes from a Name= entry among ';'-separated entries in REQUIRED or OPTIONAL, and
// a voice tag without one opens with "". Silences above ten seconds clamp to 10000, and a part is
// lowercased. A malformed element merges with the text around it into one text token. An unclosed
// quote stops before the next '<', so the emph tag after it is still read.
const TokenCase kTokenCases[] = {
    {"WrappedSentence",
     R"(<VOICE REQUIRED="Name=Microsoft Sam">Go on.</VOICE>)",
     {VoiceOpen("Microsoft Sam"), Text("Go on."), VoiceClose()}},
    {"TagNamesIgnoreCase",
     R"(<voice required="NAME=Microsoft Sam"><EMPH>a</Emph><SILENCE MSEC="20"/></Voice>)",
     {VoiceOpen("Microsoft Sam"), EmphOpen(), Text("a"), EmphClose(), Silence(20), VoiceClose()}},
    {"VoiceNameAmongOtherAttributes",
     R"(<VOICE OPTIONAL='Gender=Male; Name=Microsoft Mary'>x</VOICE>)",
     {VoiceOpen("Microsoft Mary"), Text("x"), VoiceClose()}},
    {"VoiceWithoutName", R"(<VOICE>x)", {VoiceOpen(""), Text("x")}},
    {"BlanksAroundEquals", R"(<silence  msec = "500" />)", {Silence(500)}},
    {"SilenceClampedToTenSeconds", R"(<silence msec="99999999999"/>)", {Silence(10000)}},
    {"SilenceWithoutNumberIsText",
     R"(a<silence msec="half"/>b)",
     {Text(R"(a<silence msec="half"/>b)")}},
    {"PartIsLowerCased",
     R"(<partofsp part="Verb">use</partofsp>)",
     {PartOpen("verb"), Text("use"), PartClose()}},
    {"OtherTagsAreText",
     R"(a <break time="3000ms"/> b <audio src="x.wav">c</audio>)",
     {Text(R"(a <break time="3000ms"/> b <audio src="x.wav">c</audio>)")}},
    {"StrayBracketsAreText", "a < b > c <", {Text("a < b > c <")}},
    {"UnclosedQuoteDoesNotSwallowNextTag",
     R"(<emph x="a<emph>b</emph>)",
     {Text(R"(<emph x="a)"), EmphOpen(), Text("b"), EmphClose()}},
    {"AttributesNeedABlank", R"(<silencemsec="5"/>x)", {Text(R"(<silencemsec="5"/>x)")}},
    {"ClosingTagWithAttributesIsText", R"(</emph x="1">)", {Text(R"(</emph x="1">)")}},
    {"SelfClosingEmphasisIsText", "<emph/>", {Text("<emph/>")}},
    {"Empty", "", {}},
};

class TokenizeMarkupTest : public ::testing::TestWithParam<TokenCase> {};

// The whole token vector is compared at once, so MarkupToken must support ==.
TEST_P(TokenizeMarkupTest, SplitsTextAndElements) {
  EXPECT_EQ(TokenizeMarkup(GetParam().markup), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenizeMarkupTest, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
