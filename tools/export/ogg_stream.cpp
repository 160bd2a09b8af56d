/*
 * Connects libogg to the joining of Opus streams. ReadOggPackets copies a whole buffer into an
 * ogg_sync_state, splits it into pages and the pages into packets, and insists on one complete
 * logical stream. OggPageWriter feeds packets into an ogg_stream_state and hands each finished
 * page, header then body, to its sink, either when libogg fills a page or on Flush.
 * ReplacePageBody swaps the body of an already written page for one of equal length and recomputes
 * the checksum, so a header page can be rewritten in place.
 */
#include "tools/export/ogg_stream.h"

#include <ogg/ogg.h>

#include <cstring>

#include "tools/export/export_error.h"

namespace tarnwell {
namespace {

// libogg's reading side, released on every path.
struct OggReader {
  ogg_sync_state sync{};
  ogg_stream_state stream{};
  // The stream is initialised only on the first page, whose serial number it needs, so the
  // destructor must know whether there is a stream to clear.
  bool streamStarted = false;
  OggReader() { ogg_sync_init(&sync); }
  ~OggReader() {
    if (streamStarted) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
  }
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;
};

// libogg keeps a page's header and body in separate buffers; `body` picks which one.
std::string_view PageBytes(const ogg_page& page, bool body) {
  return body ? std::string_view(reinterpret_cast<const char*>(page.body),
                                 static_cast<std::size_t>(page.body_len))
              : std::string_view(reinterpret_cast<const char*>(page.header),
                                 static_cast<std::size_t>(page.header_len));
}

}  // namespace

std::vector<OggPacket> ReadOggPackets(std::string_view bytes) {
  OggReader reader;
  // The whole stream goes into the sync buffer at once, so every page is available before the loop
  // starts.
  char* buffer = ogg_sync_buffer(&reader.sync, static_cast<long>(bytes.size()));
  if (buffer == nullptr) throw ExportError("out of memory while reading an Opus stream");
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&reader.sync, static_cast<long>(bytes.size()));

  std::vector<OggPacket> packets;
  bool ended = false;
  ogg_page page;
  // pageout returns 1 per page, 0 when no whole page is left, and a negative value when it skipped
  // bytes to resynchronise.
  for (int got; (got = ogg_sync_pageout(&reader.sync, &page)) != 0;) {
    if (got < 0) throw ExportError("an Opus stream holds bytes that are no Ogg page");
    // Any page after the packet flagged end-of-stream is rejected.
    if (ended) throw ExportError("an Opus stream goes on after its last page");
    if (!reader.streamStarted) {
      if (ogg_stream_init(&reader.stream, ogg_page_serialno(&page)) != 0) {
        throw ExportError("out of memory while reading an Opus stream");
      }
      reader.streamStarted = true;
    } else if (ogg_page_serialno(&page) != reader.stream.serialno) {
      throw ExportError("an Opus stream holds a second logical stream");
    }
    if (ogg_stream_pagein(&reader.stream, &page) != 0) {
      throw ExportError("an Opus stream holds a damaged page");
    }
    ogg_packet packet;
    for (int out; (out = ogg_stream_packetout(&reader.stream, &packet)) != 0;) {
      // A negative packetout result reports a gap in the page sequence.
      if (out < 0) throw ExportError("an Opus stream lost a page");
      packets.push_back({std::string(reinterpret_cast<const char*>(packet.packet),
                                     static_cast<std::size_t>(packet.bytes)),
                         packet.granulepos, packet.e_o_s != 0});
      // Only the final packet decides: ended is true when the stream's last packet carries e_o_s.
      ended = packet.e_o_s != 0;
    }
  }
  // Bytes that run out before an end-of-stream packet fail here, and so does empty input.
  if (!ended) throw ExportError("an Opus stream ends before its last page");
  return packets;
}

struct OggPageWriter::State {
  ogg_stream_state stream{};
};

OggPageWriter::OggPageWriter(std::uint32_t serialNumber, PageSink write)
    : state_(std::make_unique<State>()), write_(std::move(write)) {
  if (ogg_stream_init(&state_->stream, static_cast<int>(serialNumber)) != 0) {
    throw ExportError("out of memory while writing an Opus stream");
  }
}

OggPageWriter::~OggPageWriter() {
  ogg_stream_clear(&state_->stream);
}

void OggPageWriter::Add(std::string_view bytes, std::int64_t granulePosition, bool endOfStream) {
  ogg_packet packet{};
  // ogg_stream_packetin copies the packet's bytes into the stream's own buffer, so the view only
  // needs to live through this call.
  packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
  packet.bytes = static_cast<long>(bytes.size());
  // The first packet opens the stream (b_o_s); packet numbers count up from 0.
  packet.b_o_s = packetNumber_ == 0;
  packet.e_o_s = endOfStream;
  packet.granulepos = granulePosition;
  packet.packetno = packetNumber_++;
  if (ogg_stream_packetin(&state_->stream, &packet) != 0) {
    throw ExportError("out of memory while writing an Opus stream");
  }
  ogg_page page;
  // pageout releases only pages libogg considers full, so packets may wait for a later Add or
  // Flush.
  while (ogg_stream_pageout(&state_->stream, &page) != 0) {
    std::string bytesOfPage(PageBytes(page, false));
    bytesOfPage.append(PageBytes(page, true));
    write_(bytesOfPage);
  }
}

void OggPageWriter::Flush() {
  ogg_page page;
  // flush emits the pending packets even on a page that is not full; looping empties the stream.
  while (ogg_stream_flush(&state_->stream, &page) != 0) {
    std::string bytesOfPage(PageBytes(page, false));
    bytesOfPage.append(PageBytes(page, true));
    write_(bytesOfPage);
  }
}

std::string ReplacePageBody(std::string_view page, std::string_view body) {
  // The header's last byte counts its segments; the body follows the table.
  if (page.size() < 27) throw ExportError("an Ogg page is too short");
  // An Ogg page header is 27 fixed bytes followed by a segment table whose length is byte 26; 3
  // segments, for example, make a 30-byte header.
  const std::size_t headerLength = 27 + static_cast<unsigned char>(page[26]);
  // An equal body length keeps the segment table valid, since the table records how the old body
  // was laced.
  if (page.size() != headerLength + body.size()) {
    throw ExportError("a replacement page body differs in length");
  }
  std::string replaced(page.substr(0, headerLength));
  replaced.append(body);
  ogg_page changed{};
  changed.header = reinterpret_cast<unsigned char*>(replaced.data());
  changed.header_len = static_cast<long>(headerLength);
  changed.body = reinterpret_cast<unsigned char*>(replaced.data() + headerLength);
  changed.body_len = static_cast<long>(body.size());
  // The CRC covers both header and body, so it is recomputed over the copied page.
  ogg_page_checksum_set(&changed);
  return replaced;
}

}  // namespace tarnwell
