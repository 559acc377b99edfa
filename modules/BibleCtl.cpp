/*
 * Keeps the catalogue of installed modules in memory and on disk, and converts the codes, names
 * and settings its entries hold. A load settles an interrupted save, fills parallel arrays of
 * records, strings and run-time data indexed by a module handle, and builds from them a sorted
 * name index and one column of handles per note type. Look-ups move a shared cursor that the
 * getters and setters then work on, so a find or an add has to come first. Setters of saved fields
 * mark the catalogue dirty, and a dirty catalogue is written as staged files that replace the old
 * ones under a commit mark. At start the folder paths have to be set before the catalogue is
 * loaded, because the load reads from the user data folder.
 */
#include "modules/BibleCtl.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/StartupStatus.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleDat.h"
#include "modules/BibleFil.h"
#include "modules/NotesCtl.h"
#include "platform/Boxes.h"
#include "platform/PathResolver.h"
#include "platform/ProgramEnvironment.h"
#include "platform/Seams.h"

namespace {

// Where nothing plays the audio Bible its modules are left out.
bool RefusedWithoutPlayback(const QString& abbreviation) {
  // Matches the start of the abbreviation in either case, so "AudioKJV" and "audio" are both
  // refused. Where playback works, nothing is refused.
  return !AudioCanPlay() && abbreviation.startsWith(QLatin1String("Audio"), Qt::CaseInsensitive);
}

// One module code's external name and the note type that decides which column of FTypeIndex its
// entries go into.
struct TModuleCodeRow {
  // Matched exactly, case included, by ConvertToModuleCode.
  const char* name;
  TNoteType noteType;
};

// Indexed by module code. The two reserved codes have no name of their own.
constexpr std::array<TModuleCodeRow, kLastModuleCode + 1> kModuleCodes = {{
    {"Bible", VSN},
    {"NonStdBible", VSN},
    {"Greek", GRK},
    {"Hebrew", HEB},
    {"Topics", TPC},
    {"Book", TPC},
    {"Notes", NTS},
    {"Xrefs", NTS},
    {"Dictionary", TPC},
    {"Undefined", ntUndefined},
    {"Image", IMG},
    {"Apocrypha", VSN},
    {"&Control", ntUndefined},
    {"*", ntReserved14},
    {"Koran", VSN},
    {"MMPlayer", MMP},
    {"SPlayer", SMP},
    {"Explorer", WE},
    {"Document", DOC},
    {"LibraryIndex", TPC},
    {"BibleText", NTS},
    {"Themes", NTS},
    {"NonStdBibleText", NTS},
    {"ApocryphaText", NTS},
    {"KoranText", NTS},
    {"Latin", LAT},
    {"PocketPC", PPC},
    {"Audio", ADB},
    {"*", ntReserved13},
}};

// Indexed by an entry's header byte. The text opens the entry's summary line and also its sort
// key, so it decides the first grouping of the saved catalogue.
constexpr std::array<const char*, 3> kModuleHeaders = {"??", "&&", "**"};
constexpr std::array<const char*, 4> kDBCodes = {"Text", "Binary", "*", "Virtual"};

// The position is the stored code page number. Pages 2, 8 and 9 share the name "*", so that name
// cannot be turned back into 8 or 9.
constexpr std::array<const char*, kCodePageCount> kCodePages = {
    "English",  "*Arabic", "*", "*Chinese", "Greek", "*Hebrew", "*Viet",
    "*Special", "*",       "*", "*Korean",  "*Thai", "*Koran"};

// A language's position in the table is the number stored in a catalogue entry, so rows must not
// be reordered.
struct TLanguageRow {
  const char* code;
  const char* name;
  // A position in kCodePages: Thai has 11, which is "*Thai" there, and Korean has 10, "*Korean".
  int32_t codePage;
};

// The program's own Greek transliteration is language 15 ("QGK").
constexpr std::array<TLanguageRow, kLanguageCount> kLanguages = {{
    {"ENG", "English", 0}, {"DUT", "Dutch", 0},    {"GER", "German", 0},     {"FRE", "French", 0},
    {"ITY", "Italian", 0}, {"SPA", "Spanish", 0},  {"POR", "Portuguese", 0}, {"RUS", "Russian", 0},
    {"SPC", "Special", 7}, {"UKR", "Ukraine", 0},  {"ROM", "Romanian", 0},   {"AFR", "Afrikaans", 0},
    {"DNK", "Danish", 0},  {"SWE", "Swedish", 0},  {"POL", "Polish", 0},     {"QGK", "QELGreek", 4},
    {"GRK", "Greek", 0},   {"HEB", "Hebrew", 0},   {"ARB", "Arabic", 0},     {"THI", "Thai", 11},
    {"CHN", "Chinese", 3}, {"JPN", "Japanese", 0}, {"KRN", "Korean", 10},    {"", "Undefined", 7},
}};

// Looks a name up by a number that may come straight from a record byte. An index outside the
// table gives a null string instead of reading past the array.
template <size_t N>
QString NameAt(const std::array<const char*, N>& names, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(N)) return QString();
  return QString::fromLatin1(names[static_cast<size_t>(index)]);
}

}  // namespace

// ---- Module codes ------------------------------------------------------------

TNoteType ModuleCodeToNoteType(int32_t code) {
  // Codes from 128 to 255 count as the same code with bit 7 set: 130 becomes 2, Greek, and gives
  // GRK. What still lies outside the table afterwards, such as 255 turned into 127, is
  // ntUndefined.
  if (code > 127 && code <= 255) code -= 128;
  if (code < 0 || code > kLastModuleCode) return ntUndefined;
  return kModuleCodes[static_cast<size_t>(code)].noteType;
}

int32_t ConvertToModuleCode(const QString& name) {
  // "Topics" has a row of its own, code 4, which the loop below would return. The test stands
  // first so that the name is read as Book, the same change ConvertTextModuleCodeToModuleCode
  // makes for the number.
  if (name == QLatin1String("Topics")) return mcBook;
  for (int32_t code = 0; code <= kLastModuleCode; ++code) {
    // Both reserved rows are named "*". Without this skip the text "*" would be read as a module
    // code instead of ending as mcUndefined.
    if (code == mcReserved13 || code == mcReserved28) continue;
    if (name == QLatin1String(kModuleCodes[static_cast<size_t>(code)].name)) return code;
  }
  return mcUndefined;
}

QString ConvertFromModuleCode(int32_t code) {
  if (code >= 0 && code <= kLastModuleCode) {
    return QString::fromLatin1(kModuleCodes[static_cast<size_t>(code)].name);
  }
  // Bit 7 is not folded away here as it is in ModuleCodeToNoteType: 130 is logged and named
  // "Undefined", although its note type is GRK.
  StartupLog(QStringLiteral("ConvertFromModuleCode - Undefined Module Code: ") + QString::number(code));
  return QStringLiteral("Undefined");
}

// Maps the codes of text variants to the code of the module they stand for: BibleText, 20, becomes
// Bible, 0. This can change the note type as well, here from NTS to VSN. A code without a variant
// comes back unchanged.
int32_t ConvertTextModuleCodeToModuleCode(int32_t code) {
  switch (code) {
    case mcTopics:
      return mcBook;
    case mcBibleText:
      return mcBible;
    case mcNonStdBibleText:
      return mcNonStdBible;
    case mcApocryphaText:
      return mcApocrypha;
    case mcKoranText:
      return mcKoran;
    default:
      return code;
  }
}

// The letter that opens the name of a text module's note control file: GRK gives "g", and
// GetModuleNoteControlFile makes "g03000" of it. Types without a letter, VSN among them, give "*".
QString GetModuleSuffix(uint8_t noteType) {
  switch (noteType) {
    case GRK:
      return QStringLiteral("g");
    case HEB:
      return QStringLiteral("h");
    case TPC:
      return QStringLiteral("t");
    case IMG:
      return QStringLiteral("i");
    case NTS:
      return QStringLiteral("v");
    default:
      return QStringLiteral("*");
  }
}

QString ConvertFromModuleHeader(int32_t header) {
  return NameAt(kModuleHeaders, header);
}

QString ConvertFromModuleDBCode(int32_t code) {
  return NameAt(kDBCodes, code);
}

// ---- Code pages and languages ------------------------------------------------

QString ConvertFromCodePage(int32_t codePage) {
  return NameAt(kCodePages, codePage);
}

// Compares exactly, case included, and takes the first match, so "*" gives page 2. An unknown name
// is shown to the user in a box and then read as page 0, so the caller gets a usable page in
// either case.
int32_t ConvertToCodePage(const QString& name) {
  for (int32_t page = 0; page < kCodePageCount; ++page) {
    if (name == QLatin1String(kCodePages[static_cast<size_t>(page)])) return page;
  }
  Platform::BoxRequest box;
  box.caption = ProductName;
  box.text = QStringLiteral("ConvertToCodePage - Invalid Code Page <") + name +
             QStringLiteral(
                 "> English assumed. Codepage is a legacy feature that is obsolete "
                 "for unicode modules.");
  box.systemBox = true;
  Platform::ShowBox(box);
  return 0;
}

QString LanguageAbr(int32_t language) {
  // A number outside the table is treated as the Undefined language rather than refused, since it
  // may come from a damaged record byte.
  if (language < 0 || language >= kLanguageCount) language = kUndefinedLanguage;
  return QString::fromLatin1(kLanguages[static_cast<size_t>(language)].code);
}

QString LanguageName(int32_t language) {
  if (language < 0 || language >= kLanguageCount) language = kUndefinedLanguage;
  return QString::fromLatin1(kLanguages[static_cast<size_t>(language)].name);
}

int32_t LanguageCodePage(int32_t language) {
  // Unlike the two name look-ups, a number outside the table does not fall back to the Undefined
  // row, whose page is 7, but to page 0.
  if (language < 0 || language >= kLanguageCount) return 0;
  return kLanguages[static_cast<size_t>(language)].codePage;
}

// Searches the short codes of the whole table before the names, both without regard to case: "grk"
// gives 16 by its code, "QELGreek" gives 15 by its name. An unknown text gives kUndefinedLanguage
// and no message.
int32_t GetLanguageCode(const QString& codeOrName) {
  // Language 23 has no code, so an empty text finds no code; it still ends
  // up as Undefined, through the name table or the fallback.
  for (int32_t language = 0; language < kUndefinedLanguage; ++language) {
    if (codeOrName.compare(LanguageAbr(language), Qt::CaseInsensitive) == 0) return language;
  }
  for (int32_t language = 0; language < kLanguageCount; ++language) {
    if (codeOrName.compare(LanguageName(language), Qt::CaseInsensitive) == 0) return language;
  }
  return kUndefinedLanguage;
}

// ---- Abbreviations and aliases -----------------------------------------------

int32_t CompareModuleAbr(const QString& a, const QString& b) {
  // The order of FFastIndex and the binary search in FindModule both rest on this comparison. A
  // place that compared keys in another way would make entries impossible to find.
  return SysCompareText(a, b);
}

// Puts an underscore in place of each character that is neither a token character nor one of the
// three allowed signs. The length stays the same, and two different texts can end up as the same
// abbreviation.
QString CreateValidModuleAbr(const QString& text) {
  QString result = text;
  for (QChar& ch : result) {
    if (IsTokenCharacter(ch)) continue;
    if (ch == QLatin1Char('&') || ch == QLatin1Char('_') || ch == QLatin1Char('~')) continue;
    ch = QLatin1Char('_');
  }
  return result;
}

// A text is valid when CreateValidModuleAbr would change nothing in it. The empty text would pass
// that comparison, so it is refused separately.
bool ValidateModuleAbr(const QString& text) {
  return !text.isEmpty() && CreateValidModuleAbr(text) == text;
}

// Decides whether an alias may have its own key in the name index. The Latin entry, the
// placeholder and the system entries, whose names begin with "&", get none. An alias equal to the
// abbreviation is refused too, as it would give one entry two equal keys.
bool IsValidAlias(const QString& abbreviation, const QString& alias) {
  if (alias.isEmpty() || alias == QLatin1String("*")) return false;
  if (CompareModuleAbr(abbreviation, QStringLiteral("Latin")) == 0) return false;
  if (CompareModuleAbr(abbreviation, QStringLiteral("_DUMMY_")) == 0) return false;
  if (abbreviation.startsWith(QLatin1Char('&'))) return false;
  return CompareModuleAbr(abbreviation, alias) != 0;
}

// ---- Alternate titles ----------------------------------------------------------

QString AlternateTitlesFileName() {
  return HDPath + QStringLiteral("AltTitle.") + Opt.language;
}

// Returns token 2 of the first line whose token 1 is the abbreviation, and removes that line. A
// line is therefore used for one module at most, and the list gets shorter for the searches that
// follow. Without a match the list is unchanged.
std::optional<QString> TakeAlternateTitle(const QString& abbreviation, QStringList& lines) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (CompareModuleAbr(Token(lines[i], 1), abbreviation) != 0) continue;
    // Read before removeAt, which moves the following line to index i.
    const QString title = Token(lines[i], 2);
    lines.removeAt(i);
    return title;
  }
  return std::nullopt;
}

// ---- Small converters --------------------------------------------------------

