// The speech-dispatcher engine against a real, private server whose sound is
// recorded from a private null sink: what a listener would hear.
#include "speech/speech_dispatcher_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "speech/espeak_engine.h"
#include "speech/speech_dispatcher_connection.h"
#include "speech/ssml_mapping.h"
#include "speech/system_voices.h"
#include "testing/audio_analysis.h"
#include "testing/speech/speech_server_fixture.h"

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;
using test::FirstSoundAfterMs;
using test::Heard;
using test::InnerSilences;
using test::LastSoundMs;
using test::LongestInnerSilenceMs;
using test::MedianPitchHz;
using test::MonitorRecording;
using test::SpokenLengthMs;

// The sample rate of the monitor recording. Every analysis helper below gets it with the samples,
// so that positions in the recording come back in milliseconds.
constexpr int kRate = MonitorRecording::kSampleRate;

// Wraps a sentence in the VOICE element that the reader's markup carries. The mapping tests map
// this element's name to the voice "en-us", so the sentence is spoken in the engine's default
// voice.
std::string Wrapped(const std::string& sentence) {
  return R"(<VOICE REQUIRED="Name=Microsoft Sam">)" + sentence + "</VOICE>";
}

// Long enough that, spoken at rate 1.0, it passes the 1000 ms that the first test requires before
// it trusts any timing.
const std::string kSentence = Wrapped("The ferry crossed the grey water at noon.");

// Used where the test must act while speech is still going, 800 ms or more after Speak was called:
// the cancel and kill tests.
const std::string kLongSentence = Wrapped(
    "The ferry crossed the grey water at noon, and the gulls followed it all the way to the "
    "far shore of the bay.");

// Elapsed steady-clock time in fractional milliseconds. A steady clock does not jump when the wall
// clock is set, so waits measured across threads stay comparable.
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// How long Speak takes for `markup`, in milliseconds.
double TimedSpeak(SpeechEngine& engine, const std::string& markup) {
  // Speak returns only once the sentence has been heard (the first module test checks this), so
  // the time between these two points covers the whole utterance and its latency.
  const auto start = Clock::now();
  engine.Speak(markup, kSpeakIsXml);
  return MsSince(start);
}

// A module name is handed to the engine constructor. keepsSsml chooses which of the two emphasis
// expectations applies to it.
struct ModuleCase {
  const char* module;
  bool keepsSsml;
};

// Lets gtest name the case by its module in failure output rather than printing the struct's
// bytes.
void PrintTo(const ModuleCase& c, std::ostream* os) {
  *os << c.module;
}

// Each test runs once on a module that obeys SSML and once on one that
// strips it.
class SpeechDispatcherModuleTest : public test::SpeechServerFixture,
                                   public ::testing::WithParamInterface<ModuleCase> {
 protected:
  // The spoken length of `markup`, first sound to last.
  double SpokenMs(SpeechEngine& engine, const std::string& markup) {
    // SpeakAndRecord comes from the fixture. It speaks into the private null sink and returns the
    // samples with the call and return moments placed in the recording.
    const Heard heard = SpeakAndRecord(engine, markup);
    return SpokenLengthMs(heard.samples, kRate);
  }
  // The same without its quiet stretches: a gap the sound server leaves when
  // the machine is busy lengthens the span but adds no sound.
  double SoundedMs(SpeechEngine& engine, const std::string& markup) {
    const Heard heard = SpeakAndRecord(engine, markup);
    double quietMs = 0;
    // A shortest length of 0 reports every quiet stretch between sounds, however brief, so all of
    // them are taken off the span.
    for (const test::SilentSpan& gap : test::InnerSilences(heard.samples, kRate, 0)) {
      quietMs += gap.lengthMs;
    }
    // For example, a first-to-last span of 2400 ms with inner gaps of 300 ms and 100 ms gives 2000
    // ms of sound.
    return SpokenLengthMs(heard.samples, kRate) - quietMs;
  }
};

