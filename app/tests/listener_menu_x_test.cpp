// The text view's context menu on a real X server, opened with a right click
// and walked with the keyboard as a listener walks it: voices and speeds
// chosen there, also during a reading, with the desktop's voices from a
// private speech-dispatcher that the test starts and ends.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>
#include <vector>

#include "app/listener_menu.h"
#include "app/pick_list.h"
#include "app/tests/window_fixture.h"
#include "app/tests/x_window_test.h"
#include "speech/built_in_engine.h"
#include "speech/flite_engine.h"
#include "speech/speech_dispatcher_connection.h"
#include "testing/audio_analysis.h"
#include "testing/private_sound_server.h"
#include "testing/private_speech_server.h"
#include "testing/scoped_environment.h"

namespace tarnwell::test {
namespace {

constexpr char kBook[] =
    "The ferry crossed. The gulls followed.\r\n"
    "They walked him home at last.\r\n";
// A right click on the book's text, through the window system as the
// mouse's comes.
void RightClickOnText(TfTarnwellMain& window) {
  const QPoint onText = window.riched->Viewport()->mapTo(&window, QPoint(40, 12));
  QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, onText);
}

// Right-clicks the text; returns the menu that opens.
QMenu* RightClickText(TfTarnwellMain& window) {
  RightClickOnText(window);
  const bool opened = QTest::qWaitFor([] { return ActivePopup() != nullptr; }, kMenuWaitMs);
  return opened ? ActivePopup() : nullptr;
}

// The system voices come a while after their menu opens: as long as the
// reader itself waits for the server's list, and a little more.
bool WaitWhileLookingForVoices(const QMenu& menu) {
  constexpr auto kListingWaitMs = kSpeechServerListingBound.count() + 5000;
  return QTest::qWaitFor(
      [&menu] { return Entries(menu) != QStringList{QString::fromUtf8(kLookingForVoices)}; },
      static_cast<int>(kListingWaitMs));
}

// As DownTo, once the menu's entries are there (a first listing may start
// the speech server).
bool DownToListed(QMenu& menu, const QString& start) {
  return WaitWhileLookingForVoices(menu) && DownTo(menu, start);
}

// From the open context menu, goes down to each entry of `path` in turn,
// opening the submenus on the way with Right, and chooses the last entry
// with Return. Returns what went wrong, "" when nothing did.
QString Choose(QMenu* menu, const QStringList& path) {
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (menu == nullptr) return "no menu open before \"" + path[i] + "\"";
    if (!DownToListed(*menu, path[i])) {
      return "no entry \"" + path[i] + "\" among \"" + Entries(*menu).join("\", \"") + "\"";
    }
    if (i + 1 < path.size()) {
      menu = RightInto(*menu);
    } else {
      QTest::keyClick(menu, Qt::Key_Return);
    }
  }
  if (!QTest::qWaitFor([] { return ActivePopup() == nullptr; }, kMenuWaitMs))
    return "the menu stayed open";
  return {};
}

// From the context menu down to the System Voices submenu, opened; null when
// any step fails.
QMenu* OpenSystemVoices(TfTarnwellMain& window) {
  QMenu* menu = RightClickText(window);
  if (menu == nullptr || !DownToListed(*menu, "Voice: ")) return nullptr;
  QMenu* voices = RightInto(*menu);
  if (voices == nullptr || !DownToListed(*voices, "System Voices")) return nullptr;
  return RightInto(*voices);
}

// Closes every open menu with Escape.
bool CloseMenus() {
  for (int i = 0; i < 5 && ActivePopup() != nullptr; ++i) {
    QTest::keyClick(ActivePopup(), Qt::Key_Escape);
  }
  return QTest::qWaitFor([] { return ActivePopup() == nullptr; }, kMenuWaitMs);
}

// What the reader's own engine played in a reading.
struct Played {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
};

class KeepingSink final : public AudioSink {
 public:
  explicit KeepingSink(std::shared_ptr<Played> played) : played_(std::move(played)) {}
  void Begin(int sampleRate) override { played_->sampleRate = sampleRate; }
  void Write(std::span<const std::int16_t> samples) override {
    played_->samples.insert(played_->samples.end(), samples.begin(), samples.end());
  }
  void Drain() override {}

