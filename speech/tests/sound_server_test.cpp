// Speaking on a real sound server: a private PulseAudio daemon whose only
// device is a null sink that plays in real time. Skipped where the daemon is
// not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "espeak_engine.h"
#include "memory_audio_sink.h"
#include "scoped_environment.h"
#include "sp_voice.h"

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSentence =
    R"(<VOICE REQUIRED="Name=Microsoft Sam">The ferry crossed<silence msec="500"/>at noon.</VOICE>)";

// Starts the daemon in the constructor and stops it in the destructor.
class PrivateSoundServer {
 public:
  PrivateSoundServer() {
    std::filesystem::create_directories(folder_);
    pid_ = ::fork();
    if (pid_ == 0) {
      const std::string socketModule =
          "module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string();
      ::execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
               "--use-pid-file=no", "--disable-shm=yes", "--log-target=stderr", "--log-level=0",
               "-L", "module-null-sink", "-L", socketModule.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 100 && !std::filesystem::exists(socket_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~PrivateSoundServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(folder_);
  }
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  bool Running() const { return pid_ > 0 && std::filesystem::exists(socket_); }
  std::string Address() const { return "unix:" + socket_.string(); }

 private:
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("tarnwell_pulse_" + std::to_string(::getpid()));
  std::filesystem::path socket_ = folder_ / "native";
  pid_t pid_ = -1;
};

bool DaemonInstalled() {
  return std::system("command -v pulseaudio > /dev/null 2>&1") == 0;
}

// How long the sentence sounds, from a synthesis into memory.
double SentenceMs() {
  auto sink = std::make_unique<MemoryAudioSink>();
  const MemoryAudioSink& memory = *sink;
  EspeakEngine engine(std::move(sink));
  engine.Speak(kSentence, kSpeakIsXml);
  return static_cast<double>(memory.Samples().size()) * 1000.0 / memory.SampleRate();
}

TEST(SoundServerTest, SpeakReturnsOnlyOnceTheSentenceHasBeenHeard) {
  if (!DaemonInstalled()) GTEST_SKIP() << "pulseaudio is not installed";
  const double sentenceMs = SentenceMs();
  PrivateSoundServer server;
  ASSERT_TRUE(server.Running());
  const testing::ScopedEnvironment useServer("PULSE_SERVER", server.Address());

  TSpVoice voice(ConnectSpeechEngine());
  for (int utterance = 0; utterance < 2; ++utterance) {
    const auto start = Clock::now();
    voice.Speak(kSentence, kSpeakIsXml);
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_GE(elapsedMs, sentenceMs * 0.9) << "returned before the sentence was played";
    EXPECT_LE(elapsedMs, sentenceMs + 3000) << "kept blocking after the sentence";
  }
}

}  // namespace
}  // namespace tarnwell
