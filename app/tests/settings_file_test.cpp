// The settings file as the window writes it: one replacement per user action,
// nothing of an action whose write is refused, special files neither read nor
// replaced, and a close killed at any moment leaving one whole set of keys.
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/tests/close_states.h"
#include "app/tests/window_fixture.h"
#include "app/window_layout.h"
#include "platform/ini_file.h"
#include "platform/ini_text.h"
#include "platform/settings_values.h"
#include "testing/file_contents.h"
#include "testing/hang_guard.h"
#include "testing/special_files.h"

namespace tarnwell::test {
namespace {

namespace fs = std::filesystem;

// Long enough for every caret position the tests set.
std::string Book() {
  std::string book;
  for (int line = 0; line < 20; ++line) {
    book += "The river ran on past the mill, line " + std::to_string(line) + ".\r\n";
  }
  return book;
}

// Every key of both sections; the bookmark's values differ from any close's.
constexpr char kAllKeys[] =
    "[Metrics]\r\nLeft=1\r\nTop=2\r\n[Bookmarks]\r\nLine=5\r\nCursor=4\r\nLastVoice=5\r\n"
    "LastChapter=6\r\n";

// What happens to one file of a folder while the object lives.
class FileWatch {
 public:
  explicit FileWatch(const fs::path& file)
      : name_(file.filename().string()), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 ||
        inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
      qFatal("inotify: %s", strerror(errno));
    }
  }
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;
  ~FileWatch() { close(fd_); }

  // Counts the events so far: a file renamed onto the name, the file
  // written in place.
  void Collect() {
    alignas(inotify_event) char buffer[1 << 14];
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && name_ == event->name) {
          if (event->mask & IN_MOVED_TO) ++replacements_;
          if (event->mask & IN_CLOSE_WRITE) ++writesInPlace_;
        }
        at += sizeof(inotify_event) + event->len;
      }
    }
  }
  int replacements() const { return replacements_; }
  int writesInPlace() const { return writesInPlace_; }

 private:
  std::string name_;
  int fd_;
  int replacements_ = 0;
  int writesInPlace_ = 0;
};

// While alive, no file of this process may grow beyond `bytes`: a write past
// it fails, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousHandler_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    const rlimit limit{bytes, previous_.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) qFatal("setrlimit: %s", strerror(errno));
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_;
};

QPoint CentredOnPrimaryScreen(const QWidget& window) {
  return CentredOrigin(QGuiApplication::primaryScreen()->geometry().size(), window.size());
}

QStringList UnableToWrite(const fs::path& settings) {
  return {QString::fromStdString("Unable to write to " + settings.string() + ".")};
}

// The six keys a close writes, in its order; nullopt when one is missing.
using KeySet = std::array<std::int32_t, 6>;
std::optional<KeySet> ReadKeySet(const std::string& text) {
  constexpr std::array<std::pair<const char*, const char*>, 6> kKeys = {{
      {"Metrics", "Left"},
      {"Metrics", "Top"},
      {"Bookmarks", "Line"},
      {"Bookmarks", "Cursor"},
      {"Bookmarks", "LastVoice"},
      {"Bookmarks", "LastChapter"},
  }};
  KeySet values{};
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const auto value = FindIniValue(text, kKeys[i].first, kKeys[i].second);
    const auto number = value ? ParseSettingsInteger(*value) : std::nullopt;
    if (!number) return std::nullopt;
    values[i] = *number;
  }
  return values;
}

}  // namespace

class SettingsFileTest : public QObject {
  Q_OBJECT

