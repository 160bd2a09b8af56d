/*
 * Tests TSpVoice against fake engines. RecordingEngine logs each forwarded call as a string, so a
 * test can compare the exact order of calls with an expected list. CancellableEngine blocks inside
 * Speak until it is cancelled or released, which lets a test cancel an utterance in progress from
 * another thread. The last tests use the espeak engine for listener choices, and
 * ConnectSpeechEngine with no sound server.
 */
#include "speech/sp_voice.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "speech/espeak_engine.h"
#include "speech/memory_audio_sink.h"
#include "testing/private_sound_server.h"
#include "testing/scoped_environment.h"

namespace tarnwell {
namespace {

// Records what the voice forwards.
class RecordingEngine final : public SpeechEngine {
 public:
  explicit RecordingEngine(std::vector<std::string>& log) : log_(log) {}
  // Logs "flags:markup" and returns the log size plus 40, so the first call on an empty log
  // returns 41. A "fail" is logged before it throws.
  std::uint32_t Speak(std::string_view markup, std::uint32_t flags) override {
    log_.push_back(std::to_string(flags) + ":" + std::string(markup));
    if (markup == "fail") throw SpeechError("engine fault");
    return static_cast<std::uint32_t>(log_.size() + 40);
  }
  void SetPauseBeforeNext(int milliseconds) override {
    log_.push_back("pause " + std::to_string(milliseconds));
  }
  void SetPronunciationsForNext(std::vector<WordPronunciation> words) override {
    std::string entry = "words";
    for (const WordPronunciation& word : words) entry += " " + word.written + "=" + word.phonemes;
    log_.push_back(entry);
  }

 private:
  std::vector<std::string>& log_;
};

TEST(TSpVoiceTest, ForwardsEachUtteranceAndItsResult) {
  std::vector<std::string> log;
  TSpVoice voice(std::make_unique<RecordingEngine>(log));
  // The 8 in the expected log is how kSpeakIsXml arrives at the engine.
  EXPECT_EQ(voice.Speak("<VOICE>a</VOICE>", kSpeakIsXml), 41u);
  EXPECT_THROW(voice.Speak("fail", kSpeakIsXml), SpeechError);
  EXPECT_EQ(log, (std::vector<std::string>{"8:<VOICE>a</VOICE>", "8:fail"}));
}

// The pause and the book's words are for the next utterance, not the one
// being spoken when they are asked for.
TEST(TSpVoiceTest, PauseAndWordsReachTheEngineAheadOfTheUtteranceTheyAreFor) {
  std::vector<std::string> log;
  TSpVoice voice(std::make_unique<RecordingEngine>(log));
  voice.Speak("a", kSpeakIsXml);
  voice.SetPauseBeforeNext(470);
  voice.SetPronunciationsForNext({{"Quillon", "k'i:j0n", "x-sampa", 0}});
  voice.Speak("b", kSpeakIsXml);
  // The pause and the words were set after "a" had returned, yet they are logged ahead of "8:b",
  // the utterance they apply to.
  EXPECT_EQ(log, (std::vector<std::string>{"8:a", "pause 470", "words Quillon=k'i:j0n", "8:b"}));
}

// Speaks until cancelled (or released), and notes what it was told.
class CancellableEngine final : public SpeechEngine {
 public:
  // Marks speaking_ and notifies, which releases WaitUntilSpeaking. It then waits until a Cancel
  // or a Release and logs which one ended it.
  std::uint32_t Speak(std::string_view markup, std::uint32_t) override {
    std::unique_lock lock(mutex_);
    log.push_back(std::string(markup));
    speaking_ = true;
    changed_.notify_all();
    // The predicate also covers a Cancel that arrives before the wait begins, and spurious
    // wakeups.
    changed_.wait(lock, [this] { return cancelled_ || released_; });
    speaking_ = false;
    log.push_back(cancelled_ ? "cut short" : "done");
    return 1;
  }
  void SetPauseBeforeNext(int) override {}
  void Cancel() override {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }
  // Logs "cleared" so that a test can see where the voice clears a cancel relative to the next
  // utterance.
  void ClearCancel() override {
    const std::lock_guard lock(mutex_);
    cancelled_ = false;
    log.push_back("cleared");
  }
  void WaitUntilSpeaking() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return speaking_; });
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  // Not guarded by mutex_, so it is read only when no utterance is running.
  std::vector<std::string> log;  // read once the voice is idle

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool speaking_ = false;
  bool cancelled_ = false;
  bool released_ = false;
};

