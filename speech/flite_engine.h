// The speech engine over Flite: maps the markup, synthesises in process with
// Flite's voices and streams the audio to a sink as it is made, returning once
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
#include "speech/timeline_sink.h"

namespace tarnwell {

// Every Flite voice id begins with this.
inline constexpr std::string_view kFliteVoicePrefix = "flite:";
// The reader's own voice: the one a listener who never chose a voice hears
// when the book asks for its usual voice, or for none we know.
inline constexpr std::string_view kDefaultFliteVoice = "flite:rms";

// The Flite voices the reader offers, by id and readable name, without
// loading any of them. Never fails.
std::vector<VoiceOption> FliteVoiceOptions();

// Flite's voices are loaded once per process, on first use, and stay loaded.
// Engines may exist side by side; their utterances are synthesised one at a
// time, because Flite keeps shared state.
class FliteEngine final : public SpeechEngine {
 public:
  // Speech goes to `sink` through the reader's timeline (see TimelineSink), in
  // the default voice at the normal rate. Throws SpeechError when the sink is
  // missing.
  explicit FliteEngine(std::unique_ptr<AudioSink> sink);
  ~FliteEngine() override;

  FliteEngine(const FliteEngine&) = delete;
  FliteEngine& operator=(const FliteEngine&) = delete;

  // Speaks one utterance: markup when `flags` has kSpeakIsXml, plain text
  // otherwise. Silence elements are exact pauses between phrases, emphasis is
  // raised, louder and slower, a part-of-speech hint picks the reading from
  // Flite's lexicon, and a respelling is read as the word it respelled. The
  // book's voice request is answered by the listener's voice. Blocks until the
  // sink has played it, streaming each phrase as Flite makes it. Returns the
  // stream number (1, 2, ...). Throws SpeechError with the sink's message.
  std::uint32_t Speak(std::string_view markupCp1252, std::uint32_t flags) override;

  std::vector<VoiceOption> ListenerVoices() const override { return FliteVoiceOptions(); }

  // Applies the rate and the voice from the next utterance. With no voice
  // chosen each utterance answers the book's request (FliteVoiceForName), in
  // the default voice when the request names none we know. Throws
  // SpeechError as SpeechEngine says.
  void SetListenerChoices(const ListenerChoices& choices) override;

  // See SpeechEngine; scaled with the rate in force when the utterance is spoken.
  void SetPauseBeforeNext(int milliseconds) override { pauseBeforeNextMs_ = milliseconds; }

  // Ends the utterance being spoken after the chunk in hand and silences the
  // sink at once (see AudioSink::Abort); Speak returns without an error, and
  // later ones return at once without a sound, until ClearCancel. Any thread.
  void Cancel() override;
  void ClearCancel() override;

  // When on, each Speak records the phones Flite spoke (its own phone names,
  // blank-separated, phrases separated by " | ", pauses left out) for
  // LastPhones.
  void SetPhoneTracing(bool enabled) { tracePhones_ = enabled; }
  const std::string& LastPhones() const { return lastPhones_; }

  // Samples per second of every Flite voice offered.
  static constexpr int kSampleRate = 16000;

 private:
  void SpeakPhrases(std::string_view markupCp1252, std::uint32_t flags);

  std::unique_ptr<TimelineSink> sink_;
  std::size_t voiceIndex_ = 0;
  bool booksOwnVoice_ = true;
  int pauseBeforeNextMs_ = 0;
  int ratePercent_ = kNormalRatePercent;
  std::atomic<bool> cancelled_{false};
  std::uint32_t streamNumber_ = 0;
  bool tracePhones_ = false;
  std::string lastPhones_;
};

}  // namespace tarnwell