TEST_P(SpeechDispatcherModuleTest, SpeakReturnsOnlyOnceTheSentenceHasBeenHeard) {
  // The third constructor argument is the rate factor; RateChangesThePace uses 2.0 and 0.5 to
  // change the pace.
  SpeechDispatcherEngine engine(GetParam().module, "", 1.0);
  // Runs twice, so the second utterance shows that a connection already used once still blocks and
  // returns the same way.
  for (int utterance = 0; utterance < 2; ++utterance) {
    const Heard heard = SpeakAndRecord(engine, kSentence);
    const double spokenMs = SpokenLengthMs(heard.samples, kRate);
    // ASSERT rather than EXPECT: without a heard sentence, the timing checks that follow would
    // compare nothing.
    ASSERT_GT(spokenMs, 1000) << "the sentence was not heard";
    EXPECT_GE(FirstSoundAfterMs(heard.samples, heard.calledAtMs), 0);
    // Returning no sooner than call time plus spoken length means Speak blocked for at least as
    // long as the sound lasted.
    EXPECT_GE(heard.returnedAtMs - heard.calledAtMs, spokenMs)
        << "returned before the sentence had been played";
    // Moments are placed in the recording early by the recorder's latency (some 20 ms).
    EXPECT_LE(LastSoundMs(heard.samples), heard.returnedAtMs + 150)
        << "sound went on after Speak had returned";
  }
}

TEST_P(SpeechDispatcherModuleTest, PauseIsHeardAsSilence) {
  SpeechDispatcherEngine engine(GetParam().module, "", 1.0);
  const Heard plain = SpeakAndRecord(engine, Wrapped("The ferry crossed the grey water."));
  const Heard paused =
      SpeakAndRecord(engine, Wrapped(R"(The ferry crossed<silence msec="500"/>the grey water.)"));

  // The plain sentence must have no gap of 300 ms or more. Any silence of 400 ms or more in the
  // paused one can then only come from the silence element.
  EXPECT_LT(LongestInnerSilenceMs(plain.samples, kRate), 300);
  const auto pauses = InnerSilences(paused.samples, kRate, 400);
  // Exactly one gap of at least 400 ms: missing means the element was dropped, and two would mean
  // it split the audio oddly.
  ASSERT_EQ(pauses.size(), 1u) << "the pause was not heard";
  // The upper bound of 1200 ms leaves room for the module's own silence around the 500 ms asked
  // for, but fails a pause that grew far beyond it.
  EXPECT_LE(pauses[0].lengthMs, 1200);
  EXPECT_LE(LastSoundMs(paused.samples), paused.returnedAtMs + 150);
}

TEST_P(SpeechDispatcherModuleTest, BookTextThatLooksLikeMarkupIsReadAsText) {
  SpeechDispatcherEngine engine(GetParam().module, "", 1.0);
  // The book's own "<", ">" and "&" reach the engine as character entities.
  const double withoutTag = SpokenMs(engine, Wrapped("Kate wrote on the slate."));
  const Heard withTag =
      SpeakAndRecord(engine, Wrapped(R"(Kate wrote &lt;break time="3s"/&gt; on the slate.)"));
  // Had the escaped break been obeyed, a 3 s silence would appear. The 1500 ms bound tolerates
  // ordinary pauses but still catches that.
  EXPECT_LT(LongestInnerSilenceMs(withTag.samples, kRate), 1500) << "the tag was obeyed";
  // Reading the tag's words aloud must lengthen the sentence by more than 500 ms over the untagged
  // one.
  EXPECT_GT(SpokenLengthMs(withTag.samples, kRate), withoutTag + 500)
      << "the tag's words were not read";

  const double withoutAmpersand = SpokenMs(engine, Wrapped("Salt pepper."));
  const double withAmpersand = SpokenMs(engine, Wrapped("Salt &amp; pepper."));
  // The mapping turns a bare "&" into "&amp;", so both spellings must be read as a word and add at
  // least 100 ms.
  const double withBareAmpersand = SpokenMs(engine, Wrapped("Salt & pepper."));
  EXPECT_GT(withAmpersand, withoutAmpersand + 100) << "the ampersand was not read";
  EXPECT_GT(withBareAmpersand, withoutAmpersand + 100) << "the ampersand was not read";
}

