/*
 * Drives a copy of the reader program and talks to it on the session bus by running dbus-send and
 * reading the reply text it prints. ReaderProgram copies the built program into its test folder,
 * beside a settings file and a book. Start then sets the offscreen platform and the private sound
 * server's address in this process's environment, and launches the copy from that folder. The free
 * functions find the reader's MPRIS bus name from its process id, call its player methods and read
 * its playback status. WaitForEnd polls /proc through HasEnded, so it can give up at a time limit
 * and kill the program.
 */
#include "app/tests/reader_program.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/file_contents.h"

namespace tarnwell::test {
namespace {

namespace fs = std::filesystem;

constexpr char kPlayerPath[] = "/org/mpris/MediaPlayer2";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";

ProgramResult DbusSend(std::vector<std::string> arguments) {
  // --print-reply makes dbus-send wait for the answer and print it, which ReaderBusName and
  // PlaybackStatus parse as text.
  arguments.insert(arguments.begin(), {"dbus-send", "--session", "--print-reply"});
  return RunProgram(arguments);
}

// A process that has ended but is not yet waited for is a zombie.
bool HasEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // With no stat line the process is gone altogether, which also counts as ended.
  if (!std::getline(stat, line)) return true;
  // The name field sits in parentheses and may itself hold spaces or ')', so the state letter is
  // found two characters after the last ')', as in "1234 (tarnwell) Z ...".
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace

ReaderProgram::ReaderProgram(std::string_view settingsText, std::string_view readersBook)
    : folder_("reader-program") {
  // The program keeps its settings file beside itself, so running a copy here makes it read and
  // write the test's own settings.
  fs::copy_file(TARNWELL_PROGRAM, folder_ / "tarnwell");
  WriteFile(SettingsFile(), settingsText);
  WriteFile(folder_ / "The Voyage of Jasper Tarnwell.rtf", readersBook);
}

std::string ReaderProgram::SettingsText() const {
  return ReadFile(SettingsFile());
}

std::unique_ptr<RunningProgram> ReaderProgram::Start(
    const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {(folder_ / "tarnwell").string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("PULSE_SERVER", sound_.Address().c_str(), 1);
  ProgramOptions options;
  options.workingDirectory = folder_.path();
  return std::make_unique<RunningProgram>(command, options);
}

bool SessionBusReachable() {
  return ProgramExists("dbus-send") &&
         DbusSend(
             {"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"})
                 .exitCode == 0;
}

std::optional<std::string> ReaderBusName(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // do-while: at least one full scan runs even with a zero limit.
  do {
    const ProgramResult names = DbusSend(
        {"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"});
    std::istringstream lines(names.output);
    for (std::string word; lines >> word;) {
      // ListNames prints each name quoted, so the prefix test includes the opening quote; rfind
      // from position 0 only matches at the start.
      if (word.rfind("\"org.mpris.MediaPlayer2.", 0) != 0) continue;
      // Drops the surrounding quotes.
      const std::string name = word.substr(1, word.size() - 2);
      const ProgramResult owner =
          DbusSend({"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + name});
      // The trailing newline keeps pid 12 from matching a reply of "uint32 123".
      if (owner.output.find("uint32 " + std::to_string(pid) + "\n") != std::string::npos) {
        return name;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return std::nullopt;
}

bool CallPlayer(const std::string& busName, const std::string& method) {
  return DbusSend({"--dest=" + busName, kPlayerPath, std::string(kPlayerInterface) + "." + method})
             .exitCode == 0;
}

std::string PlaybackStatus(const std::string& busName) {
  const ProgramResult reply =
      DbusSend({"--dest=" + busName, kPlayerPath, "org.freedesktop.DBus.Properties.Get",
                std::string("string:") + kPlayerInterface, "string:PlaybackStatus"});
  // Returns the first of the three quoted words found in the reply, in this order.
  for (const char* status : {"Playing", "Paused", "Stopped"}) {
    if (reply.output.find(std::string("\"") + status + "\"") != std::string::npos) return status;
  }
  return "";
}

std::optional<int> WaitForEnd(RunningProgram& program, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!HasEnded(program.pid())) {
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(program.pid(), SIGKILL);
      program.Wait();
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return program.Wait();
}

}  // namespace tarnwell::test
