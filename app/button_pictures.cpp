/*
 * Draws each button picture with a QPainter into a 16 x 16 pixmap that starts fully transparent,
 * so only the drawn shapes show. Draw picks the drawing routine by the enum value and, for the
 * disabled look, repaints over what was drawn. MakeButtonPicture calls Draw twice and puts the two
 * pixmaps into one QIcon under its Normal and Disabled modes. The drawing routines share nothing
 * but the painter they are given.
 */
#include "app/button_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace tarnwell {
namespace {

constexpr int kSide = 16;

void DrawLoudspeaker(QPainter& painter) {
  painter.setPen(Qt::black);
  painter.setBrush(QColor(128, 128, 128));
  painter.drawRect(1, 5, 3, 5);
  painter.drawPolygon(QPolygon({QPoint(4, 5), QPoint(8, 1), QPoint(8, 14), QPoint(4, 10)}));
  painter.setPen(QPen(Qt::red, 1));
  painter.setBrush(Qt::NoBrush);
  // Arc angles count in sixteenths of a degree: starting at -60 degrees and sweeping 120 degrees
  // gives an arc centred on the right, facing away from the cone.
  painter.drawArc(QRect(7, 4, 5, 7), -60 * 16, 120 * 16);
  painter.drawArc(QRect(7, 2, 8, 11), -60 * 16, 120 * 16);
}

void DrawStopSquare(QPainter& painter) {
  painter.setPen(QColor(128, 128, 128));
  painter.setBrush(Qt::NoBrush);
  // A stroked rectangle is one pen width larger than its size, so this outline covers pixels 1 to
  // 14 and stays inside the 16-pixel side.
  painter.drawRect(1, 1, 13, 13);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawRect(4, 4, 8, 8);
}

void DrawClosedBook(QPainter& painter) {
  painter.setPen(Qt::black);
  painter.setBrush(QColor(0, 0, 160));
  painter.drawRect(3, 1, 10, 13);
  painter.setPen(Qt::white);
  painter.drawLine(4, 14, 13, 14);
  painter.setPen(QColor(255, 255, 0));
  painter.drawLine(6, 4, 10, 4);
}

void DrawOpenBook(QPainter& painter) {
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawPolygon(QPolygon({QPoint(0, 3), QPoint(7, 4), QPoint(7, 14), QPoint(0, 13)}));
  painter.drawPolygon(QPolygon({QPoint(8, 4), QPoint(15, 3), QPoint(15, 13), QPoint(8, 14)}));
  painter.setPen(QColor(0, 0, 160));
  // y takes 6, 8 and 10, giving three lines of text on each page.
  for (int y = 6; y <= 11; y += 2) {
    painter.drawLine(2, y, 5, y);
    painter.drawLine(10, y, 13, y);
  }
}

void DrawLargerLetters(QPainter& painter) {
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // A small letter fills the left seven pixels and a larger one the right part, overlapping by one
  // pixel.
  painter.drawText(QRect(0, 5, 7, 11), Qt::AlignCenter, QStringLiteral("A"));
  font.setPixelSize(13);
  painter.setFont(font);
  painter.drawText(QRect(6, 3, 10, 13), Qt::AlignCenter, QStringLiteral("A"));
  painter.setPen(QPen(Qt::red, 2));
  painter.drawLine(8, 1, 14, 1);
}

QPixmap Draw(ButtonPicture picture, bool disabled) {
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  switch (picture) {
    case ButtonPicture::Loudspeaker:
      DrawLoudspeaker(painter);
      break;
    case ButtonPicture::StopSquare:
      DrawStopSquare(painter);
      break;
    case ButtonPicture::ClosedBook:
      DrawClosedBook(painter);
      break;
    case ButtonPicture::OpenBook:
      DrawOpenBook(painter);
      break;
    case ButtonPicture::LargerLetters:
      DrawLargerLetters(painter);
      break;
  }
  if (disabled) {
    // The disabled look: every drawn pixel in one mid grey.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), QColor(128, 128, 128));
  }
  return pixmap;
}

}  // namespace

// Both looks are drawn again on each call; nothing is cached.
QIcon MakeButtonPicture(ButtonPicture picture) {
  QIcon icon;
  icon.addPixmap(Draw(picture, false), QIcon::Normal);
  icon.addPixmap(Draw(picture, true), QIcon::Disabled);
  return icon;
}

}  // namespace tarnwell