TEST(TSpVoiceTest, CancelStopsTheUtteranceSpokenAndThoseQueuedBeforeIt) {
  auto owned = std::make_unique<CancellableEngine>();
  CancellableEngine& engine = *owned;
  TSpVoice voice(std::move(owned));
  std::promise<void> secondDone;
  voice.SpeakThen("first", kSpeakIsXml, [](std::exception_ptr) {});
  voice.SpeakThen("second", kSpeakIsXml,
                  [&secondDone](std::exception_ptr) { secondDone.set_value(); });
  engine.WaitUntilSpeaking();
  voice.Cancel();
  // The callback for "second" still runs, though "second" never reaches the engine, as the log
  // shows.
  secondDone.get_future().wait();
  // The next one speaks: the engine is cleared before it, not after.
  engine.Release();
  EXPECT_EQ(voice.Speak("third", kSpeakIsXml), 1u);
  EXPECT_EQ(engine.log,
            (std::vector<std::string>{"first", "cut short", "cleared", "third", "done"}));
}

TEST(TSpVoiceTest, ACancelWithNothingSpokenLeavesTheNextUtteranceAlone) {
  std::vector<std::string> log;
  TSpVoice voice(std::make_unique<RecordingEngine>(log));
  // Cancelling with nothing queued must not affect the next Speak, which still returns 41 and is
  // the only entry in the log.
  voice.Cancel();
  EXPECT_EQ(voice.Speak("a", kSpeakIsXml), 41u);
  EXPECT_EQ(log, (std::vector<std::string>{"8:a"}));
}

TEST(TSpVoiceTest, RefusesToWorkWithoutAnEngine) {
  EXPECT_THROW(TSpVoice(nullptr), SpeechError);
}

TEST(TSpVoiceTest, AnEngineWithoutChoicesOffersNoneAndTakesOnlyTheDefaults) {
  std::vector<std::string> log;
  TSpVoice voice(std::make_unique<RecordingEngine>(log));
  EXPECT_TRUE(voice.ListenerVoices().empty());
  voice.SetListenerChoices({});
  EXPECT_NO_THROW(voice.Speak("a", kSpeakIsXml));
  // Refused choices are reported by the next utterance, which is not spoken.
  voice.SetListenerChoices({"", 200});
  EXPECT_THROW(voice.Speak("b", kSpeakIsXml), SpeechError);
  EXPECT_NO_THROW(voice.Speak("c", kSpeakIsXml));
  EXPECT_EQ(log, (std::vector<std::string>{"8:a", "8:c"}));
}

TEST(TSpVoiceTest, TheReadersEngineOffersAndTakesTheListenersChoices) {
  TSpVoice voice(std::make_unique<EspeakEngine>(std::make_unique<MemoryAudioSink>()));
  const std::vector<VoiceOption> voices = voice.ListenerVoices();
  ASSERT_FALSE(voices.empty());
  // Picks the last voice offered, at a rate of 250.
  voice.SetListenerChoices({voices.back().id, 250});
  EXPECT_NO_THROW(voice.Speak("<VOICE REQUIRED=\"Name=Microsoft Sam\">Hi.</VOICE>", kSpeakIsXml));
  voice.SetListenerChoices({"no-such-voice", 250});
  EXPECT_THROW(voice.Speak("<VOICE REQUIRED=\"Name=Microsoft Sam\">Hi.</VOICE>", kSpeakIsXml),
               SpeechError);
}

TEST(ConnectSpeechEngineTest, WithoutSoundServerConnectsButSpeakFailsClearly) {
  // PULSE_SERVER points at no server only for this scope. Construction succeeds, and the failure
  // appears on Speak with the device prefix.
  const test::ScopedEnvironment noServer("PULSE_SERVER", test::kNoSoundServer);
  TSpVoice voice(ConnectSpeechEngine());
  try {
    voice.Speak(R"(<VOICE REQUIRED="Name=Microsoft Sam">Hello.</VOICE>)", kSpeakIsXml);
    FAIL() << "spoke without a sound device";
  } catch (const SpeechError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Cannot initialize the audio device", 0), 0u)
        << error.what();
  }
}

}  // namespace
}  // namespace tarnwell
