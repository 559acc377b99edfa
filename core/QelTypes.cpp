/*
 * Defines the program-wide state and the small functions that derive or translate its values:
 * version numbers, default fonts and sizes, language codes, the user level and note type names.
 * InitialQELTypes fills the state in an order that matters, since the version number is computed
 * from ProgramVersion and the verse limits depend on the developer setting. The font defaults pass
 * through SetDefaultFonts, which writes the system font names first and then copies them into the
 * fields of Opt.
 */
#include "core/QelTypes.h"

#include <QFileInfo>

#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "platform/DisplayInfo.h"

QString ProgramVersion;
int32_t ProgramVersionNumber = 0;
QString ProgramDate;
QString ProductName;
QString SPPath, CDPath, HDPath, SDPath, UDPath;
TOpt Opt;
TVerseListArray CurrentVerseList = EmptyVerseList();
TVerseListArray UserVerseList = EmptyVerseList();
TNotePtr DefaultVersion = 0;
TAltVersion AltVersions;
uint8_t DisplayFlags = 0;
bool ReconfigureAtShutdown = false;
QString ObsoleteVersionDirectories;
QString LanguageDefaultVersion;
int32_t CDPathCount = 0;
std::array<QString, 11> CDGroupFolders;
int32_t PrintVerseLimit = 200;
int32_t ExportVerseLimit = 200;
int32_t ExportFlagsLimit = 200;
QString SystemVariableFont;
QString SystemFixedFont;
std::array<QString, 13> DefaultFontNames;
// The advice after a failed write must never be missing: it is there before
// any message file is read (a first start on a full or read-only disk).
std::array<QString, 35> InstallMessages = [] {
  std::array<QString, 35> texts;
  texts[29] =
      QStringLiteral("Check that the folder exists, that you may write to it and that its disk is not full.");
  return texts;
}();

const std::array<QString, 5> ImageFileExtensions = {QStringLiteral(".Bmp"), QStringLiteral(".Gif"),
                                                    QStringLiteral(".Jpg"), QStringLiteral(".Jpeg"),
                                                    QStringLiteral(".Png")};

const std::array<QString, 9> FormattingCodePairs = {
    QStringLiteral("\\\\"), QStringLiteral("\\@"), QStringLiteral("\\%"),
    QStringLiteral("\\_"),  QStringLiteral("\\~"), QStringLiteral("\\^"),
    QStringLiteral("\\;"),  QStringLiteral("\\!"), QStringLiteral("\\$")};

namespace {
bool developerSetting = false;
}

TVerseListArray EmptyVerseList() {
  // The braces make one element of value 0, the count. Parentheses would make a vector of length
  // 0, and reading element 0 would then be out of range.
  return TVerseListArray{0};
}

// Does not recompute the verse limits, which InitialQELTypes sets once from the level at that
// time. A call made before InitialQELTypes is overwritten by the environment variable.
void SetDeveloperSetting(bool on) {
  developerSetting = on;
}

// Uses only the text before the first space, drops the points and appends "00" until there are at
// least nine digits: "4.28" becomes 428, 42800, 4280000 and then 428000000.
int32_t VersionNumberFromText(const QString& version) {
  QString digits = version.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
  digits.remove(QLatin1Char('.'));
  while (digits.size() < 9) digits += QStringLiteral("00");
  return digits.toInt();
}

QString ProgramRevisionCode() {
  QString code = ProgramVersion;
  code.remove(QLatin1Char('.'));
  return code.left(7).leftJustified(7, QLatin1Char('0'));
}

void InitialQELTypes() {
  ProgramVersion = QString::fromLatin1(kProgramVersionText);
  Opt.useUSSpellings = false;
  SetDefaultFonts(-1);
  Opt.language = QStringLiteral("***");
  AltVersions.clear();
  DisplayFlags = 0;
  // Must come before the limits below, which ask Userlevel. Any value other than exactly "1"
  // leaves the setting off.
  developerSetting = qEnvironmentVariable("QEL_DEVELOPER") == QLatin1String("1");
  ProgramVersionNumber = VersionNumberFromText(ProgramVersion);
  ProductName = QStringLiteral("Lumvera Bible");
  CurrentVerseList = EmptyVerseList();
  UserVerseList = EmptyVerseList();
  // 31102 is the highest absolute verse number, so at developer level the limit spans all verses.
  PrintVerseLimit = ExportVerseLimit = Userlevel(1) ? 31102 : 200;
  ExportFlagsLimit = PrintVerseLimit;
}

// The bounds are exclusive and apply to the height plus 40: a work area of 727 gives 767 and
// display size 10, while 728 gives 768 and display size 12.
TDefaultFontSizes DefaultFontSizesForScreenHeight(int workAreaHeight) {
  const int h = workAreaHeight + 40;
  if (h < 600) return {10, 10, 9, 8};
  if (h < 768) return {10, 10, 12, 8};
  if (h < 864) return {12, 12, 14, 9};
  if (h < 960) return {14, 14, 16, 10};
  if (h < 1200) return {15, 15, 18, 10};
  return {16, 16, 20, 10};
}

