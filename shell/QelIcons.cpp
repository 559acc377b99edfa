// qelicons: draws the tool bar icons the program ships into a folder (the
// program folder's "Icons"), as PNG files: the six fixed buttons' icons, the
// small panel icons, one picture per command a user may put on a button,
// and "F1" to "F12", the pictures of the twelve standard buttons (the
// picture of the button's standard command with its key in the corner).
//
//   qelicons <folder>
//
// The pictures are drawn here rather than kept as binary files, so that
// they can be read and changed like any other source.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// The edge of the square picture in pixels. The coordinates in the art below are written for 32 by
// 32, so a larger value would leave the drawings small in the upper left corner instead of scaling
// them.
constexpr int kSize = 32;
const QColor kInk(0x26, 0x3b, 0x5e);
const QColor kPaper(0xfb, 0xf7, 0xea);
const QColor kAccent(0xb0, 0x3a, 0x2e);
const QColor kGold(0xd9, 0xa4, 0x1e);
const QColor kGreen(0x3d, 0x7a, 0x3a);

using TArt = std::function<void(QPainter&)>;

// Round caps and joins let separate strokes that share an end point, such as the two halves of a
// tick, meet without a notch.
QPen Pen(const QColor& colour, qreal width = 2.0) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// A closed outline of straight edges: drawn in `ink`, filled with `fill`.
struct TOutline {
  QColor ink;
  qreal width;
  QBrush fill;
  // In drawing order, at least one: Draw starts its path at the first corner without testing for
  // an empty list.
  std::vector<QPointF> corners;
};

// Leaves its pen and brush set on the painter. Sheet, Map, Home and Gear count on that and draw
// their next details with the outline's pen.
void Draw(QPainter& p, const TOutline& outline) {
  p.setPen(Pen(outline.ink, outline.width));
  p.setBrush(outline.fill);
  QPainterPath path;
  path.moveTo(outline.corners.front());
  for (size_t i = 1; i < outline.corners.size(); ++i) path.lineTo(outline.corners[i]);
  // Adds the edge from the last corner back to the first, so a corner list doesn't repeat its
  // starting point.
  path.closeSubpath();
  p.drawPath(path);
}

// The corners of a star or a gear: `count` points around `centre`, the
// first at `startAngle`, each at its own distance.
std::vector<QPointF> Around(QPointF centre, int count, qreal startAngle,
                            const std::function<qreal(int)>& radius) {
  std::vector<QPointF> corners;
  for (int i = 0; i < count; ++i) {
    // The painter's y axis points down, so growing angles run clockwise: 0 is to the right of the
    // centre and -pi/2 is straight above it.
    const qreal angle = startAngle + i * 2 * M_PI / count;
    const qreal distance = radius(i);
    corners.emplace_back(centre.x() + distance * std::cos(angle), centre.y() + distance * std::sin(angle));
  }
  return corners;
}

// The size is in pixels, not points, so the lettering fills the same part of the picture whatever
// the screen's resolution. Where the named font is not installed, Qt substitutes another and the
// letters may look different.
void Text(QPainter& p, const QRectF& box, const QString& text, int pixelSize, const QColor& colour,
          bool bold = true) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
}

// An open book: two pages and a spine.
void Book(QPainter& p) {
  // The pages mirror each other about x = 16 (3 and 29, 7 and 25, 12 and 20). Both run from (16,
  // 9) to (16, 27), so their closing edges coincide and form the spine.
  p.setPen(Pen(kInk));
  p.setBrush(kPaper);
  QPainterPath left, right;
  left.moveTo(16, 9);
  left.cubicTo(12, 6, 7, 6, 3, 8);
  left.lineTo(3, 26);
  left.cubicTo(7, 24, 12, 24, 16, 27);
  left.closeSubpath();
  right.moveTo(16, 9);
  right.cubicTo(20, 6, 25, 6, 29, 8);
  right.lineTo(29, 26);
  right.cubicTo(25, 24, 20, 24, 16, 27);
  right.closeSubpath();
  p.drawPath(left);
  p.drawPath(right);
  p.setPen(Pen(kAccent, 1.5));
  for (int y : {12, 16, 20}) {
    p.drawLine(QPointF(6, y), QPointF(13, y + 1));
    p.drawLine(QPointF(19, y + 1), QPointF(26, y));
  }
}

// A sheet with a folded corner and lines.
void Sheet(QPainter& p, const QColor& lines = kInk) {
  Draw(p, {kInk, 2, kPaper, {{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}}});
  // These two lines, still in the outline's pen, complete the fold: with the slanted edge from
  // (20, 3) to (26, 9) they form a triangle.
  p.drawLine(QPointF(20, 3), QPointF(20, 9));
  p.drawLine(QPointF(20, 9), QPointF(26, 9));
  p.setPen(Pen(lines, 1.5));
  for (int y : {14, 18, 22, 26}) p.drawLine(QPointF(10, y), QPointF(23, y));
}

void Library(QPainter& p) {
  const QColor spines[] = {kAccent, kGreen, kInk, kGold};
  int x = 4;
  for (int i = 0; i < 4; ++i) {
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(spines[i]);
    // Heights alternate between 20 and 23, and each top is 28 minus the height, so all the books
    // stand on y = 28. The last one starts at x = 22 and ends at 27.
    const int height = 20 + (i % 2) * 3;
    p.drawRect(QRectF(x, 28 - height, 5, height));
    x += 6;
  }
  // The fifth book turns about its lower right corner, moved to (27, 28); the negative angle tips
  // its top to the left, over the last upright one. Restoring the painter keeps the shelf line
  // below from being turned too.
  p.save();
  p.translate(27, 28);
  p.rotate(-18);
  p.setBrush(kPaper);
  p.drawRect(QRectF(-5, -21, 5, 21));
  p.restore();
  p.setPen(Pen(kInk));
  p.drawLine(QPointF(2, 29), QPointF(30, 29));
}

void Map(QPainter& p) {
  Draw(p, {kInk,
           2,
           QColor(0xe8, 0xdc, 0xb0),
           {{3, 7}, {11, 4}, {21, 8}, {29, 5}, {29, 25}, {21, 28}, {11, 24}, {3, 27}}});
  // The folds join outline corners, those at x = 11 and at x = 21; a corner moved above must be
  // moved here as well.
  p.drawLine(QPointF(11, 4), QPointF(11, 24));
  p.drawLine(QPointF(21, 8), QPointF(21, 28));
  p.setPen(Pen(kAccent, 2));
  p.drawLine(QPointF(14, 13), QPointF(18, 17));
  p.drawLine(QPointF(18, 13), QPointF(14, 17));
}

void BookMark(QPainter& p) {
  Book(p);
  Draw(p, {kAccent, 1, kAccent, {{19, 4}, {25, 4}, {25, 18}, {22, 15}, {19, 18}}});  // the ribbon
}

void Desktop(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(QColor(0xdd, 0xe6, 0xf2));
  p.drawRoundedRect(QRectF(3, 4, 26, 18), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(6, 7, 9, 12));
  p.drawRect(QRectF(17, 7, 9, 6));
  p.setBrush(kInk);
  p.drawRect(QRectF(13, 22, 6, 4));
  p.drawLine(QPointF(9, 28), QPointF(23, 28));
}

void Search(QPainter& p) {
  p.setPen(Pen(kInk, 3));
  p.setBrush(QColor(0xdd, 0xe6, 0xf2));
  p.drawEllipse(QPointF(13, 13), 8, 8);
  // The handle starts about 8.5 from the lens centre, inside the 3 wide stroke around radius 8, so
  // no gap shows between them.
  p.drawLine(QPointF(19, 19), QPointF(28, 28));
}

void Clipboard(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(QColor(0xb5, 0x8a, 0x52));
  p.drawRoundedRect(QRectF(5, 5, 22, 25), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(8, 9, 16, 18));
  // Drawn last, because the clip lies over the board's top edge.
  p.setBrush(QColor(0x9a, 0x9a, 0x9a));
  p.drawRoundedRect(QRectF(11, 3, 10, 5), 1.5, 1.5);
  p.setPen(Pen(kInk, 1.5));
  for (int y : {14, 18, 22}) p.drawLine(QPointF(11, y), QPointF(21, y));
}

void Preferences(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(kPaper);
  for (int row = 0; row < 3; ++row) {
    // The rows start at 5, 13.5 and 22. The ticks below are placed by hand in the first two boxes,
    // the second 8.5 lower than the first; the third box stays empty.
    const qreal y = 5 + row * 8.5;
    p.drawRect(QRectF(4, y, 6, 6));
    p.drawLine(QPointF(13, y + 3), QPointF(28, y + 3));
  }
  p.setPen(Pen(kGreen, 2.5));
  p.drawLine(QPointF(5, 8), QPointF(7, 10));
  p.drawLine(QPointF(7, 10), QPointF(11, 4));
  p.drawLine(QPointF(5, 16.5), QPointF(7, 18.5));
  p.drawLine(QPointF(7, 18.5), QPointF(11, 12.5));
}

