// A private speech-dispatcher for tests: its own folder with configuration,
// socket, pid file and logs; the espeak-ng module (which obeys SSML) and the
// flite module (which strips it); its sound going to a given PulseAudio
// server.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "testing/test_folder.h"

namespace tarnwell::test {

// When the server starts: at once, or when the first client finds it missing
// and libspeechd starts it (its "autospawn", through SpawnCommand()).
enum class ServerStart { kNow, kByFirstClient };

class PrivateSpeechServer {
 public:
  // Writes the configuration and, for kNow, starts the server (see Start).
  // For kByFirstClient this process becomes the reaper of its orphans, so
  // that the server, which leaves its starter behind, stays its child.
  explicit PrivateSpeechServer(const std::string& pulseAddress,
                               ServerStart start = ServerStart::kNow);
  // Ends the server and its modules by their process group and removes the
  // folder.
  ~PrivateSpeechServer();
  PrivateSpeechServer(const PrivateSpeechServer&) = delete;
  PrivateSpeechServer& operator=(const PrivateSpeechServer&) = delete;

  // Starts the server on the same socket and waits until it accepts
  // clients. Returns whether it does.
  bool Start();
  // Ends the server and its modules at once (SIGKILL to the process group),
  // as a crash would.
  void Kill();
  // Stops the server and its modules (SIGSTOP to the process group): it keeps
  // its socket, which takes clients' connections, but answers nothing, as a
  // hung server would. Resume lets them go on.
  void Suspend();
  void Resume();

  // True when started here (and not killed), or while a server that a
  // client started accepts clients.
  bool Running() const;
  // For SPEECHD_ADDRESS.
  std::string Address() const { return "unix_socket:" + socket_.string(); }
  // For SPEECHD_CMD: starts this server, with its configuration, the way
  // libspeechd starts a missing one (it adds --spawn and the socket).
  std::string SpawnCommand() const { return (folder_ / "spawn").string(); }
  // Makes SpawnCommand wait before it starts the server, as a slow start
  // would, until ReleaseStart() or for at most kLongestHeldStartSeconds.
  void HoldStart();
  void ReleaseStart();
  static constexpr int kLongestHeldStartSeconds = 10;

 private:
  std::string pulseAddress_;
  test::TestFolder folder_;
  std::filesystem::path socket_;
  pid_t pid_ = -1;  // started here
};

// True when speech-dispatcher and its espeak-ng and flite modules are
// installed.
bool SpeechServerInstalled();

// For SPEECHD_CMD: a server command that does not exist, so that libspeechd
// can never start the machine's own server from a test.
inline constexpr const char* kNoServerCommand = "/nonexistent/speech-dispatcher";

}  // namespace tarnwell::test