QString BoolToStr(bool flag) {
  return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// Only the first character decides, so "True" and "1x" are both true. An empty text is read as a
// blank and so as false, while a text such as "yes" gives no value and leaves the decision to the
// caller.
std::optional<bool> ReadBool(const QString& text) {
  const QChar first = text.isEmpty() ? QLatin1Char(' ') : text.at(0);
  switch (first.unicode()) {
    case '1':
    case 'T':
    case 't':
      return true;
    case '0':
    case 'F':
    case 'f':
    case ' ':
      return false;
    default:
      return std::nullopt;
  }
}

// A text that ReadBool cannot interpret is reported and then counts as false, so callers need no
// error path of their own.
bool StrToBool(const QString& text) {
  if (const std::optional<bool> flag = ReadBool(text)) return *flag;
  SignalContinue(QStringLiteral("StrToBool Conversion Error <") + text + QLatin1Char('>'));
  return false;
}

// Writes the letters in a fixed order: bold with underline gives "BU". A plain style gives "N", so
// the field is not empty in the blank-separated summary line.
QString FontStyleToStr(uint8_t style) {
  QString result;
  if (style & fsBold) result += QLatin1Char('B');
  if (style & fsItalic) result += QLatin1Char('I');
  if (style & fsUnderline) result += QLatin1Char('U');
  if (style & fsStrikeOut) result += QLatin1Char('S');
  return result.isEmpty() ? QStringLiteral("N") : result;
}

// Accepts the capital letters in any order. "N" and unknown letters set no flag, so the result of
// FontStyleToStr reads back as the same four flags.
uint8_t StrToFontStyle(const QString& text) {
  uint8_t style = 0;
  if (text.contains(QLatin1Char('B'))) style |= fsBold;
  if (text.contains(QLatin1Char('I'))) style |= fsItalic;
  if (text.contains(QLatin1Char('U'))) style |= fsUnderline;
  if (text.contains(QLatin1Char('S'))) style |= fsStrikeOut;
  return style;
}

void ShowError(const QString& text) {
  Signal(QStringLiteral("BibleCtl: ") + text);
}

// ---- System description ------------------------------------------------------

QString FormatSystemConfiguration(const TSystemDescription& facts) {
  // Builds the text from the given facts alone and asks the system nothing, so equal facts give
  // equal text. CurrentSystemDescription supplies the live values.
  QString text;
  if (facts.platformId == 1) {
    // Platform 1 covers three systems told apart by the minor version: 0 gives Windows 95, 10
    // gives Windows 98 and 90 gives Windows ME.
    if (facts.minorVersion <= 9) {
      text = QStringLiteral("Windows 95 Version:");
    } else if (facts.minorVersion >= 90) {
      text = QStringLiteral("Window ME Version:");
    } else {
      text = QStringLiteral("Windows 98 Version:");
    }
  } else if (facts.platformId == 2) {
    text = QStringLiteral("Windows NT Version");
    // These are not exclusive branches. A later line overwrites an earlier one, so with both winXP
    // and windows7 set the text is "Windows7".
    if (facts.win2000) text = QStringLiteral("Win2K");
    if (facts.winXP) text = QStringLiteral("WinXP");
    if (facts.vista) text = QStringLiteral("Vista");
    if (facts.windows7) text = QStringLiteral("Windows7");
  } else {
    text = QStringLiteral("Windows ??? Version: ?.?");
  }
  text += QStringLiteral(" (%1) %2.%3").arg(facts.platformId).arg(facts.majorVersion).arg(facts.minorVersion);
  if (facts.wine) text += QStringLiteral(" (Wine)");
  // At most one reader is named. The general screenReader flag counts only when neither of the two
  // known products was found, and the mode flag below is added independently.
  if (facts.jaws) {
    text += QStringLiteral(" (Jaws)");
  } else if (facts.windowEyes) {
    text += QStringLiteral(" (WindowEyes)");
  } else if (facts.screenReader) {
    text += QStringLiteral(" (Unknown Screen Reader)");
  }
  if (facts.screenReaderMode) text += QStringLiteral(" (Screen Reader Mode)");
  text += QLatin1Char(' ');
  if (facts.platformId == 2) {
    // The system and the processor are described separately: a 32-bit system on four 64-bit
    // processors gives "(Win32) [64x4 Bit Processor]".
    text += facts.windows64 ? QStringLiteral("(Win64)") : QStringLiteral("(Win32)");
    text += facts.processor64 ? QStringLiteral(" [64") : QStringLiteral(" [32");
    text += QStringLiteral("x%1 Bit Processor]").arg(facts.processors);
  } else {
    text += QStringLiteral("[Not Defined]");
  }
  text += QStringLiteral("; ") + facts.screenCharacteristics;
  if (facts.nortonAntiVirus) text += QStringLiteral("; Norton Antivirus");
  text += QStringLiteral("; ") + facts.accountType + facts.windowMode;
  return text;
}

// Judges by folders alone: one of the three names directly below either program folder is enough,
// and the search stops there.
bool IsNortonAntiVirus() {
  const QString folders[] = {WindowsProgramFilesDirectory(), WindowsProgramFilesDirectory32Bit()};
  for (const QString& folder : folders) {
    // With an empty folder the bare name would be looked up with no folder in front of it.
    if (folder.isEmpty()) continue;
    for (const char* name : {"Symantec", "NortonInstaller", "Norton Internet Security"}) {
      if (QFileInfo(Platform::ResolvePath(folder + QLatin1String(name))).isDir()) return true;
    }
  }
  return false;
}

// Collects the live facts for FormatSystemConfiguration. Each call asks the system anew, and the
// check for Norton also looks at folders on disk.
TSystemDescription CurrentSystemDescription() {
  TOSVersionInfo version;
  (void)SysGetVersionEx(version);
  TSystemDescription facts;
  facts.platformId = version.platformId;
  facts.majorVersion = version.majorVersion;
  facts.minorVersion = version.minorVersion;
  facts.win2000 = IsWin2000();
  facts.winXP = IsWinXP();
  facts.vista = IsVista();
  facts.windows7 = IsWindows7();
  // The program runs on Linux itself; IsWine only selects its compatibility
  // branches and is no fact about the system.
  facts.wine = false;
  facts.jaws = IsJawsScreenReader();
  facts.windowEyes = IsWindowEyesScreenReader();
  facts.screenReader = IsScreenReader();
  facts.screenReaderMode = ScreenReader();
  facts.windows64 = Is64BitWindows();
  facts.processor64 = Is64BitProcessor();
  facts.processors = SysNumberOfProcessors();
  facts.screenCharacteristics = ScreenCharacteristicsText();
  facts.nortonAntiVirus = IsNortonAntiVirus();
  facts.accountType = SysGetAccountType();
  facts.windowMode = WindowModeSuffix();
  return facts;
}

QString SystemConfigurationInformation() {
  return FormatSystemConfiguration(CurrentSystemDescription());
}

// ---- The module catalogue ----------------------------------------------------

std::unique_ptr<TBibleCtl> BibleCtl;

namespace {

using namespace BibleCtlFormat;

// Binary records of kRecordSize bytes, in the same order as the entries of Bible.Ext.
const QString kControlFile = QStringLiteral("Bible.Ctl");
// Text lines, kExtLinesPerEntry to an entry. Their number tells the load how many entries there
// are and how long Bible.Ctl has to be.
const QString kExtensionFile = QStringLiteral("Bible.Ext");
// One readable line per entry. It is replaced together with the other two, but LoadEntries does
// not read it; BibleWinLog copies it to the log.
const QString kSummaryFile = QStringLiteral("Bible.Win");
// Present while a save is past its point of no return (see FileSave).
const QString kCommitMark = QStringLiteral("Bible.$$$");
// The abbreviation of a placeholder entry, which gets neither index keys nor an alias.
const QString kDummy = QStringLiteral("_DUMMY_");
// While the "&&PGM" entry holds this text, GetControlFileExists answers false and the catalogue
// counts as one that has to be rebuilt.
const QString kReconfigure = QStringLiteral("Reconfigure");

// Bible.Ctl is staged as Bible.Ctl.$$$ in the same folder. The name differs from the commit mark,
// Bible.$$$, so the two cannot be confused.
QString Staged(const QString& fileName) {
  return fileName + QStringLiteral(".$$$");
}

// The order matters: WriteCatalogueFiles pairs this array position by position with its three
// replace steps.
const std::array<QString, 3>& CatalogueFiles() {
  static const std::array<QString, 3> files = {kControlFile, kExtensionFile, kSummaryFile};
  return files;
}

TCatalogueSaveHook catalogueSaveHook;
// Without a reader each open database counts as used 0 times, and GetModuleOldest then returns the
// first one it meets.
TMdsUseCountReader mdsUseCountReader;
const TSeamDeclaration saveHookSeam("BibleCtl.catalogueSaveHook", catalogueSaveHook, TSeamUse::TestsOnly);
const TSeamDeclaration useCountSeam("BibleCtl.mdsUseCountReader", mdsUseCountReader);
// Without a resolver, AssociatedNonStandardBibleVersion answers kDefaultNotePtr.
TNonStandardBibleResolver nonStandardBibleResolver;
const TSeamDeclaration nonStandardSeam("BibleCtl.nonStandardBibleResolver", nonStandardBibleResolver);

// Thrown by a test hook's crash: the save stops where it stands.
struct SimulatedCatalogueCrash {};

// The last load found Bible.Ext's lines no multiple of an entry's.
bool extensionCut = false;

// Asks the hook before a step of a save. Fail makes the step count as failed, so the normal
// clean-up runs. Crash throws past that clean-up, so the files stay as a killed program would
// leave them.
bool SaveStepMayRun(TCatalogueSaveStep step) {
  if (!catalogueSaveHook) return true;
  switch (catalogueSaveHook(step)) {
    case TSaveStepAction::Run:
      return true;
    case TSaveStepAction::Fail:
      return false;
    case TSaveStepAction::Crash:
      throw SimulatedCatalogueCrash{};
  }
  return true;
}

// The folder part of a local path, with its delimiter; empty when it has
// none.
QString FolderPart(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

// Stops at one character, so a bare "/" stays a path. Several delimiters go at once: "/mods/KJV//"
// becomes "/mods/KJV".
QString WithoutTrailingDelimiter(QString path) {
  while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
    path.chop(1);
  return path;
}

bool SameFolder(const QString& a, const QString& b) {
  return CompareFileName(a, b) == 0;
}

// A string goes into Bible.Ext as one line whatever it holds.
QString OneLine(QString text) {
  // A break kept inside a title would add a line to Bible.Ext, shift the fields after it and spoil
  // the line count that LoadEntries checks. Each break character becomes one blank, so a CR LF
  // pair gives two.
  for (QChar& ch : text) {
    if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) ch = QLatin1Char(' ');
  }
  return text;
}

QString Quoted(const QString& text) {
  return QLatin1Char('"') + text + QLatin1Char('"');
}

// Finishes or discards what an interrupted save left in the folder. With
// the commit mark present the staged files are the new catalogue and
// replace the old; without it they never became one and are deleted.
// False when a committed save could not be finished (the files are then a
// mixture and must not be read).
bool FinishInterruptedSave(const QString& dir) {
  if (!File_Exists(dir + kCommitMark)) {
    for (const QString& name : CatalogueFiles()) {
      if (File_Exists(Staged(dir + name))) (void)FileDelete(Staged(dir + name));
    }
    return true;
  }
  bool finished = true;
  for (const QString& name : CatalogueFiles()) {
    // A staged file that is absent was moved before the interruption, so its absence is no
    // failure. This lets the same step be repeated after a second interruption.
    if (File_Exists(Staged(dir + name)) && !SysMoveFileEx(Staged(dir + name), dir + name)) finished = false;
  }
  StartupLog(QStringLiteral("BibleCtl: Finished an interrupted save of the module catalogue in ") + dir);
  // The mark goes once no move has failed. Otherwise it stays, and the next load tries the
  // remaining moves again.
  if (finished) (void)FileDelete(dir + kCommitMark);
  return finished;
}

// Writes the bytes as a new file through the checked file layer.
bool WriteBinaryFile(const QString& fileName, const QByteArray& bytes) {
  // True only when the file was opened, the bytes were written and the close succeeded. Empty
  // bytes skip PutRec and still create the file, which is how the commit mark is made.
  TFileRec* f = nullptr;
  if (!VBOpen(fileName, kOpenCreate, f)) return false;
  bool written = bytes.isEmpty() || PutRec(bytes.constData(), static_cast<int32_t>(bytes.size()), f);
  try {
    VBClose(f);
  } catch (const SystemError&) {
    written = false;  // the length check failed and was reported; the old file stays
  }
  return written;
}

// The whole of Bible.Ctl when it holds exactly `size` bytes.
bool ReadControlFile(const QString& fileName, int64_t size, QByteArray& bytes) {
  bytes.clear();
  const int64_t length = FileLength(fileName);
  // With no entries expected there is nothing to read, and a length of zero or less is accepted.
  if (size == 0) return length <= 0;
  // The expected size is the entry count of Bible.Ext times kRecordSize. Any other length shows
  // that the two files do not belong together, so nothing is read.
  if (length != size) return false;
  TFileRec* f = nullptr;
  if (!VBOpen(fileName, kOpenRead, f)) return false;
  bytes.resize(size);
  int64_t done = 0;
  while (done < size) {
    // Reads pieces of up to 1,048,576 bytes. With filled pieces, a file of 2,500,000 bytes takes
    // two full ones and a last one of 402,848.
    int32_t count = static_cast<int32_t>(std::min<int64_t>(size - done, 1 << 20));
    if (!GetRec(bytes.data() + done, count, f) || count <= 0) break;
    done += count;
  }
  // Reached after a failed read as well, so the file is closed in both cases; the comparison below
  // then tells whether everything arrived.
  VBClose(f);
  return done == size;
}

// Writes the three contents as staged files, then the commit mark, then moves the staged files
// over the old ones. A failure before the mark deletes the staged files and leaves the old
// catalogue in place. The folder is created when it is missing, and an empty dir skips that check.
bool WriteCatalogueFiles(const QString& dir, const QByteArray& records, const QStringList& extLines,
                         const QStringList& summaryLines) {
  if (!dir.isEmpty() && !Directory_Exists(dir) && !MakeDir(dir)) return false;
  (void)FinishInterruptedSave(dir);
  // Returns false so that a failing step can clean up and report the failure in one statement.
  const auto discard = [&dir] {
    for (const QString& name : CatalogueFiles()) (void)FileDelete(Staged(dir + name));
    return false;
  };
  if (!SaveStepMayRun(TCatalogueSaveStep::WriteControl) ||
      !WriteBinaryFile(Staged(dir + kControlFile), records)) {
    return discard();
  }
  if (!SaveStepMayRun(TCatalogueSaveStep::WriteExtension) ||
      !SaveToFile(extLines, Staged(dir + kExtensionFile))) {
    return discard();
  }
  if (!SaveStepMayRun(TCatalogueSaveStep::WriteSummary) ||
      !SaveToFile(summaryLines, Staged(dir + kSummaryFile))) {
    return discard();
  }
  // The point of no return. The mark has no content; its presence alone turns the staged set into
  // the new catalogue.
  if (!SaveStepMayRun(TCatalogueSaveStep::Commit) || !WriteBinaryFile(dir + kCommitMark, QByteArray())) {
    return discard();
  }
  // Past the mark a failure leaves it in place, and the next load finishes
  // the replacement.
  const std::array<TCatalogueSaveStep, 3> steps = {TCatalogueSaveStep::ReplaceControl,
                                                   TCatalogueSaveStep::ReplaceExtension,
                                                   TCatalogueSaveStep::ReplaceSummary};
  for (size_t i = 0; i < steps.size(); ++i) {
    const QString target = dir + CatalogueFiles()[i];
    if (!SaveStepMayRun(steps[i]) || !SysMoveFileEx(Staged(target), target)) return false;
  }
  if (!SaveStepMayRun(TCatalogueSaveStep::EndCommit) || !FileDelete(dir + kCommitMark)) {
    // The three files are already in place, so a mark that stays behind is logged and the save
    // still counts as done. The next load finds no staged file to move and removes the mark.
    StartupLog(QStringLiteral("BibleCtl: Commit mark not removed: ") + dir + kCommitMark);
  }
  return true;
}

}  // namespace

// An empty hook lets the steps of a save run unhindered again.
void SetCatalogueSaveHook(TCatalogueSaveHook hook) {
  catalogueSaveHook = std::move(hook);
}

void SetMdsUseCountReader(TMdsUseCountReader reader) {
  mdsUseCountReader = std::move(reader);
}

void SetNonStandardBibleResolver(TNonStandardBibleResolver resolver) {
  nonStandardBibleResolver = std::move(resolver);
}

QString TBibleControl::Date() const {
  // The date is stored as a length byte followed by at most kDateLength bytes in the system code
  // page. A length byte larger than the field, as in a damaged record, is cut so that no
  // neighbouring field is read.
  const int length = std::min<int>(Byte(kDate), kDateLength);
  return SystemCodePageToUnicode(
      QByteArrayView(reinterpret_cast<const char*>(bytes.data()) + kDate + 1, length));
}

void TBibleControl::SetDate(const QString& date) {
  const QByteArray encoded = UnicodeToSystemCodePage(date.left(kDateLength));
  // Cleared first so that a shorter date leaves no tail of the old one behind; the record is saved
  // byte for byte.
  std::fill(bytes.begin() + kDate, bytes.begin() + kDate + 1 + kDateLength, uint8_t{0});
  SetByte(kDate, static_cast<uint8_t>(encoded.size()));
  std::copy(encoded.cbegin(), encoded.cend(), bytes.begin() + kDate + 1);
}

// ---- Data and files ------------------------------------------------------------

TBibleCtl::TBibleCtl() {
  InitialBibleCtl();
}

// Returns the object to an empty catalogue with no cursor and nothing to save. It drops the
// run-time data too, so selections, font numbers and database pointers held by entries are gone
// afterwards.
void TBibleCtl::InitialBibleCtl() {
  FFastIndex.clear();
  for (auto& column : FTypeIndex) column.clear();
  FEntries.clear();
  FStrings.clear();
  FRuntime.clear();
  FDefaultNotes.clear();
  FDefaultModule.fill(0);
  FDefaultDictionary = -1;
  FDefaultLibrary = -1;
  FEntryCount = 0;
  FLastFindPosition = 0;
  // Gives (128 / 128 + 1) * 128 = 256 empty slots to begin with.
  GrowArrays(128);
  FModuleHandle = kNoModuleHandle;
  FDirty = 0;
}

// Makes sure that slot n itself exists, growing in steps of 128: n = 300 gives (2 + 1) * 128 = 384
// slots. The three arrays grow together because one handle indexes them all. Growing can move the
// elements, so references taken from Rec or Str must not be kept across a call.
void TBibleCtl::GrowArrays(int32_t n) {
  if (n < Capacity()) return;
  const size_t capacity = static_cast<size_t>((n / 128 + 1) * 128);
  FEntries.resize(capacity);
  FStrings.resize(capacity);
  FRuntime.resize(capacity);
}

// Tests against the slots, not against FEntryCount. A handle to the slot just behind the last
// entry therefore passes, which a placeholder entry needs before it is counted.
bool TBibleCtl::IsHandle(TModuleHandle handle) const {
  return handle >= 0 && handle < Capacity();
}

TBibleControl& TBibleCtl::Rec(TModuleHandle handle) {
  // at() throws std::out_of_range for a bad handle. A negative one becomes a huge index in the
  // cast and is caught as well.
  return FEntries.at(static_cast<size_t>(handle));
}
const TBibleControl& TBibleCtl::Rec(TModuleHandle handle) const {
  return FEntries.at(static_cast<size_t>(handle));
}
TBibleControlV& TBibleCtl::Str(TModuleHandle handle) {
  return FStrings.at(static_cast<size_t>(handle));
}
const TBibleControlV& TBibleCtl::Str(TModuleHandle handle) const {
  return FStrings.at(static_cast<size_t>(handle));
}

// The common check of the readers: without a current entry they throw here instead of reading some
// other slot.
const TBibleControl& TBibleCtl::Cur() const {
  if (!IsHandle(FModuleHandle)) {
    throw std::out_of_range("BibleCtl: no current catalogue entry (" + std::to_string(FModuleHandle) + ")");
  }
  return Rec(FModuleHandle);
}
const TBibleControlV& TBibleCtl::CurStr() const {
  // Cur() is called for its check alone; the comma then yields the strings of the same handle.
  return (void)Cur(), Str(FModuleHandle);
}
const TBibleControlRuntime& TBibleCtl::CurRun() const {
  return (void)Cur(), FRuntime[static_cast<size_t>(FModuleHandle)];
}

QString TBibleCtl::ExpandedPath(TModuleHandle handle) const {
  return ExpandStoredPath(Str(handle).path);
}

// The alias is not stored but derived from the entry's path at each call, so it changes when the
// path does. An empty path and "*" both mean that there is no path and hence no alias.
QString TBibleCtl::AliasOf(TModuleHandle handle) const {
  const QString& stored = Str(handle).path;
  if (stored.isEmpty() || stored == QLatin1String("*")) return QString();
  return ExtractFilePrefix(WithoutTrailingDelimiter(ExpandedPath(handle)));
}

// Replaces the catalogue in memory by the one in dir, indexes it and drops the entries that do not
// hold. When the files do not fit together, or no usable Bible entry is left, the files are
// deleted and the system values reset, so that the module scan builds everything again. The cursor
// is on no entry afterwards.
void TBibleCtl::FileLoad(const QString& dir) {
  ScopedProgressLevel progress(0, QStringLiteral("FileLoad"));
  ProgressFormStatus(QStringLiteral("Loading: ") + dir + kControlFile);
  InitialBibleCtl();
  // Has to come before any of the files is examined, since it may replace all three.
  const bool consistent = FinishInterruptedSave(dir);
  if (File_Exists(dir + kExtensionFile)) {
    // An empty Bible.Ext (a full disk, a kill before its first write) holds
    // no catalogue at all, and says so rather than blaming Bible.Ctl.
    const bool emptyExtension = FileLength(dir + kExtensionFile) == 0;
    extensionCut = false;
    if (!consistent || emptyExtension || !LoadEntries(dir)) {
      // Bible.Ctl does not belong to Bible.Ext, or Bible.Ext is cut: reading
      // them would give entries another's fields. Nothing is read; the scan
      // of this start rebuilds it all.
      InitialBibleCtl();
      DeleteControlFile();
      // DeleteControlFile removes the files in the user data folder. This call covers dir itself,
      // which may be a different folder.
      DeleteBibleCtlFiles(dir);
      SignalContinue(emptyExtension ? QStringLiteral("BibleCtl: ") + dir + kExtensionFile +
                                          QStringLiteral(" is empty; the module catalogue is built again.")
                     : extensionCut ? QStringLiteral("Bible.Ext Corrupted")
                                    : QStringLiteral("Bible.Ctl Corrupted"));
    }
  }
  // Built before the invalid entries go, because DeleteEntry takes their keys out of the indexes
  // and GetControlFileExists searches them.
  InitialFastIndexing();
  ProgressFormStatus(QStringLiteral("Deleting Invalid Entries from: ") + dir + kControlFile);
  DeleteInvalidEntries();
  if (!GetControlFileExists()) {
    DeleteControlFile();
    DeleteBibleCtlFiles(dir);
    SetCdRomPath(QString());
    // No real date is 0000/00/00, so the comparison in GetCdPath with a real date on a medium
    // fails and the catalogue counts as out of date.
    SetCdDate(QStringLiteral("0000/00/00"));
    SetHardDiskPath(QString());
    SetUserHardDiskPath(QString());
  }
  FDefaultModule.fill(0);
  FModuleHandle = kNoModuleHandle;
}

// Takes the strings and the entry count from Bible.Ext, then the records from Bible.Ctl. Entry i
// has its record at byte i * kRecordSize and its strings from line i * kExtLinesPerEntry on. False
// means that the files are damaged or do not fit, and extensionCut tells FileLoad which one to
// name. FEntryCount is set last, so a failure leaves no entries counted.
bool TBibleCtl::LoadEntries(const QString& dir) {
  QStringList lines;
  if (!LoadFromFileRaw(lines, dir + kExtensionFile)) {
    StartupLog(QStringLiteral("BibleCtl: Unable to read ") + dir + kExtensionFile);
    return true;
  }
  // The save writes nine strings for an entry: 18 lines are two entries, while 20 lines cannot be
  // divided among entries at all.
  if (lines.size() % kExtLinesPerEntry != 0) {
    // Cut or lengthened: damage, which the load reports as such (and the
    // rebuild of this start mends), not the end of the start.
    extensionCut = true;
    return false;
  }
  const int32_t n = static_cast<int32_t>(lines.size() / kExtLinesPerEntry);
  QByteArray bytes;
  if (!ReadControlFile(dir + kControlFile, int64_t{n} * kRecordSize, bytes)) return false;
  GrowArrays(n);
  for (int32_t i = 0; i < n; ++i) {
    TBibleControl& record = Rec(i);
    std::copy_n(bytes.constData() + static_cast<qsizetype>(i) * kRecordSize, kRecordSize,
                record.bytes.begin());
    // The note type is not saved. It is derived from the module code here, before
    // InitialFastIndexing uses it to choose a column.
    FRuntime[static_cast<size_t>(i)].noteType = ModuleCodeToNoteType(record.Byte(kModuleCode));
    const qsizetype first = static_cast<qsizetype>(i) * kExtLinesPerEntry;
    TBibleControlV& strings = Str(i);
    strings.abbreviation = lines[first + kExtAbbreviation];
    strings.path = lines[first + kExtPath];
    strings.title = lines[first + kExtTitle];
    strings.fontName = lines[first + kExtFontName];
    strings.fixedFontName = lines[first + kExtFixedFontName];
    strings.cdPath = lines[first + kExtCDPath];
    strings.associatedBible = lines[first + kExtAssociatedBible];
    strings.author = lines[first + kExtAuthor];
    strings.categories = lines[first + kExtCategories];
  }
  FEntryCount = n;
  return true;
}

void TBibleCtl::DeleteInvalidEntries() {
  // Runs from the last handle down because DeleteEntry lowers FEntryCount only when the last entry
  // goes. With 8 entries and handles 7 and 6 invalid, the count falls to 7 and then to 6; upwards
  // it would stop at 7.
  for (TModuleHandle h = FEntryCount - 1; h >= 0; --h) {
    const TBibleControlV& strings = Str(h);
    // These entries are kept whatever their header, code and path hold, so the checks below must
    // not see them.
    if (IsInstallationModule(strings.abbreviation)) continue;
    const TBibleControl& record = Rec(h);
    const uint8_t header = record.Byte(kHeader);
    bool invalid = (header != kHeaderAvailable && header != kHeaderAbsentMedium) ||
                   record.Byte(kModuleCode) == mcUndefined || !ValidateModuleAbr(strings.abbreviation);
    if (!invalid && !StaysBelowItsRoot(strings.path)) {
      // A damaged or altered catalogue must not send the engine outside
      // the folders it names.
      StartupLog(QStringLiteral("BibleCtl: Entry ") + strings.abbreviation +
                 QStringLiteral(" dropped: its path <") + strings.path +
                 QStringLiteral("> leaves its folder"));
      invalid = true;
    }
    // A compiled module must have its folder, but this is tested only below the program folder. A
    // folder elsewhere, such as on a medium, may be missing just for now.
    if (!invalid && record.Byte(kDatabaseCode) == kDbCompiled) {
      const QString path = ExpandedPath(h);
      invalid = IsOnHardDrive(path) && !Directory_Exists(path);
    }
    if (invalid) DeleteEntry(h);
  }
}

// Does nothing for a catalogue without changes. FDirty is cleared only after a complete save, so
// after a failure a later call tries again.
bool TBibleCtl::FileSave(const QString& dir) {
  if (!FDirty) return true;
  ScopedProgressLevel progress(0, QStringLiteral("FileSave"));
  ProgressFormStatus(QStringLiteral("Saving: ") + dir + kSummaryFile);
  QByteArray records;
  QStringList extLines;
  QStringList summaryLines;
  // The three contents are complete in memory before a file is touched, so trouble with an entry
  // cannot leave half-written files.
  FileSaveBibleControl(records, extLines, summaryLines);
  bool saved = false;
  try {
    saved = WriteCatalogueFiles(dir, records, extLines, summaryLines);
  } catch (const SimulatedCatalogueCrash&) {
    // Returns without a message and without cleaning up, since a killed program would do neither.
    return false;
  }
  if (!saved) {
    SignalContinue(
        QStringLiteral("BibleCtl.FileSave: The module catalogue could not be saved in ") + dir +
        QStringLiteral(". The catalogue files there are unchanged or will be completed at the next start."));
    return false;
  }
  FDirty = 0;
  return true;
}

// Fills the three contents in sorted order, so position n in each of them is the same module. That
// position need not be the entry's present handle: after a save and a load the same module can
// have another handle, and handles must not be kept across the two.
void TBibleCtl::FileSaveBibleControl(QByteArray& records, QStringList& extLines, QStringList& summaryLines) {
  records.clear();
  extLines.clear();
  summaryLines.clear();
  TModuleHandles handles;
  BibleControlSort(handles);
  records.reserve(static_cast<qsizetype>(handles.size()) * kRecordSize);
  for (TModuleHandle h : handles) {
    const TBibleControl& record = Rec(h);
    const TBibleControlV& s = Str(h);
    try {
      // The summary and the strings are made before anything is appended. An exception here leaves
      // the three lists at equal length.
      const QString summary = FileSaveBibleControlEntry(record, s);
      const QStringList lines = {OneLine(s.abbreviation),    OneLine(s.path),          OneLine(s.title),
                                 OneLine(s.fontName),        OneLine(s.fixedFontName), OneLine(s.cdPath),
                                 OneLine(s.associatedBible), OneLine(s.author),        OneLine(s.categories)};
      summaryLines << summary;
      records.append(reinterpret_cast<const char*>(record.bytes.data()), kRecordSize);
      extLines << lines;
    } catch (const std::exception&) {
      // Left out of all three files, so the others stay aligned.
      SignalContinue(QStringLiteral("Damaged Module: ") + s.abbreviation + QLatin1Char(' ') + s.path);
    }
  }
}

// Describes one entry as a single line of blank-separated fields in a fixed order. The same text
// serves the summary file, the result of DeleteEntry and the log lines written when a module is
// added.
QString TBibleCtl::FileSaveBibleControlEntry(const TBibleControl& r, const TBibleControlV& s) {
  const auto flag = [&r](int offset) { return BoolToStr(r.Byte(offset) != 0); };
  const QStringList fields = {
      ConvertFromModuleHeader(r.Byte(kHeader)),
      ConvertFromModuleCode(r.Byte(kModuleCode)),
      s.abbreviation,
      ConvertFromCodePage(r.Byte(kCodePage)),
      LanguageName(r.Byte(kLanguage)),
      ConvertFromModuleDBCode(r.Byte(kDatabaseCode)),
      QString::number(r.Int(kModuleIndex)),
      Quoted(s.path),
      Quoted(s.title),
      Quoted(s.fontName),
      FontStyleToStr(r.Byte(kFontStyle)),
      Quoted(s.fixedFontName),
      QString::number(r.Int(kRadix)),
      flag(kExtension),
      Quoted(s.cdPath),
      QString::number(r.Int(kNoteIndex)),
      flag(kUserCompiled),
      QString::number(r.Int(kErrorCount)),
      Quoted(r.Date()),
      Quoted(s.associatedBible),
      flag(kSmartScrolling),
      Quoted(s.author),
      Quoted(s.categories),
      QStringLiteral("Unicode=") + flag(kUnicode),
      QStringLiteral("ReverseText=") + flag(kReverseText),
      QStringLiteral("SpecialFont=") + flag(kSpecialFont),
  };
  // An empty quoted field is written as "*", the sign for no value. The blank in the search text
  // ties the match to the start of a field.
  return OneLine(fields.join(QLatin1Char(' '))).replace(QStringLiteral(" \"\""), QStringLiteral(" \"*\""));
}

// Lists the handles of the available and absent-medium entries in the order of the saved files.
// The upper-case key consists of header text, group and name, so slots marked empty drop out of
// the catalogue at this point.
void TBibleCtl::BibleControlSort(TModuleHandles& handles) {
  std::vector<std::pair<QString, TModuleHandle>> keys;
  for (TModuleHandle h = 0; h < FEntryCount; ++h) {
    const TBibleControl& record = Rec(h);
    const uint8_t header = record.Byte(kHeader);
    if (header != kHeaderAvailable && header != kHeaderAbsentMedium) continue;
    QString name = Str(h).abbreviation;
    const int32_t code = record.Byte(kModuleCode);
    QString group;
    if (CompareModuleAbr(name, QStringLiteral("Notes")) == 0) {
      // "Notes" itself goes ahead of the other modules of its kind.
      group = ConvertFromModuleCode(code) + QLatin1Char(' ');
      if (!(name.size() > 0 && name[0].isDigit())) group += QLatin1Char(' ');
    } else if (code == mcNonStdBible || code == mcApocrypha || code == mcKoran) {
      // Related kinds share a group and are sorted by name among each other: an Apocrypha module
      // stands among the Bibles, a Dictionary among the Books.
      group = QStringLiteral("Bible");
    } else if (code == mcBook || code == mcDictionary || code == mcLibraryIndex) {
      group = QStringLiteral("Book");
    } else if (code == mcXrefs || (code >= mcBibleText && code <= mcKoranText)) {
      group = QStringLiteral("Notes");
    } else {
      group = ConvertFromModuleCode(code);
    }
    // "!" comes before digits and letters, so names with a leading underscore move to the front of
    // their group. The change is made in a copy; the entry keeps its abbreviation.
    if (name.startsWith(QLatin1Char('_'))) name[0] = QLatin1Char('!');
    keys.emplace_back(
        ToUpper(ConvertFromModuleHeader(header) + QLatin1Char(' ') + group + QLatin1Char(' ') + name), h);
  }
  // Stable, so entries with equal keys keep the order of their handles and repeated saves give the
  // same sequence.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return SortCompare(a.first, b.first) < 0; });
  handles.clear();
  for (const auto& key : keys) handles.push_back(key.second);
  FDirty = 1;
}

// Compares by UTF-16 code unit as if the shorter text were filled up with blanks: "AB" equals "AB
// " and comes before "ABC".
int TBibleCtl::SortCompare(const QString& a, const QString& b) {
  const qsizetype n = std::max(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const int x = i < a.size() ? a[i].unicode() : ' ';
    const int y = i < b.size() ? b[i].unicode() : ' ';
    if (x != y) return x - y;
  }
  return 0;
}

// Builds both indexes anew from the available entries. A note pointer is a position in a column,
// so it can change with each call and must not be kept across one; abbreviations stay valid.
void TBibleCtl::InitialFastIndexing() {
  FFastIndex.clear();
  for (auto& column : FTypeIndex) column.clear();
  for (TModuleHandle h = 0; h < FEntryCount; ++h) {
    // Entries on an absent medium get no keys and no column, so neither kind of look-up finds them
    // after this.
    if (Rec(h).Byte(kHeader) != kHeaderAvailable) continue;
    const QString& abbreviation = Str(h).abbreviation;
    FFastIndex.push_back({ToUpper(abbreviation), h});
    const QString alias = AliasOf(h);
    if (IsValidAlias(abbreviation, alias)) FFastIndex.push_back({ToUpper(alias), h});
    InitialFastIndexingEntryAdd(h, FRuntime[static_cast<size_t>(h)].noteType);
  }
  // Has to use the comparison FindModule searches with, or its halving steps would go the wrong
  // way.
  std::stable_sort(FFastIndex.begin(), FFastIndex.end(),
                   [](const TFastKey& a, const TFastKey& b) { return CompareModuleAbr(a.key, b.key) < 0; });
}

// Appends the entry to the column of its note type and records the position as its note pointer. A
// note type beyond the table goes to the last column, which is why that column can hold a mixture.
void TBibleCtl::InitialFastIndexingEntryAdd(TModuleHandle handle, uint8_t noteType) {
  std::vector<TModuleHandle>& column = FTypeIndex[std::min<size_t>(noteType, kNoteTypeCount - 1)];
  FRuntime.at(static_cast<size_t>(handle)).notePtr = static_cast<int32_t>(column.size());
  column.push_back(handle);
}

// Removes the abbreviation key and the alias key, then closes the gap in the column: taking 9 out
// of {4, 9, 12} gives entry 12 the note pointer 1 instead of 2. The entry itself stays in its
// slot.
void TBibleCtl::RemoveFromIndexes(TModuleHandle handle) {
  std::erase_if(FFastIndex, [handle](const TFastKey& key) { return key.handle == handle; });
  // The entry is looked for in every column: a changed module code leaves it
  // in the column of its old note type until the next indexing.
  for (std::vector<TModuleHandle>& column : FTypeIndex) {
    const auto it = std::find(column.begin(), column.end(), handle);
    if (it == column.end()) continue;
    const auto position = static_cast<size_t>(it - column.begin());
    column.erase(it);
    for (size_t p = position; p < column.size(); ++p) {
      FRuntime[static_cast<size_t>(column[p])].notePtr = static_cast<int32_t>(p);
    }
  }
  FRuntime.at(static_cast<size_t>(handle)).notePtr = -1;
}

void TBibleCtl::InitialFastIndexingEntryDelete(const QString& abbreviation, uint8_t /*noteType*/) {
  if (!FindModule(abbreviation)) return;
  // Kept in a local because the entry is addressed by its handle after the indexes have changed.
  const TModuleHandle handle = FModuleHandle;
  RemoveFromIndexes(handle);
  Rec(handle).SetByte(kHeader, kHeaderEmpty);
}

// Finds its own place by a search and inserts before any equal key, which keeps the index sorted.
// An equal key is not refused; FindModule chooses between entries that share one.
void TBibleCtl::InitialFastIndexingModuleAbrAdd(const QString& key, TModuleHandle handle, int32_t /*hint*/) {
  const QString upper = ToUpper(key);
  const auto place =
      std::lower_bound(FFastIndex.begin(), FFastIndex.end(), upper,
                       [](const TFastKey& a, const QString& b) { return CompareModuleAbr(a.key, b) < 0; });
  FFastIndex.insert(place, {upper, handle});
}

// Marks the slot as empty instead of moving the entries behind it, so other handles stay valid.
// The count shrinks only when the last entry goes. The result is the entry's summary line, or an
// empty text for the placeholder or a handle outside the slots.
QString TBibleCtl::DeleteEntry(TModuleHandle handle) {
  if (!IsHandle(handle)) return QString();
  QString result;
  // Taken before the header is emptied, because the line contains the header's text.
  if (Str(handle).abbreviation != kDummy) result = FileSaveBibleControlEntry(Rec(handle), Str(handle));
  RemoveFromIndexes(handle);
  Rec(handle).SetByte(kHeader, kHeaderEmpty);
  if (handle + 1 == FEntryCount) --FEntryCount;
  FDirty = 1;
  FModuleHandle = kNoModuleHandle;
  return result;
}

void TBibleCtl::DeleteInactiveEntries() {
  // From the last handle down, as in DeleteInvalidEntries, so that a run of absent entries at the
  // end shortens the catalogue fully.
  for (TModuleHandle h = FEntryCount - 1; h >= 0; --h) {
    if (Rec(h).Byte(kHeader) == kHeaderAbsentMedium) DeleteEntry(h);
  }
}

// Gives up the catalogue: module entries without a path or below the program, user data or medium
// folder are marked empty, and the files in the user data folder are deleted. System entries and
// modules in other places stay in memory. The cursor ends on no entry.
void TBibleCtl::DeleteControlFile() {
  for (TModuleHandle h = 0; h < FEntryCount; ++h) {
    // The system entries hold values such as paths and dates in their titles, and these outlive
    // the modules.
    if (Rec(h).Byte(kModuleCode) == mcControlEntry) continue;
    const QString& stored = Str(h).path;
    const QString local = ExpandedPath(h);
    const bool noPath = stored.isEmpty() || stored == QLatin1String("*");
    // Tested both by the stored prefix and by the expanded path, so an entry whose path was stored
    // in full is recognised too.
    const bool ours = HasStoredPrefix(stored, TPathRoot::HD) || HasStoredPrefix(stored, TPathRoot::UD) ||
                      HasStoredPrefix(stored, TPathRoot::CD) || IsOnHardDrive(local) ||
                      IsOnUserHardDrive(local) || IsOnCDRom(local);
    if (noPath || ours) Rec(h).SetByte(kHeader, kHeaderEmpty);
  }
  FDirty = 1;
  // From here on GetControlFileExists answers false. It is set before the save so that a saved
  // catalogue carries it.
  SetPgm(kReconfigure);
  // Saved first so that nothing is left to save at shutdown; the files are
  // then deleted and the next start rebuilds the catalogue.
  if (!UDPath.isEmpty() && !SameFolder(UDPath, HDPath)) FileSave(UDPath);
  // The headers above were changed without touching the indexes, which would still list the
  // emptied entries until this call.
  InitialFastIndexing();
  if (!UDPath.isEmpty()) DeleteBibleCtlFiles(UDPath);
  FModuleHandle = kNoModuleHandle;
}

// True when the cursor is on a counted entry that is in use. Unlike the readers it may be called
// without a current entry.
bool TBibleCtl::ValidHeader() const {
  if (FModuleHandle < 0 || FModuleHandle >= FEntryCount) return false;
  const uint8_t header = Rec(FModuleHandle).Byte(kHeader);
  return header == kHeaderAvailable || header == kHeaderAbsentMedium;
}

// ---- Finding and the cursor ----------------------------------------------

bool TBibleCtl::FindModule(const QString& abbreviation) {
  // Searches the sorted keys and puts the cursor on the entry found. After a miss among existing
  // keys the cursor is on no entry and FLastFindPosition holds the negated lower bound of the
  // search. Callers that need their old cursor have to save it.
  const int32_t count = static_cast<int32_t>(FFastIndex.size());
  if (count == 0) {
    FLastFindPosition = 0;
    return false;
  }
  const auto equal = [&](int32_t i) {
    return CompareModuleAbr(abbreviation, FFastIndex[static_cast<size_t>(i)].key) == 0;
  };
  int32_t hit = -1;
  int32_t low = 0;
  // FLastHit is a hint that saves the search when the same name is asked for again. The index may
  // have changed since, so its range and its key are tested first.
  if (FLastHit >= 0 && FLastHit < count && equal(FLastHit)) {
    hit = FLastHit;
  } else {
    int32_t high = count - 1;
    // Narrows the range until low and high are neighbours, and tests both afterwards. For E among
    // A, C, E, G: middle 1 is C, so low becomes 1; middle 2 is E, so high becomes 2, and the
    // second test below hits.
    while (high - low > 1) {
      const int32_t middle = (low + high) / 2;
      if (CompareModuleAbr(abbreviation, FFastIndex[static_cast<size_t>(middle)].key) > 0) {
        low = middle;
      } else {
        high = middle;
      }
    }
    if (equal(low)) {
      hit = low;
    } else if (equal(high)) {
      hit = high;
    }
  }
  if (hit < 0) {
    FLastFindPosition = -low;
    FModuleHandle = kNoModuleHandle;
    return false;
  }
  // An alias may equal another module's abbreviation; the abbreviation wins.
  for (int32_t i = hit; i >= 0 && equal(i); --i) {
    if (CompareModuleAbr(abbreviation, Str(FFastIndex[static_cast<size_t>(i)].handle).abbreviation) == 0)
      hit = i;
  }
  for (int32_t i = hit + 1; i < count && equal(i); ++i) {
    // The hit already carries the name as its own abbreviation, so no later entry can be a better
    // choice. If no entry of the run does, the alias hit stands.
    if (CompareModuleAbr(abbreviation, Str(FFastIndex[static_cast<size_t>(hit)].handle).abbreviation) == 0)
      break;
    if (CompareModuleAbr(abbreviation, Str(FFastIndex[static_cast<size_t>(i)].handle).abbreviation) == 0)
      hit = i;
  }
  FModuleHandle = FFastIndex[static_cast<size_t>(hit)].handle;
  FLastHit = hit;
  FLastFindPosition = hit;
  return true;
}

// As FindModule, but an entry that is not available counts as not found and clears the cursor. The
// extra test is needed because GetCdPath can mark an entry absent while its keys are still in the
// index.
bool TBibleCtl::FindActiveModule(const QString& abbreviation) {
  if (FindModule(abbreviation) && Rec(FModuleHandle).Byte(kHeader) == kHeaderAvailable) return true;
  FModuleHandle = kNoModuleHandle;
  return false;
}

// Finds an entry by its position in the column of a note type; notePtr is not a handle. A note
// type or position outside the table is answered with false, so callers can count positions
// upwards until it fails.
bool TBibleCtl::FindModuleType(uint8_t noteType, int32_t notePtr) {
  if (noteType >= kNoteTypeCount) {
    FModuleHandle = kNoModuleHandle;
    return false;
  }
  const std::vector<TModuleHandle>& column = FTypeIndex[noteType];
  if (notePtr < 0 || notePtr >= static_cast<int32_t>(column.size())) {
    FModuleHandle = kNoModuleHandle;
    return false;
  }
  FModuleHandle = column[static_cast<size_t>(notePtr)];
  const TBibleControl& record = Rec(FModuleHandle);
  if (record.Byte(kHeader) != kHeaderAvailable) return false;  // on an absent medium: the cursor stays
  // An entry just added has this code until its caller sets the real one, and must not be handed
  // out before that.
  if (record.Byte(kModuleCode) == mcUndefined) {
    FModuleHandle = kNoModuleHandle;
    return false;
  }
  return true;
}

// Steps through the entries in use, skipping emptied slots. A negative handle starts at 0, and
// feeding each result back gives the next one. The cursor follows, and is on no entry at the end.
bool TBibleCtl::GetNextModuleHandle(TModuleHandle& handle) {
  handle = handle < 0 ? 0 : handle + 1;
  for (; handle < FEntryCount; ++handle) {
    const uint8_t header = Rec(handle).Byte(kHeader);
    if (header == kHeaderAvailable || header == kHeaderAbsentMedium) {
      FModuleHandle = handle;
      return true;
    }
  }
  FModuleHandle = kNoModuleHandle;
  return false;
}

// Accepts a counted entry or no entry at all. Any other value is reported and leaves the cursor
// where it was.
void TBibleCtl::SetModuleHandle(TModuleHandle handle) {
  if (handle == kNoModuleHandle || (handle >= 0 && handle < FEntryCount)) {
    FModuleHandle = handle;
    return;
  }
  ShowError(QStringLiteral("SetModuleHandle - Value Out of Range ") + QString::number(handle));
}

// Remembers the cursor so that a look-up in the same scope can move it freely. With a null
// catalogue the guard does nothing.
ScopedCatalogueCursor::ScopedCatalogueCursor(TBibleCtl* catalogue)
    : catalogue_(catalogue), saved_(catalogue != nullptr ? catalogue->FModuleHandle : kNoModuleHandle) {}

// Restores the cursor on each way out of the scope. The catalogue may have shrunk meanwhile: a
// saved handle 7 with 7 entries left no longer exists, and the cursor is then on no entry.
ScopedCatalogueCursor::~ScopedCatalogueCursor() {
  if (catalogue_ == nullptr) return;
  const bool stillThere = saved_ >= 0 && saved_ < catalogue_->FEntryCount;
  catalogue_->FModuleHandle = stillThere ? saved_ : kNoModuleHandle;
}

void TBibleCtl::RangeCheck(const QString& property) {
  // Equal to FEntryCount is allowed, because AddModuleWithNoteType fills a placeholder in that
  // slot without counting it.
  if (FModuleHandle >= 0 && FModuleHandle <= FEntryCount && FModuleHandle < Capacity()) return;
  // Saved before the error is signalled, so that the changes made so far reach the disk whatever
  // happens next.
  if (!UDPath.isEmpty()) FileSave(UDPath);
  Signal(QStringLiteral("Range Check Error for Property BibleCtl.") + property +
         QStringLiteral(" ModuleHandle: ") + QString::number(FModuleHandle));
}

QString TBibleCtl::Name(uint8_t noteType, int32_t notePtr) {
  ScopedCatalogueCursor keep(this);
  return FindModuleType(noteType, notePtr) ? Str(FModuleHandle).abbreviation : QString();
}

namespace {
// This pair stands for the entry under the cursor instead of naming one by type and position.
bool IsCurrentPair(uint8_t noteType, int32_t notePtr) {
  return noteType == ntUndefined && notePtr == -1;
}
}  // namespace

TModuleHandle TBibleCtl::TitledEntry(uint8_t noteType, int32_t notePtr) {
  ScopedCatalogueCursor keep(this);
  if (FindModuleType(noteType, notePtr)) return FModuleHandle;
  // The failed look-up has cleared the cursor by now, so the entry meant by the special pair is
  // read from the guard.
  const TModuleHandle current = keep.Saved();
  return IsCurrentPair(noteType, notePtr) && current >= 0 && current < FEntryCount ? current
                                                                                   : kNoModuleHandle;
}

QString TBibleCtl::Title(uint8_t noteType, int32_t notePtr) {
  const TModuleHandle h = TitledEntry(noteType, notePtr);
  // An entry that is not found still gets a label made of its note type and number, so the caller
  // has a text to show.
  if (h < 0) return NoteTypeToStr(noteType) + QLatin1Char('-') + QString::number(notePtr);
  return Str(h).abbreviation + QStringLiteral(" - ") + Str(h).title;
}

QString TBibleCtl::TitleAndDate(uint8_t noteType, int32_t notePtr) {
  const TModuleHandle h = TitledEntry(noteType, notePtr);
  if (h < 0) return QString();
  QString text = Str(h).abbreviation + QStringLiteral(" - ") + Str(h).title;
  const QString date = Rec(h).Date();
  if (!date.isEmpty()) text += QStringLiteral(" <") + date + QLatin1Char('>');
  return text;
}

bool TBibleCtl::ModuleOnCDRom(uint8_t noteType, int32_t notePtr) {
  ScopedCatalogueCursor keep(this);
  bool found = false;
  // In this branch the cursor has not moved, so the getters in the return statement read the entry
  // it was on.
  if (IsCurrentPair(noteType, notePtr)) {
    found = keep.Saved() >= 0 && keep.Saved() < FEntryCount;
  } else {
    found = FindModuleType(noteType, notePtr);
  }
  // Both are needed: a recorded medium path, and a module that really lies on the medium. One
  // copied to the hard disk has the first but not the second.
  return found && !GetModuleCDPath().isEmpty() && IsOnCDRom(GetModulePath());
}

int32_t TBibleCtl::GetModuleTypeSpan(uint8_t noteType, int32_t notePtr) {
  ScopedCatalogueCursor keep(this);
  return FindModuleType(noteType, notePtr) ? GetModuleSpan() : 3000;
}

// ---- Readers of the current entry --------------------------------------------

QString TBibleCtl::GetModuleAbr() const {
  return CurStr().abbreviation;
}
QString TBibleCtl::GetModuleAlias() const {
  return (void)Cur(), AliasOf(FModuleHandle);
}
QString TBibleCtl::GetModuleAssociatedBibleVersion() const {
  return CurStr().associatedBible;
}
QString TBibleCtl::GetModuleAuthor() const {
  return CurStr().author;
}
QString TBibleCtl::GetModuleCategories() const {
  return CurStr().categories;
}
QString TBibleCtl::GetModuleTitle() const {
  return CurStr().title;
}

QString TBibleCtl::GetModuleCDPath() const {
  const QString& stored = CurStr().cdPath;
  // "*" is the stored sign for no path; callers get an empty text for it.
  if (stored.isEmpty() || stored == QLatin1String("*")) return QString();
  return ExpandStoredPath(stored);
}

QString TBibleCtl::GetModulePath() const {
  return (void)Cur(), ExpandedPath(FModuleHandle);
}

uint8_t TBibleCtl::GetModuleCode() const {
  return Cur().Byte(kModuleCode);
}
uint8_t TBibleCtl::GetModuleCodePage() const {
  return Cur().Byte(kCodePage);
}
uint8_t TBibleCtl::GetModuleLanguageCode() const {
  return Cur().Byte(kLanguage);
}
uint8_t TBibleCtl::GetModuleDBCode() const {
  return Cur().Byte(kDatabaseCode);
}
uint8_t TBibleCtl::GetModuleFontStyle() const {
  return Cur().Byte(kFontStyle);
}
uint8_t TBibleCtl::GetModuleHeader() const {
  return Cur().Byte(kHeader);
}
int32_t TBibleCtl::GetModuleErrorCount() const {
  return Cur().Int(kErrorCount);
}
int32_t TBibleCtl::GetModuleNoteIndex() const {
  return Cur().Int(kNoteIndex);
}
bool TBibleCtl::GetModuleExtension() const {
  return Cur().Byte(kExtension) != 0;
}
bool TBibleCtl::GetModuleUnicode() const {
  return Cur().Byte(kUnicode) != 0;
}
bool TBibleCtl::GetModuleUserCompiled() const {
  return Cur().Byte(kUserCompiled) != 0;
}
bool TBibleCtl::GetModuleSmartScrolling() const {
  return Cur().Byte(kSmartScrolling) != 0;
}
bool TBibleCtl::GetModuleUseSpecialFont() const {
  return Cur().Byte(kSpecialFont) != 0;
}

bool TBibleCtl::GetModuleReverseText() const {
  // Answers without a current entry where most readers throw, as GetModuleRadix does.
  if (FModuleHandle == kNoModuleHandle) return false;
  return Cur().Byte(kReverseText) != 0;
}

// Gives 50 both without a current entry and for an entry whose radix was never set, which is
// stored as 0.
int32_t TBibleCtl::GetModuleRadix() const {
  if (FModuleHandle == kNoModuleHandle) return 50;
  const int32_t radix = Cur().Int(kRadix);
  return radix == 0 ? 50 : radix;
}

int32_t TBibleCtl::GetModuleIndex() const {
  const int32_t index = Cur().Int(kModuleIndex);
  // Throws for a value outside 0 to 3 rather than passing a damaged one on to callers that may use
  // it as an index.
  if (index < 0 || index > 3) throw std::out_of_range("BibleCtl: module index " + std::to_string(index));
  return index;
}

bool TBibleCtl::GetModuleCombined() const {
  return Cur().Int(kModuleIndex) != 0;
}
QString TBibleCtl::GetModuleDate() const {
  return Cur().Date();
}

// Chooses the font in a fixed order. A module flagged for a special font gets its own name, even
// an empty one. Projector mode shows English modules, language 0, in Tahoma. An empty name or one
// of the four common fonts then gives way to the user's font, and any other name is kept.
QString TBibleCtl::GetModuleFontName() const {
  const QString& name = CurStr().fontName;
  if (Cur().Byte(kSpecialFont)) return name;
  if (ViewProjectorMode() && Cur().Byte(kLanguage) == 0) return QStringLiteral("Tahoma");
  static const char* const kCommonFonts[] = {"Tahoma", "Palatino", "MS Sans Serif", "Times New Roman"};
  if (name.isEmpty()) return Opt.fontName;
  for (const char* common : kCommonFonts) {
    if (name.compare(QLatin1String(common), Qt::CaseInsensitive) == 0) return Opt.fontName;
  }
  return name;
}

QString TBibleCtl::GetModuleFixedFontName() const {
  const QString& name = CurStr().fixedFontName;
  return name.isEmpty() ? Opt.fixedFontName : name;
}

uint8_t TBibleCtl::GetModuleNoteType() const {
  return CurRun().noteType;
}
int32_t TBibleCtl::GetModuleNotePtr() const {
  return CurRun().notePtr;
}
bool TBibleCtl::GetModuleSelected() const {
  return CurRun().selected != 0;
}
bool TBibleCtl::GetModuleSelectedDomain() const {
  return CurRun().selectedDomain != 0;
}
TMds* TBibleCtl::GetModuleDatabasePtr() const {
  return CurRun().mds;
}

// The tests depend on their order: an image module gets 200 whatever its database code and radix
// are.
int32_t TBibleCtl::GetModuleSpan() const {
  if (GetModuleCode() == mcImage) return 200;
  if (GetModuleDBCode() == kDbText && Cur().Int(kRadix) == 4) return 1000;
  return 3000;
}

// A text module keeps its note control files in the folder "00" below its own. That name is joined
// directly, so the expanded path has to end with its delimiter.
QString TBibleCtl::GetModuleNoteControlPath() const {
  switch (GetModuleDBCode()) {
    case kDbText:
      return GetModulePath() + QStringLiteral("00") + PathDelimiter;
    case kDbCompiled:
      return MakePath(GetModulePath());
    default:
      return QString();
  }
}

QString TBibleCtl::GetModuleNoteControlFile(uint8_t noteType) const {
  // For GRK this is "g03000" in the control folder. The leading :: picks the free function that
  // takes a note type.
  return GetModuleNoteControlPath() + ::GetModuleSuffix(noteType) + QStringLiteral("03000");
}

// Compiled modules have Index.Dat in their own folder, and modules without a database of their own
// have no index. Text modules use a ".Map" file named after the module, as do the system entries,
// whatever their database code says.
QString TBibleCtl::GetModuleIndexPath() const {
  const bool system = IsInstallationModule(GetModuleAbr());
  const uint8_t code = GetModuleDBCode();
  if (!system && code == kDbCompiled) return MakePath(GetModulePath()) + QStringLiteral("Index.Dat");
  if (!system && (code == kDbNone || code == kDbVirtual)) return QString();
  return FolderPart(GetModulePath()) + GetModuleAbr() + QStringLiteral(".Map");
}

int32_t TBibleCtl::GetModuleDefault(uint8_t noteType) const {
  return noteType < kNoteTypeCount ? FDefaultModule[noteType] : -1;
}

// ---- Setters of the current entry ------------------------------------------

void TBibleCtl::SetByteField(const char* property, int offset, uint8_t value) {
  // The common path of the byte setters. The record is written and marked dirty only when the
  // value differs, so setting fields to what they already hold causes no save. The property name
  // appears only in the range error.
  RangeCheck(QLatin1String(property));
  TBibleControl& record = Rec(FModuleHandle);
  if (record.Byte(offset) == value) return;
  record.SetByte(offset, value);
  FDirty = 1;
}

void TBibleCtl::SetIntField(const char* property, int offset, int32_t value) {
  RangeCheck(QLatin1String(property));
  TBibleControl& record = Rec(FModuleHandle);
  if (record.Int(offset) == value) return;
  record.SetInt(offset, value);
  FDirty = 1;
}

void TBibleCtl::SetStringField(const char* property, QString TBibleControlV::*field, const QString& value) {
  RangeCheck(QLatin1String(property));
  // The member pointer picks the string, so one function serves the plain text fields.
  QString& stored = Str(FModuleHandle).*field;
  if (stored == value) return;
  stored = value;
  FDirty = 1;
}

void TBibleCtl::SetModuleAssociatedBibleVersion(const QString& text) {
  SetStringField("ModuleAssociatedBibleVersion", &TBibleControlV::associatedBible, text);
}
void TBibleCtl::SetModuleAuthor(const QString& text) {
  SetStringField("ModuleAuthor", &TBibleControlV::author, text);
}
void TBibleCtl::SetModuleCategories(const QString& text) {
  SetStringField("ModuleCategories", &TBibleControlV::categories, text);
}
void TBibleCtl::SetModuleTitle(const QString& text) {
  SetStringField("ModuleTitle", &TBibleControlV::title, text);
}
void TBibleCtl::SetModuleFontName(const QString& text) {
  SetStringField("ModuleFontName", &TBibleControlV::fontName, text);
}
void TBibleCtl::SetModuleFixedFontName(const QString& text) {
  SetStringField("ModuleFixedFontName", &TBibleControlV::fixedFontName, text);
}

// Keeps the run-time note type in step with the code, which SetByteField would not do. The entry
// stays in the column it was put into, so its note pointer still belongs to the old type until the
// next InitialFastIndexing.
void TBibleCtl::SetModuleCode(uint8_t code) {
  RangeCheck(QStringLiteral("ModuleCode"));
  TBibleControl& record = Rec(FModuleHandle);
  if (record.Byte(kModuleCode) == code) return;
  record.SetByte(kModuleCode, code);
  FRuntime[static_cast<size_t>(FModuleHandle)].noteType = ModuleCodeToNoteType(code);
  FDirty = 1;
}

void TBibleCtl::SetModuleCodePage(uint8_t codePage) {
  SetByteField("ModuleCodePage", kCodePage, codePage);
}
void TBibleCtl::SetModuleLanguageCode(uint8_t language) {
  SetByteField("ModuleLanguageCode", kLanguage, language);
}
void TBibleCtl::SetModuleDBCode(uint8_t code) {
  SetByteField("ModuleDBCode", kDatabaseCode, code);
}
void TBibleCtl::SetModuleFontStyle(uint8_t style) {
  SetByteField("ModuleFontStyle", kFontStyle, style);
}
// Changes the byte alone. The name index and the columns do not follow until they are built again.
void TBibleCtl::SetModuleHeader(uint8_t header) {
  SetByteField("ModuleHeader", kHeader, header);
}
void TBibleCtl::SetModuleErrorCount(int32_t count) {
  SetIntField("ModuleErrorCount", kErrorCount, count);
}
void TBibleCtl::SetModuleNoteIndex(int32_t noteIndex) {
  SetIntField("ModuleNoteIndex", kNoteIndex, noteIndex);
}
void TBibleCtl::SetModuleExtension(bool flag) {
  SetByteField("ModuleExtension", kExtension, flag);
}
void TBibleCtl::SetModuleUnicode(bool flag) {
  SetByteField("ModuleUnicode", kUnicode, flag);
}
void TBibleCtl::SetModuleUserCompiled(bool flag) {
  SetByteField("ModuleUserCompiled", kUserCompiled, flag);
}
void TBibleCtl::SetModuleSmartScrolling(bool flag) {
  SetByteField("ModuleSmartScrolling", kSmartScrolling, flag);
}
void TBibleCtl::SetModuleUseSpecialFont(bool flag) {
  SetByteField("ModuleModuleUseSpecialFont", kSpecialFont, flag);
}
void TBibleCtl::SetModuleReverseText(bool flag) {
  SetByteField("ModuleReverseText", kReverseText, flag);
}
void TBibleCtl::SetModuleRadix(int32_t radix) {
  SetIntField("ModuleRadix", kRadix, radix);
}
void TBibleCtl::SetModuleIndex(int32_t index) {
  // Keeps the low seven bits: 130 is stored as 2. The reader accepts only 0 to 3.
  SetIntField("ModuleIndex", kModuleIndex, index & 127);
}

void TBibleCtl::SetModuleDate(const QString& date) {
  RangeCheck(QStringLiteral("ModuleDate"));
  TBibleControl& record = Rec(FModuleHandle);
  // Cut before the comparison. A longer text would otherwise differ from the stored date at each
  // call and mark the catalogue dirty without a change.
  const QString value = date.left(kDateLength);
  if (record.Date() == value) return;
  record.SetDate(value);
  FDirty = 1;
}

// The selection lives in the run-time data and is not saved, so FDirty stays as it is. The domain
// flag follows here, while SetModuleSelectedDomain changes it alone.
void TBibleCtl::SetModuleSelected(bool flag) {
  RangeCheck(QStringLiteral("ModuleSelected"));
  TBibleControlRuntime& run = FRuntime[static_cast<size_t>(FModuleHandle)];
  run.selected = flag;
  run.selectedDomain = flag;
}

void TBibleCtl::SetModuleSelectedDomain(bool flag) {
  RangeCheck(QStringLiteral("ModuleSelectedDomain"));
  FRuntime[static_cast<size_t>(FModuleHandle)].selectedDomain = flag;
}

void TBibleCtl::SetModuleDatabasePtr(TMds* record) {
  RangeCheck(QStringLiteral("ModuleDatabasePtr"));
  FRuntime[static_cast<size_t>(FModuleHandle)].mds = record;
}

// Renames the current entry and moves its index key along. The text is first made a valid
// abbreviation, so the stored name can differ from the one given. The cursor is on the same entry
// afterwards.
void TBibleCtl::SetModuleAbr(const QString& text) {
  if (CompareModuleAbr(text, QStringLiteral("Greek")) == 0 ||
      CompareModuleAbr(text, QStringLiteral("Hebrew")) == 0) {
    SignalContinue(QStringLiteral("Obsolete Module: ") + text);
  }
  RangeCheck(QStringLiteral("ModuleAbr"));
  const TModuleHandle handle = FModuleHandle;
  const QString value = CreateValidModuleAbr(text);
  const QString current = Str(handle).abbreviation;
  if (value == current) return;
  // A new spelling that compares as equal, such as one in other capitals, can keep its key, and
  // only the text changes.
  if (CompareModuleAbr(value, current) != 0) {
    if (!current.isEmpty() && current != kDummy) {
      // The key of the old abbreviation moves to the new one.
      const QString oldKey = ToUpper(current);
      const auto key = std::find_if(FFastIndex.begin(), FFastIndex.end(), [&](const TFastKey& k) {
        return k.handle == handle && CompareModuleAbr(k.key, oldKey) == 0;
      });
      // Entries that are not available have no key. They get none here either, so a rename does
      // not make them findable.
      if (key != FFastIndex.end()) {
        FFastIndex.erase(key);
        (void)FindModule(value);
        InitialFastIndexingModuleAbrAdd(value, handle, FLastFindPosition);
      }
      // The search above has moved or cleared the cursor.
      FModuleHandle = handle;
    }
    Str(handle).abbreviation = value;
    // The alias depends on the path, but its validity depends on the abbreviation. It is therefore
    // offered again under the new name.
    SetModuleAlias(GetModuleAlias());
  } else {
    Str(handle).abbreviation = value;
  }
  FDirty = 1;
}

// Adds a key to the name index and stores nothing in the entry, since the alias is derived from
// the path. A name that already has a key, of this or another module, is left as it is.
void TBibleCtl::SetModuleAlias(const QString& alias) {
  const TModuleHandle handle = FModuleHandle;
  if (!IsHandle(handle) || !IsValidAlias(Str(handle).abbreviation, alias)) return;
  RangeCheck(QStringLiteral("ModuleAlias"));
  // Only available entries have keys.
  if (Rec(handle).Byte(kHeader) == kHeaderAvailable && !FindModule(alias)) {
    InitialFastIndexingModuleAbrAdd(alias, handle, FLastFindPosition);
    FDirty = 1;
  }
  FModuleHandle = handle;
}

// Stores the path with the prefix of the first root it lies under, tried in the order medium,
// program, user data, shared. A path below none of them is stored in full, and "*" is stored as it
// stands.
void TBibleCtl::SetModulePath(const QString& path) {
  RangeCheck(QStringLiteral("ModulePath"));
  const TModuleHandle handle = FModuleHandle;
  // Read now and written at the end, because SetModuleCDPath has to judge it by the module's new
  // path.
  QString cd = GetModuleCDPath();
  QString stored = path;
  if (path != QLatin1String("*")) {
    const QString local = WithoutTrailingDelimiter(Platform::FromStoredPath(path.trimmed()));
    if (!CDPath.isEmpty() && IsOnCDRom(local)) {
      stored = StoredPathBelow(TPathRoot::CD, local);
      // A module on the medium has its own folder as its medium path.
      cd = local;
    } else if (!HDPath.isEmpty() && IsOnHardDrive(local)) {
      stored = StoredPathBelow(TPathRoot::HD, local);
    } else if (!UDPath.isEmpty() && IsOnUserHardDrive(local)) {
      stored = StoredPathBelow(TPathRoot::UD, local);
    } else if (!SDPath.isEmpty() && IsOnSharedHardDrive(local)) {
      stored = StoredPathBelow(TPathRoot::SD, local);
    } else {
      stored = Platform::ToStoredPath(local);
    }
  }
  if (stored != Str(handle).path) {
    // The alias of the old path goes with it.
    const QString abbreviationKey = ToUpper(Str(handle).abbreviation);
    // The keys of this handle that are not its abbreviation are its alias keys. They have to go
    // before the new path yields another alias.
    std::erase_if(FFastIndex, [&](const TFastKey& key) {
      return key.handle == handle && CompareModuleAbr(key.key, abbreviationKey) != 0;
    });
    Str(handle).path = stored;
    FDirty = 1;
    SetModuleAlias(GetModuleAlias());
  }
  SetModuleCDPath(cd);
}

void TBibleCtl::SetModuleCDPath(const QString& path) {
  // An empty path is stored as "*", which GetModuleCDPath turns back into an empty text.
  QString stored = path.isEmpty() ? QStringLiteral("*") : path;
  if (stored != QLatin1String("*") && IsHandle(FModuleHandle)) {
    const QString local = WithoutTrailingDelimiter(Platform::FromStoredPath(stored.trimmed()));
    if (HasStoredPrefix(stored, TPathRoot::CD)) {
      stored = Platform::ToStoredPath(WithoutTrailingDelimiter(stored));
    } else if (!CDPath.isEmpty() && IsOnCDRom(local)) {
      stored = StoredPathBelow(TPathRoot::CD, local);
    } else {
      stored = Platform::ToStoredPath(local);
    }
    // Only a path on the program medium is worth keeping: the others are
    // dropped unless the module itself lies in the program and the user data
    // folder.
    if (!HasStoredPrefix(stored, TPathRoot::CD)) {
      const QString& own = Str(FModuleHandle).path;
      const QString ownLocal = ExpandedPath(FModuleHandle);
      const bool ownInProgram = HasStoredPrefix(own, TPathRoot::HD) || IsOnHardDrive(ownLocal);
      const bool ownInUser = HasStoredPrefix(own, TPathRoot::UD) || IsOnUserHardDrive(ownLocal);
      if (!HDPath.isEmpty() && (IsOnHardDrive(local) || !ownInProgram)) stored = QStringLiteral("*");
      // With both folders set, a module that lies in the program folder alone passes the test
      // above but loses the path here.
      if (!UDPath.isEmpty() && (IsOnUserHardDrive(local) || !ownInUser)) stored = QStringLiteral("*");
    }
  }
  RangeCheck(QStringLiteral("ModuleCDPath"));
  QString& current = Str(FModuleHandle).cdPath;
  if (current == stored) return;
  current = stored;
  FDirty = 1;
}

// ---- The five paths and the system entries ----------------------------------

void TBibleCtl::GetHDPath() {
  // Settles the program, user data and shared folders before the catalogue is loaded. The working
  // folder is moved to the program folder on the way.
  const QString programFile = ProgramArgument(0);
  // The program's own file marks its folder (on Windows "Qel.Exe").
  const QString marker = programFile.isEmpty() ? QStringLiteral("Qel") : QFileInfo(programFile).fileName();
  if (!File_Exists(MakePath(QDir::currentPath()) + marker)) {
    StartupLog(QStringLiteral("Startup Path Changed to: ") + StartupPath());
    (void)SetPath(StartupPath());
  }
  if (IsDebugMode()) {
    HDPath = FindDebugPath(TDebugFolder::Program);
  } else {
    HDPath = StartupPath();
    // Fewer than four characters is at most a bare drive root, so the working folder is taken
    // instead.
    if (HDPath.size() < 4) HDPath = MakePath(QDir::currentPath());
  }
  HDPath = MakePath(GetPathDriveLetter(HDPath, HDPath, marker));
  (void)SetPath(HDPath);
  // The order is fixed: the user data folder is derived from HDPath, and the start log needs the
  // user data folder.
  UDPath = GetUDPath(HDPath);
  SetStartupLogPath(UDPath);
  SDPath = GetSDPath();
}

// Looks for the program medium and brings the entries in line with it. Without a medium its
// modules are marked absent but kept. With the medium the catalogue was made from they become
// available again. With a medium of another date or kind the catalogue is given up through
// DeleteControlFile, since its modules may be different ones.
void TBibleCtl::GetCdPath() {
  if (IsDebugMode()) {
    CDPath = FindDebugPath(TDebugFolder::CD);
    return;
  }
  int32_t kind = kMediumUnknown;
  // The last known path is tried first. The mounted volumes are searched only when the setting
  // asks for it and that path led to no known medium.
  CDPath = GetCdRomPath();
  if (!CDPath.isEmpty()) {
    kind = GetCDRomType();
    if (kind == 3 || kind == 4) {
      const QString telephone = Platform::CurrentProgramEnvironment()
                                    .Setting(QStringLiteral("SupportTelephone"))
                                    .value_or(QStringLiteral("technical support"));
      Signal(QStringLiteral("BibleCtl.GetCdPath: This program CD or DVD is too old to be updated reliably. "
                            "Please call ") +
             telephone + QStringLiteral(" for a newer one. CDPath ") + CDPath);
    }
  }
  if (StrToBool(IniRegistryRead(QStringLiteral("ScanForQelCD"))) && kind == kMediumUnknown) {
    ScopedProgressLevel progress(1);
    SysSetErrorMode(true);
    for (const QString& root : Platform::CurrentProgramEnvironment().MountedVolumes()) {
      // GetCDRomType takes no argument, so CDPath has to name the candidate before it is called.
      CDPath = root + CDPathPrefix();
      if (!Directory_Exists(CDPath)) continue;
      ProgressFormStatus(CDPath);
      kind = GetCDRomType();
      // Leaves the loop instead of returning, so that the error mode is reset below.
      if (kind != kMediumUnknown) break;
    }
    SysSetErrorMode(false);
  }
  if (kind == kMediumUnknown) {
    CDPath.clear();
    for (TModuleHandle h = 0; h < FEntryCount; ++h) {
      if (Rec(h).Byte(kHeader) == kHeaderAvailable && HasStoredPrefix(Str(h).path, TPathRoot::CD)) {
        // The entry keeps its place and its data, so it can be switched back when the medium
        // returns.
        Rec(h).SetByte(kHeader, kHeaderAbsentMedium);
        FDirty = 1;
      }
    }
    return;
  }
  if (GetCDDate() != GetCdRomDate()) {
    DeleteControlFile();
  } else if (GetCdType() == GetCDRomType()) {
    for (TModuleHandle h = 0; h < FEntryCount; ++h) {
      if (Rec(h).Byte(kHeader) != kHeaderAbsentMedium) continue;
      if (HasStoredPrefix(Str(h).path, TPathRoot::CD) || IsOnCDRom(ExpandedPath(h))) {
        Rec(h).SetByte(kHeader, kHeaderAvailable);
        FDirty = 1;
      }
    }
    SetCdRomPath(CDPath);
  } else {
    DeleteControlFile();
  }
}

// Asks whether the catalogue is usable, not whether a file is there: the first Bible entry must be
// available and have a path, and the program entry must not say "Reconfigure". On success the
// cursor is on that Bible entry.
bool TBibleCtl::GetControlFileExists() {
  if (!FindModuleType(VSN, 0)) {
    // Entries of no module kind (the system entries) share the last column.
    const bool anyModule = std::any_of(FTypeIndex.begin(), FTypeIndex.begin() + VSN + 1,
                                       [](const auto& column) { return !column.empty(); });
    if (anyModule) {
      StartupLog(QStringLiteral("ControlFile - No Bible Modules"));
    } else if (!FNoModulesLogged) {
      // A first start: the module scan is still to build the catalogue. Said
      // once, where the log takes it (the first call may come before the user
      // folder exists).
      StartupLog(
          QStringLiteral("ControlFile - No modules catalogued yet; the module scan builds the catalogue"));
      FNoModulesLogged = QFileInfo(StartupLogPath()).isDir();
    }
    return false;
  }
  const QString& path = Str(FModuleHandle).path;
  if (path.isEmpty() || path == QLatin1String("*")) {
    StartupLog(QStringLiteral("ControlFile - No Path for Bible Module"));
    return false;
  }
  if (GetPgm() == kReconfigure) {
    StartupLog(QStringLiteral("ControlFile - Reconfigure"));
    return false;
  }
  return true;
}

// A system value is the title of an entry whose name begins with "&". Reading one leaves the
// cursor where it was, and a missing entry gives an empty text.
QString TBibleCtl::SystemValue(const QString& name) {
  ScopedCatalogueCursor keep(this);
  return FindModule(name) ? Str(FModuleHandle).title : QString();
}

// Creates the entry when it is missing. Unlike SystemValue it leaves the cursor on the system
// entry, so callers that still need their module must guard the cursor.
void TBibleCtl::SetSystemValue(const QString& name, const QString& property, const QString& value) {
  if (!FindModule(name) && !AddModuleWithModuleCode(name, mcControlEntry)) return;
  // A new entry comes from AddModuleWithNoteType with the code undefined. DeleteControlFile spares
  // only entries with this code.
  SetModuleCode(mcControlEntry);
  RangeCheck(property);
  QString& title = Str(FModuleHandle).title;
  if (title == value) return;
  title = value;
  FDirty = 1;
}

QString TBibleCtl::GetCdRomPath() {
  return SystemValue(QStringLiteral("&CD"));
}
void TBibleCtl::SetCdRomPath(const QString& path) {
  SetSystemValue(QStringLiteral("&CD"), QStringLiteral("CdRomPath"), path);
}

QString TBibleCtl::GetCDDate() {
  ScopedCatalogueCursor keep(this);
  // The far date stands for no known date, when either the entry or the medium path is missing.
  if (!FindModule(QStringLiteral("&CDDATE")) || CDPath.isEmpty()) return QStringLiteral("9999/12/31");
  return Str(FModuleHandle).title;
}
void TBibleCtl::SetCdDate(const QString& date) {
  SetSystemValue(QStringLiteral("&CDDATE"), QStringLiteral("CdDate"), date);
}

int32_t TBibleCtl::GetCdType() {
  QString value;
  {
    ScopedCatalogueCursor keep(this);
    // A missing entry is created from the medium found now. SetCdType leaves the cursor on it, so
    // the next line can read its title.
    if (!FindModule(QStringLiteral("&CDTYPE"))) SetCdType(GetCDRomType());
    value = Str(FModuleHandle).title;
  }
  for (int kind = 0; kind < kMediumKindCount; ++kind) {
    // The kind is stored as its name, so it is searched for here; a name that matches none gives
    // 4.
    if (value == MediumKindName(kind)) return kind;
  }
  return 4;
}
void TBibleCtl::SetCdType(int32_t kind) {
  SetSystemValue(QStringLiteral("&CDTYPE"), QStringLiteral("CdType"), MediumKindName(kind));
}

void TBibleCtl::SetHardDiskPath(const QString& path) {
  SetSystemValue(QStringLiteral("&HD"), QStringLiteral("HardDiskPath"), path);
}
void TBibleCtl::SetUserHardDiskPath(const QString& path) {
  SetSystemValue(QStringLiteral("&UD"), QStringLiteral("UserHardDiskPath"), path);
}
void TBibleCtl::SetSharedHardDiskPath(const QString& path) {
  SetSystemValue(QStringLiteral("&SD"), QStringLiteral("SharedHardDiskPath"), path);
}

QString TBibleCtl::GetPgm() {
  return SystemValue(QStringLiteral("&&PGM"));
}
void TBibleCtl::SetPgm(const QString& text) {
  SetSystemValue(QStringLiteral("&&PGM"), QStringLiteral("Pgm"), text);
}

QString TBibleCtl::GetSystemInfo() {
  {
    ScopedCatalogueCursor keep(this);
    // The description is made anew at each call and then read back from its entry. The guard is
    // needed because writing a system value moves the cursor.
    SetSystemInfo();
  }
  return SystemValue(QStringLiteral("&SYSTEM"));
}
void TBibleCtl::SetSystemInfo() {
  SetSystemValue(QStringLiteral("&SYSTEM"), QStringLiteral("SystemInfo"), SystemConfigurationInformation());
}

// ---- Adding modules ---------------------------------------------------------

bool TBibleCtl::AddModuleWithNoteType(const QString& abbreviation, uint8_t noteType) {
  // Puts the cursor on the entry with this abbreviation, adding one if necessary. An entry that is
  // already available keeps its fields; a new or unavailable one gets defaults that the caller has
  // to fill in. False means that the module was refused or the catalogue is full.
  if (RefusedWithoutPlayback(abbreviation)) return false;
  // An entry found by the alias of another module is not this module.
  if (FindModule(abbreviation) && CompareModuleAbr(Str(FModuleHandle).abbreviation, abbreviation) == 0) {
    // Takes over the given spelling, which may differ from the stored one in its capitals.
    SetModuleAbr(abbreviation);
    if (Rec(FModuleHandle).Byte(kHeader) == kHeaderAvailable) return true;
  } else {
    // With 65,535 entries one more is still added; with 65,536 the catalogue is full.
    if (FEntryCount > 65535) {
      SignalContinue(QStringLiteral("BibleCtl.AddModuleWithNoteType: The module catalogue is full: ") +
                     abbreviation);
      return false;
    }
    (void)FindModule(abbreviation);  // the insertion place of the key
    // Makes sure that the slot with the number FEntryCount exists before it is filled.
    GrowArrays(FEntryCount);
    const TModuleHandle handle = FEntryCount;
    const size_t slot = static_cast<size_t>(handle);
    // The slot may hold the data of a deleted entry, because DeleteEntry empties only the header.
    FEntries[slot] = TBibleControl{};
    FStrings[slot] = TBibleControlV{};
    FRuntime[slot] = TBibleControlRuntime{};
    FRuntime[slot].noteType = noteType;
    // The placeholder gets no keys and is not counted, so its slot is used again by the next add
    // unless the caller raises the count.
    if (abbreviation != kDummy) {
      InitialFastIndexingEntryAdd(handle, noteType);
      InitialFastIndexingModuleAbrAdd(abbreviation, handle, FLastFindPosition);
      Rec(handle).SetByte(kHeader, kHeaderAvailable);
      ++FEntryCount;
    }
    FModuleHandle = handle;
  }
  RangeCheck(QStringLiteral("AddModuleWithNoteType: ") + abbreviation);
  TBibleControl& record = Rec(FModuleHandle);
  TBibleControlV& strings = Str(FModuleHandle);
  record.SetByte(kHeader, kHeaderAvailable);
  strings.abbreviation = abbreviation;
  // Written straight into the record. SetModuleCode would also turn the note type given by the
  // caller into ntUndefined.
  record.SetByte(kModuleCode, mcUndefined);
  strings.path = QStringLiteral("*");
  record.SetInt(kModuleIndex, 0);
  record.SetByte(kCodePage, 0);
  record.SetByte(kLanguage, kUndefinedLanguage);
  FDirty = 1;
  return true;
}

bool TBibleCtl::AddModuleWithModuleCode(const QString& abbreviation, uint8_t moduleCode) {
  return AddModuleWithNoteType(abbreviation, ModuleCodeToNoteType(moduleCode));
}

namespace {

// Asked before an entry is added, so an unusable code is reported and leaves the catalogue
// unchanged. The code of the system entries has no note type and is refused here as well.
bool KnownModuleCode(const QString& abbreviation, int32_t code) {
  if (ModuleCodeToNoteType(code) != ntUndefined) return true;
  ErrMsgRtn(kErrorInvalidModuleCode, abbreviation + QStringLiteral(" - ") + QString::number(code));
  return false;
}

}  // namespace

// Adds a compiled module from its header, or brings its entry up to date. The add puts the cursor
// on the entry and the setters below depend on it staying there.
bool TBibleCtl::AddModuleFromVersionData(const TDBControl& header, const QString& path) {
  const TVersionExt& ext = header.FVersionExt;
  const QString abbreviation = ext.moduleAbr;
  if (RefusedWithoutPlayback(abbreviation)) return false;
  const int32_t code = header.ModuleCode();
  if (!KnownModuleCode(abbreviation, code)) return false;
  if (!AddModuleWithModuleCode(abbreviation, static_cast<uint8_t>(code))) return false;
  RangeCheck(QStringLiteral("AddModuleFromVersionData: ") + abbreviation);
  // Set at once, because the note type asked for below and the look-ups by type depend on it.
  SetModuleCode(static_cast<uint8_t>(code));
  SetModuleCodePage(static_cast<uint8_t>(header.CodePage()));
  SetModuleDBCode(kDbCompiled);
  SetModuleIndex(0);
  SetModuleLanguageCode(header.StdByte(VersionFormat::kLanguageCode));
  SetModulePath(path);
  SetModuleTitle(ext.title);
  SetModuleAbr(abbreviation);
  SetModuleCode(static_cast<uint8_t>(code));
  SetModuleFontName(ext.fontName);
  SetModuleFixedFontName(ext.fixedFontName);
  // A Bible version is associated with itself when its header names none.
  QString associated = ext.associatedBible;
  if (associated.isEmpty() && GetModuleNoteType() == VSN) associated = abbreviation;
  SetModuleAssociatedBibleVersion(associated);
  SetModuleExtension(true);
  // Comes after the fields above are filled. For a BibleText module it turns the note type from
  // NTS into VSN, while the entry stays in its first column until the next indexing.
  SetModuleCode(static_cast<uint8_t>(ConvertTextModuleCodeToModuleCode(GetModuleCode())));
  SetModuleNoteIndex(header.StdInt(VersionFormat::kNoteIndex));
  SetModuleReverseText(header.StdByte(VersionFormat::kReverseDisplay) != 0);
  SetModuleUserCompiled(ext.author == QLatin1String("User Generated Module"));
  SetModuleErrorCount(header.StdInt(VersionFormat::kErrorCount));
  // Uses the path, the error count and the user flag as just stored, so these setters have to run
  // before it.
  const QString date = GetModuleLastAccessDateForBinaryModulePath(GetModulePath(), GetModuleErrorCount(),
                                                                  GetModuleUserCompiled());
  SetModuleDate(date);
  SetModuleAuthor(ext.author);
  SetModuleCategories(header.GetCategoriesStr());
  SetModuleSmartScrolling(header.StdByte(VersionFormat::kSmartScrolling) != 0);
  SetModuleUnicode(header.GetUnicodeTokens());
  SetModuleUseSpecialFont(header.GetUseModuleFont());
  StartupLog(QStringLiteral("AddVND Entry: ") + FileSaveBibleControlEntry(Cur(), CurStr()) +
             QStringLiteral("  \r\n") + date);
  return true;
}

bool TBibleCtl::AddModuleFromVersionData(const QString& path) {
  const auto* header = dynamic_cast<const TDBControl*>(CurrentVersification());
  // Null both when there is no current versification and when it is of another kind; nothing is
  // added then.
  if (!header) return false;
  return AddModuleFromVersionData(*header, path);
}

// Adds a text module from its note control record, or brings its entry up to date. As with a
// version header, the cursor has to stay on the entry throughout.
bool TBibleCtl::AddModuleFromNoteControlData(const TNoteControl& record, const QString& path) {
  const QString& abbreviation = record.ModuleAbr;
  if (RefusedWithoutPlayback(abbreviation)) return false;
  if (!KnownModuleCode(abbreviation, record.ModuleCode)) return false;
  if (!AddModuleWithModuleCode(abbreviation, record.ModuleCode)) return false;
  RangeCheck(QStringLiteral("AddModuleFromNoteControlData"));
  SetModuleCode(record.ModuleCode);
  // An empty title in the record keeps the one an existing entry already has. If there is none
  // either, the abbreviation serves as the title.
  if (!record.Title.isEmpty()) SetModuleTitle(record.Title);
  if (GetModuleTitle().isEmpty()) SetModuleTitle(abbreviation);
  SetModuleCodePage(0);
  SetModuleDBCode(kDbText);
  SetModuleIndex(0);
  SetModuleLanguageCode(record.Language);
  SetModuleFontName(record.Font);
  SetModuleFontStyle(record.FontStyle);
  SetModuleFixedFontName(record.FixedFont);
  SetModulePath(path);
  SetModuleRadix(record.Radix);
  SetModuleReverseText(record.ReverseDisplay);
  SetModuleExtension(true);
  SetModuleNoteIndex(record.ModuleNoteIndex);
  SetModuleCodePage(record.CodePage);
  // Finds the entry again by its note type and pointer, then uses its database code and path. The
  // module code, the database code and the path must therefore be set by now.
  const QString date = GetModuleLastAccessDate(GetModuleNoteType(), GetModuleNotePtr());
  SetModuleDate(date);
  SetModuleAssociatedBibleVersion(record.AssociatedBibleVersion);
  SetModuleAuthor(record.Author);
  SetModuleCategories(ConvertToExternalCategories(record.Categories, abbreviation));
  SetModuleSmartScrolling(record.SmartScrolling);
  SetModuleUseSpecialFont(record.UseModuleFont);
  StartupLog(QStringLiteral("AddNCD Entry: ") + FileSaveBibleControlEntry(Cur(), CurStr()) +
             QStringLiteral("  \r\n") + date);
  return true;
}

// ---- Defaults and selection ---------------------------------------------------

void TBibleCtl::SetModuleDefault(uint8_t noteType, int32_t notePtr) {
  // A successful look-up also proves that noteType is a valid index for FDefaultModule below.
  if (!FindModuleType(noteType, notePtr)) return;
  RangeCheck(QStringLiteral("ModuleDefault"));
  FDefaultModule[noteType] = notePtr;
  SetModuleSelected(true);
}

void TBibleCtl::SetDefaultDictionary(int32_t notePtr) {
  // The number is kept even when no such module is found; only the selection needs an entry.
  // SetDefaultLibrary works the same way.
  FDefaultDictionary = notePtr;
  if (FindModuleType(TPC, notePtr)) SetModuleSelected(true);
}

void TBibleCtl::SetDefaultLibrary(int32_t notePtr) {
  FDefaultLibrary = notePtr;
  if (FindModuleType(TPC, notePtr)) SetModuleSelected(true);
}

// Sets both flags for the counted slots directly, so the cursor does not move and the catalogue is
// not marked dirty.
void TBibleCtl::SetSelected(bool flag) {
  for (TModuleHandle h = 0; h < FEntryCount; ++h) {
    FRuntime[static_cast<size_t>(h)].selected = flag;
    FRuntime[static_cast<size_t>(h)].selectedDomain = flag;
  }
}

void TBibleCtl::ClearAllSelectedModules() {
  {
    ScopedCatalogueCursor keep(this);
    for (TModuleHandle h = 0; h < FEntryCount; ++h) {
      // SetModuleSelected works on the current entry, so the cursor is moved along and put back by
      // the guard.
      FModuleHandle = h;
      SetModuleSelected(false);
    }
  }
  FDirty = 1;
}

// Turns a slot, which counts only the notes of one type, into a position in the mixed list: with
// NTS, TPC, NTS stored, slot 1 of NTS is position 2. Gives -1 when the type has fewer notes.
int32_t TBibleCtl::FindDefaultNoteID(uint8_t noteType, int32_t slot) const {
  int32_t seen = 0;
  for (size_t i = 0; i < FDefaultNotes.size(); ++i) {
    if (FDefaultNotes[i].noteType != noteType) continue;
    if (seen == slot) return static_cast<int32_t>(i);
    ++seen;
  }
  return -1;
}

QString TBibleCtl::FindDefaultNote(uint8_t noteType, int32_t slot) const {
  const int32_t id = FindDefaultNoteID(noteType, slot);
  return id < 0 ? QString() : FDefaultNotes[static_cast<size_t>(id)].abbreviation;
}

// Default notes are kept by abbreviation because note pointers change when the indexes are
// rebuilt. The pointer is looked up at each call, and the cursor is on the module afterwards.
int32_t TBibleCtl::FindDefaultNotePtr(uint8_t noteType) {
  const QString abbreviation = FindDefaultNote(noteType, 0);
  if (abbreviation.isEmpty() || !FindModule(abbreviation)) return -1;
  return GetModuleNotePtr();
}

// Inserts before the note that now has the slot, which moves it and the later ones of its type one
// slot on. A slot beyond the end appends instead: slot 9 of a type with two notes becomes slot 2.
void TBibleCtl::AddDefaultNote(uint8_t noteType, int32_t slot, const QString& abbreviation) {
  if (abbreviation.isEmpty()) return;
  const int32_t id = FindDefaultNoteID(noteType, slot);
  const TDefaultNoteName note{noteType, abbreviation};
  if (id >= 0) {
    FDefaultNotes.insert(FDefaultNotes.begin() + id, note);
  } else {
    FDefaultNotes.push_back(note);
  }
}

// Overwrites the note in the slot, so the other slots keep their numbers. When the slot does not
// exist the note is appended, and a module that is not found changes nothing.
void TBibleCtl::ReplaceDefaultNote(uint8_t noteType, int32_t notePtr, int32_t slot) {
  if (!FindModuleType(noteType, notePtr)) return;
  const TDefaultNoteName note{noteType, GetModuleAbr()};
  const int32_t id = FindDefaultNoteID(noteType, slot);
  if (id >= 0) {
    FDefaultNotes[static_cast<size_t>(id)] = note;
  } else {
    FDefaultNotes.push_back(note);
  }
}

bool TBibleCtl::DeleteDefaultNote(uint8_t noteType, int32_t slot) {
  const int32_t id = FindDefaultNoteID(noteType, slot);
  if (id < 0) return false;
  // The later notes of the same type move down by one slot.
  FDefaultNotes.erase(FDefaultNotes.begin() + id);
  return true;
}

// ---- Derived look-ups ----------------------------------------------------------

QString TBibleCtl::GetModuleFontId(uint8_t noteType, int32_t notePtr) {
  if (!FindModuleType(noteType, notePtr)) return QStringLiteral("10");
  TBibleControlRuntime& run = FRuntime[static_cast<size_t>(FModuleHandle)];
  // Numbers are given out on first request, one above the highest in use and starting at 10: the
  // first module asked for gets 10, the next 11. They are run-time data, so a reload gives them
  // out anew.
  if (run.fontId < 0) {
    int32_t highest = -1;
    for (TModuleHandle h = 0; h < FEntryCount; ++h)
      highest = std::max(highest, FRuntime[static_cast<size_t>(h)].fontId);
    run.fontId = highest < 0 ? 10 : highest + 1;
  }
  return QString::number(run.fontId);
}

// Among the entries with a database pointer, returns the one used least often; on a tie the lower
// handle wins. Gives kNoModuleHandle when no entry has one.
TModuleHandle TBibleCtl::GetModuleOldest() {
  TModuleHandle oldest = kNoModuleHandle;
  int64_t least = 0;
  for (TModuleHandle h = 0; h < FEntryCount; ++h) {
    const TMds* mds = FRuntime[static_cast<size_t>(h)].mds;
    if (!mds) continue;
    const int64_t uses = mdsUseCountReader ? mdsUseCountReader(mds) : 0;
    if (oldest < 0 || uses < least) {
      oldest = h;
      least = uses;
    }
  }
  return oldest;
}

// Prefers the first compiled Themes module and otherwise takes the last one of any kind. The
// result is a position in the NTS column, or -1 when there is none.
int32_t TBibleCtl::GetModuleThemes() {
  ScopedCatalogueCursor keep(this);
  int32_t last = -1;
  int32_t result = -1;
  for (int32_t p = 0; p < static_cast<int32_t>(FTypeIndex[NTS].size()); ++p) {
    if (!FindModuleType(NTS, p) || GetModuleCode() != mcThemes) continue;
    if (GetModuleDBCode() == kDbCompiled) {
      result = p;
      break;
    }
    last = p;
  }
  return result >= 0 ? result : last;
}

// Ranks the cross-reference modules: one named TSK comes first, then a compiled one, then any.
// Within a rank the last one found wins, so the loop has to run to its end.
int32_t TBibleCtl::GetModuleTSK() {
  ScopedCatalogueCursor keep(this);
  int32_t lastNamed = -1;
  int32_t lastCompiled = -1;
  int32_t last = -1;
  for (int32_t p = 0; p < static_cast<int32_t>(FTypeIndex[NTS].size()); ++p) {
    if (!FindModuleType(NTS, p) || GetModuleCode() != mcXrefs) continue;
    last = p;
    if (GetModuleDBCode() == kDbCompiled) lastCompiled = p;
    if (CompareModuleAbr(GetModuleAbr(), QStringLiteral("TSK")) == 0) lastNamed = p;
  }
  if (lastNamed >= 0) return lastNamed;
  return lastCompiled >= 0 ? lastCompiled : last;
}

// The date comes from the creation dates of files. Which files count depends on the database code:
// those in the folder of a compiled module, the path itself for a virtual one, and the note
// control files of a text module. An unknown entry gives an empty text.
QString TBibleCtl::GetModuleLastAccessDate(uint8_t noteType, int32_t notePtr) {
  ScopedCatalogueCursor keep(this);
  QString date;
  if (FindModuleType(noteType, notePtr)) {
    switch (GetModuleDBCode()) {
      case kDbCompiled:
        date = GetModuleLastAccessDateForBinaryModulePath(GetModulePath(), GetModuleErrorCount(),
                                                          GetModuleUserCompiled());
        break;
      case kDbVirtual:
        if (CurStr().path != QLatin1String("*") && !CurStr().path.isEmpty()) {
          date = CatalogueDate(FileCreationDate(GetModulePath()));
        }
        break;
      case kDbText: {
        QString newest;
        for (const QFileInfo& file : MatchingEntries(GetModuleNoteControlPath() + QStringLiteral("?03000"))) {
          // The dates are compared as text, so the newest is found only if FileCreationDate puts
          // the larger units first. The empty start value is below any date.
          newest = std::max(newest, FileCreationDate(file.filePath()));
        }
        date = CatalogueDate(newest);
        break;
      }
      default:
        break;
    }
  }
  return date;
}

QString TBibleCtl::GetModuleLastAccessDateForBinaryModulePath(const QString& folder, int32_t errorCount,
                                                              bool userCompiled) {
  // A file with the same name as the module's folder is left out below, as are the three listed
  // files, so they do not make a module look newer.
  const QString folderName = QFileInfo(UnMakePath(Platform::FromStoredPath(folder))).fileName();
  static const char* const kSkipped[] = {"Version.Dat", "Version.Ext", "TextOpt.Dat"};
  QString newest;
  for (const QFileInfo& file : MatchingEntries(MakePath(folder) + QStringLiteral("*"))) {
    if (file.isDir()) continue;
    const QString name = file.fileName();
    bool skipped = name.compare(folderName, Qt::CaseInsensitive) == 0;
    for (const char* skip : kSkipped)
      skipped = skipped || name.compare(QLatin1String(skip), Qt::CaseInsensitive) == 0;
    if (!skipped) newest = std::max(newest, FileCreationDate(file.filePath()));
  }
  QString date = CatalogueDate(newest);
  // Ten errors are still passed over and eleven are shown. With 12 errors in a user's module the
  // date ends in ",Errors=12,User".
  if (errorCount > 10) date += QStringLiteral(",Errors=") + QString::number(errorCount);
  if (userCompiled) date += QStringLiteral(",User");
  return date.trimmed();
}

// ---- The note store's view ------------------------------------------------------

TNoteModule TBibleCtl::CurrentNoteModule() const {
  // Copies the facts of the current entry into a value of its own, which stays usable after the
  // cursor moves on. It throws when there is no current entry.
  TNoteModule module;
  module.noteType = GetModuleNoteType();
  module.notePtr = GetModuleNotePtr();
  module.abbreviation = GetModuleAbr();
  module.title = GetModuleTitle();
  module.path = WithoutTrailingDelimiter(GetModulePath());
  module.header = GetModuleHeader();
  module.moduleCode = GetModuleCode();
  module.dbCode = GetModuleDBCode();
  module.radix = GetModuleRadix();
  module.span = GetModuleSpan();
  module.codePage = GetModuleCodePage();
  module.associatedBible = GetModuleAssociatedBibleVersion();
  module.extension = GetModuleExtension();
  module.selected = GetModuleSelected();
  module.reverseText = GetModuleReverseText();
  module.smartScrolling = GetModuleSmartScrolling();
  module.indexPath = GetModuleIndexPath();
  module.noteControlPath = GetModuleNoteControlPath();
  return module;
}

std::optional<TNoteModule> TBibleCtl::NoteModuleOfType(uint8_t noteType, TNotePtr notePtr) {
  ScopedCatalogueCursor keep(this);
  if (!FindModuleType(noteType, notePtr)) return std::nullopt;
  // The result is built before the guard puts the cursor back.
  return CurrentNoteModule();
}

std::optional<TNoteModule> TBibleCtl::NoteModuleNamed(const QString& abbreviation) {
  ScopedCatalogueCursor keep(this);
  if (!FindModule(abbreviation)) return std::nullopt;
  return CurrentNoteModule();
}

std::optional<TNoteModule> TBibleCtlNoteCatalogue::FindModuleType(uint8_t noteType, TNotePtr notePtr) {
  // The global catalogue may not exist yet or may be gone after FinalBibleCtl; the note store then
  // gets no module instead of an error.
  return BibleCtl ? BibleCtl->NoteModuleOfType(noteType, notePtr) : std::nullopt;
}

std::optional<TNoteModule> TBibleCtlNoteCatalogue::FindModule(const QString& abbreviation) {
  return BibleCtl ? BibleCtl->NoteModuleNamed(abbreviation) : std::nullopt;
}

TNotePtr TBibleCtlNoteCatalogue::AssociatedNonStandardBibleVersion(const TNoteModule& module) {
  return nonStandardBibleResolver ? nonStandardBibleResolver(module.noteType, module.notePtr)
                                  : kDefaultNotePtr;
}

TNotePtr TBibleCtlNoteCatalogue::ModuleTypeCount(uint8_t noteType) {
  return BibleCtl ? BibleCtl->ModuleTypeCount(noteType) : 0;
}

// ---- Alternate titles ----------------------------------------------------------

void TBibleCtl::SetAlternateTitles() {
  const QString name = AlternateTitlesFileName();
  StartupLog(QStringLiteral("SetAlternateTitles: path ") + name);
  QStringList lines;
  if (File_Exists(name) && LoadFromFile(lines, name)) {
    for (TModuleHandle h = FEntryCount - 1; h >= 0; --h) {
      if (Rec(h).Byte(kHeader) == kHeaderEmpty) continue;
      // SetAlternateTitle changes the title of the current entry, so the cursor has to be on it.
      FModuleHandle = h;
      SetAlternateTitle(Str(h).abbreviation, lines);
    }
  }
  FModuleHandle = kNoModuleHandle;
}

void TBibleCtl::SetAlternateTitle(const QString& abbreviation, QStringList& lines) {
  // The abbreviation only picks the line; the title goes to the entry under the cursor.
  if (const std::optional<QString> title = TakeAlternateTitle(abbreviation, lines)) SetModuleTitle(*title);
}

// ---- The unit ----------------------------------------------------------------

namespace {
// Lives as long as the program, since InstallNoteCatalogue is given its address.
TBibleCtlNoteCatalogue noteCatalogue;
}

// The catalogue is loaded only when the first step has settled the folders; install mode ends
// after that step.
void InitialBibleCtl() {
  if (InitialBibleCtlPaths()) InitialBibleCtlCatalogue();
}

bool InitialBibleCtlPaths() {
  ScopedProgressLevel progress(20, QStringLiteral("InitialBibleCtl"));
  if (SPPath != QLatin1String(".")) GetSPPath();
  // Has to exist before the lines below, which add the placeholder to it or set the folders
  // through it.
  BibleCtl = std::make_unique<TBibleCtl>();
  InstallNoteCatalogue(&noteCatalogue);
  if (!SPPath.isEmpty() && File_Exists(SPPath + QStringLiteral("Common.801"))) {
    // Started from an install medium: install mode takes over with an empty
    // catalogue and no folders.
    (void)BibleCtl->AddModuleWithNoteType(kDummy, VSN);
    // The placeholder is not counted when it is added, so the count is raised here.
    BibleCtl->RaiseEntryCount();
    HDPath.clear();
    UDPath.clear();
    SDPath.clear();
    CDPath.clear();
    return false;
  }
  SPPath.clear();
  BibleCtl->GetHDPath();
  return true;
}

void InitialBibleCtlCatalogue() {
  // Install mode keeps its placeholder catalogue and has no folders.
  if (!BibleCtl || !SPPath.isEmpty() || UDPath.isEmpty()) return;
  ScopedProgressLevel progress(20, QStringLiteral("InitialBibleCtl"));
  BibleCtl->FileLoad(UDPath);
  BibleCtl->GetCdPath();
  // A damaged module found from here on is moved out of the folders that
  // hold the modules; a medium is never written to.
  SetModuleRootsProvider([]() {
    // Reads the paths when it is called, not when it is installed, so later changes to the folders
    // are seen.
    QStringList roots;
    for (const QString& path : {HDPath, SDPath, UDPath}) {
      if (!path.isEmpty()) roots << path;
    }
    return roots;
  });
  // GetCdPath changes headers without touching the indexes. Saving and loading again builds them
  // from the new state and gives the entries their handles in sorted order.
  if (BibleCtl->Dirty()) {
    BibleCtl->FileSave(UDPath);
    BibleCtl->FileLoad(UDPath);
  }
}

void FinalBibleCtl() {
  // Takes out only the catalogue installed here; one that another part has put in its place stays.
  if (NoteCatalogue() == &noteCatalogue) InstallNoteCatalogue(nullptr);
  SetModuleRootsProvider({});
  BibleCtl.reset();
}

// Finds the language where the module itself records it: in the note control file of a text
// module, or in the header of a compiled one. Other kinds and unknown modules count as English.
// The catalogue cursor is moved by the look-up.
QString GetLanguageAbr(uint8_t noteType, TNotePtr notePtr) {
  const QString english = QStringLiteral("ENG");
  if (!BibleCtl || !BibleCtl->FindModuleType(noteType, notePtr)) return english;
  switch (BibleCtl->GetModuleDBCode()) {
    case kDbText: {
      TNoteControl record;
      InitNotesCtl(record);
      (void)LoadNotesCtl(BibleCtl->GetModuleNoteControlFile(noteType), record);
      return LanguageAbr(record.Language);
    }
    case kDbCompiled: {
      TEngineSelection* selection = EngineSelection();
      // A compiled module that cannot be selected gives an empty text, not "ENG", so the caller
      // can tell the two cases apart.
      if (!selection || !selection->SetMdsPtr(noteType, notePtr, 0, -1)) return QString();
      const auto* header = dynamic_cast<const TDBControl*>(selection->CurrentHeader());
      return header ? LanguageAbr(header->StdByte(VersionFormat::kLanguageCode)) : QString();
    }
    default:
      return english;
  }
}

void BibleWinLog(const QString& heading) {
  if (!BibleCtl) return;
  // Saved first so that the summary file shows the present entries; without changes the existing
  // file is used.
  BibleCtl->FileSave(UDPath);
  StartupLog(heading);
  QStringList lines;
  if (!LoadFromFileRaw(lines, UDPath + kSummaryFile)) return;
  for (const QString& line : lines) StartupLog(line);
}

void DeleteBibleCtlFiles(const QString& dir) {
  // The mark goes first: without it nothing left over can come back. Then
  // Bible.Ext, whose presence makes a load read Bible.Ctl: a deletion cut
  // short never leaves it behind without its Bible.Ctl.
  (void)FileDelete(dir + kCommitMark);
  try {
    for (const QString& name : {kExtensionFile, kControlFile, kSummaryFile}) {
      (void)FileDelete(Staged(dir + name));
      if (!SaveStepMayRun(TCatalogueSaveStep::Delete)) return;
      (void)FileDelete(dir + name);
    }
  } catch (const SimulatedCatalogueCrash&) {
    // Stopped dead where it stood, as a kill would.
  }
}