 private:
  std::shared_ptr<Played> played_;
};

// Entries to choose, from the context menu down.
const QStringList kFliteDefault = {"Voice: ", "System Voices", "flite", "flite: default voice"};
const QStringList kBooksOwnVoice = {"Voice: ", "The Book's Own Voice"};

}  // namespace

class ListenerMenuXTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    if (!SpeechServerInstalled() || !SoundServerInstalled()) {
      QSKIP("speech-dispatcher, its modules or pulseaudio are not installed");
    }
    noAutospawn_.emplace("SPEECHD_CMD", kNoServerCommand);
  }
  void cleanup() {
    address_.reset();
    speech_.reset();
    pulse_.reset();
    noAutospawn_.reset();
  }

  // Choosing a system voice from the menu swaps the speech engine; the menu
  // that chose it must not be in use while that happens.
  void aSystemVoiceChosenFromTheMenuSpeaksAndTheBooksOwnVoiceComesBack() {
    StartServers();
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);

    QCOMPARE(Choose(RightClickText(window), kFliteDefault), QString());
    QTRY_COMPARE(window.Choices().voiceId, std::string("speech-dispatcher:flite"));
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QVERIFY2(reader.log->utterances.empty(), "the built-in engine spoke for the system voice");
    QCOMPARE(reader.boxes.Texts(), QStringList());

    QCOMPARE(Choose(RightClickText(window), kBooksOwnVoice), QString());
    QTRY_COMPARE(window.Choices().voiceId, std::string());
    window.riched->SetSelection(0, 0);
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(reader.log->utterances.size(), std::size_t{3});
    QCOMPARE(reader.boxes.Texts(), QStringList());
  }

  // The reader's own voices, eSpeak NG's and Flite's, behind the real engine:
  // one who never chose a voice hears Flite's rms; a Flite voice chosen from
  // the menu reads from then on and is saved.
  void aFliteVoiceChosenFromTheMenuReadsInIt() {
    BookFolder folder;
    folder.WriteBook(kBook);
    auto played = std::make_shared<Played>();
    const EngineConnector builtIn = [played] {
      return std::make_unique<BuiltInEngine>(std::make_unique<KeepingSink>(played));
    };
    Played own;
    {
      TfTarnwellMain window(builtIn, folder.SettingsFile());
      ShowActive(window);
      const auto readFromTheStart = [&] {
        *played = {};
        window.riched->SetSelection(0, 0);
        QTest::mouseClick(window.btnRead, Qt::LeftButton);
        return *played;
      };
      own = readFromTheStart();
      QCOMPARE(own.sampleRate, FliteEngine::kSampleRate);
      QVERIFY(SpokenLengthMs(own.samples, own.sampleRate) > 1500);

      QCOMPARE(Choose(RightClickText(window), {"Voice: ", "Flite", "rms (American"}), QString());
      QTRY_COMPARE(window.Choices().voiceId, std::string("flite:rms"));
      QVERIFY2(readFromTheStart().samples == own.samples, "the book's own voice is not rms");

      QCOMPARE(Choose(RightClickText(window), {"Voice: ", "Flite", "slt (American"}), QString());
      QTRY_COMPARE(window.Choices().voiceId, std::string("flite:slt"));
      const Played slt = readFromTheStart();
      QCOMPARE(slt.sampleRate, FliteEngine::kSampleRate);
      QVERIFY2(MedianPitchHz(slt.samples, slt.sampleRate) >
                   1.3 * MedianPitchHz(own.samples, own.sampleRate),
               "slt, a woman's voice, is not what was heard");
    }
    // Saved, and chosen again at the next start.
    QVERIFY2(folder.SettingsText().find("Voice=flite:slt") != std::string::npos,
             folder.SettingsText().c_str());
    TfTarnwellMain again(builtIn, folder.SettingsFile());
    QCOMPARE(again.Choices().voiceId, std::string("flite:slt"));
  }

  // A change chosen while a sentence is spoken is heard from the next one.
  void aChoiceMadeDuringAReadingActsFromTheNextSentence_data() {
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("voiceAfter");
    QTest::addColumn<int>("rateAfter");
    QTest::newRow("voice") << QStringList{"Voice: ", "English (Great Britain)", "female 3"}
                           << "en+f3" << 100;
    QTest::newRow("speed") << QStringList{"Speed: ", "Faster"} << "" << 110;
  }

  void aChoiceMadeDuringAReadingActsFromTheNextSentence() {
    QFETCH(QStringList, path);
    QFETCH(QString, voiceAfter);
    QFETCH(int, rateAfter);
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    reader.log->speakingTime = std::chrono::milliseconds(300);
    QString walked = "not walked";
    reader.log->whileSpeaking = [&](int number) {
      // The right click waits for the reading's next pump point, the menu
      // then stays open while the second sentence is spoken.
      if (number == 1)
        Post([&] {
          QTest::mouseClick(window.windowHandle(), Qt::RightButton, {},
                            window.riched->Viewport()->mapTo(&window, QPoint(40, 12)));
        });
      if (number == 2) Post([&] { walked = Choose(ActivePopup(), path); });
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(walked, QString());
    QCOMPARE(reader.log->choices.size(), std::size_t{3});
    const ListenerChoices before{"", 100};
    QCOMPARE(reader.log->choices[0], before);
    QCOMPARE(reader.log->choices[1], before);
    QCOMPARE(reader.log->choices[2], (ListenerChoices{voiceAfter.toStdString(), rateAfter}));
    QCOMPARE(reader.boxes.Texts(), QStringList());
  }

  // Listing the desktop's voices first starts the speech server, which may
  // take seconds; the one press of Right that asked for them opens their
  // menu at once, and they fill it when the server answers.
  void theSystemVoicesOpenAtTheFirstTryWhileTheServerStarts() {
    pulse_.emplace();
    QVERIFY(pulse_->Running());
    speech_.emplace(pulse_->Address(), ServerStart::kByFirstClient);
    QVERIFY(!speech_->Running());
    address_.emplace("SPEECHD_ADDRESS", speech_->Address());
    const ScopedEnvironment spawn("SPEECHD_CMD", speech_->SpawnCommand());
    speech_->HoldStart();
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);

    QMenu* menu = RightClickText(window);
    QVERIFY(menu != nullptr);
    QVERIFY(DownToListed(*menu, "Voice: "));
    QMenu* voices = RightInto(*menu);
    QVERIFY(voices != nullptr);
    QVERIFY(DownToListed(*voices, "System Voices"));
    QMenu* system = RightInto(*voices);
    QVERIFY2(system != nullptr, "the first Right opened nothing");
    QVERIFY2(!speech_->Running(), "the menu opened only once the server had started");
    QCOMPARE(Entries(*system), QStringList{QString::fromUtf8(kLookingForVoices)});

    speech_->ReleaseStart();
    QCOMPARE(Choose(system, {"flite", "flite: default voice"}), QString());
    QVERIFY(speech_->Running());
    QTRY_COMPARE(window.Choices().voiceId, std::string("speech-dispatcher:flite"));
  }

  // The voices are listed once: the next opening shows them at once without
  // asking the server (which, stopped, could not answer); asked for, and
  // after a restart of the server, they are listed again.
  void theSystemVoicesAreKeptWhileTheServerRuns() {
    StartServers();
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);

    QElapsedTimer clock;
    clock.start();
    QMenu* system = OpenSystemVoices(window);
    QVERIFY(system != nullptr);
    QVERIFY(WaitWhileLookingForVoices(*system));
    const qint64 firstMs = clock.elapsed();
    const QStringList listed = Entries(*system);
    QVERIFY2(listed.contains("flite"), qPrintable(listed.join(", ")));
    QVERIFY(CloseMenus());

    speech_->Suspend();
    clock.restart();
    system = OpenSystemVoices(window);
    QVERIFY(system != nullptr);
    const qint64 secondMs = clock.elapsed();
    QCOMPARE(Entries(*system), listed);
    qInfo("system voices listed: first opening %lld ms, second %lld ms", firstMs, secondMs);

    // Asked for, they are listed afresh: the stopped server holds them back.
    QCOMPARE(Choose(system, {QString::fromUtf8(kLookForVoicesAgain)}), QString());
    system = OpenSystemVoices(window);
    QVERIFY(system != nullptr);
    QCOMPARE(Entries(*system), QStringList{QString::fromUtf8(kLookingForVoices)});
    speech_->Resume();
    QVERIFY(WaitWhileLookingForVoices(*system));
    QCOMPARE(Entries(*system), listed);
    QVERIFY(CloseMenus());

    speech_->Kill();
    QVERIFY(speech_->Start());
    system = OpenSystemVoices(window);
    QVERIFY(system != nullptr);
    QCOMPARE(Entries(*system), QStringList{QString::fromUtf8(kLookingForVoices)});
    QVERIFY(WaitWhileLookingForVoices(*system));
    QCOMPARE(Entries(*system), listed);
    QVERIFY(CloseMenus());
  }

  // The voices in words, and the status line naming the one chosen: from a
  // module's submenu, and from the list of a module with more voices than a
  // menu shows.
  void aVoiceIsNamedInWordsWhereverItShows() {
    StartServers();
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);

    QCOMPARE(
        Choose(RightClickText(window), {"Voice: ", "System Voices", "flite", "English, kal16"}),
        QString());
    QTRY_COMPARE(window.Choices().voiceId, std::string("speech-dispatcher:flite/kal16"));
    QTRY_COMPARE(window.statusLine->text(), QString("Voice: English, kal16"));

    QCOMPARE(
        Choose(RightClickText(window), {"Voice: English, kal16", "System Voices", "espeak-ng: "}),
        QString());
    PickList* list = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&list] {
          list = qobject_cast<PickList*>(QApplication::activeWindow());
          return list != nullptr && list->SearchField()->hasFocus();
        },
        kMenuWaitMs));
    for (const char c : std::string("lancaster alicia")) QTest::keyClick(list->windowHandle(), c);
    QTest::keyClick(list->windowHandle(), Qt::Key_Return);
    QTRY_COMPARE(window.Choices().voiceId,
                 std::string("speech-dispatcher:espeak-ng/English (Lancaster)+Alicia"));
    QTRY_COMPARE(window.statusLine->text(), QString("Voice: English (Lancaster), Alicia"));
    QCOMPARE(reader.boxes.Texts(), QStringList());
  }

  // A system voice that cannot be had: its error is shown and the voice in
  // use goes on speaking.
  void aSystemVoiceThatCannotBeHadKeepsTheVoiceInUse() {
    StartServers();
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    QMenu* menu = RightClickText(window);
    QVERIFY(menu != nullptr);
    QVERIFY(DownToListed(*menu, "Voice: "));
    QMenu* voices = RightInto(*menu);
    QVERIFY(voices != nullptr);
    QVERIFY(DownToListed(*voices, "System Voices"));
    QMenu* system = RightInto(*voices);
    QVERIFY(system != nullptr);
    QVERIFY(WaitWhileLookingForVoices(*system));
    speech_->Kill();  // listed, then gone
    QCOMPARE(Choose(system, {"flite", "flite: default voice"}), QString());
    QTRY_COMPARE(reader.boxes.boxes().size(), std::size_t{1});
    QVERIFY2(reader.boxes.Texts().front().contains("speech-dispatcher"),
             qPrintable(reader.boxes.Texts().front()));
    QCOMPARE(window.Choices().voiceId, std::string());
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(reader.log->utterances.size(), std::size_t{3});
  }

 private:
  void StartServers() {
    pulse_.emplace();
    QVERIFY(pulse_->Running());
    speech_.emplace(pulse_->Address());
    QVERIFY(speech_->Running());
    address_.emplace("SPEECHD_ADDRESS", speech_->Address());
  }

  std::optional<ScopedEnvironment> noAutospawn_;
  std::optional<PrivateSoundServer> pulse_;
  std::optional<PrivateSpeechServer> speech_;
  std::optional<ScopedEnvironment> address_;
};

}  // namespace tarnwell::test

TARNWELL_X_TEST_MAIN(tarnwell::test::ListenerMenuXTest)
#include "listener_menu_x_test.moc"
