#include "compiler/BMBldMod.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "compiler/BMBldNts.h"
#include "compiler/BMCheckVerses.h"
#include "compiler/BMHotok.h"
#include "compiler/BMMerge.h"
#include "compiler/BMOptNdx.h"
#include "compiler/BMToken.h"
#include "compiler/BMTokens.h"
#include "compiler/BMVersion.h"
#include "compiler/BMmktx.h"
#include "compiler/NonStdBL.h"
#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/Fonts.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DLLVrsn.h"
#include "modules/VersionFormat.h"
#include "platform/PathResolver.h"

namespace VF = VersionFormat;

namespace {

uint8_t BuildCodePage() {
  return BuildTarget().header.StdByte(VersionFormat::kCodePage);
}

uint8_t BuildOptions() {
  return SystemTools ? SystemTools->ModuleOptions : 0;
}

bool IsLetterOrDigit(QChar ch) {
  return (IsCharacterType(ch) & (chUpper | chLower | chNumber)) != 0;
}

bool IsDigit(QChar ch) {
  return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

}  // namespace

TBuildTarget& BuildTarget() {
  static TBuildTarget target;
  return target;
}

ScopedBuildSelection::ScopedBuildSelection() : scope_(&selection_) {}
ScopedBuildSelection::~ScopedBuildSelection() = default;

const TVersification* ScopedBuildSelection::Selection::CurrentHeader() {
  return &BuildTarget().header;
}

uint8_t ScopedBuildSelection::Selection::CurrentNoteType() {
  return ModuleCodeToNoteType(BuildTarget().header.ModuleCode());
}

bool ScopedBuildSelection::Selection::SetMdsPtr(uint8_t noteType, TNotePtr notePtr, uint8_t, int32_t) {
  return (noteType == ntUndefined && notePtr == kDefaultNotePtr) ||
         (noteType == CurrentNoteType() && notePtr == kBuildNotePtr);
}

QString StandardAbbreviation(const TDBControl& header, int book) {
  try {
    return header.DefaultBookAbbreviation(book);
  } catch (const std::out_of_range&) {
    return QString();
  }
}

bool CreateVersionFile() {
  if (!SystemTools) return false;
  TSystemTools& tools = *SystemTools;
  const QString path = tools.ControlFilesPath + tools.FirstToken + QStringLiteral(".Def");
  QStringList lines;
  if (!LoadFromFile(lines, path)) {
    // Said on the status line and in the tool log, so that a build without
    // its definition names what is missing.
    const QString missing = QStringLiteral("*** Error *** Open failed for ") + path;
    tools.SysStatus(missing);
    tools.SysLog(missing, 3);
    return false;
  }
  return MakeVersion(lines, BuildTarget().header, tools.ModuleOptions, nullptr, tools.UserCompile,
                     tools.BatchRunning, tools.DefaultBible);
}

QString ModuleControlPath(const QString& sourceFolder, const QString& name) {
  const QString path = sourceFolder + CreateNoteControlDirectory(name) + PathDelimiter;
  if (Directory_Exists(path) || IsUserCompiledTextModuleName(name)) return path;
  return sourceFolder + CreateNoteControlDirectory(CreateUserCompiledTextModuleName(name)) + PathDelimiter;
}

QString JoinMark() {
  return QStringLiteral(" ") + QChar(kJoinMark) + QStringLiteral(" ");
}

QString InsertSpaces(const QString& line) {
  return InsertThaiSoftSpaces(InsertChinesesSpaces(line));
}

QString InsertChinesesSpaces(const QString& line) {
  if (BuildCodePage() != kCodePageChinese) return line;
  QString text = line;
  // Inserting at i leaves everything left of i in place, so the scan can go
  // on at i - 1; the blank just inserted keeps the letter before it unpaired.
  for (qsizetype i = text.size() - 2; i >= 0; --i) {
    if (IsAlpha(text[i]) && IsAlpha(text[i + 1])) text.insert(i, QLatin1Char(' '));
  }
  return text;
}

QString InsertThaiSoftSpaces(const QString& line) {
  if (BuildCodePage() != kCodePageThai) return line;
  QString text = line;
  text.replace(QLatin1Char('/'), QChar(0x200B));
  return text;
}

bool IsCasedCapital(QChar ch) {
  return IsCharacterType(ch) == chUpper && ch.toLower() != ch;
}

QString ProcessMixedCaseTokens(const QString& line) {
  // Without the option, a module that is not case sensitive is cut the same
  // way: its words are stored with one case and a code for a capital first
  // letter, which cannot carry a capital inside a word ("MeribahKadesh").
  // Greek, Hebrew and special code pages keep their words whole.
  const TDBControl& header = BuildTarget().header;
  const uint8_t codePage = header.StdByte(VF::kCodePage);
  const bool caseFolded = header.StdByte(VF::kCaseSensitive) == 0 && codePage != kCodePageGreek &&
                          codePage != kCodePageHebrew && codePage != kCodePageSpecial;
  if ((BuildOptions() & kOptionMixedCaseTokens) == 0 && !caseFolded) return line;
  QString text = line;
  for (qsizetype i = text.size() - 1; i >= 1; --i) {
    const uint8_t before = IsCharacterType(text[i - 1]);
    if (IsCasedCapital(text[i]) && (before == chLower || before == chNumber)) text.insert(i, JoinMark());
  }
  return text;
}

QString FormatLineData(const QString& line, QChar mark, const QString& placeholder) {
  QString text = line;
  for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark)) {
    bool gluedLeft = false;
    for (qsizetype i = at - 1; i >= 0 && text[i] != QLatin1Char(' '); --i) {
      if (IsLetterOrDigit(text[i])) {
        gluedLeft = true;
        break;
      }
    }
    bool gluedRight = false;
    for (qsizetype i = at + 1; i < text.size() && text[i] != QLatin1Char(' '); ++i) {
      if (IsLetterOrDigit(text[i])) {
        gluedRight = true;
        break;
      }
    }
    text.replace(at, 1, gluedLeft && gluedRight ? JoinMark() + placeholder + JoinMark() : placeholder);
  }
  return text;
}

