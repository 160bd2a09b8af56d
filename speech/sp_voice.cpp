#include "speech/sp_voice.h"

#include <atomic>
#include <future>
#include <string>
#include <utility>

#include "speech/espeak_engine.h"
#include "speech/pulse_audio_sink.h"

namespace tarnwell {

std::unique_ptr<SpeechEngine> ConnectSpeechEngine() {
  return std::make_unique<EspeakEngine>(std::make_unique<PulseAudioSink>());
}

TSpVoice::TSpVoice(std::unique_ptr<SpeechEngine> engine, std::unique_ptr<SpeechWait> wait)
    : engine_(std::move(engine)), wait_(std::move(wait)) {
  if (!engine_) throw SpeechError("No speech engine to connect the voice to");
  if (!wait_) wait_ = MakeBlockingSpeechWait();
}

TSpVoice::~TSpVoice() = default;

template <typename Work>
auto TSpVoice::OnSpeakingThread(Work work) {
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
  return OnSpeakingThread([this, markup = std::string(markupCp1252), flags] {
    if (choicesError_) std::rethrow_exception(std::exchange(choicesError_, nullptr));
    return engine_->Speak(markup, flags);
  });
}

std::vector<VoiceOption> TSpVoice::ListenerVoices() const {
  const std::lock_guard lock(engineMutex_);
  return engine_->ListenerVoices();
}

void TSpVoice::UseEngine(const std::function<std::unique_ptr<SpeechEngine>()>& connect) {
  OnSpeakingThread([this, &connect] {
    std::unique_ptr<SpeechEngine> engine = connect();
    if (!engine) throw SpeechError("No speech engine to connect the voice to");
    const std::lock_guard lock(engineMutex_);
    engine_ = std::move(engine);
  });
}

void TSpVoice::SetListenerChoices(const ListenerChoices& choices) {
  // Queued ahead of the next utterance: the caller need not wait for the
  // sentence being spoken to end.
  thread_.Post([this, choices] {
    try {
      engine_->SetListenerChoices(choices);
    } catch (...) {
      choicesError_ = std::current_exception();
    }
  });
}

void TSpVoice::SetPauseBeforeNext(int milliseconds) {
  thread_.Post([this, milliseconds] { engine_->SetPauseBeforeNext(milliseconds); });
}

void TSpVoice::Cancel() {
  const std::lock_guard lock(engineMutex_);
  engine_->Cancel();
}

}  // namespace tarnwell
