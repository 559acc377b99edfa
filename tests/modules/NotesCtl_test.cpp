/*
 * These tests write control files made of "Key=Value" lines, load them into a TNoteControl, and
 * compare the fields and the number of message boxes with what is expected. Others reset a record,
 * save one and read it back, or provoke a failure. The fixture replaces the program-wide fonts and
 * categories, because loading and resetting take defaults from them, and puts the old values back
 * afterwards. The last test needs none of this: it sorts file names into kinds by their spelling
 * alone.
 */
#include "modules/NotesCtl.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "modules/BibleCtl.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

class NotesControl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three globals are shared by the whole test program, so their values are kept for
    // TearDown. The made-up font names let a test tell a default from a value read out of the
    // file.
    savedCategories_ = LibraryCategories;
    LibraryCategories = {1, 12, 101};
    savedFonts_ = {SystemVariableFont, SystemFixedFont};
    SystemVariableFont = QStringLiteral("Text Font");
    SystemFixedFont = QStringLiteral("Fixed Font");
  }
  void TearDown() override {
    LibraryCategories = savedCategories_;
    SystemVariableFont = savedFonts_.first;
    SystemFixedFont = savedFonts_.second;
  }

  // Writes the lines with CR LF after each, the last one included, and returns the path for the
  // loader. The folder has to exist before the file is written. EXPECT is used because the ASSERT
  // macros leave a function without a value, which this return type does not allow.
  QString Write(const QStringList& lines) const {
    const QString path = dir_.path() + QStringLiteral("/Study00/t03000");
    QDir().mkpath(dir_.path() + QStringLiteral("/Study00"));
    EXPECT_TRUE(
        TestSupport::WriteAll(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()));
    return path;
  }

  ErrorCapture capture_;
  QTemporaryDir dir_;
  std::vector<int32_t> savedCategories_;
  std::pair<QString, QString> savedFonts_;
};

}  // namespace

