/*
 * Sends every engine call through one SpeakingThread, in the order it was posted. Speak and
 * UseEngine block the caller through `wait_` until their job ends; SpeakThen and the setters
 * return at once. Each utterance takes a number from `queued_`. Cancel records
 * `cancelledThrough_`, so queued numbers up to it are skipped, and it stops the engine only while
 * one utterance is being spoken.
 */
#include "speech/sp_voice.h"

#include <atomic>
#include <future>
#include <string>
#include <utility>

#include "speech/built_in_engine.h"
#include "speech/pulse_audio_sink.h"

namespace tarnwell {

std::unique_ptr<SpeechEngine> ConnectSpeechEngine() {
  return std::make_unique<BuiltInEngine>(std::make_unique<PulseAudioSink>());
}

TSpVoice::TSpVoice(std::unique_ptr<SpeechEngine> engine, std::unique_ptr<SpeechWait> wait)
    : engine_(std::move(engine)), wait_(std::move(wait)) {
  if (!engine_) throw SpeechError("No speech engine to connect the voice to");
  if (!wait_) wait_ = MakeBlockingSpeechWait();
}

TSpVoice::~TSpVoice() = default;

template <typename Work>
auto TSpVoice::OnSpeakingThread(Work work) {
  // The task keeps the result or the exception for `get`. The posted job may capture locals by
  // reference because the caller waits until `finished` is set.
  std::packaged_task<decltype(work())()> task(std::move(work));
  auto result = task.get_future();
  std::atomic<bool> finished{false};
  thread_.Post([&] {
    task();  // keeps the engine's error in the future
    finished = true;
    wait_->Wake();
  });
  wait_->WaitUntil([&] { return finished.load(); });
  return result.get();
}

std::uint32_t TSpVoice::Speak(std::string_view markupCp1252, std::uint32_t flags) {
  std::uint64_t number = 0;
  {
    const std::lock_guard lock(engineMutex_);
    // The number is taken on the caller's thread, so a Cancel made after this call covers it even
    // before the job runs.
    number = ++queued_;
  }
  // The lambda owns its own copy of the markup.
  return OnSpeakingThread([this, number, markup = std::string(markupCp1252), flags] {
    return SpeakQueued(number, markup, flags);
  });
}

void TSpVoice::SpeakThen(std::string_view markupCp1252, std::uint32_t flags, Spoken spoken) {
  std::uint64_t number = 0;
  {
    const std::lock_guard lock(engineMutex_);
    number = ++queued_;
  }
  thread_.Post(
      [this, number, markup = std::string(markupCp1252), flags, spoken = std::move(spoken)] {
        std::exception_ptr error;
        try {
          SpeakQueued(number, markup, flags);
        } catch (...) {
          error = std::current_exception();
        }
        // A cancelled utterance returns 0 without throwing, so `spoken` gets null.
        spoken(error);
      });
}

std::uint32_t TSpVoice::SpeakQueued(std::uint64_t number, const std::string& markup,
                                    std::uint32_t flags) {
  // The refused choices are thrown once, by the next utterance, and then cleared.
  if (choicesError_) std::rethrow_exception(std::exchange(choicesError_, nullptr));
  {
    // Under the lock a Cancel either comes before (and this one is not
    // spoken) or finds it in the engine: none is lost between the two.
    const std::lock_guard lock(engineMutex_);
    // Example: with three utterances queued, Cancel sets `cancelledThrough_` to 3, so numbers 1 to
    // 3 return 0 here and number 4 is spoken.
    if (number <= cancelledThrough_) return 0;
    if (std::exchange(engineCancelled_, false)) engine_->ClearCancel();
    speaking_ = number;
  }
  // Clearing `speaking_` on both return and throw keeps Cancel from reaching an idle engine.
  const auto done = [this] {
    const std::lock_guard lock(engineMutex_);
    speaking_ = 0;
  };
  try {
    const std::uint32_t stream = engine_->Speak(markup, flags);
    done();
    return stream;
  } catch (...) {
    done();
    throw;
  }
}

std::vector<VoiceOption> TSpVoice::ListenerVoices() const {
  const std::lock_guard lock(engineMutex_);
  return engine_->ListenerVoices();
}

void TSpVoice::UseEngine(const std::function<std::unique_ptr<SpeechEngine>()>& connect) {
  OnSpeakingThread([this, &connect] {
    // `connect` runs outside the lock, so Cancel and ListenerVoices do not wait for it; a throw
    // leaves the old engine in place.
    std::unique_ptr<SpeechEngine> engine = connect();
    if (!engine) throw SpeechError("No speech engine to connect the voice to");
    const std::lock_guard lock(engineMutex_);
    engine_ = std::move(engine);
    engineCancelled_ = false;
  });
}

void TSpVoice::SetListenerChoices(const ListenerChoices& choices) {
  // Queued ahead of the next utterance: the caller need not wait for the
  // sentence being spoken to end.
  thread_.Post([this, choices] {
    try {
      engine_->SetListenerChoices(choices);
    } catch (...) {
      // Kept for the next SpeakQueued to rethrow.
      choicesError_ = std::current_exception();
    }
  });
}

void TSpVoice::SetPauseBeforeNext(int milliseconds) {
  thread_.Post([this, milliseconds] { engine_->SetPauseBeforeNext(milliseconds); });
}

void TSpVoice::SetPronunciationsForNext(std::vector<WordPronunciation> words) {
  thread_.Post([this, words = std::move(words)]() mutable {
    engine_->SetPronunciationsForNext(std::move(words));
  });
}

void TSpVoice::Cancel() {
  const std::lock_guard lock(engineMutex_);
  cancelledThrough_ = queued_;
  if (speaking_ == 0) return;
  engine_->Cancel();
  // The next SpeakQueued clears the engine's cancel before speaking.
  engineCancelled_ = true;
}

}  // namespace tarnwell
