/*
 * Checks ReadWav against WAV files built byte by byte here. One file is well formed. Two are
 * broken, and ReadWav must report each as a non-fatal gtest failure containing a given text.
 */
#include "testing/audio_files.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/file_contents.h"
#include "testing/test_folder.h"

namespace tarnwell::test {
namespace {

std::string LittleEndian(std::uint32_t value, int bytes) {
  std::string out;
  // Lowest byte first, e.g. 258 with 2 bytes gives 0x02 then 0x01.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A 16-bit PCM WAV file with the 44-byte header the sinks write.
std::string Wav(std::uint32_t rate, const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  // The RIFF size is 36 header bytes after the size field plus the data. The fmt chunk sets PCM,
  // one channel, the rate, a byte rate of rate*2, a block align of 2 and 16 bits.
  std::string wav = "RIFF" + LittleEndian(36 + dataBytes, 4) + "WAVEfmt " + LittleEndian(16, 4) +
                    LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(rate, 4) +
                    LittleEndian(rate * 2, 4) + LittleEndian(2, 2) + LittleEndian(16, 2) + "data" +
                    LittleEndian(dataBytes, 4);
  for (const std::int16_t sample : samples) {
    // Casting to uint16_t keeps the two's-complement bits, so -1 is written as FF FF.
    wav += LittleEndian(static_cast<std::uint16_t>(sample), 2);
  }
  return wav;
}

TEST(ReadWav, ReadsTheHeaderAndTheSignedSamples) {
  const TestFolder folder("wav");
  const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 258};
  WriteFile(folder / "a.wav", Wav(22050, samples));
  const WavFile wav = ReadWav(folder / "a.wav");
  EXPECT_EQ(wav.sampleRate, 22050u);
  EXPECT_EQ(wav.channels, 1u);
  EXPECT_EQ(wav.bitsPerSample, 16u);
  // Six samples are 12 data bytes: 36+12 in the RIFF field, 44+12 on disk.
  EXPECT_EQ(wav.riffSize, 36u + 12u);
  EXPECT_EQ(wav.fileSize, 44u + 12u);
  EXPECT_EQ(wav.samples, samples);
}

// EXPECT_NONFATAL_FAILURE's statement may not use the test's own variables.
std::filesystem::path gWav;

TEST(ReadWav, AFileShorterThanItsHeaderIsAFailure) {
  const TestFolder folder("wav");
  gWav = folder / "short.wav";
  WriteFile(gWav, "RIFF");
  EXPECT_NONFATAL_FAILURE(ReadWav(gWav), "too short for a WAV file");
}

TEST(ReadWav, ADataSizeThatDisagreesWithTheFileIsAFailure) {
  const TestFolder folder("wav");
  gWav = folder / "cut.wav";
  // The header still claims 8 data bytes, but only 4 follow.
  WriteFile(gWav, Wav(22050, {1, 2, 3, 4}).substr(0, 44 + 4));
  EXPECT_NONFATAL_FAILURE(ReadWav(gWav), "bytes.size()");
}

}  // namespace
}  // namespace tarnwell::test
