/*
 * Tests the eSpeak NG engine by speaking into memory and measuring the result: sample counts,
 * silences, median pitch, loudness and the phonemes the engine traces. Most tests share one
 * fixture whose engine writes to a MemoryAudioSink it keeps a pointer to. Parameterised suites
 * derive from that fixture for rates, emphasis, part-of-speech hints and book text that must not
 * be obeyed. Most utterances are wrapped in the book's VOICE element and passed with kSpeakIsXml.
 * A few tests build their own engine with a sink that fails or cancels; only one engine may live
 * at a time, as OnlyOneEngineAtATime shows.
 */
#include "speech/espeak_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "speech/homograph_lexicon.h"
#include "speech/memory_audio_sink.h"
#include "testing/audio_analysis.h"

namespace tarnwell {
namespace {

using test::InnerSilences;
using test::LongestInnerSilenceMs;
using test::MedianPitchHz;
using test::Rms;
using test::SilentSpan;
using test::SpokenLengthMs;

// "Microsoft Sam" is the request that maps to the default voice, "gmw/en-US" as
// ChosenVoiceAnswersTheBooksOwnRequest shows, so wrapped text speaks in it unless a choice is
// made.
std::string Wrapped(const std::string& sentence) {
  return R"(<VOICE REQUIRED="Name=Microsoft Sam">)" + sentence + "</VOICE>";
}

// One engine per test, synthesising into memory.
class EspeakEngineTest : public ::testing::Test {
 protected:
  EspeakEngineTest() {
    auto sink = std::make_unique<MemoryAudioSink>();
    // The pointer is taken before ownership moves; the engine owns the sink, so it stays valid as
    // long as engine_ does.
    sink_ = sink.get();
    engine_ = std::make_unique<EspeakEngine>(std::move(sink));
  }

  // Speaks `markup` and returns a copy of its audio.
  std::vector<std::int16_t> Synthesize(const std::string& markup) {
    engine_->Speak(markup, kSpeakIsXml);
    // The sink must have been told the engine's own rate, or every millisecond measure below would
    // be off.
    EXPECT_EQ(sink_->SampleRate(), engine_->SampleRate());
    return sink_->Samples();
  }

  int Rate() const { return engine_->SampleRate(); }

