// One connection to a speech-dispatcher server: the only place that talks to
// libspeechd. Messages are SSML; the server's events for them arrive on
// libspeechd's own thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwell {

enum class SpeechServerEvent { kBegin, kEnd, kCancel };

// One voice of a speech-dispatcher module, as the server lists it.
struct ServerVoice {
  std::string name;
  std::string language;  // "en", "en-US" ...; may be "none"
  std::string variant;   // may be "none"
};

class SpeechDispatcherConnection {
 public:
  // Called on libspeechd's thread for each begin, end and cancel of this
  // connection's messages. Must not call back into the connection.
  using EventListener = std::function<void(std::size_t messageId, SpeechServerEvent event)>;

  // Connects to the server that libspeechd finds (SPEECHD_ADDRESS, else the
  // user's own socket; a server that is not running is started the way
  // libspeechd starts it), in threaded mode, with SSML messages, no
  // punctuation read aloud and begin, end and cancel events going to
  // `listener`. Throws SpeechError naming speech-dispatcher, with libspeechd's
  // reason, when no server answers.
  explicit SpeechDispatcherConnection(EventListener listener);
  // Closes the connection; no event reaches the listener after it returns.
  ~SpeechDispatcherConnection();

  SpeechDispatcherConnection(const SpeechDispatcherConnection&) = delete;
  SpeechDispatcherConnection& operator=(const SpeechDispatcherConnection&) = delete;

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

  // Cancels this connection's own messages, never another client's. Safe to
  // call from any thread; a failure is ignored (the server is gone then).
  void Cancel() noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnwell
