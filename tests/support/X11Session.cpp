/*
 * Drives the program with real pointer and key input and reads the display's state by running
 * xdotool, xprop, wmctrl and xclip as child processes. These all go through Run, which turns Qt's
 * event loop while the child works, because the windows under test live in this same process and
 * must answer the X server meanwhile. Pointer moves go through PointerTo, and clicks then through
 * ClickHere, which share one static record of the last click. Window queries pick numbers out of
 * xprop's printed text, and Panel reserves a strip of the screen for as long as it lives.
 */
#include "tests/support/X11Session.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QThread>

namespace X11 {

bool Available() {
  // Both are needed: DISPLAY may be set while Qt runs on another platform plugin such as
  // offscreen.
  return QGuiApplication::platformName() == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

QByteArray Run(const QString& program, const QStringList& arguments, bool* ok, int timeoutMs) {
  QProcess process;
  process.start(program, arguments);
  bool finished = process.waitForStarted(timeoutMs);
  // Counted from here, after the wait for the start, so a slow start does not shorten the time the
  // program has to run.
  QDeadlineTimer deadline(timeoutMs);
  while (finished && process.state() != QProcess::NotRunning) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (process.waitForFinished(10)) break;
    if (deadline.hasExpired()) {
      process.kill();
      process.waitForFinished(1000);
      finished = false;
    }
  }
  // `finished` has to be tested too: a process that never started still reports a normal exit with
  // code 0.
  if (ok) *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  return process.readAllStandardOutput();
}

// `done` is asked before the deadline is looked at, so it runs at least once even with a timeout
// of 0. It may itself call Run, as ActiveWindow does, and then one round can outlast `timeoutMs`.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents returns at once when nothing is pending; without the pause this loop would
    // spin.
    QThread::msleep(5);
  }
  return true;
}

namespace {

bool XDoTool(const QStringList& arguments) {
  bool ok = false;
  Run(QStringLiteral("xdotool"), arguments, &ok);
  // Let the program receive what the server now sends it.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return ok;
}

// The pointer moved to a place of the screen, waited for. xdotool's --sync
// waits for the pointer to move, which it never does when it is at that
// place already (the wait would run to xdotool's own time-out): it is moved
// a pixel off first, so that the program sees the pointer come, as it does
// when a reader moves the mouse.
bool PointerTo(QPoint global) {
  const auto move = [](QPoint to) {
    return XDoTool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(to.x()),
                    QString::number(to.y())});
  };
  // The step aside goes left, except at the screen's left edge: (500, 300) passes through (499,
  // 300), but (0, 300) through (1, 300).
  if (QCursor::pos() == global && !move(global + QPoint(global.x() > 0 ? -1 : 1, 0))) return false;
  return move(global);
}

// The last click: where and when it was, so that the next one at that
// place waits as a reader's next click does, and is not taken for the
// second half of a double click.
struct TLastClick {
  // Invalid until the first click, which therefore never waits.
  QElapsedTimer since;
  QPoint at;
};
TLastClick& LastClick() {
  static TLastClick last;
  return last;
}

// Clicks where the pointer is, as xdotool's click `arguments` tell.
bool ClickHere(const QStringList& arguments) {
  TLastClick& last = LastClick();
  const QPoint at = QCursor::pos();
  const QStyleHints* hints = QGuiApplication::styleHints();
  if (last.since.isValid() && (at - last.at).manhattanLength() <= hints->mouseDoubleClickDistance()) {
    // With an interval of 400 ms and 150 ms gone since the last click, this waits about 250 ms
    // more. The extra second keeps WaitFor's own deadline from ending the wait early.
    const int interval = hints->mouseDoubleClickInterval();
    (void)WaitFor([&] { return last.since.elapsed() > interval; }, interval + 1000);
  }
  const bool ok = XDoTool(QStringList{QStringLiteral("click")} + arguments);
  last.since.start();
  last.at = at;
  return ok;
}

// Takes every hexadecimal number in the line, in order. A property that is not set prints none,
// which gives an empty list.
QList<quint64> WindowIds(const QByteArray& xpropLine) {
  QList<quint64> ids;
  static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
  auto matches = hex.globalMatch(QString::fromLatin1(xpropLine));
  while (matches.hasNext()) ids.append(matches.next().captured().toULongLong(nullptr, 16));
  return ids;
}

}  // namespace

bool MoveTo(const QWidget* widget, QPoint local) {
  return PointerTo(widget->mapToGlobal(local));
}

bool Click(const QWidget* widget, QPoint local, int button) {
  return MoveTo(widget, local) && ClickHere({QString::number(button)});
}

bool ClickAt(QPoint global, int button) {
  return PointerTo(global) && ClickHere({QString::number(button)});
}

