/*
 * Speaks utterances through one SpeechDispatcherConnection, a piece at a time, with the pauses
 * between pieces waited out here. Speak runs on the caller's thread and blocks on stateChanged_
 * after each piece until OnEvent, on libspeechd's thread, records that message's end or cancel in
 * finished_, or until OnConnectionLost or Cancel changes the shared state. Cancel only increments
 * cancelGeneration_; each Speak keeps the generation it started with, and every wait stops once
 * that has changed. connectionMutex_ guards the connection and is never held while waiting;
 * stateMutex_ guards what the other threads hand over.
 */
#include "speech/speech_dispatcher_engine.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "speech/reading_pauses.h"
#include "speech/ssml_mapping.h"
#include "speech/system_voices.h"

namespace tarnwell {
namespace {

// The one range for both the server rate and SpeakTimeout, so a factor outside it acts like its
// nearest bound in both.
constexpr double kSlowestRate = 0.5;
constexpr double kFastestRate = 3.0;

// The book is English: a module's default voice is asked for in English.
constexpr const char* kBookLanguage = "en";

// A module may load its voice before the first sound.
constexpr std::chrono::milliseconds kStartAllowance{5000};
// About half the pace of a slow voice at the normal rate.
constexpr double kSlowCharactersPerSecond = 7.0;

double ClampRate(double rateFactor) {
  // The negated comparison also catches NaN: 0.2 and NaN give 0.5, and 5 gives 3.0.
  if (!(rateFactor >= kSlowestRate)) return kSlowestRate;  // NaN too
  return std::min(rateFactor, kFastestRate);
}

std::string SpeakRoot(const std::string& ssml) {
  return "<speak>" + ssml + "</speak>";
}

// The silence elements at an utterance's edges are part of the pause before
// it or after it, which the reader has merged them into.
void DropEdgePauses(std::vector<SpeechPiece>& pieces) {
  // Only one leading empty piece goes; the last piece keeps its text and loses just its trailing
  // pause.
  if (!pieces.empty() && pieces.front().ssml.empty()) pieces.erase(pieces.begin());
  if (!pieces.empty()) pieces.back().pauseAfterMs = 0;
}

}  // namespace

int SpeechDispatcherRate(double rateFactor) {
  const double factor = ClampRate(rateFactor);
  // Below 1 the logarithm is scaled by halving, above it by tripling: 1.5 gives 100 × 0.405 /
  // 1.099 = 36.9, so 37; 0.75 gives -41.5, which lround rounds away from zero to -42.
  const double rate = factor >= 1 ? 100 * std::log(factor) / std::log(kFastestRate)
                                  : 100 * std::log(factor) / std::log(1 / kSlowestRate);
  return static_cast<int>(std::lround(rate));
}

std::chrono::milliseconds SpeakTimeout(std::size_t characters, double rateFactor) {
  // E.g. 140 characters at factor 1 take 140 / 7 = 20 s, so 25000 ms in all; at factor 2 they take
  // 10 s, so 15000 ms.
  const double seconds =
      static_cast<double>(characters) / (kSlowCharactersPerSecond * ClampRate(rateFactor));
  return kStartAllowance + std::chrono::milliseconds(std::lround(seconds * 1000));
}

SpeechDispatcherEngine::SpeechDispatcherEngine(std::string module, std::string voice,
                                               double rateFactor)
    : module_(std::move(module)), voice_(std::move(voice)), rateFactor_(ClampRate(rateFactor)) {
  // Connecting here makes a missing server, module or voice throw from the constructor rather than
  // from the first Speak.
  EnsureConnected();
}

SpeechDispatcherEngine::~SpeechDispatcherEngine() {
  Disconnect();
}

std::uint32_t SpeechDispatcherEngine::Speak(std::string_view markupCp1252, std::uint32_t flags) {
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(stateMutex_);
    // Taken before mapping and connecting, so a Cancel during either stops the utterance before
    // its first piece is sent.
    generation = cancelGeneration_;
  }
  std::vector<SpeechPiece> pieces =
      (flags & kSpeakIsXml) != 0
          ? MapMarkupToSpeechPieces(markupCp1252)
          : std::vector<SpeechPiece>{SpeechPiece{EscapeBookText(markupCp1252), 0}};
  DropEdgePauses(pieces);
  const int ratePercent = static_cast<int>(std::lround(rateFactor_ * 100));
  // The pause is taken and reset before connecting, so it serves this utterance alone, even when
  // connecting throws.
  const int pauseBefore = PauseAtRate(std::exchange(pauseBeforeNextMs_, 0), ratePercent);
  EnsureConnected();
  // A cancelled utterance still uses up a stream number; only a throw leaves it unchanged.
  if (pauseBefore > 0 && !WaitPause(pauseBefore, generation)) return ++streamNumber_;
  for (const SpeechPiece& piece : pieces) {
    // False means cancelled, by Cancel or by the server; the pauses after it are skipped too.
    if (!piece.ssml.empty() && !SpeakPiece(piece.ssml, generation)) break;
    const int pause = PauseAtRate(piece.pauseAfterMs, ratePercent);
    if (pause > 0 && !WaitPause(pause, generation)) break;
  }
  return ++streamNumber_;
}

