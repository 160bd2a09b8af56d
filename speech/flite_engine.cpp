#include "speech/flite_engine.h"

extern "C" {
#include <flite/flite.h>
// cst_cg.h has no C++ guard of its own.
#include <flite/cst_cg.h>

cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "speech/flite_markup.h"
#include "speech/markup_tokens.h"
#include "speech/reading_pauses.h"
#include "speech/voice_names.h"
#include "speech/voice_pace.h"

namespace tarnwell {
namespace {

constexpr unsigned kNoiseSeed = 1;

// How Flite can raise the pitch of a few words inside an utterance.
enum class PitchMethod {
  kTokenShift,  // diphone voices: the intonation model takes a shift per word
  kParameters,  // clustergen voices: their pitch is a track of parameters made
                // for the whole utterance before the vocoder runs; it is
                // raised there, frame by frame, under the emphasised words
};

struct FliteVoice {
  std::string_view id;
  std::string_view name;
  cst_voice* (*registerVoice)(const char*);
};

// The names read "family, entry" as the voice menu groups them.
constexpr std::array<FliteVoice, 4> kVoices = {{
    {"flite:slt", "Flite, slt (American English, female)", register_cmu_us_slt},
    {"flite:rms", "Flite, rms (American English, male)", register_cmu_us_rms},
    {"flite:awb", "Flite, awb (Scottish English, male)", register_cmu_us_awb},
    {"flite:kal16", "Flite, kal16 (American English, male, diphone)", register_cmu_us_kal16},
}};

std::size_t VoiceIndex(std::string_view id) {
  const auto found = std::find_if(kVoices.begin(), kVoices.end(),
                                  [&](const FliteVoice& voice) { return voice.id == id; });
  return static_cast<std::size_t>(found - kVoices.begin());
}

// The voice the book asks for in an utterance, as the reader's own voice
// answers it.
std::size_t BooksOwnVoiceIndex(std::string_view markupCp1252) {
  for (const MarkupToken& token : TokenizeMarkup(markupCp1252)) {
    if (token.kind != MarkupKind::kVoiceOpen) continue;
    const std::size_t index = VoiceIndex(FliteVoiceForName(token.text).value_or(""));
    if (index < kVoices.size()) return index;
    break;
  }
  return VoiceIndex(kDefaultFliteVoice);
}

// Emphasis: about a quarter higher, a little slower and louder.
constexpr float kEmphasisPitch = 1.25F;
constexpr float kEmphasisStretch = 1.12F;
constexpr double kEmphasisGain = 1.3;
// The louder words are faded in and out over this long, so the join is not
// heard; the pitch glides up and down over the longer time, as a voice does.
constexpr double kEmphasisRampSeconds = 0.010;
constexpr double kPitchGlideSeconds = 0.040;
// Flite pads every utterance with silence. Where a silence element joins two
// phrases, the padding is cut down to this much so the pause is the one asked for.
constexpr double kPaddingKeptSeconds = 0.030;

// Flite keeps shared state (its voice list, lexicon caches): one synthesis at
// a time in the process.
std::mutex& FliteMutex() {
  static std::mutex mutex;
  return mutex;
}

// Loads a voice the first time it is asked for; call with FliteMutex held.
cst_voice* LoadedVoice(std::size_t index) {
  static bool initialised = false;
  static std::array<cst_voice*, kVoices.size()> loaded{};
  if (!initialised) {
    flite_init();
    initialised = true;
  }
  if (loaded[index] == nullptr) loaded[index] = kVoices[index].registerVoice(nullptr);
  if (loaded[index] == nullptr) {
    throw SpeechError("Flite cannot load the voice " + std::string(kVoices[index].id));
  }
  return loaded[index];
}

PitchMethod PitchMethodOf(const cst_voice* voice) {
  return feat_present(voice->features, "cg_db") ? PitchMethod::kParameters
                                                : PitchMethod::kTokenShift;
}

// The word's phones as Flite's lexicon gives them for the part of speech, or
// empty when the lexicon does not know the word.
std::string LexiconPhones(cst_voice* voice, std::string_view word, PartOfSpeech part) {
  const cst_val* lexiconValue = feat_val(voice->features, "lexicon");
  if (lexiconValue == nullptr) return {};
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; });
  if (!in_lex(val_lexicon(lexiconValue), lower.c_str(), nullptr, voice->features)) return {};
  cst_val* phones = lex_lookup(val_lexicon(lexiconValue), lower.c_str(),
                               part == PartOfSpeech::kNoun ? "n" : "v", voice->features);
  std::string joined;
  for (const cst_val* p = phones; p != nullptr; p = val_cdr(p)) {
    if (!joined.empty()) joined += ' ';
    joined += val_string(val_car(p));
  }
  delete_val(phones);
  return joined;
}

// Builds one phrase as Flite's token relation, the way Flite's own text reader
// does, with our marks on each token. The text is never read as markup.
class UtteranceBuilder {
 public:
  // With `slowEmphasis` off, emphasised words are marked but keep their
  // length: the words as they would sound without emphasis.
  UtteranceBuilder(cst_voice* voice, PitchMethod pitch, bool slowEmphasis = true)
      : voice_(voice), pitch_(pitch), slowEmphasis_(slowEmphasis) {}

  cst_utterance* Build(const FlitePhrase& phrase) const {
    cst_utterance* utterance = new_utterance();
    cst_relation* tokens = utt_relation_create(utterance, "Token");
    for (const FliteWords& words : phrase.words) {
      if (words.partOfSpeech) {
        cst_item* token = relation_append(tokens, nullptr);
        item_set_string(token, "name", words.text.c_str());
        item_set_string(token, "whitespace", " ");
        item_set_string(token, "prepunctuation", "");
        item_set_string(token, "punc", "");
        const std::string phones = LexiconPhones(voice_, words.text, *words.partOfSpeech);
        if (!phones.empty()) item_set_string(token, "phones", phones.c_str());
        Mark(token, words.emphasised);
      } else {
        AppendText(tokens, words);
      }
    }
    return utterance;
  }

 private:
  void AppendText(cst_relation* tokens, const FliteWords& words) const {
    cst_tokenstream* stream = ts_open_string(
        words.text.c_str(), get_param_string(voice_->features, "text_whitespace", nullptr),
        get_param_string(voice_->features, "text_singlecharsymbols", nullptr),
        get_param_string(voice_->features, "text_prepunctuation", nullptr),
        get_param_string(voice_->features, "text_postpunctuation", nullptr));
    if (stream == nullptr) return;
    while (!ts_eof(stream)) {
      const char* name = ts_get(stream);
      if (IsPunctuationOnly(name, stream->postpunctuation)) {
        // Punctuation alone ("." after an emphasised word) ends the word
        // before, as it would have without the mark between them.
        cst_item* last = relation_tail(tokens);
        if (last != nullptr) {
          const std::string punc =
              std::string(item_feat_string(last, "punc")) + name + stream->postpunctuation;
          item_set_string(last, "punc", punc.c_str());
        }
        continue;
      }
      if (name[0] == '\0') continue;  // an opening quote with nothing after it
      cst_item* token = relation_append(tokens, nullptr);
      item_set_string(token, "name", name);
      item_set_string(token, "whitespace", stream->whitespace);
      item_set_string(token, "prepunctuation", stream->prepunctuation);
      item_set_string(token, "punc", stream->postpunctuation);
      Mark(token, words.emphasised);
    }
    ts_close(stream);
  }

  bool IsPunctuationOnly(const char* name, const char* postpunctuation) const {
    const std::string_view punctuation =
        get_param_string(voice_->features, "text_postpunctuation", "");
    const std::string_view text = name;
    if (text.empty()) return postpunctuation[0] != '\0';
    return text.find_first_not_of(punctuation) == std::string_view::npos;
  }

  void Mark(cst_item* token, bool emphasised) const {
    if (!emphasised) return;
    item_set_int(token, "tarnwell_emphasis", 1);
    if (!slowEmphasis_) return;
    item_set_float(token, "local_duration_stretch", kEmphasisStretch);
    if (pitch_ == PitchMethod::kTokenShift) item_set_float(token, "local_f0_shift", kEmphasisPitch);
  }

  cst_voice* voice_;
  PitchMethod pitch_;
  bool slowEmphasis_;
};

struct SampleSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

std::size_t ToSample(float seconds) {
  return seconds <= 0 ? 0
                      : static_cast<std::size_t>(std::lround(seconds * FliteEngine::kSampleRate));
}

// The emphasised words of a synthesised utterance, as sample spans; words
// next to each other form one span.
std::vector<SampleSpan> EmphasisSpans(const cst_utterance* utterance) {
  std::vector<SampleSpan> spans;
  for (const cst_item* word = utt_rel_head(utterance, "Word"); word; word = item_next(word)) {
    const cst_item* token = item_parent(item_as(word, "Token"));
    if (token == nullptr || !item_feat_present(token, "tarnwell_emphasis")) continue;
    const SampleSpan span{
        ToSample(ffeature_float(word, "R:SylStructure.daughter1.daughter1.R:Segment.p.end")),
        ToSample(ffeature_float(word, "R:SylStructure.daughtern.daughtern.R:Segment.end"))};
    if (span.end <= span.begin) continue;
    if (!spans.empty() && span.begin <= spans.back().end + ToSample(0.05F)) {
      spans.back().end = span.end;
    } else {
      spans.push_back(span);
    }
  }
  return spans;
}

// What of a phrase is kept: Flite pads each with silence, and with some
// voices (awb) with a quarter second of breath and noise that a level
// threshold takes for sound. Wherever a phrase ends, a pause, the next part
// of a cut phrase or the reader's own pause takes over, so the padding is cut
// down on both sides by Flite's own segment times.
SampleSpan KeptSamples(const cst_utterance* utterance) {
  SampleSpan kept{0, static_cast<std::size_t>(-1)};
  const cst_item* first = utt_rel_head(utterance, "Segment");
  const cst_item* last = relation_tail(utt_relation(utterance, "Segment"));
  if (first == nullptr || last == nullptr) return kept;
  const std::size_t margin = ToSample(static_cast<float>(kPaddingKeptSeconds));
  if (std::string_view(item_feat_string(first, "name")) == "pau") {
    const std::size_t end = ToSample(item_feat_float(first, "end"));
    kept.begin = end > margin ? end - margin : 0;
  }
  if (last != first && std::string_view(item_feat_string(last, "name")) == "pau") {
    kept.end = ToSample(item_feat_float(item_prev(last), "end")) + margin;
  }
  return kept;
}

// How much of the emphasis applies at sample `at`: 1 inside a span, ramping
// from 0 at its edges over `rampSamples`.
double EmphasisWeight(const std::vector<SampleSpan>& spans, std::size_t at, double rampSamples) {
  for (const SampleSpan& span : spans) {
    if (at < span.begin || at >= span.end) continue;
    const double fromEdge = static_cast<double>(std::min(at - span.begin, span.end - 1 - at));
    return std::min(1.0, (fromEdge + 1) / rampSamples);
  }
  return 0;
}

// The pitch track of a clustergen utterance whose parameters are made: the
// first channel of each frame, 0 where unvoiced.
cst_track* PitchTrack(cst_utterance* utterance) {
  if (!feat_present(utterance->features, "param_track")) return nullptr;
  return val_track(utt_feat_val(utterance, "param_track"));
}

// The mean pitch of the voiced frames in each span, 0 for a span with none.
std::vector<double> MeanPitches(const cst_track* parameters, const std::vector<SampleSpan>& spans) {
  std::vector<double> means;
  for (const SampleSpan& span : spans) {
    double sum = 0;
    int voiced = 0;
    for (int frame = 0; frame < parameters->num_frames; ++frame) {
      const std::size_t at = ToSample(parameters->times[frame]);
      const float f0 = parameters->frames[frame][0];
      if (at < span.begin || at >= span.end || f0 <= 0) continue;
      sum += f0;
      ++voiced;
    }
    means.push_back(voiced > 0 ? sum / voiced : 0);
  }
  return means;
}

// Raises the pitch under the emphasised words of a clustergen utterance whose
// parameters are made and not yet vocoded, so that each word's mean pitch is
// kEmphasisPitch times what it is in `plain`, the same words made without
// emphasis: a voice's accent model may lower a slowed word by itself. The
// timing stays as it is; the pitch glides up before the word and down after
// it, so the whole word is raised.
void RaiseEmphasisedPitch(cst_utterance* utterance, cst_utterance* plain) {
  std::vector<SampleSpan> spans = EmphasisSpans(utterance);
  cst_track* parameters = PitchTrack(utterance);
  const cst_track* plainParameters = PitchTrack(plain);
  if (spans.empty() || parameters == nullptr || plainParameters == nullptr) return;
  const std::vector<double> plainMeans = MeanPitches(plainParameters, EmphasisSpans(plain));
  const std::vector<double> means = MeanPitches(parameters, spans);
  const double glide = kPitchGlideSeconds * FliteEngine::kSampleRate;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const bool measured = i < plainMeans.size() && plainMeans[i] > 0 && means[i] > 0;
    const double most = static_cast<double>(kEmphasisPitch) * kEmphasisPitch;
    const double factor = measured
                              ? std::clamp(kEmphasisPitch * plainMeans[i] / means[i], 1.0, most)
                              : kEmphasisPitch;
    const std::vector<SampleSpan> word = {
        {spans[i].begin - std::min(spans[i].begin, static_cast<std::size_t>(glide)),
         spans[i].end + static_cast<std::size_t>(glide)}};
    for (int frame = 0; frame < parameters->num_frames; ++frame) {
      const double weight = EmphasisWeight(word, ToSample(parameters->times[frame]), glide);
      if (weight > 0) parameters->frames[frame][0] *= static_cast<float>(1 + (factor - 1) * weight);
    }
  }
}

