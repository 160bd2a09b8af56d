// One connection to a speech-dispatcher server: the only place that talks to
// libspeechd. Messages are SSML; the server's events for them arrive on
// libspeechd's own thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell {

enum class SpeechServerEvent { kBegin, kEnd, kCancel };

// How long a running server may take to answer one request (connecting
// included) before the connection is given up: far longer than a server that
// works takes, even a busy one, short enough for a listener to wait out once.
inline constexpr std::chrono::milliseconds kSpeechServerAnswerBound{10000};
// Listing a module's voices makes the module read every voice it has: some
// seconds for espeak-ng on a loaded machine, and the server answers no one
// meanwhile.
inline constexpr std::chrono::milliseconds kSpeechServerListingBound{30000};
// How long the client library may take to start a server that is not
// running: it loads its voice modules first.
inline constexpr std::chrono::milliseconds kSpeechServerStartBound{20000};

// One voice of a speech-dispatcher module, as the server lists it.
struct ServerVoice {
  std::string name;
  std::string language;  // "en", "en-US" ...; may be "none"
  std::string variant;   // may be "none"
};

// Tells one run of the server that libspeechd finds from another, without
// asking it anything: its socket's identity, which a restarted server makes
// anew. nullopt when no server listens there. A network address
// gives the address alone, which does not change with a restart.
std::optional<std::string> SpeechServerInstance();

class SpeechDispatcherConnection {
 public:
  // Called on libspeechd's thread for each begin, end and cancel of this
  // connection's messages. Must not call back into the connection.
  using EventListener = std::function<void(std::size_t messageId, SpeechServerEvent event)>;
  // Called once, on a thread of the connection's own, as soon as the
  // connection ends: the server went away, or a request went unanswered past
  // kSpeechServerAnswerBound. Must not call back into the connection.
  using LossListener = std::function<void()>;

  // Connects to the server that libspeechd finds (SPEECHD_ADDRESS, else the
  // user's own socket; a server that is not running is started the way
  // libspeechd starts it), in threaded mode, with SSML messages, no
  // punctuation read aloud and begin, end and cancel events going to
  // `listener`. A server that takes the connection but does not answer
  // within kSpeechServerAnswerBound (kSpeechServerStartBound while one is
  // started) is given up. Throws SpeechError naming speech-dispatcher, with
  // the reason, when no server answers.
  explicit SpeechDispatcherConnection(EventListener listener, LossListener onLoss = {});
  // Closes the connection; no event reaches either listener after it returns.
  ~SpeechDispatcherConnection();

  SpeechDispatcherConnection(const SpeechDispatcherConnection&) = delete;
  SpeechDispatcherConnection& operator=(const SpeechDispatcherConnection&) = delete;

  // Every request below fails at once on a connection that has ended, and
  // with a SpeechError saying so when the server does not answer within
  // kSpeechServerAnswerBound (Voices: kSpeechServerListingBound); the
  // connection has ended then.

  // The server's output modules. Throws SpeechError when it does not answer.
  std::vector<std::string> Modules();

  // Makes `module` this connection's output module and lists its voices.
  // Throws SpeechError when the server does not answer.
  std::vector<ServerVoice> Voices(const std::string& module);

  // Each sets one of this connection's own settings; throws SpeechError when
  // the server refuses it.
  void SelectModule(const std::string& module);
  void SetLanguage(const std::string& language);
  void SelectVoice(const std::string& voice);
  void SetRate(int rate);  // -100..100

  // Queues one SSML message at message priority (text priority would cancel
  // itself) and returns its id. Throws SpeechError when the server does not
  // take it.
  std::size_t Say(const std::string& ssml);

  // True once the connection has ended: the server closed it, or a request
  // went unanswered. Every request fails then; a new connection is needed.
  bool Ended() const;

  // Cancels this connection's own messages, never another client's. Safe to
  // call from any thread; a failure is ignored (the server is gone then).
  // Waits at most kSpeechServerAnswerBound.
  void Cancel() noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnwell
