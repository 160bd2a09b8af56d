// The reader's own voices, eSpeak NG's and Flite's, behind one engine: the one
// place that turns the listener's voice into the engine that speaks it, for
// the window, tarnwell-pipeline and the export alike.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "speech/audio_sink.h"
#include "speech/speech_engine.h"

namespace tarnwell {

class EspeakEngine;
class FliteEngine;

// True when `voiceNameOrId` names a Flite voice (id or readable name, ASCII
// case ignored).
bool IsFliteVoice(std::string_view voiceNameOrId);

// Speaks each utterance with the engine of the listener's voice. A listener
// who chose none hears the book's own voice as Flite answers it (see
// FliteEngine::SetListenerChoices): Flite's rms for the book's usual request.
// The engines take turns at one sink.
class BuiltInEngine final : public SpeechEngine {
 public:
  // Loads both engines; the reader speaks with whichever can be had. Throws
  // SpeechError, with eSpeak NG's message, when neither can, and when the
  // sink is missing.
  explicit BuiltInEngine(std::unique_ptr<AudioSink> sink);
  ~BuiltInEngine() override;

  BuiltInEngine(const BuiltInEngine&) = delete;
  BuiltInEngine& operator=(const BuiltInEngine&) = delete;

  std::uint32_t Speak(std::string_view markupCp1252, std::uint32_t flags) override;

  // eSpeak NG's English voices, then Flite's; fixed once the engine exists.
  std::vector<VoiceOption> ListenerVoices() const override { return voices_; }

  // The voice's engine speaks from the next utterance, with the choices
  // applied. Throws SpeechError as SpeechEngine says.
  void SetListenerChoices(const ListenerChoices& choices) override;

  void SetPauseBeforeNext(int milliseconds) override { pauseBeforeNextMs_ = milliseconds; }
  void SetPronunciationsForNext(std::vector<WordPronunciation> words) override {
    wordsForNext_ = std::move(words);
  }

  // Cancels both engines, so that the next choice of voice cannot escape it.
  void Cancel() override;
  void ClearCancel() override;

  // The engine that speaks the next utterance: eSpeak NG's, or nullptr when
  // Flite's does. For eSpeak NG's phoneme trace.
  EspeakEngine* Espeak() const;

 private:
  std::unique_ptr<EspeakEngine> espeak_;  // null when eSpeak NG cannot be had
  std::unique_ptr<FliteEngine> flite_;    // null when Flite cannot be had
  SpeechEngine* speaking_ = nullptr;
  std::vector<VoiceOption> voices_;
  int pauseBeforeNextMs_ = 0;
  std::vector<WordPronunciation> wordsForNext_;
  std::uint32_t streamNumber_ = 0;
};

}  // namespace tarnwell
