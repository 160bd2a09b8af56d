// How long the reader takes to fall silent and let go when the sound server
// stops answering mid-sentence (stopped with SIGSTOP, as a hung server is):
// the time from Cancel (what Stop, Pause and Close do) to its return and to
// the end of the sentence, and, without a Cancel, the time until the
// sentence ends with the sound server's error. The default voice speaks into
// a private null sink; the server is ended when the program ends.
//
//   frozen_sound_server [ROUNDS]
//
// Prints cancel_return_ms, sentence_end_ms (median of the rounds) and
// error_after_ms with the error's text. Needs pulseaudio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "speech/sp_voice.h"
#include "testing/private_sound_server.h"
#include "testing/scoped_environment.h"

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kSentence =
    R"(<VOICE REQUIRED="Name=Microsoft Sam">The ferry crossed the wide grey river at noon, )"
    R"(and the men on the bank waited for word from the town about their fields.</VOICE>)";

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Round {
  double cancelReturnMs = -1;
  double sentenceEndMs = -1;
  std::string error;
};

// One sentence, the server frozen a second and a half into it; cancelled
// half a second later when `cancel` is set. A measure the bound did not
// reach stays -1.
Round Measure(bool cancel, std::chrono::seconds bound) {
  test::PrivateSoundServer server;
  const test::ScopedEnvironment useServer("PULSE_SERVER", server.Address());
  Round round;
  {
    TSpVoice voice(ConnectSpeechEngine());
    std::promise<std::exception_ptr> spoken;
    std::future<std::exception_ptr> ended = spoken.get_future();
    voice.SpeakThen(kSentence, kSpeakIsXml,
                    [&](std::exception_ptr error) { spoken.set_value(error); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    server.Freeze();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = Clock::now();
    if (cancel) {
      auto cancelled = std::async(std::launch::async, [&] { voice.Cancel(); });
      if (cancelled.wait_for(bound) == std::future_status::ready)
        round.cancelReturnMs = MsSince(start);
    }
    if (ended.wait_for(bound) == std::future_status::ready) {
      round.sentenceEndMs = MsSince(start);
      try {
        if (const std::exception_ptr error = ended.get()) std::rethrow_exception(error);
      } catch (const std::exception& error) {
        round.error = error.what();
      }
    }
    server.Thaw();  // lets whatever still waits end before the voice goes
  }
  return round;
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  using namespace tarnwell;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  if (!test::SoundServerInstalled()) {
    std::fprintf(stderr, "pulseaudio is not installed\n");
    return 1;
  }
  std::vector<double> returns;
  std::vector<double> ends;
  for (int i = 0; i < rounds; ++i) {
    const Round round = Measure(true, std::chrono::seconds(30));
    returns.push_back(round.cancelReturnMs);
    ends.push_back(round.sentenceEndMs);
  }
  std::printf("cancel_return_ms %.1f\n", Median(returns));
  std::printf("sentence_end_ms %.1f\n", Median(ends));
  const Round unanswered = Measure(false, std::chrono::seconds(60));
  std::printf("error_after_ms %.1f (%s)\n", unanswered.sentenceEndMs, unanswered.error.c_str());
  return 0;
}
