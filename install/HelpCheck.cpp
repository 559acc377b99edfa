/*
 * Keeps the list of failed help topics on disk and looks for help topics and messages that the
 * program's sources no longer mention. The search joins the source files into one lower-case text
 * and then looks up each name of the two tables in it, reporting progress first per file and then
 * per name. It is a plain text search, so a mention in a comment or a string counts as a use.
 */
#include "install/HelpCheck.h"

#include <QDirIterator>
#include <QFile>

#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"

namespace {

// The program's own folders of source files.
const char* const kSourceFolders[] = {"platform",   "core",    "modules",     "display",
                                      "shell",      "study",   "editor",      "compiler",
                                      "converters", "install", "bookkeeping", "setup"};

// The message unit and the header of message ids name every message, used
// or not.
bool IsMessageUnit(const QString& path) {
  // The leading slash makes the whole folder and file name match, so a file such as
  // core/OldMsgs.cpp would still be read.
  return path.endsWith(QLatin1String("/core/Msgs.cpp")) || path.endsWith(QLatin1String("/core/Msgs.h")) ||
         path.endsWith(QLatin1String("/core/MessageIds.h"));
}

// Every source file but the message unit, as one lower-case text.
QString SourcesText(const QString& root, const std::function<void(const QString&)>& progress) {
  QString text;
  int units = 0;
  for (const char* folder : kSourceFolders) {
    QDirIterator files(MakePath(root) + QLatin1String(folder),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      if (IsMessageUnit(path)) continue;
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      text += QString::fromUtf8(file.readAll()).toLower();
      // The line break keeps the last word of one file from running into the first word of the
      // next.
      text += QLatin1Char('\n');
      if (progress) progress(QString::number(++units));
    }
  }
  return text;
}

// The word occurs with no word character right before or after it.
bool ContainsWord(const QString& text, const QString& word) {
  // The search goes on one character after a failed hit, so a later whole word is still found: for
  // "help" in "helper help" the hit at 0 is followed by "e" and rejected, and the one at 7 counts.
  for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
    const qsizetype end = at + word.size();
    if ((at == 0 || !IsTokenCharacter(text[at - 1])) &&
        (end >= text.size() || !IsTokenCharacter(text[end]))) {
      return true;
    }
  }
  return false;
}

}  // namespace

QString HelpTestSourceFolder() {
  return IniRegistryRead(QStringLiteral("HelpTestSourceFolder"));
}

bool IsProgramSourceFolder(const QString& folder) {
  return !folder.isEmpty() && File_Exists(MakePath(folder) + QStringLiteral("CMakeLists.txt")) &&
         File_Exists(MakePath(folder) + QStringLiteral("core/Msgs.cpp"));
}

bool SaveDefectiveHelps(const QStringList& names) {
  const QString file = UDPath + QStringLiteral("Help.Err");
  if (names.isEmpty()) {
    if (File_Exists(file)) (void)FileDelete(file);
    return true;
  }
  return SaveToFile(names, file);
}

QStringList UnusedHelpAndMessageNames(const QString& sourceFolder,
                                      const std::function<void(const QString&)>& progress) {
  const QString text = SourcesText(sourceFolder, progress);
  QStringList unused;
  // Topic 0 takes one place of the count, so 150 topics give 149 as the last number.
  const QString lastTopic = QString::number(kHelpTopicCount - 1);
  for (int topic = 1; topic < kHelpTopicCount; ++topic) {
    const QString name = HelpTopicName(topic);
    // Unlike messages, topics match anywhere, so a name inside a longer identifier counts as used.
    if (!name.isEmpty() && !text.contains(name.toLower())) unused << name;
    if (progress) progress(QString::number(topic) + QLatin1Char('/') + lastTopic);
  }
  const QString lastMessage = QString::number(kMessageCount - 1);
  for (int id = 1; id < kMessageCount; ++id) {
    if (id == kControlCmdButtons) continue;
    const QString name = MessageName(id);
    // Code names a message by its constant (kName) or, where the name comes
    // as data, by the name itself.
    const QString word = name.toLower();
    // Both forms are needed: "k" is itself a word character, so "formhelptest" is not found as a
    // whole word inside "kformhelptest".
    if (!name.isEmpty() && !ContainsWord(text, word) && !ContainsWord(text, QLatin1Char('k') + word)) {
      unused << name;
    }
    if (progress) progress(QString::number(id) + QLatin1Char('/') + lastMessage);
  }
  return unused;
}