QString FormatLine(const QString& line) {
  const QString one(QChar{kFormatPlaceholder});
  const QString two = one + one;
  const QChar dash(0x2014);
  QString text = FormatLineData(line, QLatin1Char('-'), one);
  text = FormatLineData(text, dash, two);

  // Number marks: "#", "." or ":" between a digit and a digit (or "#") marks
  // the numbers on both sides with "#".
  const auto isMark = [](QChar ch) {
    return ch == QLatin1Char('#') || ch == QLatin1Char('.') || ch == QLatin1Char(':');
  };
  for (qsizetype i = text.size() - 2; i >= 1; --i) {
    if (!isMark(text[i]) || !IsDigit(text[i - 1]) ||
        !(IsDigit(text[i + 1]) || text[i + 1] == QLatin1Char('#')))
      continue;
    if (text[i + 1] != QLatin1Char('#')) text.insert(i + 1, QLatin1Char('#'));
    qsizetype first = i - 1;
    while (first > 0 && IsDigit(text[first - 1])) --first;
    if (first == 0 || text[first - 1] != QLatin1Char('#')) text.insert(first, QLatin1Char('#'));
    // The digits just passed hold no mark; go on left of them.
    i = first;
  }

  // A digit glued to a capital letter ("1John") comes apart, except in Greek
  // and Hebrew modules whose transliterations use digits inside words.
  const uint8_t codePage = BuildCodePage();
  if (codePage != kCodePageGreek && codePage != kCodePageHebrew) {
    for (qsizetype i = text.size() - 2; i >= 1; --i) {
      if (!IsDigit(text[i]) || IsCharacterType(text[i + 1]) != chUpper || text[i - 1] == QLatin1Char('#'))
        continue;
      text.insert(i + 1, JoinMark());
      if (text[i - 1] == QLatin1Char(' ')) text.insert(i, QLatin1Char('#'));
    }
  }

  text = FormatLineData(text, dash, two);
  text = FormatLineData(text, QLatin1Char('-'), one);
  text.replace(one, QStringLiteral("-"));
  text.replace(QStringLiteral("--"), QString(dash));

  for (const QChar mark : {QLatin1Char(':'), QLatin1Char('.'), QLatin1Char('['), QLatin1Char(']')}) {
    text = FormatLineData(text, mark, one);
    text.replace(one, QString(mark));
  }
  text.replace(QStringLiteral("}]"), QStringLiteral("} ]"));
  return text;
}