void SetDefaultFonts(int window) {
  // Once a standard font is chosen, its names and the two system font names keep their values, and
  // the assignments after this block reuse them.
  if (!Opt.standardFontChosen) {
    SystemVariableFont = DefaultSystemVariableFont(window);
    SystemFixedFont = DefaultSystemFixedFont(window);
    Opt.standardFontName = SystemVariableFont;
    Opt.standardFixedFont = SystemFixedFont;
    Opt.standardFontStyle = 0;
  }
  Opt.fontName = SystemVariableFont;
  Opt.fontStyle = 0;
  Opt.fixedFontName = SystemFixedFont;
  Opt.printerFontName = QStringLiteral("Times New Roman");
  Opt.printerFontStyle = 0;
  Opt.printerFixedFontName = SystemFixedFont;
  Opt.editorFontName = SystemFixedFont;
  Opt.editorFontStyle = fsBold;
  Opt.personalNotesFontName = SystemVariableFont;
  Opt.printerFontSize = 11;
  Opt.printerFixedFontSize = 10;

  const TDefaultFontSizes sizes = DefaultFontSizesForScreenHeight(Platform::Display().WorkAreaHeight());
  Opt.fontSize = sizes.display;
  Opt.fixedFontSize = sizes.fixed;
  Opt.editorFontSize = sizes.editor;
  Opt.standardFontSize = sizes.standard;

  Opt.floatingWindowFontSize = Opt.standardFontSize;
  // Has to follow the assignment of Opt.fontSize, which it copies into each window's size.
  SetDefaultWindowFontSize();
}

void SetDefaultWindowFontSize() {
  Opt.windowFontSize.fill(Opt.fontSize);
}

QString LanguageCodeForPrimaryId(int primaryLanguageId) {
  switch (primaryLanguageId) {
    case 7:
      return QStringLiteral("GER");
    case 9:
      return QStringLiteral("Eng");
    case 10:
      return QStringLiteral("SPA");
    case 12:
      return QStringLiteral("FRE");
    case 16:
      return QStringLiteral("ITY");
    case 19:
      return QStringLiteral("DUT");
    case 22:
      return QStringLiteral("POR");
    case 24:
      return QStringLiteral("ROM");
    case 25:
      return QStringLiteral("RUS");
    case 34:
      return QStringLiteral("UKR");
    case 54:
      return QStringLiteral("AFR");
    default:
      return QStringLiteral("***");
  }
}

QString SetDefaultUserLanguage() {
  // The low ten bits of a Windows language id are the primary language, the upper bits the
  // regional variant. British English, 0x0809, is thus masked to 9 and gives "Eng".
  return LanguageCodeForPrimaryId(SysGetLanguageId() & 0x3FF);
}

namespace {

// Greek and Hebrew are set in the Times face. Where it is not installed (as
// on most Linux systems) its metric twin, Liberation Serif, stands in, so
// that the text windows' font table names a face that exists.
QString ScriptFont() {
  const QString times = QStringLiteral("Times New Roman");
  const QString twin = QStringLiteral("Liberation Serif");
  // With neither face installed the result is still Times New Roman. When IsWine() is false the
  // installed fonts are not looked up.
  if (IsWine() && !IsFontInSystem(0, times) && IsFontInSystem(0, twin)) return twin;
  return times;
}

}  // namespace

QString GreekFont() {
  return ScriptFont();
}
QString HebrewFont() {
  return ScriptFont();
}

bool Userlevel(uint8_t level) {
  // The program runs natively wherever it runs, so the compatibility
  // branches (fonts, paths, codecs) have no say in the developer level.
  const uint8_t current = developerSetting ? 1 : 0;
  // An exact match, not a minimum: at developer level Userlevel(0) is false.
  return level == current;
}

bool IsMyComputer() {
  // The file name is appended directly, so UDPath must end with its separator. The level is tested
  // first, which spares other users the file lookup.
  return Userlevel(1) && QFileInfo::exists(UDPath + QStringLiteral("MyComputer.Id"));
}

bool BreakPoint() {
  return true;
}

namespace {

// Indexed by TNoteType; the reserved values 13 and 14 have no name.
constexpr const char* kNoteTypeNames[16] = {
    "ntGRK", "ntHEB", "ntTPC", "ntIMG", "ntNTS", "ntVSN", "ntMMP", "ntSSP",
    "ntWWW", "ntDoc", "ntLAT", "ntPPC", "ntADB", "",      "",      "nt???",
};

}  // namespace

QString NoteTypeToStr(uint8_t noteType) {
  return QString::fromLatin1(kNoteTypeNames[noteType < 16 ? noteType : uint8_t{ntUndefined}]);
}

uint8_t StrToNoteType(const QString& text) {
  // Without this test an empty text would match the empty name of reserved value 13 in the loop.
  if (text.isEmpty()) return ntUndefined;
  for (uint8_t type = 0; type < 16; ++type) {
    if (text == QLatin1String(kNoteTypeNames[type])) return type;
  }
  return ntUndefined;
}
