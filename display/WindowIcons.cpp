/*
 * Paints 16 by 16 pixel icons with QPainter for the text windows: tool bar glyphs, a padlock and a
 * coloured letter badge for each window kind. The loaders pass a drawing routine to Drawn, which
 * prepares a transparent pixmap, runs the routine at once and wraps the result in a QIcon. Nothing
 * is cached, so each call paints afresh. Each picture has its own painter, so changes of pen,
 * brush or font do not carry over to the next one.
 */
#include "display/WindowIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "core/QelTypes.h"

namespace {

// The shapes below use fixed coordinates on this 16 by 16 grid. Raising the number alone would
// enlarge the canvas and leave them unscaled in its upper left part.
constexpr int kSize = 16;

QPen Ink(const QColor& colour = QColor(40, 40, 40), qreal width = 1.5) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A left-pointing (or right-pointing) arrow head at `tip`.
void ArrowHead(QPainter& p, QPointF tip, bool left) {
  // The barbs run back from the tip, so a left arrow adds a positive x: the tip (3, 5) gives barbs
  // ending at (6.5, 2) and (6.5, 8).
  const qreal d = left ? 3.5 : -3.5;
  p.drawLine(tip, tip + QPointF(d, -3));
  p.drawLine(tip, tip + QPointF(d, 3));
}

// Starts from the default dark pen, a bold 12 pixel font and no brush; a case that needs something
// else sets it itself. Later shapes paint over earlier ones, so the order inside a case matters.
void DrawGlyph(QPainter& p, int position) {
  p.setPen(Ink());
  QFont font = p.font();
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  const QRectF box(0, 0, kSize, kSize);
  switch (position) {
    case 1: {  // history: a bent arrow back
      QPainterPath path;
      path.moveTo(13, 13);
      path.cubicTo(13, 4, 8, 5, 3, 5);
      p.drawPath(path);
      ArrowHead(p, QPointF(3, 5), true);
      break;
    }
    case 2:  // Strong's numbers
      p.drawText(box, Qt::AlignCenter, QStringLiteral("#"));
      break;
    case 3:  // footnotes: a note mark on a line of text
      p.drawLine(QPointF(2, 12), QPointF(11, 12));
      p.drawText(QRectF(8, 0, 8, 10), Qt::AlignCenter, QStringLiteral("*"));
      break;
    case 4:  // paragraph mode: a pilcrow
      p.setBrush(QColor(40, 40, 40));
      p.drawEllipse(QRectF(4, 2, 5, 5));
      p.setBrush(Qt::NoBrush);
      p.drawLine(QPointF(8, 2), QPointF(8, 14));
      p.drawLine(QPointF(11, 2), QPointF(11, 14));
      p.drawLine(QPointF(6, 2), QPointF(13, 2));
      break;
    case 5:  // cross references: arrows both ways
      p.drawLine(QPointF(2, 5), QPointF(14, 5));
      ArrowHead(p, QPointF(14, 5), false);
      p.drawLine(QPointF(2, 11), QPointF(14, 11));
      ArrowHead(p, QPointF(2, 11), true);
      break;
    case 6:  // synchronised scrolling: arrows up and down
      p.drawLine(QPointF(5, 2), QPointF(5, 14));
      p.drawLine(QPointF(11, 2), QPointF(11, 14));
      p.drawLine(QPointF(5, 2), QPointF(2, 5));
      p.drawLine(QPointF(5, 2), QPointF(8, 5));
      p.drawLine(QPointF(11, 14), QPointF(8, 11));
      p.drawLine(QPointF(11, 14), QPointF(14, 11));
      break;
    case 7:  // search: a magnifying glass
      p.drawEllipse(QRectF(2, 2, 8, 8));
      // The thicker pen is set after the lens, so it widens the handle only.
      p.setPen(Ink(QColor(40, 40, 40), 2.5));
      p.drawLine(QPointF(9, 9), QPointF(14, 14));
      break;
    case 8:  // annotate: a marked letter
      // The yellow goes down first; drawn after the letter it would cover it.
      p.fillRect(QRectF(1, 3, 14, 11), QColor(255, 230, 90));
      p.drawText(box, Qt::AlignCenter, QStringLiteral("A"));
      break;
    case 9: {  // bookmark: a ribbon
      QPolygonF ribbon{{4, 1}, {12, 1}, {12, 15}, {8, 11}, {4, 15}};
      p.setBrush(QColor(200, 40, 40));
      p.drawPolygon(ribbon);
      break;
    }
    case 10:  // copy: two sheets
      p.drawRect(QRectF(2, 2, 8, 9));
      // The white fill lets the front sheet hide the corner of the one behind, where the two
      // overlap from (6, 5) to (10, 11).
      p.setBrush(Qt::white);
      p.drawRect(QRectF(6, 5, 8, 9));
      break;
    case 11:  // print: a printer with its sheet
      p.drawRect(QRectF(4, 1, 8, 5));
      p.setBrush(QColor(150, 150, 150));
      p.drawRect(QRectF(1, 6, 14, 6));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4, 10, 8, 5));
      break;
    case 12: {  // edit: a pencil
      p.setPen(Ink(QColor(40, 40, 40), 1.2));
      QPolygonF pencil{{3, 13}, {4, 9}, {12, 1}, {15, 4}, {7, 12}};
      p.setBrush(QColor(240, 200, 80));
      p.drawPolygon(pencil);
      p.drawLine(QPointF(4, 9), QPointF(7, 12));
      break;
    }
    case 13:  // read aloud: a loudspeaker with sound
    case 16: {
      QPolygonF speaker{{2, 6}, {5, 6}, {9, 2}, {9, 14}, {5, 10}, {2, 10}};
      p.setBrush(QColor(40, 40, 40));
      p.drawPolygon(speaker);
      p.setBrush(Qt::NoBrush);
      // Position 16 shares the loudspeaker with 13 but gets a cross in place of the sound waves.
      if (position == 13) {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -60 and spanning 120 degrees keeps the curve on the right, facing away from
        // the loudspeaker.
        p.drawArc(QRectF(8, 4, 5, 8), -60 * 16, 120 * 16);
        p.drawArc(QRectF(8, 1, 8, 14), -60 * 16, 120 * 16);
      } else {
        p.drawLine(QPointF(11, 6), QPointF(15, 10));
        p.drawLine(QPointF(15, 6), QPointF(11, 10));
      }
      break;
    }
    case 14:    // previous
    case 15: {  // next
      const bool left = position == 14;
      QPolygonF triangle = left ? QPolygonF{{12, 2}, {12, 14}, {3, 8}} : QPolygonF{{4, 2}, {4, 14}, {13, 8}};
      p.setBrush(QColor(40, 90, 160));
      p.setPen(Ink(QColor(40, 90, 160)));
      p.drawPolygon(triangle);
      break;
    }
    default:
      break;
  }
}