QString FormatVariantLine(const QString& line, QString& pending, int& count) {
  const QString bar = QStringLiteral("|");
  QString output;
  for (int n = 1;; ++n) {
    const TTokenSpan span = FindToken(line, n);
    if (!span.found) break;
    const QString piece = line.mid(span.start, span.length);
    if (count == 0 && piece != bar) {
      output += piece + QLatin1Char(' ');
      continue;
    }
    pending += piece + QLatin1Char(' ');
    if (piece != bar) continue;
    if (++count < 3) continue;

    count = 0;
    int bars = 0;
    for (int p = 1;; ++p) {
      const QString part = Token(pending, p);
      if (part.isEmpty()) break;
      output += part + QLatin1Char(' ');
      if (part == bar && ++bars == 2) break;
    }
    for (int p = 1;; ++p) {
      const QString part = Token(pending, p);
      if (part.isEmpty()) break;
      output += (part == bar ? QStringLiteral("\\\\II\\\\") : part) + QLatin1Char(' ');
    }
    output += QStringLiteral("| ");
    pending.clear();
  }
  return output;
}

bool Stripper(QString& piece, QString& leading, QString& trailing, QChar open, QChar close) {
  leading.clear();
  trailing.clear();
  bool result = true;

  const bool escapedAmpersand = piece.contains(QStringLiteral("\\&")) && piece != QStringLiteral("\\&");
  if (escapedAmpersand) piece.replace(QLatin1Char('&'), QChar(kAmpersandPlaceholder));

  if (!piece.isEmpty()) {
    const uint8_t type = GetTokenType(piece);
    if ((type & (chUpper | chLower | chNumber)) == 0) {
      // Marks only.
      if (piece.startsWith(open)) {
        if (piece.size() > 1 && piece.endsWith(close)) {
          leading = QStringLiteral(" +") + piece.left(piece.size() - 1);
          trailing = QStringLiteral("  ") + close;
        } else {
          leading = QStringLiteral(" +") + piece;
        }
        piece.clear();
      } else if (piece == QString(QChar(kJoinMark))) {
        trailing = QStringLiteral(" +") + QChar(kJoinMark);
        piece.clear();
        result = false;
      } else if (piece.endsWith(close)) {
        if (piece.size() > 1) leading = QStringLiteral(" +") + piece.left(piece.size() - 1);
        trailing = QStringLiteral("  ") + close;
        piece.clear();
      } else if (piece == QLatin1String("@@") || IsGoTo(piece)) {
        // Kept whole as the word.
      } else {
        trailing = QStringLiteral(" +") + piece;
        piece.clear();
      }
    } else if (type & chOther) {
      qsizetype front = 0;
      while (front < piece.size() && !IsLetterOrDigit(piece[front])) ++front;
      qsizetype back = piece.size();
      while (back > front && !IsLetterOrDigit(piece[back - 1])) --back;
      if (front > 0) leading = QStringLiteral(" -") + piece.left(front);
      if (back < piece.size()) trailing = QStringLiteral("  ") + piece.mid(back);
      piece = piece.mid(front, back - front);
    }
  }

  if (escapedAmpersand) {
    leading.replace(QChar(kAmpersandPlaceholder), QLatin1Char('&'));
    trailing.replace(QChar(kAmpersandPlaceholder), QLatin1Char('&'));
  }

  const TReplaceList& replacements = BuildTarget().replaceList;
  if (replacements.loaded && !piece.isEmpty()) {
    if (IsCharacterType(piece[0]) == chUpper) {
      QString replacement = ReplaceWord(ToLower(piece), false, replacements);
      if (!replacement.isEmpty()) replacement[0] = ToUpper(replacement[0]);
      piece = replacement;
    } else {
      piece = ReplaceWord(piece, false, replacements);
    }
  }
  return result;
}

// ---- The module build ----------------------------------------------------------------

namespace {

// Files of a destination folder that a build makes; an older build's copies
// are replaced or, when the new build has none, removed. The companions
// copied from the sources ("Copyrite.Dat", the module's ".Doc" and the file
// named like the module) are only ever replaced: they may be the only copy.
const char* const kCompiledFiles[] = {"Fonts.Win", "Fonts.Map",   "Id.Dat",       "Control.Dat",
                                      "Text.Dat",  "TextNdx.Dat", "TextOpt.Dat",  "Tokens.Dat",
                                      "Verse.Dat", "Version.Dat", "Version.Ext",  "VerseNdx.Dat",
                                      "Xref.Dat",  "XrefNdx.Dat", "XrefNdxs.Dat", "Version.$$$"};
const char* const kStagingName = "Build.$$$";

constexpr int32_t kMaxToleratedErrors = 10;

QString ModuleName() {
  const TSystemTools& tools = *SystemTools;
  const QString first = Token(tools.ControlParmsText, 1);
  if (!first.isEmpty()) return first;
  QString folder = tools.DestinationFolder;
  while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
  return ExtractFilePrefix(folder);
}

bool IsDefaultBibleName(const QString& name) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(VSN, DefaultVersion) &&
         CompareModuleAbr(BibleCtl->GetModuleAbr(), name) == 0;
}

