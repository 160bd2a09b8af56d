/*
 * Reads back the audio the program wrote. WAV files are parsed here, while Opus files go to
 * opusdec and opusinfo through RunProgram. Checks use non-fatal gtest expectations, so a malformed
 * file records a failure but the function still returns what it read. InspectOpus collects
 * opusinfo's comment lines, and CommentValue looks a tag up among them.
 */
#include "testing/audio_files.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testing/file_contents.h"
#include "testing/program_run.h"
#include "testing/test_folder.h"

namespace tarnwell::test {
namespace {

// Builds the value from its highest byte down, so the byte at `at` ends up lowest: 10 00 with size
// 2 gives 16. bytes.at throws std::out_of_range past the end.
std::uint32_t ReadLittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  }
  return value;
}

}  // namespace

WavFile ReadWav(const std::filesystem::path& path) {
  const std::string bytes = ReadFile(path);
  WavFile wav;
  wav.fileSize = bytes.size();
  if (bytes.size() < 44) {
    ADD_FAILURE() << path << " is too short for a WAV file";
    return wav;
  }
  // The offsets follow the 44-byte header: format at 20, channels at 22, rate at 24, bits at 34,
  // data size at 40, and samples from 44.
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  wav.riffSize = ReadLittleEndian(bytes, 4, 4);
  EXPECT_EQ(ReadLittleEndian(bytes, 20, 2), 1u) << "PCM";
  wav.channels = static_cast<std::uint16_t>(ReadLittleEndian(bytes, 22, 2));
  wav.sampleRate = ReadLittleEndian(bytes, 24, 4);
  wav.bitsPerSample = static_cast<std::uint16_t>(ReadLittleEndian(bytes, 34, 2));
  const std::uint32_t dataBytes = ReadLittleEndian(bytes, 40, 4);
  EXPECT_EQ(dataBytes + 44, bytes.size());
  wav.samples.reserve((bytes.size() - 44) / 2);
  // A trailing odd byte is ignored.
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    wav.samples.push_back(static_cast<std::int16_t>(ReadLittleEndian(bytes, at, 2)));
  }
  return wav;
}

bool HaveOpusTools() {
  return ProgramExists("opusdec") && ProgramExists("opusinfo");
}

std::vector<std::int16_t> DecodeOpus(const std::filesystem::path& path) {
  // Any name not ending in .wav makes opusdec write raw little-endian samples.
  const TestFolder folder("decoded");
  const std::filesystem::path raw = folder / (path.filename().string() + ".raw");
  const ProgramResult run = RunProgram(
      {"opusdec", "--quiet", "--rate", "48000", "--no-dither", path.string(), raw.string()},
      {.errorsWithOutput = true});
  std::vector<std::int16_t> samples;
  if (run.exitCode != 0) {
    ADD_FAILURE() << "opusdec failed on " << path << ":\n" << run.output;
  } else {
    const std::string bytes = ReadFile(raw);
    samples.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
      samples.push_back(static_cast<std::int16_t>(ReadLittleEndian(bytes, at, 2)));
    }
  }
  return samples;
}

OpusInfo InspectOpus(const std::filesystem::path& path) {
  const ProgramResult run = RunProgram({"opusinfo", path.string()}, {.errorsWithOutput = true});
  OpusInfo info;
  info.report = run.output;
  // "rror" matches both "Error" and "error".
  info.valid = run.exitCode == 0 && run.output.find("WARNING") == std::string::npos &&
               run.output.find("rror") == std::string::npos;
  // The comments are the tab-indented lines after this heading, up to the
  // stream's description.
  std::istringstream lines(run.output);
  bool inComments = false;
  for (std::string line; std::getline(lines, line);) {
    // The heading line itself is not kept. The first following line without a leading tab ends the
    // section, and the tab is stripped from each kept line.
    if (line.starts_with("User comments section follows")) {
      inComments = true;
    } else if (inComments && line.starts_with("\t")) {
      info.comments.push_back(line.substr(1));
    } else {
      inComments = false;
    }
  }
  return info;
}

std::string CommentValue(const OpusInfo& info, const std::string& tag) {
  for (const std::string& comment : info.comments) {
    // The match is case-sensitive and includes the "=", so "TITLE" matches neither "TITLEX=…" nor
    // "title=…". A missing tag and an empty value both give "".
    if (comment.starts_with(tag + "=")) return comment.substr(tag.size() + 1);
  }
  return {};
}

}  // namespace tarnwell::test