 private slots:
  void eachActionReplacesTheFileOnce_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("Set Bookmark") << "Set Bookmark"
                                  << QByteArray(
                                         "[Metrics]\r\nLeft=1\r\nTop=2\r\n[Bookmarks]\r\n"
                                         "Line=0\r\nCursor=30\r\nLastVoice=0\r\n"
                                         "LastChapter=9\r\n");
    // A close also keeps the listener's choices, in a section of their own.
    const QByteArray closed(
        "[Metrics]\r\nLeft=-2000\r\nTop=37\r\n[Bookmarks]\r\n"
        "Line=0\r\nCursor=30\r\nLastVoice=0\r\n"
        "LastChapter=9\r\n[Speech]\r\nVoice=\r\nRate=100\r\n");
    QTest::newRow("close") << "close" << closed;
    // Closed while its first sentence is spoken, the reading ends and the
    // close saves where its paragraph began.
    QTest::newRow("close during a reading") << "close during a reading" << closed;
    // The session manager's request before a logout saves as a close does,
    // and the window stays, reading on.
    QTest::newRow("session save") << "session save" << closed;
    QTest::newRow("session save during a reading") << "session save during a reading" << closed;
  }

  void eachActionReplacesTheFileOnce() {
    QFETCH(QString, action);
    QFETCH(QByteArray, expected);
    ReaderFixture reader(Book());
    const fs::path settings = reader.folder.SettingsFile();
    test::WriteFile(settings, kAllKeys);
    reader.window->move(-2000, 37);
    reader.window->riched->SetSelection(30, 0);
    reader.window->FChapter = 9;

    FileWatch watch(settings);
    if (action == "Set Bookmark") {
      QTest::mouseClick(reader.window->btnSetBookmark, Qt::LeftButton);
    } else if (action == "session save") {
      reader.window->SaveAsClose();
    } else if (action == "session save during a reading") {
      TfTarnwellMain& window = *reader.window;
      reader.log->whileSpeaking = [&window](int utterance) {
        if (utterance == 1) window.SaveAsClose();
        if (utterance == 2) PostClick(window.btnStop);
      };
      QTest::mouseClick(window.btnRead, Qt::LeftButton);
      QCOMPARE(reader.log->utterances.size(), std::size_t{2});
    } else {
      if (action == "close during a reading") {
        TfTarnwellMain& window = *reader.window;
        reader.log->whileSpeaking = [&window](int) { PostClick(window.btnClose); };
        QTest::mouseClick(window.btnRead, Qt::LeftButton);
        QCOMPARE(reader.log->utterances.size(), std::size_t{1});
      }
      reader.window.reset();
    }
    watch.Collect();
    QCOMPARE(watch.replacements(), 1);
    QCOMPARE(watch.writesInPlace(), 0);
    QCOMPARE(QByteArray::fromStdString(test::ReadFile(settings)), expected);
    QVERIFY(reader.boxes.boxes().empty());
  }

  // The first key of each action would still fit the file; a later one would
  // not. The action's error is shown once and the file is left as it was.
  void aRefusedWriteWritesNothingOfItsAction_data() {
    QTest::addColumn<bool>("closing");
    QTest::newRow("Set Bookmark") << false;  // Line 5 -> 0 fits, Cursor 4 -> 30 grows
    QTest::newRow("close") << true;          // Left 1 -> 5 fits, Top 2 -> 37 grows
  }

  void aRefusedWriteWritesNothingOfItsAction() {
    QFETCH(bool, closing);
    ReaderFixture reader(Book());
    const fs::path settings = reader.folder.SettingsFile();
    test::WriteFile(settings, kAllKeys);
    reader.window->move(5, 37);
    reader.window->riched->SetSelection(30, 0);
    {
      FileSizeLimit full(sizeof kAllKeys - 1);
      if (closing) {
        reader.window.reset();
      } else {
        QTest::mouseClick(reader.window->btnSetBookmark, Qt::LeftButton);
      }
    }
    QCOMPARE(reader.boxes.Texts(), UnableToWrite(settings));
    QCOMPARE(QString::fromStdString(test::ReadFile(settings)), QString(kAllKeys));
  }

  // Start-up reads only a regular file (or a link to one) and never waits;
  // a close replaces only such a file, and reports any other.
  void onlyRegularFilesAreReadOrReplaced_data() {
    QTest::addColumn<int>("kind");  // a SpecialFile, or -1 for a regular file
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("link to a device") << static_cast<int>(test::SpecialFile::kDeviceLink) << false;
    QTest::newRow("FIFO") << static_cast<int>(test::SpecialFile::kFifo) << false;
    QTest::newRow("folder") << static_cast<int>(test::SpecialFile::kFolder) << false;
    QTest::newRow("dangling link") << static_cast<int>(test::SpecialFile::kDanglingLink) << false;
    QTest::newRow("regular file") << -1 << false;
    QTest::newRow("link to a regular file") << -1 << true;
  }

  void onlyRegularFilesAreReadOrReplaced() {
    QFETCH(int, kind);
    QFETCH(bool, throughLink);
    QTemporaryDir settingsFolder;
    const fs::path settings = fs::path(settingsFolder.path().toStdString()) / "tarnwell.INI";
    const bool special = kind >= 0;
    if (special) {
      test::MakeSpecialFile(static_cast<test::SpecialFile>(kind), settings);
    } else {
      const fs::path file = throughLink ? settings.parent_path() / "real.INI" : settings;
      test::WriteFile(file, "[Metrics]\r\nLeft=-2000\r\nTop=37\r\n");
      if (throughLink) fs::create_symlink(file, settings);
    }
    const std::string before = test::DescribeEntry(settings);

    std::optional<ReaderFixture> reader;
    {
      const HangGuard guard;
      reader.emplace(Book(), settings);
    }
    QCOMPARE(reader->window->pos(),
             special ? CentredOnPrimaryScreen(*reader->window) : QPoint(-2000, 37));
    QVERIFY(reader->boxes.boxes().empty());

    reader->window.reset();
    QCOMPARE(reader->boxes.Texts(), special ? UnableToWrite(settings) : QStringList{});
    QCOMPARE(QString::fromStdString(test::DescribeEntry(settings)), QString::fromStdString(before));
    if (!special) QCOMPARE(IniFile(settings).ReadInteger("Bookmarks", "LastChapter", -1), 0);
  }

  // A writer that closes the window over and over, killed at random moments:
  // every time, the file holds the keys of one close, or the old ones.
  void aCloseKilledAtAnyMomentLeavesOneWholeSetOfKeys() {
    QTemporaryDir folder;
    const fs::path path(folder.path().toStdString());
    test::WriteFile(path / kReaderBookFileName, Book());
    test::WriteFile(path / "tarnwell.INI", kAllKeys);
    const KeySet old = *ReadKeySet(kAllKeys);
    std::vector<KeySet> whole = {old};
    for (const ClosePlace& place : kClosePlaces) {
      whole.push_back({place.left, place.top, 0, place.cursor, place.voiceIndex, place.chapter});
    }

    std::mt19937 random(20240611);
    int roundsAfterAClose = 0;
    for (int round = 0; round < 100; ++round) {
      QProcess writer;
      writer.start(QStringLiteral(TARNWELL_CLOSE_WRITER_EXE), {folder.path()});
      QVERIFY2(writer.waitForReadyRead(20000), "the writer did not start");
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 80000));
      writer.kill();
      writer.waitForFinished();

      const std::string text = test::ReadFile(path / "tarnwell.INI");
      const auto keys = ReadKeySet(text);
      QVERIFY2(keys && std::find(whole.begin(), whole.end(), *keys) != whole.end(),
               qPrintable(QString("round %1 left:\n%2").arg(round).arg(text.c_str())));
      if (*keys != old) ++roundsAfterAClose;
    }
    QVERIFY2(roundsAfterAClose > 0, "the writer never finished a close; the test proved nothing");
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::SettingsFileTest)
#include "settings_file_test.moc"
