#include "tests/support/X11Session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace X11 {

bool Available() {
  return QGuiApplication::platformName() == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

QByteArray Run(const QString& program, const QStringList& arguments, bool* ok, int timeoutMs) {
  QProcess process;
  process.start(program, arguments);
  bool finished = process.waitForStarted(timeoutMs);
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
  if (ok) *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  return process.readAllStandardOutput();
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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

QStringList ScreenPosition(const QWidget* widget, QPoint local) {
  const QPoint global = widget->mapToGlobal(local);
  return {QString::number(global.x()), QString::number(global.y())};
}

QList<quint64> WindowIds(const QByteArray& xpropLine) {
  QList<quint64> ids;
  static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
  auto matches = hex.globalMatch(QString::fromLatin1(xpropLine));
  while (matches.hasNext()) ids.append(matches.next().captured().toULongLong(nullptr, 16));
  return ids;
}

}  // namespace

bool MoveTo(const QWidget* widget, QPoint local) {
  return XDoTool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} +
                 ScreenPosition(widget, local));
}

bool Click(const QWidget* widget, QPoint local, int button) {
  return MoveTo(widget, local) && XDoTool({QStringLiteral("click"), QString::number(button)});
}

bool ClickAt(QPoint global, int button) {
  return XDoTool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y())}) &&
         XDoTool({QStringLiteral("click"), QString::number(button)});
}

bool DragAt(QPoint from, QPoint to) {
  const auto moveTo = [](QPoint p) {
    return XDoTool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
                    QString::number(p.y())});
  };
  if (!moveTo(from) || !XDoTool({QStringLiteral("mousedown"), QStringLiteral("1")})) return false;
  constexpr int kSteps = 4;
  for (int step = 1; step <= kSteps; ++step) {
    if (!moveTo(from + (to - from) * step / kSteps)) return false;
  }
  return XDoTool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool DoubleClick(const QWidget* widget, QPoint local) {
  return MoveTo(widget, local) &&
         XDoTool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                  QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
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
  return ids.isEmpty() ? 0 : ids.first();
}

bool IsAbove(const QWidget* upper, const QWidget* lower) {
  const QList<quint64> order = StackingOrder();
  const qsizetype up = order.indexOf(upper->window()->winId());
  const qsizetype low = order.indexOf(lower->window()->winId());
  return up >= 0 && low >= 0 && up > low;
}

QList<int> FrameExtents(const QWidget* widget) {
  const QByteArray line =
      Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(widget->window()->winId()),
                                    QStringLiteral("_NET_FRAME_EXTENTS")});
  QList<int> extents;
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
  return client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

bool CloseByWindowManager(const QWidget* widget) {
  bool ok = false;
  Run(QStringLiteral("wmctrl"),
      {QStringLiteral("-i"), QStringLiteral("-c"),
       QStringLiteral("0x%1").arg(widget->window()->winId(), 0, 16)},
      &ok);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return ok;
}

QByteArray Clipboard(const QString& target) {
  return Run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                       QStringLiteral("clipboard"), QStringLiteral("-t"), target});
}

}  // namespace X11
