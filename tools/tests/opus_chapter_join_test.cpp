/*
 * Checks the joining of separate chapter Ogg Opus streams into one file. Chapters are encoded here
 * with OggOpusSink from tones after silence and parsed by ReadChapterStream. They are then fed to
 * JoinedOpusStream, which is begun once with the first chapter's head and an early comment header,
 * given each chapter in order with the last one flagged, and finished with the final comment
 * header. Finish returns a page and an offset; the page overwrites the comment header already
 * written. The joined file is decoded and inspected with opus-tools, so the fixture skips when
 * they are absent. Other tests cover refused calls, broken streams and the headers' byte layout.
 */
#include "tools/export/opus_chapter_join.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "speech/ogg_opus_sink.h"
#include "testing/audio_files.h"
#include "testing/file_contents.h"
#include "testing/test_folder.h"
#include "tools/export/export_error.h"
#include "tools/export/opus_headers.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// The rate the chapters are encoded from. The joined file decodes at 48000 samples a second, so
// the times below are multiplied by 48000, not by this.
constexpr int kRate = 22050;
// A quarter of full scale: the tones pass it within a millisecond of their
// start, the codec's pre-echo before them does not.
constexpr int kLoudLevel = 8192;

// `silent` seconds of nothing, then `tone` seconds of a sine of `hz`.
std::vector<std::int16_t> ToneAfterSilence(double silent, double tone, double hz) {
  // Both lengths are truncated to whole samples: 0.3 s gives 6615 zeros.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(silent * kRate), 0);
  for (std::size_t i = 0; i < static_cast<std::size_t>(tone * kRate); ++i) {
    // An amplitude of 12000 lies above kLoudLevel, so FirstLoud finds each tone soon after it
    // starts.
    samples.push_back(static_cast<std::int16_t>(
        12000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate)));
  }
  return samples;
}

// A chapter's stream as a worker makes it.
std::string ChapterBytes(const std::vector<std::int16_t>& samples, int rate = kRate) {
  std::string bytes;
  // Each page is appended to bytes as the sink makes it, so the string holds the whole stream only
  // after Finish.
  OggOpusSink sink({24, 9}, {{"TITLE", "a chapter"}},
                   [&](std::string_view page) { bytes.append(page); });
  sink.Begin(rate);
  sink.Write(samples);
  sink.Finish();
  return bytes;
}

// Index of the first sample from `from` whose magnitude reaches kLoudLevel, or samples.size() when
// there is none.
std::size_t FirstLoud(const std::vector<std::int16_t>& samples, std::size_t from) {
  while (from < samples.size() && std::abs(samples[from]) < kLoudLevel) ++from;
  return from;
}

class JoinedOpusStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveOpusTools()) GTEST_SKIP() << "opus-tools is not installed";
  }
  void TearDown() override { fs::remove(path_); }

  // Joins the chapters into the file; returns the chapter starts.
  std::vector<std::uint64_t> Join(const std::vector<std::string>& chapters,
                                  const std::vector<std::pair<std::string, std::string>>& early,
                                  const std::vector<std::pair<std::string, std::string>>& late) {
    std::string file;
    // Every byte the join writes goes into file; the comment page in it is replaced later from the
    // patch.
    JoinedOpusStream joined(42, [&](std::string_view bytes) { file.append(bytes); });
    for (std::size_t i = 0; i < chapters.size(); ++i) {
      const ChapterStream chapter = ReadChapterStream(chapters[i]);
      // Begin takes only the first chapter's head; later chapters' heads are never passed to it.
      if (i == 0) joined.Begin(chapter.head, WriteOpusTags("tarnwell test", early));
      // Only the last chapter is flagged true, and Finish refuses to run until one has been.
      joined.Append(chapter, i + 1 == chapters.size());
    }
    const auto patch = joined.Finish(WriteOpusTags("tarnwell test", late));
    // A same-length replace: the final comment page overwrites the early one byte for byte, so
    // everything after it keeps its offset.
    file.replace(patch.offset, patch.page.size(), patch.page);
    test::WriteFile(path_, file);
    return joined.ChapterStarts();
  }

  const test::TestFolder folder_{"join"};
  const fs::path path_ = folder_ / "joined.opus";
};

