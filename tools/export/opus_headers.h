// The two header packets of an Ogg Opus stream: the identification header
// (OpusHead) read, the comment header (OpusTags) read and written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwell {

struct OpusHead {
  int channels = 0;
  int preSkip = 0;  // samples at 48 kHz the decoder drops at the start
  std::uint32_t inputSampleRate = 0;
};

// Reads an identification header. Throws ExportError when the packet is not
// one (magic "OpusHead", version 1).
OpusHead ReadOpusHead(std::string_view packet);

// The vendor text of a comment header. Throws ExportError when the packet is
// not one.
std::string ReadOpusTagsVendor(std::string_view packet);

// A comment header holding `vendor` and the comments as "TAG=value".
std::string WriteOpusTags(std::string_view vendor,
                          const std::vector<std::pair<std::string, std::string>>& comments);

}  // namespace tarnwell
