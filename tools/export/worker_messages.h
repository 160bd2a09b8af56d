// What a chapter worker tells the export through its pipe: framed messages of
// a kind byte, a 32-bit little-endian length and the payload.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

enum class WorkerMessageKind : std::uint8_t {
  kSpoken = 1,    // payload: the count of utterances spoken so far (32 bits)
  kAudio = 2,     // payload: the next bytes of the chapter's Ogg Opus stream
  kFinished = 3,  // payload: the chapter's length in 20 ms frames (64 bits)
  kFailed = 4,    // payload: the error message
};

struct WorkerMessage {
  WorkerMessageKind kind{};
  std::string payload;
};

// One message as it goes down the pipe.
std::string EncodeWorkerMessage(WorkerMessageKind kind, std::string_view payload);
std::string EncodeCount(std::uint64_t count, int bytes);
// The count of a kSpoken or kFinished payload; nullopt when it is malformed.
std::optional<std::uint64_t> DecodeCount(std::string_view payload);

// Collects the bytes read from a pipe and hands out the complete messages.
class WorkerMessageReader {
 public:
  void Add(std::string_view bytes) { buffer_.append(bytes); }
  // The next complete message, nullopt until one is. Throws ExportError for
  // an unknown kind.
  std::optional<WorkerMessage> Next();
  // True when no part of a message is waiting.
  bool Empty() const { return buffer_.size() == consumed_; }

 private:
  std::string buffer_;
  std::size_t consumed_ = 0;
};

}  // namespace tarnwell
