/*
 * Reads the fields the export needs from an Opus identification header and the vendor text from a
 * comment header, and builds a new comment header from a vendor and tag pairs. Every multi-byte
 * number in both packets is little-endian, and a packet too short or with the wrong magic throws
 * ExportError instead of yielding partial values.
 */
#include "tools/export/opus_headers.h"

#include "tools/export/export_error.h"

namespace tarnwell {
namespace {

// The highest byte is shifted in first, so bytes 0x34 0x01 at `at` give 0x0134 = 308; the caller
// must already have checked that `size` bytes are there.
std::uint32_t ReadLittleEndian(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

void AppendLittleEndian32(std::string& bytes, std::size_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

OpusHead ReadOpusHead(std::string_view packet) {
  // The three fields are read from fixed places: channels at byte 9, pre-skip at bytes 10 and 11,
  // and the input rate at bytes 12 to 15.
  if (packet.size() < 19 || !packet.starts_with("OpusHead") || packet[8] != 1) {
    throw ExportError("an Opus stream lacks its identification header");
  }
  return {static_cast<unsigned char>(packet[9]), static_cast<int>(ReadLittleEndian(packet, 10, 2)),
          ReadLittleEndian(packet, 12, 4)};
}

std::string ReadOpusTagsVendor(std::string_view packet) {
  if (packet.size() < 16 || !packet.starts_with("OpusTags")) {
    throw ExportError("an Opus stream lacks its comment header");
  }
  const std::uint32_t length = ReadLittleEndian(packet, 8, 4);
  // Size is at least 16 here, so the subtraction cannot wrap, as length plus 12 could for a huge
  // length.
  if (length > packet.size() - 12) throw ExportError("an Opus stream's comment header is cut");
  return std::string(packet.substr(12, length));
}

std::string WriteOpusTags(std::string_view vendor,
                          const std::vector<std::pair<std::string, std::string>>& comments) {
  std::string packet = "OpusTags";
  AppendLittleEndian32(packet, vendor.size());
  packet.append(vendor);
  AppendLittleEndian32(packet, comments.size());
  for (const auto& [tag, value] : comments) {
    // Each comment's length counts the tag, the '=' and the value; for ("TITLE", "Emma") that is 5
    // + 1 + 4 = 10.
    AppendLittleEndian32(packet, tag.size() + 1 + value.size());
    packet.append(tag).append("=").append(value);
  }
  return packet;
}

}  // namespace tarnwell
