#include "speech/speech_dispatcher_connection.h"

#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "speech/socket_watch.h"
#include "speech/speech_engine.h"
#include "speech/speech_server_probe.h"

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

// libspeechd's reason without its "Error: " prefix and final blanks.
std::string Reason(char* error) {
  std::string reason = error != nullptr ? error : "no reason given";
  std::free(error);
  if (reason.starts_with("Error: ")) reason.erase(0, 7);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

std::string Seconds(std::chrono::milliseconds bound) {
  return std::to_string(bound.count() / 1000) + " seconds";
}

[[noreturn]] void FailUnreachable(const std::string& reason) {
  Fail("cannot be reached: " + reason);
}

using AddressPointer = std::unique_ptr<SPDConnectionAddress, void (*)(SPDConnectionAddress*)>;

// The address libspeechd would connect to, found the way it finds it.
AddressPointer DefaultAddress() {
  char* error = nullptr;
  AddressPointer address(spd_get_default_address(&error), SPDConnectionAddress__free);
  if (!address) FailUnreachable(Reason(error));
  std::free(error);
  return address;
}

SpeechServerAddress ProbeAddress(const SPDConnectionAddress& address) {
  if (address.method == SPD_METHOD_UNIX_SOCKET) {
    return {address.unix_socket_name != nullptr ? address.unix_socket_name : "", "", 0};
  }
  return {"", address.inet_socket_host != nullptr ? address.inet_socket_host : "",
          address.inet_socket_port};
}

// Something listens on the socket: a crashed server leaves its socket file
// behind, which refuses connections. A connection is taken even by a server
// that answers nothing, and closed at once; no request is sent.
bool Listens(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof(address.sun_path)) return true;  // libspeechd's to judge
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  const bool refused =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 &&
      (errno == ECONNREFUSED || errno == ENOENT);
  ::close(fd);
  return !refused;
}

}  // namespace

std::optional<std::string> SpeechServerInstance() {
  char* error = nullptr;
  const AddressPointer address(spd_get_default_address(&error), SPDConnectionAddress__free);
  std::free(error);
  if (!address) return std::nullopt;
  const SpeechServerAddress where = ProbeAddress(*address);
  if (where.unixSocket.empty()) return where.host + ":" + std::to_string(where.port);
  struct stat file {};
  if (::stat(where.unixSocket.c_str(), &file) != 0 || !Listens(where.unixSocket)) {
    return std::nullopt;
  }
  return where.unixSocket + ":" + std::to_string(file.st_dev) + ":" + std::to_string(file.st_ino) +
         ":" + std::to_string(file.st_mtim.tv_sec) + "." + std::to_string(file.st_mtim.tv_nsec);
}

