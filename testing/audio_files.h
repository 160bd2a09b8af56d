// Audio files as the tests read them back: WAV files read here, Ogg Opus files
// decoded and inspected by Debian's real decoder tools (opus-tools).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tarnwell::test {

struct WavFile {
  std::uint32_t sampleRate = 0;
  std::uint16_t channels = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t riffSize = 0;
  std::vector<std::int16_t> samples;
  std::size_t fileSize = 0;
};

// Reads a 16-bit PCM WAV file with a 44-byte header; a malformed header is a
// test failure (the fields read so far are returned).
WavFile ReadWav(const std::filesystem::path& path);

// True when opusdec and opusinfo can be run.
bool HaveOpusTools();

// The file decoded by opusdec at 48 kHz without dither, so that equal streams
// give equal samples. A decoder error is a test failure (no samples).
std::vector<std::int16_t> DecodeOpus(const std::filesystem::path& path);

// What opusinfo reports of a file.
struct OpusInfo {
  bool valid = false;                 // opusinfo found no error
  std::vector<std::string> comments;  // "TAG=value", in order
  std::string report;                 // opusinfo's whole output
};
OpusInfo InspectOpus(const std::filesystem::path& path);

// The value of the first comment with `tag`, "" when there is none.
std::string CommentValue(const OpusInfo& info, const std::string& tag);

}  // namespace tarnwell::test
