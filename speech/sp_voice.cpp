#include "sp_voice.h"

#include "espeak_engine.h"
#include "pulse_audio_sink.h"

namespace tarnwell {

std::unique_ptr<SpeechEngine> ConnectSpeechEngine() {
  return std::make_unique<EspeakEngine>(std::make_unique<PulseAudioSink>());
}

TSpVoice::TSpVoice(std::unique_ptr<SpeechEngine> engine) : engine_(std::move(engine)) {
  if (!engine_) throw SpeechError("No speech engine to connect the voice to");
}

std::uint32_t TSpVoice::Speak(std::string_view markupCp1252, std::uint32_t flags) {
  return engine_->Speak(markupCp1252, flags);
}

std::vector<VoiceOption> TSpVoice::ListenerVoices() const {
  return engine_->ListenerVoices();
}

void TSpVoice::SetListenerChoices(const ListenerChoices& choices) {
  engine_->SetListenerChoices(choices);
}

}  // namespace tarnwell
