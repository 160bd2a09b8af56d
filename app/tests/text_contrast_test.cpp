// Contrast as the accessibility guidelines measure it, at colours whose
// figures are known, and the text colour chosen for a background.
#include "app/text_contrast.h"

#include <QTest>

namespace tarnwell::test {

class TextContrastTest : public QObject {
  Q_OBJECT

 private slots:
  void luminance_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("luminance");
    QTest::newRow("black") << QColor(0, 0, 0) << 0.0;
    QTest::newRow("white") << QColor(255, 255, 255) << 1.0;
    QTest::newRow("red") << QColor(255, 0, 0) << 0.2126;
    QTest::newRow("green") << QColor(0, 255, 0) << 0.7152;
    QTest::newRow("blue") << QColor(0, 0, 255) << 0.0722;
    // Below the sRGB curve's knee the components are linear.
    QTest::newRow("darkest grey") << QColor(10, 10, 10) << 10 / 255.0 / 12.92;
    QTest::newRow("mid grey") << QColor(128, 128, 128) << 0.2158605;
  }

  void luminance() {
    QFETCH(QColor, colour);
    QFETCH(double, luminance);
    QVERIFY2(std::abs(RelativeLuminance(colour) - luminance) < 1e-5,
             qPrintable(QString::number(RelativeLuminance(colour), 'f', 7)));
  }

  void ratios_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("a colour on itself") << QColor(40, 90, 200) << QColor(40, 90, 200) << 1.0;
    // The guidelines' own examples: the lightest grey on white that passes,
    // and the next, which does not.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.542;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.478;
    QTest::newRow("black on teal") << QColor(Qt::black) << QColor(0, 128, 128) << 4.399;
  }

  void ratios() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(ContrastRatio(a, b) - ratio) < 0.001,
             qPrintable(QString::number(ContrastRatio(a, b), 'f', 4)));
  }

  void textColours_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("navy") << QColor(0, 0, 128) << QColor(Qt::white);
    QTest::newRow("teal, where black falls short") << QColor(0, 128, 128) << QColor(Qt::white);
    QTest::newRow("yellow") << QColor(254, 254, 0) << QColor(Qt::black);
    QTest::newRow("light grey") << QColor(200, 200, 200) << QColor(Qt::black);
    // Around the turn, where both pass but one by more.
    QTest::newRow("grey 117, white by a little") << QColor(117, 117, 117) << QColor(Qt::white);
    QTest::newRow("grey 118, black by a little") << QColor(118, 118, 118) << QColor(Qt::black);
  }

  void textColours() {
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QCOMPARE(ReadableTextColour(background), text);
    QVERIFY(ContrastRatio(ReadableTextColour(background), background) >= kReadableContrast);
  }

  // Every background the window may draw gets readable text.
  void everyBackgroundGetsReadableText() {
    for (int red = 0; red < 255; red += 3) {
      for (int green = 0; green < 255; green += 3) {
        for (int blue = 0; blue < 255; blue += 3) {
          const QColor background(red, green, blue);
          if (ContrastRatio(ReadableTextColour(background), background) < kReadableContrast) {
            QFAIL(qPrintable(background.name()));
          }
        }
      }
    }
  }
};

}  // namespace tarnwell::test

QTEST_MAIN(tarnwell::test::TextContrastTest)
#include "text_contrast_test.moc"
