/*
 * Runs the catalogue's small conversions of codes, names, abbreviations, titles, booleans and font
 * styles, and the one-line description of the computer, against tables of inputs and expected
 * answers. Where a conversion may complain, an ErrorCapture collects the boxes and log lines, and
 * the test counts them as part of the answer. Tests that change process-wide state, such as HDPath
 * or the screen reader flags, put it back so that later tests do not inherit it.
 */
#include "modules/BibleCtl.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "core/IoLib.h"
#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "tests/core/ErrorCapture.h"

// The table is indexed by module code, so it needs a row for each code from 0 to kLastModuleCode;
// a new code without one would make the loop read past its end.
TEST(BibleCtl, ModuleCodeToNoteType) {
  const TNoteType byCode[] = {
      VSN, VSN, GRK, HEB, TPC, TPC, NTS, NTS, TPC, ntUndefined, IMG, VSN, ntUndefined, ntReserved14, VSN,
      MMP, SMP, WE,  DOC, TPC, NTS, NTS, NTS, NTS, NTS,         LAT, PPC, ADB,         ntReserved13};
  for (int32_t code = 0; code <= kLastModuleCode; ++code) {
    EXPECT_EQ(ModuleCodeToNoteType(code), byCode[code]) << code;
    EXPECT_EQ(ModuleCodeToNoteType(code + 128), byCode[code]) << code + 128;
  }
  // One added 128 is ignored, so 130 counts as 2, but no more than that. 157 is 29 + 128 and stays
  // undefined like 29, and 256 is undefined although its low seven bits are 0, the code of VSN.
  for (int32_t code : {29, 40, 127, 157, 255, 256, -1}) {
    EXPECT_EQ(ModuleCodeToNoteType(code), ntUndefined) << code;
  }
}

TEST(BibleCtl, ModuleCodeNames) {
  ErrorCapture capture;
  // Spelling and case must match exactly: "bible" and "Xrefs " with its trailing blank fall to 9,
  // as an empty name does. Topics and Book share code 5.
  const std::pair<const char*, int32_t> names[] = {
      {"Bible", 0},  {"Topics", 5}, {"Book", 5}, {"&Control", 12}, {"KoranText", 24},
      {"Audio", 27}, {"bible", 9},  {"*", 9},    {"", 9},          {"Xrefs ", 9}};
  for (const auto& [name, code] : names) {
    EXPECT_EQ(ConvertToModuleCode(QString::fromLatin1(name)), code) << name;
  }
  for (int32_t code = 0; code <= kLastModuleCode; ++code) {
    // The name of mcTopics reads back as 5, so it cannot make the round trip and is checked by
    // itself below.
    if (code == mcTopics || code == mcReserved13 || code == mcReserved28) continue;
    EXPECT_EQ(ConvertToModuleCode(ConvertFromModuleCode(code)), code) << code;
  }
  EXPECT_EQ(ConvertFromModuleCode(mcTopics), QStringLiteral("Topics"));
  // Has to come before the call with 29, which does log. It also shows that the unknown names
  // above became 9 without a log line.
  EXPECT_TRUE(capture.LogLines().isEmpty());
  EXPECT_EQ(ConvertFromModuleCode(29), QStringLiteral("Undefined"));
  EXPECT_EQ(capture.LogLines(),
            QStringList{QStringLiteral("ConvertFromModuleCode - Undefined Module Code: 29")});

  // Pairs of text code and resulting code: 20 becomes 0 and 23 becomes 11, while 0, 5 and 21 come
  // back unchanged.
  const std::pair<int32_t, int32_t> compiled[] = {{4, 5},   {20, 0}, {22, 1},  {23, 11},
                                                  {24, 14}, {0, 0},  {21, 21}, {5, 5}};
  for (const auto& [text, code] : compiled) {
    EXPECT_EQ(ConvertTextModuleCodeToModuleCode(text), code) << text;
  }
  EXPECT_EQ(ConvertFromModuleHeader(1), QStringLiteral("&&"));
  EXPECT_EQ(ConvertFromModuleHeader(3), QString());
  EXPECT_EQ(ConvertFromModuleDBCode(3), QStringLiteral("Virtual"));
}