bool IsKeptWithoutComment(const QString& fileName, const QString& name) {
  static const QStringList pictures = {QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".jpg"),
                                       QStringLiteral(".jpeg"), QStringLiteral(".png")};
  const QString lower = fileName.toLower();
  for (const QString& extension : pictures) {
    if (lower.endsWith(extension)) return true;
  }
  if (lower == QLatin1String("index.dat") || lower.startsWith(QLatin1Char('x'))) return true;
  if (lower == QString::fromLatin1(kStagingName).toLower()) return true;
  for (const char* compiled : kCompiledFiles) {
    if (lower == QString::fromLatin1(compiled).toLower()) return true;
  }
  return lower == QLatin1String("copyrite.dat") || lower == name.toLower() ||
         lower == (name + QStringLiteral(".Doc")).toLower();
}

bool SameFolder(const QString& a, const QString& b) {
  return QDir::cleanPath(QFileInfo(Platform::ResolvePath(a)).absoluteFilePath()) ==
         QDir::cleanPath(QFileInfo(Platform::ResolvePath(b)).absoluteFilePath());
}

// The folder of the library's module of that name when it is another folder
// than `destination`: the catalogue knows a module by its name, so the new
// build would take that module's place there. Empty otherwise.
QString FolderOfModuleNamed(const QString& abbreviation, const QString& destination) {
  if (!BibleCtl || abbreviation.isEmpty()) return QString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindActiveModule(abbreviation) ||
      CompareModuleAbr(BibleCtl->GetModuleAbr(), abbreviation) != 0)
    return QString();
  const QString folder = BibleCtl->GetModulePath();
  if (folder.isEmpty() || folder == QLatin1String("*") || SameFolder(folder, destination)) return QString();
  return folder;
}

// The files of an older notes build that a new one replaces or removes.
bool IsNotesBuildFile(const QString& fileName) {
  static const QRegularExpression indexNote(QStringLiteral("^x\\d{5}$"),
                                            QRegularExpression::CaseInsensitiveOption);
  return fileName.compare(QLatin1String("Index.Dat"), Qt::CaseInsensitive) == 0 ||
         indexNote.match(fileName).hasMatch();
}

// Moves every file the build made from the staging folder into the module
// folder, then removes the older build's files the new one did not make:
// the compiled files (`compiled`) and the notes builder's (`notes`). The
// header goes last, so that a module is never described by a new header
// over old data.
bool CommitStagedModule(const QString& staging, const QString& destination, bool compiled = true,
                        bool notes = false) {
  const QDir stagingDir(Platform::ResolvePath(staging));
  QStringList entries = stagingDir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  const auto headerLast = [](const QString& a, const QString& b) {
    const bool aHeader = a.startsWith(QLatin1String("Version."), Qt::CaseInsensitive);
    const bool bHeader = b.startsWith(QLatin1String("Version."), Qt::CaseInsensitive);
    return aHeader != bHeader ? bHeader : a < b;
  };
  std::sort(entries.begin(), entries.end(), headerLast);
  QStringList made;
  for (const QString& entry : entries) {
    const QString from = staging + entry;
    const QString to = destination + entry;
    const bool moved =
        QFileInfo(stagingDir.filePath(entry)).isDir() ? DirectoryRename(from, to) : FileRename(from, to);
    if (!moved) {
      ToolsLog(QStringLiteral("Unable to move ") + from + QStringLiteral(" to ") + to, 3);
      return false;
    }
    made << entry.toLower();
  }
  QStringList older;
  if (compiled) {
    for (const char* file : kCompiledFiles) older << QString::fromLatin1(file);
  }
  if (notes) {
    for (const QString& file :
         QDir(Platform::ResolvePath(destination)).entryList(QDir::Files | QDir::Hidden)) {
      if (IsNotesBuildFile(file)) older << file;
    }
  }
  for (const QString& name : older) {
    if (!made.contains(name.toLower()) && File_Exists(destination + name))
      (void)FileDelete(destination + name);
  }
  return true;
}

