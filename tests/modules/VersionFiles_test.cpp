// The module header files: Version.Dat written and read byte for byte in
// both layouts, Version.Ext, damage and obsolete modules moved aside, and the
// hot-token and category accessors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <stdexcept>

#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/TestSupport.h"

namespace VF = VersionFormat;

namespace {

// Stands in for the main window and counts the requests to close it, which the damage tests
// compare with the number of folders moved aside.
class CountingMdiLink : public TMdiLink {
 public:
  void Close() override { ++closes; }
  int closes = 0;
};

// Points the program's globals at temporary folders for one test and puts them back afterwards.
// root_ plays the module root and userData_ the user data folder, below which the quarantine
// appears. The two are separate, so a folder moved aside really leaves the root.
class VersionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCategories_ = LibraryCategories;
    // Only these three codes count as library categories here. The tests rely on 5, 7 and 999 not
    // being among them.
    LibraryCategories = {1, 12, 101};
    savedUserData_ = UDPath;
    UDPath = MakePath(userData_.path());
    ObsoleteVersionDirectories.clear();
    ReconfigureAtShutdown = false;
    savedWine_ = IsWine();
    SetIsWine(false);
    // The lambda holds a pointer to this fixture and reads root_ when it is called, so it must not
    // outlive the test.
    SetModuleRootsProvider([this] { return QStringList{root_.path()}; });
  }

  void TearDown() override {
    // Drops the lambda that points into this fixture before the fixture is destroyed.
    SetModuleRootsProvider({});
    SetIsWine(savedWine_);
    ReconfigureAtShutdown = false;
    ObsoleteVersionDirectories.clear();
    UDPath = savedUserData_;
    LibraryCategories = savedCategories_;
  }

  // A new module folder below the module root, with its trailing delimiter.
  QString ModuleDir(const QString& name) {
    // mkpath also succeeds when the folder already exists, so a loop can ask for the same name
    // again and again.
    QDir(root_.path()).mkpath(name);
    return root_.path() + QLatin1Char('/') + name + QLatin1Char('/');
  }

  // The names now in the quarantine folder.
  QStringList Quarantined() const {
    // A folder that does not exist yet gives an empty list, so the count is 0 before anything has
    // been moved.
    return QDir(userData_.path() + QStringLiteral("/Quarantine"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  }

  static void WriteExt(const QString& dir, const QStringList& lines) {
    QFile file(dir + QStringLiteral("Version.Ext"));
    // ASSERT_TRUE returns from this helper only, not from the calling test; it also needs the
    // helper to return void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  }

  // A Version.Ext with no tables and no fonts.
  static void WriteMinimalExt(const QString& dir, const QString& abbreviation = QStringLiteral("Test")) {
    // Thirteen lines: seven texts, of which only the abbreviation and the title are filled, then a
    // zero category count and five zero table counts. The file ends there, which the loader
    // accepts as having no fonts.
    WriteExt(dir, {abbreviation, QString(), QStringLiteral("Title"), QString(), QString(), QString(),
                   QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
  }

  // Writes the record's first `size` bytes as Version.Dat, as they stand.
  static void WriteDat(const QString& dir, const TDBControl& header, int size) {
    // Copies at most the record's own 3761 bytes, since a larger size would read past the array.
    // The rest is zero padding: a size of 4000 gives 3761 bytes of record and 239 zeros.
    QByteArray bytes(reinterpret_cast<const char*>(header.FVersionStd.data()),
                     std::min(size, VF::kVersionStdSize));
    if (size > VF::kVersionStdSize) bytes.append(size - VF::kVersionStdSize, '\0');
    ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Version.Dat"), bytes));
  }

  // A record the loader accepts: version 8, Unicode-compiled, English.
  static TDBControl UsableRecord() {
    // The flag matters: a book record with a flag byte of 0 is refused as obsolete, as the ASCII
    // case further down shows. Tests start from this record and change just what they are about.
    TDBControl header;
    header.SetStdByte(VF::kVersionId, 8);
    header.SetStdByte(VF::kFlags, VF::kFlagUnicodeCompiled);
    header.SetModuleCode(mcBook);
    header.SetNumberOfVerses(120);
    return header;
  }

  ErrorCapture capture_;
  QTemporaryDir root_;
  QTemporaryDir userData_;
  std::vector<int32_t> savedCategories_;
  QString savedUserData_;
  bool savedWine_ = false;
};

// Builds the number from the highest byte down, independently of the code under test. Four-byte
// values pass through int32_t to regain their sign: FF FF FF FF comes back as -1, not 4294967295.
// One-byte values stay unsigned.
int64_t ReadLittleEndian(const QByteArray& bytes, int offset, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return width == 4 ? static_cast<int32_t>(value) : static_cast<int64_t>(value);
}

}  // namespace

// Every field of the record, written through a save and read back, in both
// layouts: ASCII hot tokens give the older 1424-byte file, one Greek hot token
// the full 3761-byte record.
TEST_F(VersionFiles, RecordRoundTripsByteExactlyInBothLayouts) {
  struct Field {
    int offset;
    int width;
    int64_t value;
  };
  // The values include both ends of what could go wrong with four bytes: -1 for the sign and the
  // largest int32_t for the range. The same table drives the writing, the check of the raw bytes
  // and the check after loading, so a field added here is covered in all three places.
  const Field fields[] = {
      {VF::kVersionId, 1, 8},
      {VF::kAlternateFlag, 1, 1},
      {VF::kCaseSensitive, 1, 1},
      {VF::kCodePage, 1, 4},
      {VF::kCompilerVersion, 4, 428000000},
      {VF::kFirstNTVerse, 4, 23146},
      {VF::kFootnotesFlag, 1, 1},
      {VF::kLowestHotSlot, 4, 5},
      {VF::kLanguageCode, 1, 23},
      {VF::kLargeDataBase, 1, 1},
      {VF::kWordCaseFlag, 1, 1},
      {VF::kSixteenBitTokens, 1, 0},
      {VF::kModuleCode, 1, mcBook},
      {VF::kNoteIndex, 4, -1},
      {VF::kNonBibleFlag, 1, 1},
      {VF::kReverseDisplay, 1, 1},
      {VF::kSmartScrolling, 1, 1},
      {VF::kStrongsBase, 4, std::numeric_limits<int32_t>::max()},
      {VF::kStrongsFlag, 1, 1},
      {VF::kNumberOfBooks, 4, 66},
      {VF::kNumberOfChapters, 4, 1189},
      {VF::kErrorCount, 4, 3},
      {VF::kNumberOfVerses, 4, 31102},
  };
  struct Layout {
    const char* name;
    QString extraToken;  // slot 7
    int size;
  };
  // The two layouts differ in a single hot token. One token outside ASCII is enough to make the
  // save write the full record.
  const Layout layouts[] = {
      {"older", QStringLiteral("light"), VF::kVersionStdShortSize},
      {"full", QString::fromUtf16(u"\u03BB\u03CC\u03B3\u03BF\u03C2"), VF::kVersionStdSize}};
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // A fresh record for each layout, so that nothing from the first save can carry over into the
    // second.
    TDBControl header;
    for (const Field& f : fields) {
      if (f.width == 1)
        header.SetStdByte(f.offset, static_cast<uint8_t>(f.value));
      else
        header.SetStdInt(f.offset, static_cast<int32_t>(f.value));
    }
    // A length byte of 8 followed by eight digits, nine bytes in all. The literal is split because
    // a hex escape takes in as many hex digits as follow, and the digits of the date would
    // otherwise become part of \x08.
    const QByteArray date(
        "\x08"
        "20240301");
    for (int i = 0; i < date.size(); ++i)
      header.SetStdByte(VF::kCompileDate + i, static_cast<uint8_t>(date[i]));
    header.SetHotTokens(5, QStringLiteral("the"));
    // Exactly nine characters, the longest hot token that is kept whole.
    header.SetHotTokens(6, QStringLiteral("beginning"));
    header.SetHotTokens(7, layout.extraToken);
    // 0 and 127 are the first and last entries of the case table; entry 1 stays false and is
    // checked after loading.
    header.SetHotTokensCase(0, true);
    header.SetHotTokensCase(127, true);
    header.SetUnicodeTokens(true);
    header.FVersionExt.moduleAbr = QStringLiteral("Test");
    header.FVersionExt.title = QStringLiteral("A Test Module");

    const QString dir = ModuleDir(QString::fromLatin1(layout.name));
    ASSERT_TRUE(header.VersionSave(dir));
    const QByteArray bytes = TestSupport::ReadAll(dir + QStringLiteral("Version.Dat"));
    ASSERT_EQ(bytes.size(), layout.size);
    for (const Field& f : fields) EXPECT_EQ(ReadLittleEndian(bytes, f.offset, f.width), f.value) << f.offset;
    // The test does not write the flag byte itself, so the bits expected here come from the
    // setters and the save.
    const uint8_t flags = static_cast<uint8_t>(bytes[VF::kFlags]);
    EXPECT_TRUE(flags & VF::kFlagWindowsAnsi);
    EXPECT_TRUE(flags & VF::kFlagUnicodeCompiled);
    EXPECT_TRUE(flags & VF::kFlagUnicodeWordList);
    // This bit goes with the layout: it is set when the full record is written and clear in the
    // older one.
    EXPECT_EQ((flags & VF::kFlagUnicodeHotTokens) != 0, layout.size == VF::kVersionStdSize);
    EXPECT_EQ(bytes.mid(VF::kCompileDate, 9), date);
    // The short slot holds a length byte and then the characters. It is filled in the full layout
    // as well, so this check applies to both files.
    EXPECT_EQ(bytes.mid(VF::HotTokenShortOffset(5), 4), QByteArray("\x03the"));

    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(dir, dir));
    for (const Field& f : fields) {
      const int64_t value = f.width == 1 ? loaded.StdByte(f.offset) : loaded.StdInt(f.offset);
      EXPECT_EQ(value, f.value) << f.offset;
    }
    EXPECT_EQ(loaded.GetHotTokens(5), QStringLiteral("the"));
    EXPECT_EQ(loaded.GetHotTokens(6), QStringLiteral("beginning"));
    EXPECT_EQ(loaded.GetHotTokens(7), layout.extraToken);
    // Slot 8 was not set, so it must read as empty and not pick up text from slot 7.
    EXPECT_EQ(loaded.GetHotTokens(8), QString());
    EXPECT_TRUE(loaded.GetHotTokensCase(0));
    EXPECT_FALSE(loaded.GetHotTokensCase(1));
    EXPECT_TRUE(loaded.GetHotTokensCase(127));
    EXPECT_EQ(loaded.LoadedFormat(), 8);
    EXPECT_EQ(loaded.LoadedPath(), dir);
    EXPECT_EQ(loaded.FVersionExt.title, QStringLiteral("A Test Module"));
  }
  EXPECT_TRUE(capture_.BoxTexts().isEmpty()) << capture_.BoxTexts().join(QLatin1Char('\n')).toStdString();
}

// A hand-made file of the older layout from a module compiled before the
// Unicode hot tokens: the tokens come from the 10-byte slots.
TEST_F(VersionFiles, OlderLayoutReadsTheShortHotTokens) {
  TDBControl record;
  record.SetStdByte(VF::kVersionId, 7);
  // The record is not marked as Unicode-compiled, but the Windows ANSI flag is enough to keep it
  // from being refused as plain ASCII.
  record.SetStdByte(VF::kFlags, VF::kFlagWindowsAnsi);
  record.SetModuleCode(20);  // a Bible text module's code
  record.SetNumberOfVerses(31102);
  const QByteArray slot(
      "\x05"
      "Moses");
  // Writes the length byte and the letters straight into the short slot, bypassing SetHotTokens,
  // so that the test does not depend on how the setter fills the slots.
  for (int i = 0; i < slot.size(); ++i)
    record.SetStdByte(VF::HotTokenShortOffset(9) + i, static_cast<uint8_t>(slot[i]));
  record.SetStdByte(VF::HotTokenShortOffset(10),
                    200);  // a damaged length byte reads no further than its slot
  const QString dir = ModuleDir(QStringLiteral("Old"));
  WriteMinimalExt(dir);
  WriteDat(dir, record, VF::kVersionStdShortSize);

  TDBControl header;
  ASSERT_TRUE(header.VersionLoad(dir, dir));
  EXPECT_EQ(header.GetHotTokens(9), QStringLiteral("Moses"));
  // The slot's characters are zero bytes, yet they count towards the length: the damaged 200 is
  // cut to what one slot can hold.
  EXPECT_EQ(header.GetHotTokens(10).size(), VF::kHotTokenShortChars);
  EXPECT_EQ(header.ModuleCode(), mcBible);  // text codes read as their compiled codes
  EXPECT_EQ(header.LoadedFormat(), 7);
}

TEST_F(VersionFiles, ExtensionRoundTripAndItsLines) {
  // Builds a small module of two books and three chapters, checks the Version.Ext it saves line by
  // line, and loads it into a second object to compare the tables.
  TDBControl header = UsableRecord();
  header.SetModuleCode(mcNonStdBible);
  // The totals are set before VersionInit and the tables are filled after it. Two books and three
  // chapters lead to two names, two abbreviations, three entries in each index and three verse
  // counts.
  header.SetTotalBooks(2);
  header.SetTotalChapters(3);
  header.VersionInit();
  header.SetBooks(0, QStringLiteral("First"));
  header.SetBooks(1, QStringLiteral("Second"));
  header.SetBookAbr(0, QStringLiteral("Fi"));
  header.SetBookAbr(1, QStringLiteral("Se"));
  // The index tables have one entry more than there are books. With ten verses to a chapter, the
  // first book has two chapters and starts at verse 1, the second starts at verse 21, and the
  // closing entry 31 is one past the last of the 30 verses.
  for (int b : {0, 1, 2}) header.SetBookIndex(b, b == 0 ? 1 : b == 1 ? 21 : 31);
  // The same scheme counted in chapters: the books start at chapters 1 and 3, and 4 is one past
  // the last.
  for (int b : {0, 1, 2}) header.SetBookChapterIndex(b, b == 0 ? 1 : b == 1 ? 3 : 4);
  for (int c : {0, 1, 2}) header.SetVersesPerChapter(c, 10);
  TVersionExt& ext = header.FVersionExt;
  ext.moduleAbr = QStringLiteral("Two");
  ext.associatedBible = QStringLiteral("KJV");
  ext.title = QStringLiteral("Two Books");
  ext.author = QStringLiteral("An Author");
  ext.copyrightHolder = QStringLiteral("Nobody");
  ext.creator = QStringLiteral("Tester");
  ext.creationDatePlace = QStringLiteral("2024 Here");
  ext.fontName = QStringLiteral("Gentium");
  ext.fixedFontName = QStringLiteral("Courier New");

  const QString dir = ModuleDir(QStringLiteral("Two"));
  ASSERT_TRUE(header.VersionSave(dir));
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, dir + QStringLiteral("Version.Ext")));
  // Seven text lines come first, then the category count. As that is 0, no line of codes follows
  // it. Each of the five tables is its count followed by that many lines, and three font lines end
  // the file. The middle one was not set above and is written as Default.
  const QStringList expected = {
      "Two", "KJV", "Two Books", "An Author", "Nobody",  "Tester",  "2024 Here",  "0", "2", "First", "Second",
      "2",   "Fi",  "Se",        "3",         "1",       "21",      "31",         "3", "1", "3",     "4",
      "3",   "10",  "10",        "10",        "Gentium", "Default", "Courier New"};
  EXPECT_EQ(lines, expected);

  TDBControl loaded;
  ASSERT_TRUE(loaded.VersionLoad(dir, dir));
  EXPECT_EQ(loaded.FVersionExt.bookNames, header.FVersionExt.bookNames);
  EXPECT_EQ(loaded.FVersionExt.bookAbbreviations, header.FVersionExt.bookAbbreviations);
  EXPECT_EQ(loaded.FVersionExt.bookIndex, header.FVersionExt.bookIndex);
  EXPECT_EQ(loaded.FVersionExt.chapterIndex, header.FVersionExt.chapterIndex);
  EXPECT_EQ(loaded.FVersionExt.versesPerChapter, header.FVersionExt.versesPerChapter);
  EXPECT_EQ(loaded.FVersionExt.fontName, QStringLiteral("Gentium"));
  EXPECT_EQ(loaded.FVersionExt.fixedFontName, QStringLiteral("Courier New"));
  EXPECT_EQ(loaded.FVersionExt.creationDatePlace, QStringLiteral("2024 Here"));
}

