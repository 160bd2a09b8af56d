// The media keys on a private session bus (the test runs under
// dbus-run-session): a client of its own connection calls the reader through
// the bus daemon, as a desktop's media-key handler does, and watches the
// properties it announces.
#include "app/media_keys.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <optional>
#include <thread>

#include "app/tests/window_fixture.h"
#include "platform/ini_file.h"
#include "testing/file_contents.h"

namespace tarnwell::test {
namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.tarnwell");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Many short paragraphs, then the closing words: a reading long enough for a
// call to arrive while it runs.
std::string LongBook() {
  std::string book;
  for (int paragraph = 1; paragraph <= 150; ++paragraph) {
    book += "Paragraph " + std::to_string(paragraph) + " begins. It ends.\r\n";
  }
  return book + "And they walked him home at last.\r\n";
}

// A value that came inside a D-Bus variant, unpacked to plain Qt types.
QVariantMap ToMap(const QVariant& value) {
  if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value);
  return value.toMap();
}

}  // namespace

// A client with a bus connection of its own.
class BusClient : public QObject {
  Q_OBJECT

 public:
  explicit BusClient(const QString& service = kService)
      : service_(service),
        bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                           QStringLiteral("client-%1").arg(++count_))) {
    bus_.connect(service_, QString::fromLatin1(kMprisObjectPath), kProperties,
                 QStringLiteral("PropertiesChanged"), this,
                 SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList)));
  }
  ~BusClient() override { QDBusConnection::disconnectFromBus(bus_.name()); }

  QDBusConnection& Bus() { return bus_; }

  // Sends the call and returns at once; the reply comes later.
  QDBusPendingCall Send(const QString& interface, const QString& method,
                        const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        service_, QString::fromLatin1(kMprisObjectPath), interface, method);
    call.setArguments(arguments);
    return bus_.asyncCall(call);
  }

  // Calls and waits for the reply, the reader's event loop running meanwhile.
  QDBusMessage Call(const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) {
    QDBusPendingCall pending = Send(interface, method, arguments);
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 10000)) return {};
    return pending.reply();
  }

  QVariant Get(const QString& interface, const QString& property) {
    const QDBusMessage reply = Call(kProperties, QStringLiteral("Get"), {interface, property});
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }

  // The PlaybackStatus values announced, in order, and the announced metadata.
  QStringList statuses;
  QList<QVariantMap> metadata;

 private slots:
  void OnPropertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList&) {
    if (interface != kPlayer) return;
    if (changed.contains(QStringLiteral("PlaybackStatus")))
      statuses.append(changed.value(QStringLiteral("PlaybackStatus")).toString());
    if (changed.contains(QStringLiteral("Metadata")))
      metadata.append(ToMap(changed.value(QStringLiteral("Metadata"))));
  }

 private:
  static inline int count_ = 0;
  QString service_;
  QDBusConnection bus_;
};

// A window with media keys on a book of its own.
struct MediaKeysFixture {
  explicit MediaKeysFixture(std::string_view book = "And they walked him home at last.\r\n")
      : reader(book), keys(new MediaKeys(*reader.window)) {}

  ReaderFixture reader;
  MediaKeys* keys;  // owned by the window
};

class MediaKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void offersBothInterfacesUnderTheReadersName() {
    MediaKeysFixture fixture;
    QCOMPARE(fixture.keys->ServiceName(), kService);