void SpeechDispatcherEngine::SetListenerChoices(const ListenerChoices& choices) {
  const std::string ownId = FormatSystemVoiceId({module_, voice_});
  if (!choices.voiceId.empty() && choices.voiceId != ownId) {
    throw SpeechError("speech-dispatcher speaks in \"" + ownId + "\", not \"" + choices.voiceId +
                      "\"");
  }
  if (!IsValidRatePercent(choices.ratePercent)) {
    throw SpeechError("speech-dispatcher takes a rate from 50 to 300 %");
  }
  // Used for the pauses and timeouts of the next Speak; the server's own rate is changed at once
  // if connected.
  rateFactor_ = choices.ratePercent / 100.0;
  const std::lock_guard lock(connectionMutex_);
  if (connection_) connection_->SetRate(SpeechDispatcherRate(rateFactor_));
}

void SpeechDispatcherEngine::Cancel() {
  {
    const std::lock_guard lock(stateMutex_);
    ++cancelGeneration_;
  }
  stateChanged_.notify_all();
  // Never wait here for a connection being made or a piece being sent: the
  // speaking thread sees the new generation after either and cancels itself.
  const std::unique_lock lock(connectionMutex_, std::try_to_lock);
  // When the lock is busy, SpeakPiece's check after sending, or its generation check before
  // sending, does the cancel instead.
  if (lock.owns_lock() && connection_) connection_->Cancel();
}

bool SpeechDispatcherEngine::SpeakPiece(const std::string& ssml, std::uint64_t generation) {
  {
    const std::lock_guard lock(stateMutex_);
    // Checked before sending, so nothing reaches the server for an utterance already cancelled.
    if (cancelGeneration_ != generation) return false;
  }
  std::size_t messageId = 0;
  {
    const std::lock_guard lock(connectionMutex_);
    if (!connection_) throw SpeechError("speech-dispatcher is not connected");
    try {
      messageId = connection_->Say(SpeakRoot(ssml));
    } catch (const SpeechError&) {
      // A failed Say leaves the connection unusable; dropping it lets the next EnsureConnected
      // make a new one.
      connection_.reset();
      throw;
    }
  }
  // The size counts the bytes of the markup too, which only lengthens the wait.
  const auto timeout = SpeakTimeout(ssml.size(), rateFactor_);
  std::unique_lock lock(stateMutex_);
  const bool answered = stateChanged_.wait_for(lock, timeout, [&] {
    return finished_.contains(messageId) || cancelGeneration_ != generation || connectionLost_;
  });
  if (!answered) {
    lock.unlock();
    Disconnect();
    throw SpeechError("speech-dispatcher did not finish speaking within " +
                      std::to_string(timeout.count() / 1000) +
                      " seconds; the server may have stopped");
  }
  // Neither finished nor cancelled means connectionLost_ woke the wait.
  if (!finished_.contains(messageId) && cancelGeneration_ == generation) {
    lock.unlock();
    Disconnect();
    throw SpeechError(
        "speech-dispatcher closed the connection while speaking; the server may have ended");
  }
  // A cancel takes precedence over a finished event that came with it.
  if (cancelGeneration_ != generation) {
    lock.unlock();
    // A Cancel that came while the piece was being sent did not reach the server.
    const std::lock_guard connectionLock(connectionMutex_);
    if (connection_) connection_->Cancel();
    return false;
  }
  const SpeechServerEvent event = finished_[messageId];
  finished_.erase(messageId);
  // A cancel event from the server also returns false, so Speak stops there.
  return event == SpeechServerEvent::kEnd;
}