TEST_F(VersionFiles, ExtensionCategoriesAndOptionalFonts) {
  const QString dir = ModuleDir(QStringLiteral("Cat"));
  WriteDat(dir, UsableRecord(), VF::kVersionStdShortSize);
  // The title and the author carry spaces on purpose: loading is expected to trim them.
  const QStringList head = {"Cat", "", "  Padded Title ", " Someone ", "", "", ""};
  const QStringList tables = {"0", "0", "0", "0", "0"};

  // The codes share one line after their count. 999 is not a library category, so it is dropped
  // with a message while the module itself still loads with category 1.
  WriteExt(dir, head + QStringList{"2", "001 999"} + tables);
  TDBControl header;
  ASSERT_TRUE(header.VersionLoad(dir, dir));
  EXPECT_EQ(header.FVersionExt.categories, (TCategories{1}));
  // One message for the one unknown code; 001 is accepted silently.
  EXPECT_EQ(capture_.BoxTexts().size(), 1);
  EXPECT_TRUE(capture_.BoxTexts().value(0).startsWith(
      QStringLiteral("Redefine Categories for Module: Cat <001 999>")));
  EXPECT_EQ(header.FVersionExt.title, QStringLiteral("Padded Title"));
  EXPECT_EQ(header.FVersionExt.author, QStringLiteral("Someone"));
  EXPECT_TRUE(header.FVersionExt.fontName.isEmpty());  // the file ends after the tables

  // With a count of 0 there is no line of codes, and the tables follow at once. This time the
  // three font lines are present.
  WriteExt(dir, head + QStringList{"0"} + tables + QStringList{"Gentium", "Default", "Courier"});
  // A new object is needed, because one that has already loaded this folder would answer from
  // memory and not see the rewritten file.
  TDBControl second;
  ASSERT_TRUE(second.VersionLoad(dir, dir));
  EXPECT_TRUE(second.FVersionExt.categories.empty());
  EXPECT_EQ(second.FVersionExt.fontName, QStringLiteral("Gentium"));
  EXPECT_EQ(second.FVersionExt.fixedFontName, QStringLiteral("Courier"));
}

