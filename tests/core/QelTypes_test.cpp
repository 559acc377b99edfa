/*
 * Checks the core's shared constants, defaults and lookups, many of them with tables of inputs and
 * expected results. Much of what is tested is global: InitialQELTypes fills the version data and
 * verse lists, SetDefaultFonts writes into Opt, and the font choice depends on the Wine flag and
 * the installed display. Tests that change the flag or install a display therefore leave the flag
 * true and no display installed.
 */
#include "core/QelTypes.h"

#include <gtest/gtest.h>

#include "core/ShellServices.h"
#include "platform/DisplayInfo.h"

TEST(QelTypes, VersionConstants) {
  InitialQELTypes();
  EXPECT_EQ(ProgramVersion, QStringLiteral("4.28"));
  // The digits of 4.28 are filled with zeros on the right to nine places, and to seven for the
  // revision code.
  EXPECT_EQ(ProgramVersionNumber, 428000000);
  EXPECT_EQ(ProgramRevisionCode(), QStringLiteral("4280000"));
  EXPECT_EQ(ProductName, QStringLiteral("Lumvera Bible"));
  // Points and the trailing word are dropped: 5.1.2 gives 512, then 512000000.
  EXPECT_EQ(VersionNumberFromText(QStringLiteral("5.1.2 beta")), 512000000);
}

TEST(QelTypes, VerseListsStartEmptyButNeverZeroLength) {
  InitialQELTypes();
  // An empty list holds a single 0, so reading element 0 is valid even when there are no verses.
  ASSERT_EQ(CurrentVerseList.size(), 1u);
  EXPECT_EQ(CurrentVerseList[0], 0);
  ASSERT_EQ(UserVerseList.size(), 1u);
  EXPECT_EQ(UserVerseList[0], 0);
  EXPECT_EQ(THT().verseList, EmptyVerseList());
}

TEST(QelTypes, LanguageIds) {
  // 1033 is a full Windows language id whose primary part is 9. It yields the unknown code, so
  // callers must pass the primary part alone.
  const std::pair<int, const char*> cases[] = {
      {7, "GER"},  {9, "Eng"},  {10, "SPA"}, {12, "FRE"}, {16, "ITY"}, {19, "DUT"}, {22, "POR"},
      {24, "ROM"}, {25, "RUS"}, {34, "UKR"}, {54, "AFR"}, {0, "***"},  {8, "***"},  {1033, "***"}};
  for (const auto& [id, code] : cases) {
    EXPECT_EQ(LanguageCodeForPrimaryId(id), QString::fromLatin1(code)) << id;
  }
}

TEST(QelTypes, FontSizesByScreenHeight) {
  struct Case {
    int height;
    TDefaultFontSizes sizes;
  };
  // Neighbouring heights such as 727 and 728 pin the exact limit between two size bands. At 560
  // only one size changes, from 9 to 12.
  const Case cases[] = {
      {559, {10, 10, 9, 8}},   {560, {10, 10, 12, 8}},   {727, {10, 10, 12, 8}},
      {728, {12, 12, 14, 9}},  {823, {12, 12, 14, 9}},   {824, {14, 14, 16, 10}},
      {920, {15, 15, 18, 10}}, {1159, {15, 15, 18, 10}}, {1160, {16, 16, 20, 10}},
  };
  for (const Case& c : cases) {
    const TDefaultFontSizes got = DefaultFontSizesForScreenHeight(c.height);
    EXPECT_EQ(got.display, c.sizes.display) << c.height;
    EXPECT_EQ(got.fixed, c.sizes.fixed) << c.height;
    EXPECT_EQ(got.editor, c.sizes.editor) << c.height;
    EXPECT_EQ(got.standard, c.sizes.standard) << c.height;
  }
}

