/*
 * Reads a WAV file whole into memory and checks it against the fixed 44-byte PCM layout. A
 * mismatch fails the calling test only through non-fatal expectations, so the fields read are
 * still returned. Samples are taken as 16-bit little-endian values from byte 44 to the end of the
 * file.
 */
#include "wav_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tarnwell::testing {
namespace {

// Builds the value from its highest byte down, so the byte at `at` ends up lowest: bytes 0x10 0x27
// give 0x2710. bytes.at throws std::out_of_range past the end, so a file shorter than the header
// ends the test with an exception.
std::uint32_t ReadLittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  }
  return value;
}

}  // namespace

WavFile ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  WavFile wav;
  wav.fileSize = bytes.size();
  wav.riffSize = ReadLittleEndian(bytes, 4, 4);
  EXPECT_EQ(ReadLittleEndian(bytes, 20, 2), 1u) << "PCM";
  wav.channels = static_cast<std::uint16_t>(ReadLittleEndian(bytes, 22, 2));
  wav.sampleRate = ReadLittleEndian(bytes, 24, 4);
  wav.bitsPerSample = static_cast<std::uint16_t>(ReadLittleEndian(bytes, 34, 2));
  const std::uint32_t dataBytes = ReadLittleEndian(bytes, 40, 4);
  EXPECT_EQ(dataBytes + 44, bytes.size());
  // The samples are counted from the file's real length rather than from dataBytes, and a trailing
  // odd byte is ignored.
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    wav.samples.push_back(static_cast<std::int16_t>(ReadLittleEndian(bytes, at, 2)));
  }
  return wav;
}

}  // namespace tarnwell::testing
