/*
 * Runs speech-dispatcher from a test folder that holds its configuration, logs, runtime folder and
 * socket. Start forks the server directly into a new process group and polls its socket. For
 * kByFirstClient, the constructor instead writes a spawn script for libspeechd and makes this
 * process a child subreaper, so the spawned server is reaped here. Kill, Suspend and Resume signal
 * a whole process group. Kill finds a client-started server through its pid file.
 */
#include "testing/private_speech_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "testing/program_run.h"

namespace tarnwell::test {
namespace {

constexpr const char* kModuleFolder = "/usr/lib/speech-dispatcher-modules";
constexpr const char* kModuleSettings = "/etc/speech-dispatcher/modules";

// The configuration sets a unix socket at the given path, no idle timeout, pulse output, and the
// two modules, with espeak-ng as the default.
void WriteConfiguration(const std::filesystem::path& folder, const std::filesystem::path& socket) {
  std::filesystem::create_directories(folder / "conf");
  std::filesystem::create_directories(folder / "log");
  std::filesystem::create_directories(folder / "run");
  std::ofstream conf(folder / "conf" / "speechd.conf");
  conf << "CommunicationMethod \"unix_socket\"\n"
       << "SocketPath \"" << socket.string() << "\"\n"
       << "Timeout 0\n"
       << "LogLevel 3\n"
       << "LogDir \"" << (folder / "log").string() << "\"\n"
       << "AudioOutputMethod \"pulse\"\n"
       << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"" << kModuleSettings << "/espeak-ng.conf\"\n"
       << "AddModule \"flite\" \"sd_flite\" \"" << kModuleSettings << "/flite.conf\"\n"
       << "DefaultModule espeak-ng\n";
}

// The program libspeechd runs to start a missing server: this server's
// command line, to which it adds --spawn and the socket. While the file
// `held` exists it waits first, for a limited time.
void WriteSpawnCommand(const std::filesystem::path& folder, const std::string& pulseAddress,
                       int longestHoldSeconds) {
  const std::filesystem::path script = folder / "spawn";
  const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
  {
    std::ofstream out(script);
    // While `held` exists, the script checks every 0.05 s, up to longestHoldSeconds × 20 times
    // (200 checks for 10 s). It then execs the server, passing on the arguments libspeechd adds.
    out << "#!/bin/sh\n"
        << "waited=0\n"
        << "while [ -e " << quoted(folder / "held") << " ] && [ $waited -lt "
        << longestHoldSeconds * 20 << " ]; do sleep 0.05; waited=$((waited + 1)); done\n"
        << "export PULSE_SERVER='" << pulseAddress << "'\n"
        << "export XDG_RUNTIME_DIR=" << quoted(folder / "run") << "\n"
        << "exec speech-dispatcher --timeout 0 --config-dir " << quoted(folder / "conf")
        << " --pid-file " << quoted(folder / "run" / "speechd.pid") << " --log-dir "
        << quoted(folder / "log") << " \"$@\" >>" << quoted(folder / "log" / "stdout.log")
        << " 2>&1\n";
  }
  // The script must be executable for libspeechd to run it as a command.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// The process id in the server's pid file; -1 when there is none.
pid_t PidInFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  pid_t pid = -1;
  in >> pid;
  // A missing file or a non-numeric content leaves the stream failed, which gives -1.
  return in ? pid : -1;
}

bool Accepts(const std::filesystem::path& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zeroed and at most size − 1 bytes are copied, so the path stays terminated.
  // Longer paths are cut short.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
  // A successful connect shows that something is listening, not merely that a socket file exists.
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

PrivateSpeechServer::PrivateSpeechServer(const std::string& pulseAddress, ServerStart start)
    : pulseAddress_(pulseAddress), folder_("speechd"), socket_(folder_ / "run" / "speechd.sock") {
  WriteConfiguration(folder_.path(), socket_);
  if (start == ServerStart::kNow) {
    Start();
    return;
  }
  // No server is started here, and pid_ stays -1 until a client spawns one.
  WriteSpawnCommand(folder_.path(), pulseAddress_, kLongestHeldStartSeconds);
  ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
}

PrivateSpeechServer::~PrivateSpeechServer() {
  Kill();
}

bool PrivateSpeechServer::Start() {
  // A server already started here counts as running, without a check.
  if (pid_ > 0) return true;
  // Any socket file left from an earlier server is removed before the new one binds the same path.
  std::filesystem::remove(socket_);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);  // the modules join this group, so Kill ends them too
    const int out = ::open((folder_ / "log" / "stdout.log").c_str(), O_WRONLY | O_CREAT, 0644);
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    ::setenv("PULSE_SERVER", pulseAddress_.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
    const std::string conf = (folder_ / "conf").string();
    const std::string log = (folder_ / "log").string();
    const std::string pidFile = (folder_ / "run" / "speechd.pid").string();
    ::execlp("speech-dispatcher", "speech-dispatcher", "--run-single", "--timeout", "0",
             "--config-dir", conf.c_str(), "--socket-path", socket_.c_str(), "--pid-file",
             pidFile.c_str(), "--log-dir", log.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid_, pid_);  // also here, so that Kill cannot race the child
  // Loading the modules takes a few seconds.
  for (int i = 0; i < 300; ++i) {
    // Polls up to 300 × 50 ms. A child that has exited is reaped, pid_ is cleared, and the result
    // is false. After a timeout, pid_ stays set.
    if (Accepts(socket_)) return true;
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void PrivateSpeechServer::HoldStart() {
  // Creates an empty `held` file, which the spawn script checks for.
  std::ofstream(folder_ / "held").close();
}

void PrivateSpeechServer::ReleaseStart() {
  std::filesystem::remove(folder_ / "held");
}

bool PrivateSpeechServer::Running() const {
  // Either condition is enough.
  return pid_ > 0 || Accepts(socket_);
}

void PrivateSpeechServer::Kill() {
  if (pid_ <= 0) {
    // Started by a client: a session of its own, whose leader's id is in
    // the pid file; this process reaps it (see the constructor).
    const pid_t spawned = PidInFile(folder_ / "run" / "speechd.pid");
    // Signals only when that pid leads its own process group. A missing pid file leads to no
    // action.
    if (spawned <= 0 || ::getpgid(spawned) != spawned) return;
    ::kill(-spawned, SIGKILL);
    // Reaps every member of that group, which is possible here because this process is their
    // subreaper.
    while (::waitpid(-spawned, nullptr, 0) > 0) {
    }
    std::filesystem::remove(folder_ / "run" / "speechd.pid");
    return;
  }
  ::kill(-pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void PrivateSpeechServer::Suspend() {
  // Only a server started here is stopped or continued.
  if (pid_ > 0) ::kill(-pid_, SIGSTOP);
}

void PrivateSpeechServer::Resume() {
  if (pid_ > 0) ::kill(-pid_, SIGCONT);
}

bool SpeechServerInstalled() {
  const std::string modules = kModuleFolder;
  // Requires the program and both module binaries in the module folder.
  return ProgramExists("speech-dispatcher") && std::filesystem::exists(modules + "/sd_espeak-ng") &&
         std::filesystem::exists(modules + "/sd_flite");
}

}  // namespace tarnwell::test