void Edit(QPainter& p) {
  Sheet(p, QColor(0x9a, 0x9a, 0x9a));
  p.save();
  // The pencil is drawn upright around the origin and then turned 45 degrees clockwise about (21,
  // 17), which brings its tip from (0, 12) to about (12.5, 25.5), on the sheet's lines.
  p.translate(21, 17);
  p.rotate(45);
  p.setPen(Pen(kInk, 1.5));
  p.setBrush(kGold);
  p.drawRect(QRectF(-3, -13, 6, 20));
  Draw(p, {kInk, 1.5, kInk, {{-3, 7}, {3, 7}, {0, 12}}});  // the tip
  p.restore();
}

void List(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(kInk);
  for (int row = 0; row < 4; ++row) {
    const qreal y = 6 + row * 6.5;
    p.drawEllipse(QPointF(6, y), 1.6, 1.6);
    p.drawLine(QPointF(11, y), QPointF(28, y));
  }
}

void Print(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(kPaper);
  // Painted from back to front: the body covers the lower end of this sheet, and the printed sheet
  // then covers the front of the body.
  p.drawRect(QRectF(9, 3, 14, 9));
  p.setBrush(QColor(0x9a, 0xa5, 0xb5));
  p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(9, 19, 14, 10));
  p.setPen(Pen(kInk, 1.2));
  p.drawLine(QPointF(11, 23), QPointF(21, 23));
  p.drawLine(QPointF(11, 26), QPointF(21, 26));
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(25, 15), 1.3, 1.3);
}

void Globe(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(QColor(0xc9, 0xe0, 0xf5));
  p.drawEllipse(QPointF(16, 16), 12, 12);
  p.setBrush(Qt::NoBrush);
  // The same centre and height as the outer circle, so this meridian touches it at the top and the
  // bottom.
  p.drawEllipse(QPointF(16, 16), 5, 12);
  p.drawLine(QPointF(4, 16), QPointF(28, 16));
  p.drawLine(QPointF(16, 4), QPointF(16, 28));
}

void Star(QPainter& p) {
  // Ten corners, 36 degrees apart, take turns at radius 13 (a tip) and 5.5 (a notch). Starting at
  // -pi/2 puts the first tip at the top, at (16, 3.5).
  Draw(p, {kInk, 1.5, kGold, Around({16, 16.5}, 10, -M_PI / 2, [](int i) { return i % 2 == 0 ? 13 : 5.5; })});
}

void Letters(QPainter& p, const QString& text, const QColor& colour) {
  // One character gets 22 pixels; two, as in "A+", get 16 so that they fit side by side.
  Text(p, QRectF(0, 0, kSize, kSize), text, text.size() > 1 ? 16 : 22, colour);
}

void Home(QPainter& p) {
  Draw(p, {kInk, 2, kPaper, {{4, 15}, {16, 4}, {28, 15}, {25, 15}, {25, 28}, {7, 28}, {7, 15}}});
  p.setBrush(kAccent);
  p.drawRect(QRectF(13, 19, 6, 9));
}

void Gear(QPainter& p) {
  // Sixteen corners taken in pairs: 0 and 1 lie at 13, 2 and 3 at 9.5, and so on, which gives four
  // flat-topped teeth.
  Draw(p, {kInk, 1.5, QColor(0x9a, 0xa5, 0xb5),
           Around({16, 16}, 16, 0, [](int i) { return (i / 2) % 2 == 0 ? 13 : 9.5; })});
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(16, 16), 4, 4);
}

void Reset(QPainter& p) {
  p.setPen(Pen(kAccent, 3));
  p.setBrush(Qt::NoBrush);
  // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one runs
  // from 60 to 350 degrees; the arrow's head sits on its 60 degree end, near (21, 7).
  p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 290 * 16);
  Draw(p, {kAccent, 1, kAccent, {{19, 2}, {26, 8}, {17, 11}}});  // the arrow's head
}

void ArrowRight(QPainter& p) {
  Draw(p, {kInk, 1.5, kGreen, {{4, 12}, {17, 12}, {17, 5}, {28, 16}, {17, 27}, {17, 20}, {4, 20}}});
}