// Damaged files are reported, the folder moved aside and the catalogue
// rebuilt at the next start; files of an acceptable length load.
TEST_F(VersionFiles, DamageIsReportedAndTheFolderMovedAside) {
  // One damaged or unusual pair of files and what loading it should do. The report is the start of
  // the message, up to the folder name.
  struct Case {
    const char* name;
    int datSize;      // -1: no change to the valid file
    bool fullLayout;  // flag bit 2 in the record
    QStringList ext;  // empty: a valid Version.Ext
    bool loads;
    const char* report;
  };
  // The first eight lines of a valid file, up to and including a category count of 0, so whatever
  // a case appends begins at the book names.
  const QStringList head = {"Dmg", "", "T", "", "", "", "", "0"};
  // 1423 is one byte less than the older layout. 2000 bytes would be enough for that layout, but
  // the record's flag promises the full one, so the file counts as cut off. Extra bytes after a
  // full record do no harm. Among the extension cases, 66 names are announced and two are given,
  // and the font block stops after two of its three lines, although leaving it out altogether is
  // allowed.
  const Case cases[] = {
      {"empty", 0, false, {}, false, "Damaged Version File <<"},
      {"short", 100, false, {}, false, "Damaged Version File <<"},
      {"one byte short", 1423, false, {}, false, "Damaged Version File <<"},
      {"full layout cut off", 2000, true, {}, false, "Damaged Version File <<"},
      {"older layout", 1424, false, {}, true, nullptr},
      {"full layout", 3761, true, {}, true, nullptr},
      {"longer than the record", 4000, true, {}, true, nullptr},
      {"book names missing", 1424, false, head + QStringList{"66", "Genesis", "Exodus"}, false,
       "Damaged Version.Ext File <<"},
      {"count not a number", 1424, false, head + QStringList{"x"}, false, "Damaged Version.Ext File <<"},
      {"negative count", 1424, false, head + QStringList{"-1"}, false, "Damaged Version.Ext File <<"},
      {"fonts cut off", 1424, false, head + QStringList{"0", "0", "0", "0", "0", "Gentium", "Default"}, false,
       "Damaged Version.Ext File <<"},
  };
  // Lives on the stack of this test, so the link has to be taken out again before the test ends.
  CountingMdiLink mainWindow;
  mainWindow.FReady = true;
  InstallMdiLink(&mainWindow);
  int moved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boxes and the shutdown flag are reset for each case, because the checks below expect exactly
    // one box, or none, from this case alone.
    capture_.boxes.shown.clear();
    ReconfigureAtShutdown = false;
    // Each case uses the same folder name. That works because the folder is gone after every case,
    // either moved aside or deleted below.
    const QString dir = ModuleDir(QStringLiteral("Dmg"));
    TDBControl record = UsableRecord();
    if (c.fullLayout) record.SetStdByte(VF::kFlags, VF::kFlagUnicodeCompiled | VF::kFlagUnicodeHotTokens);
    WriteDat(dir, record, c.datSize);
    if (c.ext.isEmpty())
      WriteMinimalExt(dir, QStringLiteral("Dmg"));
    else
      WriteExt(dir, c.ext);

    TDBControl header;
    EXPECT_EQ(header.VersionLoad(dir, dir), c.loads);
    if (c.loads) {
      EXPECT_TRUE(capture_.BoxTexts().isEmpty());
      EXPECT_TRUE(QFileInfo::exists(dir));
      EXPECT_FALSE(ReconfigureAtShutdown);
      // A folder that loads is not moved, so it is deleted here to give the next case an empty
      // one.
      QDir(dir).removeRecursively();
      continue;
    }
    ASSERT_EQ(capture_.BoxTexts().size(), 1);
    EXPECT_TRUE(capture_.BoxTexts()[0].startsWith(QString::fromLatin1(c.report) + dir +
                                                  QStringLiteral(">> Corrupted Module deleted")));
    // A failed load must not leave a path behind, or a later load of the same folder could be
    // mistaken for a repeat.
    EXPECT_TRUE(header.LoadedPath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir));
    // Several folders called Dmg end up side by side in the quarantine. The growing count shows
    // that a later one does not replace an earlier one.
    EXPECT_EQ(Quarantined().size(), ++moved);
    EXPECT_TRUE(ReconfigureAtShutdown);
  }
  // The main window is asked to close once for each folder moved aside, and not at all for the
  // files that load.
  EXPECT_EQ(mainWindow.closes, moved);
  InstallMdiLink(nullptr);
}

