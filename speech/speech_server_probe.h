// Whether a speech-dispatcher server answers at all, found out within a time
// limit: its client library would wait for ever on a server that takes the
// connection and never answers (one stopped with SIGSTOP, say).
#pragma once

#include <chrono>
#include <string>

namespace tarnwell {

struct SpeechServerAddress {
  std::string unixSocket;  // the socket's path; empty for a network address
  std::string host;
  int port = 0;
};

enum class ProbeResult {
  kAnswers,       // it answered a request
  kNotListening,  // nothing listens there, or the address cannot be used
  kSilent,        // it did not take the connection or answer within the bound
  kClosed,        // it closed the connection without an answer
};

// Connects without blocking, asks the server to end the session (the one
// request that leaves nothing behind) and waits for its answer, all within
// `bound`. Never throws.
ProbeResult ProbeSpeechServer(const SpeechServerAddress& address, std::chrono::milliseconds bound);

}  // namespace tarnwell
