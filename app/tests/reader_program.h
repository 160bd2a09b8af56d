// The real reader program, run as a listener runs it: a copy of it in a
// folder of the test's own, so that the settings file it keeps beside itself
// is the test's, with the reader's own book in the same folder, on the
// offscreen platform and a private sound server. Its media keys (MPRIS), on
// the session bus the test runs on, drive it from outside.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/private_sound_server.h"
#include "testing/program_run.h"
#include "testing/test_folder.h"

namespace tarnwell::test {

class ReaderProgram {
 public:
  // Copies the program, writes its settings file and the reader's own book.
  ReaderProgram(std::string_view settingsText, std::string_view readersBook);

  const std::filesystem::path& folder() const { return folder_.path(); }
  std::filesystem::path SettingsFile() const { return folder_ / "tarnwell.INI"; }
  std::string SettingsText() const;
  bool SoundServerRunning() const { return sound_.Running(); }

  // Starts the reader, working in the folder, with `arguments` after its name.
  std::unique_ptr<RunningProgram> Start(const std::vector<std::string>& arguments = {}) const;

 private:
  TestFolder folder_;
  PrivateSoundServer sound_;
};

// True when the test runs on a session bus that dbus-send reaches.
bool SessionBusReachable();

// The bus name of the reader with process id `pid` once its media keys are
// on the bus; nullopt when they are not there within `limit`.
std::optional<std::string> ReaderBusName(pid_t pid, std::chrono::milliseconds limit);

// Calls an MPRIS player method ("Play", "Next", "Quit") of the reader at
// `busName` and waits for its answer; false when it failed.
bool CallPlayer(const std::string& busName, const std::string& method);

// The player's PlaybackStatus: "Playing", "Paused" or "Stopped"; "" on failure.
std::string PlaybackStatus(const std::string& busName);

// Waits for the program's end for at most `limit`; its exit code (128 +
// signal when one ended it), nullopt when it still runs (it is then killed).
std::optional<int> WaitForEnd(RunningProgram& program, std::chrono::milliseconds limit);

}  // namespace tarnwell::test
