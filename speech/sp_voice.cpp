#include "sp_voice.h"

#include <atomic>
#include <future>
#include <string>

#include "espeak_engine.h"
#include "pulse_audio_sink.h"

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

std::uint32_t TSpVoice::Speak(std::string_view markupCp1252, std::uint32_t flags) {
  std::packaged_task<std::uint32_t()> speak(
      [this, markup = std::string(markupCp1252), flags] { return engine_->Speak(markup, flags); });
  std::future<std::uint32_t> result = speak.get_future();
  std::atomic<bool> finished{false};
  thread_.Post([&] {
    speak();  // keeps the engine's error in the future
    finished = true;
    wait_->Wake();
  });
  wait_->WaitUntil([&] { return finished.load(); });
  return result.get();
}

void TSpVoice::Cancel() {
  engine_->Cancel();
}

}  // namespace tarnwell
