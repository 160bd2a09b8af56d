// Chapters encoded apart, joined into one Ogg Opus stream that plays them one
// after another with no gap and no overlap.
//
// Every chapter stream is made of whole 20 ms frames from its first sample
// (OggOpusSink). Packet j of a chapter then decodes to the chapter's samples
// [960 j - P, 960 (j + 1) - P) at 48 kHz, P being the encoder's pre-skip: the
// first frames of a chapter stand exactly where the previous chapter's frames
// end, and the previous chapter's final packet, which only carries the
// encoder's tail, is left out. Its last P samples (6.5 ms, silence after the
// last sentence) are then those the next chapter's first packet plays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/export/ogg_stream.h"

namespace tarnwell {

// One chapter's stream taken apart.
struct ChapterStream {
  std::string head;                // identification header packet
  std::string vendor;              // the encoder's name from the comment header
  std::vector<std::string> audio;  // audio packets, 20 ms each
  std::uint64_t frames = 0;        // the chapter's length in 20 ms frames
};

// Takes a complete chapter stream apart. Throws ExportError when it is not one
// mono Ogg Opus stream of whole 20 ms frames.
ChapterStream ReadChapterStream(std::string_view bytes);

class JoinedOpusStream {
 public:
  // Bytes of the joined stream, in order, and the place of the comment header
  // page to write again once the chapters' times are known.
  using Sink = std::function<void(std::string_view bytes)>;
  struct HeaderPatch {
    std::uint64_t offset = 0;
    std::string page;
  };

  JoinedOpusStream(std::uint32_t serialNumber, Sink append);
  ~JoinedOpusStream();

  // Writes the two header pages: the first chapter's identification header and
  // a comment header as long as the final one will be.
  void Begin(std::string_view head, std::string_view commentHeader);
  // Adds the next chapter; `last` keeps its end. Throws ExportError when its
  // identification header differs from the stream's or its packets do not
  // match its length.
  void Append(const ChapterStream& chapter, bool last);
  // Ends the stream and returns the comment header page to write over the one
  // Begin wrote. Throws ExportError when `commentHeader` is of another length.
  HeaderPatch Finish(std::string_view commentHeader);

  // Where each chapter added so far begins, in samples at 48 kHz.
  const std::vector<std::uint64_t>& ChapterStarts() const { return chapterStarts_; }

 private:
  void Write(std::string_view page);

  Sink append_;
  std::unique_ptr<OggPageWriter> pages_;
  std::string head_;
  int preSkip_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t commentOffset_ = 0;
  std::string commentPage_;
  bool capturingComment_ = false;
  std::uint64_t samples_ = 0;
  int packetsOnPage_ = 0;
  bool ended_ = false;
  std::vector<std::uint64_t> chapterStarts_;
};

}  // namespace tarnwell