// The two directions fail differently: the number 13 gives an empty string, an unknown name gives
// 0 and a box. As 0 is also the answer for English, the box is what tells a failure from a match.
TEST(BibleCtl, CodePages) {
  ErrorCapture capture;
  EXPECT_EQ(ConvertFromCodePage(0), QStringLiteral("English"));
  EXPECT_EQ(ConvertFromCodePage(12), QStringLiteral("*Koran"));
  EXPECT_EQ(ConvertFromCodePage(13), QString());
  EXPECT_EQ(ConvertToCodePage(QStringLiteral("Greek")), 4);
  EXPECT_EQ(ConvertToCodePage(QStringLiteral("*Arabic")), 1);
  EXPECT_TRUE(capture.boxes.shown.empty());
  EXPECT_EQ(ConvertToCodePage(QStringLiteral("Latin")), 0);
  EXPECT_EQ(ConvertToCodePage(QStringLiteral("greek")), 0);
  ASSERT_EQ(capture.boxes.shown.size(), 2u);
  EXPECT_EQ(capture.boxes.shown[0].text,
            QStringLiteral("ConvertToCodePage - Invalid Code Page <Latin> English assumed. "
                           "Codepage is a legacy feature that is obsolete for unicode modules."));
}

TEST(BibleCtl, Languages) {
  EXPECT_EQ(LanguageAbr(0), QStringLiteral("ENG"));
  EXPECT_EQ(LanguageAbr(15), QStringLiteral("QGK"));
  EXPECT_EQ(LanguageAbr(22), QStringLiteral("KRN"));
  EXPECT_EQ(LanguageAbr(23), QString());
  EXPECT_EQ(LanguageName(15), QStringLiteral("QELGreek"));
  EXPECT_EQ(LanguageName(9), QStringLiteral("Ukraine"));
  EXPECT_EQ(LanguageName(99), QStringLiteral("Undefined"));
  // Lists the languages whose code page is not 0; the loop expects 0 for the rest, so a language
  // added with a page of its own needs an entry here.
  const std::map<int32_t, int32_t> special = {{8, 7}, {15, 4}, {19, 11}, {20, 3}, {22, 10}, {23, 7}};
  for (int32_t language = 0; language < kLanguageCount; ++language) {
    const auto found = special.find(language);
    EXPECT_EQ(LanguageCodePage(language), found == special.end() ? 0 : found->second) << language;
  }
}

// Abbreviation and name are both accepted in either case, so "eng" gives 0 and "german" gives 2.
// Text that fits neither gives 23, and so does " ENG", because blanks are not trimmed.
TEST(BibleCtl, LanguageByCodeOrName) {
  const std::pair<const char*, int32_t> cases[] = {
      {"ENG", 0},  {"eng", 0},        {"English", 0}, {"german", 2},   {"QGK", 15}, {"QELGreek", 15},
      {"KRN", 22}, {"Undefined", 23}, {"", 23},       {"Klingon", 23}, {" ENG", 23}};
  for (const auto& [text, language] : cases)
    EXPECT_EQ(GetLanguageCode(QString::fromLatin1(text)), language) << text;
}

