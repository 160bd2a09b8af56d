// Read to first audio, end to end, for every built-in voice side by side in
// one run: each voice speaks the first utterances of chapter 1 through the
// reader's own sound path (the engine, its timeline and the sound-server
// sink) into a private null sink whose monitor is recorded, and the time from
// the call of Speak to the first sound on the monitor is measured for each
// utterance, as if a Read started there.
//
//   first_audio [COUNT] [VOICE...]
//
// COUNT utterances per voice (default 12); the voices by id (default: eSpeak
// NG's en-us and every Flite voice, rms among them the reader's own). Prints the median, the
// slowest and how much later than the first voice's median each median is. Needs pulseaudio and
// pulseaudio-utils; the sound server is private and ended when the program ends.
//
// The null sink plays as soon as it is given sound, so the server adds nothing
// here that a sound card would add to every voice alike; a median of 0 means
// the first sound came within the recording's own accuracy, a millisecond or
// two.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"
#include "reading/view_text.h"
#include "speech/built_in_engine.h"
#include "speech/flite_engine.h"
#include "speech/listener_choices.h"
#include "speech/pulse_audio_sink.h"
#include "testing/monitor_recording.h"
#include "testing/private_sound_server.h"

namespace tarnwell {
namespace {

using test::MonitorRecording;

// Long enough that the sink has played out and gone idle, as between the end
// of one reading and the next Read.
constexpr auto kIdle = std::chrono::milliseconds(400);

std::vector<std::string> ChapterOneUtterances(std::size_t count) {
  std::ifstream in(TARNWELL_BOOK_CHAPTER, std::ios::binary);
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> utterances;
  ReadViewText(ViewTextFromUtf8Lines(utf8).value_or(""), FullPronunciationTable(),
               [&](const Utterance& utterance) {
                 if (utterances.size() < count) utterances.push_back(utterance.markup);
               });
  return utterances;
}

// Milliseconds from each Speak to its first sound, in order.
std::vector<double> FirstAudioMs(const std::string& voice,
                                 const std::vector<std::string>& utterances,
                                 const std::string& pulseAddress) {
  std::unique_ptr<SpeechEngine> engine =
      std::make_unique<BuiltInEngine>(std::make_unique<PulseAudioSink>());
  engine->SetListenerChoices({voice, kNormalRatePercent});
  // The window's engine is loaded and connected before the first Read.
  engine->Speak(utterances.front(), kSpeakIsXml);

  MonitorRecording recording(pulseAddress);
  std::vector<MonitorRecording::Clock::time_point> calls;
  for (const std::string& utterance : utterances) {
    std::this_thread::sleep_for(kIdle);
    calls.push_back(MonitorRecording::Clock::now());
    engine->Speak(utterance, kSpeakIsXml);
  }
  std::this_thread::sleep_for(kIdle);
  const std::vector<std::int16_t> samples = recording.Stop();
  std::vector<double> firstMs;
  for (const auto called : calls) {
    const double at = recording.PositionMs(called);
    firstMs.push_back(test::FirstSoundAfterMs(samples, at));
  }
  return firstMs;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  using namespace tarnwell;
  const std::size_t count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
  std::vector<std::string> voices(argv + std::min(argc, 2), argv + argc);
  if (voices.empty()) {
    voices.emplace_back("en-us");
    for (const VoiceOption& voice : FliteVoiceOptions()) voices.push_back(voice.id);
  }
  const std::unique_ptr<test::PrivateSoundServer> sound = test::StartSoundServerToListenTo();
  if (!sound) return 2;
  const std::vector<std::string> utterances = ChapterOneUtterances(count);

  std::printf("first %zu utterances of chapter 1, Speak to first sound on the monitor\n",
              utterances.size());
  std::printf("%-14s %10s %10s %12s   each (ms)\n", "voice", "median ms", "max ms", "later by");
  double reference = 0;
  for (const std::string& voice : voices) {
    const std::vector<double> firstMs = FirstAudioMs(voice, utterances, sound->Address());
    const double median = Median(firstMs);
    if (voice == voices.front()) reference = median;
    std::printf("%-14s %10.0f %10.0f %9.0f ms  ", voice.empty() ? "book's own" : voice.c_str(),
                median, *std::max_element(firstMs.begin(), firstMs.end()), median - reference);
    for (const double ms : firstMs) std::printf(" %.0f", ms);
    std::printf("\n");
  }
  return 0;
}
