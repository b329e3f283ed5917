#include "resources/toolbar_bitmap.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>

namespace res {
namespace {

// The sixteen colours of the classic palette that the images use.
const QColor kBlack(0, 0, 0);
const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kOlive(128, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);

void Box(QPainter& p, int x, int y, int w, int h, const QColor& fill, const QColor& line) {
  p.fillRect(x, y, w, h, fill);
  p.setPen(line);
  p.drawRect(x, y, w - 1, h - 1);
}

// An open door with an arrow leaving through it.
void DrawExit(QPainter& p) {
  Box(p, 3, 2, 12, 19, kSilver, kBlack);
  QPolygon door({QPoint(4, 3), QPoint(10, 5), QPoint(10, 21), QPoint(4, 20)});
  p.setPen(kBlack);
  p.setBrush(kOlive);
  p.drawPolygon(door);
  p.fillRect(8, 12, 2, 2, kYellow);
  p.setBrush(kRed);
  p.setPen(kMaroon);
  p.drawPolygon(QPolygon({QPoint(13, 9), QPoint(19, 9), QPoint(19, 6), QPoint(24, 11),
                          QPoint(19, 16), QPoint(19, 13), QPoint(13, 13)}));
}

// A small pedigree: one horse, its parents and grandparents.
void DrawPedigree(QPainter& p) {
  p.setPen(kNavy);
  p.drawLine(6, 11, 9, 11);
  p.drawLine(9, 5, 9, 17);
  p.drawLine(9, 5, 11, 5);
  p.drawLine(9, 17, 11, 17);
  p.drawLine(17, 5, 18, 5);
  p.drawLine(18, 2, 18, 8);
  p.drawLine(17, 17, 18, 17);
  p.drawLine(18, 14, 18, 20);
  Box(p, 1, 9, 6, 5, kYellow, kBlack);
  Box(p, 11, 3, 7, 5, kWhite, kBlack);
  Box(p, 11, 15, 7, 5, kWhite, kBlack);
  for (int y : {1, 7, 13, 19}) Box(p, 19, y, 6, 3, kWhite, kNavy);
}

// A sheet of paper with lines of text and an arrow into it.
void DrawTextOut(QPainter& p) {
  p.setPen(kBlack);
  p.setBrush(kWhite);
  p.drawPolygon(QPolygon({QPoint(9, 1), QPoint(19, 1), QPoint(23, 5), QPoint(23, 21),
                          QPoint(9, 21)}));
  p.drawLine(19, 1, 19, 5);
  p.drawLine(19, 5, 23, 5);
  p.setPen(kGrey);
  for (int y = 8; y <= 18; y += 3) p.drawLine(12, y, 20, y);
  p.setPen(kNavy);
  p.setBrush(kBlue);
  p.drawPolygon(QPolygon({QPoint(1, 9), QPoint(7, 9), QPoint(7, 6), QPoint(12, 11),
                          QPoint(7, 16), QPoint(7, 13), QPoint(1, 13)}));
}

// A broad arrow pointing back.
void DrawBack(QPainter& p) {
  p.setPen(kBlack);
  p.setBrush(kLime);
  p.drawPolygon(QPolygon({QPoint(2, 11), QPoint(11, 3), QPoint(11, 8), QPoint(23, 8),
                          QPoint(23, 14), QPoint(11, 14), QPoint(11, 19)}));
  p.setPen(kGreen);
  p.drawLine(12, 13, 22, 13);
}

// Two ancestors of the same name in dark red, joined by a red cross.
void DrawCross(QPainter& p) {
  p.setPen(kNavy);
  p.drawLine(5, 11, 7, 11);
  p.drawLine(7, 5, 7, 17);
  p.drawLine(7, 5, 9, 5);
  p.drawLine(7, 17, 9, 17);
  Box(p, 1, 9, 5, 5, kWhite, kBlack);
  Box(p, 9, 2, 7, 6, kWhite, kBlack);
  Box(p, 9, 14, 7, 6, kWhite, kBlack);
  Box(p, 18, 1, 7, 6, kMaroon, kBlack);
  Box(p, 18, 15, 7, 6, kMaroon, kBlack);
  p.drawLine(16, 5, 17, 4);
  p.drawLine(16, 17, 17, 18);
  QPen pen(kRed, 2);
  p.setPen(pen);
  p.drawLine(17, 8, 25, 14);
  p.drawLine(25, 8, 17, 14);
}

// A cup on a stand.
void DrawResults(QPainter& p) {
  p.setPen(kBlack);
  p.setBrush(kYellow);
  QPainterPath cup;
  cup.moveTo(6, 2);
  cup.lineTo(20, 2);
  cup.cubicTo(20, 10, 17, 13, 13, 13);
  cup.cubicTo(9, 13, 6, 10, 6, 2);
  p.drawPath(cup);
  p.setBrush(Qt::NoBrush);
  p.setPen(kOlive);
  p.drawArc(2, 3, 6, 6, 90 * 16, 180 * 16);
  p.drawArc(18, 3, 6, 6, 270 * 16, 180 * 16);
  p.fillRect(12, 13, 3, 4, kOlive);
  Box(p, 7, 17, 13, 4, kMaroon, kBlack);
  p.setPen(kWhite);
  p.drawLine(9, 4, 9, 8);
}

// A question mark on a round sign.
void DrawHelp(QPainter& p) {
  p.setPen(kNavy);
  p.setBrush(kWhite);
  p.drawEllipse(3, 1, 20, 20);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(17);
  font.setBold(true);
  // Solid colours only, as in the rest of the images.
  font.setStyleStrategy(QFont::NoAntialias);
  p.setFont(font);
  p.setPen(kBlue);
  p.drawText(QRect(3, 1, 21, 21), Qt::AlignCenter, QStringLiteral("?"));
  p.fillRect(10, 21, 6, 1, kTeal);
}

// A broad arrow pointing forward: the back arrow turned round.
void DrawForward(QPainter& p) {
  p.setPen(kBlack);
  p.setBrush(kLime);
  p.drawPolygon(QPolygon({QPoint(23, 11), QPoint(14, 3), QPoint(14, 8), QPoint(2, 8),
                          QPoint(2, 14), QPoint(14, 14), QPoint(14, 19)}));
  p.setPen(kGreen);
  p.drawLine(3, 13, 13, 13);
}

// A stallion's box and a mare's box joined into the box of their foal.
void DrawMating(QPainter& p) {
  p.setPen(kNavy);
  p.drawLine(8, 5, 12, 5);
  p.drawLine(8, 17, 12, 17);
  p.drawLine(12, 5, 12, 17);
  p.drawLine(12, 11, 15, 11);
  Box(p, 1, 2, 8, 6, kBlue, kBlack);
  Box(p, 1, 14, 8, 6, kRed, kBlack);
  Box(p, 15, 8, 9, 7, kYellow, kBlack);
  p.setPen(kMaroon);
  p.drawLine(17, 10, 21, 13);
  p.drawLine(21, 10, 17, 13);
}

}  // namespace

QPixmap ToolbarBitmap(int scale) {
  scale = std::max(1, scale);
  QImage strip(kToolbarImageSize.width() * kToolbarImageCount * scale,
               kToolbarImageSize.height() * scale, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  // Drawn in the images' own pixels: at scale 2 each becomes 2 x 2.
  p.scale(scale, scale);
  using Draw = void (*)(QPainter&);
  const Draw images[kToolbarImageCount] = {DrawExit,    DrawPedigree, DrawTextOut,
                                           DrawBack,    DrawCross,    DrawResults,
                                           DrawHelp,    DrawForward,  DrawMating};
  for (int i = 0; i < kToolbarImageCount; ++i) {
    p.save();
    p.translate(i * kToolbarImageSize.width(), 0);
    p.setClipRect(QRect(QPoint(0, 0), kToolbarImageSize));
    images[i](p);
    p.restore();
  }
  p.end();
  QPixmap pixmap = QPixmap::fromImage(strip);
  pixmap.setDevicePixelRatio(scale);
  return pixmap;
}

QPixmap ToolbarImage(const QPixmap& strip, int index) {
  const int scale = std::max(1, qRound(strip.devicePixelRatio()));
  QPixmap image = strip.copy(index * kToolbarImageSize.width() * scale, 0,
                             kToolbarImageSize.width() * scale, kToolbarImageSize.height() * scale);
  image.setDevicePixelRatio(scale);
  return image;
}

QIcon ToolbarIcon(int index) {
  QIcon icon;
  for (int scale : {1, 2}) icon.addPixmap(ToolbarImage(ToolbarBitmap(scale), index));
  return icon;
}

}  // namespace res