    // Introspected by an outside program, as media-key daemons do.
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"), {"introspect", "--session", "--dest", kService,
                                          "--object-path", QString::fromLatin1(kMprisObjectPath)});
    QVERIFY(QTest::qWaitFor([&] { return gdbus.state() == QProcess::NotRunning; }, 20000));
    const QString interfaces = QString::fromUtf8(gdbus.readAllStandardOutput());
    QCOMPARE(gdbus.exitCode(), 0);
    for (const char* expected :
         {"interface org.mpris.MediaPlayer2 {", "interface org.mpris.MediaPlayer2.Player {",
          "PlayPause();", "readonly s PlaybackStatus = 'Stopped';", "readonly a{sv} Metadata"}) {
      QVERIFY2(interfaces.contains(QLatin1String(expected)), expected);
    }

    BusClient client;
    QCOMPARE(client.Get(kRoot, "Identity").toString(), QString("Tarnwell"));
    QCOMPARE(client.Get(kRoot, "DesktopEntry").toString(), QString(TARNWELL_APP_ID));
    QCOMPARE(client.Get(kRoot, "CanQuit").toBool(), true);
    QCOMPARE(client.Get(kPlayer, "CanPlay").toBool(), true);
    QCOMPARE(client.Get(kPlayer, "CanPause").toBool(), true);
    QCOMPARE(client.Get(kPlayer, "CanGoNext").toBool(), false);
  }

  void theKeysClickAsTheButtonsDo_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("duringReading");
    QTest::addColumn<QString>("clicked");  // "btnRead", "btnStop", "btnClose" or ""
    QTest::newRow("Play, idle") << "Play" << false << "btnRead";
    QTest::newRow("PlayPause, idle") << "PlayPause" << false << "btnRead";
    QTest::newRow("Pause, idle") << "Pause" << false << "";
    QTest::newRow("Stop, idle") << "Stop" << false << "";
    QTest::newRow("Play, reading") << "Play" << true << "";
    QTest::newRow("Stop, reading") << "Stop" << true << "btnStop";
    QTest::newRow("Quit, idle") << "Quit" << false << "btnClose";
    QTest::newRow("Quit, reading") << "Quit" << true << "btnClose";
  }

  void theKeysClickAsTheButtonsDo() {
    QFETCH(QString, method);
    QFETCH(bool, duringReading);
    QFETCH(QString, clicked);
    MediaKeysFixture fixture(LongBook());
    TfTarnwellMain& window = *fixture.reader.window;
    SpeechLog& log = *fixture.reader.log;
    BusClient client;
    const QString interface = method == "Quit" ? kRoot : kPlayer;
    if (clicked == "btnClose") {
      window.show();  // so that its closing shows
      QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Each click as it reaches the button: its name, whether a reading ran,
    // and how many sentences had been spoken. Taken at the press, which comes
    // before the click's handler runs (a Read click runs its whole reading).
    struct Click {
      QString button;
      bool reading;
      std::size_t spokenBefore;
    };
    std::vector<Click> clicks;
    for (QPushButton* button : {window.btnRead, window.btnStop, window.btnClose}) {
      QObject::connect(button, &QPushButton::pressed, &window, [&, button] {
        clicks.push_back({button->objectName(), window.IsReading(), log.utterances.size()});
      });
    }

    std::optional<QDBusPendingCall> call;
    const auto answered = [&call] { return call && call->isFinished(); };
    if (duringReading) {
      // Sent while the second sentence is spoken; each sentence then takes a
      // little time, as speech does, until the reader has answered.
      log.whileSpeaking = [&](int number) {
        if (number == 2) call = client.Send(interface, method);
        if (number >= 2 && !answered()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      };
      QTest::mouseClick(window.btnRead, Qt::LeftButton);
      clicks.erase(clicks.begin());  // the click that started the reading
    } else {
      call = client.Send(interface, method);
    }
    QVERIFY(QTest::qWaitFor([&] { return answered() && !window.IsReading(); }, 20000));
    QCOMPARE(call->reply().type(), QDBusMessage::ReplyMessage);
    QTest::qWait(50);  // a click the call queued has had its turn

    QStringList buttons;
    for (const Click& click : clicks) buttons.append(click.button);
    QCOMPARE(buttons, clicked.isEmpty() ? QStringList() : QStringList{clicked});
    if (clicked == "btnStop") {
      // At a pump point of the reading, and then as the Stop button stops it:
      // after the sentence being spoken and at most one more.
      QVERIFY(clicks.front().reading);
      QVERIFY(log.utterances.size() - clicks.front().spokenBefore <= 2);
      QVERIFY(log.IndexesHolding("walked him home").empty());
    }
    if (clicked == "btnRead") QVERIFY(!log.IndexesHolding("walked him home").empty());
    if (clicked == "btnClose") {
      // Quit during a reading ends it at the pump point where the click
      // comes, and the window closes.
      QVERIFY(!duringReading || log.utterances.size() == clicks.front().spokenBefore);
      QVERIFY(log.IndexesHolding("walked him home").empty());
      QTRY_VERIFY(!window.isVisible());
    }
    QVERIFY(fixture.reader.boxes.boxes().empty());
  }

  // Pause and Play/Pause silence the reading at once, cutting the sentence
  // short; Play and Play/Pause speak it again from its start and read on.
  void pauseHoldsTheReadingAndPlayResumesIt_data() {
    QTest::addColumn<QString>("pause");
    QTest::addColumn<QString>("resume");
    QTest::newRow("Pause, then Play") << "Pause"
                                      << "Play";
    QTest::newRow("PlayPause twice") << "PlayPause"
                                     << "PlayPause";
  }

  void pauseHoldsTheReadingAndPlayResumesIt() {
    QFETCH(QString, pause);
    QFETCH(QString, resume);
    MediaKeysFixture fixture(LongBook());
    TfTarnwellMain& window = *fixture.reader.window;
    SpeechLog& log = *fixture.reader.log;
    BusClient client;
    std::optional<QDBusPendingCall> paused;
    std::optional<QVariant> statusWhilePaused;
    // The second sentence takes long enough for the call to cut it short.
    log.whileSpeaking = [&](int number) {
      log.speakingTime = std::chrono::milliseconds(number == 2 ? 10000 : 0);
      if (number == 2) paused = client.Send(kPlayer, pause);
      if (number == 4) PostClick(window.btnStop);
    };
    QObject::connect(&window, &TfTarnwellMain::PauseChanged, &window, [&](bool isPaused) {
      if (!isPaused) return;
      QTimer::singleShot(0, &window, [&] {
        statusWhilePaused = client.Get(kPlayer, "PlaybackStatus");
        client.Send(kPlayer, resume);
      });
    });
    QTest::mouseClick(window.btnRead, Qt::LeftButton);  // returns when the reading ends

    QVERIFY(paused && paused->isFinished());
    QCOMPARE(statusWhilePaused.value_or(QVariant()), QVariant("Paused"));
    QCOMPARE(log.cutShort, std::vector<int>{2});
    QVERIFY(log.utterances.size() >= 3);
    QCOMPARE(log.utterances[2], log.utterances[1]);
    QCOMPARE(log.pausesBeforeMs[2], 0);
    QTRY_COMPARE(client.statuses, QStringList({"Playing", "Paused", "Playing", "Stopped"}));
    QVERIFY(fixture.reader.boxes.boxes().empty());
  }

  // Next and Previous move by chapter, and say where there is one.
  void nextAndPreviousMoveByChapter() {
    MediaKeysFixture fixture(
        "CHAPTER I\r\nOne.\r\nCHAPTER II\r\nTwo.\r\nCHAPTER III\r\n"
        "And they walked him home at last.\r\n");
    TfTarnwellMain& window = *fixture.reader.window;
    BusClient client;
    QCOMPARE(client.Get(kPlayer, "CanGoNext"), QVariant(true));
    QCOMPARE(client.Get(kPlayer, "CanGoPrevious"), QVariant(false));

    QCOMPARE(client.Call(kPlayer, "Next").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(window.riched->SelStart(), PositionOf(window, "CHAPTER II"));
    QCOMPARE(client.Get(kPlayer, "CanGoPrevious"), QVariant(true));
    QCOMPARE(client.Call(kPlayer, "Next").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(window.riched->SelStart(), PositionOf(window, "CHAPTER III"));
    QCOMPARE(client.Get(kPlayer, "CanGoNext"), QVariant(false));
    QCOMPARE(client.Call(kPlayer, "Previous").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(window.riched->SelStart(), PositionOf(window, "CHAPTER II"));

    // The chapter's length, in microseconds, with the chapter as the track.
    const QVariantMap metadata = ToMap(client.Get(kPlayer, "Metadata"));
    QCOMPARE(metadata.value("xesam:trackNumber"), QVariant(2));
    QVERIFY2(metadata.value("mpris:length").toLongLong() > 0,
             qPrintable(metadata.value("mpris:length").toString()));
  }

  void playbackStatusFollowsTheReading() {
    MediaKeysFixture fixture(LongBook());
    TfTarnwellMain& window = *fixture.reader.window;
    BusClient client;
    std::optional<QDBusPendingCall> statusWhileReading;
    fixture.reader.log->whileSpeaking = [&](int number) {
      if (number == 3)
        statusWhileReading = client.Send(kProperties, "Get", {kPlayer, "PlaybackStatus"});
    };

    QCOMPARE(client.Call(kPlayer, "Play").type(), QDBusMessage::ReplyMessage);
    QVERIFY(QTest::qWaitFor(
        [&] {
          return !window.IsReading() && statusWhileReading && statusWhileReading->isFinished();
        },
        20000));
    QCOMPARE(statusWhileReading->reply().arguments().value(0).value<QDBusVariant>().variant(),
             QVariant("Playing"));
    QCOMPARE(client.Get(kPlayer, "PlaybackStatus"), QVariant("Stopped"));
    QTRY_COMPARE(client.statuses, QStringList({"Playing", "Stopped"}));
  }

  void metadataCarriesTitleAuthorAndChapter_data() {
    QTest::addColumn<bool>("fromBookmark");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QVariant>("trackNumber");  // invalid: none
    const QString noTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
    QTest::newRow("a chapter heading is read")
        << false << 7 << "/org/example/tarnwell/chapter/7" << QVariant(7);
    QTest::newRow("a bookmark is restored")
        << true << 12 << "/org/example/tarnwell/chapter/12" << QVariant(12);
    // A bookmark edited by hand: restored as it is, announced as no track.
    QTest::newRow("a negative chapter in the bookmark") << true << -3 << noTrack << QVariant();
    QTest::newRow("a chapter past the last in the bookmark") << true << 43 << noTrack << QVariant();
  }

  void metadataCarriesTitleAuthorAndChapter() {
    QFETCH(bool, fromBookmark);
    QFETCH(int, chapter);
    QFETCH(QString, track);
    QFETCH(QVariant, trackNumber);
    MediaKeysFixture fixture(
        "CHAPTER VII\r\nThe first words.\r\nAnd they walked him home at last.\r\n");
    TfTarnwellMain& window = *fixture.reader.window;
    BusClient client;
    const QVariantMap before = ToMap(client.Get(kPlayer, "Metadata"));
    QCOMPARE(before.value("xesam:trackNumber").toInt(), 0);

    if (fromBookmark) {
      IniFile(fixture.reader.folder.SettingsFile())
          .WriteInteger("Bookmarks", "LastChapter", chapter);
      QTest::mouseClick(window.btnGoToBookmark, Qt::LeftButton);
    } else {
      QTest::mouseClick(window.btnRead, Qt::LeftButton);
    }
    QCOMPARE(window.FChapter, chapter);

    // Announced, and asked for afterwards: the same. The chapter's length
    // is an estimate that the reading's own pace may correct by a second,
    // which is announced again, so the last announcement is the one to match.
    QTRY_VERIFY(!client.metadata.isEmpty());
    const QVariantMap asked = ToMap(client.Get(kPlayer, "Metadata"));
    QTRY_COMPARE(client.metadata.back(), asked);
    for (const QVariantMap& metadata : {client.metadata.front(), asked}) {
      QCOMPARE(metadata.value("xesam:title").toString(), QString("The Voyage of Jasper Tarnwell"));
      QCOMPARE(metadata.value("xesam:artist").toStringList(), QStringList{"Amos Pellinger"});
      QCOMPARE(metadata.value("xesam:trackNumber"), trackNumber);
      QCOMPARE(metadata.value("mpris:trackid").value<QDBusObjectPath>().path(), track);
    }
  }

  // A book the listener opens is announced by its own title and author, each
  // entry of its contents a track; a text without either has neither.
  void metadataNamesTheListenersBook() {
    MediaKeysFixture fixture;
    TfTarnwellMain& window = *fixture.reader.window;
    const std::filesystem::path lantern = fixture.reader.folder.Path("lantern.epub");
    WriteFile(lantern, LanternKeeperEpub());
    BusClient client;
    window.OpenBook(lantern);
    const auto track = [](const QVariantMap& metadata) {
      return metadata.value("mpris:trackid").value<QDBusObjectPath>().path();
    };

    QTRY_VERIFY(!client.metadata.isEmpty());
    QCOMPARE(client.metadata.back(), ToMap(client.Get(kPlayer, "Metadata")));
    QVariantMap metadata = client.metadata.back();
    QCOMPARE(metadata.value("xesam:title").toString(), QString("The Lantern Keeper"));
    QCOMPARE(metadata.value("xesam:album").toString(), QString("The Lantern Keeper"));
    QCOMPARE(metadata.value("xesam:artist").toStringList(), QStringList{"Ada Quill"});
    QCOMPARE(metadata.value("xesam:trackNumber"), QVariant(1));
    QCOMPARE(track(metadata), QString("/org/example/tarnwell/chapter/1"));

    // The nested entry is a track of its own.
    QCOMPARE(client.Call(kPlayer, "Next").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(window.riched->SelStart(), PositionOf(window, "The Storm"));
    QTRY_COMPARE(ToMap(client.Get(kPlayer, "Metadata")).value("xesam:trackNumber"), QVariant(2));

    const std::filesystem::path notes = fixture.reader.folder.Path("notes.txt");
    WriteFile(notes, "Notes on the crossing.\nThe tide was low.\n");
    window.OpenBook(notes);
    QTRY_COMPARE(client.metadata.back().value("xesam:title").toString(), QString("notes.txt"));
    metadata = ToMap(client.Get(kPlayer, "Metadata"));
    QCOMPARE(metadata.value("xesam:title").toString(), QString("notes.txt"));
    QVERIFY(!metadata.contains("xesam:artist"));
    QVERIFY(!metadata.contains("xesam:trackNumber"));
    QCOMPARE(track(metadata), QString("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
  }

  void aSecondReaderTakesANameOfItsOwn() {
    BusClient first;
    QVERIFY(first.Bus().registerService(kService));
    MediaKeysFixture fixture;
    const QString instance =
        kService + ".instance" + QString::number(QCoreApplication::applicationPid());
    QCOMPARE(fixture.keys->ServiceName(), instance);
    BusClient client(instance);
    QCOMPARE(client.Get(kPlayer, "PlaybackStatus"), QVariant("Stopped"));
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::MediaKeysTest)
#include "media_keys_test.moc"