TEST(BibleCtl, AbbreviationsAndAliases) {
  const std::pair<const char*, const char*> valid[] = {
      {"King James", "King_James"}, {"&CD", "&CD"},   {"_DUMMY_", "_DUMMY_"},
      {"a-b.c", "a_b_c"},           {"Ab~1", "Ab~1"}, {"#1", "#1"}};
  for (const auto& [text, expected] : valid) {
    EXPECT_EQ(CreateValidModuleAbr(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;
    // An abbreviation is expected to be valid exactly when CreateValidModuleAbr leaves it as it
    // is: "a-b.c" would become "a_b_c" and fails, "Ab~1" stays and passes.
    EXPECT_EQ(ValidateModuleAbr(QString::fromLatin1(text)), qstrcmp(text, expected) == 0) << text;
  }
  EXPECT_FALSE(ValidateModuleAbr(QString()));
  EXPECT_TRUE(ValidateModuleAbr(QStringLiteral("Grüße")));

  EXPECT_EQ(CompareModuleAbr(QStringLiteral("kjv"), QStringLiteral("KJV")), 0);
  EXPECT_LT(CompareModuleAbr(QStringLiteral("ASV"), QStringLiteral("kjv")), 0);

  struct Alias {
    const char* abbreviation;
    const char* alias;
    bool valid;
  };
  // An alias is refused when it is empty, is "*" or equals the abbreviation apart from case. The
  // rows for latin, _Dummy_ and &CD are refused even with an ordinary alias, yet an alias may
  // itself begin with &, as &X for WEB does.
  const Alias aliases[] = {{"KJV", "KingJames", true}, {"KJV", "", false},          {"KJV", "*", false},
                           {"KJV", "kjv", false},      {"latin", "Vulgate", false}, {"_Dummy_", "X", false},
                           {"&CD", "X", false},        {"WEB", "&X", true}};
  for (const Alias& a : aliases) {
    EXPECT_EQ(IsValidAlias(QString::fromLatin1(a.abbreviation), QString::fromLatin1(a.alias)), a.valid)
        << a.abbreviation << " " << a.alias;
  }
}

TEST(BibleCtl, AlternateTitlesAreUsedOnceEach) {
  // The captures copy the old values before the lines below overwrite them, and the guard writes
  // them back however the test ends.
  const auto restore = qScopeGuard([savedProgram = HDPath, savedLanguage = Opt.language] {
    HDPath = savedProgram;
    Opt.language = savedLanguage;
  });
  HDPath = QStringLiteral("/prog/");
  Opt.language = QStringLiteral("Eng");
  EXPECT_EQ(AlternateTitlesFileName(), QStringLiteral("/prog/AltTitle.Eng"));

  QStringList lines = {QStringLiteral("KJV \"King James Version\""), QStringLiteral("kjv Second"),
                       QStringLiteral("WEB World")};
  // The first line that fits, ignoring case, is removed from the list and its title returned
  // without the quotes. The second call therefore finds "Second", the third finds nothing, and the
  // WEB line is what remains of the three.
  EXPECT_EQ(TakeAlternateTitle(QStringLiteral("Kjv"), lines), QStringLiteral("King James Version"));
  EXPECT_EQ(lines.size(), 2);
  EXPECT_EQ(TakeAlternateTitle(QStringLiteral("KJV"), lines), QStringLiteral("Second"));
  EXPECT_EQ(TakeAlternateTitle(QStringLiteral("KJV"), lines), std::nullopt);
  EXPECT_EQ(lines, QStringList{QStringLiteral("WEB World")});
}

TEST(BibleCtl, Booleans) {
  ErrorCapture capture;
  struct Case {
    const char* text;
    bool value;
    bool reported;
  };
  // Unrecognised text such as "yes" also reads as false, so the box is what separates it from a
  // real false. Empty text and " 1" give false without a box.
  const Case cases[] = {{"1", true, false},  {"True", true, false}, {"t", true, false},
                        {"0", false, false}, {"F", false, false},   {"false", false, false},
                        {"", false, false},  {" 1", false, false},  {"yes", false, true},
                        {"2", false, true}};
  for (const Case& c : cases) {
    const qsizetype before = capture.boxes.shown.size();
    EXPECT_EQ(StrToBool(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(capture.boxes.shown.size() - before, c.reported ? 1u : 0u) << c.text;
  }
  // Looks at the newest box, so the row for "2" has to stay the last reported one in the table.
  EXPECT_TRUE(capture.boxes.shown.back().text.startsWith(QStringLiteral("StrToBool Conversion Error <2>")));
  EXPECT_EQ(BoolToStr(true), QStringLiteral("1"));
  EXPECT_EQ(BoolToStr(false), QStringLiteral("0"));
}

TEST(BibleCtl, FontStyles) {
  // Letters come out in the fixed order B, I, U, S. 0x10 lies outside these four bits and gives
  // "N", as 0 does.
  const std::pair<uint8_t, const char*> toText[] = {
      {0, "N"}, {fsBold, "B"}, {fsItalic | fsBold, "BI"}, {0x0F, "BIUS"}, {fsStrikeOut, "S"}, {0x10, "N"}};
  for (const auto& [style, text] : toText) {
    EXPECT_EQ(FontStyleToStr(style), QString::fromLatin1(text)) << int(style);
  }
  // Reading accepts the letters in another order but not in lower case: "SUIB" gives 15 and "bi"
  // gives 0. The unknown letters in "xUx" are skipped.
  const std::pair<const char*, uint8_t> toStyle[] = {
      {"BI", 3}, {"bi", 0}, {"SUIB", 15}, {"N", 0}, {"xUx", fsUnderline}, {"", 0}};
  for (const auto& [text, style] : toStyle) {
    EXPECT_EQ(StrToFontStyle(QString::fromLatin1(text)), style) << text;
  }
}

TEST(BibleCtl, ShowErrorIsFatal) {
  ErrorCapture capture;
  try {
    ShowError(QStringLiteral("catalogue damaged"));
    FAIL();
  } catch (const SystemError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("BibleCtl: catalogue damaged")));
  }
}

// The facts are filled in by hand, so the wording can be checked for systems other than the one
// running the test. "64x2" in the expected text is the processor width followed by the number of
// processors.
TEST(BibleCtl, SystemDescription) {
  TSystemDescription seven;
  seven.platformId = 2;
  seven.majorVersion = 6;
  seven.minorVersion = 1;
  seven.vista = false;
  seven.windows7 = true;
  seven.windows64 = true;
  seven.processor64 = true;
  seven.processors = 2;
  seven.screenCharacteristics = QStringLiteral("0 0 1280 1024 FS=100%");
  seven.accountType = QStringLiteral("Administrator Account");
  seven.windowMode = QStringLiteral(" (Mdi)");
  EXPECT_EQ(FormatSystemConfiguration(seven),
            QStringLiteral("Windows7 (2) 6.1 (Win64) [64x2 Bit Processor]; 0 0 1280 1024 FS=100%; "
                           "Administrator Account (Mdi)"));

  // Starts as a copy, so minorVersion 1 and the screen, account and window texts carry over into
  // the expected line.
  TSystemDescription xp = seven;
  xp.majorVersion = 5;
  xp.windows7 = false;
  xp.win2000 = true;  // the last true test wins
  xp.winXP = true;
  xp.windows64 = xp.processor64 = false;
  xp.processors = 1;
  xp.wine = true;
  xp.windowEyes = true;
  xp.screenReader = true;
  xp.screenReaderMode = true;
  xp.nortonAntiVirus = true;
  EXPECT_EQ(FormatSystemConfiguration(xp),
            QStringLiteral("WinXP (2) 5.1 (Wine) (WindowEyes) (Screen Reader Mode) (Win32) "
                           "[32x1 Bit Processor]; 0 0 1280 1024 FS=100%; Norton Antivirus; "
                           "Administrator Account (Mdi)"));

  const std::pair<int, const char*> nineX[] = {
      {0, "Windows 95 Version:"}, {10, "Windows 98 Version:"}, {90, "Window ME Version:"}};
  for (const auto& [minor, name] : nineX) {
    TSystemDescription old;
    old.platformId = 1;
    old.majorVersion = 4;
    old.minorVersion = minor;
    // No particular reader is flagged here, so the text calls it unknown; xp above has one flagged
    // and gets no such remark.
    old.screenReader = true;
    EXPECT_TRUE(FormatSystemConfiguration(old).startsWith(
        QString::fromLatin1(name) +
        QStringLiteral(" (1) 4.%1 (Unknown Screen Reader) [Not Defined]; ").arg(minor)))
        << FormatSystemConfiguration(old).toStdString();
  }
  TSystemDescription unknown;
  unknown.platformId = 3;
  EXPECT_TRUE(FormatSystemConfiguration(unknown).startsWith(
      QStringLiteral("Windows ??? Version: ?.? (3) 0.0 [Not Defined]")));
}

// Values 38 and 42 redirect the two program files folders to temporary directories, through a
// registry held in memory, so the result does not depend on what the machine has installed.
TEST(BibleCtl, NortonFoldersInEitherProgramFilesFolder) {
  Platform::MemoryRegistryStore registry;
  Platform::ScopedRegistry scopedRegistry(&registry);
  QTemporaryDir programs, programs32;
  ASSERT_TRUE(programs.isValid() && programs32.isValid());
  const QString key = Platform::SpecialFolderOverrideKey();
  ASSERT_TRUE(
      registry.WriteString(Platform::RegistryRoot::CurrentUser, key, QStringLiteral("38"), programs.path()));
  ASSERT_TRUE(registry.WriteString(Platform::RegistryRoot::CurrentUser, key, QStringLiteral("42"),
                                   programs32.path()));

  ASSERT_TRUE(QDir(programs.path()).mkdir(QStringLiteral("Norton")));
  // The short folder name in the first directory is not enough; the fuller name in the second one
  // is, even in lower case.
  EXPECT_FALSE(IsNortonAntiVirus());
  ASSERT_TRUE(QDir(programs32.path()).mkdir(QStringLiteral("norton internet security")));
  EXPECT_TRUE(IsNortonAntiVirus());
}

TEST(BibleCtl, SystemConfigurationInformationGathersTheFacts) {
  SetScreenCharacteristicsProvider([] { return QStringLiteral("0 0 800 600 FS=100%"); });
  SetWindowModeProvider([] { return QStringLiteral(" (Mdi)"); });
  SetScreenReadersDetected(true, false, false);
  const QString text = SystemConfigurationInformation();
  // The text is already taken, so the flags and providers are reset before the first check.
  SetScreenReadersDetected(false, false, false);
  SetScreenCharacteristicsProvider(nullptr);
  SetWindowModeProvider(nullptr);

  const TSystemDescription facts = CurrentSystemDescription();
  EXPECT_GT(facts.processors, 0);
  EXPECT_TRUE(text.contains(QStringLiteral(" (Jaws)"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("; 0 0 800 600 FS=100%; "))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("; ") + SysGetAccountType() + QStringLiteral(" (Mdi)")))
      << text.toStdString();
}
