/*
 * Gives a non-standard note set the Bible it is shown against, building that Bible on demand. A
 * request first compares the title of the present companion with the set's compiled name. On a
 * mismatch the set's definition file is turned into a header, the default Bible's files are copied
 * beside it and the catalogue entry is replaced. The catalogue's current entry is shared state, so
 * the lookups copy what they need out of it before another search moves it.
 */
#include "compiler/NonStdBL.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "compiler/BMVersion.h"
#include "core/Common.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"

namespace {

// One name serves as the catalogue abbreviation, as the folder name under UDPath and as the check
// made before a folder tree is deleted, so these uses must change together.
const QString kCompanion = QString::fromLatin1(kNonStdBibleName);
const QString kError = QStringLiteral("NonStdBl.CreateNonStdBible: ");
// XrefNdx.Dat has to stay last: CreateNonStdBible copies in this order and takes that file's
// presence as proof of a full set. A copy that stops at Tokens.Dat leaves it absent, so the next
// call copies all six again.
const char* const kCompiledFiles[] = {"Text.Dat",   "TextNdx.Dat", "TextOpt.Dat",
                                      "Tokens.Dat", "Xref.Dat",    "XrefNdx.Dat"};

bool IsNonStandardCode(uint8_t code) {
  return code == mcNonStdBible || code == mcNonStdBibleText;
}

// The companion's title and note pointer, when it is in the catalogue.
struct TCompanion {
  QString title;
  TNotePtr notePtr = kDefaultNotePtr;
};
std::optional<TCompanion> FindCompanion() {
  if (!BibleCtl) return std::nullopt;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModule(kCompanion) || BibleCtl->GetModuleHeader() != 1) return std::nullopt;
  return TCompanion{BibleCtl->GetModuleTitle(), BibleCtl->GetModuleNotePtr()};
}

// The failure last shown. The desktop and every window of a set ask for its
// companion, each paragraph they draw again: one fault gets one box, its
// repeats go to the start-up log, and a new fault, or the same one after the
// companion was built, is shown again.
QString& LastFailureShown() {
  static QString text;
  return text;
}

void ReportFailure(const QString& errorText) {
  if (errorText == LastFailureShown()) {
    StartupLog(errorText);
    return;
  }
  // Stored before the box is shown, so a request that fails with the same text while the box is
  // open goes to the log instead of opening a second box.
  LastFailureShown() = errorText;
  SignalContinue(errorText);
}

// An empty result means that the catalogue is closed or has no such entry;
// IsAssociatedNonStdBibleExist relies on this to answer False.
QString EntryAbbreviation(uint8_t noteType, TNotePtr index) {
  if (!BibleCtl) return QString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, index) ? BibleCtl->GetModuleAbr() : QString();
}

}  // namespace

bool IsNonStandardBibleModule(const QString& abbreviation) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModule(abbreviation) && IsNonStandardCode(BibleCtl->GetModuleCode());
}

bool IsNonStandardBibleModule(uint8_t noteType, TNotePtr index) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, index) && IsNonStandardCode(BibleCtl->GetModuleCode());
}

bool IsAssociatedNonStdBibleExist(uint8_t noteType, TNotePtr index) {
  const std::optional<TCompanion> companion = FindCompanion();
  const QString abbreviation = EntryAbbreviation(noteType, index);
  return companion && !abbreviation.isEmpty() && companion->title == UserCompiledModuleName(abbreviation);
}

TNotePtr GetAssociatedNonStandardBibleVersion(uint8_t noteType, TNotePtr index) {
  if (!IsNonStandardBibleModule(noteType, index)) return kDefaultNotePtr;
  if (noteType == VSN) return index;
  if (noteType != NTS) return kDefaultNotePtr;
  if (!IsAssociatedNonStdBibleExist(noteType, index)) {
    QString errorText;
    if (CreateAssociatedNonStdBible(index, errorText, UDPath + kCompanion))
      LastFailureShown().clear();
    else
      ReportFailure(errorText);
  }
  // Looked up afresh, because a build deletes the old entry and adds another, so a pointer read
  // before it could be out of date.
  const std::optional<TCompanion> companion = FindCompanion();
  return companion ? companion->notePtr : kDefaultNotePtr;
}