// What the reader found is logged and put on the clipboard before the
// damage is reported, so it is left behind even when a crash follows.
TEST_F(VersionFiles, TheFindingIsLoggedBeforeTheDamageIsReported) {
  // The x is the ninth line of its file: seven texts, the category count, then the count of book
  // names. This is the line number the first finding names.
  const struct {
    int datSize;
    QStringList ext;  // empty: a valid Version.Ext
    const char* finding;
    const char* report;
  } cases[] = {
      {1424,
       {"Dmg", "", "T", "", "", "", "", "0", "x"},
       "BibleDat.VersionExtLoad - Line 9 is not a number <x>",
       "Damaged Version.Ext File <<"},
      {100,
       {},
       "BibleDat.VersionStdLoad - Version.Dat holds 100 bytes, less than a header",
       "Damaged Version File <<"},
  };
  CountingMdiLink mainWindow;
  mainWindow.FReady = true;
  InstallMdiLink(&mainWindow);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finding);
    const QString dir = ModuleDir(QStringLiteral("Dmg"));
    WriteDat(dir, UsableRecord(), c.datSize);
    if (c.ext.isEmpty())
      WriteMinimalExt(dir, QStringLiteral("Dmg"));
    else
      WriteExt(dir, c.ext);
    TDBControl header;
    EXPECT_FALSE(header.VersionLoad(dir, dir));
    // The log may hold lines from the case before, which is why each case searches for its own
    // finding and report.
    const QStringList log = capture_.LogLines();
    // Gives the position of the first log line containing the text, or -1. The -1 is spelled as
    // qsizetype because both returns of the lambda must have the same type.
    const auto indexOf = [&log](const char* text) {
      for (qsizetype i = 0; i < log.size(); ++i)
        if (log[i].contains(QString::fromLatin1(text))) return i;
      return qsizetype{-1};
    };
    // Checked first, since a finding that is missing altogether gives -1 and would pass the
    // comparison below as earlier.
    ASSERT_GE(indexOf(c.finding), 0);
    EXPECT_LT(indexOf(c.finding), indexOf(c.report));
    EXPECT_TRUE(capture_.clipboard.Text().contains(QString::fromLatin1(c.finding)));
  }
  InstallMdiLink(nullptr);
}

