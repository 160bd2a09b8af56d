/*
 * Encodes mono speech into an Ogg Opus stream with libopusenc. The first Begin creates the encoder
 * with the comments, serial number, voice tuning and bit rate; Write feeds and counts samples;
 * Finish pads to whole 20 ms frames and drains. Completed pages reach the StreamWriter through the
 * static WritePage callback. Any exception from the writer is stored in writerFailure_ and
 * rethrown by ThrowIfFailed once the libopusenc call has returned.
 */
#include "speech/ogg_opus_sink.h"

#include <opusenc.h>

#include <string>

#include "speech/speech_engine.h"

namespace tarnwell {

// The libopusenc objects of one stream; released in the reverse order.
struct OggOpusSink::Encoder {
  OggOpusComments* comments = nullptr;
  OggOpusEnc* stream = nullptr;
  ~Encoder() {
    if (stream != nullptr) ope_encoder_destroy(stream);
    if (comments != nullptr) ope_comments_destroy(comments);
  }
};

OggOpusSink::OggOpusSink(OpusEncoding encoding, StreamComments comments, StreamWriter writer)
    : encoding_(encoding), comments_(std::move(comments)), writer_(std::move(writer)) {}

OggOpusSink::~OggOpusSink() = default;

int OggOpusSink::WritePage(void* self, const unsigned char* bytes, int length) {
  auto& sink = *static_cast<OggOpusSink*>(self);
  // Once the writer has failed, later pages are refused without calling it again. A nonzero return
  // tells libopusenc that the write failed.
  if (sink.writerFailure_) return 1;
  try {
    sink.writer_({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)});
    return 0;
  } catch (...) {
    // The exception is stored rather than let through libopusenc's C frames, and ThrowIfFailed
    // rethrows it.
    sink.writerFailure_ = std::current_exception();
    return 1;
  }
}

// Every libopusenc status becomes an error here; a writer's own error wins,
// since libopusenc only reports that a write failed.
void OggOpusSink::ThrowIfFailed(int status, const char* action) {
  if (writerFailure_) std::rethrow_exception(writerFailure_);
  if (status == OPE_OK) return;
  throw SpeechError(std::string("Cannot ") + action + " the Opus stream: " + ope_strerror(status));
}

void OggOpusSink::Begin(int sampleRate) {
  // Each later utterance calls Begin again; only its rate is checked against the stream's.
  if (encoder_) {
    if (sampleRate != sampleRate_) {
      throw SpeechError("The speech changed its sample rate within one Opus stream");
    }
    return;
  }
  // Frames are 20 ms, so the rate must divide by 50. For example, 22050 Hz gives 441 samples per
  // frame, while 11025 Hz (remainder 25) is refused.
  if (sampleRate <= 0 || sampleRate % 50 != 0) {
    throw SpeechError("The speech's sample rate of " + std::to_string(sampleRate) +
                      " Hz holds no whole number of samples in 20 ms");
  }
  auto encoder = std::make_unique<Encoder>();
  encoder->comments = ope_comments_create();
  if (encoder->comments == nullptr) ThrowIfFailed(OPE_ALLOC_FAIL, "start");
  for (const auto& [tag, value] : comments_) {
    ThrowIfFailed(ope_comments_add(encoder->comments, tag.c_str(), value.c_str()), "tag");
  }
  // The second callback does nothing and reports success; it is captureless, so a static table
  // works.
  static const OpusEncCallbacks callbacks = {&OggOpusSink::WritePage, [](void*) { return 0; }};
  int status = OPE_OK;
  // `this` is the callback's user data, so the sink must stay at one address while the stream
  // lives. Channel count 1 makes it mono.
  encoder->stream =
      ope_encoder_create_callbacks(&callbacks, this, encoder->comments, sampleRate, 1, 0, &status);
  // A null encoder with an OK status is still turned into an error, so ThrowIfFailed throws.
  if (encoder->stream == nullptr && status == OPE_OK) status = OPE_INTERNAL_ERROR;
  ThrowIfFailed(status, "start");
  ThrowIfFailed(ope_encoder_ctl(encoder->stream,
                                OPE_SET_SERIALNO(static_cast<opus_int32>(encoding_.serialNumber))),
                "number");
  ThrowIfFailed(ope_encoder_ctl(encoder->stream, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE)), "tune");
  ThrowIfFailed(ope_encoder_ctl(encoder->stream, OPUS_SET_BITRATE(encoding_.bitrateKbps * 1000)),
                "set the bit rate of");
  // encoder_ is set only after every setting succeeded. On a throw, the local unique_ptr frees the
  // half-built encoder and a later Begin starts afresh.
  encoder_ = std::move(encoder);
  sampleRate_ = sampleRate;
}

void OggOpusSink::Write(std::span<const std::int16_t> samples) {
  if (!encoder_) throw SpeechError("Speech was written before the Opus stream began");
  ThrowIfFailed(
      ope_encoder_write(encoder_->stream, samples.data(), static_cast<int>(samples.size())),
      "encode");
  samples_ += samples.size();
}

std::uint64_t OggOpusSink::Finish() {
  if (!encoder_) throw SpeechError("The Opus stream holds no speech");
  const std::uint64_t frameSamples = static_cast<std::uint64_t>(sampleRate_) / 50;
  // Rounds up to whole frames. For example, at 48000 Hz a frame is 960 samples, so 2000 samples
  // give 3 frames and 880 samples of silence.
  const std::uint64_t frames = (samples_ + frameSamples - 1) / frameSamples;
  const std::vector<std::int16_t> silence(frames * frameSamples - samples_, 0);
  if (!silence.empty()) Write(silence);
  ThrowIfFailed(ope_encoder_drain(encoder_->stream), "end");
  return frames;
}

}  // namespace tarnwell