// What the clean-up of a build must undo or remove; it runs on every way
// out of BuildModule, a fault raised through Signal included.
class TBuildCleanUp {
 public:
  TBuildCleanUp(const QString& name, const QString& destination) : name_(name), destination_(destination) {}
  ~TBuildCleanUp() {
    try {
      Run();
    } catch (...) {
      // A fault while cleaning up must not hide the build's own.
    }
  }
  TBuildCleanUp(const TBuildCleanUp&) = delete;
  TBuildCleanUp& operator=(const TBuildCleanUp&) = delete;

  QString staging;          // the staging folder while it exists
  QString booksInpWritten;  // a Books.Inp the build wrote itself
  QString booksInpSaved;    // where a Books.Inp found there waits meanwhile
  QStringList generated;    // further files the build wrote outside the module folder

 private:
  void Run() {
    TSystemTools& tools = *SystemTools;
    InitialUnicodeTranslationTables();
    CloseAllTemporaryLists();
    CloseSortFiles();
    KeepPreparedLines(false);
    BuildTarget().hotTokenCandidates = QStringList();
    BuildTarget().notesStaged = false;
    tools.DestinationFolder = destination_;
    if (!staging.isEmpty()) (void)DirectoryDeleteTree(staging, true);
    if (!booksInpWritten.isEmpty()) (void)FileDelete(booksInpWritten);
    if (!booksInpSaved.isEmpty()) (void)FileRename(booksInpSaved, booksInpWritten);
    for (const QString& file : generated) (void)FileDelete(file);
    if (!tools.CheckOnly && SystemToolsHooks().buildSystemDictionaryAndLibraryForModule)
      SystemToolsHooks().buildSystemDictionaryAndLibraryForModule(name_);
  }

  QString name_;
  QString destination_;
};