bool DragAt(QPoint from, QPoint to) {
  if (!PointerTo(from) || !XDoTool({QStringLiteral("mousedown"), QStringLiteral("1")})) return false;
  constexpr int kSteps = 4;
  for (int step = 1; step <= kSteps; ++step) {
    // Multiplying before dividing makes the last step land exactly on `to`: from x 100 to 140 the
    // stops are 110, 120, 130 and 140.
    if (!PointerTo(from + (to - from) * step / kSteps)) return false;
  }
  return XDoTool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool DoubleClick(const QWidget* widget, QPoint local) {
  // Both clicks belong to one xdotool run, so ClickHere's wait comes before the pair and never
  // between its halves.
  return MoveTo(widget, local) &&
         ClickHere({QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                    QStringLiteral("80"), QStringLiteral("1")});
}

bool Key(const QString& keys) {
  return XDoTool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

bool TypeText(const QString& text) {
  return XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

QList<quint64> StackingOrder() {
  return WindowIds(
      Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
}

quint64 ActiveWindow() {
  const QList<quint64> ids = WindowIds(
      Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
  // A property without an id and an id printed as 0x0 both give 0.
  return ids.isEmpty() ? 0 : ids.first();
}

bool IsAbove(const QWidget* upper, const QWidget* lower) {
  const QList<quint64> order = StackingOrder();
  // The stacking list holds top-level windows only, hence window(). A window not in it has index
  // -1, and without the checks below a missing `lower` would count as lying underneath.
  const qsizetype up = order.indexOf(upper->window()->winId());
  const qsizetype low = order.indexOf(lower->window()->winId());
  return up >= 0 && low >= 0 && up > low;
}

QList<int> FrameExtents(const QWidget* widget) {
  const QByteArray line =
      Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(widget->window()->winId()),
                                    QStringLiteral("_NET_FRAME_EXTENTS")});
  QList<int> extents;
  // Only digits after "= " or ", " count: "= 1, 1, 24, 1" gives 1, 1, 24, 1.
  static const QRegularExpression number(QStringLiteral("(?<=[=,] )\\d+"));
  auto matches = number.globalMatch(QString::fromLatin1(line));
  while (matches.hasNext()) extents.append(matches.next().captured().toInt());
  if (extents.size() != 4) extents = {0, 0, 0, 0};
  return extents;
}

QRect FramedGeometry(const QWidget* widget) {
  QList<int> extents;
  if (!WaitFor([&] {
        extents = FrameExtents(widget);
        return extents != QList<int>{0, 0, 0, 0};
      }))
    return QRect();
  const QRect client = widget->window()->geometry();
  // The extents come as left, right, top, bottom, but adjusted() takes left, top, right, bottom. A
  // 300x200 client at (101, 124) with extents 1, 1, 24, 1 becomes 302x225 at (100, 100).
  return client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

bool CloseByWindowManager(const QWidget* widget) {
  bool ok = false;
  Run(QStringLiteral("wmctrl"),
      {QStringLiteral("-i"), QStringLiteral("-c"),
       QStringLiteral("0x%1").arg(widget->window()->winId(), 0, 16)},
      &ok);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // True means the request was sent, not that the window has gone; a caller has to wait for that
  // itself.
  return ok;
}

QByteArray Clipboard(const QString& target) {
  return Run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                       QStringLiteral("clipboard"), QStringLiteral("-t"), target});
}

Panel::Panel(int height)
    : window_(new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Read before the strip is reserved, as the measure for the shrinking awaited below.
  const QRect before = WorkArea();
  window_->setObjectName(QStringLiteral("TestPanel"));
  window_->setWindowTitle(QStringLiteral("Panel"));
  // QRect::bottom() is the last row inside, hence the + 1: on a screen 800 high starting at 0, a
  // panel of 40 starts at 799 + 1 - 40 = 760.
  window_->setGeometry(screen.left(), screen.bottom() + 1 - height, screen.width(), height);
  window_->show();
  const QString id = QStringLiteral("0x%1").arg(window_->winId(), 0, 16);
  // left, right, top, bottom, then where each strip starts and ends.
  const QString strut =
      QStringLiteral("0,0,0,%1,0,0,0,0,0,0,%2,%3").arg(height).arg(screen.left()).arg(screen.right());
  bool typed = false;
  bool reserved = false;
  Run(QStringLiteral("xprop"),
      {QStringLiteral("-id"), id, QStringLiteral("-f"), QStringLiteral("_NET_WM_WINDOW_TYPE"),
       QStringLiteral("32a"), QStringLiteral("-set"), QStringLiteral("_NET_WM_WINDOW_TYPE"),
       QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK")},
      &typed);
  Run(QStringLiteral("xprop"),
      {QStringLiteral("-id"), id, QStringLiteral("-f"), QStringLiteral("_NET_WM_STRUT_PARTIAL"),
       QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT_PARTIAL"), strut},
      &reserved);
  // The wait is skipped when either property could not be set, since the work area would not
  // shrink then.
  ready_ = typed && reserved && WaitFor([&] { return WorkArea().height() <= before.height() - height; });
}

Panel::~Panel() {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  delete window_;
  // The next test starts on the whole screen again.
  if (ready_) WaitFor([&] { return WorkArea().height() == screen.height(); });
}

QRect Panel::WorkArea() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

}  // namespace X11