std::int16_t Saturated(double value) {
  return static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

// One phrase on its way to the sink: Flite's chunks, with the emphasised words
// made louder and Flite's padding cut down.
class PhraseStream {
 public:
  PhraseStream(AudioSink& sink, const std::atomic<bool>& cancelled)
      : sink_(sink), cancelled_(cancelled) {}

  void Attach(const cst_utterance* utterance) { utterance_ = utterance; }

  // Takes samples [start, start + size) of `wave`; false stops the synthesis.
  bool Take(const cst_wave* wave, int start, int size) {
    if (failure_) return false;
    try {
      if (cancelled_) return false;
      if (wave->sample_rate != FliteEngine::kSampleRate) {
        throw SpeechError("Flite made audio at an unexpected sample rate");
      }
      if (!prepared_) Prepare();
      tookAudio_ = true;
      Write(wave, static_cast<std::size_t>(start), static_cast<std::size_t>(size));
      return !cancelled_;
    } catch (...) {
      failure_ = std::current_exception();
      return false;
    }
  }

  bool TookAudio() const { return tookAudio_; }
  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Prepare() {
    spans_ = EmphasisSpans(utterance_);
    kept_ = KeptSamples(utterance_);
    prepared_ = true;
  }

  void Write(const cst_wave* wave, std::size_t start, std::size_t size) {
    out_.clear();
    for (std::size_t at = start; at < start + size; ++at) {
      if (at < kept_.begin || at >= kept_.end) continue;
      const double plain = wave->samples[at];
      const double weight =
          spans_.empty()
              ? 0
              : EmphasisWeight(spans_, at, kEmphasisRampSeconds * FliteEngine::kSampleRate);
      out_.push_back(Saturated(plain * (1 + (kEmphasisGain - 1) * weight)));
    }
    if (!out_.empty()) sink_.Write(out_);
  }

  AudioSink& sink_;
  const std::atomic<bool>& cancelled_;
  const cst_utterance* utterance_ = nullptr;
  bool prepared_ = false;
  bool tookAudio_ = false;
  std::vector<SampleSpan> spans_;
  SampleSpan kept_;
  std::vector<std::int16_t> out_;
  std::exception_ptr failure_;
};

int OnFliteAudio(const cst_wave* wave, int start, int size, int /*last*/,
                 cst_audio_streaming_info* info) {
  auto* stream = static_cast<PhraseStream*>(info->userdata);
  return stream->Take(wave, start, size) ? CST_AUDIO_STREAM_CONT : CST_AUDIO_STREAM_STOP;
}

// Owns a Flite utterance.
struct UtteranceDeleter {
  void operator()(cst_utterance* utterance) const { delete_utterance(utterance); }
};
using UtterancePtr = std::unique_ptr<cst_utterance, UtteranceDeleter>;

UtterancePtr Synthesise(cst_voice* voice, cst_utterance* utterance, float durationStretch) {
  feat_set_float(utterance->features, "duration_stretch", durationStretch);
  return UtterancePtr(flite_do_synth(utterance, voice, utt_synth_tokens));
}

bool HasEmphasis(const FlitePhrase& phrase) {
  return std::any_of(phrase.words.begin(), phrase.words.end(),
                     [](const FliteWords& words) { return words.emphasised; });
}

// Where a phrase's phones go, and what separates them from the phrase before.
struct PhoneTrace {
  std::string* phones = nullptr;  // null: not traced
  const char* separator = " | ";
};

// Appends the phones Flite spoke, its pauses left out.
void TracePhones(cst_utterance* utterance, const PhoneTrace& to) {
  std::string& trace = *to.phones;
  if (!trace.empty()) trace += to.separator;
  bool first = true;
  for (const cst_item* segment = utt_rel_head(utterance, "Segment"); segment;
       segment = item_next(segment)) {
    const std::string_view name = item_feat_string(segment, "name");
    if (name == "pau") continue;
    if (!first) trace += ' ';
    trace += name;
    first = false;
  }
}

int StopAtOnce(const cst_wave*, int, int, int, cst_audio_streaming_info*) {
  return CST_AUDIO_STREAM_STOP;
}

// Makes a clustergen utterance's parameters without vocoding them.
UtterancePtr MakeParameters(cst_voice* voice, cst_utterance* utterance, float durationStretch) {
  cst_audio_streaming_info* info = new_audio_streaming_info();  // the utterance owns it
  info->asc = &StopAtOnce;
  feat_set(utterance->features, "streaming_info", audio_streaming_info_val(info));
  return Synthesise(voice, utterance, durationStretch);
}

// Owns a streaming info that no utterance owns.
struct StreamingInfoDeleter {
  void operator()(cst_audio_streaming_info* info) const { delete_audio_streaming_info(info); }
};

// Runs Flite's clustergen vocoder over the utterance's parameters, as its own
// synthesis ends, streaming the audio to `stream`.
void Vocode(cst_utterance* utterance, PhraseStream& stream) {
  cst_cg_db* db = val_cg_db(utt_feat_val(utterance, "cg_db"));
  const cst_track* parameters = val_track(utt_feat_val(utterance, "param_track"));
  const cst_track* excitation =
      db->mixed_excitation && feat_present(utterance->features, "str_track")
          ? val_track(utt_feat_val(utterance, "str_track"))
          : nullptr;
  const std::unique_ptr<cst_audio_streaming_info, StreamingInfoDeleter> info(
      new_audio_streaming_info());
  info->asc = &OnFliteAudio;
  info->userdata = &stream;
  info->utt = utterance;
  cst_track* smoothed = db->do_mlpg ? mlpg(parameters, db) : nullptr;
  cst_wave* wave =
      mlsa_resynthesis(smoothed != nullptr ? smoothed : parameters, excitation, db, info.get(), 0);
  if (smoothed != nullptr) delete_track(smoothed);
  if (wave != nullptr) utt_set_wave(utterance, wave);
}

// Speaks one phrase with words into the sink; adds its phones to the trace
// when there is one.
void SpeakPhrase(AudioSink& sink, const std::atomic<bool>& cancelled, cst_voice* voice,
                 const FlitePhrase& phrase, double engineRatePercent, const PhoneTrace& trace) {
  const PitchMethod pitch = PitchMethodOf(voice);
  const UtteranceBuilder builder(voice, pitch);
  const auto durationStretch = static_cast<float>(100.0 / engineRatePercent);
  // Emphasis on a clustergen voice: the parameters are made first, without
  // sound, then raised and vocoded.
  const bool raiseParameters = pitch == PitchMethod::kParameters && HasEmphasis(phrase);

  PhraseStream stream(sink, cancelled);
  cst_utterance* utterance = builder.Build(phrase);
  stream.Attach(utterance);
  cst_audio_streaming_info* info = new_audio_streaming_info();  // the utterance owns it
  info->asc = raiseParameters ? &StopAtOnce : &OnFliteAudio;
  info->userdata = &stream;
  feat_set(utterance->features, "streaming_info", audio_streaming_info_val(info));
  const UtterancePtr spoken = Synthesise(voice, utterance, durationStretch);
  if (spoken && raiseParameters && !cancelled) {
    RaiseEmphasisedPitch(
        spoken.get(),
        MakeParameters(voice, UtteranceBuilder(voice, pitch, false).Build(phrase), durationStretch)
            .get());
    Vocode(spoken.get(), stream);
  }
  stream.RethrowFailure();
  if (trace.phones != nullptr && spoken) TracePhones(spoken.get(), trace);
  // A voice that does not stream hands over its whole wave at the end.
  const cst_wave* wave = spoken ? utt_wave(spoken.get()) : nullptr;
  if (!stream.TookAudio() && wave != nullptr && !cancelled) {
    stream.Take(wave, 0, wave->num_samples);
    stream.RethrowFailure();
  }
}

bool HasWords(const FlitePhrase& phrase) {
  return std::any_of(phrase.words.begin(), phrase.words.end(), [](const FliteWords& words) {
    return words.text.find_first_not_of(" \t") != std::string::npos;
  });
}

// Each phrase in pieces Flite can make in bounded memory and time, so that a
// long sentence neither exhausts memory nor holds off a Cancel (see
// CutIntoPieces).
std::vector<FlitePhrase> InPieces(std::vector<FlitePhrase> phrases) {
  std::vector<FlitePhrase> pieces;
  pieces.reserve(phrases.size());
  for (FlitePhrase& phrase : phrases) {
    std::vector<FlitePhrase> cut = CutIntoPieces(phrase);
    if (cut.size() == 1) {
      pieces.push_back(std::move(phrase));
    } else {
      phrase = FlitePhrase{};  // its text lives on in the pieces
      std::move(cut.begin(), cut.end(), std::back_inserter(pieces));
    }
  }
  return pieces;
}
}  // namespace