// Steps 5 to 11 of a build; the clean-up is the caller's.
bool BuildSteps(const QString& name, TBuildCleanUp& cleanUp) {
  TSystemTools& tools = *SystemTools;
  TBuildTarget& target = BuildTarget();
  TDBControl& header = target.header;

  QString controlPath = ModuleControlPath(tools.SourceFolder, name);
  if (!CreateVersionFile()) return false;

  const int32_t code = header.ModuleCode();
  const bool noteSource = header.StdByte(VF::kNonBibleFlag) != 0;
  const bool bibleText =
      code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
  if (ModuleCodeToNoteType(code) != VSN || bibleText) {
    if (!tools.CheckOnly) {
      for (const QString& mask : {QStringLiteral("i?????.*"), QStringLiteral("m?????.*")})
        (void)DirectoryCopyTree(controlPath, tools.DestinationFolder, nullptr, mask);
    }
    (void)FileSetup(controlPath, tools.DestinationFolder, name);
  } else {
    (void)FileSetup(tools.SourceFolder, tools.DestinationFolder, name);
  }

  if (noteSource) {
    // The notes module builder left the build text in the working folder;
    // a list of books already there is kept aside and put back afterwards.
    const QString booksInp = tools.ControlFilesPath + QStringLiteral("Books.Inp");
    if (File_Exists(booksInp)) {
      const QString saved = tools.ControlFilesPath + GetTempFileName(QStringLiteral("Books.Inp"));
      if (!FileRename(booksInp, saved)) return false;
      cleanUp.booksInpSaved = saved;
    }
    cleanUp.booksInpWritten = booksInp;
    if (!SaveToFile(QStringList{tools.WorkingFolder + name}, booksInp)) return false;
    // The build text, and the companions the notes builder copied into the
    // control-files folder, belong to this build.
    if (!tools.WorkingFolder.isEmpty()) cleanUp.generated << tools.WorkingFolder + name;
    if (!SameFolder(tools.ControlFilesPath, controlPath)) {
      for (const QString& file : {QStringLiteral("NewBkNms.Lst"), QStringLiteral("Fonts.Map")})
        cleanUp.generated << tools.ControlFilesPath + file;
    }
  } else if (!tools.CheckOnly && !File_Exists(tools.DestinationFolder + QStringLiteral("Copyrite.Dat"))) {
    ToolsLog(QStringLiteral("Unable to Copy ") + tools.SourceFolder + QStringLiteral("Copyrite.Dat"), 3);
  }

  if (tools.SysBreak()) return false;
  if (noteSource) {
    NotesTranslateTable(false);
    if (bibleText && !CheckVerses()) return false;
    controlPath = ModuleControlPath(tools.SourceFolder, name);
  } else {
    if (!CheckVerses() || tools.SysBreak()) return false;
    NotesTranslateTable(true);
  }

  tools.WordRecordCount = 0;
  ErrorToleranceMode();
  target.hotTokenCandidates = QStringList();
  target.hotTokenCandidates.reserve(1 << 16);
  OpenSortFiles();
  // The text pass reads the lines as the tokenizer prepared them.
  KeepPreparedLines(!tools.CheckOnly);
  const bool tokenized = tools.ErrorCount <= kMaxToleratedErrors || tools.BatchRunning;
  if (tokenized) (void)Tokenize();
  ErrorToleranceMode();
  header.SetStdInt(VF::kErrorCount, tools.ErrorCount);

  const int32_t errors = header.StdInt(VF::kErrorCount);
  if (errors > kMaxToleratedErrors || target.invalidStrongs) {
    const QString serious = QStringLiteral("Module has ") + QString::number(errors) +
                            QStringLiteral(" serious formatting errors which should be corrected first.");
    if (errors > kMaxToleratedErrors && !MessageBox(serious + QStringLiteral(" Do you wish to continue?"),
                                                    mtConfirmation, 0, QStringLiteral("Compile"))) {
      ToolsLog(serious + QStringLiteral(" Not compiled."), 3);
      return false;
    }
    if (target.invalidStrongs) return false;
  }
  if (tools.CheckOnly) return false;
  if (!tokenized) {
    // The errors found before tokenizing kept the tokenizer from running;
    // the user chose to compile all the same, so the text is tokenized now
    // (else the merge would find nothing and blame the module's size).
    (void)Tokenize();
    ErrorToleranceMode();
    header.SetStdInt(VF::kErrorCount, tools.ErrorCount);
    if (target.invalidStrongs) return false;
  }

  const auto step = [&tools](bool ok) { return ok && !tools.SysBreak(); };
  if (tools.SysBreak()) return false;
  SortSortFiles();
  if (!step(Merge())) return false;
  CloseSortFiles();
  SortAndCheckStringList(target.hotTokenCandidates);
  if (!step(HotTokens())) return false;
  target.hotTokenCandidates = QStringList();
  if (!step(OptXrefIndex())) return false;
  if (!step(MakeText())) return false;
  // A verse index left unoptimised is logged as an error; the module is
  // kept, with the error counted.
  const int32_t loggedBefore = tools.LoggedProblems().errors;
  (void)OptTextIndex();
  tools.ErrorCount += tools.LoggedProblems().errors - loggedBefore;
  // Errors the later passes counted are the module's too.
  ErrorToleranceMode();
  header.SetStdInt(VF::kErrorCount, std::max(header.StdInt(VF::kErrorCount), tools.ErrorCount));

  header.SetModuleCode(static_cast<uint8_t>(ConvertTextModuleCodeToModuleCode(code)));
  const int32_t compiled = header.ModuleCode();
  if (compiled == mcBible || compiled == mcNonStdBible || compiled == mcApocrypha || compiled == mcKoran)
    header.SetStdByte(VF::kNonBibleFlag, 0);
  if (!header.VersionSave(tools.DestinationFolder)) {
    ToolsLog(QStringLiteral("Unable to Save File ") + tools.DestinationFolder + QStringLiteral("Version.Dat"),
             3);
    return false;
  }
  return true;
}

}  // namespace

QString BuildStagingFolder(const QString& destinationFolder) {
  return destinationFolder + QLatin1String(kStagingName) + PathDelimiter;
}

void FinishStagedNotes(bool commit) {
  TBuildTarget& target = BuildTarget();
  if (!SystemTools || !target.notesStaged) return;
  target.notesStaged = false;
  const QString destination = SystemTools->DestinationFolder;
  const QString staging = BuildStagingFolder(destination);
  if (commit && !CommitStagedModule(staging, destination, false, true))
    ToolsLog(QStringLiteral("Unable to move the notes module files into ") + destination, 3);
  (void)DirectoryDeleteTree(staging, true);
}

