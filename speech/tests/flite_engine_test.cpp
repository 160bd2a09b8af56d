// Real synthesis with Flite into memory: what a listener would hear.
#include "speech/flite_engine.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "speech/memory_audio_sink.h"
#include "testing/audio_analysis.h"
#include "testing/child_process.h"
#include "testing/process_status.h"

namespace tarnwell {
namespace {

using test::InnerSilences;
using test::LongestInnerSilenceMs;
using test::MeanPitchHz;
using test::MedianPitchHz;
using test::Rms;
using test::SoundingLengthMs;
using test::SpokenLengthMs;

std::string Wrapped(const std::string& sentence) {
  return R"(<VOICE REQUIRED="Name=Microsoft Sam">)" + sentence + "</VOICE>";
}

// One engine per test, synthesising into memory.
class FliteEngineTest : public ::testing::Test {
 protected:
  FliteEngineTest() {
    auto sink = std::make_unique<MemoryAudioSink>();
    sink_ = sink.get();
    engine_ = std::make_unique<FliteEngine>(std::move(sink));
  }

  std::vector<std::int16_t> Synthesize(const std::string& markup) {
    engine_->Speak(markup, kSpeakIsXml);
    EXPECT_EQ(sink_->SampleRate(), FliteEngine::kSampleRate);
    return sink_->Samples();
  }

  void Choose(std::string voice, int ratePercent = kNormalRatePercent) {
    engine_->SetListenerChoices({std::move(voice), ratePercent});
  }

