#include "install/ArcRestore.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "platform/PathResolver.h"
#include "platform/SystemErrors.h"

namespace {

struct TStagedFile {
  QString staged;
  QString target;
  uint32_t dateTime = 0;
  bool controlFile = false;  // the notes control file of folder 00
};

QString Local(const QString& path) {
  return Platform::FromStoredPath(path);
}

void Report(const TRestoreOptions& options, const QString& messageName, const QString& detail) {
  const int id = MessageIdForName(messageName);
  if (options.errorsByName) {
    StartupLog(QStringLiteral("Error: ") + messageName + QStringLiteral(" Modifier <") + detail +
               QLatin1Char('>'));
  } else {
    (void)ErrMsgRtn(id, detail);
  }
}

bool IsControlFileName(const QString& name) {
  static const QStringList names = {QStringLiteral("g03000"), QStringLiteral("h03000"),
                                    QStringLiteral("t03000"), QStringLiteral("v03000")};
  return names.contains(name);
}

// The installer puts a few files of the shared archives elsewhere.
QString InstallRedirection(const QString& archiveName, const QString& name, const QString& notePath) {
  const bool shared = archiveName.compare(QLatin1String("common"), Qt::CaseInsensitive) == 0 ||
                      archiveName.compare(QLatin1String("betaeng"), Qt::CaseInsensitive) == 0;
  const QString suffix = QFileInfo(name).suffix();
  if (shared && (suffix.compare(QLatin1String("Bmp"), Qt::CaseInsensitive) == 0 ||
                 suffix.compare(QLatin1String("Ico"), Qt::CaseInsensitive) == 0 ||
                 suffix.compare(QLatin1String("Png"), Qt::CaseInsensitive) == 0)) {
    return notePath + QStringLiteral("Icons") + PathDelimiter + name;
  }
  if (name.compare(QLatin1String("Internet.Lst"), Qt::CaseInsensitive) == 0 && !SDPath.isEmpty())
    return SDPath + name;
  if (name.compare(QLatin1String("Latin"), Qt::CaseInsensitive) == 0 && !HDPath.isEmpty())
    return HDPath + name;
  return QString();
}

// A picture of the shared archives replaces all three forms of its name.
void RemovePictureForms(const QString& target) {
  const QFileInfo info(target);
  for (const char* suffix : {".Bmp", ".Ico", ".Png"}) {
    (void)FileDelete(MakePath(info.path()) + info.completeBaseName() + QLatin1String(suffix));
  }
}

// An older notes control file is written again as a line file: CR LF
// lines, UTF-8 only where a character needs it. The safe save replaces it
// whole, so a failed save leaves the restored file as it was.
void ResaveOlderControlFile(const QString& fileName) {
  QStringList lines;
  if (!LoadFromFileEx(lines, fileName) || lines.isEmpty()) return;
  const QString head = lines.first().left(5);
  if (head.size() == 5 && std::all_of(head.begin(), head.end(), [](QChar c) { return c.isDigit(); })) return;
  if (!SaveToFile(lines, fileName, false))
    StartupLog(QStringLiteral("Restore: control file not saved again: ") + fileName);
}

// A file moved into place, and where the file it replaced was set aside.
struct TPlacedFile {
  QString target;
  QString original;  // empty when nothing was replaced
  bool placed = false;
};

// Moves a staged file over its target; the file it replaces is set aside
// as `aside`, so that it can be put back.
bool MoveIntoPlace(const TStagedFile& file, const QString& aside, TPlacedFile& placed) {
  const QString target = Platform::ResolveForCreation(file.target);
  placed.target = target;
  if (!MakeDir4File(target)) return false;
  const QFileInfo existing(target);
  if (existing.exists() || existing.isSymLink()) {
    // Only a file is replaced: a folder of that name stays as it is.
    if (!existing.isFile()) return false;
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    if (!QFile::rename(target, aside)) return false;
    placed.original = aside;
  }
  if (!QFile::rename(file.staged, target) && !QFile::copy(file.staged, target)) return false;
  placed.placed = true;
  if (file.dateTime != 0) (void)SetFDT(target, file.dateTime);
  return true;
}

// A restore that cannot move every file into place puts back the files it
// replaced and removes those it added: the module stays as it was, not a
// mixture of two editions.
void PutBack(const std::vector<TPlacedFile>& placed) {
  for (auto file = placed.rbegin(); file != placed.rend(); ++file) {
    if (file->placed) (void)QFile::remove(file->target);
    if (!file->original.isEmpty() && !QFile::rename(file->original, file->target))
      StartupLog(QStringLiteral("Restore: not put back: ") + file->target);
  }
}

}  // namespace

int NoteSpan(uint8_t noteType, const QString& archiveName) {
  switch (noteType) {
    case IMG:
      return 200;
    case TPC: {
      if (BibleCtl) {
        ScopedCatalogueCursor cursor(BibleCtl.get());
        if (BibleCtl->FindModule(archiveName)) {
          const int32_t span = BibleCtl->GetModuleSpan();
          if (span > 0) return span;
        }
      }
      return archiveName.startsWith(QLatin1String("4tp"), Qt::CaseInsensitive) ? 1000 : 3000;
    }
    default:
      return 3000;
  }
}

QString NoteFolderName(const QString& archiveName, int span, const QString& fileName, bool firstEntry,
                       uint8_t noteType) {
  int folder = 0;
  const bool controlFile = firstEntry && IsControlFileName(fileName);
  const bool indexFile = fileName.startsWith(u'i') || fileName.startsWith(u'm');
  if (!controlFile && !(indexFile && noteType != IMG) && span > 0) {
    bool numeric = false;
    const int number = fileName.mid(1).toInt(&numeric);
    if (numeric && number > 0) folder = number / span * (span >= 1000 ? span / 1000 : span / 100);
  }
  return archiveName + QStringLiteral("%1").arg(folder, 2, 10, QLatin1Char('0'));
}

