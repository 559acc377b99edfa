#include "modules/BibleCtl.h"

#include <QFileInfo>
#include <array>

#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "platform/Boxes.h"
#include "platform/PathResolver.h"

namespace {

struct TModuleCodeRow {
  const char* name;
  TNoteType noteType;
};

// Indexed by module code. The two reserved codes have no name of their own.
constexpr std::array<TModuleCodeRow, kLastModuleCode + 1> kModuleCodes = {{
    {"Bible", VSN},           {"NonStdBible", VSN},   {"Greek", GRK},
    {"Hebrew", HEB},          {"Topics", TPC},        {"Book", TPC},
    {"Notes", NTS},           {"Xrefs", NTS},         {"Dictionary", TPC},
    {"Undefined", ntUndefined}, {"Image", IMG},       {"Apocrypha", VSN},
    {"&Control", ntUndefined}, {"*", ntReserved14},   {"Koran", VSN},
    {"MMPlayer", MMP},        {"SPlayer", SMP},       {"Explorer", WE},
    {"Document", DOC},        {"LibraryIndex", TPC},  {"BibleText", NTS},
    {"Themes", NTS},          {"NonStdBibleText", NTS}, {"ApocryphaText", NTS},
    {"KoranText", NTS},       {"Latin", LAT},         {"PocketPC", PPC},
    {"Audio", ADB},           {"*", ntReserved13},
}};

constexpr std::array<const char*, 3> kModuleHeaders = {"??", "&&", "**"};
constexpr std::array<const char*, 4> kDBCodes = {"Text", "Binary", "*", "Virtual"};

constexpr std::array<const char*, kCodePageCount> kCodePages = {
    "English", "*Arabic", "*", "*Chinese", "Greek", "*Hebrew", "*Viet",
    "*Special", "*", "*", "*Korean", "*Thai", "*Koran"};

struct TLanguageRow {
  const char* code;
  const char* name;
  int32_t codePage;
};

// The program's own Greek transliteration is language 15 ("QGK").
constexpr std::array<TLanguageRow, kLanguageCount> kLanguages = {{
    {"ENG", "English", 0},   {"DUT", "Dutch", 0},      {"GER", "German", 0},
    {"FRE", "French", 0},    {"ITY", "Italian", 0},    {"SPA", "Spanish", 0},
    {"POR", "Portuguese", 0}, {"RUS", "Russian", 0},   {"SPC", "Special", 7},
    {"UKR", "Ukraine", 0},   {"ROM", "Romanian", 0},   {"AFR", "Afrikaans", 0},
    {"DNK", "Danish", 0},    {"SWE", "Swedish", 0},    {"POL", "Polish", 0},
    {"QGK", "QELGreek", 4},  {"GRK", "Greek", 0},      {"HEB", "Hebrew", 0},
    {"ARB", "Arabic", 0},    {"THI", "Thai", 11},      {"CHN", "Chinese", 3},
    {"JPN", "Japanese", 0},  {"KRN", "Korean", 10},    {"", "Undefined", 7},
}};

template <size_t N>
QString NameAt(const std::array<const char*, N>& names, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(N)) return QString();
  return QString::fromLatin1(names[static_cast<size_t>(index)]);
}

}  // namespace

// ---- Module codes ------------------------------------------------------------

TNoteType ModuleCodeToNoteType(int32_t code) {
  if (code > 127 && code <= 255) code -= 128;
  if (code < 0 || code > kLastModuleCode) return ntUndefined;
  return kModuleCodes[static_cast<size_t>(code)].noteType;
}

int32_t ConvertToModuleCode(const QString& name) {
  if (name == QLatin1String("Topics")) return mcBook;
  for (int32_t code = 0; code <= kLastModuleCode; ++code) {
    if (code == mcReserved13 || code == mcReserved28) continue;
    if (name == QLatin1String(kModuleCodes[static_cast<size_t>(code)].name)) return code;
  }
  return mcUndefined;
}

QString ConvertFromModuleCode(int32_t code) {
  if (code >= 0 && code <= kLastModuleCode) {
    return QString::fromLatin1(kModuleCodes[static_cast<size_t>(code)].name);
  }
  StartupLog(QStringLiteral("ConvertFromModuleCode - Undefined Module Code: ") + QString::number(code));
  return QStringLiteral("Undefined");
}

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

QString GetModuleSuffix(uint8_t noteType) {
  switch (noteType) {
    case GRK: return QStringLiteral("g");
    case HEB: return QStringLiteral("h");
    case TPC: return QStringLiteral("t");
    case IMG: return QStringLiteral("i");
    case NTS: return QStringLiteral("v");
    default: return QStringLiteral("*");
  }
}

QString ConvertFromModuleHeader(int32_t header) { return NameAt(kModuleHeaders, header); }

QString ConvertFromModuleDBCode(int32_t code) { return NameAt(kDBCodes, code); }

// ---- Code pages and languages ------------------------------------------------

