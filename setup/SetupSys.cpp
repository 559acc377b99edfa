/*
 * Gives the setup its access to the system: paths, registry, text files, message boxes and started
 * programs. The install location is cut out of the registered uninstall command, so GetInstallPath
 * and GetUninstallDataPath both parse the same value. Lists and copied files are written to a
 * temporary file that replaces the target at the end. SystemStarter bundles the ways to run a
 * program as functions, whose number codes the installer turns into error texts.
 */
#include "setup/SetupSys.h"

#include "platform/Boxes.h"
#include "platform/LzExpand.h"
#include "platform/PathResolver.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/TerminationSignals.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <csignal>

namespace SetupSys {

namespace {
using Platform::RegistryRoot;
constexpr int kDesktopFolder = 25;
constexpr int kProgramLinkFolder = 23;
constexpr int kWaitLimitMs = 10 * 60 * 1000;
constexpr int kStarted = 33;
constexpr int kFileNotFound = 2;
constexpr int kNotStarted = 1;  // any other start failure
}  // namespace

QString UninstallKey() {
  return QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumveraBible");
}
QString RunOnceKey() {
  return QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
}
QString FontsRegistryKey() {
  return QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
}

// An empty path stays empty, since adding a slash would turn it into the root folder.
QString MakePath(const QString& path) {
  if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) return path;
  return path + QLatin1Char('/');
}

QString UnMakePath(const QString& path) {
  QString result = path;
  while (result.size() > 1 && result.endsWith(QLatin1Char('/'))) result.chop(1);
  return result;
}

bool FileExists(const QString& path) {
  return QFileInfo(Resolve(path)).isFile();
}

QString Resolve(const QString& path) {
  return Platform::ResolvePath(path);
}

bool IsDirectory(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileDelete(const QString& path) {
  const QFileInfo info(path);
  // A missing file counts as deleted. A link whose target is gone does not exist for Qt but is
  // still there to remove, hence the second test.
  if (!info.exists() && !info.isSymLink()) return true;
  QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
  return QFile::remove(path);
}

// Answers by really writing a file, since permission bits do not tell of a read-only or full disk.
bool ReadWriteAccess(const QString& folder) {
  if (!IsDirectory(folder)) return false;
  const QString probe = MakePath(folder) + QStringLiteral("$$$.$$$");
  if (!FileDelete(probe)) return false;
  QFile file(probe);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const bool written = file.write("$$$.$$$", 7) == 7;
  file.close();
  // The deletion comes first in the condition so that the probe is removed even after a failed
  // write.
  return FileDelete(probe) && written;
}

// Counts from 1. Spaces separate tokens, and a quoted token may hold them: in the text a "b c" d
// the quote at index 2 closes at 6, so token 2 is the three characters from 3, b c. A missing
// closing quote takes the rest of the text; a number past the last token gives an empty string.
QString Token(const QString& text, int n) {
  int index = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    if (i >= text.size()) break;
    QString token;
    if (text[i] == QLatin1Char('"')) {
      const qsizetype end = text.indexOf(QLatin1Char('"'), i + 1);
      token = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
      i = end < 0 ? text.size() : end + 1;
    } else {
      const qsizetype end = text.indexOf(QLatin1Char(' '), i);
      token = text.mid(i, end < 0 ? -1 : end - i);
      i = end < 0 ? text.size() : end;
    }
    if (++index == n) return token;
  }
  return {};
}

// Only the part after the last slash is changed. The two strings pair up by position, so they must
// stay equally long: "b<1>.txt" becomes "b[1].txt".
QString CreateValidFileName(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  QString name = path.mid(slash + 1);
  const QString bad = QStringLiteral("<>:\"/\\|%");
  const QString good = QStringLiteral("[]______");
  for (QChar& c : name) {
    const qsizetype at = bad.indexOf(c);
    if (at >= 0) c = good[at];
  }
  return path.left(slash + 1) + name;
}