TEST_P(SpeechDispatcherModuleTest, EmphasisLosesNoWordsAndSpeaksNoTags) {
  SpeechDispatcherEngine engine(GetParam().module, "", 1.0);
  // SoundedMs is used because the comparisons below are within a few percent, and a gap left by a
  // busy sound server would exceed that.
  const double plainMs = SoundedMs(engine, Wrapped("It was mine all along, said the ferryman."));
  const double emphasisMs =
      SoundedMs(engine, Wrapped("It was <emph>mine</emph> all along, said the ferryman."));
  if (GetParam().keepsSsml) {
    // The emphasised word is drawn out.
    EXPECT_GT(emphasisMs, plainMs + 50) << "emphasis was not obeyed";
    // A ceiling of 1.3 times the plain length catches the tags themselves being spoken as words.
    EXPECT_LT(emphasisMs, plainMs * 1.3) << "more was spoken than the words";
  } else {
    // A module that strips SSML must speak the same words in about the same time, within 5%.
    EXPECT_NEAR(emphasisMs, plainMs, plainMs * 0.05) << "emphasis changed the words";
  }
}

// Every TEST_P of this suite runs once for each of the two modules, named by module.
INSTANTIATE_TEST_SUITE_P(Modules, SpeechDispatcherModuleTest,
                         ::testing::Values(ModuleCase{"espeak-ng", true},
                                           ModuleCase{"flite", false}),
                         [](const auto& info) {
                           std::string name = info.param.module;
                           // gtest accepts only letters, digits and underscores in parameter
                           // names, so "espeak-ng" becomes "espeak_ng".
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

class SpeechDispatcherServerTest : public test::SpeechServerFixture {};

TEST_F(SpeechDispatcherServerTest, CancelStopsOurSpeechAndLeavesAnotherClientsMessage) {
  SpeechDispatcherEngine ours("espeak-ng", "", 1.0);
  // Two engine objects are two separate clients of the one private server.
  SpeechDispatcherEngine other("flite", "", 1.0);  // a second client of the same server
  const std::string notice = Wrapped("The harbour closes at six tonight.");
  // The first call's time is thrown away because it includes the module loading its voice.
  TimedSpeak(other, notice);  // the module loads its voice on first use
  // This second timing is the reference length of the notice played in full.
  const double noticeMs = TimedSpeak(other, notice);

  // Our reading runs on its own thread, so the main thread is free to cancel it while Speak is
  // still blocked.
  auto ourReading = std::async(std::launch::async, [&] { return TimedSpeak(ours, kLongSentence); });
  // After 800 ms our long sentence is being heard.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  // Queued on the server behind ours: messages of one priority wait their turn.
  auto otherNotice = std::async(std::launch::async, [&] {
    other.Speak(notice, kSpeakIsXml);
    // Returns the moment the other client's Speak came back. That moment is measured against the
    // cancel below.
    return Clock::now();
  });
  // Gives the notice 300 ms to reach the server's queue, so that it is waiting behind ours when we
  // cancel.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto cancelledAt = Clock::now();
  ours.Cancel();  // from another thread than the speaking one

  const double ourMs = ourReading.get();
  EXPECT_LT(MsSince(cancelledAt), 1000) << "our Speak did not return on Cancel";
  // Cancel comes about 1.1 s into the reading. Returning within 2500 ms of the call shows the long
  // sentence was cut rather than read out.
  EXPECT_LT(ourMs, 2500) << "our sentence was not cut short";
  const double noticeAfterCancelMs =
      std::chrono::duration<double, std::milli>(otherNotice.get() - cancelledAt).count();
  // The other client's Speak must return at least 80% of the notice's full length after the
  // cancel. For example, with a notice of 2000 ms it must return 1600 ms or more later; a notice
  // cut by our cancel would return sooner.
  EXPECT_GE(noticeAfterCancelMs, noticeMs * 0.8) << "the other client's message was cut short";
}

// The socket closes with the server: the Speak in progress fails then, not
// when its timeout runs out.
TEST_F(SpeechDispatcherServerTest, KilledServerFailsSpeakAtOnceAndSpeakReconnects) {
  SpeechDispatcherEngine engine("espeak-ng", "", 1.0);
  // Speak runs on another thread so the main thread can kill the server while it is blocked.
  auto reading = std::async(std::launch::async, [&] { engine.Speak(kLongSentence, kSpeakIsXml); });
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  speech_->Kill();
  const auto killedAt = Clock::now();

  try {
    // get() rethrows on this thread the exception that Speak threw on the async one.
    reading.get();
    ADD_FAILURE() << "Speak returned without an error";
  } catch (const SpeechError& error) {
    EXPECT_EQ(std::string(error.what()),
              "speech-dispatcher closed the connection while speaking; the server may have ended");
  }
  const double failedAfterMs = MsSince(killedAt);
  // Stores the delay as a property in the test report, so it can be followed across runs.
  RecordProperty("failed_after_ms", static_cast<int>(failedAfterMs));
  EXPECT_LT(failedAfterMs, 1000) << "the closed socket went unnoticed";

  // After a restart, the same engine object must speak again. Taking longer than 500 ms shows a
  // sentence was played and awaited.
  ASSERT_TRUE(speech_->Start());
  EXPECT_GT(TimedSpeak(engine, Wrapped("The ferry is back.")), 500);
}

TEST_F(SpeechDispatcherServerTest, ServerGoneBetweenSentencesFailsTheNextSpeakAtOnce) {
  SpeechDispatcherEngine engine("flite", "", 1.0);
  // Connects and speaks once, so the server dies between two sentences rather than during one.
  engine.Speak(Wrapped("The ferry left."), kSpeakIsXml);
  speech_->Kill();

  const auto start = Clock::now();
  try {
    engine.Speak(Wrapped("The ferry came back."), kSpeakIsXml);
    ADD_FAILURE() << "Speak returned without an error";
  } catch (const SpeechError& error) {
    EXPECT_NE(std::string(error.what()).find("speech-dispatcher"), std::string::npos)
        << error.what();
  }
  // 2000 ms is far below an answer timeout; failing faster shows the engine did not wait on a
  // closed socket.
  EXPECT_LT(MsSince(start), 2000) << "waited for a server that was known to be gone";

  ASSERT_TRUE(speech_->Start());
  EXPECT_GT(TimedSpeak(engine, Wrapped("The ferry is back.")), 500);
}

// A server stopped with SIGSTOP keeps its socket, which takes connections,
// but answers nothing. Each row asks something of it, with or without an
// engine connected before it stopped: the request fails within the bound,
// saying why, and once the server goes on the engine speaks again.
struct StoppedServerCase {
  // Used both as the printed case name and as the gtest parameter name.
  const char* name;
  // When true, the engine is made and has spoken before the server stops; when false, the engine
  // pointer reaches ask still null.
  bool connectedBefore;
  // Asks; returns the error's message ("" for none).
  std::function<std::string(std::unique_ptr<SpeechDispatcherEngine>& engine)> ask;
  const char* message;  // the message starts so
};

void PrintTo(const StoppedServerCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs ask and returns the SpeechError's message, or "" when ask returns normally. Exceptions of
// any other type pass through to the test.
template <typename Ask>
std::string ErrorOf(Ask ask) {
  try {
    ask();
  } catch (const SpeechError& error) {
    return error.what();
  }
  return "";
}

class StoppedServerTest : public test::SpeechServerFixture,
                          public ::testing::WithParamInterface<StoppedServerCase> {};

TEST_P(StoppedServerTest, FailsWithinTheBoundAndSpeaksOnceTheServerGoesOn) {
  const StoppedServerCase& c = GetParam();
  std::unique_ptr<SpeechDispatcherEngine> engine;
  if (c.connectedBefore) {
    engine = std::make_unique<SpeechDispatcherEngine>("espeak-ng", "", 1.0);
    // One sentence spoken while the server still answers, so the connection is in place before it
    // stops.
    engine->Speak(Wrapped("The ferry left."), kSpeakIsXml);
  }
  speech_->Suspend();

  const auto start = Clock::now();
  // In rows whose connectedBefore is false, ask is handed a null pointer; those rows never touch
  // it.
  const std::string error = c.ask(engine);
  const double failedAfterMs = MsSince(start);
  RecordProperty("failed_after_ms", static_cast<int>(failedAfterMs));
  // An empty expected message matches any result. The CancelReturns row therefore checks only that
  // Cancel returns within the bound.
  EXPECT_TRUE(error.starts_with(c.message)) << error;
  // The bound plus 1500 ms of slack for process and scheduling delays.
  EXPECT_LT(failedAfterMs, kSpeechServerAnswerBound.count() + 1500.0);

  speech_->Resume();
  // Rows that never connected build their engine only now, after the server goes on, so the same
  // speaking check covers every row.
  if (!engine) engine = std::make_unique<SpeechDispatcherEngine>("espeak-ng", "", 1.0);
  EXPECT_GT(TimedSpeak(*engine, Wrapped("The ferry is back.")), 500);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoppedServerTest,
    ::testing::Values(
        StoppedServerCase{
            "NewEngine", false,
            [](auto&) { return ErrorOf([] { SpeechDispatcherEngine("espeak-ng", "", 1.0); }); },
            "speech-dispatcher cannot be reached: it did not answer within 10 "
            "seconds"},
        StoppedServerCase{"VoiceList", false,
                          [](auto&) { return ListSystemVoices("en").unavailableReason; },
                          "speech-dispatcher cannot be reached: it did not answer within 10 "
                          "seconds"},
        StoppedServerCase{
            "NextSentence", true,
            [](auto& engine) { return ErrorOf([&] { engine->Speak(kSentence, kSpeakIsXml); }); },
            "speech-dispatcher did not answer within 10 seconds"},
        StoppedServerCase{"RateChange", true,
                          [](auto& engine) {
                            // A settings change on an engine already connected must fail like a
                            // sentence does, with the "did not answer" wording.
                            return ErrorOf([&] { engine->SetListenerChoices({"", 150}); });
                          },
                          "speech-dispatcher did not answer within 10 seconds"},
        StoppedServerCase{"CancelReturns", true,
                          [](auto& engine) {
                            // Cancel on a stopped server must return and throw nothing.
                            engine->Cancel();
                            return std::string();
                          },
                          ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeechDispatcherServerTest, RateChangesThePace) {
  SpeechDispatcherEngine normal("espeak-ng", "", 1.0);
  const double normalMs = SpokenLengthMs(SpeakAndRecord(normal, kSentence).samples, kRate);
  SpeechDispatcherEngine fast("espeak-ng", "", 2.0);
  const double fastMs = SpokenLengthMs(SpeakAndRecord(fast, kSentence).samples, kRate);
  SpeechDispatcherEngine slow("espeak-ng", "", 0.5);
  const double slowMs = SpokenLengthMs(SpeakAndRecord(slow, kSentence).samples, kRate);

  // Double rate halves the length within ±0.12, and half rate doubles it within ±0.4. For example,
  // with normalMs 2400, fastMs must lie between 912 and 1488.
  EXPECT_NEAR(fastMs / normalMs, 0.5, 0.12);
  EXPECT_NEAR(slowMs / normalMs, 2.0, 0.4);
}

// The reader's pause before an utterance, as heard between two utterances:
// waited once (a silence element at the first one's end is part of it, not
// added to it) and scaled with the rate, as every pause is.
struct TimelineCase {
  const char* name;
  double rateFactor;
  int pauseMs;
};
void PrintTo(const TimelineCase& c, std::ostream* os) {
  *os << c.name;
}

class SpeechDispatcherTimelineTest : public test::SpeechServerFixture,
                                     public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(SpeechDispatcherTimelineTest, PauseBeforeAnUtteranceIsWaitedOnceAtTheRate) {
  const TimelineCase& c = GetParam();
  SpeechDispatcherEngine engine("espeak-ng", "", c.rateFactor);
  // Records the private sink itself, so the moments below can be placed in this recording.
  MonitorRecording recording(sound_->Address());
  ASSERT_TRUE(recording.Running()) << "parec did not start";
  // 200 ms of recording before any speech, so the first sound is not lost at the start.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The first utterance ends with a 1500 ms silence element. That silence must count as part of
  // the pause before the next utterance, not be added to it.
  engine.Speak(Wrapped(R"(The ferry crossed the water<silence msec="1500"/>)"), kSpeakIsXml);
  const auto secondCalled = MonitorRecording::Clock::now();
  // Set between the two Speak calls, so it applies to the second utterance only.
  engine.SetPauseBeforeNext(c.pauseMs);
  engine.Speak(Wrapped("Then it came back."), kSpeakIsXml);
  // Keeps recording 300 ms after the second Speak returns, so its last sound is caught.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double calledAtMs = recording.PositionMs(secondCalled);
  const std::vector<std::int16_t> samples = recording.Stop();

  // The last sound before the second call is the end of the first utterance.
  const double firstEnds = LastSoundMs(test::Slice(samples, 0, calledAtMs));
  // FirstSoundAfterMs gives an offset from calledAtMs, so calledAtMs is added to get a position in
  // the recording.
  const double secondStarts = calledAtMs + FirstSoundAfterMs(samples, calledAtMs);
  ASSERT_GT(firstEnds, 0) << "the first utterance was not heard";
  ASSERT_GT(secondStarts, calledAtMs) << "the second utterance was not heard";
  // The pause scales with the rate. For example, Double gives 1500 / 2.0 = 750 ms and Half gives
  // 800 / 0.5 = 1600 ms.
  const double expected = c.pauseMs / c.rateFactor;
  // The module keeps some silence of its own at a message's edges, longer at
  // a slower rate, which the engine cannot cut as it gets no samples; the
  // dropped silence element, heard too, would add 1500 ms / rate.
  EXPECT_GE(secondStarts - firstEnds, expected);
  // At Normal the gap must stay within 1500 + 700 = 2200 ms. Waiting the silence element as well
  // would make it about 3000 ms and fail.
  EXPECT_LE(secondStarts - firstEnds, expected + 700 / c.rateFactor);
}

INSTANTIATE_TEST_SUITE_P(Rates, SpeechDispatcherTimelineTest,
                         ::testing::Values(TimelineCase{"Normal", 1.0, 1500},
                                           TimelineCase{"Double", 2.0, 1500},
                                           TimelineCase{"Half", 0.5, 800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeechDispatcherServerTest, PausesInsideAnUtteranceScaleWithTheRate) {
  SpeechDispatcherEngine fast("espeak-ng", "", 2.0);
  const Heard paused =
      SpeakAndRecord(fast, Wrapped(R"(The ferry crossed<silence msec="1000"/>the grey water.)"));
  // 300 ms is below the 500 ms the pause should shrink to, so the pause is found even at double
  // rate.
  const auto pauses = InnerSilences(paused.samples, kRate, 300);
  ASSERT_EQ(pauses.size(), 1u) << "the pause was not heard";
  // A 1000 ms silence at rate 2.0 should last 500 ms. The 900 ms ceiling allows the module's own
  // silence but fails a pause that was not scaled.
  EXPECT_GE(pauses[0].lengthMs, 500);
  EXPECT_LE(pauses[0].lengthMs, 900);
}

TEST_F(SpeechDispatcherServerTest, ListsEachModulesEnglishVoicesUnderIdsThatConnect) {
  const SystemVoiceList list = ListSystemVoices("en");
  EXPECT_EQ(list.unavailableReason, "");
  std::vector<std::string> modules;
  for (const SystemVoiceModule& module : list.modules) {
    modules.push_back(module.module);
    // Every module lists at least its default voice first.
    ASSERT_FALSE(module.voices.empty());
    // The first entry's id is the module alone, with no voice part.
    EXPECT_EQ(module.voices[0].id, "speech-dispatcher:" + module.module);
    // The remaining entries must parse back to their own module and be English, or have no
    // language ("none").
    for (std::size_t i = 1; i < module.voices.size(); ++i) {
      const SystemVoice& voice = module.voices[i];
      const auto id = ParseSystemVoiceId(voice.id);
      ASSERT_TRUE(id.has_value()) << voice.id;
      EXPECT_EQ(id->module, module.module);
      EXPECT_TRUE(voice.language == "none" || voice.language.starts_with("en")) << voice.name;
    }
  }
  // Sorted so that the order in which the server reports its modules does not matter; exactly the
  // two modules of the private server must appear.
  std::sort(modules.begin(), modules.end());
  EXPECT_EQ(modules, (std::vector<std::string>{"espeak-ng", "flite"}));

  // Searches every module's voices for an exact id.
  auto has = [&](const std::string& id) {
    for (const SystemVoiceModule& module : list.modules) {
      for (const SystemVoice& voice : module.voices) {
        if (voice.id == id) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(has("speech-dispatcher:flite/kal16"));
  const std::string female = "speech-dispatcher:espeak-ng/English (America)+Alicia";
  ASSERT_TRUE(has(female));

  // A listed voice is the one that speaks.
  const auto male = ConnectSystemVoice("speech-dispatcher:espeak-ng", 1.0);
  const auto alicia = ConnectSystemVoice(female, 1.0);
  const double malePitch = MedianPitchHz(SpeakAndRecord(*male, kSentence).samples, kRate);
  const double femalePitch = MedianPitchHz(SpeakAndRecord(*alicia, kSentence).samples, kRate);
  // The named voice must sound clearly higher, by over 1.3 times the median pitch. This shows the
  // listed id chose the voice that spoke.
  EXPECT_GT(femalePitch, malePitch * 1.3);
}

struct MissingVoiceCase {
  const char* name;
  const char* id;
  const char* message;
};

class MissingVoiceTest : public test::SpeechServerFixture,
                         public ::testing::WithParamInterface<MissingVoiceCase> {};

TEST_P(MissingVoiceTest, FailsNamingWhatTheServerLacks) {
  try {
    // Must throw. Each row's message names the missing module or voice, or says that the id is not
    // a speech-dispatcher voice at all.
    ConnectSystemVoice(GetParam().id, 1.0);
    ADD_FAILURE() << "connected to " << GetParam().id;
  } catch (const SpeechError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingVoiceTest,
    ::testing::Values(
        MissingVoiceCase{"Module", "speech-dispatcher:festival",
                         "speech-dispatcher has no module \"festival\""},
        MissingVoiceCase{"Voice", "speech-dispatcher:flite/nobody",
                         "speech-dispatcher's module \"flite\" has no voice \"nobody\""},
        MissingVoiceCase{"VoiceOfAnotherModule", "speech-dispatcher:flite/English (America)",
                         "speech-dispatcher's module \"flite\" has no voice \"English (America)\""},
        MissingVoiceCase{"NotASystemVoice", "en-us", "\"en-us\" is not a speech-dispatcher voice"}),
    [](const auto& info) { return std::string(info.param.name); });

// No server: a socket where nothing listens, and no server command to start.
class NoSpeechServerTest : public ::testing::Test {
 protected:
  test::ScopedEnvironment address_{"SPEECHD_ADDRESS", "unix_socket:/nonexistent/speechd.sock"};
  // Fixture members are built before the test body runs, so both variables are in place when the
  // engine and the voice list read them.
  test::ScopedEnvironment noAutospawn_{"SPEECHD_CMD", test::kNoServerCommand};
};

TEST_F(NoSpeechServerTest, EveryEntryPointSaysTheServerCannotBeReached) {
  const std::string reason = "speech-dispatcher cannot be reached: ";
  try {
    SpeechDispatcherEngine engine("espeak-ng", "", 1.0);
    ADD_FAILURE() << "connected without a server";
  } catch (const SpeechError& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with(reason)) << error.what();
    // The message must name the socket that was tried, so the listener can see where the engine
    // looked.
    EXPECT_NE(std::string(error.what()).find("/nonexistent/speechd.sock"), std::string::npos)
        << error.what();
  }

  // The voice list reports the same reason instead of throwing, and lists no modules.
  const SystemVoiceList list = ListSystemVoices("en");
  EXPECT_TRUE(list.modules.empty());
  EXPECT_TRUE(list.unavailableReason.starts_with(reason)) << list.unavailableReason;
}

}  // namespace
}  // namespace tarnwell