TEST_F(NotesControl, LoadRules) {
  struct Case {
    // A case that is meant to fail has no check, so check may be called only when loads is true;
    // calling an empty std::function throws.
    const char* name;
    QStringList lines;
    bool loads;
    int reports;
    std::function<void(const TNoteControl&)> check;
  };
  // The cases with NoteType=ntTPC belong together. A TopicBookType line turns the code into
  // mcBook, even with the value 0 or an unreadable "maybe", and overrides ModuleCode=Notes.
  // Without that line the code comes from ModuleCode, and it is undefined if that is absent too.
  const Case cases[] = {
      {"only the abbreviation",
       {"ModuleAbr=Study"},
       true,
       0,
       [](const TNoteControl& r) {
         EXPECT_EQ(r.ModuleAbr, QStringLiteral("Study"));
         EXPECT_EQ(r.Radix, 50);
         EXPECT_EQ(r.ModuleCode, mcNotes);
         // A file that names no type leaves the type undefined, although the code falls back to
         // notes. InitNotesCtl, in contrast, sets the type to NTS.
         EXPECT_EQ(r.NoteType, ntUndefined);
         EXPECT_EQ(r.Font, QStringLiteral("Text Font"));
         EXPECT_EQ(r.FixedFont, QStringLiteral("Fixed Font"));
         EXPECT_EQ(r.Language, 0);
       }},
      {"radix not a number",
       {"ModuleAbr=S", "Radix=abc"},
       true,
       0,
       [](const TNoteControl& r) { EXPECT_EQ(r.Radix, 50); }},
      {"topic book type",
       {"NoteType=ntTPC", "ModuleCode=Notes", "TopicBookType=0"},
       true,
       0,
       [](const TNoteControl& r) { EXPECT_EQ(r.ModuleCode, mcBook); }},
      {"topic book type not a Boolean",
       {"NoteType=ntTPC", "TopicBookType=maybe"},
       true,
       1,
       [](const TNoteControl& r) { EXPECT_EQ(r.ModuleCode, mcBook); }},
      {"topic book type kept for the compiler",
       {"NoteType=ntTPC", "TopicBookType=2", "DosAsciiFormat=x"},
       true,
       1,
       [](const TNoteControl& r) {
         // The single report of this case is due to the 2, which is not a Boolean; the number is
         // stored all the same.
         EXPECT_EQ(r.TopicBookType, 2);
         EXPECT_FALSE(r.DosAsciiFormat) << "not reported, not set";
       }},
      {"topics without a code",
       {"NoteType=ntTPC"},
       true,
       0,
       [](const TNoteControl& r) { EXPECT_EQ(r.ModuleCode, mcUndefined); }},
      {"topics named a dictionary",
       {"NoteType=ntTPC", "ModuleCode=Dictionary"},
       true,
       0,
       [](const TNoteControl& r) {
         EXPECT_EQ(r.NoteType, TPC);
         EXPECT_EQ(r.ModuleCode, mcDictionary);
       }},
      {"note type names are exact",
       {"NoteType=ntnts"},
       true,
       0,
       [](const TNoteControl& r) { EXPECT_EQ(r.NoteType, ntUndefined); }},
      {"unknown language",
       {"Language=Klingon"},
       true,
       0,
       [](const TNoteControl& r) { EXPECT_EQ(r.Language, 0); }},
      {"language by name",
       {"Language=german"},
       true,
       0,
       [](const TNoteControl& r) { EXPECT_EQ(r.Language, 2); }},
      {"language by code",
       {"Language=fre"},
       true,
       0,
       [](const TNoteControl& r) { EXPECT_EQ(r.Language, 3); }},
      {"repeated key keeps the last",
       {"Title=One", "Title=Two = Three"},
       true,
       0,
       [](const TNoteControl& r) { EXPECT_EQ(r.Title, QStringLiteral("Two = Three")); }},
      {"categories",
       {"Categories=001 abc 12 -"},
       true,
       0,
       [](const TNoteControl& r) {
         // "abc" and "-" are passed over without a report, and "001" is read as the number 1.
         EXPECT_EQ(r.Categories, (TCategories{1, 12}));
       }},
      {"flags and values",
       {"StrongsNumbers=1", "FootNotes=T", "Variants=f", "LargeDatabase= ", "CaseSensitive=true",
        "ReverseDisplay=0", "SmartScrolling=1", "UseModuleFont=1", "FontStyle=xBxU", "ModuleNoteIndex=7",
        "CodePage=Greek", "Font=", "FontCharSet=0", "DosAsciiFormat=1"},
       true,
       0,
       [](const TNoteControl& r) {
         // "1", "T" and "true" switch a flag on, while "f", "0" and a blank value leave it off.
         // None of these spellings is reported.
         EXPECT_TRUE(r.StrongsNumbers);
         EXPECT_TRUE(r.FootNotes);
         EXPECT_FALSE(r.Variants);
         EXPECT_FALSE(r.LargeDatabase);
         EXPECT_TRUE(r.CaseSensitive);
         EXPECT_FALSE(r.ReverseDisplay);
         EXPECT_TRUE(r.SmartScrolling);
         EXPECT_TRUE(r.UseModuleFont);
         // The letters B and U are picked out of the value, and the "x" characters between them
         // are ignored.
         EXPECT_EQ(r.FontStyle, fsBold | fsUnderline);
         EXPECT_EQ(r.ModuleNoteIndex, 7);
         EXPECT_EQ(r.CodePage, 4);
         // A Font line with nothing after the equals sign gives an empty name. Only a file without
         // the line falls back to the system font, as in the first case.
         EXPECT_TRUE(r.Font.isEmpty());  // named, if empty
         EXPECT_TRUE(r.DosAsciiFormat);
         EXPECT_EQ(r.TopicBookType, 0);
       }},
      {"line without equals",
       {"Title=Kept", "no equals here", "Radix=7"},
       true,
       1,
       [](const TNoteControl& r) {
         // The damaged line ends the reading but not the load: the title before it is kept, the
         // call succeeds with one report, and the 7 that follows never replaces the default 50.
         EXPECT_EQ(r.Title, QStringLiteral("Kept"));
         EXPECT_EQ(r.Radix, 50);  // read no further
       }},
      {"unknown key", {"ModuleAbr=S", "Colour=red"}, false, 0, nullptr},
      {"keys are case-sensitive", {"radix=5"}, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture lives as long as the test, so the boxes of the previous case have to go before
    // this one's are counted.
    capture_.boxes.shown.clear();
    const QString path = Write(c.lines);
    TNoteControl record;
    // The marker text shows whether a refused file has changed the record; a failed load must
    // leave it as it was.
    record.Title = QStringLiteral("untouched");
    EXPECT_EQ(LoadNotesCtl(path, record), c.loads);
    EXPECT_EQ(capture_.BoxTexts().size(), c.reports)
        << capture_.BoxTexts().join(QLatin1Char('|')).toStdString();
    if (c.loads) {
      c.check(record);
    } else {
      EXPECT_EQ(record.Title, QStringLiteral("untouched"));
      // A refused file stays on disk.
      EXPECT_TRUE(QFile::exists(path));
    }
  }
}

// The line number in the report counts from one, so the second line is named as 2, followed by its
// text. Only the start of the message is compared.
TEST_F(NotesControl, DamagedLineReportNamesTheLine) {
  const QString path = Write({"Title=Kept", "broken"});
  TNoteControl record;
  ASSERT_TRUE(LoadNotesCtl(path, record));
  ASSERT_EQ(capture_.BoxTexts().size(), 1);
  EXPECT_TRUE(capture_.BoxTexts()[0].startsWith(QStringLiteral("Damaged Notes Control File: File: ") + path +
                                                QStringLiteral(" Line: 2 Line: broken")));
}

// A file that does not exist is no reason for a message: the call returns false without a box,
// unlike the damaged file above, which loads and reports.
TEST_F(NotesControl, MissingFileLeavesTheRecordAlone) {
  TNoteControl record;
  record.Title = QStringLiteral("untouched");
  EXPECT_FALSE(LoadNotesCtl(dir_.path() + QStringLiteral("/Nothing00/t03000"), record));
  EXPECT_EQ(record.Title, QStringLiteral("untouched"));
  EXPECT_TRUE(capture_.BoxTexts().isEmpty());
}

// The fields are first given values that differ from the defaults, so each check proves a reset.
// The radix, for instance, goes from 4 to 50.
TEST_F(NotesControl, InitKeepsOnlyTheAbbreviation) {
  TNoteControl record;
  record.ModuleAbr = QStringLiteral("Mine");
  record.Title = QStringLiteral("Old");
  record.Radix = 4;
  record.NoteType = GRK;
  record.ModuleCode = mcGreek;
  record.StrongsNumbers = true;
  record.Categories = {1};
  InitNotesCtl(record);
  EXPECT_EQ(record.ModuleAbr, QStringLiteral("Mine"));
  EXPECT_TRUE(record.Title.isEmpty());
  EXPECT_EQ(record.Radix, 50);
  EXPECT_EQ(record.NoteType, NTS);
  EXPECT_EQ(record.ModuleCode, mcNotes);
  EXPECT_FALSE(record.StrongsNumbers);
  EXPECT_TRUE(record.Categories.empty());
  EXPECT_EQ(record.Font, QStringLiteral("Text Font"));
  EXPECT_EQ(record.FixedFont, QStringLiteral("Fixed Font"));
}

// The 25 lines in their order, then read back into an equal record.
TEST_F(NotesControl, SaveWritesTheLinesInOrderAndLoadsBack) {
  TNoteControl record;
  // The reset supplies the two font names, which are not set below but appear in the expected
  // lines.
  InitNotesCtl(record);
  record.ModuleAbr = QStringLiteral("Study");
  record.Title = QStringLiteral("A Study");
  record.NoteType = TPC;
  record.FontStyle = fsBold | fsItalic;
  record.Radix = 25;
  record.ModuleCode = mcDictionary;
  record.ModuleNoteIndex = 3;
  record.AssociatedBibleVersion = QStringLiteral("KJV");
  record.CodePage = 4;
  record.StrongsNumbers = true;
  record.Variants = true;
  record.SmartScrolling = true;
  record.Language = 2;
  record.Author = QStringLiteral("Someone");
  record.CopyRightHolder = QStringLiteral("Public Domain");
  record.Creator = QStringLiteral("Tester");
  record.CreationDatePlace = QStringLiteral("2024 Here");
  // The order is not ascending on purpose: it has to survive both the saving and the loading.
  record.Categories = {12, 1};

  const QString path = dir_.path() + QStringLiteral("/New/Study00/t03000");  // folders made on the way
  ASSERT_TRUE(SaveNotesCtl(path, record));
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, path));
  // Types, codes and languages are written as names, so language 2 becomes GER; flags become 0 or
  // 1, and categories are padded to three digits. The keys are case-sensitive when read, so a
  // changed spelling here would produce files that the loader refuses.
  const QStringList expected = {"ModuleAbr=Study",
                                "Title=A Study",
                                "NoteType=ntTPC",
                                "Font=Text Font",
                                "FontStyle=BI",
                                "FixedFont=Fixed Font",
                                "Radix=25",
                                "ModuleCode=Dictionary",
                                "ModuleNoteIndex=3",
                                "AssociatedBibleVersion=KJV",
                                "CodePage=" + ConvertFromCodePage(4),
                                "StrongsNumbers=1",
                                "Variants=1",
                                "LargeDatabase=0",
                                "FootNotes=0",
                                "CaseSensitive=0",
                                "SmartScrolling=1",
                                "ReverseDisplay=0",
                                "Language=GER",
                                "UseModuleFont=0",
                                "Author=Someone",
                                "CopyRightHolder=Public Domain",
                                "Creator=Tester",
                                "CreationDatePlace=2024 Here",
                                "Categories=012 001"};
  EXPECT_EQ(lines, expected);

  // A fresh record is used for reading back, so that the values compared come from the file and
  // not from the record that was saved.
  TNoteControl loaded;
  ASSERT_TRUE(LoadNotesCtl(path, loaded));
  EXPECT_EQ(loaded.ModuleAbr, record.ModuleAbr);
  EXPECT_EQ(loaded.Title, record.Title);
  EXPECT_EQ(loaded.NoteType, record.NoteType);
  EXPECT_EQ(loaded.FontStyle, record.FontStyle);
  EXPECT_EQ(loaded.Radix, record.Radix);
  // A topics module without "TopicBookType=" takes its code from the file.
  EXPECT_EQ(loaded.ModuleCode, record.ModuleCode);
  EXPECT_EQ(loaded.CodePage, record.CodePage);
  EXPECT_EQ(loaded.Language, record.Language);
  EXPECT_EQ(loaded.StrongsNumbers, record.StrongsNumbers);
  EXPECT_EQ(loaded.Variants, record.Variants);
  EXPECT_EQ(loaded.SmartScrolling, record.SmartScrolling);
  EXPECT_EQ(loaded.Categories, record.Categories);
  EXPECT_EQ(loaded.CreationDatePlace, record.CreationDatePlace);
  EXPECT_TRUE(capture_.BoxTexts().isEmpty());
}

