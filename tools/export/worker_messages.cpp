/*
 * Frames worker messages as a kind byte, a little-endian length and the payload, and splits a
 * stream of pipe bytes back into those messages. WorkerMessageReader keeps unread bytes in one
 * buffer with an offset into it, so Add may be called with the bytes split anywhere.
 */
#include "tools/export/worker_messages.h"

#include "tools/export/export_error.h"

namespace tarnwell {

std::string EncodeCount(std::uint64_t count, int bytes) {
  std::string payload;
  // The lowest byte comes first: 300 in 4 bytes gives 0x2C 0x01 0x00 0x00.
  for (int i = 0; i < bytes; ++i) payload.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
  return payload;
}

std::optional<std::uint64_t> DecodeCount(std::string_view payload) {
  if (payload.size() != 4 && payload.size() != 8) return std::nullopt;
  std::uint64_t count = 0;
  for (std::size_t i = payload.size(); i-- > 0;) {
    count = (count << 8) | static_cast<unsigned char>(payload[i]);
  }
  return count;
}

std::string EncodeWorkerMessage(WorkerMessageKind kind, std::string_view payload) {
  std::string message(1, static_cast<char>(kind));
  message += EncodeCount(payload.size(), 4);
  message.append(payload);
  return message;
}

std::optional<WorkerMessage> WorkerMessageReader::Next() {
  const std::string_view rest = std::string_view(buffer_).substr(consumed_);
  if (rest.size() < 5) return std::nullopt;
  const auto kind = static_cast<unsigned char>(rest[0]);
  if (kind < 1 || kind > 4) throw ExportError("a worker sent a message the export does not know");
  // The slice is exactly 4 bytes, so DecodeCount never returns nullopt here.
  const std::uint64_t length = *DecodeCount(rest.substr(1, 4));
  if (rest.size() - 5 < length) return std::nullopt;
  WorkerMessage message{static_cast<WorkerMessageKind>(kind), std::string(rest.substr(5, length))};
  consumed_ += 5 + length;
  // Keep the buffer from growing with everything ever read.
  if (consumed_ > (1u << 20) || consumed_ == buffer_.size()) {
    buffer_.erase(0, consumed_);
    consumed_ = 0;
  }
  return message;
}

}  // namespace tarnwell
