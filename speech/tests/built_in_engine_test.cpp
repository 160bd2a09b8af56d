// Which built-in voice speaks for a listener's saved voice: the reader's own
// voice, Flite's rms, for one who never chose; a saved choice exactly as it
// was. Each case speaks for real; a Flite voice is checked against the same
// voice spoken alone, which Flite makes sample for sample the same.
#include "speech/built_in_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "speech/flite_engine.h"
#include "speech/memory_audio_sink.h"
#include "testing/audio_analysis.h"

namespace tarnwell {
namespace {

std::string Asking(const std::string& voiceName) {
  return R"(<VOICE REQUIRED="Name=)" + voiceName +
         R"(">The boat drifted slowly down the river toward the mill.</VOICE>)";
}

std::vector<std::int16_t> FliteAlone(const std::string& voiceId, const std::string& markup) {
  auto sink = std::make_unique<MemoryAudioSink>();
  const MemoryAudioSink& memory = *sink;
  FliteEngine engine(std::move(sink));
  engine.SetListenerChoices({voiceId, kNormalRatePercent});
  engine.Speak(markup, kSpeakIsXml);
  return memory.Samples();
}

struct SavedVoiceCase {
  const char* name;
  const char* saved;       // [Speech] Voice as written
  const char* bookAsks;    // the voice the book's markup asks for
  const char* fliteVoice;  // the Flite voice expected to speak, or nullptr
  bool espeakFemale;       // else: the eSpeak NG voice expected is a woman's
};

const SavedVoiceCase kSavedVoices[] = {
    {"NeverChosen", "", "Microsoft Sam", "flite:rms", false},
    {"OnlyBlanks", "   ", "Microsoft Sam", "flite:rms", false},
    {"BookAsksForMary", "", "Microsoft Mary", "flite:slt", false},
    {"BookAsksForMike", "", "Microsoft Mike", "flite:awb", false},
    {"BookAsksForAVoiceWeDoNotKnow", "", "Microsoft Anna", "flite:rms", false},
    {"AnEspeakVoiceStays", "en-us+f3", "Microsoft Sam", nullptr, true},
    {"AnEspeakVoiceInAnyCase", "EN-US+F3", "Microsoft Sam", nullptr, true},
    {"AFliteVoiceStays", "flite:awb", "Microsoft Sam", "flite:awb", false},
    {"AChosenVoiceAnswersEveryRequest", "flite:kal16", "Microsoft Mary", "flite:kal16", false},
    // The window speaks a desktop voice with its own engine; here it is the
    // book's own voice, as for a voice since uninstalled.
    {"ADesktopVoice", "speech-dispatcher:espeak-ng/en", "Microsoft Sam", "flite:rms", false},
    {"AVoiceSinceUninstalled", "en-zz+m9", "Microsoft Sam", "flite:rms", false},
};

class SavedVoiceTest : public ::testing::TestWithParam<SavedVoiceCase> {};

TEST_P(SavedVoiceTest, SpeaksInTheVoiceItStandsFor) {
  const SavedVoiceCase& c = GetParam();
  const std::string markup = Asking(c.bookAsks);
  std::vector<std::int16_t> heard;
  int sampleRate = 0;
  {
    auto sink = std::make_unique<MemoryAudioSink>();
    const MemoryAudioSink& memory = *sink;
    BuiltInEngine engine(std::move(sink));
    engine.SetListenerChoices(
        {ParseVoiceSetting(c.saved, engine.ListenerVoices()), kNormalRatePercent});
    engine.Speak(markup, kSpeakIsXml);
    heard = memory.Samples();
    sampleRate = memory.SampleRate();
  }
  ASSERT_GT(test::SpokenLengthMs(heard, sampleRate), 1000);
  if (c.fliteVoice != nullptr) {
    EXPECT_EQ(sampleRate, FliteEngine::kSampleRate);
    EXPECT_TRUE(heard == FliteAlone(c.fliteVoice, markup)) << "not " << c.fliteVoice << "'s";
    return;
  }
  EXPECT_NE(sampleRate, FliteEngine::kSampleRate) << "not eSpeak NG's";
  const double pitch = test::MedianPitchHz(heard, sampleRate);
  if (c.espeakFemale) {
    EXPECT_GT(pitch, 160);
  } else {
    EXPECT_LT(pitch, 150);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, SavedVoiceTest, ::testing::ValuesIn(kSavedVoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltInEngineTest, OffersEveryBuiltInVoiceOnce) {
  const BuiltInEngine engine(std::make_unique<MemoryAudioSink>());
  const std::vector<VoiceOption> voices = engine.ListenerVoices();
  EXPECT_NE(FindVoiceOption(voices, "en-us"), nullptr);
  EXPECT_NE(FindVoiceOption(voices, "en-gb-scotland+f2"), nullptr);
  for (const VoiceOption& flite : FliteVoiceOptions()) {
    EXPECT_EQ(std::count(voices.begin(), voices.end(), flite), 1) << flite.id;
  }
}

// A voice asked for on a command line by its readable name is found; one the
// reader lacks is the one message every program gives.
TEST(BuiltInEngineTest, AVoiceAskedForByNameOrRefused) {
  const BuiltInEngine engine(std::make_unique<MemoryAudioSink>());
  EXPECT_EQ(ChoicesForVoiceAskedFor(engine.ListenerVoices(), "Flite, rms (American English, male)",
                                    150, "tarnwell-pipeline --voices"),
            (ListenerChoices{"flite:rms", 150}));
  try {
    ChoicesForVoiceAskedFor(engine.ListenerVoices(), "Nobody", 100, "tarnwell-pipeline --voices");
    FAIL() << "no error";
  } catch (const UnknownVoiceError& error) {
    EXPECT_STREQ(error.what(), "unknown voice \"Nobody\" (tarnwell-pipeline --voices lists them)");
  }
}

// Switching between the engines mid-reading: each utterance in its voice, and
// a refused choice leaves the voice in force.
TEST(BuiltInEngineTest, SwitchesEnginesBetweenUtterances) {
  auto sink = std::make_unique<MemoryAudioSink>();
  const MemoryAudioSink& memory = *sink;
  BuiltInEngine engine(std::move(sink));
  const std::string markup = Asking("Microsoft Sam");
  engine.SetListenerChoices({"en-us", kNormalRatePercent});
  engine.Speak(markup, kSpeakIsXml);
  EXPECT_NE(memory.SampleRate(), FliteEngine::kSampleRate);
  engine.SetListenerChoices({"flite:slt", kNormalRatePercent});
  EXPECT_THROW(engine.SetListenerChoices({"nobody", kNormalRatePercent}), SpeechError);
  EXPECT_THROW(engine.SetListenerChoices({"en-us", 20}), SpeechError);
  engine.Speak(markup, kSpeakIsXml);
  EXPECT_EQ(memory.SampleRate(), FliteEngine::kSampleRate);
  EXPECT_TRUE(memory.Samples() == FliteAlone("flite:slt", markup));
}

}  // namespace
}  // namespace tarnwell
