// Speech encoded as an Ogg Opus stream (libopusenc), for audio books: mono,
// tuned for a voice, its bytes handed on as the pages are completed.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/audio_sink.h"

namespace tarnwell {

// How the stream is encoded.
struct OpusEncoding {
  int bitrateKbps = 24;
  // The stream's serial number; a fixed one makes equal audio give equal bytes.
  std::uint32_t serialNumber = 1;
};

// Vorbis comments of the stream, in order: tag and value (UTF-8).
using StreamComments = std::vector<std::pair<std::string, std::string>>;

// Receives the stream's bytes in order. May throw; the error then ends the
// encoding and comes out of the sink call that was running.
using StreamWriter = std::function<void(std::string_view bytes)>;

class OggOpusSink final : public AudioSink {
 public:
  // Samples of the encoder's 48 kHz timeline in one frame: the stream is made
  // of whole 20 ms frames.
  static constexpr int kFrameSamples48k = 960;

  // Nothing is encoded or written before the first Begin. Never fails.
  OggOpusSink(OpusEncoding encoding, StreamComments comments, StreamWriter writer);
  ~OggOpusSink() override;

  OggOpusSink(const OggOpusSink&) = delete;
  OggOpusSink& operator=(const OggOpusSink&) = delete;

  // The first call starts the stream at `sampleRate`, which must hold a whole
  // number of samples per 20 ms; later calls must give the same rate. Throws
  // SpeechError otherwise, or when libopusenc refuses the settings.
  void Begin(int sampleRate) override;
  // The sample rate of the speech, from the first Begin on (0 before).
  int SampleRate() const { return sampleRate_; }
  // Encodes the samples. Throws SpeechError, or the writer's own error.
  void Write(std::span<const std::int16_t> samples) override;
  // Utterances follow one another in the stream: nothing to wait for.
  void Drain() override {}

  // Pads the audio with silence to a whole number of 20 ms frames, encodes the
  // rest and writes the end of the stream. Returns the number of frames. Throws
  // SpeechError when no utterance began the stream or the encoder fails, or the
  // writer's own error.
  std::uint64_t Finish();

 private:
  struct Encoder;
  static int WritePage(void* self, const unsigned char* bytes, int length);
  void ThrowIfFailed(int status, const char* action);

  OpusEncoding encoding_;
  StreamComments comments_;
  StreamWriter writer_;
  std::unique_ptr<Encoder> encoder_;
  int sampleRate_ = 0;
  std::uint64_t samples_ = 0;
  std::exception_ptr writerFailure_;
};

}  // namespace tarnwell