bool BuildModule() {
  TSystemTools& tools = *SystemTools;
  TBuildTarget& target = BuildTarget();
  target.invalidStrongs = false;
  const QString name = ModuleName();
  const QString destination = tools.DestinationFolder;

  if (IsDefaultBibleName(name)) {
    ToolsLog(
        QStringLiteral("Cannot compile default Bible version, change default Bible to anything but ") + name,
        3);
    return false;
  }
  // The companion of a non-standard Bible set is made from the module files
  // this build may replace; it is made again when next needed.
  (void)DeleteAssociatedNonStandardBibleModule();
  if (!ReadWriteAccess(destination)) {
    ToolsLog(QStringLiteral("Do not have read/write access to the target directory ") + destination +
                 QStringLiteral(" Change access rights or move the directory."),
             3);
    return false;
  }

  const bool notesStaged = target.notesStaged;
  TBuildCleanUp cleanUp(name, destination);
  if (!tools.CheckOnly) {
    const QDir folder(Platform::ResolvePath(destination));
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden)) {
      if (!IsKeptWithoutComment(file, name)) ToolsLog(QStringLiteral("File not deleted: ") + file, 2);
    }
    // The new module is made beside the old one and takes its place only
    // once it is complete; the notes builder may have begun it there.
    const QString staging = BuildStagingFolder(destination);
    if (!notesStaged) (void)DirectoryDeleteTree(staging, true);
    if (!MakeDir(staging)) return false;
    cleanUp.staging = staging;
    tools.DestinationFolder = staging;
  }

  if (!BuildSteps(name, cleanUp)) return false;
  QString fault;
  if (!ModuleReadsBack(cleanUp.staging, fault)) {
    ToolsLog(QStringLiteral("The compiled module would not read back (") + fault +
                 QStringLiteral("); the module in ") + destination + QStringLiteral(" is left as it was"),
             3);
    return false;
  }

  // A module of that name elsewhere would silently leave the library; the
  // author chooses, and a No leaves both folders and the library as they were.
  const QString abbreviation = target.header.ModuleAbr();
  const QString taken = FolderOfModuleNamed(abbreviation, destination);
  if (!taken.isEmpty()) {
    const QString clash = QStringLiteral("The library already holds a module ") + abbreviation +
                          QStringLiteral(", from ") + taken + QStringLiteral(".");
    if (!MessageBox(clash + QStringLiteral(" The module compiled into ") + destination +
                        QStringLiteral(" takes its place in the library. Do you wish to continue?"),
                    mtConfirmation, 0, QStringLiteral("Compile"))) {
      ToolsLog(clash + QStringLiteral(" Not compiled."), 3);
      return false;
    }
  }

  // The last moment a Cancel can still keep the module that is there.
  if (tools.SysBreak()) return false;
  tools.DestinationFolder = destination;
  if (!CommitStagedModule(cleanUp.staging, destination, true, notesStaged)) return false;
  const uint8_t noteType = ModuleCodeToNoteType(target.header.ModuleCode());
  if (noteType == GRK || noteType == HEB || noteType == VSN)
    (void)FileDelete(destination + QStringLiteral("Index.Dat"));
  if (BibleCtl && !BibleCtl->AddModuleFromVersionData(target.header, destination))
    ToolsLog(QStringLiteral("Unable to add the module to the catalogue: ") + name, 2);
  return true;
}

void InitialBMBldMod() {
  RegisterToolRoutine(kToolBuildModule, [] {
    // The reasons are logged on the way, some on the status line only; the
    // outcome is said once, last, where the author looks.
    if (!BuildModule() && SystemTools && !SystemTools->CheckOnly)
      ToolsLog(QStringLiteral("Module NOT COMPILED"), 3);
  });
}

ScopedStandardBible::ScopedStandardBible() : scope_(&selection_) {}
ScopedStandardBible::~ScopedStandardBible() = default;

ScopedStandardBible::Selection::Selection() {
  const TCanon& canon = BibleCanon();
  header_.SetModuleCode(mcBible);
  header_.SetTotalBooks(static_cast<int32_t>(canon.rows.size()));
  header_.SetTotalChapters(canon.totalChapters);
  header_.SetNumberOfVerses(canon.totalVerses);
  header_.SetStdInt(VF::kFirstNTVerse, canon.bookIndex[39]);
  header_.FVersionExt.moduleAbr = QStringLiteral("KJV");
}

bool ScopedStandardBible::Selection::SetMdsPtr(uint8_t noteType, TNotePtr notePtr, uint8_t, int32_t) {
  return (noteType == VSN && notePtr == 0) || (noteType == ntUndefined && notePtr == kDefaultNotePtr);
}