bool SpeechDispatcherEngine::WaitPause(int milliseconds, std::uint64_t generation) {
  std::unique_lock lock(stateMutex_);
  // wait_for returns true only when the predicate held, that is on a cancel, so the result is true
  // when the full pause passed.
  return !stateChanged_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [&] { return cancelGeneration_ != generation; });
}

void SpeechDispatcherEngine::EnsureConnected() {
  const std::lock_guard lock(connectionMutex_);
  if (connection_ && !connection_->Ended()) return;
  // A connection that ended is replaced: the server may be back by now.
  connection_.reset();
  {
    const std::lock_guard stateLock(stateMutex_);
    // Clearing under stateMutex_ keeps a late event from a lost server from being matched to a new
    // message of the same id.
    finished_.clear();  // message ids of a lost server mean nothing now
    connectionLost_ = false;
  }
  connection_ = Connect();
}

void SpeechDispatcherEngine::Disconnect() {
  const std::lock_guard lock(connectionMutex_);
  // Resetting closes the connection, after which no event from it reaches OnEvent or
  // OnConnectionLost.
  connection_.reset();
}

std::unique_ptr<SpeechDispatcherConnection> SpeechDispatcherEngine::Connect() {
  auto connection = std::make_unique<SpeechDispatcherConnection>(
      [this](std::size_t messageId, SpeechServerEvent event) { OnEvent(messageId, event); },
      [this] { OnConnectionLost(); });
  if (!module_.empty()) {
    // Checked first so a missing module gives its own error rather than the server's refusal.
    const std::vector<std::string> modules = connection->Modules();
    if (std::find(modules.begin(), modules.end(), module_) == modules.end()) {
      throw SpeechError("speech-dispatcher has no module \"" + module_ + "\"");
    }
    connection->SelectModule(module_);
  }
  // Set before the voice is chosen, so a module without an explicit voice picks its English one.
  connection->SetLanguage(kBookLanguage);
  if (!module_.empty() && !voice_.empty()) {
    const std::vector<ServerVoice> voices = connection->Voices(module_);
    if (std::none_of(voices.begin(), voices.end(),
                     [&](const ServerVoice& v) { return v.name == voice_; })) {
      throw SpeechError("speech-dispatcher's module \"" + module_ + "\" has no voice \"" + voice_ +
                        "\"");
    }
    connection->SelectVoice(voice_);
  }
  connection->SetRate(SpeechDispatcherRate(rateFactor_));
  return connection;
}

void SpeechDispatcherEngine::OnConnectionLost() {
  {
    const std::lock_guard lock(stateMutex_);
    connectionLost_ = true;
  }
  stateChanged_.notify_all();
}

void SpeechDispatcherEngine::OnEvent(std::size_t messageId, SpeechServerEvent event) {
  // Only an end or a cancel completes a message; a begin would wake SpeakPiece for nothing.
  if (event == SpeechServerEvent::kBegin) return;
  {
    const std::lock_guard lock(stateMutex_);
    // A repeated id overwrites the earlier event; SpeakPiece erases each entry it consumes.
    finished_[messageId] = event;
  }
  stateChanged_.notify_all();
}

}  // namespace tarnwell