// The user's entry wins over the machine's, but an empty value there does not hide the machine's.
QString RegistryRead(const QString& name) {
  for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
    if (const std::optional<QString> value = Platform::Registry().ReadString(root, UninstallKey(), name)) {
      if (!value->isEmpty()) return *value;
    }
  }
  return {};
}

// Both deletions run before their results are joined; joining the calls directly with && would
// skip the machine's key after a failure on the user's.
bool RegistryDeleteBoth(const QString& key) {
  const bool user = Platform::Registry().DeleteKey(RegistryRoot::CurrentUser, key);
  const bool machine = Platform::Registry().DeleteKey(RegistryRoot::LocalMachine, key);
  return user && machine;
}

bool RegistryWriteRunOnce(const QString& name, const QString& command) {
  const QString value = QStringLiteral("cmd.exe /c \"") + command + QLatin1Char('"');
  if (Platform::Registry().WriteString(RegistryRoot::LocalMachine, RunOnceKey(), name, value)) return true;
  (void)ShowMessageBox(QStringLiteral("Registry Write Failed for Key: ") + name +
                           QStringLiteral(" Value: \"") + value + QLatin1Char('"'),
                       QStringLiteral("RegistryWrite"));
  return false;
}

// For the command "/opt/bible/QelDel.Exe a b /data" this gives "/opt/bible/"; when the command
// does not hold the program name it is empty.
QString GetInstallPath() {
  const QString uninstall = RegistryRead(QStringLiteral("UninstallString"));
  const qsizetype at = uninstall.indexOf(QStringLiteral("QelDel.Exe"), 0, Qt::CaseInsensitive);
  return at < 0 ? QString() : uninstall.left(at);
}

QString GetUninstallDataPath() {
  const QString uninstall = RegistryRead(QStringLiteral("UninstallString"));
  // Cutting off the program folder first keeps spaces in it from shifting the count. Token 1 is
  // then the program name and token 4 its third argument.
  return Token(uninstall.mid(GetInstallPath().size()), 4);
}

QString DesktopDirectory() {
  return MakePath(Platform::SpecialFolderPath(kDesktopFolder));
}
QString ProgramLinkDirectory() {
  return MakePath(Platform::SpecialFolderPath(kProgramLinkFolder));
}

QString TempDirectory() {
  const QString temp = QDir::tempPath();
  return MakePath(temp.isEmpty() ? QStringLiteral("/tmp") : temp);
}

bool LoadTextFile(QStringList& lines, const QString& file) {
  lines.clear();
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = in.readAll();
  while (bytes.endsWith("\x1A\r\n")) bytes.chop(3);
  QString text = QString::fromLocal8Bit(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // One last line end is dropped because it closes a line and does not begin another: a, CR LF, b,
  // CR LF gives two lines.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  if (!text.isEmpty()) lines = text.split(QLatin1Char('\n'));
  return true;
}

bool SaveListToFile(const QStringList& lines, const QString& file) {
  QSaveFile out(CreateValidFileName(file));
  if (!out.open(QIODevice::WriteOnly)) return false;
  for (const QString& line : lines) out.write(line.toLocal8Bit() + "\r\n");
  // QSaveFile remembers write errors and makes commit fail, which leaves an existing file as it
  // was.
  return out.commit();
}

bool SendToRecycleBin(const QString& path) {
  return Platform::MoveToRecycleBin(UnMakePath(path));
}

bool IsProgramRunning(const QString& programFile) {
  // The exe links under /proc hold real paths, so the wanted file needs its own links resolved
  // too. A file that does not exist gives an empty path and ends the search.
  const QString wanted = QFileInfo(Resolve(programFile)).canonicalFilePath();
  if (wanted.isEmpty()) return false;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    // Process folders have numeric names; others, such as "self", which would be the setup itself,
    // are passed over.
    bool number = false;
    (void)entry.toInt(&number);
    if (number &&
        QFileInfo(QStringLiteral("/proc/") + entry + QStringLiteral("/exe")).symLinkTarget() == wanted)
      return true;
  }
  return false;
}