QString ConvertFromCodePage(int32_t codePage) { return NameAt(kCodePages, codePage); }

int32_t ConvertToCodePage(const QString& name) {
  for (int32_t page = 0; page < kCodePageCount; ++page) {
    if (name == QLatin1String(kCodePages[static_cast<size_t>(page)])) return page;
  }
  Platform::BoxRequest box;
  box.caption = ProductName;
  box.text = QStringLiteral("ConvertToCodePage - Invalid Code Page <") + name +
             QStringLiteral("> English assumed. Codepage is a legacy feature that is obsolete "
                            "for unicode modules.");
  box.systemBox = true;
  Platform::ShowBox(box);
  return 0;
}

QString LanguageAbr(int32_t language) {
  if (language < 0 || language >= kLanguageCount) language = kUndefinedLanguage;
  return QString::fromLatin1(kLanguages[static_cast<size_t>(language)].code);
}

QString LanguageName(int32_t language) {
  if (language < 0 || language >= kLanguageCount) language = kUndefinedLanguage;
  return QString::fromLatin1(kLanguages[static_cast<size_t>(language)].name);
}

int32_t LanguageCodePage(int32_t language) {
  if (language < 0 || language >= kLanguageCount) return 0;
  return kLanguages[static_cast<size_t>(language)].codePage;
}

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

int32_t CompareModuleAbr(const QString& a, const QString& b) { return SysCompareText(a, b); }

QString CreateValidModuleAbr(const QString& text) {
  QString result = text;
  for (QChar& ch : result) {
    if (IsTokenCharacter(ch)) continue;
    if (ch == QLatin1Char('&') || ch == QLatin1Char('_') || ch == QLatin1Char('~')) continue;
    ch = QLatin1Char('_');
  }
  return result;
}

bool ValidateModuleAbr(const QString& text) {
  return !text.isEmpty() && CreateValidModuleAbr(text) == text;
}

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

std::optional<QString> TakeAlternateTitle(const QString& abbreviation, QStringList& lines) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (CompareModuleAbr(Token(lines[i], 1), abbreviation) != 0) continue;
    const QString title = Token(lines[i], 2);
    lines.removeAt(i);
    return title;
  }
  return std::nullopt;
}

// ---- Small converters --------------------------------------------------------

QString BoolToStr(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

bool StrToBool(const QString& text) {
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
      SignalContinue(QStringLiteral("StrToBool Conversion Error <") + text + QLatin1Char('>'));
      return false;
  }
}

QString FontStyleToStr(uint8_t style) {
  QString result;
  if (style & fsBold) result += QLatin1Char('B');
  if (style & fsItalic) result += QLatin1Char('I');
  if (style & fsUnderline) result += QLatin1Char('U');
  if (style & fsStrikeOut) result += QLatin1Char('S');
  return result.isEmpty() ? QStringLiteral("N") : result;
}

uint8_t StrToFontStyle(const QString& text) {
  uint8_t style = 0;
  if (text.contains(QLatin1Char('B'))) style |= fsBold;
  if (text.contains(QLatin1Char('I'))) style |= fsItalic;
  if (text.contains(QLatin1Char('U'))) style |= fsUnderline;
  if (text.contains(QLatin1Char('S'))) style |= fsStrikeOut;
  return style;
}

void ShowError(const QString& text) { Signal(QStringLiteral("BibleCtl: ") + text); }

// ---- System description ------------------------------------------------------

QString FormatSystemConfiguration(const TSystemDescription& facts) {
  QString text;
  if (facts.platformId == 1) {
    if (facts.minorVersion <= 9) {
      text = QStringLiteral("Windows 95 Version:");
    } else if (facts.minorVersion >= 90) {
      text = QStringLiteral("Window ME Version:");
    } else {
      text = QStringLiteral("Windows 98 Version:");
    }
  } else if (facts.platformId == 2) {
    text = QStringLiteral("Windows NT Version");
    if (facts.win2000) text = QStringLiteral("Win2K");
    if (facts.winXP) text = QStringLiteral("WinXP");
    if (facts.vista) text = QStringLiteral("Vista");
    if (facts.windows7) text = QStringLiteral("Windows7");
  } else {
    text = QStringLiteral("Windows ??? Version: ?.?");
  }
  text += QStringLiteral(" (%1) %2.%3")
              .arg(facts.platformId)
              .arg(facts.majorVersion)
              .arg(facts.minorVersion);
  if (facts.wine) text += QStringLiteral(" (Wine)");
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

bool IsNortonAntiVirus() {
  const QString folders[] = {WindowsProgramFilesDirectory(), WindowsProgramFilesDirectory32Bit()};
  for (const QString& folder : folders) {
    if (folder.isEmpty()) continue;
    for (const char* name : {"Symantec", "NortonInstaller", "Norton Internet Security"}) {
      if (QFileInfo(Platform::ResolvePath(folder + QLatin1String(name))).isDir()) return true;
    }
  }
  return false;
}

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
  facts.wine = IsWine();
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
