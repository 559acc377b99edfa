/*
 * Turns a target path and a shortcut name into a desktop entry on disk. CreateLink settles the
 * file name, refuses input that would not fit on one line, has DesktopEntryText build the content
 * and then saves it. Failures of either kind end in the same SignalContinue report.
 */
#include "core/ShellLnk.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "core/IoLib.h"
#include "platform/PathResolver.h"

namespace {

// A value of a desktop entry: backslash and the control characters are
// escaped as the format asks.
QString EscapeValue(const QString& text) {
  QString result;
  for (QChar ch : text) {
    if (ch == u'\\')
      result += QStringLiteral("\\\\");
    else if (ch == u'\t')
      result += QStringLiteral("\\t");
    else
      result += ch;
  }
  return result;
}

// One argument of the Exec key: in double quotes, with the characters that
// keep a meaning inside them escaped, and "%" doubled so that it is no field
// code.
QString QuoteExecArgument(const QString& argument) {
  QString quoted = QStringLiteral("\"");
  for (QChar ch : argument) {
    // The caller passes this result through EscapeValue, so a dollar sign gets one backslash here
    // and has two in the file; a reader strips the two layers in reverse order.
    if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\') quoted += u'\\';
    if (ch == u'%') quoted += u'%';
    quoted += ch;
  }
  return quoted + u'"';
}

bool HasLineBreak(const QString& text) {
  return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

}  // namespace

void InitialShellLnk() {}
void FinalShellLnk() {}

QString DesktopEntryFileName(const QString& shortcutFile) {
  QString name = Platform::FromStoredPath(shortcutFile);
  // "Notes.lnk" becomes "Notes.desktop"; "Notes.desktop.lnk" gets no second ending.
  if (name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive)) name.chop(4);
  if (!name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) name += QStringLiteral(".desktop");
  return name;
}

QString DesktopEntryText(const QString& target, const QString& name) {
  const QString local = Platform::ResolvePath(target);
  const QFileInfo info(local);
  QString text = QStringLiteral("[Desktop Entry]\nVersion=1.0\n");
  text += QStringLiteral("Name=") + EscapeValue(name) + u'\n';
  // The isFile test is needed because folders usually carry the execute permission too; a target
  // that does not exist also gets a Link entry.
  if (info.isFile() && info.isExecutable()) {
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Exec=") + EscapeValue(QuoteExecArgument(info.absoluteFilePath())) + u'\n';
    text += QStringLiteral("Path=") + EscapeValue(info.absolutePath()) + u'\n';
    text += QStringLiteral("Terminal=false\n");
  } else {
    text += QStringLiteral("Type=Link\n");
    text +=
        QStringLiteral("URL=") + EscapeValue(QUrl::fromLocalFile(info.absoluteFilePath()).toString()) + u'\n';
  }
  return text;
}

bool CreateLink(const QString& target, const QString& shortcutFile) {
  const QString file = DesktopEntryFileName(shortcutFile);
  bool written = false;
  // A line break would end the value and begin a new line of the entry, and EscapeValue leaves it
  // as it is, so it is refused before anything is written.
  if (!target.trimmed().isEmpty() && !HasLineBreak(target) && !HasLineBreak(file)) {
    QSaveFile out(Platform::ResolveForCreation(file));
    if (out.open(QIODevice::WriteOnly)) {
      out.write(DesktopEntryText(target, QFileInfo(file).completeBaseName()).toUtf8());
      // commit also fails when an earlier write failed, so the result of write needs no test, and
      // a failed save leaves an existing shortcut unchanged.
      written = out.commit();
      // Desktops start only entries that their owner may execute.
      if (written) {
        QFile::setPermissions(out.fileName(), QFile::permissions(out.fileName()) | QFileDevice::ExeOwner);
      }
    }
  }
  if (!written) {
    SignalContinue(QStringLiteral("ShellLnk.CreateLink: Unable to create link. ObjectPath(") + target +
                   QStringLiteral(") PathLinkFile(") + shortcutFile + QStringLiteral(")"));
  }
  return written;
}