TRestoreResult RestoreArchive(const QString& firstVolume, const TRestoreOptions& options) {
  TRestoreResult result;
  TArcReader reader(options.nextVolume);
  reader.TellVolumeOpened(options.volumeOpened);
  if (!reader.Open(firstVolume)) {
    Report(options, reader.ErrorMessage(), reader.ErrorDetail());
    return result;
  }
  result.title = reader.Title();
  const QString archiveName = reader.BaseName();
  const QString folder = MakePath(options.folder);
  const QString notePath =
      MakePath(options.notePath.isEmpty() ? QFileInfo(UnMakePath(folder)).path() : options.notePath);
  // The staging folder lies beside the targets, so that moving a file into
  // place is a rename on the same disk.
  const QString stagingRoot =
      options.notePath.isEmpty() ? QFileInfo(UnMakePath(folder)).path() : UnMakePath(notePath);
  const QString staging =
      Local(stagingRoot) + QStringLiteral("/.") + archiveName + QStringLiteral(".$restore");
  (void)DirectoryDeleteTree(staging, true);
  // The staging folder is ours and hidden: a failure names the folder the
  // archive goes to, which the reader knows, with the system's reason.
  std::error_code made;
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(staging).toStdString()), made);
  if (made || !QFileInfo(staging).isDir()) {
    const QString target = UnMakePath(options.folder.isEmpty() ? notePath : folder);
    const Platform::SystemErrorCode cause = Platform::SystemErrorFromErrno(made ? made.value() : ENOTDIR);
    Report(options, QStringLiteral("ErrorUnableToRestoreBackup"),
           target + QStringLiteral(": ") + QString::number(cause.code) + QLatin1Char(' ') + cause.text);
    result.notWritten = true;
    return result;
  }

  std::vector<TStagedFile> staged;
  bool ok = true;
  bool first = true;
  int span = 0;
  TArchive entry;
  while (ok && reader.NextEntry(entry)) {
    if (first) {
      result.noteType = reader.NoteType();
      span = NoteSpan(result.noteType, archiveName);
    }
    if (!ModuleArchive::IsSafeEntryName(entry.name)) {
      Report(options, QStringLiteral("ErrorDamagedBackupArchive"),
             QStringLiteral("the archive names a file outside its folder: ") + entry.name);
      ok = false;
      break;
    }
    TStagedFile file;
    file.dateTime = entry.dateTime;
    file.staged = staging + QStringLiteral("/%1").arg(staged.size());
    const uint8_t noteType = reader.NoteType();
    if (noteType == VSN && folder.isEmpty()) {
      // A whole-folder archive with nowhere to go: never the current folder.
      Report(options, QStringLiteral("ErrorUnableToRestoreBackup"), archiveName);
      ok = false;
      break;
    }
    if (noteType == VSN) {
      // A whole-folder archive's pictures go into the Icons folder of its
      // target: the program folder's, where the tool bar looks for them.
      const QString redirected =
          options.install ? InstallRedirection(archiveName, entry.name, folder) : QString();
      file.target = redirected.isEmpty() ? folder + entry.name : redirected;
    } else {
      file.target = notePath + NoteFolderName(archiveName, span, entry.name, first, noteType) +
                    PathDelimiter + entry.name;
      file.controlFile = first && IsControlFileName(entry.name);
    }
    first = false;
    QFile out(file.staged);
    if (!out.open(QIODevice::WriteOnly)) {
      Report(options, QStringLiteral("ErrorUnableToRestoreBackup"), file.target);
      result.notWritten = true;
      ok = false;
      break;
    }
    const bool read = reader.ReadContent(
        [&out](QByteArrayView bytes) { return out.write(bytes.data(), bytes.size()) == bytes.size(); });
    // The last bytes of a file are still buffered here: a disk that fills
    // as they are written must fail the restore, not leave the file short.
    const bool written = out.flush() && out.error() == QFileDevice::NoError;
    out.close();
    if (!read) break;
    if (!written) {
      Report(options, QStringLiteral("ErrorUnableToRestoreBackup"), file.target);
      result.notWritten = true;
      ok = false;
      break;
    }
    staged.push_back(file);
  }
  if (reader.Failed()) {
    Report(options, reader.ErrorMessage(), reader.ErrorDetail());
    ok = false;
  }
  if (ok && staged.empty()) {
    Report(options, QStringLiteral("ErrorDamagedBackupArchive"), firstVolume);
    ok = false;
  }
  if (ok) {
    std::vector<TPlacedFile> placed;
    for (const TStagedFile& file : staged) {
      if (options.install && file.target.startsWith(folder + QStringLiteral("Icons") + PathDelimiter)) {
        RemovePictureForms(file.target);
      }
      placed.emplace_back();
      if (!MoveIntoPlace(file, file.staged + QStringLiteral(".replaced"), placed.back())) {
        Report(options, QStringLiteral("ErrorUnableToRestoreBackup"), file.target);
        result.notWritten = true;
        PutBack(placed);
        result.files.clear();
        ok = false;
        break;
      }
      if (file.controlFile) ResaveOlderControlFile(Platform::ResolvePath(file.target));
      result.files << Platform::ResolvePath(file.target);
    }
  }
  (void)DirectoryDeleteTree(staging, true);
  result.volumes = reader.VolumesRead();
  result.ok = ok;
  return result;
}