  MemoryAudioSink* sink_ = nullptr;
  std::unique_ptr<EspeakEngine> engine_;
};

TEST_F(EspeakEngineTest, SilenceElementMakesHalfSecondPause) {
  const auto plain = Synthesize(Wrapped("The boat drifted on toward the mill."));
  const auto paused =
      Synthesize(Wrapped(R"(The boat drifted on<silence msec="500"/>toward the mill.)"));

  // The plain sentence has no inner pause over 300 ms, so any such pause in the second one comes
  // from the element; 400 to 650 ms allows for eSpeak NG's own timing around it.
  EXPECT_LT(LongestInnerSilenceMs(plain, Rate()), 300);
  const auto pauses = InnerSilences(paused, Rate(), 300);
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_GE(pauses[0].lengthMs, 400);
  EXPECT_LE(pauses[0].lengthMs, 650);
}

TEST_F(EspeakEngineTest, VoiceRequestSelectsTheMappedVoice) {
  const std::string words = "The river was high and the ferry lay idle.</VOICE>";
  auto pitchFor = [&](const char* name) {
    const std::string open = std::string(R"(<VOICE REQUIRED="Name=)") + name + R"(">)";
    return MedianPitchHz(Synthesize(open + words), Rate());
  };
  // Sam is measured twice, before and after the other names, to show the default voice returns
  // once another has spoken.
  const double sam = pitchFor("Microsoft Sam");
  const double mary = pitchFor("Microsoft Mary");
  const double unknown = pitchFor("Nobody Here");
  const double samAgain = pitchFor("Microsoft Sam");

  ASSERT_GT(sam, 0);
  // The female voice must be at least 40% higher: against 110 Hz, above 154 Hz.
  EXPECT_GT(mary, sam * 1.4) << "the female voice speaks higher";
  EXPECT_NEAR(unknown, sam, sam * 0.1) << "an unknown name keeps the default voice";
  EXPECT_NEAR(samAgain, sam, sam * 0.1) << "the default voice comes back after another";
}

TEST_F(EspeakEngineTest, OffersTheInstalledEnglishVoicesByReadableName) {
  const std::vector<VoiceOption> voices = engine_->ListenerVoices();
  const auto offers = [&](const VoiceOption& wanted) {
    return std::find(voices.begin(), voices.end(), wanted) != voices.end();
  };
  EXPECT_TRUE(offers({"en-us", "English (America), male"}));
  EXPECT_TRUE(offers({"en+f3", "English (Great Britain), female 3"}));
  EXPECT_TRUE(offers({"en-gb-x-rp+m2", "English (Received Pronunciation), male 2"}));
  for (const VoiceOption& voice : voices) {
    // Each offered name starts with "English (", so the list holds English voices only.
    EXPECT_EQ(voice.name.rfind("English (", 0), 0u) << voice.id << " " << voice.name;
  }
}

// The id names the eSpeak NG voice file and variant that then really speak.
TEST_F(EspeakEngineTest, EveryOfferedVoiceIsTheOneThatSpeaks) {
  const std::vector<VoiceOption> voices = engine_->ListenerVoices();
  // 8 × 14 = 112 is the least: each voice alone plus 13 variants.
  ASSERT_GE(voices.size(), 8u * 14u) << "eight English voices, each alone and with 13 variants";
  for (const VoiceOption& voice : voices) {
    engine_->SetListenerChoices({voice.id, kNormalRatePercent});
    engine_->Speak(Wrapped(""), kSpeakIsXml);
    std::string spoken = engine_->LastVoiceIdentifier();
    // "gmw/en+f3" becomes "en+f3"; without a "/" find gives npos, npos + 1 wraps to 0, and nothing
    // is erased.
    spoken.erase(0, spoken.find('/') + 1);
    for (char& c : spoken) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(spoken, voice.id);
  }
}

TEST_F(EspeakEngineTest, ChosenVoiceAnswersTheBooksOwnRequest) {
  const std::string words = "The river was high and the ferry lay idle.</VOICE>";
  auto speak = [&](const char* name) {
    const std::string open = std::string(R"(<VOICE REQUIRED="Name=)") + name + R"(">)";
    const double pitch = MedianPitchHz(Synthesize(open + words), Rate());
    return std::make_pair(engine_->LastVoiceIdentifier(), pitch);
  };
  // With no choice made, Sam maps to eSpeak NG's American voice.
  const auto [defaultVoice, defaultPitch] = speak("Microsoft Sam");
  EXPECT_EQ(defaultVoice, "gmw/en-US");

  engine_->SetListenerChoices({"en+f3", kNormalRatePercent});
  const auto [chosenVoice, chosenPitch] = speak("Microsoft Sam");
  EXPECT_EQ(chosenVoice, "gmw/en+f3");
  EXPECT_GT(chosenPitch, defaultPitch * 1.4) << "the female variant speaks higher";
  // A chosen voice replaces the default and any unknown name, but a name with its own mapping,
  // like Mike, still gets that mapping.
  EXPECT_EQ(speak("Nobody Here").first, "gmw/en+f3") << "an unknown name gets the reader's voice";
  EXPECT_EQ(speak("Microsoft Mike").first, "gmw/en-US+m3") << "another known name keeps its own";

  // Empty choices undo the choice, and the mapping speaks again at its old pitch.
  engine_->SetListenerChoices({});
  const auto [againVoice, againPitch] = speak("Microsoft Sam");
  EXPECT_EQ(againVoice, "gmw/en-US") << "no choice: today's mapping";
  EXPECT_NEAR(againPitch, defaultPitch, defaultPitch * 0.1);
}

TEST_F(EspeakEngineTest, RefusedChoicesLeaveTheChoicesInForce) {
  engine_->SetListenerChoices({"en+m3", 150});
  const auto length = [&] {
    return SpokenLengthMs(Synthesize(Wrapped("One two three four five six.")), Rate());
  };
  const double before = length();
  // Rates 49 and 301 sit just outside the 50 and 300 the rate tests use, "zz" is no variant, and a
  // book's voice name is not an id; each must throw and leave the rate and voice as they were.
  for (const ListenerChoices& refused :
       {ListenerChoices{"en+m3", 49}, ListenerChoices{"en+m3", 301},
        ListenerChoices{"en-us+zz", 150}, ListenerChoices{"Microsoft Sam", 150}}) {
    EXPECT_THROW(engine_->SetListenerChoices(refused), SpeechError) << refused.voiceId;
  }
  // Within 2%, so the refused rates did not slip in.
  EXPECT_NEAR(length(), before, before * 0.02);
  EXPECT_EQ(engine_->LastVoiceIdentifier(), "gmw/en+m3");
}

struct RateCase {
  const char* name;
  int percent;
};

void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.name;
}

// Both sides of eSpeak NG's switch to sonic speed-up at 450 words a minute.
const RateCase kRateCases[] = {{"Half", 50}, {"Double", 200}, {"Triple", 300}};

class RateTest : public EspeakEngineTest, public ::testing::WithParamInterface<RateCase> {
 protected:
  // A sentence with commas, where eSpeak NG pauses, and a silence element.
  std::vector<std::int16_t> SpeakAt(int percent) {
    // An empty voice id changes only the rate and keeps the default voice.
    engine_->SetListenerChoices({"", percent});
    return Synthesize(Wrapped(
        "He stood at the rail for a long while, watching the water<silence msec=\"500\"/>and "
        "then the boat swung out into the stream, slowly, and the town fell away."));
  }

  // The silence element is the longest pause; eSpeak NG's own are the others.
  static double OwnPausesLongestMs(const std::vector<SilentSpan>& pauses) {
    std::vector<double> lengths;
    for (const SilentSpan& pause : pauses) lengths.push_back(pause.lengthMs);
    std::sort(lengths.begin(), lengths.end());
    // The element is the longest pause, so the second longest is eSpeak NG's own: pauses of 80,
    // 120 and 500 ms give 120; with fewer than two pauses, 0.
    return lengths.size() < 2 ? 0 : lengths[lengths.size() - 2];
  }
};

TEST_P(RateTest, SpeechAndEveryPauseTakeOneOverTheRate) {
  // At 200%, the factor is 2: the audio must be 0.5 ± 0.1 of its normal length and the element's
  // pause 250 ± 62.5 ms.
  const double factor = GetParam().percent / 100.0;
  const auto normal = SpeakAt(kNormalRatePercent);
  const auto changed = SpeakAt(GetParam().percent);
  // A 60 ms threshold catches eSpeak NG's short pauses at the commas, not only the element.
  const auto normalPauses = InnerSilences(normal, Rate(), 60);
  const auto changedPauses = InnerSilences(changed, Rate(), 60);
  ASSERT_FALSE(changedPauses.empty());

  const double lengthRatio = static_cast<double>(changed.size()) / normal.size();
  EXPECT_NEAR(lengthRatio, 1 / factor, 0.2 / factor);
  double silence = 0;
  for (const SilentSpan& pause : changedPauses) silence = std::max(silence, pause.lengthMs);
  EXPECT_NEAR(silence, 500 / factor, 125 / factor) << "the silence element";
  // Only a faster rate is checked for shrinking own pauses, to at most 60% of the normal longest.
  if (factor > 1) {
    EXPECT_LE(OwnPausesLongestMs(changedPauses), OwnPausesLongestMs(normalPauses) * 0.6)
        << "eSpeak NG's own pauses";
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, RateTest, ::testing::ValuesIn(kRateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EspeakEngineTest, RateHoldsAcrossVoicesFromTheNextUtterance) {
  const std::string words = "The river was high and the ferry lay idle all day.</VOICE>";
  const auto lengthAs = [&](const char* name) {
    return static_cast<double>(
        Synthesize(std::string(R"(<VOICE REQUIRED="Name=)") + name + R"(">)" + words).size());
  };
  const double normal = lengthAs("Microsoft Sam");
  // The chosen voice and a doubled rate must shorten both voices the book asks for, not only the
  // voice in force when the rate was set.
  engine_->SetListenerChoices({"en+f3", 200});
  EXPECT_LT(lengthAs("Microsoft Mary"), normal * 0.6);
  EXPECT_LT(lengthAs("Microsoft Sam"), normal * 0.6);
  engine_->SetListenerChoices({"", kNormalRatePercent});
  // Back at the normal rate, the length must return within 2%.
  EXPECT_NEAR(lengthAs("Microsoft Sam"), normal, normal * 0.02);
}

TEST(EspeakEngineRateTest, EachNewEngineStartsAtTheNormalRate) {
  const std::string sentence = R"(<VOICE REQUIRED="Name=Microsoft Sam">One two three.</VOICE>)";
  std::size_t normal = 0;
  {
    auto sink = std::make_unique<MemoryAudioSink>();
    const MemoryAudioSink& samples = *sink;
    EspeakEngine engine(std::move(sink));
    engine.Speak(sentence, kSpeakIsXml);
    normal = samples.Samples().size();
    // The rate is set after speaking, so only the next engine could show it if it leaked.
    engine.SetListenerChoices({"", 300});
  }
  auto sink = std::make_unique<MemoryAudioSink>();
  const MemoryAudioSink& samples = *sink;
  EspeakEngine engine(std::move(sink));
  engine.Speak(sentence, kSpeakIsXml);
  // eSpeak NG's output moves by some milliseconds from one utterance to the
  // next by itself; a rate left over would move it by a third or more.
  EXPECT_NEAR(static_cast<double>(samples.Samples().size()), static_cast<double>(normal),
              normal * 0.02);
}

// A word alone, plain and emphasised: emphasis is heard higher, louder and
// slower, also for a respelling that reaches eSpeak NG as phonemes.
struct EmphasisCase {
  const char* name;
  const char* plain;
  const char* emphasised;
};

void PrintTo(const EmphasisCase& c, std::ostream* os) {
  *os << c.name;
}

const EmphasisCase kEmphasisCases[] = {
    {"Word", "mine", "<emph>mine</emph>"},
    {"WordBeforePunctuation", "never.", "<emph>never</emph>."},
    {"RespellingAsPhonemes", "wait id", "<emph>wait id</emph>"},
    {"HintedWordAsPhonemes", R"(<partofsp part="noun">present</partofsp>)",
     R"(<emph><partofsp part="noun">present</partofsp></emph>)"},
};

class EmphasisTest : public EspeakEngineTest, public ::testing::WithParamInterface<EmphasisCase> {};

TEST_P(EmphasisTest, IsHigherLouderAndSlower) {
  const auto plain = Synthesize(Wrapped(GetParam().plain));
  const auto emphasised = Synthesize(Wrapped(GetParam().emphasised));

  const double plainPitch = MedianPitchHz(plain, Rate());
  ASSERT_GT(plainPitch, 0);
  // Emphasis must raise pitch by 10 to 40%, loudness by over 15%, and length by over 4%.
  EXPECT_GE(MedianPitchHz(emphasised, Rate()), plainPitch * 1.10);
  EXPECT_LE(MedianPitchHz(emphasised, Rate()), plainPitch * 1.40);
  EXPECT_GT(Rms(emphasised), Rms(plain) * 1.15);
  EXPECT_GT(SpokenLengthMs(emphasised, Rate()), SpokenLengthMs(plain, Rate()) * 1.04);
}

INSTANTIATE_TEST_SUITE_P(Words, EmphasisTest, ::testing::ValuesIn(kEmphasisCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HintCase {
  const char* name;
  const char* sentence;  // with the hinted word in the middle
  const char* nounPhoneme;
  const char* verbPhoneme;
};

void PrintTo(const HintCase& c, std::ostream* os) {
  *os << c.name;
}

const HintCase kHintCases[] = {
    {"Present", R"(she was <partofsp part="%s">present</partofsp> there)", "pr'Ez@nt", "prIz'Ent"},
    {"Dove", R"(he <partofsp part="%s">dove</partofsp> in)", "d'Vv", "d'oUv"},
    {"Winds", R"(the book <partofsp part="%s">winds</partofsp> on)", "w'Indz", "w'aIndz"},
    {"Objects", R"(who <partofsp part="%s">objects</partofsp> now)", "'0bdZEkts", "@bdZ'Ekts"},
};

class PartOfSpeechTest : public EspeakEngineTest, public ::testing::WithParamInterface<HintCase> {
 protected:
  std::string PhonemesFor(const char* part) {
    std::string sentence = GetParam().sentence;
    // The "%s" is replaced by hand with "noun" or "verb"; every case holds exactly one.
    sentence.replace(sentence.find("%s"), 2, part);
    // Tracing is switched on before speaking, so LastPhonemes holds this utterance's phonemes.
    engine_->SetPhonemeTracing(true);
    engine_->Speak(Wrapped(sentence), kSpeakIsXml);
    return engine_->LastPhonemes();
  }
};

TEST_P(PartOfSpeechTest, HintChoosesTheReadingsPhonemes) {
  const std::string noun = PhonemesFor("noun");
  const std::string verb = PhonemesFor("verb");
  // The two readings must differ, and each must contain the phonemes its part calls for.
  EXPECT_NE(noun, verb);
  EXPECT_NE(noun.find(GetParam().nounPhoneme), std::string::npos) << noun;
  EXPECT_NE(verb.find(GetParam().verbPhoneme), std::string::npos) << verb;
}

INSTANTIATE_TEST_SUITE_P(Words, PartOfSpeechTest, ::testing::ValuesIn(kHintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// eSpeak NG silently drops a phoneme name it does not know, so every reading
// of the lexicon must come back from the engine exactly as written.
TEST_F(EspeakEngineTest, EngineSpeaksEveryLexiconReadingAsWritten) {
  engine_->SetPhonemeTracing(true);
  for (const std::string_view word : HomographWords()) {
    for (const PartOfSpeech part : {PartOfSpeech::kNoun, PartOfSpeech::kVerb}) {
      // Dereferenced unchecked, so every word HomographWords lists must have both a noun and a
      // verb reading.
      const std::string phonemes(*HomographPhonemes(word, part));
      const char* partName = part == PartOfSpeech::kNoun ? "noun" : "verb";
      engine_->Speak(Wrapped("a <partofsp part=\"" + std::string(partName) + "\">" +
                             std::string(word) + "</partofsp> b"),
                     kSpeakIsXml);
      // The spaces make the reading stand as a whole word between "a" and "b", not as part of a
      // longer string.
      EXPECT_NE(engine_->LastPhonemes().find(" " + phonemes + " "), std::string::npos)
          << word << " as " << partName << ": " << engine_->LastPhonemes();
    }
  }
}

// A word the book gives in IPA is spoken as eSpeak NG itself says the word
// that IPA writes: every name the conversion gives is one eSpeak NG knows
// (it drops one it does not), and the sounds are the word's.
struct BookPhonemesCase {
  const char* word;
  const char* ipa;
};

const BookPhonemesCase kBookPhonemesCases[] = {
    {"church", "ˈtʃɝtʃ"}, {"judge", "d͡ʒʌd͡ʒ"},  {"father", "ˈfɑðɚ"}, {"thought", "θɔt"},
    {"butter", "ˈbʌɾɚ"},  {"near", "nɪɹ"},     {"square", "skwɛɹ"}, {"cure", "kjʊɹ"},
    {"fire", "ˈfaɪɚ"},    {"hour", "ˈaʊɚ"},    {"start", "stɑɹt"},  {"north", "nɔɹθ"},
    {"force", "foɹs"},    {"strut", "stɹʌt"},  {"trap", "tɹæp"},    {"kit", "kɪt"},
    {"dress", "dɹɛs"},    {"foot", "fʊt"},     {"goose", "ɡus"},    {"fleece", "flis"},
    {"face", "feɪs"},     {"price", "pɹaɪs"},  {"choice", "tʃɔɪs"}, {"mouth", "maʊθ"},
    {"goat", "ɡoʊt"},     {"bottle", "ˈbɒtl̩"}, {"button", "ˈbʌʔn̩"}, {"sing", "sɪŋ"},
    {"measure", "ˈmɛʒɚ"}, {"thin", "θɪn"},     {"this", "ðɪs"},     {"yes", "jɛs"},
    {"happy", "ˈhæpi"},   {"comma", "ˈkɒmə"},  {"letter", "ˈlɛɾɚ"}, {"loch", "lɒx"},
    {"rhythm", "ˈɹɪðəm"}, {"sir", "sɝ"},       {"about", "ɐˈbaʊt"}, {"nation", "ˈneɪʃən"},
    {"vision", "ˈvɪʒən"}, {"very", "ˈvɛɹi"},   {"water", "ˈwɔɾɚ"},  {"hello", "həˈloʊ"},
};

TEST_F(EspeakEngineTest, BooksIpaIsSpokenAsEspeakNgSaysTheWord) {
  engine_->SetPhonemeTracing(true);
  for (const BookPhonemesCase& c : kBookPhonemesCases) {
    // The made-up word "Zorb" gets the IPA for the next utterance only, so its traced phonemes can
    // be compared with the real word spoken plainly just after.
    engine_->SetPronunciationsForNext({{"Zorb", c.ipa, "ipa"}});
    engine_->Speak(Wrapped("Zorb"), kSpeakIsXml);
    const std::string given = engine_->LastPhonemes();
    engine_->Speak(Wrapped(c.word), kSpeakIsXml);
    EXPECT_EQ(given, engine_->LastPhonemes()) << c.word << " /" << c.ipa << "/";
  }
}

// The pronunciations hold for the next utterance only, and X-SAMPA too.
TEST_F(EspeakEngineTest, BooksPhonemesHoldForTheNextUtterance) {
  engine_->SetPhonemeTracing(true);
  engine_->SetPronunciationsForNext({{"Zorb", "\"tS3:tS", "x-sampa"}});
  engine_->Speak(Wrapped("a Zorb b"), kSpeakIsXml);
  // The respelled word must show the expected phonemes in the first utterance and be gone from the
  // second, where no pronunciation was set.
  EXPECT_NE(engine_->LastPhonemes().find("tS'3:tS"), std::string::npos) << engine_->LastPhonemes();
  engine_->Speak(Wrapped("a Zorb b"), kSpeakIsXml);
  EXPECT_EQ(engine_->LastPhonemes().find("tS'3:tS"), std::string::npos) << engine_->LastPhonemes();
}

struct InjectionCase {
  const char* name;
  const char* sentence;
  const char* keptWordPhonemes;  // a word after the injection, as eSpeak NG spells it
};

void PrintTo(const InjectionCase& c, std::ostream* os) {
  *os << c.name;
}

// Each case puts markup or brackets before "the rope"; obeyed, they would pause, play a file,
// close the voice or swallow the words that follow.
const InjectionCase kInjectionCases[] = {
    {"Break", R"(take <break time="3000ms"/> the rope)", "r'oUp"},
    {"Audio", R"(take <audio src="bell.wav"> the rope)", "r'oUp"},
    {"Ampersand", "salt & rope", "r'oUp"},
    {"StrayLessThan", "if a < b the rope", "r'oUp"},
    {"PhonemeBrackets", "see [[h@l'oU]] the rope", "r'oUp"},
    {"ClosingVoice", "he wrote </VOICE> the rope", "r'oUp"},
};

class InjectionTest : public EspeakEngineTest,
                      public ::testing::WithParamInterface<InjectionCase> {};

TEST_P(InjectionTest, BookMarkupIsNotObeyedAndKeepsFollowingWords) {
  engine_->SetPhonemeTracing(true);
  const auto samples = Synthesize(Wrapped(GetParam().sentence));
  // A 3000 ms break obeyed would far exceed 400 ms.
  EXPECT_LT(LongestInnerSilenceMs(samples, Rate()), 400);
  EXPECT_NE(engine_->LastPhonemes().find(GetParam().keptWordPhonemes), std::string::npos)
      << engine_->LastPhonemes();
}

INSTANTIATE_TEST_SUITE_P(Texts, InjectionTest, ::testing::ValuesIn(kInjectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EspeakEngineTest, PhonemeBracketsInBookAreNotSpokenAsPhonemes) {
  engine_->SetPhonemeTracing(true);
  Synthesize(Wrapped("[[m'u:n]] rose"));
  // Obeyed, the brackets would make the engine say "moon".
  EXPECT_EQ(engine_->LastPhonemes().find("m'u:n"), std::string::npos) << engine_->LastPhonemes();
}

TEST_F(EspeakEngineTest, EmptyAndMarkupOnlyUtterancesSpeakWithoutError) {
  for (const std::string& markup : {std::string(), Wrapped(""), Wrapped(R"(<silence msec="500"/>)"),
                                    Wrapped("<emph></emph>")}) {
    SCOPED_TRACE(markup);
    EXPECT_NO_THROW(Synthesize(markup));
    EXPECT_EQ(InnerSilences(sink_->Samples(), Rate(), 0).size(), 0u);
  }
}

TEST_F(EspeakEngineTest, StreamNumbersCountUtterances) {
  // Stream numbers start at 1 for an engine's first utterance and rise by one per Speak.
  EXPECT_EQ(engine_->Speak(Wrapped("One."), kSpeakIsXml), 1u);
  EXPECT_EQ(engine_->Speak(Wrapped("Two."), kSpeakIsXml), 2u);
}

TEST_F(EspeakEngineTest, WithoutXmlFlagMarkupIsReadAsText) {
  const auto samples = [&] {
    // Flags of 0 read the element as words, so no 2 s pause appears.
    engine_->Speak(R"(wait <silence msec="2000"/> now)", 0);
    return sink_->Samples();
  }();
  EXPECT_LT(LongestInnerSilenceMs(samples, Rate()), 400);
}

TEST_F(EspeakEngineTest, OnlyOneEngineAtATime) {
  // The fixture's engine is still alive here, so building a second one throws.
  EXPECT_THROW(EspeakEngine(std::make_unique<MemoryAudioSink>()), SpeechError);
}

// A sink whose device went away in the middle of an utterance.
class FailingSink final : public AudioSink {
 public:
  void Begin(int) override {}
  void Write(std::span<const std::int16_t>) override {
    // Every write fails, as if the device vanished mid-utterance.
    throw SpeechError("Cannot play on the audio device (gone)");
  }
  void Drain() override { drained = true; }
  bool drained = false;
};

TEST(EspeakEngineFailureTest, SinkFailureEndsTheUtteranceWithItsMessage) {
  auto sink = std::make_unique<FailingSink>();
  const FailingSink& failing = *sink;
  EspeakEngine engine(std::move(sink));
  try {
    engine.Speak("<VOICE>Hello there.</VOICE>", kSpeakIsXml);
    FAIL() << "Speak returned";
  } catch (const SpeechError& error) {
    EXPECT_STREQ(error.what(), "Cannot play on the audio device (gone)");
  }
  // On a write failure the engine does not drain the sink; the error's message passes through
  // unchanged.
  EXPECT_FALSE(failing.drained);
}

// Keeps what it is given and notes the Abort; Cancel comes from the sink's
// second write, as from another thread while the engine writes.
class CancellingSink final : public AudioSink {
 public:
  void Begin(int) override { samples = 0; }
  void Write(std::span<const std::int16_t> written) override {
    samples += written.size();
    // Cancel arrives on the write numbered cancelAtWrite; -1 is never reached, since the count
    // starts at 1.
    if (++writes == cancelAtWrite) engine->Cancel();
  }
  void Drain() override {}
  void Abort() override { ++aborts; }
  void ClearAbort() override { ++clears; }

  EspeakEngine* engine = nullptr;
  int cancelAtWrite = -1;
  int writes = 0;
  std::size_t samples = 0;
  int aborts = 0;
  int clears = 0;
};

TEST(EspeakEngineCancelTest, CancelCutsTheUtteranceShortUntilCleared) {
  auto sink = std::make_unique<CancellingSink>();
  CancellingSink& probe = *sink;
  EspeakEngine engine(std::move(sink));
  probe.engine = &engine;
  const std::string sentence = Wrapped(
      "The river ran wide and brown past the mill, and the boats went down it one by one "
      "toward the sea, where the gulls waited on the posts of the old pier.");
  engine.Speak(sentence, kSpeakIsXml);
  // The whole utterance's sample count is the baseline for the cut and for the return after
  // clearing.
  const std::size_t whole = probe.samples;

  probe.writes = 0;
  probe.cancelAtWrite = 2;
  EXPECT_NO_THROW(engine.Speak(sentence, kSpeakIsXml));
  // Cancelled at the second write, it must stop under a quarter of the whole and abort the sink
  // exactly once.
  EXPECT_LT(probe.samples, whole / 4) << "synthesis went on after the cancel";
  EXPECT_EQ(probe.aborts, 1);
  // Cancelled until cleared: nothing more is synthesised.
  probe.writes = 0;
  probe.cancelAtWrite = -1;
  engine.Speak(sentence, kSpeakIsXml);
  // While still cancelled, Speak writes nothing at all.
  EXPECT_EQ(probe.writes, 0);

  engine.ClearCancel();
  // ClearCancel also clears the sink's abort, once.
  EXPECT_EQ(probe.clears, 1);
  engine.Speak(sentence, kSpeakIsXml);
  // Whole again; eSpeak NG's output moves by a few milliseconds from one
  // utterance to the next by itself.
  EXPECT_NEAR(static_cast<double>(probe.samples), static_cast<double>(whole), whole * 0.02);
}

}  // namespace
}  // namespace tarnwell