std::vector<VoiceOption> FliteVoiceOptions() {
  std::vector<VoiceOption> options;
  for (const FliteVoice& voice : kVoices)
    options.push_back({std::string(voice.id), std::string(voice.name)});
  return options;
}

FliteEngine::FliteEngine(std::unique_ptr<AudioSink> sink)
    : sink_(std::make_unique<TimelineSink>(std::move(sink))) {
  voiceIndex_ = VoiceIndex(kDefaultFliteVoice);
  const std::lock_guard lock(FliteMutex());
  LoadedVoice(voiceIndex_);
}

FliteEngine::~FliteEngine() = default;

void FliteEngine::SetListenerChoices(const ListenerChoices& choices) {
  if (!IsValidRatePercent(choices.ratePercent)) {
    throw SpeechError("The rate must be between " + std::to_string(kMinRatePercent) + " and " +
                      std::to_string(kMaxRatePercent) + " percent, not " +
                      std::to_string(choices.ratePercent));
  }
  const std::string_view id = choices.voiceId.empty() ? kDefaultFliteVoice : choices.voiceId;
  const std::size_t index = VoiceIndex(id);
  if (index == kVoices.size()) throw SpeechError("No such voice: " + choices.voiceId);
  {
    const std::lock_guard lock(FliteMutex());
    LoadedVoice(index);
  }
  voiceIndex_ = index;
  booksOwnVoice_ = choices.voiceId.empty();
  ratePercent_ = choices.ratePercent;
}