namespace {

// What spd_open2 left for whoever waits for it.
struct PendingOpen {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool abandoned = false;  // the caller gave up waiting
  SPDConnection* connection = nullptr;
  std::string error;
};

// spd_open2 on a thread of its own: it has no time limit, and a server that
// stops answering after the probe, or one being started that never comes up,
// would hold the caller for ever. A connection that arrives once the caller
// has given up is closed by that thread.
SPDConnection* OpenWithin(AddressPointer address, std::chrono::milliseconds bound) {
  auto pending = std::make_shared<PendingOpen>();
  std::shared_ptr<SPDConnectionAddress> shared(address.release(), SPDConnectionAddress__free);
  try {
    std::thread([pending, shared] {
      // Held back for the thread's whole life; libspeechd's own event thread
      // inherits it.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      char* error = nullptr;
      SPDConnection* connection =
          spd_open2("tarnwell", "main", nullptr, SPD_MODE_THREADED, shared.get(), 1, &error);
      std::unique_lock lock(pending->mutex);
      if (pending->abandoned) {
        lock.unlock();
        std::free(error);
        if (connection != nullptr) spd_close(connection);
        return;
      }
      pending->connection = connection;
      if (connection == nullptr) {
        pending->error = Reason(error);
      } else {
        std::free(error);
      }
      pending->done = true;
      pending->finished.notify_all();
    }).detach();
  } catch (const std::system_error& error) {
    FailUnreachable(error.what());
  }
  std::unique_lock lock(pending->mutex);
  if (!pending->finished.wait_for(lock, bound, [&] { return pending->done; })) {
    pending->abandoned = true;
    FailUnreachable("it did not answer within " + Seconds(bound) +
                    "; the server may be stopped or still starting");
  }
  if (pending->connection == nullptr) FailUnreachable(pending->error);
  return pending->connection;
}

// Connects the way libspeechd does, but never waits longer than the bounds:
// a server that takes connections but does not answer is found out first.
SPDConnection* Open() {
  AddressPointer address = DefaultAddress();
  std::chrono::milliseconds bound = kSpeechServerAnswerBound;
  switch (ProbeSpeechServer(ProbeAddress(*address), kSpeechServerAnswerBound)) {
    case ProbeResult::kAnswers:
      break;
    case ProbeResult::kNotListening:
      bound = kSpeechServerStartBound;  // libspeechd starts one, or says why not
      break;
    case ProbeResult::kSilent:
      FailUnreachable("it did not answer within " + Seconds(kSpeechServerAnswerBound) +
                      "; the server may be stopped");
    case ProbeResult::kClosed:
      FailUnreachable("it closed the connection without an answer");
  }
  return OpenWithin(std::move(address), bound);
}

}  // namespace

struct SpeechDispatcherConnection::Impl {
  EventListener listener;
  LossListener onLoss;
  SPDConnection* connection = nullptr;
  std::unique_ptr<SocketWatch> watch;
  std::atomic<bool> closing = false;
  int clientId = 0;

  void Unsubscribe() {
    const std::lock_guard lock(g_subscribersMutex);
    std::erase_if(g_subscribers, [this](const Subscriber& s) { return s.listener == &listener; });
  }
  void Close() {
    Unsubscribe();  // first: no callback may run into a closed connection
    closing = true;
    if (connection != nullptr) {
      // The watch stays until libspeechd has let go: a request still blocked
      // on the socket keeps its deadline.
      const HeldBackSigpipe held;
      spd_close(connection);
      connection = nullptr;
    }
    watch.reset();
  }
  void ConnectionEnded() {
    if (!closing && onLoss) onLoss();
  }
};

namespace {

// One request to the server: it fails at once on a connection that has
// ended, holds SIGPIPE back, and lets the watch cut the socket when no answer
// comes in time, so that libspeechd's wait for it ends.
class Request {
 public:
  explicit Request(SocketWatch& watch, std::chrono::milliseconds bound = kSpeechServerAnswerBound)
      : watch_(watch), bound_(bound), bounded_(watch, bound) {
    if (watch_.HungUp()) Ended();
  }

  // The most telling reason for a failed request: no answer in time, the
  // server gone, or else `what` it refused.
  [[noreturn]] void Failed(const std::string& what) const {
    if (bounded_.Expired()) {
      Fail("did not answer within " + Seconds(bound_) + "; the server may have stopped");
    }
    if (watch_.HungUp()) Ended();
    Fail(what);
  }

  void Require(int status, const std::string& what) const {
    if (status != 0) Failed("refused to " + what);
  }

 private:
  [[noreturn]] static void Ended() { Fail("closed the connection; the server may have ended"); }

  const HeldBackSigpipe held_;
  SocketWatch& watch_;
  std::chrono::milliseconds bound_;
  SocketWatch::Request bounded_;
};

}  // namespace