QIcon Drawn(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(kSize, kSize);
  // A new pixmap's contents are undefined, so it is cleared before the painter opens on it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  // Painting must be finished before the pixmap is copied into the icon, while the painter no
  // longer holds it.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

QIcon LoadWindowToolbarIcon(int position) {
  // Without this test an unknown position would give a blank but non-null icon, because DrawGlyph
  // draws nothing for it.
  if (position < 1 || position > 16) return QIcon();
  return Drawn([position](QPainter& p) { DrawGlyph(p, position); });
}

QIcon LoadSmallLockedWindowIcon(bool locked) {
  return Drawn([locked](QPainter& p) {
    p.setPen(Ink(QColor(40, 40, 40), 1.6));
    // The shackle stands open when unlocked.
    const QRectF shackle = locked ? QRectF(4, 1, 8, 10) : QRectF(7, 0, 8, 10);
    // Half a turn from three o'clock gives the upper half of the ellipse, ending level with its
    // middle: y 6 when locked, 5 when unlocked.
    p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(QPointF(shackle.right(), 5), QPointF(shackle.right(), 8));
    // Only the closed shackle has a left leg. The open one ends at y 5 on that side, above the
    // body, which starts at 7.
    if (locked) p.drawLine(QPointF(shackle.left(), 5), QPointF(shackle.left(), 8));
    p.setBrush(locked ? QColor(190, 140, 30) : QColor(120, 170, 90));
    // Painted last so that the body covers the lower ends of the locked legs, which reach down to
    // y 8.
    p.drawRect(QRectF(2, 7, 11, 8));
  });
}

void LoadChildFormIcon(QWidget* window, uint8_t kind, uint8_t noteType) {
  if (window == nullptr) return;
  QString letter;
  QColor colour;
  switch (kind) {
    case ctXRF:
      letter = QStringLiteral("X");
      colour = QColor(150, 90, 30);
      break;
    case ctSCH:
      letter = QStringLiteral("S");
      colour = QColor(40, 120, 60);
      break;
    case ctVSN:
      letter = QStringLiteral("B");
      colour = QColor(40, 70, 150);
      break;
    case ctNTS:
      // The module kind matters for notes windows only: Greek and Hebrew share L, topics take T
      // and other notes C.
      letter = noteType == GRK || noteType == HEB
                   ? QStringLiteral("L")
                   : (noteType == TPC ? QStringLiteral("T") : QStringLiteral("C"));
      colour = QColor(130, 60, 130);
      break;
    default:
      letter = QStringLiteral("P");
      colour = QColor(90, 90, 90);
      break;
  }
  // Capturing the local letter and colour by reference works because Drawn runs the routine before
  // it returns and does not keep it.
  window->setWindowIcon(Drawn([&](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0, 0, kSize, kSize), 3, 3);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, letter);
  }));
}
