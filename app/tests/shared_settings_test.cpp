// Two readers sharing one settings file, each with a book of the listener's
// open, closed at the same moment: the shelf keeps both books' places.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "app/tests/reader_program.h"
#include "platform/book_shelf.h"
#include "platform/ini_file.h"
#include "testing/epub_builder.h"
#include "testing/file_contents.h"

namespace tarnwell::test {
namespace {

using namespace std::chrono_literals;

// Two chapters; `opening` makes the first one's length differ from book to book.
std::string TwoChapterBook(const std::string& opening) {
  EpubBook book;
  book.chapters = {
      {"one.xhtml",
       XhtmlDocument("One", "<h1>One</h1><p>" + opening + " The lamp was lit at dusk.</p>")},
      {"two.xhtml", XhtmlDocument("Two", "<h1>Two</h1><p>Morning found the keeper asleep.</p>")},
  };
  book.contents = {{"One", "one.xhtml", 1}, {"Two", "two.xhtml", 1}};
  return MakeEpub(book);
}

std::int32_t PlaceOf(const BookShelf& shelf, const std::filesystem::path& book) {
  for (const ShelvedBook& shelved : shelf.Books()) {
    if (shelved.path == book.string()) return shelved.place;
  }
  return -1;
}

TEST(SharedSettings, TwoReadersClosingAtOnceKeepBothPlaces) {
  if (!SoundServerInstalled()) GTEST_SKIP() << "pulseaudio is missing";
  if (!SessionBusReachable()) GTEST_SKIP() << "no session bus: run under dbus-run-session";
  const ReaderProgram reader("", "The reader's own book.\r\n");
  ASSERT_TRUE(reader.SoundServerRunning());
  const auto first = reader.folder() / "first.epub";
  const auto second = reader.folder() / "second.epub";
  WriteFile(first, TwoChapterBook("Once."));
  WriteFile(second, TwoChapterBook("Long ago, in a house by the sea, there lived a keeper."));

  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    WriteFile(reader.SettingsFile(), "");
    const auto one = reader.Start({first.string()});
    const auto two = reader.Start({second.string()});
    const auto oneName = ReaderBusName(one->pid(), 30s);
    const auto twoName = ReaderBusName(two->pid(), 30s);
    ASSERT_TRUE(oneName && twoName) << one->errors() << two->errors();
    // Each moves to its book's second chapter, away from where it opened.
    ASSERT_TRUE(CallPlayer(*oneName, "Next"));
    ASSERT_TRUE(CallPlayer(*twoName, "Next"));

    ASSERT_EQ(::kill(one->pid(), SIGTERM), 0);
    ASSERT_EQ(::kill(two->pid(), SIGTERM), 0);
    ASSERT_EQ(WaitForEnd(*one, 30s), 0) << one->errors();
    ASSERT_EQ(WaitForEnd(*two, 30s), 0) << two->errors();

    const BookShelf shelf = ReadBookShelf(IniFile(reader.SettingsFile()));
    EXPECT_GT(PlaceOf(shelf, first), 0) << reader.SettingsText();
    EXPECT_GT(PlaceOf(shelf, second), 0) << reader.SettingsText();
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace tarnwell::test
