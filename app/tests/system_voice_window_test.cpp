// The desktop's voices in the window, through a private speech-dispatcher and
// sound server that the test starts and ends: choosing one, keeping it for
// the next start, and the built-in voice when no server answers.
#include <QMenu>
#include <QTest>
#include <fstream>
#include <optional>

#include "app/listener_menu.h"
#include "app/tests/window_fixture.h"
#include "testing/file_contents.h"
#include "testing/private_sound_server.h"
#include "testing/private_speech_server.h"
#include "testing/scoped_environment.h"

namespace tarnwell::test {
namespace {

// Two sentences, so one reading through the built-in engine logs two utterances.
constexpr char kBook[] = "The ferry crossed. They walked him home at last.\r\n";
constexpr char kFlite[] = "speech-dispatcher:flite";

// Finds a submenu by the start of its title, because titles such as "Voice: flite" carry the
// current choice. Returns null when no entry with a submenu matches.
QMenu* Submenu(const QMenu& menu, const QString& startOfTitle) {
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr && action->text().startsWith(startOfTitle)) return action->menu();
  }
  return nullptr;
}

// Checks every entry, with or without a submenu.
bool HasEntryStartingWith(const QMenu& menu, const QString& start) {
  for (QAction* action : menu.actions()) {
    if (action->text().startsWith(start)) return true;
  }
  return false;
}

// The system voices submenu of the window's menu, filled as when it opens
// (the voices replace the placeholder once listed).
QMenu* OpenSystemVoices(QMenu& menu, TfTarnwellMain& window) {
  AddListenerMenus(menu, window);
  QMenu* voices = Submenu(menu, "Voice: ");
  QMenu* system = voices == nullptr ? nullptr : Submenu(*voices, "System Voices");
  if (system == nullptr) return nullptr;
  // Emitting aboutToShow starts the listing as opening the menu would.
  emit system->aboutToShow();
  // Waits up to 20 s for the placeholder to go, and returns null on timeout so the caller's check
  // fails instead of inspecting the placeholder.
  const bool listed = QTest::qWaitFor(
      [system] { return !HasEntryStartingWith(*system, QString::fromUtf8(kLookingForVoices)); },
      20000);
  return listed ? system : nullptr;
}

}  // namespace

class SystemVoiceWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    if (!SpeechServerInstalled() || !SoundServerInstalled()) {
      QSKIP("speech-dispatcher, its modules or pulseaudio are not installed");
    }
    // SPEECHD_CMD goes to kNoServerCommand for every test, so a client that finds no server does
    // not start the desktop's own.
    noAutospawn_.emplace("SPEECHD_CMD", kNoServerCommand);
  }
  // Restores the address first, then stops the speech server before the sound server it plays
  // through.
  void cleanup() {
    address_.reset();
    speech_.reset();
    pulse_.reset();
    noAutospawn_.reset();
  }

  void aChosenSystemVoiceSpeaksAndIsUsedAtTheNextStart() {
    StartServers();
    BookFolder settingsFolder;
    const std::filesystem::path settings = settingsFolder.Path("tarnwell.INI");
    {
      // The scope ends the window so that its settings are written before the file is read below.
      ReaderFixture reader(kBook, settings);
      TfTarnwellMain& window = *reader.window;
      window.SetVoiceId(kFlite);
      QTest::mouseClick(window.btnRead, Qt::LeftButton);
      QVERIFY(reader.boxes.boxes().empty());
      // Speech went to the dispatcher, so the recording engine logged nothing.
      QVERIFY2(reader.log->utterances.empty(), "the built-in engine still spoke");
      QMenu menu;
      AddListenerMenus(menu, window);
      QVERIFY(Submenu(menu, "Voice: flite") != nullptr);
    }
    const std::string text = test::ReadFile(settings);
    QVERIFY2(text.find("Voice=speech-dispatcher:flite") != std::string::npos, text.c_str());

    ReaderFixture again(kBook, settings);
    // The second window takes the voice from the settings it just wrote.
    QCOMPARE(again.window->Choices().voiceId, std::string(kFlite));
    QTest::mouseClick(again.window->btnRead, Qt::LeftButton);
    QVERIFY(again.boxes.boxes().empty());
    QVERIFY(again.log->utterances.empty());
    // Back to the built-in voice: its engine speaks again.
    again.window->SetVoiceId("");
    // Moves the selection back to the start so the whole book is read again: two utterances.
    again.window->riched->SetSelection(0, 0);
    QTest::mouseClick(again.window->btnRead, Qt::LeftButton);
    QCOMPARE(again.log->utterances.size(), std::size_t{2});
  }

  void theSystemVoicesAreListedByModule() {
    StartServers();
    ReaderFixture reader(kBook);
    QMenu menu;
    QMenu* system = OpenSystemVoices(menu, *reader.window);
    QVERIFY(system != nullptr);
    QMenu* flite = Submenu(*system, "flite");
    QVERIFY(flite != nullptr);
    QVERIFY(HasEntryStartingWith(*flite, "English, kal16"));
    // Hundreds of voices: an entry that opens their list, not a submenu.
    QVERIFY(Submenu(*system, "espeak-ng") == nullptr);
    QVERIFY(HasEntryStartingWith(*system, "espeak-ng: "));
  }

  void withoutAServerTheBuiltInVoiceSpeaksAndTheMenuSaysWhy() {
    // The socket path does not exist, so connecting fails.
    const ScopedEnvironment nowhere("SPEECHD_ADDRESS", "unix_socket:/nonexistent/speechd.sock");
    BookFolder settingsFolder;
    const std::filesystem::path settings = settingsFolder.Path("tarnwell.INI");
    std::ofstream(settings) << "[Speech]\r\nVoice=speech-dispatcher:flite\r\nRate=150\r\n";
    {
      ReaderFixture reader(kBook, settings);
      TfTarnwellMain& window = *reader.window;
      QVERIFY(window.SystemVoiceNote().find("speech-dispatcher") != std::string::npos);
      QTest::mouseClick(window.btnRead, Qt::LeftButton);
      QCOMPARE(reader.log->utterances.size(), std::size_t{2});
      QVERIFY(reader.boxes.boxes().empty());
      // The built-in engine gets the empty voice and keeps the saved rate of 150.
      QCOMPARE(reader.log->choices.front(), (ListenerChoices{"", 150}));

      QMenu menu;
      QMenu* system = OpenSystemVoices(menu, window);
      QVERIFY(system != nullptr);
      QVERIFY(HasEntryStartingWith(*system, "Not available: "));
      QVERIFY(HasEntryStartingWith(*Submenu(menu, "Voice: "), "Saved voice not available: "));
    }
    // The choice stays for a start when the server answers again.
    const std::string text = test::ReadFile(settings);
    QVERIFY2(text.find("Voice=speech-dispatcher:flite") != std::string::npos, text.c_str());
  }

 private:
  // The sound server starts first because the speech server is given its address. SPEECHD_ADDRESS
  // is set last, so windows reach only this private server.
  void StartServers() {
    pulse_.emplace();
    QVERIFY(pulse_->Running());
    speech_.emplace(pulse_->Address());
    QVERIFY(speech_->Running());
    address_.emplace("SPEECHD_ADDRESS", speech_->Address());
  }

  // The optionals let each test start and end its own servers, and let cleanup reset them.
  std::optional<ScopedEnvironment> noAutospawn_;
  std::optional<PrivateSoundServer> pulse_;
  std::optional<PrivateSpeechServer> speech_;
  std::optional<ScopedEnvironment> address_;
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::SystemVoiceWindowTest)
#include "system_voice_window_test.moc"
