/*
 * Keeps unsaved texts on disk across a restart, each in its own file, with one shared list that
 * says what each text was. KeepForRecovery writes the text and then rewrites the list with one
 * more line. At the next start ReadRecoveryList parses that list and LoadRecoveredText fetches the
 * text of an entry. ForgetRecoveryList deletes the list alone, so the text files stay in the
 * folder.
 */
#include "editor/EditRecovery.h"

#include <QFileInfo>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

namespace {

constexpr QChar kSeparator = QLatin1Char('\t');
constexpr int kFields = 6;

// A recovery file's name from what was edited: no folder separators or
// characters a file system refuses.
QString RecoveryBaseName(const TRecoveredEdit& edit) {
  QString base = edit.isFile ? QFileInfo(edit.fileName).completeBaseName()
                             : edit.module + QLatin1Char(' ') + QString::number(edit.noteNumber);
  for (QChar& ch : base) {
    // Replacing control characters also removes tabs, which would split the name into two fields
    // of its list line.
    if (ch < QLatin1Char(' ') || QStringLiteral("/\\:*?\"<>|").contains(ch)) ch = QLatin1Char('_');
  }
  base = base.trimmed();
  return base.isEmpty() ? QStringLiteral("Text") : base;
}

QString FreeRecoveryName(const TRecoveredEdit& edit) {
  const QString base = RecoveryBaseName(edit);
  QString name = base + QStringLiteral(".Txt");
  // With "Gen 5.Txt" and "Gen 5 (2).Txt" present, the loop ends at "Gen 5 (3).Txt". The name is
  // not reserved until the text is saved under it.
  for (int n = 2; File_Exists(RecoveryFolder() + name); ++n) name = base + QStringLiteral(" (%1).Txt").arg(n);
  return name;
}

// The result is false in every case, so a caller can log, fill `failure` and return in one
// statement.
bool Fail(const QString& reason, QString& failure) {
  failure = reason;
  StartupLog(QStringLiteral("EditRecovery: ") + reason);
  return false;
}

}  // namespace

QString RecoveryFolder() {
  return PathCombine(UDPath, QStringLiteral("Recovered")) + PathDelimiter;
}

QString RecoveryListPath() {
  return RecoveryFolder() + QStringLiteral("Recovered.Lst");
}

QString RecoveryFilePath(const TRecoveredEdit& edit) {
  return RecoveryFolder() + edit.recoveryFile;
}

QString FormatRecoveredEdit(const TRecoveredEdit& edit) {
  return QStringList{edit.recoveryFile,
                     edit.isFile ? QStringLiteral("F") : QStringLiteral("N"),
                     QString::number(edit.noteType),
                     edit.module,
                     QString::number(edit.noteNumber),
                     edit.fileName}
      .join(kSeparator);
}

std::optional<TRecoveredEdit> ParseRecoveredEdit(const QString& line) {
  const QStringList fields = line.split(kSeparator);
  if (fields.size() < kFields) return std::nullopt;
  TRecoveredEdit edit;
  edit.recoveryFile = fields[0];
  const QString& kind = fields[1];
  bool typeOk = false;
  bool numberOk = false;
  const uint noteType = fields[2].toUInt(&typeOk);
  edit.noteNumber = fields[4].toInt(&numberOk);
  edit.module = fields[3];
  // A tab in the file name yields extra fields; seven fields, for example, have the last two
  // joined again by the tab that split them.
  edit.fileName = fields.mid(kFields - 1).join(kSeparator);
  edit.isFile = kind == QLatin1String("F");
  const bool named = edit.isFile ? !edit.fileName.isEmpty() : !edit.module.isEmpty();
  // The name is appended to RecoveryFolder() as it stands, so a slash is refused. The note type is
  // checked before it is narrowed to eight bits, where 256 would turn into 0.
  if (edit.recoveryFile.isEmpty() || edit.recoveryFile.contains(QLatin1Char('/')) ||
      (kind != QLatin1String("F") && kind != QLatin1String("N")) || !typeOk || noteType > 15 || !numberOk ||
      !named)
    return std::nullopt;
  edit.noteType = static_cast<uint8_t>(noteType);
  return edit;
}

bool KeepForRecovery(TRecoveredEdit& edit, const QStringList& lines, QString& failure) {
  // The list names only lines whose text is on disk: text first. The save
  // makes the folder when it is missing and gives the system's reason when
  // it cannot (a full disk is not a folder that cannot be made).
  edit.recoveryFile = FreeRecoveryName(edit);
  const QString file = RecoveryFilePath(edit);
  QString problem;
  if (!SaveToFile(lines, file, problem))
    return Fail(QStringLiteral("not written: ") + file + QStringLiteral(" - ") + problem, failure);
  QStringList list;
  // A missing list starts empty, but one that exists and cannot be read stops here: saving would
  // replace its earlier entries with the new one alone.
  if (File_Exists(RecoveryListPath()) && !LoadFromFileEx(list, RecoveryListPath()))
    return Fail(
        QStringLiteral("not read: ") + RecoveryListPath() + QStringLiteral("; the text is in ") + file,
        failure);
  list << FormatRecoveredEdit(edit);
  if (!SaveToFile(list, RecoveryListPath(), problem))
    return Fail(QStringLiteral("not written: ") + RecoveryListPath() + QStringLiteral(" - ") + problem +
                    QStringLiteral("; the text is in ") + file,
                failure);
  StartupLog(QStringLiteral("EditRecovery: unsaved text kept in ") + file);
  return true;
}

TRecoveryList ReadRecoveryList() {
  TRecoveryList result;
  QStringList lines;
  // An unreadable list gives the same empty result as a missing one, with setAside empty.
  if (!File_Exists(RecoveryListPath()) || !LoadFromFileEx(lines, RecoveryListPath())) return result;
  for (const QString& line : lines) {
    if (line.trimmed().isEmpty()) continue;
    const std::optional<TRecoveredEdit> edit = ParseRecoveredEdit(line);
    if (!edit) {
      // Entries parsed before the bad line are dropped too; their text files are not touched.
      result.edits.clear();
      result.setAside = RecoveryFolder() + QStringLiteral("Recovered (damaged).Lst");
      StartupLog(QStringLiteral("EditRecovery: damaged list set aside as ") + result.setAside +
                 QStringLiteral(": ") + line);
      (void)FileDelete(result.setAside);  // set aside before: the newer one stays
      if (!FileRename(RecoveryListPath(), result.setAside)) {
        StartupLog(QStringLiteral("EditRecovery: could not set aside ") + RecoveryListPath());
        // When the rename fails the list is still in its old place, so setAside names that path
        // and stays non-empty, which is how the caller sees the damage.
        result.setAside = RecoveryListPath();
      }
      return result;
    }
    result.edits.push_back(*edit);
  }
  return result;
}

void ForgetRecoveryList() {
  (void)FileDelete(RecoveryListPath());
}

std::optional<QStringList> LoadRecoveredText(const TRecoveredEdit& edit) {
  QStringList lines;
  if (!LoadFromFile(lines, RecoveryFilePath(edit))) return std::nullopt;
  return lines;
}