// An incomplete folder simply fails to load. It is not damage, so there is no box, the folder
// stays where it is and no rebuild is asked for.
TEST_F(VersionFiles, MissingFilesAreNoDamage) {
  const QString dir = ModuleDir(QStringLiteral("Bare"));
  TDBControl header;
  EXPECT_FALSE(header.VersionLoad(dir, dir));  // neither file
  WriteMinimalExt(dir);
  EXPECT_FALSE(header.VersionLoad(dir, dir));  // no Version.Dat
  EXPECT_TRUE(capture_.BoxTexts().isEmpty());
  EXPECT_TRUE(QFileInfo::exists(dir));
  EXPECT_FALSE(ReconfigureAtShutdown);
}

TEST_F(VersionFiles, ASecondLoadOfTheSameFolderReadsNothing) {
  const QString dir = ModuleDir(QStringLiteral("Once"));
  WriteMinimalExt(dir, QStringLiteral("Once"));
  WriteDat(dir, UsableRecord(), VF::kVersionStdShortSize);
  TDBControl header;
  ASSERT_TRUE(header.VersionLoad(dir, dir));
  // With both files gone, the second load can succeed only from what the object already holds.
  QFile::remove(dir + QStringLiteral("Version.Dat"));
  QFile::remove(dir + QStringLiteral("Version.Ext"));
  EXPECT_TRUE(header.VersionLoad(dir, dir));
  EXPECT_EQ(header.ModuleAbr(), QStringLiteral("Once"));
  // Another folder is really read. It is empty, so the load fails, and the data of the module
  // loaded before must be gone afterwards.
  EXPECT_FALSE(header.VersionLoad(ModuleDir(QStringLiteral("Other")), ModuleDir(QStringLiteral("Other"))));
  EXPECT_TRUE(header.ModuleAbr().isEmpty());
}

