/*
 * Splits each chapter's Ogg Opus stream into its ID header, its vendor and its 20 ms audio
 * packets. It then pages the packets of all chapters into one logical stream with continuous
 * granule positions. Begin must run first, with the head and a comment header. Append takes the
 * chapters in reading order, the last one with `last` set. Finish requires that last chapter and
 * returns the comment page rebuilt, to be rewritten at the offset Write recorded.
 */
#include "tools/export/opus_chapter_join.h"

#include "tools/export/export_error.h"
#include "tools/export/opus_headers.h"

namespace tarnwell {
namespace {

constexpr std::uint64_t kFrame = 960;  // 20 ms at 48 kHz
// Pages of about a second, so that players seek quickly.
constexpr int kPacketsPerPage = 50;

}  // namespace

ChapterStream ReadChapterStream(std::string_view bytes) {
  std::vector<OggPacket> packets = ReadOggPackets(bytes);
  // A valid stream needs two header packets plus at least one audio packet.
  if (packets.size() < 3) throw ExportError("a chapter's Opus stream holds no audio");
  ChapterStream chapter;
  chapter.head = std::move(packets[0].bytes);
  const OpusHead head = ReadOpusHead(chapter.head);
  if (head.channels != 1) throw ExportError("a chapter's Opus stream is not mono");
  chapter.vendor = ReadOpusTagsVendor(packets[1].bytes);
  // The last granule minus the pre-skip is the chapter's audio length in samples.
  const std::int64_t end = packets.back().granulePosition - head.preSkip;
  if (end < 0 || end % static_cast<std::int64_t>(kFrame) != 0) {
    throw ExportError("a chapter's Opus stream is not made of whole 20 ms frames");
  }
  chapter.frames = static_cast<std::uint64_t>(end) / kFrame;
  // The packets must cover the frames and the pre-skip, and no more.
  const std::uint64_t needed =
      (static_cast<std::uint64_t>(end) + head.preSkip + kFrame - 1) / kFrame;
  // For example, pre-skip 312 and end 9600 give 10 frames and need ceil(9912 / 960) = 11 audio
  // packets, 13 packets in all.
  if (packets.size() - 2 != needed) {
    throw ExportError("a chapter's Opus stream has packets of more than 20 ms");
  }
  for (std::size_t i = 2; i < packets.size(); ++i)
    chapter.audio.push_back(std::move(packets[i].bytes));
  return chapter;
}

JoinedOpusStream::JoinedOpusStream(std::uint32_t serialNumber, Sink append)
    : append_(std::move(append)),
      pages_(std::make_unique<OggPageWriter>(serialNumber,
                                             [this](std::string_view page) { Write(page); })) {}

JoinedOpusStream::~JoinedOpusStream() = default;

void JoinedOpusStream::Write(std::string_view page) {
  // While set, the offset and bytes of each page are kept; with a one-page header, that page is
  // the comment page.
  if (capturingComment_) {
    commentOffset_ = written_;
    commentPage_ = page;
  }
  append_(page);
  written_ += page.size();
}

void JoinedOpusStream::Begin(std::string_view head, std::string_view commentHeader) {
  head_ = head;
  // The pre-skip comes from the first chapter; Append requires every other head to match this one
  // byte for byte.
  preSkip_ = ReadOpusHead(head).preSkip;
  // The head and the comment header are each flushed to a page of their own before any audio.
  pages_->Add(head, 0, false);
  pages_->Flush();
  capturingComment_ = true;
  pages_->Add(commentHeader, 0, false);
  pages_->Flush();
  capturingComment_ = false;
  // One page holding the whole header, so that it can be written again in place.
  const bool onePage = commentPage_.size() >= 27 &&
                       commentPage_.size() ==
                           27 + static_cast<unsigned char>(commentPage_[26]) + commentHeader.size();
  // The page must be its header plus exactly the comment header, with nothing else on it.
  if (!onePage) throw ExportError("the audio book's comment header does not fit one page");
}

void JoinedOpusStream::Append(const ChapterStream& chapter, bool last) {
  if (ended_) throw ExportError("a chapter came after the last one");
  if (chapter.head != head_) throw ExportError("the chapters were encoded differently");
  // Chapter starts are in samples after the pre-skip, beginning at 0.
  chapterStarts_.push_back(samples_);
  // A chapter that is not last keeps only its whole frames and drops the packets beyond them. The
  // last chapter keeps all its packets, so its final one can carry the end.
  const std::size_t kept = last ? chapter.audio.size() : chapter.frames;
  const std::uint64_t end = samples_ + chapter.frames * kFrame;
  for (std::size_t i = 0; i < kept; ++i) {
    // The granule counts the decoder's output including the pre-skip; the
    // last packet's marks where the audio ends, inside that packet.
    const std::uint64_t decoded = (chapterStarts_.back() / kFrame + i + 1) * kFrame;
    const bool endOfStream = last && i + 1 == kept;
    const std::uint64_t granule =
        endOfStream ? end + static_cast<std::uint64_t>(preSkip_) : decoded;
    pages_->Add(chapter.audio[i], static_cast<std::int64_t>(granule), endOfStream);
    // No page holds more than 50 packets, and the page with the end-of-stream packet is written
    // out at once.
    if (++packetsOnPage_ == kPacketsPerPage || endOfStream) {
      pages_->Flush();
      packetsOnPage_ = 0;
    }
  }
  samples_ = end;
  ended_ = last;
}

JoinedOpusStream::HeaderPatch JoinedOpusStream::Finish(std::string_view commentHeader) {
  if (!ended_) throw ExportError("the audio book ended before its last chapter");
  // The new comment header must be exactly as long as the one given to Begin, or ReplacePageBody
  // throws.
  return {commentOffset_, ReplacePageBody(commentPage_, commentHeader)};
}

}  // namespace tarnwell
