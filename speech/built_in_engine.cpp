/*
 * Wraps the eSpeak NG and Flite engines around one shared output and forwards each call to
 * whichever engine speaking_ points at. The constructor picks Flite when it loads.
 * SetListenerChoices moves speaking_ to the engine of the chosen voice. Speak hands the held pause
 * and pronunciations to that engine just before it speaks.
 */
#include "speech/built_in_engine.h"

#include <exception>
#include <utility>

#include "speech/espeak_engine.h"
#include "speech/flite_engine.h"
#include "speech/listener_choices.h"

namespace tarnwell {
namespace {

// One sink written by two engines in turn; only one speaks at a time.
class SharedSink final : public AudioSink {
 public:
  // Each engine owns its own SharedSink, and the shared_ptr keeps the one real sink alive until
  // both engines are gone.
  explicit SharedSink(std::shared_ptr<AudioSink> output) : output_(std::move(output)) {}
  void Begin(int sampleRate) override { output_->Begin(sampleRate); }
  void Write(std::span<const std::int16_t> samples) override { output_->Write(samples); }
  void Drain() override { output_->Drain(); }
  void Abort() override { output_->Abort(); }
  void ClearAbort() override { output_->ClearAbort(); }

 private:
  std::shared_ptr<AudioSink> output_;
};

}  // namespace

bool IsFliteVoice(std::string_view voiceNameOrId) {
  return FindVoiceOption(FliteVoiceOptions(), voiceNameOrId) != nullptr;
}

BuiltInEngine::BuiltInEngine(std::unique_ptr<AudioSink> sink) {
  if (!sink) throw SpeechError("No audio sink to speak into");
  const std::shared_ptr<AudioSink> shared = std::move(sink);
  std::exception_ptr espeakError;
  try {
    espeak_ = std::make_unique<EspeakEngine>(std::make_unique<SharedSink>(shared));
    voices_ = espeak_->ListenerVoices();
  } catch (const SpeechError&) {
    espeakError = std::current_exception();
  }
  // Flite failing alone is tolerated; voices_ then holds eSpeak NG's voices only.
  try {
    flite_ = std::make_unique<FliteEngine>(std::make_unique<SharedSink>(shared));
    for (VoiceOption& voice : FliteVoiceOptions()) voices_.push_back(std::move(voice));
  } catch (const SpeechError&) {
    if (espeakError) std::rethrow_exception(espeakError);
  }
  // Flite speaks first when both load, matching the choice made for an empty voice id in
  // SetListenerChoices.
  speaking_ = flite_ ? static_cast<SpeechEngine*>(flite_.get()) : espeak_.get();
}

BuiltInEngine::~BuiltInEngine() = default;

std::uint32_t BuiltInEngine::Speak(std::string_view markupCp1252, std::uint32_t flags) {
  // std::exchange resets the pause and the words, so they reach only this utterance, whichever
  // engine speaks it.
  speaking_->SetPauseBeforeNext(std::exchange(pauseBeforeNextMs_, 0));
  speaking_->SetPronunciationsForNext(std::exchange(wordsForNext_, {}));
  speaking_->Speak(markupCp1252, flags);
  // The count is this engine's own, not the inner engine's.
  return ++streamNumber_;
}

void BuiltInEngine::SetListenerChoices(const ListenerChoices& choices) {
  if (!choices.voiceId.empty() && ParseVoiceSetting(choices.voiceId, voices_) != choices.voiceId) {
    throw SpeechError("No such voice: " + choices.voiceId);
  }
  // The book's own voice is Flite's answer to it, while Flite can be had.
  const bool flite = choices.voiceId.empty() ? flite_ != nullptr : IsFliteVoice(choices.voiceId);
  SpeechEngine* engine = flite ? static_cast<SpeechEngine*>(flite_.get()) : espeak_.get();
  // Applied before speaking_ moves, so a rejected choice leaves the current engine speaking.
  engine->SetListenerChoices(choices);
  speaking_ = engine;
}

void BuiltInEngine::Cancel() {
  if (espeak_) espeak_->Cancel();
  if (flite_) flite_->Cancel();
}

void BuiltInEngine::ClearCancel() {
  if (espeak_) espeak_->ClearCancel();
  if (flite_) flite_->ClearCancel();
}

EspeakEngine* BuiltInEngine::Espeak() const {
  return speaking_ == espeak_.get() ? espeak_.get() : nullptr;
}

}  // namespace tarnwell