SpeechDispatcherConnection::SpeechDispatcherConnection(EventListener listener, LossListener onLoss)
    : impl_(std::make_unique<Impl>()) {
  impl_->listener = std::move(listener);
  impl_->onLoss = std::move(onLoss);
  impl_->connection = Open();
  try {
    SPDConnection* c = impl_->connection;
    try {
      Impl* impl = impl_.get();
      impl_->watch = std::make_unique<SocketWatch>(c->socket, [impl] { impl->ConnectionEnded(); });
    } catch (const std::system_error& error) {
      FailUnreachable(error.what());
    }
    {
      const Request request(*impl_->watch);
      impl_->clientId = spd_get_client_id(c);
      if (impl_->clientId <= 0) request.Failed("did not tell this client its id");
    }
    {
      const std::lock_guard lock(g_subscribersMutex);
      g_subscribers.push_back({impl_->clientId, &impl_->listener});
    }
    // The callbacks are in place before the server is asked for events.
    c->callback_begin = OnBegin;
    c->callback_end = OnEnd;
    c->callback_cancel = OnCancel;
    const Request request(*impl_->watch);
    request.Require(spd_set_notification_on(c, SPD_BEGIN), "send begin events");
    request.Require(spd_set_notification_on(c, SPD_END), "send end events");
    request.Require(spd_set_notification_on(c, SPD_CANCEL), "send cancel events");
    request.Require(spd_set_data_mode(c, SPD_DATA_SSML), "take SSML");
    request.Require(spd_set_punctuation(c, SPD_PUNCT_NONE), "leave punctuation unspoken");
  } catch (...) {
    impl_->Close();
    throw;
  }
}

SpeechDispatcherConnection::~SpeechDispatcherConnection() {
  impl_->Close();
}

std::vector<std::string> SpeechDispatcherConnection::Modules() {
  const Request request(*impl_->watch);
  char** modules = spd_list_modules(impl_->connection);
  if (modules == nullptr) request.Failed("did not list its modules");
  std::vector<std::string> names;
  for (char** module = modules; *module != nullptr; ++module) names.emplace_back(*module);
  free_spd_modules(modules);
  return names;
}

std::vector<ServerVoice> SpeechDispatcherConnection::Voices(const std::string& module) {
  SelectModule(module);
  const Request request(*impl_->watch, kSpeechServerListingBound);
  SPDVoice** voices = spd_list_synthesis_voices(impl_->connection);
  if (voices == nullptr) request.Failed("did not list the voices of its module \"" + module + "\"");
  std::vector<ServerVoice> list;
  for (SPDVoice** voice = voices; *voice != nullptr; ++voice) {
    auto text = [](const char* field) { return std::string(field != nullptr ? field : ""); };
    list.push_back({text((*voice)->name), text((*voice)->language), text((*voice)->variant)});
  }
  free_spd_voices(voices);
  return list;
}

void SpeechDispatcherConnection::SelectModule(const std::string& module) {
  const Request request(*impl_->watch);
  request.Require(spd_set_output_module(impl_->connection, module.c_str()),
                  "select its module \"" + module + "\"");
}

void SpeechDispatcherConnection::SetLanguage(const std::string& language) {
  const Request request(*impl_->watch);
  request.Require(spd_set_language(impl_->connection, language.c_str()),
                  "set the language \"" + language + "\"");
}

void SpeechDispatcherConnection::SelectVoice(const std::string& voice) {
  const Request request(*impl_->watch);
  request.Require(spd_set_synthesis_voice(impl_->connection, voice.c_str()),
                  "select the voice \"" + voice + "\"");
}

void SpeechDispatcherConnection::SetRate(int rate) {
  const Request request(*impl_->watch);
  request.Require(spd_set_voice_rate(impl_->connection, std::clamp(rate, -100, 100)),
                  "set the rate");
}

std::size_t SpeechDispatcherConnection::Say(const std::string& ssml) {
  const Request request(*impl_->watch);
  const int messageId = spd_say(impl_->connection, SPD_MESSAGE, ssml.c_str());
  if (messageId < 0) request.Failed("did not take the sentence; the server may have stopped");
  return static_cast<std::size_t>(messageId);
}

bool SpeechDispatcherConnection::Ended() const {
  return impl_->watch->HungUp();
}

void SpeechDispatcherConnection::Cancel() noexcept {
  try {
    const Request request(*impl_->watch);
    spd_cancel(impl_->connection);
  } catch (const std::exception&) {
    // The connection has ended: nothing of ours is spoken any more.
  }
}

}  // namespace tarnwell