// Obsolete modules are listed and moved aside without a box; the accepted
// older forms are normalised.
TEST_F(VersionFiles, ObsoleteModulesAndNormalisedOlderForms) {
  // One older module, with its record before loading and the code page and module code expected
  // after it. For modules that are refused, the two expected values are not looked at.
  struct Case {
    const char* name;
    QString abbreviation;
    uint8_t codePage;
    uint8_t flags;
    uint8_t moduleCode;
    bool fontsMap;
    // The text listed after the folder name. An empty string means the folder is listed without a
    // reason, which is different from nullptr.
    const char* listed;  // nullptr: loads
    uint8_t codePageAfter;
    uint8_t moduleCodeAfter;
  };
  // Three modules are refused: one for its fonts.map, one for code page 2 and one for having
  // neither flag. Having neither flag is accepted for the Greek and HebGer records. Code page 3
  // becomes 0, as does HebGer's 7, and the themes book becomes a dictionary although its
  // abbreviation is in lower case.
  const Case cases[] = {
      {"fonts map", "FM", 0, VF::kFlagUnicodeCompiled, mcBook, true, "", 0, 0},
      {"retired code page", "CP", 2, VF::kFlagUnicodeCompiled, mcBook, false, " (CodePage)", 0, 0},
      {"plain ASCII", "AS", 0, 0, mcBook, false, " (ASCII)", 0, 0},
      {"code page 3 is English", "C3", 3, VF::kFlagUnicodeCompiled, mcBook, false, nullptr, 0, mcBook},
      {"Greek without marks", "GR", 4, 0, mcGreek, false, nullptr, 4, mcGreek},
      {"HebGer", "HebGer", 7, 0, mcHebrew, false, nullptr, 0, mcHebrew},
      {"Themes", "themes", 0, VF::kFlagWindowsAnsi, mcBook, false, nullptr, 0, mcDictionary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list grows as modules are refused, so it is emptied to compare it with this folder
    // alone.
    ObsoleteVersionDirectories.clear();
    const QString dir = ModuleDir(c.abbreviation);
    TDBControl record = UsableRecord();
    record.SetStdByte(VF::kCodePage, c.codePage);
    record.SetStdByte(VF::kFlags, c.flags);
    record.SetModuleCode(c.moduleCode);
    WriteDat(dir, record, VF::kVersionStdShortSize);
    WriteMinimalExt(dir, c.abbreviation);
    if (c.fontsMap) {
      ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("fonts.map"), "x"));
    }

    TDBControl header;
    const bool loaded = header.VersionLoad(dir, dir);
    EXPECT_TRUE(capture_.BoxTexts().isEmpty());
    // Tests the pointer and not the text, so the fonts.map case with its empty string is treated
    // as listed.
    if (c.listed) {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(ObsoleteVersionDirectories, QStringLiteral(" ") + dir + QString::fromLatin1(c.listed));
      EXPECT_FALSE(QFileInfo::exists(dir));
      continue;
    }
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(ObsoleteVersionDirectories.isEmpty());
    EXPECT_EQ(header.CodePage(), c.codePageAfter);
    EXPECT_EQ(header.ModuleCode(), c.moduleCodeAfter);
    // Holds after loading even for the records saved without the Windows ANSI flag, so loading
    // sets it.
    EXPECT_TRUE(header.GetWindowsAnsiCharSetFlg());
  }
  // Only the three refused modules were moved; the four that were normalised stay in the module
  // root.
  EXPECT_EQ(Quarantined().size(), 3);
}

// An old themes module is worth a word when a handheld is there to be fed.
TEST_F(VersionFiles, AnOldThemesModuleIsReportedWhenAHandheldIsThere) {
  const QString dir = ModuleDir(QStringLiteral("Themes"));
  TDBControl record = UsableRecord();
  record.SetStdByte(VF::kFlags, VF::kFlagWindowsAnsi);
  record.SetModuleCode(mcBook);
  WriteDat(dir, record, VF::kVersionStdShortSize);
  WriteMinimalExt(dir, QStringLiteral("Themes"));
  // Any folder that exists will do as the device folder, so the module root is used.
  const QString device = root_.path();
  // Answers this one key and reports every other as not set.
  SetIniRegistryReader([device](const QString& key) -> std::optional<QString> {
    if (key == QLatin1String("PocketPCDeviceFolder")) return device;
    return std::nullopt;
  });
  TDBControl header;
  const bool loaded = header.VersionLoad(dir, dir);
  // Taken out before the first assertion, so that a failing test cannot leave the reader in place
  // for the tests that follow.
  SetIniRegistryReader(nullptr);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(header.ModuleCode(), mcDictionary);
  // The module still loads and becomes a dictionary as before; the device folder adds one message.
  ASSERT_EQ(capture_.BoxTexts().size(), 1);
  EXPECT_TRUE(capture_.BoxTexts()[0].contains(QStringLiteral("Obsolete modules found")));
}

