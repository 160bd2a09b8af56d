// The window's voice component: owns the speech engine for the whole run and
// speaks on a thread of its own.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "speech/speaking_thread.h"
#include "speech/speech_engine.h"
#include "speech/speech_wait.h"

namespace tarnwell {

// Connects the reader's own engine: its built-in voices (BuiltInEngine)
// speaking on the sound device. Throws SpeechError when neither eSpeak NG nor
// Flite can be had (the reader then ends
// with exit code 1 before its window opens). A missing sound device is not
// an error here; it makes each Speak fail instead.
std::unique_ptr<SpeechEngine> ConnectSpeechEngine();

class TSpVoice {
 public:
  // Takes the engine to speak through; `wait` decides what the caller's
  // thread does while an utterance is spoken (by default it blocks). Throws
  // SpeechError when the engine is null.
  explicit TSpVoice(std::unique_ptr<SpeechEngine> engine,
                    std::unique_ptr<SpeechWait> wait = MakeBlockingSpeechWait());
  ~TSpVoice();

  TSpVoice(const TSpVoice&) = delete;
  TSpVoice& operator=(const TSpVoice&) = delete;

  // Speaks one utterance (flags: kSpeakIsXml for markup) on the speaking
  // thread and returns when it has been heard, having waited through `wait`.
  // Returns the stream number, 0 when Cancel stopped it before it began.
  // Throws the engine's SpeechError.
  std::uint32_t Speak(std::string_view markupCp1252, std::uint32_t flags);

  // What SpeakThen calls once the utterance is over: with the engine's error,
  // else null. It runs on the speaking thread.
  using Spoken = std::function<void(std::exception_ptr)>;
  // Queues one utterance, as Speak does, and returns at once; `spoken` is
  // called when it has been heard, or cut short by Cancel.
  void SpeakThen(std::string_view markupCp1252, std::uint32_t flags, Spoken spoken);

  // The engine's voices; see SpeechEngine.
  std::vector<VoiceOption> ListenerVoices() const;
  // Applies the listener's choices from the next utterance on, on the
  // speaking thread (see SpeechEngine), and returns at once. When the engine
  // refuses them, the next Speak throws its SpeechError.
  void SetListenerChoices(const ListenerChoices& choices);

  // Keeps this pause, at the normal pace, before the next utterance (see
  // SpeechEngine::SetPauseBeforeNext); queued on the speaking thread ahead of
  // the next Speak, so it returns at once.
  void SetPauseBeforeNext(int milliseconds);
  // The book's own pronunciations for the next utterance (see
  // SpeechEngine::SetPronunciationsForNext); queued as the pause is.
  void SetPronunciationsForNext(std::vector<WordPronunciation> words);

  // Makes the engine that `connect` returns speak from now on; `connect` runs
  // on the speaking thread, between utterances. Returns once it has. When
  // `connect` throws, the engine in use stays and its error is thrown here.
  void UseEngine(const std::function<std::unique_ptr<SpeechEngine>()>& connect);

  // Stops the utterance being spoken and every one queued before this call,
  // as far as the engine can (see SpeechEngine::Cancel): the Speak waiting
  // for it returns early, without an error. Utterances queued afterwards are
  // spoken. Safe from any thread, also while Speak waits.
  void Cancel();

 private:
  // Runs `work` on the speaking thread and returns its result (or throws its
  // error) once it is done, having waited through `wait_`.
  template <typename Work>
  auto OnSpeakingThread(Work work);
  // The work of one utterance on the speaking thread: 0 when cancelled
  // before it began.
  std::uint32_t SpeakQueued(std::uint64_t number, const std::string& markup, std::uint32_t flags);

  std::unique_ptr<SpeechEngine> engine_;
  // Held where the engine is replaced or cancelled, and where another thread
  // reaches it; it also guards the four counts below.
  mutable std::mutex engineMutex_;
  std::uint64_t queued_ = 0;            // utterances queued so far
  std::uint64_t cancelledThrough_ = 0;  // the last one a Cancel stopped
  std::uint64_t speaking_ = 0;          // the one in the engine, 0 when none
  bool engineCancelled_ = false;        // Cancel reached the engine since it last spoke
  std::unique_ptr<SpeechWait> wait_;
  std::exception_ptr choicesError_;  // touched on the speaking thread only
  SpeakingThread thread_;            // last: ends before the engine and the wait go
};

}  // namespace tarnwell
