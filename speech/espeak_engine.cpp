#include "espeak_engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "ssml_mapping.h"
#include "voice_names.h"

namespace tarnwell {
namespace {

std::atomic<bool> g_engineExists{false};

// The utterance being synthesised; eSpeak NG's callback has no other way back.
struct SynthesisRun {
  AudioSink* sink = nullptr;
  std::exception_ptr failure;
};
SynthesisRun* g_activeRun = nullptr;

// Every eSpeak NG status becomes a SpeechError here and nowhere else: the
// library's own description, else the system's text for an errno code, else
// the code itself.
void ThrowIfFailed(espeak_ng_STATUS status) {
  if (status == ENS_OK) return;
  std::array<char, 512> text{};
  if ((status & ENS_GROUP_MASK) == ENS_GROUP_ESPEAK_NG) {
    espeak_ng_GetStatusCodeMessage(status, text.data(), text.size());
  } else if (status > 0 && status < 256) {
    std::snprintf(text.data(), text.size(), "%s", std::strerror(static_cast<int>(status)));
  }
  if (text[0] == '\0' || std::strncmp(text.data(), "Unspecified error", 17) == 0) {
    std::snprintf(text.data(), text.size(), "OLE error %.8x", static_cast<unsigned>(status));
  }
  throw SpeechError(text.data());
}

// eSpeak NG's SSML and phoneme modes delay the first sample, and most
// sentences need neither: text without "<" or "&" reads the same in plain mode,
// and "[[" only comes from our phoneme blocks (a book's "[" is always followed
// by a zero-width space).
unsigned int SynthesisFlags(const std::string& ssml) {
  unsigned int flags = espeakCHARS_UTF8 | espeakENDPAUSE;
  if (ssml.find_first_of("<&") != std::string::npos) flags |= espeakSSML;
  if (ssml.find("[[") != std::string::npos) flags |= espeakPHONEMES;
  return flags;
}

// Loads eSpeak NG's data once per process. The library is never terminated:
// eSpeak NG 1.51 deadlocks in espeak_ng_Terminate once it has been initialised
// a second time, so an engine created after another reuses the loaded data.
void LoadLibraryOnce() {
  static bool loaded = false;
  if (loaded) return;
  espeak_ng_InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  espeak_ng_ClearErrorContext(&context);
  ThrowIfFailed(status);
  // Synchronous and without audio: espeak_Initialize would exit() on missing
  // data, and eSpeak NG's own playback hides a missing device.
  ThrowIfFailed(espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr));
  loaded = true;
}

// Receives audio as eSpeak NG produces it; returning 1 stops the synthesis.
int OnSynthesis(short* samples, int sampleCount, espeak_EVENT* /*events*/) {
  SynthesisRun* run = g_activeRun;
  if (run == nullptr || run->failure) return 1;
  if (samples == nullptr || sampleCount <= 0) return 0;
  try {
    run->sink->Write({samples, static_cast<std::size_t>(sampleCount)});
  } catch (...) {
    run->failure = std::current_exception();
    return 1;
  }
  return 0;
}

// Collects eSpeak NG's phoneme trace for one utterance in memory.
class PhonemeTrace {
 public:
  explicit PhonemeTrace(bool enabled) {
    if (!enabled) return;
    stream_ = open_memstream(&buffer_, &size_);
    if (stream_ != nullptr) espeak_SetPhonemeTrace(espeakPHONEMES_SHOW, stream_);
  }
  ~PhonemeTrace() {
    Stop();
    std::free(buffer_);
  }
  PhonemeTrace(const PhonemeTrace&) = delete;
  PhonemeTrace& operator=(const PhonemeTrace&) = delete;

  std::string Take() {
    Stop();
    return buffer_ != nullptr ? std::string(buffer_, size_) : std::string();
  }

 private:
  void Stop() {
    if (stream_ == nullptr) return;
    espeak_SetPhonemeTrace(0, nullptr);
    std::fclose(stream_);
    stream_ = nullptr;
  }

  std::FILE* stream_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace

EspeakEngine::EspeakEngine(std::unique_ptr<AudioSink> sink) : sink_(std::move(sink)) {
  if (!sink_) throw SpeechError("The speech engine needs an audio output");
  if (g_engineExists.exchange(true)) {
    throw SpeechError("The speech engine is already in use in this process");
  }
  try {
    LoadLibraryOnce();
    sampleRate_ = espeak_ng_GetSampleRate();
    SelectVoice(std::string(kDefaultEspeakVoice));
  } catch (...) {
    g_engineExists = false;
    throw;
  }
}

EspeakEngine::~EspeakEngine() {
  g_engineExists = false;
}

std::uint32_t EspeakEngine::Speak(std::string_view markupCp1252, std::uint32_t flags) {
  const MappedUtterance utterance = (flags & kSpeakIsXml) != 0
                                        ? MapMarkupToSsml(markupCp1252)
                                        : MappedUtterance{"", EscapeBookText(markupCp1252)};
  SelectVoice(utterance.voice.empty() ? std::string(kDefaultEspeakVoice) : utterance.voice);
  sink_->Begin(sampleRate_);
  Synthesize(utterance.ssml);
  sink_->Drain();
  return ++streamNumber_;
}

void EspeakEngine::SelectVoice(const std::string& voice) {
  if (voice == currentVoice_) return;
  ThrowIfFailed(espeak_ng_SetVoiceByName(voice.c_str()));
  currentVoice_ = voice;
}

void EspeakEngine::Synthesize(const std::string& ssml) {
  SynthesisRun run{sink_.get(), nullptr};
  PhonemeTrace trace(tracePhonemes_);
  g_activeRun = &run;
  espeak_SetSynthCallback(&OnSynthesis);
  const espeak_ng_STATUS status = espeak_ng_Synthesize(
      ssml.c_str(), ssml.size() + 1, 0, POS_CHARACTER, 0, SynthesisFlags(ssml), nullptr, nullptr);
  g_activeRun = nullptr;
  lastPhonemes_ = trace.Take();
  if (run.failure) std::rethrow_exception(run.failure);
  ThrowIfFailed(status);
}

}  // namespace tarnwell
