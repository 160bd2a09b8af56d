// Without a session bus (the test points the bus address at nothing) the
// reader starts, reads and closes as ever, without media keys and without a
// word about them.
#include <QDBusConnection>
#include <QTest>

#include "app/media_keys.h"
#include "app/startup.h"
#include "app/tests/window_fixture.h"

namespace tarnwell::test {

class MediaKeysWithoutBusTest : public QObject {
  Q_OBJECT

 private slots:
  void theReaderRunsWithoutMediaKeys() {
    QVERIFY2(!QDBusConnection::sessionBus().isConnected(), "this test needs no session bus");
    MessageBoxCatcher boxes;
    BookFolder folder;
    folder.WriteBook("And they walked him home at last.\r\n");
    auto log = std::make_shared<SpeechLog>();
    QString serviceName = QStringLiteral("not looked at");
    QTimer::singleShot(0, [&] {
      serviceName = fTarnwellMain->findChild<MediaKeys*>()->ServiceName();
      QTest::mouseClick(fTarnwellMain->btnRead, Qt::LeftButton);
      QTest::mouseClick(fTarnwellMain->btnClose, Qt::LeftButton);
    });
    QCOMPARE(RunReader(RecordingConnector(log), folder.SettingsFile()), 0);
    QCOMPARE(serviceName, QString());
    QCOMPARE(log->utterances.size(), std::size_t{1});
    QVERIFY(boxes.boxes().empty());
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::MediaKeysWithoutBusTest)
#include "media_keys_without_bus_test.moc"
