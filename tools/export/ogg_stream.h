// Ogg pages in and out (libogg), for joining Opus streams: the packets of one
// complete logical stream, and a writer that pages packets again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

// One packet of a logical stream, with the granule position its page gave it
// (-1 unless it is the last packet completed on its page).
struct OggPacket {
  std::string bytes;
  std::int64_t granulePosition = -1;
  bool endOfStream = false;
};

// The packets of `stream`, which must hold exactly one complete logical
// stream. Throws ExportError when the bytes are not Ogg pages, hold a second
// stream, or end before the stream's last page.
std::vector<OggPacket> ReadOggPackets(std::string_view stream);

// Pages packets into one logical stream; each completed page is handed to
// `write`, header and body together.
class OggPageWriter {
 public:
  using PageSink = std::function<void(std::string_view page)>;

  OggPageWriter(std::uint32_t serialNumber, PageSink write);
  ~OggPageWriter();
  OggPageWriter(const OggPageWriter&) = delete;
  OggPageWriter& operator=(const OggPageWriter&) = delete;

  // Adds the next packet; pages that fill up are written at once.
  void Add(std::string_view packet, std::int64_t granulePosition, bool endOfStream);
  // Writes what is pending as a page of its own (nothing when nothing is).
  void Flush();

 private:
  struct State;
  std::unique_ptr<State> state_;
  PageSink write_;
  std::int64_t packetNumber_ = 0;
};

// The same page with its body replaced by `body`, which must be as long as
// the old one, and its checksum computed again.
std::string ReplacePageBody(std::string_view page, std::string_view body);

}  // namespace tarnwell
