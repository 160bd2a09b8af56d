// Reads back the 16-bit PCM WAV files the reader writes, for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tarnwell::testing {

struct WavFile {
  std::uint32_t sampleRate = 0;
  std::uint16_t channels = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t riffSize = 0;
  std::vector<std::int16_t> samples;
  std::size_t fileSize = 0;
};

// The file's header fields and samples. A header that is not the 44-byte
// PCM header, or a data size that disagrees with the file, fails the
// calling test (the fields read are returned all the same).
WavFile ReadWav(const std::filesystem::path& path);

}  // namespace tarnwell::testing
