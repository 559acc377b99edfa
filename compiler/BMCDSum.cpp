/*
 * Turns the headers of compiled modules into report lines and writes them as text files.
 * CreateConfigurationSummary picks the Bible folders and passes each one to ShowDirectory on a
 * single TSummary object. ShowDirectory sorts the folder's entries into name lists, drops empty
 * module folders and calls ShowDetails for each module name, which reads the header through
 * ReadHeader. Module blocks are sorted and flushed folder by folder, while the date list, the
 * obsolete list and the two module lists grow across all folders. Finish must therefore run once,
 * after the last folder and before the lists are saved.
 */
#include "compiler/BMCDSum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <utility>

#include "compiler/SystemTools.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/VersionFormat.h"

namespace {

namespace VF = VersionFormat;

constexpr int kToolCdSummary = 3;
// The highest compiler version, inclusive, at which an error count of zero in a user generated
// module is not taken as proof of quality; see ModuleQuality.
constexpr int32_t kLastUnknownCompiler = 1020000;

// The header fields the summary shows, read from Version.Dat and
// Version.Ext without changing the folder.
struct THeader {
  // Values 6 and 7 put an obsolete-version line at the top of the module's block.
  uint8_t versionId = 0;
  QString abbreviation;
  QString title;
  QString author;
  QString copyrightHolder;
  int32_t moduleCode = 0;
  int32_t language = 0;
  int32_t codePage = 0;
  // This flag and windowsAnsi are two bits of the same header byte; the flags further down each
  // have a byte of their own.
  bool unicodeTokens = false;
  bool windowsAnsi = false;
  int32_t errors = 0;
  bool largeDatabase = false;
  bool sixteenBitTokens = false;
  bool strongs = false;
  bool caseSensitive = false;
  bool smartScrolling = false;
  QString compileDate;  // yyyymmdd
  // Zero leaves the tools version line out of the block.
  int32_t compilerVersion = 0;
};

// Gives nullopt when Version.Dat cannot be opened or is too short, or when the extended header
// fails to load, so a caller sees either a complete header or none.
std::optional<THeader> ReadHeader(const QString& folder) {
  QFile file(folder + QLatin1String(VF::kVersionStdFile));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.read(VF::kVersionStdShortSize);
  // The size must be checked before the copy: a short file would leave part of the fixed header at
  // its initial content and yield false field values.
  if (bytes.size() < VF::kVersionStdShortSize) return std::nullopt;
  TDBControl header;
  std::copy(bytes.begin(), bytes.end(), header.FVersionStd.begin());
  // The extended header can fail by returning false or by throwing. Both end as nullopt, so one
  // damaged module does not stop the whole summary.
  try {
    if (!header.VersionExtLoad(folder)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  THeader h;
  h.versionId = header.StdByte(VF::kVersionId);
  h.abbreviation = header.FVersionExt.moduleAbr;
  h.title = header.FVersionExt.title;
  h.author = header.FVersionExt.author;
  h.copyrightHolder = header.FVersionExt.copyrightHolder;
  h.moduleCode = header.StdByte(VF::kModuleCode);
  h.language = header.StdByte(VF::kLanguageCode);
  h.codePage = header.StdByte(VF::kCodePage);
  const uint8_t flags = header.StdByte(VF::kFlags);
  h.unicodeTokens = (flags & VF::kFlagUnicodeWordList) != 0;
  h.windowsAnsi = (flags & VF::kFlagWindowsAnsi) != 0;
  h.errors = header.StdInt(VF::kErrorCount);
  h.largeDatabase = header.StdByte(VF::kLargeDataBase) != 0;
  h.sixteenBitTokens = header.StdByte(VF::kSixteenBitTokens) != 0;
  h.strongs = header.StdByte(VF::kStrongsFlag) != 0;
  h.caseSensitive = header.StdByte(VF::kCaseSensitive) != 0;
  h.smartScrolling = header.StdByte(VF::kSmartScrolling) != 0;
  // The date is stored as a length byte followed by its characters. Capping the length at 8 keeps
  // a corrupt length byte from pulling the bytes after the date into the text.
  const int dateLength = std::min<int>(header.StdByte(VF::kCompileDate), 8);
  for (int k = 0; k < dateLength; ++k)
    h.compileDate += QLatin1Char(static_cast<char>(header.StdByte(VF::kCompileDate + 1 + k)));
  h.compilerVersion = header.StdInt(VF::kCompilerVersion);
  return h;
}

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Removes the first entry equal to the name, ignoring case.
bool DeleteDirectory(QStringList& list, const QString& name) {
  // Only the list entry goes; nothing on disk is touched, unlike DirectoryDelete. Returning right
  // after removeAt also means the loop never continues with shifted indexes, and a second equal
  // entry stays.
  for (qsizetype k = 0; k < list.size(); ++k) {
    if (SameName(list.at(k), name)) {
      list.removeAt(k);
      return true;
    }
  }
  return false;
}

// Collects the report over one run. The tools object is held by reference and must outlive it.
class TSummary {
 public:
  explicit TSummary(TSystemTools& tools) : tools_(tools) {}

  void ShowDirectory(const QString& folder);
  QStringList Finish();
  // Filled by ShowDetails and unsorted until Finish has run.
  QStringList modulesList;
  QStringList summary2;

 private:
  bool ShowDetails(const QString& moduleFolder);
  void LogError(const QString& folder, const QString& text, QStringList& block);

  TSystemTools& tools_;
  // The text of Summary.Txt in its final order; lines are only ever appended.
  QStringList lines_;
  std::vector<std::pair<QString, QString>> byDate_;  // (date, line)
  QStringList obsolete_;
  std::vector<std::pair<QString, QStringList>> blocks_;  // (date key, lines) of the folder shown
};

// Reports a fault twice: in the module's own block, so that it moves with the block when the
// blocks are sorted, and in the tool log at level 3.
void TSummary::LogError(const QString& folder, const QString& text, QStringList& block) {
  block << QStringLiteral("*** ERROR *** ") + folder + QLatin1Char(' ') + text << QStringLiteral(" ");
  tools_.SysLog(QStringLiteral("CD Summary - ") + folder + QLatin1Char(' ') + text, 3);
}

// Adds one module to the block list, the date list and both module lists. The path must end in a
// slash, because file names are appended directly. False means the header was unreadable and
// nothing was added, so the caller leaves the folder among the unaccounted ones.
bool TSummary::ShowDetails(const QString& moduleFolder) {
  const std::optional<THeader> read = ReadHeader(moduleFolder);
  if (!read) {
    tools_.SysLog(QStringLiteral("Unable to Open - ") + moduleFolder + QLatin1String(VF::kVersionStdFile), 3);
    return false;
  }
  const THeader& h = *read;
  const QString date = FmtDate(h.compileDate);
  const QString language = LanguageName(h.language);
  const QString code = ConvertFromModuleCode(h.moduleCode);
  // The date comes first in the pair as the sort key; the line itself starts with the language, so
  // modules of one date end up grouped by language.
  byDate_.push_back({date, language + QLatin1Char(' ') + date + QLatin1Char(' ') + h.abbreviation +
                               QLatin1Char(' ') + h.title});
  // Padding to 20 and 30 characters aligns the columns; a longer name is not cut but pushes the
  // rest of its line to the right.
  modulesList << code.leftJustified(20) + h.abbreviation.leftJustified(30) + QStringLiteral(" \"") + h.title +
                     QLatin1Char('"');
  const auto quoted = [](const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); };
  summary2 << QStringList{quoted(language), quoted(code), quoted(h.abbreviation), quoted(h.author),
                          quoted(h.title)}
                  .join(QStringLiteral(", "));

  QStringList block;
  if (h.versionId == 6 || h.versionId == 7)
    block << QStringLiteral("****Obsolete Version ") + QString::number(h.versionId) +
                 QStringLiteral(" Module");
  block << QStringLiteral("  ") + moduleFolder;
  block << QStringLiteral("    Module Name         ") + h.title
        << QStringLiteral("    Module Abreviation  ") + h.abbreviation
        << QStringLiteral("    Module Code         ") + code
        << QStringLiteral("    Module Author       ") + h.author
        << QStringLiteral("    Module Copyrightholder - ") + h.copyrightHolder
        << QStringLiteral("    Module Language     ") + language
        << QStringLiteral("    Module CodePage     ") + ConvertFromCodePage(h.codePage);
  if (h.unicodeTokens) block << QStringLiteral("    Module Has Unicode Tokens");
  if (!h.windowsAnsi) {
    block << QStringLiteral("    Module is Obsolete ASCII Module");
    // Remembered for the closing list in Finish as well as being marked in the block.
    obsolete_ << moduleFolder;
  }
  block << QStringLiteral("    Module Quality      ") + ModuleQuality(h.errors, h.author, h.compilerVersion) +
               QStringLiteral(" Errors = ") + QString::number(h.errors);
  // The order of the tests matters: the large flag wins over the token size, and the Strong's flag
  // is looked at only for modules with 16-bit tokens.
  if (h.largeDatabase) {
    block << QStringLiteral("    Module DateBase     Large");
  } else if (!h.sixteenBitTokens) {
    block << QStringLiteral("    Module DateBase     Compact");
  } else if (h.strongs) {
    block << QStringLiteral("    Module DataBase     Medium");
  } else {
    block << QStringLiteral("    Module DataBase     Medium (Obsolete)");
  }
  if (h.caseSensitive) block << QStringLiteral("    Module is Case Sensitive");
  if (h.smartScrolling) block << QStringLiteral("    Module uses Smart Scrolling");
  block << QStringLiteral("    Module Compile Date ") + date;
  if (h.compilerVersion != 0)
    block << QStringLiteral("    Compile Tools Version ") + FmtToolsVersion(h.compilerVersion);
  const uint8_t noteType = ModuleCodeToNoteType(h.moduleCode);
  const bool hasIndex = QFileInfo::exists(moduleFolder + QStringLiteral("Index.Dat"));
  // Index.Dat is checked from both sides: these four note types must not have one, while NTS
  // modules need one unless their code is book or dictionary. Other note types are not checked.
  // The error lines have to be added before the block is stored below.
  if ((noteType == GRK || noteType == HEB || noteType == TPC || noteType == VSN) && hasIndex)
    LogError(moduleFolder, QStringLiteral(" Redundant Index.Dat File"), block);
  if (noteType == NTS && h.moduleCode != mcBook && h.moduleCode != mcDictionary && !hasIndex)
    LogError(moduleFolder, QStringLiteral(" Missing Index.Dat File"), block);
  block << QStringLiteral(" ");
  blocks_.push_back({date, block});
  return true;
}

// Works in three passes: sort the entries into lists, delete the empty folders and their list
// entries, then show what is left. Deleting first keeps empty folders from being reported as
// unreadable modules.
void TSummary::ShowDirectory(const QString& folder) {
  tools_.SysLog(QStringLiteral("Processing Directory: ") + folder, 0);
  QStringList maps;
  QStringList bats;
  QStringList compiled;
  QStringList candidates;
  QStringList names = QDir(folder).entryList(
      QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : std::as_const(names)) {
    const QFileInfo info(folder + name);
    if (info.isDir()) {
      // These folder names count as note sets even without a map file beside them, so their
      // headers are always tried.
      for (const char* special : {"greek", "hebrew", "topics", "3topics", "4topics"}) {
        if (SameName(name, QLatin1String(special))) maps << name;
      }
      // A folder with a dot in its name is passed over: it is neither shown for its Text.Dat, nor
      // deleted when empty, nor listed as unaccounted.
      if (name.contains(QLatin1Char('.'))) continue;
      if (info.dir().exists(name + QStringLiteral("/Text.Dat"))) compiled << name;
      // Image folders never become candidates, which keeps them from being deleted when empty and
      // from being listed as unaccounted.
      if (!name.startsWith(QLatin1String("image"), Qt::CaseInsensitive)) candidates << name;
    } else if (name.endsWith(QLatin1String(".Map"), Qt::CaseInsensitive)) {
      // Paragrap.Map is accepted silently, since it names no module.
      if (!SameName(name, QStringLiteral("Paragrap.Map"))) maps << name.chopped(4);
    } else if (name.startsWith(QLatin1Char('_')) &&
               name.endsWith(QLatin1String(".Bat"), Qt::CaseInsensitive)) {
      // "_Abc.Bat" gives "Abc": the underscore and the four characters of the extension are cut
      // off.
      bats << name.mid(1).chopped(4);
    } else if (!SameName(name, QStringLiteral("bible.dct")) &&
               !SameName(name, QStringLiteral("manual.exe"))) {
      // Such a file is only logged; it stays on the disk.
      tools_.SysLog(QStringLiteral("CD Summary - File Dropped - ") + folder + name, 2);
    }
  }
  // Runs over a copy because the body removes names from candidates itself.
  for (const QString& name : QStringList(candidates)) {
    if (!QDir(folder + name).isEmpty()) continue;
    (void)DirectoryDelete(folder + name, false);
    tools_.SysLog(QStringLiteral("CD Summary - Empty Directory Deleted ") + folder + name, 2);
    if (DeleteDirectory(maps, name))
      tools_.SysLog(
          QStringLiteral("CD Summary - Spurious Notes.Map file ") + folder + name + QStringLiteral(".Map"),
          2);
    if (DeleteDirectory(bats, name))
      tools_.SysLog(QStringLiteral("CD Summary - Spurious Versions.Bat file ") + folder + QLatin1Char('_') +
                        name + QStringLiteral(".Bat"),
                    2);
    (void)DeleteDirectory(candidates, name);
    (void)DeleteDirectory(compiled, name);
  }

  lines_ << QStringLiteral("Contents of directory ") + folder << QStringLiteral(" ");
  // The blocks belong to one folder; without this the previous folder's modules would be printed
  // again here.
  blocks_.clear();
  // Holds every name tried, failed ones included, so a module found by batch file, map and
  // Text.Dat alike is read once and a bad header is logged once.
  QStringList shown;
  for (const QStringList* list : {&bats, &maps, &compiled}) {
    for (const QString& name : *list) {
      if (shown.contains(name, Qt::CaseInsensitive)) continue;  // one block a module
      shown << name;
      if (ShowDetails(folder + name + QLatin1Char('/'))) (void)DeleteDirectory(candidates, name);
    }
  }
  // The blocks by compile date; a module's lines keep their order.
  std::stable_sort(blocks_.begin(), blocks_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& block : blocks_) lines_ += block.second;
  // Every folder no module accounts for is listed.
  if (!candidates.isEmpty()) {
    lines_ << QStringLiteral("  Unaccounted for Directories") << QStringLiteral(" ");
    for (const QString& name : std::as_const(candidates)) lines_ << QStringLiteral("  ") + folder + name;
    lines_ << QStringLiteral(" ");
  }
}

QStringList TSummary::Finish() {
  // Pairs compare by date and then by line. The yyyy/mm/dd form makes text order the same as time
  // order.
  std::stable_sort(byDate_.begin(), byDate_.end());
  lines_ << QString() << QStringLiteral("Modules Sorted by Compile Date") << QString();
  for (const auto& entry : byDate_) lines_ << entry.second;
  if (!obsolete_.isEmpty()) {
    lines_ << QString() << QStringLiteral("Obsolete DOS Ascii Modules") << QString();
    lines_ += obsolete_;
    lines_ << QString();
  }
  // Both lists were filled in folder order; sorting here puts modules of all Bible folders into
  // one sequence.
  modulesList.sort();
  summary2.sort();
  return lines_;
}

}  // namespace

QString FmtDate(const QString& text) {
  // Missing characters simply give empty parts, so an empty date becomes "//", which sorts before
  // any date that starts with a digit.
  return text.mid(0, 4) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') + text.mid(6, 2);
}

QString FmtToolsVersion(int32_t number) {
  QString digits = QString::number(number);
  // Short numbers are filled with zeros on the right, not the left: 1020000 becomes 10200000.
  if (digits.size() < 8) digits = digits.leftJustified(8, QLatin1Char('0'));
  if (digits.at(0) > QLatin1Char('5')) digits = (QLatin1Char('0') + digits).left(8);
  QString text = digits.mid(0, 2) + QLatin1Char('.') + digits.mid(2, 2) + QLatin1Char('.') +
                 digits.mid(4, 2) + QLatin1Char('.') + digits.mid(6, 2);
  while (text.startsWith(QLatin1Char('0'))) text.remove(0, 1);
  return text;
}

QString ModuleQuality(int32_t errors, const QString& author, int32_t compilerVersion) {
  if (errors == 0) {
    // Zero errors count as "Excellent" except for user generated modules up to the limit version,
    // 1020000 itself included.
    return author == QLatin1String("User Generated Module") && compilerVersion <= kLastUnknownCompiler
               ? QStringLiteral("Unknown")
               : QStringLiteral("Excellent");
  }
  // The bands include their upper limits: 10 is "Good", 11 and 25 are "***Poor***", 26 is
  // "***Awful***".
  if (errors <= 10) return QStringLiteral("Good");
  if (errors <= 25) return QStringLiteral("***Poor***");
  return QStringLiteral("***Awful***");
}

bool CreateConfigurationSummary() {
  // The run context must exist before the tool starts, and its two folder paths must end in a
  // separator, as names are appended to them directly.
  TSystemTools& tools = *SystemTools;
  tools.SysLog(QStringLiteral("CD Summary Started"), 0);
  const QString source = tools.SourceFolder;
  const QString destination = tools.DestinationFolder;
  QStringList bibles =
      QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  bibles.erase(std::remove_if(bibles.begin(), bibles.end(),
                              [](const QString& name) {
                                // The prefix test ignores case, and so does the exclusion of
                                // BibleLnd.
                                return !name.startsWith(QLatin1String("Bible"), Qt::CaseInsensitive) ||
                                       SameName(name, QStringLiteral("BibleLnd"));
                              }),
               bibles.end());
  TSummary summary(tools);
  for (const QString& bible : std::as_const(bibles)) summary.ShowDirectory(source + bible + QLatin1Char('/'));
  // Finish has to come before the saves below, since it also sorts the two lists they write.
  const QStringList lines = summary.Finish();
  // Summary.Txt decides the result: if it fails, the other two files are not attempted, whereas a
  // failure to write those is ignored.
  if (!SaveToFile(lines, destination + QStringLiteral("Summary.Txt"), false)) {
    tools.SysLog(QStringLiteral("CD Summary - Unable to open destination file ") + destination, 3);
    return false;
  }
  (void)SaveToFile(summary.modulesList, UDPath + QStringLiteral("Modules.Lst"));
  (void)SaveToFile(summary.summary2, UDPath + QStringLiteral("Summary2.Txt"));
  tools.SysLog(QStringLiteral("CD Summary Completed"), 0);
  return true;
}

void InitialBMCDSum() {
  // The result is dropped here, so a failed run shows only in the tool log.
  RegisterToolRoutine(kToolCdSummary, [] { (void)CreateConfigurationSummary(); });
}