bool CreateNonStdBible(const QString& folder, QString* cause) {
  const QString target = MakePath(folder);
  if (File_Exists(target + QStringLiteral("XrefNdx.Dat"))) return true;
  const auto fail = [cause](const QString& text) {
    if (cause) *cause = text;
    return false;
  };
  if (!QDir().mkpath(target)) return fail(QStringLiteral("Unable to create folder ") + target);
  QString source;
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModuleType(VSN, DefaultVersion)) source = BibleCtl->GetModulePath();
  }
  if (source.isEmpty() || source == QLatin1String("*"))
    return fail(QStringLiteral("The default Bible is not installed"));
  source = MakePath(source);
  for (const char* file : kCompiledFiles) {
    const QString name = QString::fromLatin1(file);
    if (!File_Exists(source + name)) return fail(QStringLiteral("Missing ") + source + name);
    if (!FileCopy(source + name, target + name))
      return fail(QStringLiteral("Unable to copy ") + source + name + QStringLiteral(" to ") + target);
  }
  return true;
}

bool CreateAssociatedNonStdBible(TNotePtr index, QString& errorText, const QString& folder) {
  errorText.clear();
  QString abbreviation;
  QString controlPath;
  bool nonStandard = false;
  bool exists = false;
  if (BibleCtl) {
    // The set's details are copied out in this block because CreateNonStdBible and the search for
    // the old companion both move to other entries later.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    exists = BibleCtl->FindModuleType(NTS, index);
    if (exists) {
      abbreviation = BibleCtl->GetModuleAbr();
      controlPath = BibleCtl->GetModuleNoteControlPath();
      nonStandard = IsNonStandardCode(BibleCtl->GetModuleCode());
    }
  }
  if (!exists) {
    errorText = kError + QStringLiteral("Invalid NotePtr: ") + QString::number(index);
    return false;
  }
  if (!nonStandard) {
    errorText = kError + QStringLiteral("Not a NonStandard Bible") + abbreviation;
    return false;
  }

  const QString compiledName = UserCompiledModuleName(abbreviation);
  const QString definitionFile = MakePath(controlPath) + compiledName + QStringLiteral(".Def");
  QStringList definition;
  QStringList errors;
  bool result = false;
  if (!LoadFromFile(definition, definitionFile)) {
    errors << kError + QStringLiteral("Version.Def File not found: ") + definitionFile;
  } else {
    TDBControl header;
    uint8_t options = 0;
    int32_t bible = DefaultVersion;
    if (MakeVersion(definition, header, options, &errors, true, false, bible)) {
      // The header made from the set's definition is relabelled as the companion. The fixed
      // abbreviation is what FindCompanion searches for, and the title, the set's compiled name,
      // is what IsAssociatedNonStdBibleExist compares; without it each request would build again.
      header.FVersionExt.moduleAbr = kCompanion;
      header.SetModuleCode(mcNonStdBible);
      header.FVersionExt.title = compiledName;
      QString cause;
      // Files come first, then the header, and the catalogue last, so a failure in either of the
      // first two steps leaves the existing entry in place.
      if (!CreateNonStdBible(folder, &cause)) {
        // The real cause, not a guess at a missing module.
        errors << kError + QStringLiteral("Unable to create Associated Version for module: ") + compiledName +
                      QStringLiteral(": ") + cause;
      } else if (!header.VersionSave(MakePath(folder))) {
        errors << kError + QStringLiteral("Unable save Associated Version.Dat for: ") + compiledName;
      } else {
        // One companion at a time: the entry of another set goes first (its
        // compiled files stay and are reused).
        if (BibleCtl->FindModule(kCompanion)) (void)BibleCtl->DeleteEntry(BibleCtl->GetModuleHandle());
        BibleCtl->EndAccess();
        QString path = MakePath(folder);
        // Drops the delimiter that MakePath leaves at the end, so "data/~NonStdBible/" becomes
        // "data/~NonStdBible". QFileInfo::fileName() is empty for a path that ends in a slash, and
        // the check before the folder is deleted compares that name.
        path.chop(1);
        result = BibleCtl->AddModuleFromVersionData(header, path);
        BibleCtl->EndAccess();
        if (!result)
          errors << kError + QStringLiteral("Unable to add Associated Version for: ") + compiledName;
      }
    }
  }
  // Several problems may have been collected, but the caller gets just the first; success is told
  // by the return value, not by this text.
  if (!errors.isEmpty()) errorText = errors.first();
  return result;
}

bool DeleteAssociatedNonStandardBibleModule() {
  if (!BibleCtl) return false;
  QString folder;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindModule(kCompanion)) return false;
    // Read before the entry is deleted, since the path is needed afterwards to remove the folder.
    folder = BibleCtl->GetModulePath();
    (void)BibleCtl->DeleteEntry(BibleCtl->GetModuleHandle());
  }
  BibleCtl->EndAccess();
  // Only the companion's own folder is ever deleted.
  if (QFileInfo(folder).fileName() == kCompanion) (void)DirectoryDeleteTree(folder, true);
  return true;
}