std::uint32_t FliteEngine::Speak(std::string_view markupCp1252, std::uint32_t flags) {
  if (cancelled_) {
    pauseBeforeNextMs_ = 0;
    return ++streamNumber_;
  }
  sink_->SetPauseBeforeNext(PauseAtRate(std::exchange(pauseBeforeNextMs_, 0), ratePercent_));
  sink_->Begin(kSampleRate);
  SpeakPhrases(markupCp1252, flags);
  sink_->Drain();
  return ++streamNumber_;
}

void FliteEngine::Cancel() {
  cancelled_ = true;
  sink_->Abort();
}

void FliteEngine::ClearCancel() {
  cancelled_ = false;
  sink_->ClearAbort();
}

void FliteEngine::SpeakPhrases(std::string_view markupCp1252, std::uint32_t flags) {
  std::vector<FlitePhrase> phrases = InPieces(
      (flags & kSpeakIsXml) != 0
          ? MapMarkupToFlitePhrases(markupCp1252)
          : std::vector<FlitePhrase>{{{{FliteText(markupCp1252), false, std::nullopt}}, 0}});
  // The first words are heard while Flite makes the rest of the phrase.
  const auto lead = std::find_if(phrases.begin(), phrases.end(), HasWords);
  if (lead != phrases.end()) {
    std::vector<FlitePhrase> cut = CutLeadPhrase(*lead);
    if (cut.size() == 2) {
      *lead = std::move(cut[1]);
      phrases.insert(lead, std::move(cut[0]));
    }
  }
  if (booksOwnVoice_) voiceIndex_ = BooksOwnVoiceIndex(markupCp1252);
  const std::lock_guard lock(FliteMutex());
  cst_voice* voice = LoadedVoice(voiceIndex_);
  const double engineRatePercent =
      EngineRatePercent(ratePercent_, NormalPacePercent(kVoices[voiceIndex_].id));
  // The voices mix C's rand() noise into their sound: a fixed seed makes an
  // utterance sound the same every time, so its silence is cut at the same
  // place and an export does not depend on which worker spoke it.
  std::srand(kNoiseSeed);
  lastPhones_.clear();
  for (std::size_t i = 0; i < phrases.size() && !cancelled_; ++i) {
    const FlitePhrase& phrase = phrases[i];
    if (HasWords(phrase)) {
      const PhoneTrace trace{tracePhones_ ? &lastPhones_ : nullptr,
                             i > 0 && phrases[i - 1].continues ? " " : " | "};
      SpeakPhrase(*sink_, cancelled_, voice, phrase, engineRatePercent, trace);
    }
    // Pauses follow the rate as the words do.
    if (phrase.pauseAfterMs > 0 && !cancelled_) {
      WriteSilence(*sink_, kSampleRate, PauseAtRate(phrase.pauseAfterMs, ratePercent_));
    }
  }
}

}  // namespace tarnwell