// Only a real module folder strictly inside a module root is ever moved.
TEST_F(VersionFiles, QuarantineMovesOnlyModuleFoldersInsideARoot) {
  // A second temporary folder that the roots provider does not know. Its module has a Version.Dat,
  // so it can be refused only because of where it lies.
  QTemporaryDir elsewhere;
  const QString outside = elsewhere.path() + QStringLiteral("/Out/");
  QDir().mkpath(outside);
  ASSERT_TRUE(TestSupport::WriteAll(outside + QStringLiteral("Version.Dat"), "x"));
  const QString link = root_.path() + QStringLiteral("/Link");
  // The link's own path is below the root while its target is not, so comparing the paths as text
  // would accept it.
  ASSERT_TRUE(QFile::link(UnMakePath(outside), link));
  const QString noHeader = ModuleDir(QStringLiteral("NoHeader"));
  const QString module = ModuleDir(QStringLiteral("Module"));
  // Written in capitals to show that the header file is recognised whatever the case of its name.
  ASSERT_TRUE(TestSupport::WriteAll(module + QStringLiteral("VERSION.DAT"), "x"));
  // Gives the root a header file of its own, so the root is refused for being the root and not for
  // lacking a header.
  ASSERT_TRUE(TestSupport::WriteAll(root_.path() + QStringLiteral("/Version.Dat"), "x"));

  struct Case {
    QString dir;
    bool moved;
  };
  const Case cases[] = {
      {outside, false},                          // not inside a root
      {link + QLatin1Char('/'), false},          // inside only through a link
      {noHeader, false},                         // not a module folder
      {root_.path() + QLatin1Char('/'), false},  // the root itself
      {root_.path() + QStringLiteral("/Missing/"), false},
      {module, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir.toStdString());
    EXPECT_EQ(QuarantineModuleDirectory(c.dir), c.moved);
  }
  // A false result alone is not enough: the files outside and the folder without a header must
  // still be in place.
  EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("Version.Dat")));
  EXPECT_TRUE(QFileInfo::exists(noHeader));
  const QStringList quarantined = Quarantined();
  ASSERT_EQ(quarantined.size(), 1);
  // The folder keeps its name, followed by a dot and a suffix, and its content moves with it.
  EXPECT_TRUE(quarantined[0].startsWith(QStringLiteral("Module.")));
  EXPECT_TRUE(QFileInfo::exists(userData_.path() + QStringLiteral("/Quarantine/") + quarantined[0] +
                                QStringLiteral("/VERSION.DAT")));
  // One line for the one folder moved; the five refusals do not log a move.
  EXPECT_TRUE(capture_.LogLines().filter(QStringLiteral("moved to <<")).size() == 1);

  // Without a provider no folder counts as inside a root, so even a proper module folder stays
  // where it is.
  SetModuleRootsProvider({});
  const QString again = ModuleDir(QStringLiteral("Again"));
  ASSERT_TRUE(TestSupport::WriteAll(again + QStringLiteral("Version.Dat"), "x"));
  EXPECT_FALSE(QuarantineModuleDirectory(again));  // no roots known yet
}

// Hot tokens have slots 5 to 127 and the case table has entries 0 to 127. Reading outside them
// shows a message naming the module and returns an empty value, while writing outside them throws.
TEST_F(VersionFiles, HotTokenSlotsOutsideTheTables) {
  TDBControl header;
  header.FVersionExt.moduleAbr = QStringLiteral("Bad");
  EXPECT_EQ(header.GetHotTokens(4), QString());
  EXPECT_EQ(header.GetHotTokens(128), QString());
  EXPECT_FALSE(header.GetHotTokensCase(-1));
  EXPECT_FALSE(header.GetHotTokensCase(128));
  const QStringList boxes = capture_.BoxTexts();
  // Four bad reads, four boxes, in the order of the calls: the first belongs to slot 4 and the
  // last to case entry 128.
  ASSERT_EQ(boxes.size(), 4);
  EXPECT_TRUE(boxes[0].startsWith(
      QStringLiteral("TDBControl.GetHotTokens: Delete or reload corrupted database module: Bad")));
  EXPECT_TRUE(
      boxes[3].startsWith(QStringLiteral("TDBControl.GetHotTokensCase: Delete or reload corrupted database "
                                         "module: Bad X=128 High(FVersionStd.HotTokensCase)=127")));
  EXPECT_THROW(header.SetHotTokens(4, QStringLiteral("x")), std::out_of_range);
  EXPECT_THROW(header.SetHotTokens(128, QStringLiteral("x")), std::out_of_range);
  EXPECT_THROW(header.SetHotTokensCase(128, true), std::out_of_range);
  // Length has its own limit: 128 characters throw, whereas the eleven of the next token are
  // merely cut.
  EXPECT_THROW(header.SetHotTokens(5, QString(128, QLatin1Char('a'))), SystemError);

  // A long token is cut to nine characters in both forms.
  header.SetHotTokens(5, QStringLiteral("Jehoshaphat"));
  // The two length bytes count different things: characters in the short form and bytes in the
  // Unicode form, where nine characters of two bytes make 18.
  EXPECT_EQ(header.StdByte(VF::HotTokenShortOffset(5)), 9);
  EXPECT_EQ(header.StdByte(VF::HotTokenUnicodeOffset(5)), 18);
}

