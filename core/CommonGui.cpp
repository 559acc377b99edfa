#include "core/CommonGui.h"

#include <QFileInfo>
#include <QUrl>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShowText.h"
#include "core/StartupStatus.h"
#include "core/StrngLst.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MwpCntrl.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLSrch.h"
#include "platform/PathResolver.h"
#include "platform/ProgramEnvironment.h"
#include "platform/UrlOpener.h"

namespace {

constexpr int kStatusConsumerLicence = 339;
constexpr int kTestPicture = 193;

// The notes control folder of a module; empty when the catalogue does not
// have it. The cursor is kept.
QString NoteControlFolder(uint8_t noteType, int32_t notePtr) {
  if (!BibleCtl) return QString();
  const TModuleHandle saved = BibleCtl->GetModuleHandle();
  const QString folder = BibleCtl->FindModuleType(noteType, notePtr) ? BibleCtl->GetModuleNoteControlPath() : QString();
  BibleCtl->SetModuleHandle(saved);
  return folder;
}

// The first file of the folder whose name without extension is `name`.
QString FirstFileNamed(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return QString();
  QStringList names;
  GetFileNames(PathCombine(folder, name + QStringLiteral(".*")), names);
  if (names.isEmpty() && File_Exists(PathCombine(folder, name))) names << name;
  return names.isEmpty() ? QString() : PathCombine(folder, names.first());
}

}  // namespace

bool UpDateConfiguration(const QString& abbreviation, int rebuild) {
  Q_UNUSED(rebuild);  // the generated system dictionary and library are rebuilt at the next start
  if (!BibleCtl || !BibleCtl->FindModule(abbreviation)) {
    StartupLog(QStringLiteral("UPDT: Module not found: ") + abbreviation);
    return false;
  }
  const QString folder = MakePath(BibleCtl->GetModulePath());
  BibleCtl->EndAccess();
  TDBControl header;
  if (!header.VersionLoad(folder, folder)) {
    StartupLog(QStringLiteral("UPDT: LoadVersion failed for module: ") + abbreviation);
    return false;
  }
  if (BibleCtl->FindActiveModule(abbreviation)) BibleCtl->SetModuleAbr(header.ModuleAbr());
  if (BibleCtl->AddModuleFromVersionData(header, UnMakePath(folder))) BibleCtl->SetModuleAbr(abbreviation);
  BibleCtl->EndAccess();
  StartupLog(QStringLiteral("UPDT: LoadVersion OK for module: ") + abbreviation);
  return true;
}

void LinkToDocument(const QString& path) {
  QString local = Platform::FromStoredPath(path.trimmed());
  if (local.startsWith(QLatin1String("?:"))) {
    // "?:" stands for any volume: the first one that holds the rest of the
    // path is taken.
    const QString rest = local.mid(2);
    ScopedProgressLevel progress(1);
    for (const QString& root : Platform::CurrentProgramEnvironment().MountedVolumes()) {
      const QString candidate = UnMakePath(root) + (rest.startsWith(QLatin1Char('/')) ? rest : QLatin1Char('/') + rest);
      ProgressFormStatus(candidate);
      if (File_Exists(candidate)) {
        local = candidate;
        break;
      }
    }
  }
  local = Platform::ResolvePath(FixHyperlinkPath(local));
  if (!QFileInfo(local).isFile()) return;
  (void)Platform::OpenUrl(QUrl::fromLocalFile(QFileInfo(local).absoluteFilePath()));
}

void LinkToWindowsExplorer(const QString& path) {
  const QString target = FixHyperlinkPath(path.trimmed());
  const QUrl url = QUrl::fromUserInput(target);
  if (url.isLocalFile()) {
    (void)Platform::OpenUrl(QUrl::fromLocalFile(Platform::ResolvePath(url.toLocalFile())));
  } else {
    (void)Platform::OpenUrl(url);
  }
}

QString GetImagePath(uint8_t noteType, int32_t notePtr, int32_t number) {
  const QString folder = NoteControlFolder(noteType, notePtr);
  const QString name = QStringLiteral("i") + FmtDec(number);
  return FirstFileNamed(folder, name).isEmpty() ? QString() : PathCombine(folder, name);
}

QString GetMultiMediaPath(uint8_t noteType, int32_t notePtr, int32_t number) {
  return FirstFileNamed(NoteControlFolder(noteType, notePtr), QStringLiteral("m") + FmtDec(number));
}

void GetTestImage(uint8_t& noteType, int32_t& notePtr, int32_t& number) {
  noteType = ntUndefined;
  notePtr = -1;
  number = -1;
  if (!BibleCtl) return;
  for (const QString& maps : {QStringLiteral("Map") + Opt.language, QStringLiteral("MapENG")}) {
    if (BibleCtl->FindActiveModule(maps) && BibleCtl->GetModuleNoteType() == TPC) {
      noteType = TPC;
      notePtr = BibleCtl->GetModuleNotePtr();
      number = kTestPicture;
      BibleCtl->EndAccess();
      return;
    }
  }
  if (BibleCtl->FindModuleType(IMG, 0)) {
    noteType = IMG;
    notePtr = 0;
    number = kTestPicture;
  }
  BibleCtl->EndAccess();
}

QString SetUpReadMe(const QString& listLine) {
  const QString abbreviation = Token(listLine, 1);
  if (abbreviation.isEmpty() || !BibleCtl || !BibleCtl->FindModule(abbreviation)) return QString();
  const QString folder = BibleCtl->GetModuleNoteControlPath();
  BibleCtl->EndAccess();
  for (const QString& name : {abbreviation + QStringLiteral(".doc"), QStringLiteral("Copyrite.Dat")}) {
    const QString file = PathCombine(folder, name);
    if (File_Exists(file)) return file;
  }
  return QString();
}

void ShowModuleReadme(const QString& listLine) {
  const QString file = SetUpReadMe(listLine);
  QStringList licence;
  GetMessageList(kStatusConsumerLicence, licence);
  if (!licence.isEmpty()) licence.insert(1, QString());
  QStringList copyright;
  (void)LoadFromFile(copyright, PathCombine(QFileInfo(file).absolutePath(), QStringLiteral("Copyrite.Dat")));
  QStringList lines;
  if (!file.isEmpty() && !file.endsWith(QLatin1String("Copyrite.Dat"), Qt::CaseInsensitive)) {
    (void)LoadFromFile(lines, file);
  }
  if (!lines.isEmpty()) lines << QString();
  lines << copyright << licence;
  for (QString& line : lines) {
    line.remove(QChar(0x001F));
    line.remove(QStringLiteral(" \u001E "));
  }
  auto* viewer = new TShowText(MdiForm() != nullptr ? MdiForm()->window : nullptr);
  viewer->setWindowTitle(file);
  viewer->SetLines(lines);
  (void)ShowForm(viewer);
}

int32_t ShowFreeSpace(TStaticText* label, const QString& caption, const QString& path) {
  const int32_t mb = FreeHardDriveSpace(path) / 1024;
  if (label != nullptr) {
    label->setText(caption + QLatin1Char(' ') + QString::number(mb) + QStringLiteral(" MB"));
    RefreshWinControl(nullptr, label);
  }
  return mb;
}

void WinError(const QString& text) {
  (void)MessageBox(text + QStringLiteral(" - Dll Error Message <") + Parserr().trimmed() + QStringLiteral(">"), mtError, 0,
                   QStringLiteral("Window's Error"));
}
