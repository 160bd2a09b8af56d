/*
 * Streams mono 16-bit PCM into a WAV file whose 44-byte header is written twice. The constructor
 * writes it with zero sizes, and Close writes it again after seeking back to the start, once the
 * rate and sample count are known. Begin fixes the rate on its first call, Write appends samples
 * and counts them, and the destructor calls Close for a sink never closed. Once the file is
 * closed, Write throws and Drain and Close do nothing.
 */
#include "speech/wav_file_sink.h"

#include <array>
#include <string>

#include "speech/speech_error.h"

namespace tarnwell {
namespace {

// Rate written into the header of a file that received no utterance.
constexpr int kRateWithoutSpeech = 22050;
// The RIFF size field holds 36 + data bytes in 32 bits, so the data may take at most 0xFFFFFFFF −
// 36 bytes.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFu - 36;

template <typename T>
void PutLittleEndian(std::ofstream& out, T value) {
  std::array<char, sizeof(T)> bytes{};
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    // Byte i holds bits 8i to 8i + 7, lowest first: 16 as a uint32 is written as 10 00 00 00 in
    // hex.
    bytes[i] = static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
  }
  out.write(bytes.data(), bytes.size());
}

}  // namespace

WavFileSink::WavFileSink(const std::filesystem::path& path)
    : path_(path), file_(path, std::ios::binary | std::ios::trunc) {
  ThrowIfFailed("create");
  WriteHeader();  // placeholder sizes, completed by Close
  ThrowIfFailed("write");
}

WavFileSink::~WavFileSink() {
  try {
    Close();
  } catch (const SpeechError&) {
    // Nothing to report to from a destructor; Close reports when called directly.
  }
}

void WavFileSink::Begin(int sampleRate) {
  // A rate of 0 means no utterance has begun, so the first rate is taken and a repeat of it
  // passes.
  if (sampleRate_ != 0 && sampleRate_ != sampleRate) {
    throw SpeechError("Cannot mix sample rates in one WAV file " + path_.string());
  }
  sampleRate_ = sampleRate;
}

void WavFileSink::Write(std::span<const std::int16_t> samples) {
  if (!file_.is_open()) throw SpeechError("WAV file " + path_.string() + " is already closed");
  // Checked before writing, so a rejected call leaves both the file and the count unchanged.
  if ((sampleCount_ + samples.size()) * 2 > kMaxDataBytes) {
    throw SpeechError("WAV file " + path_.string() + " would exceed 4 GB");
  }
  std::string bytes(samples.size() * 2, '\0');
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Two's complement through the unsigned cast: −2 becomes 0xFFFE and is written as FE then FF.
    const auto value = static_cast<std::uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<char>(value & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(value >> 8);
  }
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  sampleCount_ += samples.size();
  ThrowIfFailed("write");
}

void WavFileSink::Drain() {
  if (!file_.is_open()) return;
  file_.flush();
  ThrowIfFailed("write");
}

void WavFileSink::Close() {
  if (!file_.is_open()) return;
  file_.seekp(0);
  WriteHeader();
  file_.close();
  ThrowIfFailed("complete");
}

void WavFileSink::WriteHeader() {
  const auto rate = static_cast<std::uint32_t>(sampleRate_ != 0 ? sampleRate_ : kRateWithoutSpeech);
  const auto dataBytes = static_cast<std::uint32_t>(sampleCount_ * 2);
  file_.write("RIFF", 4);
  // Counts everything after these first 8 bytes: the remaining 36 header bytes plus the data.
  PutLittleEndian<std::uint32_t>(file_, 36 + dataBytes);
  file_.write("WAVEfmt ", 8);
  PutLittleEndian<std::uint32_t>(file_, 16);        // format chunk size
  PutLittleEndian<std::uint16_t>(file_, 1);         // PCM
  PutLittleEndian<std::uint16_t>(file_, 1);         // mono
  PutLittleEndian<std::uint32_t>(file_, rate);      // samples per second
  PutLittleEndian<std::uint32_t>(file_, rate * 2);  // bytes per second
  PutLittleEndian<std::uint16_t>(file_, 2);         // bytes per frame
  PutLittleEndian<std::uint16_t>(file_, 16);        // bits per sample
  file_.write("data", 4);
  PutLittleEndian<std::uint32_t>(file_, dataBytes);
}

void WavFileSink::ThrowIfFailed(const char* action) {
  if (!file_.fail()) return;
  throw SpeechError(std::string("Cannot ") + action + " WAV file " + path_.string());
}

}  // namespace tarnwell