// The list goes from empty to 12, then to 12 and 1. The repeated 12 and the unknown 7 change
// nothing, and 101 takes the place of the first entry.
TEST_F(VersionFiles, CategoriesAreCheckedBothWays) {
  TDBControl header;
  header.FVersionExt.moduleAbr = QStringLiteral("Cat");
  header.SetCategories(0, 12);
  header.SetCategories(5, 1);    // beyond the end: appended
  header.SetCategories(0, 12);   // already listed
  header.SetCategories(0, 7);    // no library category
  header.SetCategories(0, 101);  // replaces the first
  EXPECT_EQ(header.FVersionExt.categories, (TCategories{101, 1}));
  // Codes are written with three digits and separated by a space, in list order.
  EXPECT_EQ(header.GetCategoriesStr(), QStringLiteral("101 001"));
  // Only the unknown 7 is reported; the repeated 12 is ignored without a message.
  ASSERT_EQ(capture_.BoxTexts().size(), 1);
  EXPECT_TRUE(
      capture_.BoxTexts()[0].startsWith(QStringLiteral("BibleDat.SetCategories Invalid category: 7 (Cat)")));

  // The unknown 5 is left out of the result and reported, and the codes around it are kept.
  EXPECT_EQ(ConvertToExternalCategories({12, 5, 1}, QStringLiteral("M")), QStringLiteral("012 001"));
  EXPECT_EQ(ConvertToInternalCategories(QStringLiteral("012 001 101"), QStringLiteral("M")),
            (TCategories{12, 1, 101}));
  // A code that is not a number is skipped with a message, and reading goes on with the next one.
  EXPECT_EQ(ConvertToInternalCategories(QStringLiteral("x01 012"), QStringLiteral("M")), (TCategories{12}));
  // One box each for 7, 5 and x01.
  EXPECT_EQ(capture_.BoxTexts().size(), 3);
  EXPECT_TRUE(capture_.BoxTexts()[1].startsWith(QStringLiteral("Invalid Module Category: M <5>")));
}

TEST(BibleDatHelpers, TranslateLegacyTokens) {
  // Three characters to be translated, set between plain letters that must come through unchanged.
  const QString legacy = QString::fromUtf16(u"a\u00FFb\u0178c\u0161d");
  EXPECT_EQ(TranslateLegacyTokens(legacy, false), QString::fromUtf16(u"a\u001Bb\u009Ac\u0153d"));
  // The second argument says that the text is already Unicode, so it is returned as it is.
  EXPECT_EQ(TranslateLegacyTokens(legacy, true), legacy);

  // The one-argument form asks the current module.
  EXPECT_EQ(TranslateLegacyTokens(legacy), legacy);  // none selected
  // One record with a flag byte of 0 and one marked as Unicode-compiled; the selection switches
  // between them.
  TDBControl old;
  TDBControl unicode;
  unicode.SetStdByte(VF::kFlags, VF::kFlagUnicodeCompiled);
  TestSupport::FakeEngineSelection selection;
  selection.Add(VSN, 0, &old);
  selection.Add(VSN, 1, &unicode);
  // Makes the fake selection the current one until the end of the test.
  ScopedEngineSelection scope(&selection);
  ASSERT_TRUE(selection.SetMdsPtr(VSN, 0, 0, 1));
  // With the older module selected, the short form must give the same result as passing false;
  // with the Unicode one it leaves the text alone.
  EXPECT_EQ(TranslateLegacyTokens(legacy), TranslateLegacyTokens(legacy, false));
  ASSERT_TRUE(selection.SetMdsPtr(VSN, 1, 0, 1));
  EXPECT_EQ(TranslateLegacyTokens(legacy), legacy);
}

// Without Wine the module's own font is kept. Under Wine certain names get the Greek or Hebrew
// font, whatever the case of their letters, and a name such as KJV gets an empty font name, not
// its own font.
TEST(BibleDatHelpers, ModuleFontsUnderWine) {
  // There is no fixture here to restore the global Wine setting, so the test saves it and puts it
  // back itself.
  const bool saved = IsWine();
  struct Case {
    bool wine;
    const char* module;
    QString font;
  };
  const Case cases[] = {
      {false, "BYZa", QStringLiteral("Own")},
      {true, "byza", GreekFont()},
      {true, "MGreekM", GreekFont()},
      {true, "WHa", GreekFont()},
      {true, "BHvp", HebrewFont()},
      {true, "BHVPM", HebrewFont()},
      {true, "KJV", QString()},
  };
  for (const Case& c : cases) {
    SetIsWine(c.wine);
    EXPECT_EQ(SetModuleFontForXPAndWine(QString::fromLatin1(c.module), QStringLiteral("Own")), c.font)
        << c.module;
  }
  SetIsWine(saved);
}