TEST(QelTypes, SetDefaultFontsFollowsTheScreenAndKeepsAChosenStandardFont) {
  Platform::FixedDisplayInfo display(727);
  display.fonts = {QStringLiteral("Liberation Mono")};
  // The display is installed by address, so changing its height further down takes effect without
  // installing it again.
  Platform::InstallDisplayInfo(&display);
  SetIsWine(true);

  Opt = TOpt();
  SetDefaultFonts(1);
  EXPECT_EQ(Opt.fontSize, 10);
  EXPECT_EQ(Opt.editorFontSize, 12);
  EXPECT_EQ(Opt.standardFontSize, 8);
  EXPECT_EQ(Opt.floatingWindowFontSize, 8);
  EXPECT_EQ(Opt.windowFontSize[8], 10);
  EXPECT_EQ(Opt.standardFontName, QStringLiteral("Tahoma"));  // neither Times nor Liberation Sans
  EXPECT_EQ(Opt.fixedFontName, QStringLiteral("Liberation Mono"));
  EXPECT_EQ(Opt.editorFontStyle, fsBold);
  EXPECT_EQ(Opt.printerFontName, QStringLiteral("Times New Roman"));

  // The user chose a standard font: names and style stay, the size does not.
  display.height = 728;
  Opt.standardFontChosen = true;
  Opt.standardFontName = QStringLiteral("My Font");
  Opt.standardFontStyle = fsItalic;
  // Height 728 is in the next band, so the sizes grow from 10 to 12 and from 8 to 9 although the
  // chosen name and style are kept.
  SetDefaultFonts(-1);
  EXPECT_EQ(Opt.standardFontName, QStringLiteral("My Font"));
  EXPECT_EQ(Opt.standardFontStyle, fsItalic);
  EXPECT_EQ(Opt.standardFontSize, 9);
  EXPECT_EQ(Opt.fontSize, 12);
  EXPECT_EQ(SystemFixedFont, QStringLiteral("Liberation Mono"));  // kept from before

  Platform::InstallDisplayInfo(nullptr);
  Opt = TOpt();
}

TEST(QelTypes, GreekAndHebrewTakeTheTimesFaceOrItsInstalledTwin) {
  struct Case {
    bool wine;
    QStringList fonts;
    const char* font;
  };
  // Liberation Serif is used only with the Wine flag set and Times New Roman absent. The match
  // ignores case but returns the standard spelling, and with neither font present the answer is
  // still Times New Roman.
  const Case cases[] = {
      {true, {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}, "Times New Roman"},
      {true, {QStringLiteral("liberation serif")}, "Liberation Serif"},
      {true, {}, "Times New Roman"},
      {false, {QStringLiteral("Liberation Serif")}, "Times New Roman"},
  };
  Platform::FixedDisplayInfo display(768);
  Platform::InstallDisplayInfo(&display);
  for (const Case& c : cases) {
    display.fonts = c.fonts;
    SetIsWine(c.wine);
    EXPECT_EQ(GreekFont(), QLatin1String(c.font)) << c.fonts.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(HebrewFont(), QLatin1String(c.font));
  }
  SetIsWine(true);
  Platform::InstallDisplayInfo(nullptr);
}

// The developer level follows its setting alone: the compatibility
// branches, taken on every system without the other platform's files, do
// not hide it.
TEST(QelTypes, DeveloperLevelFollowsTheSettingOnEitherBranch) {
  for (const bool wine : {false, true}) {
    SetIsWine(wine);
    SetDeveloperSetting(true);
    EXPECT_TRUE(Userlevel(1)) << wine;
    // Levels 0 and 1 exclude each other: level 0 holds only while the developer setting is off.
    EXPECT_FALSE(Userlevel(0)) << wine;
    SetDeveloperSetting(false);
    EXPECT_FALSE(Userlevel(1)) << wine;
    EXPECT_TRUE(Userlevel(0)) << wine;
  }
  SetIsWine(true);
}

TEST(QelTypes, MenuCommandRange) {
  // Both ends of the range count as menu commands, while the values tested outside it do not.
  EXPECT_FALSE(IsMenuItemsSubSet(miUndefined));
  EXPECT_TRUE(IsMenuItemsSubSet(mimnuFile));
  EXPECT_TRUE(IsMenuItemsSubSet(miHelpAbout));
  EXPECT_FALSE(IsMenuItemsSubSet(miHypertext));
  // Pins the numeric values, which would shift if an entry were inserted earlier in the
  // enumeration.
  EXPECT_EQ(miHelpAbout, 109);
  EXPECT_EQ(miWindowTileQelStyle, 59);
}

TEST(QelTypes, NoteTypeNamesRoundTrip) {
  for (uint8_t type = 0; type < 16; ++type) {
    const QString name = NoteTypeToStr(type);
    // The reserved types have no name, and empty text reads back as ntUndefined, so they cannot
    // make the round trip.
    if (type == ntReserved13 || type == ntReserved14) {
      EXPECT_TRUE(name.isEmpty());
      continue;
    }
    EXPECT_EQ(StrToNoteType(name), type) << name.toStdString();
  }
  EXPECT_EQ(NoteTypeToStr(SMP), QStringLiteral("ntSSP"));
  EXPECT_EQ(NoteTypeToStr(WE), QStringLiteral("ntWWW"));
  EXPECT_EQ(NoteTypeToStr(200), QStringLiteral("nt???"));
  // A name must match exactly: another case, a trailing blank, a bare number or the prefix alone
  // all give ntUndefined.
  for (const char* text : {"", "ntgrk", "ntGRK ", "5", "nt"})
    EXPECT_EQ(StrToNoteType(QString::fromLatin1(text)), ntUndefined) << text;
}
