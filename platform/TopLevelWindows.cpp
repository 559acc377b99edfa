/*
 * Lists and raises other programs' windows and sends them paste keys by running wmctrl and xdotool
 * and reading what they print. Callers go through TopLevelWindows(), which gives the installed
 * seam or, without one, a fallback that lists nothing and answers false. A paste into a chosen
 * window takes BringToTop first and then SendPasteKeys, which names no window and so types into
 * the one with the focus.
 */
#include "platform/TopLevelWindows.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/Seams.h"

namespace Platform {

namespace {

// Not owned: nothing here deletes it, so a seam must outlive its installation.
TopLevelWindowsSeam* installedSeam = nullptr;
const TSeamDeclaration topLevelWindowsSeam("TopLevelWindows.windows", installedSeam);

// The tools answer at once; a hung one is not waited for long.
constexpr int kToolWaitMs = 5000;

class NoWindows : public TopLevelWindowsSeam {
 public:
  std::vector<TopLevelWindow> List() override { return {}; }
  bool BringToTop(uint64_t) override { return false; }
  bool SendPasteKeys() override { return false; }
};

// Runs a tool from its path with the arguments; its standard output, or
// nothing when it is missing, fails or hangs.
bool RunTool(const QString& tool, const QStringList& arguments, QByteArray* output = nullptr) {
  const QString path = QStandardPaths::findExecutable(tool);
  if (path.isEmpty()) return false;
  QProcess process;
  process.setProgram(path);
  process.setArguments(arguments);
  // A tool that reads its input gets end of file at once instead of waiting for some.
  process.setStandardInputFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForStarted(kToolWaitMs)) return false;
  if (!process.waitForFinished(kToolWaitMs)) {
    // The killed process is collected before the QProcess object goes away. With the waits for
    // start and finish, one call can block for up to three times kToolWaitMs, 15 seconds.
    process.kill();
    (void)process.waitForFinished(kToolWaitMs);
    return false;
  }
  if (output != nullptr) *output = process.readAllStandardOutput();
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

std::vector<TopLevelWindow> ParseWindowManagerList(const QString& output) {
  // Window id, desktop, class, client machine, and the caption (which may be
  // empty or hold blanks).
  static const QRegularExpression line(
      QStringLiteral("^0x([0-9a-fA-F]+)\\s+-?\\d+\\s+(\\S+)\\s+\\S+ ?(.*)$"));
  std::vector<TopLevelWindow> windows;
  // A row "0x03a00007  0 app.App  host My notes" gives handle 0x3a00007, class "app.App" and
  // caption "My notes". Rows that do not fit, such as the empty one after the last line break, are
  // skipped.
  for (const QString& text : output.split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch match = line.match(text);
    if (!match.hasMatch()) continue;
    bool ok = false;
    TopLevelWindow window;
    window.handle = match.captured(1).toULongLong(&ok, 16);
    if (!ok) continue;
    window.className = match.captured(2);
    window.caption = match.captured(3);
    windows.push_back(window);
  }
  return windows;
}

// Reads the list in its "-lp" form, where the process id follows the desktop number. The answer is
// 0 when no row has the handle.
qint64 ProcessIdFromWindowManagerList(const QString& output, uint64_t handle) {
  static const QRegularExpression line(QStringLiteral("^0x([0-9a-fA-F]+)\\s+-?\\d+\\s+(\\d+)\\s"));
  for (const QString& text : output.split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch match = line.match(text);
    bool ok = false;
    // Ids are compared as numbers, so leading zeros and letter case do not matter. A failed
    // conversion yields 0, and the test of ok keeps that from matching a handle of 0.
    if (!match.hasMatch() || match.captured(1).toULongLong(&ok, 16) != handle || !ok) continue;
    return match.captured(2).toLongLong();
  }
  return 0;
}

bool X11TopLevelWindows::Available() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") &&
         !QStandardPaths::findExecutable(QStringLiteral("wmctrl")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

std::vector<TopLevelWindow> X11TopLevelWindows::List() {
  QByteArray output;
  if (!Available() || !RunTool(QStringLiteral("wmctrl"), {QStringLiteral("-lx")}, &output)) return {};
  return ParseWindowManagerList(QString::fromUtf8(output));
}

bool X11TopLevelWindows::BringToTop(uint64_t handle) {
  if (!Available()) return false;
  // Padded to eight hex digits: 0x3a00007 becomes "0x03a00007".
  const QString id = QStringLiteral("0x%1").arg(handle, 8, 16, QLatin1Char('0'));
  // wmctrl gets the id in hex, xdotool below in decimal. With --sync the second call returns only
  // once the window is active, so SendPasteKeys can follow directly.
  if (!RunTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-a"), id})) return false;
  // The keys must reach the window raised, not the one that had the focus.
  return RunTool(QStringLiteral("xdotool"),
                 {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(handle)});
}

bool X11TopLevelWindows::SendPasteKeys() {
  if (!Available()) return false;
  // --clearmodifiers lifts modifier keys the user still holds; a held Shift would otherwise make
  // this ctrl+shift+v.
  return RunTool(QStringLiteral("xdotool"),
                 {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+v")});
}

QString X11TopLevelWindows::ProgramPath(uint64_t handle) {
  QByteArray output;
  if (!Available() || !RunTool(QStringLiteral("wmctrl"), {QStringLiteral("-lp")}, &output)) return QString();
  const qint64 process = ProcessIdFromWindowManagerList(QString::fromUtf8(output), handle);
  if (process <= 0) return QString();
  // The kernel keeps this link to the running executable; the result is empty when the link cannot
  // be read, as after the process has ended.
  return QFileInfo(QStringLiteral("/proc/%1/exe").arg(process)).symLinkTarget();
}

void InstallTopLevelWindows(TopLevelWindowsSeam* seam) {
  installedSeam = seam;
}

TopLevelWindowsSeam& TopLevelWindows() {
  static NoWindows none;
  return installedSeam != nullptr ? *installedSeam : none;
}

// The former seam is saved before the body replaces it, so scopes can nest provided they end in
// reverse order. A null seam brings in the fallback for the scope.
ScopedTopLevelWindows::ScopedTopLevelWindows(TopLevelWindowsSeam* seam) : previous_(installedSeam) {
  installedSeam = seam;
}

ScopedTopLevelWindows::~ScopedTopLevelWindows() {
  installedSeam = previous_;
}

}  // namespace Platform