bool ModuleReadsBack(const QString& folder, QString& fault) {
  TMds record;
  const TScopedMds current(&record);
  bool good = false;
  try {
    const int32_t opened = DoInit(folder);
    if (opened != 0) {
      fault = QStringLiteral("it does not open, code ") + QString::number(opened);
    } else {
      const int64_t size = DataFileSize(dfText);
      const int64_t unit = record.qel.textNdxDoubled ? 2 : 1;
      int64_t end = 0;
      good = true;
      for (int32_t verse = 1; verse <= record.header.NumberOfVerses() && good; ++verse) {
        int32_t offset = 0;
        const int64_t length = unit * ReadNdx(verse, dfTextNdx, offset);
        good = length >= 0 && unit * offset == end && end + length <= size;
        if (!good) fault = QStringLiteral("damaged verse index at verse ") + QString::number(verse);
        end += length;
      }
      if (good && end != size) {
        fault = QStringLiteral("the verse index ends before the text");
        good = false;
      }
    }
  } catch (const SystemError& error) {
    fault = error.Message();
    good = false;
  }
  DoEnd();
  return good;
}

bool BuildModuleWithFolders(const TToolPaths& paths, bool noteSet, TLoggedProblems* problems) {
  TSystemTools tools;
  tools.FormShowRtn();
  const auto folder = [](const QString& path) {
    QString text = path.trimmed();
    DirectoryName(text);
    return text;
  };
  tools.SourceFolder = folder(paths.source);
  tools.DestinationFolder = folder(paths.destination.isEmpty() ? paths.source : paths.destination);
  tools.WorkingFolder = paths.working.isEmpty() ? tools.WorkingFolder : folder(paths.working);
  if (tools.WorkingFolder.isEmpty()) tools.WorkingFolder = folder(tools.WorkingPath);
  tools.ControlFilesPath = folder(paths.controlFiles.isEmpty() ? paths.source : paths.controlFiles);
  tools.ControlParmsText = paths.controlParms;
  tools.FirstToken = Token(paths.controlParms, 1);
  tools.FirstOpen = false;
  tools.SysLogOpen();
  // A folder that is not there is named, on the screen and in the log.
  if (!Directory_Exists(tools.SourceFolder)) {
    tools.SysLog(QStringLiteral("*** Error *** Source folder not found: ") + tools.SourceFolder, 3);
    tools.SysLogClose();
    if (problems) *problems = tools.LoggedProblems();
    return false;
  }
  std::optional<ScopedStandardBible> standardBible;
  if (noteSet) {
    if (!EngineSelection()) standardBible.emplace();
    tools.DefaultBible = 0;
    tools.CrossRefs = TStringListCreate(QStringLiteral("BMBldMod.CrossRefs"));
  }
  bool built = false;
  try {
    if (noteSet) {
      built = BuildNotes() && !tools.CriticalError;
      if (!built) tools.SysLog(QStringLiteral("Critical Error. Module NOT COMPILED"), 3);
    }
    if (built || !noteSet) built = BuildModule();
  } catch (const SystemError& error) {
    tools.SysLog(QStringLiteral("*** ") + error.Message(), 3);
    built = false;
  }
  TStringListFreeAndNil(tools.CrossRefs);
  tools.SysLogClose();
  if (problems) *problems = tools.LoggedProblems();
  return built;
}

bool FileSetup(const QString& from, const QString& to, const QString& name) {
  if (SystemTools->CheckOnly) return false;
  (void)CopyTTFonts(from, to);
  for (const QString& file : {name + QStringLiteral(".Doc"), QStringLiteral("Copyrite.Dat")}) {
    if (File_Exists(from + file)) (void)FileCopy(from + file, to + file);
  }
  return false;
}

void ErrorToleranceMode() {
  if (Userlevel(1)) SystemTools->ErrorCount = BuildTarget().header.StdInt(VF::kErrorCount);
}

void NotesTranslateTable(bool bible) {
  SetCharacterType(QChar(27), bible ? chLower : chOther);
  SetCharacterType(QLatin1Char('&'), bible ? chLower : chOther);
  SetCharacterType(QLatin1Char('#'), bible ? chOther : chUpper);
}

bool IsBinaryModule(const QString& folder) {
  return File_Exists(folder + QStringLiteral("Text.Dat")) && File_Exists(folder + QStringLiteral("Xref.Dat"));
}

bool IsQelGreekModule(const QString& abbreviation) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModule(abbreviation) && BibleCtl->GetModuleCodePage() == kCodePageGreek;
}

bool IsQelGreekModule(uint8_t noteType, int32_t index) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, index) && BibleCtl->GetModuleCodePage() == kCodePageGreek;
}
