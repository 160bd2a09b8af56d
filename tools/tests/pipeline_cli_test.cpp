#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "pipeline_options.h"
#include "view_text.h"

namespace tarnwell {
namespace {

TEST(ParsePipelineOptions, AcceptsTheFixedInterface) {
  const auto parsed =
      ParsePipelineOptions({"--listed-only", "--trace", "--plain", "--wav", "o.wav", "in.txt"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_TRUE(parsed.options->listedOnly && parsed.options->trace && parsed.options->plain);
  EXPECT_EQ(parsed.options->wavPath, "o.wav");
  EXPECT_EQ(parsed.options->input, "in.txt");
  EXPECT_FALSE(ParsePipelineOptions({}).options->input.has_value());
  EXPECT_EQ(ParsePipelineOptions({"--", "--plain"}).options->input, "--plain");
}

TEST(ParsePipelineOptions, RejectsWhatItDoesNotKnow) {
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"--loud"}, {"--wav"}, {"a.txt", "b.txt"}, {"-x"}}) {
    const auto parsed = ParsePipelineOptions(arguments);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(ViewTextFromUtf8Lines, EveryLineBecomesAParagraphEndingInCrLf) {
  EXPECT_EQ(ViewTextFromUtf8Lines("a\nb\n"), std::optional<std::string>("a\r\nb\r\n"));
  EXPECT_EQ(ViewTextFromUtf8Lines("a\r\nb"), std::optional<std::string>("a\r\nb\r\n"));
  EXPECT_EQ(ViewTextFromUtf8Lines("\n"), std::optional<std::string>("\r\n"));
  EXPECT_EQ(ViewTextFromUtf8Lines(""), std::optional<std::string>(""));
  EXPECT_EQ(ViewTextFromUtf8Lines("wait\xe2\x80\xa6\n"),
            std::optional<std::string>("wait\x85\r\n"));
  EXPECT_FALSE(ViewTextFromUtf8Lines("bad \xc3(").has_value());
}

struct RunResult {
  int status;
  std::string out;
};

// A file name of this test's own: ctest runs the tests in parallel processes.
std::string UniqueTempPath(const std::string& suffix) {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  return testing::TempDir() + "tarnwell_" + test->name() + "_" + std::to_string(getpid()) + "_" +
         suffix;
}

// Runs the tool on `input` written to a file, or with `arguments` alone when
// there is no input.
RunResult RunPipeline(const std::string& arguments, const std::optional<std::string>& input) {
  std::string command = std::string(TARNWELL_PIPELINE_EXE) + " " + arguments;
  if (input) {
    const std::string inputPath = UniqueTempPath("input.txt");
    std::ofstream(inputPath, std::ios::binary) << *input;
    command += " '" + inputPath + "'";
  }
  command += " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
    out.append(buffer.data(), n);
  }
  const int status = pclose(pipe.release());
  return {WEXITSTATUS(status), out};
}

TEST(TarnwellPipeline, PrintsOneUtterancePerLineInUtf8) {
  const auto result = RunPipeline("--listed-only", "CHAPTER IX\nWait\xe2\x80\xa6 Mr. Lee came.\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "<VOICE REQUIRED=\"Name=Microsoft Sam\">Chapter Nine</VOICE>\n"
            "<VOICE REQUIRED=\"Name=Microsoft Sam\">Wait<silence msec=\"500\"/> Mister Lee "
            "came.</VOICE>\n");
}

TEST(TarnwellPipeline, PlainPrintsTheViewText) {
  const auto result = RunPipeline("--plain", "one\ntwo");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "one\r\ntwo\r\n");
}

TEST(TarnwellPipeline, BadInputGetsAMessageAndAFailingStatus) {
  const auto invalid = RunPipeline("", "bad \xff\n");
  EXPECT_NE(invalid.status, 0);
  EXPECT_NE(invalid.out.find("UTF-8"), std::string::npos) << invalid.out;
  const auto missing = RunPipeline("/no/such/file.txt", std::nullopt);
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.out.find("cannot open /no/such/file.txt"), std::string::npos) << missing.out;
}

// Length in seconds of a 16-bit mono PCM WAV file, from its header and size.
double WavSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return -1;
  }
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const double rate = byteAt(24) | byteAt(25) << 8 | byteAt(26) << 16 | byteAt(27) << 24;
  return static_cast<double>(bytes.size() - 44) / (2 * rate);
}

TEST(TarnwellPipeline, WavSpeaksADoubleDashAsAHalfSecondPause) {
  const std::string plainWav = UniqueTempPath("plain.wav");
  const std::string pausedWav = UniqueTempPath("paused.wav");
  ASSERT_EQ(RunPipeline("--wav '" + plainWav + "'", "Wait now we go.\n").status, 0);
  ASSERT_EQ(RunPipeline("--wav '" + pausedWav + "'", "Wait--now we go.\n").status, 0);
  const double plain = WavSeconds(plainWav);
  const double paused = WavSeconds(pausedWav);
  ASSERT_GT(plain, 0.5) << "no speech in " << plainWav;
  EXPECT_GT(paused - plain, 0.35);
  EXPECT_LT(paused - plain, 0.75);
}

TEST(TarnwellPipeline, WavToAnUnwritablePathFailsClearly) {
  const auto result = RunPipeline("--wav /no/such/folder/out.wav", "Hello.\n");
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.out.find("tarnwell-pipeline: "), std::string::npos) << result.out;
}

TEST(TarnwellPipeline, ReadsAnRtfBookThroughTheBookLoader) {
  const std::string rtfPath = UniqueTempPath("small book.rtf");
  std::ofstream(rtfPath, std::ios::binary)
      << "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Georgia;}}\\pard\\qc\\b CHAPTER II\\b0\\par\n"
         "Wait\\'85 it is Mr. Lee.\\par\n}";
  const auto result = RunPipeline("--listed-only '" + rtfPath + "'", std::nullopt);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "<VOICE REQUIRED=\"Name=Microsoft Sam\">Chapter Two</VOICE>\n"
            "<VOICE REQUIRED=\"Name=Microsoft Sam\">Wait<silence msec=\"500\"/> it is Mister "
            "Lee.</VOICE>\n");
}

}  // namespace
}  // namespace tarnwell
