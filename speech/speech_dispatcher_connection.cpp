#include "speech_dispatcher_connection.h"

#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "speech_engine.h"

namespace tarnwell {
namespace {

using EventListener = SpeechDispatcherConnection::EventListener;

// libspeechd's callbacks carry no context of ours, only the client id that
// the server gave the connection; each open connection is found by it here.
struct Subscriber {
  int clientId;
  const EventListener* listener;
};
std::mutex g_subscribersMutex;
std::vector<Subscriber> g_subscribers;

void Dispatch(std::size_t messageId, std::size_t clientId, SpeechServerEvent event) {
  const std::lock_guard lock(g_subscribersMutex);
  for (const Subscriber& subscriber : g_subscribers) {
    if (static_cast<std::size_t>(subscriber.clientId) == clientId) {
      (*subscriber.listener)(messageId, event);
    }
  }
}
void OnBegin(std::size_t messageId, std::size_t clientId, SPDNotificationType) {
  Dispatch(messageId, clientId, SpeechServerEvent::kBegin);
}
void OnEnd(std::size_t messageId, std::size_t clientId, SPDNotificationType) {
  Dispatch(messageId, clientId, SpeechServerEvent::kEnd);
}
void OnCancel(std::size_t messageId, std::size_t clientId, SPDNotificationType) {
  Dispatch(messageId, clientId, SpeechServerEvent::kCancel);
}

// Writing to a server that has gone away raises SIGPIPE, which would end the
// whole program; the signal is held back on this thread for one libspeechd
// call and then discarded.
class HeldBackSigpipe {
 public:
  HeldBackSigpipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~HeldBackSigpipe() {
    sigset_t pending;
    sigpending(&pending);
    if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec noWait{};
      sigtimedwait(&pipe_, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  HeldBackSigpipe(const HeldBackSigpipe&) = delete;
  HeldBackSigpipe& operator=(const HeldBackSigpipe&) = delete;

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool wasPending_ = false;
};

// Every failure of the server becomes a SpeechError here, naming the server.
[[noreturn]] void Fail(const std::string& what) {
  throw SpeechError("speech-dispatcher " + what);
}

void Require(int status, const std::string& what) {
  if (status != 0) Fail("refused to " + what);
}

// libspeechd's reason without its "Error: " prefix and final blanks.
std::string Reason(char* error) {
  std::string reason = error != nullptr ? error : "no reason given";
  std::free(error);
  if (reason.starts_with("Error: ")) reason.erase(0, 7);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

}  // namespace

struct SpeechDispatcherConnection::Impl {
  EventListener listener;
  SPDConnection* connection = nullptr;
  int clientId = 0;

  void Unsubscribe() {
    const std::lock_guard lock(g_subscribersMutex);
    std::erase_if(g_subscribers, [this](const Subscriber& s) { return s.listener == &listener; });
  }
  void Close() {
    Unsubscribe();  // first: no callback may run into a closed connection
    if (connection == nullptr) return;
    const HeldBackSigpipe held;
    spd_close(connection);
    connection = nullptr;
  }
};

SpeechDispatcherConnection::SpeechDispatcherConnection(EventListener listener)
    : impl_(std::make_unique<Impl>()) {
  impl_->listener = std::move(listener);
  const HeldBackSigpipe held;
  char* error = nullptr;
  impl_->connection = spd_open2("tarnwell", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  if (impl_->connection == nullptr) Fail("cannot be reached: " + Reason(error));
  std::free(error);
  try {
    SPDConnection* c = impl_->connection;
    impl_->clientId = spd_get_client_id(c);
    if (impl_->clientId <= 0) Fail("did not tell this client its id");
    {
      const std::lock_guard lock(g_subscribersMutex);
      g_subscribers.push_back({impl_->clientId, &impl_->listener});
    }
    // The callbacks are in place before the server is asked for events.
    c->callback_begin = OnBegin;
    c->callback_end = OnEnd;
    c->callback_cancel = OnCancel;
    Require(spd_set_notification_on(c, SPD_BEGIN), "send begin events");
    Require(spd_set_notification_on(c, SPD_END), "send end events");
    Require(spd_set_notification_on(c, SPD_CANCEL), "send cancel events");
    Require(spd_set_data_mode(c, SPD_DATA_SSML), "take SSML");
    Require(spd_set_punctuation(c, SPD_PUNCT_NONE), "leave punctuation unspoken");
  } catch (...) {
    impl_->Close();
    throw;
  }
}

SpeechDispatcherConnection::~SpeechDispatcherConnection() {
  impl_->Close();
}

std::vector<std::string> SpeechDispatcherConnection::Modules() {
  const HeldBackSigpipe held;
  char** modules = spd_list_modules(impl_->connection);
  if (modules == nullptr) Fail("did not list its modules");
  std::vector<std::string> names;
  for (char** module = modules; *module != nullptr; ++module) names.emplace_back(*module);
  free_spd_modules(modules);
  return names;
}

std::vector<ServerVoice> SpeechDispatcherConnection::Voices(const std::string& module) {
  SelectModule(module);
  const HeldBackSigpipe held;
  SPDVoice** voices = spd_list_synthesis_voices(impl_->connection);
  if (voices == nullptr) Fail("did not list the voices of its module \"" + module + "\"");
  std::vector<ServerVoice> list;
  for (SPDVoice** voice = voices; *voice != nullptr; ++voice) {
    auto text = [](const char* field) { return std::string(field != nullptr ? field : ""); };
    list.push_back({text((*voice)->name), text((*voice)->language), text((*voice)->variant)});
  }
  free_spd_voices(voices);
  return list;
}

void SpeechDispatcherConnection::SelectModule(const std::string& module) {
  const HeldBackSigpipe held;
  Require(spd_set_output_module(impl_->connection, module.c_str()),
          "select its module \"" + module + "\"");
}

void SpeechDispatcherConnection::SetLanguage(const std::string& language) {
  const HeldBackSigpipe held;
  Require(spd_set_language(impl_->connection, language.c_str()),
          "set the language \"" + language + "\"");
}

void SpeechDispatcherConnection::SelectVoice(const std::string& voice) {
  const HeldBackSigpipe held;
  Require(spd_set_synthesis_voice(impl_->connection, voice.c_str()),
          "select the voice \"" + voice + "\"");
}

void SpeechDispatcherConnection::SetRate(int rate) {
  const HeldBackSigpipe held;
  Require(spd_set_voice_rate(impl_->connection, std::clamp(rate, -100, 100)), "set the rate");
}

std::size_t SpeechDispatcherConnection::Say(const std::string& ssml) {
  const HeldBackSigpipe held;
  const int messageId = spd_say(impl_->connection, SPD_MESSAGE, ssml.c_str());
  if (messageId < 0) Fail("did not take the sentence; the server may have stopped");
  return static_cast<std::size_t>(messageId);
}

void SpeechDispatcherConnection::Cancel() noexcept {
  const HeldBackSigpipe held;
  spd_cancel(impl_->connection);
}

}  // namespace tarnwell
