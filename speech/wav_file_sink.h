// Writes every utterance, one after another, into one 16-bit PCM WAV file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "speech/audio_sink.h"

namespace tarnwell {

class WavFileSink final : public AudioSink {
 public:
  // Creates (or truncates) the file. Throws SpeechError when it cannot be opened.
  explicit WavFileSink(const std::filesystem::path& path);
  // Completes the file if Close was not called; errors are lost then.
  ~WavFileSink() override;

  WavFileSink(const WavFileSink&) = delete;
  WavFileSink& operator=(const WavFileSink&) = delete;

  // Throws SpeechError when the rate differs from an earlier utterance's:
  // one file has one rate.
  void Begin(int sampleRate) override;
  void Write(std::span<const std::int16_t> samples) override;
  void Drain() override;

  // Writes the final sizes into the header and closes the file. Throws
  // SpeechError when the file cannot be completed.
  void Close();

 private:
  void WriteHeader();
  void ThrowIfFailed(const char* action);

  std::filesystem::path path_;
  std::ofstream file_;
  int sampleRate_ = 0;
  std::uint64_t sampleCount_ = 0;
};

}  // namespace tarnwell
