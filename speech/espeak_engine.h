// The speech engine over eSpeak NG: maps the markup, synthesises in process
// and hands the audio to a sink through the reader's timeline, returning once
// the sink has played it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "speech/audio_sink.h"
#include "speech/speech_engine.h"
#include "speech/ssml_mapping.h"
#include "speech/timeline_sink.h"

namespace tarnwell {

// eSpeak NG keeps its state in globals: one engine may exist per process at a
// time, and it must be used from one thread. The library's data is loaded by
// the first engine and stays loaded until the process ends.
class EspeakEngine final : public SpeechEngine {
 public:
  // Loads eSpeak NG and its default voice; speech goes to `sink`. Throws
  // SpeechError with eSpeak NG's description when its data cannot be loaded,
  // and when another EspeakEngine exists.
  explicit EspeakEngine(std::unique_ptr<AudioSink> sink);
  ~EspeakEngine() override;

  EspeakEngine(const EspeakEngine&) = delete;
  EspeakEngine& operator=(const EspeakEngine&) = delete;

  // Speaks one utterance: markup when `flags` has kSpeakIsXml, plain text
  // otherwise, after the pause asked for and without eSpeak NG's own silence
  // at its edges (see TimelineSink). Blocks until the sink has played it. Returns the stream number
  // (1, 2, ...). Throws SpeechError with the engine's or the sink's message.
  std::uint32_t Speak(std::string_view markupCp1252, std::uint32_t flags) override;

  // The installed English voices and their numbered variants, read when the
  // engine was created and never changed: any thread may ask.
  std::vector<VoiceOption> ListenerVoices() const override { return voices_; }

  // Applies the rate at once (eSpeak NG's word rate, its pauses and the
  // silence elements all follow it; 1.0x is the voice's normal pace, see
  // NormalPacePercent) and the voice from the next utterance.
  // Throws SpeechError as SpeechEngine says.
  void SetListenerChoices(const ListenerChoices& choices) override;

  // See SpeechEngine; scaled with the rate in force when the utterance is spoken.
  void SetPauseBeforeNext(int milliseconds) override { pauseBeforeNextMs_ = milliseconds; }

  // Speaks each word whose IPA or X-SAMPA converts to eSpeak NG's phoneme
  // names (EspeakPhonemes) with those phonemes.
  void SetPronunciationsForNext(std::vector<WordPronunciation> words) override;

  // Stops the synthesis and silences the sink at once (see AudioSink::Abort);
  // Speak returns without an error, and later ones return at once without a
  // sound, until ClearCancel. Safe from any thread.
  void Cancel() override;
  void ClearCancel() override;

  // Samples per second of the synthesised audio.
  int SampleRate() const { return sampleRate_; }

  // The eSpeak NG voice selected for the last utterance (before the first,
  // the default voice), as eSpeak NG reports it: "gmw/en-US+f3".
  const std::string& LastVoiceIdentifier() const { return lastVoiceIdentifier_; }

  // When on, each Speak records the phonemes eSpeak NG chose (its ASCII
  // phoneme names, words separated by blanks, one line per clause) for
  // LastPhonemes.
  void SetPhonemeTracing(bool enabled) { tracePhonemes_ = enabled; }
  const std::string& LastPhonemes() const { return lastPhonemes_; }

 private:
  void SelectVoice(const std::string& voice);
  // Sets eSpeak NG's word rate for the listener's rate and the pace of the
  // voice in use.
  void ApplyRate();
  void Synthesize(const std::string& ssml);

  std::unique_ptr<TimelineSink> sink_;
  std::atomic<bool> cancelled_{false};
  int sampleRate_ = 0;
  std::string currentVoice_;
  std::string lastVoiceIdentifier_;
  std::vector<VoiceOption> voices_;
  ListenerChoices choices_;
  int appliedWordsPerMinute_ = 0;
  std::uint32_t streamNumber_ = 0;
  int pauseBeforeNextMs_ = 0;
  std::vector<BookWordPhonemes> bookWordsForNext_;
  bool tracePhonemes_ = false;
  std::string lastPhonemes_;
};

}  // namespace tarnwell
