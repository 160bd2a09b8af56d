// The real reader ended by SIGTERM (a logout, `kill`, a service manager's
// stop), SIGHUP or SIGINT: it closes as its Close button does, idle or in the
// middle of a reading, and the settings file holds what a close writes.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#include "app/tests/reader_program.h"
#include "platform/ini_file.h"

namespace tarnwell::test {
namespace {

using namespace std::chrono_literals;

// A short first paragraph, then one of short sentences that takes far longer
// to read than the test waits.
std::string Book() {
  std::string book = "Chapter One.\r\n";
  for (int sentence = 0; sentence < 40; ++sentence) book += "The boat ran on. ";
  return book + "\r\nThe end.\r\n";
}
// Where the second paragraph starts in the view's text, after "Chapter One."
// and its CR LF.
constexpr int kSecondParagraph = 14;

// Values no close of this book writes.
constexpr char kSettings[] =
    "[Metrics]\r\nLeft=10\r\nTop=20\r\n[Bookmarks]\r\nLine=7\r\nCursor=4242\r\nLastVoice=5\r\n"
    "LastChapter=6\r\n";

struct SignalCase {
  const char* name;
  int signal;
  bool reading;
};

class CloseOnSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(CloseOnSignal, ClosesAndKeepsThePlace) {
  if (!SoundServerInstalled()) GTEST_SKIP() << "pulseaudio is missing";
  if (!SessionBusReachable()) GTEST_SKIP() << "no session bus: run under dbus-run-session";
  const SignalCase& test = GetParam();
  const ReaderProgram reader(kSettings, Book());
  ASSERT_TRUE(reader.SoundServerRunning());
  const auto program = reader.Start();
  const auto busName = ReaderBusName(program->pid(), 30s);
  ASSERT_TRUE(busName) << "the reader did not come up: " << program->errors();
  if (test.reading) {
    ASSERT_TRUE(CallPlayer(*busName, "Play"));
    for (int tries = 0; tries < 100 && PlaybackStatus(*busName) != "Playing"; ++tries) {
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(PlaybackStatus(*busName), "Playing");
    // Past the first paragraph, heard at the sound server's pace, well
    // inside the second.
    std::this_thread::sleep_for(4s);
    ASSERT_EQ(PlaybackStatus(*busName), "Playing");
  }

  ASSERT_EQ(::kill(program->pid(), test.signal), 0);
  const auto exitCode = WaitForEnd(*program, 30s);
  ASSERT_TRUE(exitCode) << "still running after the signal";
  EXPECT_EQ(*exitCode, 0) << program->errors();

  const IniFile settings(reader.SettingsFile());
  const int place = test.reading ? kSecondParagraph : 0;
  EXPECT_EQ(settings.ReadInteger("Bookmarks", "Cursor", -1), place) << reader.SettingsText();
  EXPECT_EQ(settings.ReadInteger("Bookmarks", "Line", -1), 0) << reader.SettingsText();
  EXPECT_EQ(settings.ReadInteger("Metrics", "Left", -1), 10) << reader.SettingsText();
  // The listener's choices are saved by a close only.
  EXPECT_NE(settings.ReadInteger("Speech", "Rate", -1), -1) << reader.SettingsText();
}

INSTANTIATE_TEST_SUITE_P(Signals, CloseOnSignal,
                         ::testing::Values(SignalCase{"TermIdle", SIGTERM, false},
                                           SignalCase{"TermReading", SIGTERM, true},
                                           SignalCase{"HangUpIdle", SIGHUP, false},
                                           SignalCase{"HangUpReading", SIGHUP, true},
                                           SignalCase{"InterruptIdle", SIGINT, false},
                                           SignalCase{"InterruptReading", SIGINT, true}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace tarnwell::test