bool CopyFile(const QString& source, const QString& target) {
  const QString caption = QStringLiteral("CopyFile");
  QFile in(Resolve(source));
  if (!in.open(QIODevice::ReadOnly)) {
    (void)ShowMessageBox(QStringLiteral("Error opening source file \"") + source + QLatin1Char('"'), caption);
    return false;
  }
  const std::optional<QByteArray> data = Platform::LzExpand(in.readAll());
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) {
    (void)ShowMessageBox(QStringLiteral("Error opening destination file \"") + target + QLatin1Char('"'),
                         caption);
    return false;
  }
  if (!data || out.write(*data) != data->size() || !out.commit()) {
    out.cancelWriting();
    (void)ShowMessageBox(QStringLiteral("Error copying file \"") + source + QStringLiteral("\" to \"") +
                             target + QLatin1Char('"'),
                         caption);
    return false;
  }
  // The copy is written as plain data, so a program needs its execute permission set before it can
  // be started.
  if (target.endsWith(QStringLiteral(".Exe"), Qt::CaseInsensitive)) {
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeUser);
  }
  return true;
}

bool ShowMessageBox(const QString& text, const QString& caption, bool okCancel) {
  Platform::BoxRequest request;
  request.caption = caption;
  request.text = text;
  request.buttons = okCancel ? Platform::kBoxOkCancel : Platform::kBoxOk;
  request.icon = okCancel ? Platform::BoxIcon::Question : Platform::BoxIcon::Information;
  request.systemBox = true;
  return Platform::ShowBox(request) == Platform::kAnswerOk;
}

namespace {

// `process` set to run `program` in `folder` without the setup's input and
// output.
void QuietProcess(QProcess& process, const QString& program, const QStringList& arguments,
                  const QString& folder) {
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(folder);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
}

// Once install mode has ended, a request to end the setup ends it at once
// again, as it does everywhere else in the setup.
void RestoreDefaultTermination() {
  Platform::InstallTerminationRequest(nullptr);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
}

}  // namespace

// The runInstallMode function stays unset unless the setup is to wait, and the installer picks its
// way by that.
TStarter SystemStarter(bool waitForInstallMode) {
  TStarter starter;
  starter.start = [](const QString& program, const QStringList& arguments, const QString& folder) {
    if (!QFileInfo(program).isFile()) return kFileNotFound;
    // The started program outlives the setup: it must not write into the
    // setup's output, which goes away with it (a closed pipe ends a program).
    QProcess process;
    QuietProcess(process, program, arguments, folder);
    return process.startDetached() ? kStarted : 0;
  };
  starter.runAndWait = [](const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) return false;
    // True tells only that the program was started, even when it is killed at the limit; its exit
    // code is not passed on.
    if (!process.waitForFinished(kWaitLimitMs)) process.kill();
    return true;
  };
  if (!waitForInstallMode) return starter;
  starter.runInstallMode = [](const QString& program, const QStringList& arguments, const QString& folder) {
    // Start errors are negative here because zero and above are exit codes. That is why a failed
    // start gives -1 and not the 0 that the start function uses, which would read as success.
    if (!QFileInfo(program).isFile()) return -kFileNotFound;
    // Install mode ends once it has started the installed workstation; that
    // one outlives the setup and must not write into its output.
    QProcess process;
    QuietProcess(process, program, arguments, folder);
    // A request to end the setup (a script's SIGTERM, the session ending)
    // is passed on to install mode, which ends its run in order; the setup
    // waits for that end and reports it. Dying at once would leave install
    // mode running on alone.
    QPointer<QProcess> running(&process);
    Platform::InstallTerminationRequest([running] {
      if (!running.isNull() && running->state() != QProcess::NotRunning) running->terminate();
    });
    process.start();
    if (process.waitForStarted()) {
      QEventLoop loop;
      QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
      // The program may already have ended while waitForStarted ran; its finished signal has then
      // passed, and the loop would never quit.
      if (process.state() != QProcess::NotRunning) loop.exec();
    }
    RestoreDefaultTermination();
    if (process.error() == QProcess::FailedToStart) return -kNotStarted;
    // A crash has no usable exit code and is reported as 1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
  };
  return starter;
}

}  // namespace SetupSys
