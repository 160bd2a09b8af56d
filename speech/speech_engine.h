// The one interface through which the reader speaks: one utterance of markup at
// a time, returning only when it has been heard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reading/word_pronunciation.h"
#include "speech/listener_choices.h"
#include "speech/speech_error.h"

namespace tarnwell {

// Flag value the reader always passes: the text is markup.
inline constexpr std::uint32_t kSpeakIsXml = 8;

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // Speaks one utterance of markup in code page 1252 and blocks until it has
  // been heard. Returns the stream number. Throws SpeechError on failure.
  virtual std::uint32_t Speak(std::string_view markupCp1252, std::uint32_t flags) = 0;

  // The voices the listener may choose from. Fixed once the engine exists, so
  // any thread may ask. An engine that offers no choice returns none.
  virtual std::vector<VoiceOption> ListenerVoices() const { return {}; }

  // Speaks every later utterance at the chosen rate and, where the book asks
  // for its own voice, in the chosen voice (an empty id keeps the reader's own
  // mapping). Call it on the thread that calls Speak, between utterances.
  // Throws SpeechError for a rate outside 50..300 % or a voice id not spelt
  // exactly as ListenerVoices offers it; the choices in force then stay. An engine
  // that offers no choice accepts only the defaults.
  virtual void SetListenerChoices(const ListenerChoices& choices) {
    if (choices != ListenerChoices{})
      throw SpeechError("This speech engine offers no choice of voice or rate");
  }

  // Keeps `milliseconds` of silence, at the normal pace, before the next
  // utterance's first sound: the reader's pause between utterances (see
  // reading_pauses.h), which already holds any silence element at the facing
  // edges. The engine scales it with its rate as it scales silence elements,
  // and never adds its own silence at an utterance's edges, nor plays those
  // edge elements again. It holds for the next Speak only; without it an
  // utterance follows the one before with no pause. Call it on the thread
  // that calls Speak.
  virtual void SetPauseBeforeNext(int milliseconds) = 0;

  // The book's own pronunciations of words in the next utterance (what the
  // book's lexicons and phoneme spans give for the text it was read from).
  // An engine with a phoneme input of its own speaks each word it can convert
  // with those phonemes; a word it cannot, and every word on an engine
  // without one, is spoken as written. It holds for the next Speak only. Call
  // it on the thread that calls Speak.
  virtual void SetPronunciationsForNext(std::vector<WordPronunciation> words) {
    static_cast<void>(words);
  }

  // Stops the utterance being spoken, if the engine can: the Speak in
  // progress then returns early. Safe to call from any thread; engines that
  // cannot stop do nothing. An engine may stay cancelled, every later Speak
  // returning at once, until ClearCancel.
  virtual void Cancel() {}
  // Speaks again after Cancel. Call it on the thread that calls Speak,
  // between utterances.
  virtual void ClearCancel() {}
};

}  // namespace tarnwell
