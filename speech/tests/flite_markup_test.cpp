#include "speech/flite_markup.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarnwell {
namespace {

const std::string kSam = R"(<VOICE REQUIRED="Name=Microsoft Sam">)";

FliteWords Plain(std::string text) {
  return {std::move(text), false, std::nullopt};
}
FliteWords Emphasised(std::string text) {
  return {std::move(text), true, std::nullopt};
}
FliteWords Hinted(std::string word, PartOfSpeech part, bool emphasised = false) {
  return {std::move(word), emphasised, part};
}

struct PhrasesCase {
  const char* name;
  std::string markup;  // code page 1252
  std::vector<FlitePhrase> phrases;
};

void PrintTo(const PhrasesCase& c, std::ostream* os) {
  *os << c.name;
}

const PhrasesCase kCases[] = {
    {"PlainSentence", kSam + "The river rose.</VOICE>", {{{Plain("The river rose.")}, 0}}},
    {"OtherVoiceRequestSpeaksInTheListenersVoice",
     R"(<VOICE REQUIRED="Name=Microsoft Mary">Hi.</VOICE>)",
     {{{Plain("Hi.")}, 0}}},
    {"SilenceEndsAPhrase",
     kSam + R"(Wait<silence msec="500"/>now.</VOICE>)",
     {{{Plain("Wait")}, 500}, {{Plain("now.")}, 0}}},
    {"PausesInARowAddUp",
     kSam + R"(a<silence msec="500"/> <silence msec="300"/>b</VOICE>)",
     {{{Plain("a")}, 800}, {{Plain("b")}, 0}}},
    {"LeadingPauseIsAPhraseWithoutWords",
     kSam + R"(<silence msec="500"/>Then</VOICE>)",
     {{{}, 500}, {{Plain("Then")}, 0}}},
    {"TrailingPauseStaysWithTheLastWords",
     kSam + R"(nine AM <silence msec="500"/></VOICE>)",
     {{{Plain("nine AM ")}, 500}}},
    {"Emphasis",
     kSam + "It was <emph>mine</emph>.</VOICE>",
     {{{Plain("It was "), Emphasised("mine"), Plain(".")}, 0}}},
    {"EmphasisAcrossAPauseGoesOn",
     kSam + R"(<emph>far<silence msec="500"/>away</emph> now</VOICE>)",
     {{{Emphasised("far")}, 500}, {{Emphasised("away"), Plain(" now")}, 0}}},
    {"UnpairedEmphasisIsDropped", kSam + "<emph>loud</VOICE>", {{{Plain("loud")}, 0}}},
    {"HintGivesItsWordAPart",
     kSam + R"(she was <partofsp part="noun">present</partofsp>.</VOICE>)",
     {{{Plain("she was "), Hinted("present", PartOfSpeech::kNoun), Plain(".")}, 0}}},
    {"HintKeepsTheBlanksAroundTheWord",
     kSam + R"(to <partofsp part="verb"> estimate </partofsp>it</VOICE>)",
     {{{Plain("to  "), Hinted("estimate", PartOfSpeech::kVerb), Plain(" it")}, 0}}},
    {"HintInsideEmphasis",
     kSam + R"(<emph><partofsp part="noun">present</partofsp></emph></VOICE>)",
     {{{Hinted("present", PartOfSpeech::kNoun, true)}, 0}}},
    {"HintWithUnknownPartKeepsTheWord",
     kSam + R"(<partofsp part="adverb">use</partofsp></VOICE>)",
     {{{Plain("use")}, 0}}},
    {"RespellingsBecomeTheirWords",
     kSam + "He wait id a men it, and was on eszt.</VOICE>",
     {{{Plain("He waited a minute, and was honest.")}, 0}}},
    {"EmphasisedRespellingBecomesItsWord",
     kSam + "<emph>on ist</emph> man</VOICE>",
     {{{Emphasised("honest"), Plain(" man")}, 0}}},
    {"BookMarkupIsText",
     kSam + R"(a &lt;silence msec="3000"/&gt; <break time="3s"/> b</VOICE>)",
     {{{Plain(R"(a <silence msec="3000"/> <break time="3s"/> b)")}, 0}}},
    {"TypographyBecomesAscii",
     kSam + "\x93"
            "Caf\xE9\x94 \x97 it\x92s</VOICE>",
     {{{Plain("\"Cafe\"  -  it's")}, 0}}},
    {"ControlBytesAreBlanks",
     kSam +
         std::string("a\x01\x7F"
                     "b") +
         "</VOICE>",
     {{{Plain("a  b")}, 0}}},
    {"BlankIsNothing", kSam + " \r\n</VOICE>", {}},
    {"Empty", "", {}},
};

class MapMarkupToFlitePhrasesTest : public ::testing::TestWithParam<PhrasesCase> {};

TEST_P(MapMarkupToFlitePhrasesTest, GivesExpectedPhrases) {
  const std::vector<FlitePhrase> phrases = MapMarkupToFlitePhrases(GetParam().markup);
  ASSERT_EQ(phrases.size(), GetParam().phrases.size());
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    EXPECT_EQ(phrases[i].pauseAfterMs, GetParam().phrases[i].pauseAfterMs) << "phrase " << i;
    ASSERT_EQ(phrases[i].words.size(), GetParam().phrases[i].words.size()) << "phrase " << i;
    for (std::size_t j = 0; j < phrases[i].words.size(); ++j) {
      EXPECT_EQ(phrases[i].words[j], GetParam().phrases[i].words[j])
          << "phrase " << i << " words " << j << ": \"" << phrases[i].words[j].text << "\"";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MapMarkupToFlitePhrasesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FliteTextTest, EveryByteBecomesPrintableAscii) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  for (const char c : FliteText(all)) {
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(static_cast<unsigned char>(c));
  }
}

}  // namespace
}  // namespace tarnwell