// Each chapter plays exactly where the chapters before it end: its sound
// starts at its own offset after their whole frames, not a sample off.
TEST_F(JoinedOpusStreamTest, ChaptersFollowOneAnotherFrameForFrame) {
  const auto first = ToneAfterSilence(0.3, 0.5013, 300);  // 17669 samples: 40.06 frames
  const auto second = ToneAfterSilence(0.2, 0.4, 500);
  const auto third = ToneAfterSilence(0.25, 0.3, 700);
  const ChapterStream one = ReadChapterStream(ChapterBytes(first));
  // The partial last frame counts as a whole one. The second chapter therefore starts at 41 × 960
  // = 39360 samples of the 48 kHz output, not at the exact end of the first tone.
  EXPECT_EQ(one.frames, 41u);
  const auto starts = Join({ChapterBytes(first), ChapterBytes(second), ChapterBytes(third)},
                           {{"A", "1"}}, {{"A", "2"}});
  const std::uint64_t secondFrames = ReadChapterStream(ChapterBytes(second)).frames;
  const std::uint64_t thirdFrames = ReadChapterStream(ChapterBytes(third)).frames;
  EXPECT_EQ(starts, (std::vector<std::uint64_t>{0, 41 * 960, (41 + secondFrames) * 960}));

  const auto decoded = test::DecodeOpus(path_);
  // The decoded length is all the chapters' whole frames together, so nothing is cut or added at
  // the joins.
  ASSERT_EQ(decoded.size(), (41 + secondFrames + thirdFrames) * 960);
  // 1.5 ms at 48 kHz, which is 72 samples.
  const double tolerance = 0.0015 * 48000;
  EXPECT_NEAR(static_cast<double>(FirstLoud(decoded, 0)), 0.3 * 48000, tolerance);
  // Each search starts at the chapter's own start, so the earlier tone is not found again. 0.2 s
  // of silence puts the second tone near starts[1] + 9600.
  EXPECT_NEAR(static_cast<double>(FirstLoud(decoded, starts[1])), starts[1] + 0.2 * 48000,
              tolerance);
  EXPECT_NEAR(static_cast<double>(FirstLoud(decoded, starts[2])), starts[2] + 0.25 * 48000,
              tolerance);
}

TEST_F(JoinedOpusStreamTest, TheCommentHeaderIsWrittenAgainInPlace) {
  // The two values are the same length, so the final comment header fits in the early one's place.
  Join({ChapterBytes(ToneAfterSilence(0.1, 0.3, 400)), ChapterBytes(ToneAfterSilence(0, 0.2, 300))},
       {{"CHAPTER001", "00:00:00.000"}}, {{"CHAPTER001", "00:00:00.420"}});
  const auto info = test::InspectOpus(path_);
  EXPECT_TRUE(info.valid) << info.report;
  EXPECT_EQ(CommentValue(info, "CHAPTER001"), "00:00:00.420");
  EXPECT_NE(info.report.find("tarnwell test"), std::string::npos) << info.report;
}