  static constexpr int kRate = FliteEngine::kSampleRate;
  MemoryAudioSink* sink_ = nullptr;
  std::unique_ptr<FliteEngine> engine_;
};

TEST_F(FliteEngineTest, SpeaksASentenceWithoutGaps) {
  const auto samples = Synthesize(Wrapped("The boat drifted on toward the mill."));
  EXPECT_GT(SpokenLengthMs(samples, kRate), 1200);
  EXPECT_LT(SpokenLengthMs(samples, kRate), 4000);
  EXPECT_GT(Rms(samples), 500);
  EXPECT_LT(LongestInnerSilenceMs(samples, kRate), 300);
}

TEST_F(FliteEngineTest, MoreWordsTakeLonger) {
  const double one = SpokenLengthMs(Synthesize(Wrapped("The river rose.")), kRate);
  const double three = SpokenLengthMs(
      Synthesize(Wrapped("The river rose, and the river rose, and the river rose.")), kRate);
  EXPECT_GT(three, one * 2.2);
}

// A silence element is the pause between two phrases, whatever padding Flite
// gives each; it follows the rate as the words do.
struct PauseCase {
  const char* name;
  int ratePercent;
  double shortestMs;
  double longestMs;
};

void PrintTo(const PauseCase& c, std::ostream* os) {
  *os << c.name;
}

const PauseCase kPauseCases[] = {
    {"NormalRate", 100, 400, 650},
    {"TwiceAsFast", 200, 200, 340},
    {"HalfAsFast", 50, 800, 1300},
};

class FlitePauseTest : public FliteEngineTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(FlitePauseTest, SilenceElementIsHeardAsAskedForAtTheRate) {
  Choose("", GetParam().ratePercent);
  const auto samples =
      Synthesize(Wrapped(R"(The boat drifted on<silence msec="500"/>toward the mill.)"));
  const auto pauses = InnerSilences(samples, kRate, 150);
  ASSERT_EQ(pauses.size(), 1u) << "longest " << LongestInnerSilenceMs(samples, kRate);
  EXPECT_GE(pauses[0].lengthMs, GetParam().shortestMs);
  EXPECT_LE(pauses[0].lengthMs, GetParam().longestMs);
}

INSTANTIATE_TEST_SUITE_P(Rates, FlitePauseTest, ::testing::ValuesIn(kPauseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FliteEngineTest, RateShortensTheSpeech) {
  const double normal = SpokenLengthMs(Synthesize(Wrapped("The boat drifted on.")), kRate);
  Choose("", 200);
  const double fast = SpokenLengthMs(Synthesize(Wrapped("The boat drifted on.")), kRate);
  EXPECT_NEAR(fast, normal / 2, normal * 0.1);
}

// A word alone, plain and emphasised, in each voice.
struct EmphasisCase {
  const char* voice;
  const char* word;
};

void PrintTo(const EmphasisCase& c, std::ostream* os) {
  *os << c.voice << " " << c.word;
}

// rms makes its pitch with an accent model of its own, which no pitch
// setting reaches; its emphasis is raised in the parameters as the others'.
const EmphasisCase kEmphasisCases[] = {
    {"flite:slt", "mine"},   {"flite:slt", "never"},   {"flite:awb", "never"},
    {"flite:kal16", "mine"}, {"flite:kal16", "never"}, {"flite:rms", "mine"},
    {"flite:rms", "never"},
};

class FliteEmphasisTest : public FliteEngineTest,
                          public ::testing::WithParamInterface<EmphasisCase> {};

TEST_P(FliteEmphasisTest, IsHigherLouderAndSlower) {
  Choose(GetParam().voice);
  const std::string word = GetParam().word;
  const auto plain = Synthesize(Wrapped(word + "."));
  const auto emphasised = Synthesize(Wrapped("<emph>" + word + "</emph>."));

  // The mean over the word: a slowed word falls further, and the median of a
  // long fall swings between its start and its end.
  const double plainPitch = MeanPitchHz(plain, kRate);
  const double emphasisedPitch = MeanPitchHz(emphasised, kRate);
  ASSERT_GT(plainPitch, 0);
  EXPECT_GE(emphasisedPitch, plainPitch * 1.10);
  EXPECT_LE(emphasisedPitch, plainPitch * 1.40);
  EXPECT_GT(Rms(emphasised), Rms(plain) * 1.15);
  // The sound's length, as a stray sample in the word's fading end moves the
  // last loud sample by tens of milliseconds.
  EXPECT_GT(SoundingLengthMs(emphasised, kRate), SoundingLengthMs(plain, kRate) * 1.05);
}

INSTANTIATE_TEST_SUITE_P(Voices, FliteEmphasisTest, ::testing::ValuesIn(kEmphasisCases),
                         [](const auto& info) {
                           std::string name =
                               std::string(info.param.voice).substr(6) + "_" + info.param.word;
                           return name;
                         });

TEST_F(FliteEngineTest, EmphasisInsideASentenceLeavesTheOtherWordsAlone) {
  for (const char* voice : {"flite:slt", "flite:rms"}) {
    SCOPED_TRACE(voice);
    Choose(voice);
    const auto plain = Synthesize(Wrapped("He did go home."));
    const auto emphasised = Synthesize(Wrapped("He <emph>did</emph> go home."));
    // The words after the emphasised one come out as before, only later.
    const std::size_t tail = plain.size() / 3;
    ASSERT_GT(emphasised.size(), plain.size());
    const std::vector<std::int16_t> plainTail(plain.end() - tail, plain.end());
    const std::vector<std::int16_t> emphasisedTail(emphasised.end() - tail, emphasised.end());
    EXPECT_NEAR(Rms(emphasisedTail), Rms(plainTail), Rms(plainTail) * 0.2);
    EXPECT_NEAR(MedianPitchHz(emphasisedTail, kRate), MedianPitchHz(plainTail, kRate),
                MedianPitchHz(plainTail, kRate) * 0.08);
  }
}

// What Flite said, by its phone trace.
std::string PhonesOf(FliteEngine& engine, const std::string& markup) {
  engine.SetPhoneTracing(true);
  engine.Speak(markup, kSpeakIsXml);
  return engine.LastPhones();
}

struct ReadingCase {
  const char* name;
  const char* markup;  // inside the voice element
  const char* phones;
};

void PrintTo(const ReadingCase& c, std::ostream* os) {
  *os << c.name;
}

const ReadingCase kReadingCases[] = {
    {"NounHint", R"(a <partofsp part="noun">present</partofsp>)", "ax p r eh z ax n t"},
    {"VerbHint", R"(to <partofsp part="verb">present</partofsp>)", "t ax p r iy z eh n t"},
    {"VerbHintInCapitals", R"(to <partofsp part="verb">ESTIMATE</partofsp>)",
     "t ax eh s t ax m ey t"},
    {"HintOnAWordTheLexiconLacksReadsItAsWritten", R"(<partofsp part="noun">zorbleflax</partofsp>)",
     nullptr},
    {"RespellingsAreTheirWords", "He wait id a men it.", nullptr},
    {"EmphasisedRespelling", "<emph>on ist</emph>", "aa n ax s t"},
    {"PauseSplitsThePhrases", R"(go<silence msec="500"/>on)", "g ow | aa n"},
};

class FliteReadingTest : public FliteEngineTest,
                         public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(FliteReadingTest, SaysWhatTheMarkupMeans) {
  const std::string phones = PhonesOf(*engine_, Wrapped(GetParam().markup));
  if (GetParam().phones != nullptr) {
    EXPECT_EQ(phones, GetParam().phones);
  }
  EXPECT_FALSE(phones.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FliteReadingTest, ::testing::ValuesIn(kReadingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FliteEngineTest, RespellingIsReadAsTheWordItRespelled) {
  EXPECT_EQ(PhonesOf(*engine_, Wrapped("He wait id a men it.")),
            PhonesOf(*engine_, Wrapped("He waited a minute.")));
  EXPECT_EQ(PhonesOf(*engine_, Wrapped("a <partofsp part=\"noun\">zorbleflax</partofsp>")),
            PhonesOf(*engine_, Wrapped("a zorbleflax")));
}

// A long sentence is made in two parts, its first words heard while the rest
// is made; the listener hears one sentence, every word in it.
TEST_F(FliteEngineTest, LongSentenceIsHeardWholeAcrossItsCut) {
  const std::string lead = "When the tide turned at last,";
  const std::string rest = "the old boat drifted slowly down toward the mill.";
  const std::string whole = PhonesOf(*engine_, Wrapped(lead + " " + rest));
  const auto samples = sink_->Samples();
  EXPECT_EQ(whole.find('|'), std::string::npos) << "one phrase: " << whole;
  EXPECT_EQ(whole, PhonesOf(*engine_, Wrapped(lead)) + " " + PhonesOf(*engine_, Wrapped(rest)));
  // At the cut no longer a pause than Flite's own at a comma.
  EXPECT_LT(LongestInnerSilenceMs(samples, kRate), 250);
  EXPECT_GT(SpokenLengthMs(samples, kRate), 3000);
}

TEST_F(FliteEngineTest, BooksVoiceRequestSpeaksInTheListenersVoice) {
  Choose("flite:awb");
  const double sam = MedianPitchHz(Synthesize(Wrapped("The river rose.")), kRate);
  const double mary = MedianPitchHz(
      Synthesize(R"(<VOICE REQUIRED="Name=Microsoft Mary">The river rose.</VOICE>)"), kRate);
  Choose("flite:slt");
  const double slt = MedianPitchHz(Synthesize(Wrapped("The river rose.")), kRate);
  EXPECT_NEAR(mary, sam, sam * 0.05);
  EXPECT_GT(slt, sam * 1.15) << "slt is a woman's voice, awb a man's";
}

TEST_F(FliteEngineTest, OffersItsVoicesAndEachOneSpeaks) {
  const std::vector<VoiceOption> voices = engine_->ListenerVoices();
  ASSERT_EQ(voices.size(), 4u);
  EXPECT_NE(FindVoiceOption(voices, kDefaultFliteVoice), nullptr);
  EXPECT_EQ(voices.front().id, "flite:slt");
  std::vector<double> pitches;
  for (const VoiceOption& voice : voices) {
    EXPECT_TRUE(voice.id.starts_with(kFliteVoicePrefix)) << voice.id;
    EXPECT_FALSE(voice.name.empty());
    Choose(voice.id);
    const auto samples = Synthesize(Wrapped("The river rose."));
    EXPECT_GT(SpokenLengthMs(samples, kRate), 500) << voice.id;
    pitches.push_back(MedianPitchHz(samples, kRate));
  }
  // slt, the woman's voice, first; the men's voices are lower.
  for (std::size_t i = 1; i < pitches.size(); ++i) {
    EXPECT_LT(pitches[i], pitches[0] * 0.85) << voices[i].id;
  }
}

TEST_F(FliteEngineTest, RefusedChoicesLeaveTheChoicesInForce) {
  Choose("flite:awb", 150);
  const auto before = Synthesize(Wrapped("The river rose."));
  EXPECT_THROW(Choose("en-us"), SpeechError);
  EXPECT_THROW(Choose("FLITE:SLT"), SpeechError) << "ids are spelt as offered";
  EXPECT_THROW(Choose("flite:awb", 301), SpeechError);
  EXPECT_THROW(Choose("flite:slt", 49), SpeechError);
  EXPECT_EQ(Synthesize(Wrapped("The river rose.")), before);
}

TEST_F(FliteEngineTest, BookTextThatLooksLikeMarkupIsReadAsText) {
  const auto samples =
      Synthesize(Wrapped(R"(a &lt;silence msec="3000"/&gt; b <break time="3s"/> c)"));
  EXPECT_LT(LongestInnerSilenceMs(samples, kRate), 400);
}

TEST_F(FliteEngineTest, EmptyAndMarkupOnlyUtterancesSpeakWithoutError) {
  for (const std::string& markup : {std::string(), Wrapped(""), Wrapped("<emph></emph>"),
                                    Wrapped(R"(<silence msec="500"/>)")}) {
    SCOPED_TRACE(markup);
    EXPECT_NO_THROW(engine_->Speak(markup, kSpeakIsXml));
    // A pause alone is the reader's to keep before the next utterance.
    EXPECT_TRUE(sink_->Samples().empty());
  }
}

TEST_F(FliteEngineTest, WithoutXmlFlagMarkupIsReadAsText) {
  engine_->Speak(R"(<silence msec="3000"/> done)", 0);
  EXPECT_LT(LongestInnerSilenceMs(sink_->Samples(), kRate), 400);
  EXPECT_EQ(engine_->Speak("x", kSpeakIsXml), 2u) << "stream numbers count utterances";
}

// A sink that records its writes, and can fail or cancel the engine on one.
class ProbeSink final : public AudioSink {
 public:
  void Begin(int) override { writes = 0; }
  void Write(std::span<const std::int16_t> samples) override {
    ++writes;
    samplesWritten += samples.size();
    if (failOnWrite) throw SpeechError("the sound device went away");
    if (cancel != nullptr) cancel->Cancel();
  }
  void Drain() override {}
  void Abort() override { ++aborts; }
  void ClearAbort() override { ++clears; }

  int writes = 0;
  int aborts = 0;
  int clears = 0;
  std::size_t samplesWritten = 0;
  bool failOnWrite = false;
  SpeechEngine* cancel = nullptr;
};

TEST(FliteStreamingTest, AudioArrivesInChunksAsItIsMade) {
  auto sink = std::make_unique<ProbeSink>();
  ProbeSink& probe = *sink;
  FliteEngine engine(std::move(sink));
  engine.Speak(Wrapped("It was a long and quiet evening on the river, and nobody spoke."),
               kSpeakIsXml);
  EXPECT_GT(probe.writes, 10);
}

TEST(FliteStreamingTest, CancelCutsTheUtteranceShortUntilCleared) {
  auto sink = std::make_unique<ProbeSink>();
  ProbeSink& probe = *sink;
  FliteEngine engine(std::move(sink));
  const std::string sentence =
      Wrapped(R"(It was a long and quiet evening<silence msec="500"/>on the river.)");
  engine.Speak(sentence, kSpeakIsXml);
  const std::size_t whole = probe.samplesWritten;
  probe.samplesWritten = 0;
  probe.cancel = &engine;
  EXPECT_NO_THROW(engine.Speak(sentence, kSpeakIsXml));
  EXPECT_LT(probe.samplesWritten, whole / 4);
  EXPECT_GE(probe.aborts, 1) << "what the sink held was not silenced";
  // Cancelled until cleared: nothing more is spoken.
  probe.cancel = nullptr;
  probe.samplesWritten = 0;
  engine.Speak(sentence, kSpeakIsXml);
  EXPECT_EQ(probe.samplesWritten, 0u);
  // Cleared, the next utterance is spoken whole again.
  engine.ClearCancel();
  EXPECT_EQ(probe.clears, 1);
  engine.Speak(sentence, kSpeakIsXml);
  EXPECT_EQ(probe.samplesWritten, whole);
}

TEST(FliteStreamingTest, SinkFailureEndsTheUtteranceWithItsMessage) {
  auto sink = std::make_unique<ProbeSink>();
  sink->failOnWrite = true;
  FliteEngine engine(std::move(sink));
  try {
    engine.Speak(Wrapped("The river rose."), kSpeakIsXml);
    FAIL() << "no error";
  } catch (const SpeechError& error) {
    EXPECT_STREQ(error.what(), "the sound device went away");
  }
}

// Counts what the engine says, keeping none of it, and cancels the engine
// once it has said `cancelAfterSamples`.
class CountingSink final : public AudioSink {
 public:
  explicit CountingSink(std::size_t cancelAfterSamples) : cancelAfter_(cancelAfterSamples) {}
  void Begin(int) override {}
  void Write(std::span<const std::int16_t> samples) override {
    written += samples.size();
    if (written >= cancelAfter_ && engine != nullptr) engine->Cancel();
  }
  void Drain() override {}

  std::size_t written = 0;
  SpeechEngine* engine = nullptr;

 private:
  std::size_t cancelAfter_;
};

// Flite made a whole phrase before its first sample: a sentence of 20 KB
// without a mark took about a gigabyte before a word was heard, and a 50 MB
// line exhausted memory. Spoken in pieces, the first minute and a half of it
// comes in a few megabytes. Measured in a child of its own, so that nothing
// else this process did counts; its address space is capped, so that the
// fault ends the child instead of the machine.
TEST(FliteLongSentenceTest, IsSpokenWithoutMemoryGrowingWithItsLength) {
  std::string sentence = "The";
  while (sentence.size() < 20000) sentence += " grey ferry crossed over a wide river";
  sentence += ".";
  constexpr long kMostGrowthKb = 200 * 1024;
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const int exitCode = test::RunInChild([&] {
    ::close(pipe[0]);
    auto sink = std::make_unique<CountingSink>(90 * FliteEngine::kSampleRate);
    CountingSink& counting = *sink;
    FliteEngine engine(std::move(sink));
    counting.engine = &engine;
    engine.Speak(Wrapped("Loaded."), kSpeakIsXml);
    const long before = test::OwnStatusKb("VmRSS");
    const rlimit cap{static_cast<rlim_t>(test::OwnStatusKb("VmSize") + 512 * 1024) * 1024,
                     RLIM_INFINITY};
    ::setrlimit(RLIMIT_AS, &cap);
    counting.written = 0;
    engine.Speak(Wrapped(sentence), kSpeakIsXml);
    const std::string report = std::to_string(test::OwnStatusKb("VmHWM") - before) + " " +
                               std::to_string(counting.written);
    return ::write(pipe[1], report.data(), report.size()) == static_cast<ssize_t>(report.size())
               ? 0
               : 1;
  });
  ::close(pipe[1]);
  char buffer[64] = {};
  const ssize_t got = ::read(pipe[0], buffer, sizeof buffer - 1);
  ::close(pipe[0]);
  ASSERT_EQ(exitCode, 0) << "the synthesis ran out of memory or failed";
  ASSERT_GT(got, 0);
  long growthKb = 0;
  std::size_t samples = 0;
  std::istringstream(buffer) >> growthKb >> samples;
  EXPECT_GE(samples, 90u * FliteEngine::kSampleRate) << "cancelled before a minute and a half";
  EXPECT_LT(growthKb, kMostGrowthKb);
}

TEST(FliteEngineConstructionTest, NeedsASink) {
  EXPECT_THROW(FliteEngine(nullptr), SpeechError);
}

}  // namespace
}  // namespace tarnwell
