// A private PulseAudio daemon for tests: its only device is a null sink that
// plays in real time, and what it plays can be recorded from its monitor.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "testing/test_folder.h"

namespace tarnwell::test {

class PrivateSoundServer {
 public:
  // Starts the daemon and waits for its socket.
  PrivateSoundServer();
  // Ends the daemon by its process id and removes its folder.
  ~PrivateSoundServer();
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  bool Running() const;
  // Stops the daemon where it is, as a hung server is: its socket still
  // accepts, but nothing answers. Thaw lets it go on.
  void Freeze();
  void Thaw();
  // For PULSE_SERVER.
  std::string Address() const;
  // The source that hears everything the sink plays.
  static constexpr const char* kMonitor = "null.monitor";

 private:
  test::TestFolder folder_;
  std::filesystem::path socket_;
  pid_t pid_ = -1;
};

// True when the daemon can be started here.
bool SoundServerInstalled();

// For PULSE_SERVER: an address where nothing listens, as on a machine without
// a sound server.
inline constexpr const char* kNoSoundServer = "unix:/nonexistent/pulse/native";

}  // namespace tarnwell::test
