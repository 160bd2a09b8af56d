/*
 * Checks the byte framing between an export worker and its reader, and the progress line text
 * format. EncodeWorkerMessage turns a kind and a payload into bytes; WorkerMessageReader buffers
 * whatever Add receives and returns from Next only messages whose last byte has arrived, keeping
 * any partial rest. A kind the reader does not know makes Next throw ExportError.
 * FormatProgressLine and ParseProgressLine must round-trip a ProgressLine, and the parser returns
 * no value for any line it does not fully recognise.
 */
#include "tools/export/worker_messages.h"

#include <gtest/gtest.h>

#include "core/progress_line.h"
#include "tools/export/export_error.h"

namespace tarnwell {
namespace {

// Pipes hand over bytes in pieces of any size: a message is whole only once
// its last byte has come.
TEST(WorkerMessageReader, JoinsMessagesFromPiecesOfAnySize) {
  // EncodeCount is given a byte width; 1 << 40 needs more than 32 bits, so it gets 8 bytes while 7
  // gets 4.
  const std::string stream =
      EncodeWorkerMessage(WorkerMessageKind::kSpoken, EncodeCount(7, 4)) +
      EncodeWorkerMessage(WorkerMessageKind::kAudio, std::string(300, 'x')) +
      EncodeWorkerMessage(WorkerMessageKind::kFinished, EncodeCount(1ull << 40, 8));
  // Each size cuts the stream differently, from one byte per Add, which splits every header, up to
  // large pieces.
  for (std::size_t piece : {1u, 3u, 64u, 4096u}) {
    SCOPED_TRACE(piece);
    WorkerMessageReader reader;
    std::vector<WorkerMessage> messages;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      reader.Add(std::string_view(stream).substr(at, piece));
      while (auto message = reader.Next()) messages.push_back(*message);
    }
    ASSERT_EQ(messages.size(), 3u);
    // Empty means no bytes of a partial message are left over.
    EXPECT_TRUE(reader.Empty());
    EXPECT_EQ(DecodeCount(messages[0].payload), 7u);
    EXPECT_EQ(messages[1].payload, std::string(300, 'x'));
    EXPECT_EQ(messages[2].kind, WorkerMessageKind::kFinished);
    EXPECT_EQ(DecodeCount(messages[2].payload), 1ull << 40);
  }
}

TEST(WorkerMessageReader, RefusesAKindItDoesNotKnow) {
  WorkerMessageReader reader;
  // Five bytes that the reader cannot map to a known kind: Next must throw rather than return a
  // message.
  reader.Add(std::string("\x09\x00\x00\x00\x00", 5));
  EXPECT_THROW(reader.Next(), ExportError);
  WorkerMessageReader cut;
  // The first 8 bytes of a message are not all of it, so Next returns nothing and keeps the bytes
  // buffered.
  cut.Add(EncodeWorkerMessage(WorkerMessageKind::kFailed, "disk full").substr(0, 8));
  EXPECT_FALSE(cut.Next().has_value());
  EXPECT_FALSE(cut.Empty()) << "half a message is still waiting";
}

TEST(ProgressLine, ReadsBackWhatItWrites) {
  ProgressLine progress;
  progress.percent = 37.5;
  progress.elapsedSeconds = 12;
  progress.leftSeconds = 20.04;
  progress.chapter = 3;
  progress.chapterCount = 43;
  progress.text = "Chapter II";
  const std::string text = FormatProgressLine(progress);
  // Times print with one decimal: 12 becomes "12.0" and 20.04 rounds to "20.0", which is what
  // parses back.
  EXPECT_EQ(text, "progress percent=37.5 elapsed=12.0 left=20.0 chapter=3/43 name=Chapter II");
  // A trailing newline is accepted when parsing.
  const auto read = ParseProgressLine(text + "\n");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->percent, 37.5);
  EXPECT_EQ(read->leftSeconds, 20.0);
  EXPECT_EQ(read->chapter, 3);
  EXPECT_EQ(read->chapterCount, 43);
  EXPECT_EQ(read->text, "Chapter II");

  // A line written without a time left still parses, with leftSeconds empty.
  progress.leftSeconds.reset();
  EXPECT_FALSE(ParseProgressLine(FormatProgressLine(progress))->leftSeconds.has_value());
  ProgressLine written;
  written.kind = ProgressLine::Kind::kWritten;
  written.text = "/home/reader/My Books/The Voyage of Jasper Tarnwell.opus";
  // The name carries spaces and slashes and must come back unchanged.
  EXPECT_EQ(ParseProgressLine(FormatProgressLine(written))->text, written.text);
}

TEST(ProgressLine, SkipsLinesItDoesNotKnow) {
  // Each line lacks a field or has a malformed one: nothing at all, a keyword alone, missing
  // fields, an empty path, a percent or time left that is not a number, a chapter without
  // "/count", a capitalised keyword, or an unknown word.
  for (const char* line : {"", "progress", "progress percent=1.0", "written path=",
                           "progress percent=x elapsed=1.0 left=- chapter=1/2 name=A",
                           "progress percent=1.0 elapsed=1.0 left=- chapter=1 name=A",
                           "progress percent=1.0 elapsed=1.0 left=soon chapter=1/2 name=A",
                           "Progress percent=1.0 elapsed=1.0 left=- chapter=1/2 name=A", "done"}) {
    EXPECT_FALSE(ParseProgressLine(line).has_value()) << line;
  }
}

}  // namespace
}  // namespace tarnwell