TEST_F(NotesControl, SaveReportsFailure) {
  // The folder the file belongs in is a file.
  const QString blocker = dir_.path() + QStringLiteral("/Blocked00");
  ASSERT_TRUE(TestSupport::WriteAll(blocker, "x"));
  TNoteControl record;
  InitNotesCtl(record);
  EXPECT_FALSE(SaveNotesCtl(blocker + QStringLiteral("/t03000"), record));
  EXPECT_FALSE(capture_.BoxTexts().isEmpty());
  // The file standing in the way keeps its content; a failed save must not replace it.
  EXPECT_EQ(TestSupport::ReadAll(blocker), QByteArray("x"));
}

TEST(NotesCtl, NoteFileType) {
  struct Case {
    const char* name;
    int kind;
  };
  // A numbered name is one known letter, in either case, and exactly five digits: "t001500" has
  // one too many, and the sign in "t-0150" is no digit. An extension is accepted on the "i" and
  // "m" names shown but not on "t00150.txt". Folders are cut off at either kind of slash before
  // the name is judged. Names that fit no kind, the empty one included, give 0.
  const Case cases[] = {
      {"t00150", 3},
      {"T00150", 3},
      {"t00150.txt", 0},
      {"g05624", 1},
      {"h08853", 2},
      {"n00001", 4},
      {"i01234.jpg", 5},
      {"I01234", 5},
      {"m00002.mp3", 6},
      {"t0015x", 0},
      {"t-0150", 0},
      {"t001500", 0},
      {"x00150", 0},
      {"v00150", 0},
      {"Replace.Lst", 7},
      {"REPLACE.LST", 7},
      {"Replace.Lst.Bak", 0},
      {"Gentium.TTF", 8},
      {"Cambria.ttc", 8},
      {"font.otf", 0},
      {"Study00/t03000", 3},
      {"C:\\Notes\\Study03\\t03000", 3},
      {"Study00\\Replace.Lst", 7},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NoteFileType(QString::fromLatin1(c.name)), c.kind) << c.name;
}
