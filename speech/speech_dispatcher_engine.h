// The speech engine over a speech-dispatcher server: the desktop's own voices,
// with the reader's pauses kept on every module and a Speak that returns only
// once the server reports the sentence spoken.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "speech/speech_dispatcher_connection.h"
#include "speech/speech_engine.h"

namespace tarnwell {

// The speech-dispatcher rate (-100..100) for the reader's rate, a factor of
// the normal pace clamped to 0.5..3.0. The scale is logarithmic, so that
// doubling and halving are equal steps: 0.5 gives -100, 1 gives 0, 2 gives
// 63 and 3 gives 100. With the espeak-ng module's own mapping of rates to
// words per minute this keeps the factor to within a few per cent.
int SpeechDispatcherRate(double rateFactor);

// How long Speak waits for the server to finish one message of `characters`
// characters at `rateFactor` before it gives up on the server: time for a
// module to start plus twice as long as a slow voice would take.
std::chrono::milliseconds SpeakTimeout(std::size_t characters, double rateFactor);

class SpeechDispatcherEngine final : public SpeechEngine {
 public:
  // Connects (see SpeechDispatcherConnection) and selects `module` (an empty
  // one keeps the server's default module) and, when `voice` is not empty,
  // that voice of it; otherwise the module's own voice for English. `rateFactor` is the reader's
  // rate (see SpeechDispatcherRate). Throws SpeechError naming speech-dispatcher when no server
  // answers, or when it has no such module or the module no such voice.
  SpeechDispatcherEngine(std::string module, std::string voice, double rateFactor);
  ~SpeechDispatcherEngine() override;

  SpeechDispatcherEngine(const SpeechDispatcherEngine&) = delete;
  SpeechDispatcherEngine& operator=(const SpeechDispatcherEngine&) = delete;

  // Speaks one utterance (markup when `flags` has kSpeakIsXml) and blocks
  // until the server has reported its end. The utterance goes as pieces split
  // at its silence elements; between them this thread waits the pause itself,
  // since many modules drop SSML breaks, and so it waits the pause asked for
  // before the first piece. Pauses last 1/rate of their length; those at the
  // utterance's edges are left to the pause before it (see SpeechEngine).
  // Connects again first when the connection was lost. Returns early, without
  // error, when Cancel is called meanwhile or the server cancels the message.
  // Throws SpeechError naming speech-dispatcher when the server cannot be
  // reached, does not take a piece, closes the connection while a piece is
  // spoken (noticed as soon as the socket closes), or does not finish one
  // within SpeakTimeout (the connection is then dropped, and the next Speak
  // connects again).
  std::uint32_t Speak(std::string_view markupCp1252, std::uint32_t flags) override;

  // See SpeechEngine: waited before the next utterance, at the rate then in force.
  void SetPauseBeforeNext(int milliseconds) override { pauseBeforeNextMs_ = milliseconds; }

  // Stops this engine's speech: the message being spoken is cancelled on the
  // server (only ours; another client's speech goes on) and the Speak in
  // progress returns. Safe to call from any thread; it waits only for the
  // server's answer to the cancel, never for a connection being made.
  void Cancel() override;

  // Takes the listener's rate from the next utterance on. The voice is the
  // one this engine was made for: `choices.voiceId` must be empty or its own
  // id (see system_voices.h). Throws SpeechError for anything else or a rate
  // outside 50..300 %; the rate in force then stays. Call it on the thread
  // that calls Speak.
  void SetListenerChoices(const ListenerChoices& choices) override;

 private:
  // Both return false when the utterance was cancelled meanwhile.
  bool SpeakPiece(const std::string& ssml, std::uint64_t generation);
  bool WaitPause(int milliseconds, std::uint64_t generation);
  void EnsureConnected();
  void Disconnect();
  std::unique_ptr<SpeechDispatcherConnection> Connect();
  void OnEvent(std::size_t messageId, SpeechServerEvent event);
  void OnConnectionLost();

  const std::string module_;
  const std::string voice_;
  double rateFactor_;
  std::uint32_t streamNumber_ = 0;
  int pauseBeforeNextMs_ = 0;

  // Held while the connection is used or replaced, never while waiting.
  std::mutex connectionMutex_;
  std::unique_ptr<SpeechDispatcherConnection> connection_;

  // What the server's thread hands over: the messages that ended or were
  // cancelled, and how many times Cancel was called.
  std::mutex stateMutex_;
  std::condition_variable stateChanged_;
  std::map<std::size_t, SpeechServerEvent> finished_;
  std::uint64_t cancelGeneration_ = 0;
  bool connectionLost_ = false;  // the connection's socket has closed
};

}  // namespace tarnwell
