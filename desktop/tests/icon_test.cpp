// The application icon as the desktop draws it: a valid, square drawing that
// stays inside its box at menu and panel sizes.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

class IconTest : public QObject {
  Q_OBJECT

 private slots:
  void isASquareDrawing() {
    QSvgRenderer icon(QStringLiteral(TARNWELL_ICON_FILE));
    QVERIFY(icon.isValid());
    const QRectF box = icon.viewBoxF();
    QVERIFY(!box.isEmpty());
    QCOMPARE(box.width(), box.height());
  }

  void drawsInsideItsBox_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("panel, 16 px") << 16;
    QTest::newRow("menu, 48 px") << 48;
    QTest::newRow("software centre, 128 px") << 128;
  }

  // Something is drawn at every size, the corners stay clear and no edge row
  // or column is painted, so nothing of the drawing is cut off.
  void drawsInsideItsBox() {
    QFETCH(int, size);
    QSvgRenderer icon(QStringLiteral(TARNWELL_ICON_FILE));
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.render(&painter);
    painter.end();

    int painted = 0;
    int paintedOnEdge = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (qAlpha(image.pixel(x, y)) < 128) continue;
        ++painted;
        if (x == 0 || y == 0 || x == size - 1 || y == size - 1) ++paintedOnEdge;
      }
    }
    QVERIFY2(painted > size * size / 4, qPrintable(QString::number(painted)));
    QCOMPARE(paintedOnEdge, 0);
  }
};

QTEST_MAIN(IconTest)
#include "icon_test.moc"
