#include "speech/espeak_engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "speech/phoneme_alphabets.h"
#include "speech/reading_pauses.h"
#include "speech/ssml_mapping.h"
#include "speech/voice_catalog.h"
#include "speech/voice_names.h"
#include "speech/voice_pace.h"

namespace tarnwell {
namespace {

std::atomic<bool> g_engineExists{false};

// The utterance being synthesised; eSpeak NG's callback has no other way back.
struct SynthesisRun {
  AudioSink* sink = nullptr;
  const std::atomic<bool>* cancelled = nullptr;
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
  if (run == nullptr || run->failure || *run->cancelled) return 1;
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

// The voices as eSpeak NG lists them: all voices, or with "variant" as the
// language, the variants.
std::vector<InstalledVoice> ListInstalled(const char* language) {
  espeak_VOICE spec{};
  spec.languages = language;
  const espeak_VOICE** listed = espeak_ListVoices(language != nullptr ? &spec : nullptr);
  std::vector<InstalledVoice> voices;
  for (; listed != nullptr && *listed != nullptr; ++listed) {
    const espeak_VOICE& voice = **listed;
    // languages: a priority byte, then the language name, for each language.
    const char* firstLanguage = voice.languages != nullptr ? voice.languages + 1 : "";
    voices.push_back({voice.identifier != nullptr ? voice.identifier : "",
                      voice.name != nullptr ? voice.name : "", firstLanguage, voice.gender});
  }
  return voices;
}

// eSpeak NG's word rate for the listener's rate in percent of the voice's
// normal pace (see NormalPacePercent). The voice's own speed setting is
// applied on top by eSpeak NG itself.
int WordsPerMinute(int ratePercent, int pacePercent) {
  return static_cast<int>(
      std::lround(espeakRATE_NORMAL * EngineRatePercent(ratePercent, pacePercent) / 100));
}

// How long a silence element lasts at a rate, in percent of what it asks for,
// so that it is heard for 1/rate of its length whatever the voice's pace.
// Below espeakRATE_MAXIMUM words a minute eSpeak NG stretches a break back to
// the length asked for, so we ask for less; from there on it speeds its whole
// output up with sonic, which shortens the break by the word rate itself, so
// the pace is given back.
int SilencePercent(int ratePercent, int pacePercent) {
  if (WordsPerMinute(ratePercent, pacePercent) >= espeakRATE_MAXIMUM) return pacePercent;
  return (100 * 100 + ratePercent / 2) / ratePercent;
}

}  // namespace

EspeakEngine::EspeakEngine(std::unique_ptr<AudioSink> sink)
    : sink_(std::make_unique<TimelineSink>(std::move(sink))) {
  if (g_engineExists.exchange(true)) {
    throw SpeechError("The speech engine is already in use in this process");
  }
  try {
    LoadLibraryOnce();
    sampleRate_ = espeak_ng_GetSampleRate();
    voices_ = EnglishVoiceOptions(ListInstalled(nullptr), ListInstalled("variant"));
    // The library keeps the last engine's settings; every engine starts afresh,
    // its rate set before its voice, whose loading applies the rate.
    ApplyRate();
    SelectVoice(std::string(kDefaultEspeakVoice));
  } catch (...) {
    g_engineExists = false;
    throw;
  }
}

EspeakEngine::~EspeakEngine() {
  g_engineExists = false;
}

void EspeakEngine::SetListenerChoices(const ListenerChoices& choices) {
  if (!IsValidRatePercent(choices.ratePercent)) {
    throw SpeechError("The rate must be between " + std::to_string(kMinRatePercent) + " and " +
                      std::to_string(kMaxRatePercent) + " percent, not " +
                      std::to_string(choices.ratePercent));
  }
  if (!choices.voiceId.empty() && ParseVoiceSetting(choices.voiceId, voices_) != choices.voiceId) {
    throw SpeechError("No such voice: " + choices.voiceId);
  }
  choices_ = choices;
  ApplyRate();
}

void EspeakEngine::SetPronunciationsForNext(std::vector<WordPronunciation> words) {
  bookWordsForNext_.clear();
  for (WordPronunciation& word : words) {
    const std::optional<PhonemeAlphabet> alphabet = PhonemeAlphabetNamed(word.alphabet);
    if (!alphabet) continue;
    if (std::optional<std::string> phonemes = EspeakPhonemes(word.phonemes, *alphabet)) {
      bookWordsForNext_.push_back({std::move(word.written), std::move(*phonemes), word.occurrence});
    }
  }
}

std::uint32_t EspeakEngine::Speak(std::string_view markupCp1252, std::uint32_t flags) {
  const std::vector<BookWordPhonemes> bookWords = std::exchange(bookWordsForNext_, {});
  if (cancelled_) return ++streamNumber_;
  const auto map = [&](int pacePercent) {
    const SsmlOptions options{.silencePercent = SilencePercent(choices_.ratePercent, pacePercent),
                              .bookWords = bookWords};
    return (flags & kSpeakIsXml) != 0 ? MapMarkupToSsml(markupCp1252, options)
                                      : MappedUtterance{"", EscapeBookText(markupCp1252)};
  };
  // The listener's voice takes the place of the reader's own: the one the
  // book asks for, and the one spoken when no known voice is asked for.
  const std::string readerVoice =
      choices_.voiceId.empty() ? std::string(kDefaultEspeakVoice) : choices_.voiceId;
  MappedUtterance utterance = map(NormalPacePercent(readerVoice));
  const std::string voice = utterance.voice.empty() || utterance.voice == kDefaultEspeakVoice
                                ? readerVoice
                                : utterance.voice;
  // A voice the book asks for by name may have a pace of its own.
  if (NormalPacePercent(voice) != NormalPacePercent(readerVoice)) {
    utterance = map(NormalPacePercent(voice));
  }
  SelectVoice(voice);
  sink_->SetPauseBeforeNext(
      PauseAtRate(std::exchange(pauseBeforeNextMs_, 0), choices_.ratePercent));
  sink_->Begin(sampleRate_);
  Synthesize(utterance.ssml);
  sink_->Drain();
  return ++streamNumber_;
}

void EspeakEngine::Cancel() {
  cancelled_ = true;
  sink_->Abort();
}

void EspeakEngine::ClearCancel() {
  cancelled_ = false;
  sink_->ClearAbort();
}

void EspeakEngine::SelectVoice(const std::string& voice) {
  if (voice == currentVoice_) return;
  ThrowIfFailed(espeak_ng_SetVoiceByName(voice.c_str()));
  currentVoice_ = voice;
  const espeak_VOICE* current = espeak_GetCurrentVoice();
  lastVoiceIdentifier_ =
      current != nullptr && current->identifier != nullptr ? current->identifier : "";
  ApplyRate();
}

void EspeakEngine::ApplyRate() {
  const int wordsPerMinute = WordsPerMinute(choices_.ratePercent, NormalPacePercent(currentVoice_));
  if (wordsPerMinute == appliedWordsPerMinute_) return;
  ThrowIfFailed(espeak_ng_SetParameter(espeakRATE, wordsPerMinute, 0));
  appliedWordsPerMinute_ = wordsPerMinute;
}

void EspeakEngine::Synthesize(const std::string& ssml) {
  SynthesisRun run{sink_.get(), &cancelled_, nullptr};
  PhonemeTrace trace(tracePhonemes_);
  g_activeRun = &run;
  espeak_SetSynthCallback(&OnSynthesis);
  const espeak_ng_STATUS status = espeak_ng_Synthesize(
      ssml.c_str(), ssml.size() + 1, 0, POS_CHARACTER, 0, SynthesisFlags(ssml), nullptr, nullptr);
  g_activeRun = nullptr;
  lastPhonemes_ = trace.Take();
  if (run.failure) std::rethrow_exception(run.failure);
  if (status == ENS_SPEECH_STOPPED && cancelled_) {
    // Stopped by Cancel, not failed; what eSpeak NG kept of the utterance
    // must not reach the next one.
    espeak_ng_Cancel();
    return;
  }
  ThrowIfFailed(status);
}

}  // namespace tarnwell