void Close(QPainter& p) {
  p.setPen(Pen(kAccent, 4));
  p.drawLine(QPointF(8, 8), QPointF(24, 24));
  p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

void Plus(QPainter& p) {
  p.setPen(Pen(kInk, 4));
  p.drawLine(QPointF(16, 7), QPointF(16, 25));
  p.drawLine(QPointF(7, 16), QPointF(25, 16));
}

void Minus(QPainter& p) {
  p.setPen(Pen(kInk, 4));
  // The same bar as the level one in Plus, so a button that changes from one picture to the other
  // keeps its bar in place.
  p.drawLine(QPointF(7, 16), QPointF(25, 16));
}

void HelpMark(QPainter& p) {
  p.setPen(Pen(kInk, 2));
  p.setBrush(QColor(0xdd, 0xe6, 0xf2));
  p.drawEllipse(QPointF(16, 16), 13, 13);
  Letters(p, QStringLiteral("?"), kInk);
}

// The pictures a user may choose for a button, by name.
const std::map<QString, TArt>& CommandArt() {
  // Built on the first call and shared afterwards. The names serve as file names too, and
  // kStandardButtonArt looks pictures up by them. Sheet needs a lambda because its default
  // argument is lost when it is stored as a TArt.
  static const std::map<QString, TArt> art = {
      {QStringLiteral("Bible"), Book},
      {QStringLiteral("Note"), [](QPainter& p) { Sheet(p); }},
      {QStringLiteral("Library"), Library},
      {QStringLiteral("Map"), Map},
      {QStringLiteral("Bookmark"), BookMark},
      {QStringLiteral("Desktop"), Desktop},
      {QStringLiteral("Search"), Search},
      {QStringLiteral("Clipboard"), Clipboard},
      {QStringLiteral("Preferences"), Preferences},
      {QStringLiteral("Edit"), Edit},
      {QStringLiteral("List"), List},
      {QStringLiteral("Print"), Print},
      {QStringLiteral("Globe"), Globe},
      {QStringLiteral("Star"), Star},
  };
  return art;
}

// The standard buttons' pictures: the art of their standard command.
const char* const kStandardButtonArt[12] = {"Bible",       "Note",    "Library", "Map",
                                            "Bookmark",    "Desktop", "Search",  "Clipboard",
                                            "Preferences", "Edit",    "List",    "Print"};

// Draws one picture and writes it to the folder, which must exist. With a key given, the key's tab
// is painted over the finished art. False when the file could not be written.
bool Save(const QString& folder, const QString& name, const TArt& art, const QString& key = QString()) {
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; without this, whatever the art leaves uncovered would not
  // be transparent.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  art(painter);
  if (!key.isEmpty()) {
    // The key in a tab at the lower right corner.
    const QRectF tab(kSize - 17, kSize - 11, 17, 11);
    // The art leaves its own pen behind, which would otherwise put a border round the tab.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRoundedRect(tab, 2.5, 2.5);
    Text(painter, tab, key, 9, kInk);
  }
  painter.end();
  return image.save(folder + QLatin1Char('/') + name + QStringLiteral(".Png"), "PNG");
}

}  // namespace

// Exit codes: 2 for a wrong call, 1 when the folder or a picture could not be written, 0 when
// everything was.
int main(int argc, char** argv) {
  // Comes before the argument count is tested, because Qt removes its own options from argc and
  // argv: "qelicons -platform offscreen icons" leaves just the folder.
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: qelicons <folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // An existing folder counts as success.
  if (!QDir().mkpath(folder)) return 1;
  bool ok = true;
  // Save stands left of &&, so one failed picture neither stops the others nor is forgotten.
  for (const auto& [name, art] : CommandArt()) ok = Save(folder, name, art) && ok;
  for (int index = 0; index < 12; ++index) {
    const QString key = QStringLiteral("F%1").arg(index + 1);
    // Index 0 writes "F1" with the Bible art, index 11 "F12" with Print. A standard name missing
    // from CommandArt would make at() throw.
    ok = Save(folder, key, CommandArt().at(QLatin1String(kStandardButtonArt[index])), key) && ok;
  }
  const std::pair<const char*, TArt> fixed[] = {
      {"Default", Home},
      {"Large+", [](QPainter& p) { Letters(p, QStringLiteral("A+"), kInk); }},
      {"Large-", [](QPainter& p) { Letters(p, QStringLiteral("A\u2212"), kInk); }},
      {"Custom", Gear},
      {"Reset", Reset},
      {"ArrowRt", ArrowRight},
      {"Help", HelpMark},
      {"Small+", Plus},
      {"Small-", Minus},
      {"CloseFrm", Close},
  };
  for (const auto& [name, art] : fixed) ok = Save(folder, QLatin1String(name), art) && ok;
  return ok ? 0 : 1;
}
