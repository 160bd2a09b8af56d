// The window's text to code page 1252 and back: one byte per UTF-16 unit, so
// that positions in the bytes the reading takes are positions in the view.
#include "app/cp1252_qstring.h"

#include <QTest>
#include <string>

namespace tarnwell {

// Checks ToCp1252 and FromCp1252 as a pair: each UTF-16 unit must map to exactly one byte, and
// back.
class Cp1252QStringTest : public QObject {
  Q_OBJECT

 private slots:
  void toTheCodePage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII with a line break")
        << "Read on.\r\nStop." << QByteArray("Read on.\r\nStop.");
    QTest::newRow("letters and signs of the upper half") << QString::fromUtf8("café — €5")
                                                         << QByteArray(
                                                                "caf\xe9 \x97 \x80"
                                                                "5");
    // A character with no place in the code page becomes a '?', so the byte count still matches
    // the text's length.
    QTest::newRow("a character beyond the code page")
        << QString::fromUtf8("Жар.") << QByteArray("???.");
    // A character beyond the basic plane takes two UTF-16 units, so it gives two '?' bytes.
    QTest::newRow("beyond the plane: a ? for each half")
        << QString::fromUtf8("a😀b") << QByteArray("a??b");
    QTest::newRow("a control the code page leaves undefined")
        << QString(QChar(0x9D)) << QByteArray("\x9d");
    QTest::newRow("nothing") << QString() << QByteArray();
  }

  void toTheCodePage() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const std::string converted = ToCp1252(text);
    QCOMPARE(QByteArray::fromStdString(converted), bytes);
    // One byte per UTF-16 unit keeps a byte offset equal to a position in the text.
    QCOMPARE(converted.size(), static_cast<std::size_t>(text.size()));
  }

  void everyByteComesBackAsItWent() {
    std::string all;
    // Every one of the 256 byte values, so the round trip is checked across the whole code page.
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    const QString text = FromCp1252(all);
    QCOMPARE(text.size(), qsizetype{256});
    QCOMPARE(text.at(0x80), QChar(0x20AC));  // the euro sign
    QCOMPARE(text.at(0xE9), QChar(0xE9));
    // Even the undefined controls must come back as the same bytes.
    QCOMPARE(ToCp1252(text), all);
  }
};

}  // namespace tarnwell

QTEST_MAIN(tarnwell::Cp1252QStringTest)
#include "cp1252_qstring_test.moc"
