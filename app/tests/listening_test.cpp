// The listener's speed and voice in the window: the keys, the saved settings
// and what each sentence is spoken with.
#include <QMenu>
#include <QTest>
#include <fstream>

#include "app/listener_menu.h"
#include "app/tests/window_fixture.h"

namespace tarnwell::test {
namespace {

// Four short sentences and the closing line make five utterances, so the first test expects
// exactly five recorded choices, one for each sentence.
constexpr char kBook[] =
    "One. Two. Three. Four.\r\n"
    "They walked him home at last.\r\n";

// The window must be active for its Ctrl shortcuts to receive the clicked keys; the wait fails the
// test otherwise.
void ShowActive(TfTarnwellMain& window) {
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

void PostCtrlKeys(TfTarnwellMain& window, std::vector<Qt::Key> keys) {
  // The lambda captures keys by value, so it holds its own copy whenever Post runs it, while the
  // window is taken by reference.
  Post([&window, keys] {
    for (const Qt::Key key : keys) QTest::keyClick(&window, key, Qt::ControlModifier);
  });
}

// The submenu of `menu` whose title is `title`, or null.
QMenu* Submenu(const QMenu& menu, const QString& title) {
  for (QAction* action : menu.actions()) {
    // Only actions carrying a submenu count, so a plain entry with the same text is passed over;
    // the first match wins.
    if (action->menu() != nullptr && action->text() == title) return action->menu();
  }
  return nullptr;
}

QAction* Entry(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

}  // namespace

class ListeningTest : public QObject {
  Q_OBJECT

 private slots:
  void theKeysChangeTheNextSentence() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    ShowActive(window);
    // Keys posted while sentence n is spoken show up in the choices of sentence n+1, so each entry
    // below lags its keys by one: 100 becomes 120 after two Up steps of 10, then 110 after one
    // Down.
    reader.log->whileSpeaking = [&](int number) {
      if (number == 1) PostCtrlKeys(window, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Right});
      if (number == 2) PostCtrlKeys(window, {Qt::Key_Down, Qt::Key_Left});
      // Left from the book's own voice wraps round to the last offered voice, and Ctrl+0 sets the
      // speed back to 100.
      if (number == 3) PostCtrlKeys(window, {Qt::Key_Left, Qt::Key_0});
    };
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    const std::vector<ListenerChoices> expected = {
        {"", 100},       // as the settings file had it: nothing
        {"en-us", 120},  // two steps faster, the first offered voice
        {"", 110},       // one step slower, back to the book's own voice
        {"en+f3", 100},  // round to the last voice; normal speed
        {"en+f3", 100},
    };
    QCOMPARE(reader.log->choices, expected);
  }

  void theMenuShowsAndChangesTheChoices() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    // A rate of 150 percent shows as the title Speed: 1.5×, the rate divided by 100 with one
    // decimal.
    window.SetRatePercent(150);
    {
      // This menu lives only inside the block, so the choices it set are checked after it has been
      // destroyed.
      QMenu menu;
      AddListenerMenus(menu, window);
      QMenu* speed = Submenu(menu, "Speed: 1.5×");
      QMenu* voice = Submenu(menu, "Voice: The Book's Own Voice");
      QVERIFY(speed != nullptr && voice != nullptr);
      QVERIFY(Entry(*speed, "1.5×")->isChecked());
      QVERIFY(Entry(*voice, "The Book's Own Voice")->isChecked());
      Entry(*speed, "2.0×")->trigger();
      QMenu* british = Submenu(*voice, "English (Great Britain)");
      QVERIFY(british != nullptr);
      // Picking female 3 under the British submenu stores the voice id en+f3, which the first
      // sentence then uses together with 200 percent.
      Entry(*british, "female 3")->trigger();
    }
    QTest::mouseClick(window.btnRead, Qt::LeftButton);
    QCOMPARE(reader.log->choices.front(), (ListenerChoices{"en+f3", 200}));