TEST(JoinedOpusStream, RefusesMismatchedChaptersAndHeaders) {
  const ChapterStream speech = ReadChapterStream(ChapterBytes(ToneAfterSilence(0.1, 0.2, 300)));
  // A 16 kHz chapter holding 0.2 s of silence, so its head differs from the 22050 Hz chapter's.
  const ChapterStream other =
      ReadChapterStream(ChapterBytes(std::vector<std::int16_t>(3200, 0), 16000));
  JoinedOpusStream joined(1, [](std::string_view) {});
  joined.Begin(speech.head, WriteOpusTags("v", {{"A", "1"}}));
  joined.Append(speech, false);
  EXPECT_THROW(joined.Append(other, true), ExportError) << "encoded from another rate";
  // Refused because no chapter flagged as last has been appended yet.
  EXPECT_THROW(joined.Finish(WriteOpusTags("v", {{"A", "1"}})), ExportError) << "not ended";
  joined.Append(speech, true);
  EXPECT_THROW(joined.Append(speech, true), ExportError) << "after the last";
  // This header is one byte longer than the early one, so it cannot be written in its place. The
  // same length is accepted next, so none of the refusals leave the join unusable.
  EXPECT_THROW(joined.Finish(WriteOpusTags("v", {{"A", "12"}})), ExportError) << "longer";
  EXPECT_NO_THROW(joined.Finish(WriteOpusTags("v", {{"A", "2"}})));
}

struct BrokenStreamCase {
  const char* name;
  // Builds the bytes to read from two good chapter streams, a and b.
  std::function<std::string(const std::string&, const std::string&)> make;
};
// Lets gtest print the case name instead of the std::function.
void PrintTo(const BrokenStreamCase& c, std::ostream* os) {
  *os << c.name;
}

class BrokenChapterStream : public ::testing::TestWithParam<BrokenStreamCase> {};

TEST_P(BrokenChapterStream, IsRefused) {
  const std::string a = ChapterBytes(ToneAfterSilence(0.1, 0.4, 300));
  const std::string b = ChapterBytes(ToneAfterSilence(0.2, 0.3, 500));
  EXPECT_THROW(ReadChapterStream(GetParam().make(a, b)), ExportError);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, BrokenChapterStream,
    ::testing::Values(
        BrokenStreamCase{"Empty", [](const std::string&, const std::string&) { return ""; }},
        BrokenStreamCase{"NotOgg", [](const std::string&,
                                      const std::string&) { return std::string(5000, 'x'); }},
        BrokenStreamCase{
            "CutBeforeItsEnd",
            [](const std::string& a, const std::string&) { return a.substr(0, a.size() - 200); }},
        BrokenStreamCase{"TwoStreams",
                         [](const std::string& a, const std::string& b) { return a + b; }},
        BrokenStreamCase{"DamagedPage",
                         [](const std::string& a, const std::string&) {
                           std::string damaged = a;
                           // Flips bits in the middle byte, so the page there no longer holds what
                           // was written.
                           damaged[damaged.size() / 2] ^= 0x55;
                           return damaged;
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpusHeaders, CommentHeaderLayoutAndReadingBack) {
  const std::string tags = WriteOpusTags("enc", {{"TITLE", "T"}});
  // The length is given because the layout holds zero bytes. In order: the magic, a 32-bit
  // little-endian vendor length of 3, the vendor, a comment count of 1, the comment's length 7 and
  // its text, 30 bytes in all.
  EXPECT_EQ(tags, std::string("OpusTags\x03\0\0\0enc\x01\0\0\0\x07\0\0\0TITLE=T", 30));
  EXPECT_EQ(ReadOpusTagsVendor(tags), "enc");
  // Claims a 0xff-byte vendor while only three bytes follow.
  EXPECT_THROW(ReadOpusTagsVendor("OpusTags\xff\0\0\0enc"), ExportError);
  // The magic alone, without the fields that follow it.
  EXPECT_THROW(ReadOpusHead("OpusHead"), ExportError);
  const ChapterStream chapter = ReadChapterStream(ChapterBytes(ToneAfterSilence(0, 0.1, 300)));
  const OpusHead head = ReadOpusHead(chapter.head);
  EXPECT_EQ(head.channels, 1);
  // The head records the rate the samples were given at.
  EXPECT_EQ(head.inputSampleRate, 22050u);
  EXPECT_GT(head.preSkip, 0);
  EXPECT_LT(head.preSkip, 960) << "the join counts on a pre-skip shorter than a frame";
}

}  // namespace
}  // namespace tarnwell