    QMenu again;
    AddListenerMenus(again, window);
    QVERIFY(Submenu(again, "Speed: 2.0×") != nullptr);
    QVERIFY(Submenu(again, "Voice: English (Great Britain), female 3") != nullptr);
    // A menu's choice acts once the window takes its input again.
    Entry(*Submenu(again, "Speed: 2.0×"), "Slower")->trigger();
    QTRY_COMPARE(window.Choices().ratePercent, 190);
  }

  void theRateStaysWithinItsRange() {
    ReaderFixture reader(kBook);
    TfTarnwellMain& window = *reader.window;
    // Forty steps of 10 from 100 would reach 500, so the result shows the rate held at its
    // maximum.
    for (int i = 0; i < 40; ++i) window.SetRatePercent(window.Choices().ratePercent + 10);
    QCOMPARE(window.Choices().ratePercent, kMaxRatePercent);
    window.SetRatePercent(10);
    QCOMPARE(window.Choices().ratePercent, kMinRatePercent);
    // An id that no menu offers falls back to the empty id, the book's own voice.
    window.SetVoiceId("not offered");
    QCOMPARE(window.Choices().voiceId, std::string());
  }

  void savedChoicesSpeakTheFirstSentence_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<int>("rate");
    QTest::newRow("none saved") << QByteArray() << "" << 100;
    QTest::newRow("both") << QByteArray("[Speech]\r\nVoice=en+f3\r\nRate=150\r\n") << "en+f3"
                          << 150;
    // Section and key names match in any case, spaces around values are trimmed, bare LF line ends
    // are accepted, and the voice id is lowercased.
    QTest::newRow("edited by hand")
        << QByteArray("[speech]\nrate = 250 \nvoice= EN-US\n") << "en-us" << 250;
    QTest::newRow("out of range") << QByteArray("[Speech]\r\nRate=301\r\n") << "" << 100;
    QTest::newRow("not a number") << QByteArray("[Speech]\r\nRate=fast\r\n") << "" << 100;
    // Each key is judged on its own: the unknown voice falls back to the book's own voice, while
    // the valid rate of 50 is kept.
    QTest::newRow("a voice no longer there")
        << QByteArray("[Speech]\r\nVoice=en-sc+m7\r\nRate=50\r\n") << "" << 50;
  }

  void savedChoicesSpeakTheFirstSentence() {
    QFETCH(QByteArray, section);
    QFETCH(QString, voice);
    QFETCH(int, rate);
    BookFolder settingsFolder;
    const std::filesystem::path settings = settingsFolder.Path("tarnwell.INI");
    // With no section, no file is written at all; otherwise a Metrics section comes first, so the
    // speech settings must be found after another section.
    if (!section.isEmpty()) {
      std::ofstream(settings, std::ios::binary) << "[Metrics]\r\nLeft=1\r\n" << section.data();
    }
    ReaderFixture reader(kBook, settings);
    QTest::mouseClick(reader.window->btnRead, Qt::LeftButton);
    QVERIFY(!reader.log->choices.empty());
    QCOMPARE(reader.log->choices.front(), (ListenerChoices{voice.toStdString(), rate}));
    QVERIFY(reader.boxes.boxes().empty());
  }

  void aCloseSavesTheChoicesAfterTheBookmark() {
    ReaderFixture reader(kBook);
    reader.window->SetRatePercent(170);
    reader.window->SetVoiceId("en+f3");
    reader.window.reset();
    const std::string text = reader.folder.SettingsText();
    const auto bookmarks = text.find("[Bookmarks]");
    const auto speech = text.find("[Speech]\r\nVoice=en+f3\r\nRate=170\r\n");
    // The speech section must come after the bookmarks, with CRLF lines and Voice written before
    // Rate.
    QVERIFY2(bookmarks != std::string::npos && speech != std::string::npos && speech > bookmarks,
             text.c_str());
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::ListeningTest)
#include "listening_test.moc"
