// The module catalogue: its files, fast index, cursor and accessors, system
// entries, adding modules and the derived look-ups.

#include <gtest/gtest.h>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <stdexcept>

#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/BibleFil.h"
#include "modules/NotesCtl.h"
#include "platform/MediaPlayer.h"
#include "tests/modules/CatalogueFixture.h"

namespace {

using namespace BibleCtlFormat;

// The summary lines of a catalogue: every saved field of every entry, in
// save order.
QStringList Summary(TBibleCtl& catalogue) {
  // FileSaveBibleControl fills its three outputs in memory, so two catalogues can be compared
  // through their summaries without writing a file.
  QByteArray records;
  QStringList ext, summary;
  catalogue.FileSaveBibleControl(records, ext, summary);
  return summary;
}

// The same in-memory save, keeping the text lines meant for Bible.Ext. Each entry takes
// kExtLinesPerEntry of them, which StoredPath relies on.
QStringList ExtLines(TBibleCtl& catalogue) {
  QByteArray records;
  QStringList ext, summary;
  catalogue.FileSaveBibleControl(records, ext, summary);
  return ext;
}

// The stored path (line 2 of its Bible.Ext lines) of the entry.
QString StoredPath(TBibleCtl& catalogue, const QString& abbreviation) {
  const QStringList ext = ExtLines(catalogue);
  // The bound asks for a whole group of lines, so the offsets added to i stay inside the list.
  for (qsizetype i = 0; i + kExtLinesPerEntry <= ext.size(); i += kExtLinesPerEntry) {
    if (ext[i + kExtAbbreviation] == abbreviation) return ext[i + kExtPath];
  }
  // This text matches no stored form the tests expect, so an absent entry shows up plainly in the
  // failure message instead of looking like an empty path.
  return QStringLiteral("<missing>");
}

}  // namespace

// The capacity starts at 256 and is afterwards the first multiple of 128 above n, not equal to it:
// 255 still fits 256, but 256 gives (256 / 128 + 1) * 128 = 384, and 384 gives 512.
TEST_F(CatalogueTest, CapacityGrowsInStepsOf128) {
  TBibleCtl catalogue;
  EXPECT_EQ(catalogue.Capacity(), 256);
  EXPECT_EQ(catalogue.EntryCount(), 0);
  const std::pair<int32_t, int32_t> steps[] = {{3, 256}, {255, 256}, {256, 384}, {300, 384}, {384, 512}};
  // All the steps run on one catalogue, in rising order, so each result is also growth from the
  // state the step before left.
  for (const auto& [n, capacity] : steps) {
    catalogue.GrowArrays(n);
    EXPECT_EQ(catalogue.Capacity(), capacity) << n;
  }

  // Loading sizes the arrays from the file: three entries fit the first 256.
  TBibleCtl small;
  AddBible(small);
  Add(small, QStringLiteral("Mine"), mcNotes, UDPath + QStringLiteral("Notes/Mine"));
  Add(small, QStringLiteral("Dict"), mcDictionary, UDPath + QStringLiteral("Dict"));
  ASSERT_TRUE(small.FileSave(UDPath));
  TBibleCtl loaded;
  loaded.FileLoad(UDPath);
  EXPECT_EQ(loaded.EntryCount(), 3);
  EXPECT_EQ(loaded.Capacity(), 256);
}

TEST_F(CatalogueTest, FiveHundredEntriesSaveAndLoadBackByteForByte) {
  // Every field of entry i is worked out from i alone. Filling forwards and backwards therefore
  // gives the same 500 entries in opposite slots, which is what the comparison of the first and
  // third folder needs.
  const auto fill = [this](TBibleCtl& catalogue, bool reverse) {
    for (int k = 0; k < 500; ++k) {
      const int i = reverse ? 499 - k : k;
      const QString name = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
      static const uint8_t codes[] = {mcBible, mcGreek, mcBook,      mcNotes,
                                      mcXrefs, mcImage, mcBibleText, mcThemes};
      // Entry 0 is a Bible whatever the table says, since a catalogue without one is thrown away
      // when it is loaded.
      const uint8_t code = i == 0 ? uint8_t{mcBible} : codes[i % 8];
      // The three folders cover the user data prefix, the shared prefix and a path below neither.
      // Entry 7 has 7 % 3 = 1 and so lies below SDPath, as the check after loading expects.
      const QString folder = (i % 3 == 0 ? UDPath : i % 3 == 1 ? SDPath : QStringLiteral("/srv/modules/"));
      Add(catalogue, name, code, folder + name, static_cast<uint8_t>(i % 4));
      // The setters below work on the entry under the cursor, so it is selected by name first. A
      // failed ASSERT here leaves only the lambda, not the test.
      ASSERT_TRUE(catalogue.FindModule(name));
      // Every seventh title holds accented, Greek and quotation characters to test the text
      // encoding; the other titles are empty, which must survive the round trip too.
      catalogue.SetModuleTitle(i % 7 == 0 ? QStringLiteral("Évangile %1 «ψ»").arg(i) : QString());
      catalogue.SetModuleFontName(QStringLiteral("Font %1").arg(i % 5));
      catalogue.SetModuleFontStyle(static_cast<uint8_t>(i % 16));
      catalogue.SetModuleRadix(i % 2 ? 4 : 0);
      catalogue.SetModuleErrorCount(i);
      catalogue.SetModuleNoteIndex(-i);
      catalogue.SetModuleLanguageCode(static_cast<uint8_t>(i % 24));
      // The month runs from 1 to 12 and the day from 1 to 28, so each date exists. Entry 7 gets
      // 2009/08/08.
      catalogue.SetModuleDate(QStringLiteral("2009/%1/%2")
                                  .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                  .arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
      catalogue.SetModuleUnicode(i % 2);
      catalogue.SetModuleReverseText(i % 3 == 0);
      catalogue.SetModuleAuthor(QStringLiteral("Author ") + name);
      catalogue.SetModuleCategories(QStringLiteral("001 012"));
      // Ends the access to this entry, so the next round starts with no entry selected.
      catalogue.EndAccess();
    }
  };
  TBibleCtl original;
  fill(original, false);
  const QString first = Folder(QStringLiteral("First"));
  ASSERT_TRUE(original.FileSave(first));
  EXPECT_FALSE(original.Dirty());

  TBibleCtl loaded;
  loaded.FileLoad(first);
  EXPECT_EQ(loaded.EntryCount(), 500);
  // 500 / 128 is 3, and one step more gives 4 * 128 = 512.
  EXPECT_EQ(loaded.Capacity(), 512);
  EXPECT_FALSE(loaded.Dirty());
  EXPECT_EQ(Summary(loaded), Summary(original));
  // The name was added as "M007"; the lookup ignores case.
  ASSERT_TRUE(loaded.FindModule(QStringLiteral("m007")));
  EXPECT_EQ(loaded.GetModuleTitle(), QStringLiteral("Évangile 7 «ψ»"));
  EXPECT_EQ(loaded.GetModulePath(), SDPath + QStringLiteral("M007"));

  // A catalogue just loaded counts as unchanged and its save would write nothing, leaving the
  // second folder without files to compare.
  loaded.SetDirty();
  const QString second = Folder(QStringLiteral("Second"));
  ASSERT_TRUE(loaded.FileSave(second));
  EXPECT_EQ(Files(second), Files(first));

  // The order on disk depends on the entries alone: not on the order they
  // were added in, nor on the locale.
  TBibleCtl reversed;
  fill(reversed, true);
  const QString third = Folder(QStringLiteral("Third"));
  const QLocale savedLocale;
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  // The result is kept and checked after the locale is put back, because a failing ASSERT leaves
  // the test at once and would hand the Turkish locale to the tests that follow.
  const bool saved = reversed.FileSave(third);
  QLocale::setDefault(savedLocale);
  ASSERT_TRUE(saved);
  EXPECT_EQ(Files(third), Files(first));
}

// A handle is a slot number and stays valid when another entry is deleted. EntryCount is therefore
// one past the last used slot, holes included, while Name counts only the entries of one type.
TEST_F(CatalogueTest, DeletingTheLastEntryShrinksTheCountAndHolesGoAtTheNextSave) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  Add(catalogue, QStringLiteral("A"), mcNotes, UDPath + QStringLiteral("A"));
  Add(catalogue, QStringLiteral("B"), mcNotes, UDPath + QStringLiteral("B"));
  Add(catalogue, QStringLiteral("C"), mcNotes, UDPath + QStringLiteral("C"));
  ASSERT_EQ(catalogue.EntryCount(), 4);

  // Slot 1 becomes a hole: the count stays 4, the cursor is cleared and the name is no longer
  // found.
  EXPECT_FALSE(catalogue.DeleteEntry(1).isEmpty());  // A, in the middle
  EXPECT_EQ(catalogue.EntryCount(), 4);
  EXPECT_EQ(catalogue.GetModuleHandle(), kNoModuleHandle);
  EXPECT_FALSE(catalogue.FindModule(QStringLiteral("A")));
  EXPECT_EQ(catalogue.Name(NTS, 0), QStringLiteral("B"));  // the column closed up
  EXPECT_EQ(catalogue.Name(NTS, 1), QStringLiteral("C"));

  // C still has handle 3, since the hole did not move it. Dropping the last slot brings the count
  // to 3, with the hole at slot 1 still in it.
  catalogue.DeleteEntry(3);  // C, the last
  EXPECT_EQ(catalogue.EntryCount(), 3);
  // A handle past the arrays answers an empty string and does not throw.
  EXPECT_EQ(catalogue.DeleteEntry(catalogue.Capacity()), QString());

  ASSERT_TRUE(catalogue.FileSave(UDPath));
  TBibleCtl loaded;
  loaded.FileLoad(UDPath);
  // Only the Bible and B were written, so the hole has gone and B has moved up to handle 1.
  EXPECT_EQ(loaded.EntryCount(), 2);
  EXPECT_EQ(loaded.Name(NTS, 0), QStringLiteral("B"));
}

TEST_F(CatalogueTest, AnUnchangedCatalogueWritesNothing) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  ASSERT_TRUE(catalogue.FileSave(UDPath));
  TBibleCtl loaded;
  loaded.FileLoad(UDPath);
  ASSERT_FALSE(loaded.Dirty());
  // The files are removed first so that a write would show. The save still answers true, because
  // having nothing to do is a success.
  DeleteBibleCtlFiles(UDPath);
  EXPECT_TRUE(loaded.FileSave(UDPath));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Bible.Ctl")));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Bible.Win")));
}

// The names leave out every second letter, so there is a gap to miss in between each pair. Sorted
// from zero, B is at position 0 and H at 3.
TEST_F(CatalogueTest, FindModuleHitsAndMisses) {
  TBibleCtl catalogue;
  for (const char* name : {"B", "D", "F", "H", "J", "L"})
    Add(catalogue, QLatin1String(name), mcNotes, QStringLiteral("*"));

  EXPECT_TRUE(catalogue.FindModule(QStringLiteral("h")));
  EXPECT_EQ(catalogue.GetModuleAbr(), QStringLiteral("H"));
  EXPECT_EQ(catalogue.LastFindPosition(), 3);

  // A miss leaves the negated position of the last name that sorts before the one sought: K
  // follows J at 4, giving -4. A has no name before it and gives 0, which is also the position of
  // B, so only the return value tells a hit from a miss.
  EXPECT_FALSE(catalogue.FindModule(QStringLiteral("A")));  // would sort first
  EXPECT_EQ(catalogue.LastFindPosition(), 0);
  EXPECT_EQ(catalogue.GetModuleHandle(), kNoModuleHandle);
  EXPECT_FALSE(catalogue.FindModule(QStringLiteral("K")));  // between J (4) and L (5)
  EXPECT_EQ(catalogue.LastFindPosition(), -4);

  // Found by alias: the last part of the module's path.
  Add(catalogue, QStringLiteral("KJV"), mcBible, UDPath + QStringLiteral("Bible/Kjv1769.Dir"));
  // The alias is the last part of the path without its extension, here Kjv1769 from
  // "Bible/Kjv1769.Dir", and is compared without regard to case.
  EXPECT_TRUE(catalogue.FindModule(QStringLiteral("KJV1769")));
  EXPECT_EQ(catalogue.GetModuleAbr(), QStringLiteral("KJV"));
  catalogue.SetModulePath(UDPath + QStringLiteral("Bible/Kjv1611"));  // the old alias goes
  EXPECT_FALSE(catalogue.FindModule(QStringLiteral("KJV1769")));
  EXPECT_TRUE(catalogue.FindModule(QStringLiteral("kjv1611")));
  EXPECT_TRUE(catalogue.FindModule(QStringLiteral("kjv")));

  // Without any available entry the cursor stays where it was.
  TBibleCtl absent;
  Add(absent, QStringLiteral("X"), mcNotes, QStringLiteral("*"));
  // The entry is selected by handle to mark it absent. The index does not yet reflect the mark, so
  // InitialFastIndexing has to build it anew, and this leaves it empty.
  absent.SetModuleHandle(0);
  absent.SetModuleHeader(kHeaderAbsentMedium);
  absent.InitialFastIndexing();
  // With an empty index the search gives up before it touches the cursor, unlike an ordinary miss,
  // which clears it.
  EXPECT_FALSE(absent.FindModule(QStringLiteral("Y")));
  EXPECT_EQ(absent.GetModuleHandle(), 0);
  EXPECT_FALSE(absent.FindModule(QStringLiteral("X")));  // not available, not indexed
}

TEST_F(CatalogueTest, TheCursorIsGuarded) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  // -1 means that no entry is selected and is allowed. With one entry the only valid handle is 0,
  // so EntryCount(), which is 1, is the first value refused, and the log line ends with it.
  EXPECT_NO_THROW(catalogue.SetModuleHandle(-1));
  EXPECT_THROW(catalogue.SetModuleHandle(catalogue.EntryCount()), SystemError);
  EXPECT_TRUE(
      capture.LogLines().last().endsWith(QStringLiteral("BibleCtl: SetModuleHandle - Value Out of Range 1")));

  // Readers raise the range check; the two with a fallback answer it.
  EXPECT_THROW(catalogue.GetModuleAbr(), std::out_of_range);
  EXPECT_THROW(catalogue.GetModulePath(), std::out_of_range);
  // 50 is the radix for no entry and also for a stored 0, as the check further down shows.
  EXPECT_EQ(catalogue.GetModuleRadix(), 50);
  EXPECT_FALSE(catalogue.GetModuleReverseText());

  // A setter without an entry saves the catalogue first, then stops.
  try {
    catalogue.SetModuleTitle(QStringLiteral("x"));
    ADD_FAILURE() << "no range check";
  } catch (const SystemError& error) {
    EXPECT_TRUE(error.Message().startsWith(
        QStringLiteral("Range Check Error for Property BibleCtl.ModuleTitle ModuleHandle: -1")));
  }
  // Nothing was saved before in this test, so the file can only come from the failing setter.
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("Bible.Ctl")));

  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("KJV")));
  EXPECT_EQ(catalogue.GetModuleRadix(), 50);  // stored 0
  catalogue.SetModuleRadix(4);
  EXPECT_EQ(catalogue.GetModuleRadix(), 4);
  EXPECT_EQ(catalogue.GetModuleSpan(), 1000);  // a note set of radix 4
  // The stored index carries a flag in its top bit: 130 is 128 + 2 and reads back as index 2 with
  // Combined set.
  catalogue.SetModuleIndex(128 + 2);
  EXPECT_EQ(catalogue.GetModuleIndex(), 2);
  EXPECT_TRUE(catalogue.GetModuleCombined());
  // The setter takes the value as it is; the range is checked when the index is read.
  catalogue.SetModuleIndex(5);
  EXPECT_THROW(catalogue.GetModuleIndex(), std::out_of_range);
}

TEST_F(CatalogueTest, ModulePathsAreStoredBelowTheirFolder) {
  // CDPath has to be set before the table is built and the modules are added, since both use it to
  // form the medium's path.
  CDPath = Folder(QStringLiteral("Medium/Qel"));
  struct Case {
    QString path;
    QString stored;
  };
  // A path below a known folder is stored as a short prefix with backslashes, without its last
  // slash. Other paths only have their slashes turned, and "*" stays as it is.
  const Case cases[] = {
      {UDPath + QStringLiteral("Notes/Mine"), QStringLiteral("&ud\\Notes\\Mine")},
      {HDPath + QStringLiteral("Bible/KJV/"), QStringLiteral("&hd\\Bible\\KJV")},
      {SDPath + QStringLiteral("Books/Atlas"), QStringLiteral("&sd\\Books\\Atlas")},
      {CDPath + QStringLiteral("Bible/Web"), QStringLiteral("&cd\\Bible\\Web")},
      {QStringLiteral("/srv/modules/Other"), QStringLiteral("\\srv\\modules\\Other")},
      {QStringLiteral("*"), QStringLiteral("*")},
  };
  TBibleCtl catalogue;
  int n = 0;
  for (const Case& c : cases) {
    const QString name = QStringLiteral("Mod%1").arg(n++);
    Add(catalogue, name, mcNotes, c.path);
    EXPECT_EQ(StoredPath(catalogue, name), c.stored) << c.path.toStdString();
    ASSERT_TRUE(catalogue.FindModule(name));
    // Reading turns the stored form back into a full path. The slash at the end of the KJV case
    // was dropped on storing, so it is not expected back.
    const QString expanded = c.path.endsWith(QLatin1Char('/')) ? c.path.chopped(1) : c.path;
    EXPECT_EQ(catalogue.GetModulePath(), expanded);
  }
  // A module on the medium keeps it as its medium path.
  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("Mod3")));
  EXPECT_EQ(catalogue.GetModuleCDPath(), CDPath + QStringLiteral("Bible/Web"));
  // Clearing the medium path works on its own and leaves the entry in the catalogue.
  catalogue.SetModuleCDPath(QString());
  EXPECT_EQ(catalogue.GetModuleCDPath(), QString());

  // The prefix follows a folder that moved.
  UDPath = Folder(QStringLiteral("Moved"));
  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("Mod0")));
  EXPECT_EQ(catalogue.GetModulePath(), UDPath + QStringLiteral("Notes/Mine"));

  // A user data folder inside the program folder is not the program folder.
  UDPath = HDPath + QStringLiteral("Data/");
  Add(catalogue, QStringLiteral("Inner"), mcNotes, UDPath + QStringLiteral("Inner"));
  EXPECT_EQ(StoredPath(catalogue, QStringLiteral("Inner")), QStringLiteral("&ud\\Inner"));
}

TEST_F(CatalogueTest, SystemEntriesHoldValues) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  // Without the system entries the getters answer defaults: an empty path and a date later than
  // real ones.
  EXPECT_EQ(catalogue.GetCdRomPath(), QString());
  EXPECT_EQ(catalogue.GetCDDate(), QStringLiteral("9999/12/31"));

  catalogue.SetCdRomPath(QStringLiteral("/media/disc/Qel/"));
  EXPECT_EQ(catalogue.GetModuleAbr(), QStringLiteral("&CD"));  // the cursor stays on it
  EXPECT_EQ(catalogue.GetModuleCode(), mcControlEntry);
  // The date is stored at once but is answered only while CDPath is set, so the getter gives the
  // default until the path is filled in below.
  catalogue.SetCdDate(QStringLiteral("2008/05/01"));
  EXPECT_EQ(catalogue.GetCDDate(), QStringLiteral("9999/12/31"));  // no medium in use
  CDPath = QStringLiteral("/media/disc/Qel/");
  EXPECT_EQ(catalogue.GetCDDate(), QStringLiteral("2008/05/01"));
  catalogue.SetCdType(2);
  EXPECT_EQ(catalogue.GetCdType(), 2);
  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("&CDTYPE")));
  // The type is read back from the entry's title. Text that is not a usable type gives 4 instead
  // of an error.
  catalogue.SetModuleTitle(QStringLiteral("Bogus"));
  EXPECT_EQ(catalogue.GetCdType(), 4);
  catalogue.SetUserHardDiskPath(UDPath);
  EXPECT_FALSE(catalogue.GetSystemInfo().isEmpty());

  // Whether the control file counts as existing follows the value of SetPgm, not the disk:
  // "Reconfigure" turns the answer to false although no file was touched here.
  EXPECT_TRUE(catalogue.GetControlFileExists());
  catalogue.SetPgm(QStringLiteral("Reconfigure"));
  EXPECT_FALSE(catalogue.GetControlFileExists());
  EXPECT_EQ(capture.LogLines().last(), QStringLiteral("ControlFile - Reconfigure"));

  catalogue.SetPgm(QStringLiteral("Ready"));
  ASSERT_TRUE(catalogue.FileSave(UDPath));
  TBibleCtl loaded;
  loaded.FileLoad(UDPath);
  // System entries are saved and loaded with the modules. The values survive because this
  // catalogue holds a Bible; without one the load resets them.
  EXPECT_EQ(loaded.GetCdRomPath(), QStringLiteral("/media/disc/Qel/"));
  EXPECT_EQ(loaded.GetPgm(), QStringLiteral("Ready"));
  EXPECT_TRUE(IsInstallationModule(QStringLiteral("&UD")));
}

// The entries are added out of order on purpose. Bibles come first, then note sets, then cross
// references. The entry called "Notes" leads its group, and _Mine sorts between two note sets, so
// its different code does not separate it from them.
TEST_F(CatalogueTest, SaveOrderGroupsKindsAndPutsNotesFirst) {
  TBibleCtl catalogue;
  Add(catalogue, QStringLiteral("Zeta"), mcXrefs, QStringLiteral("*"));
  Add(catalogue, QStringLiteral("Abc"), mcNotes, QStringLiteral("*"));
  Add(catalogue, QStringLiteral("_Mine"), mcBibleText, QStringLiteral("*"));
  Add(catalogue, QStringLiteral("Notes"), mcNotes, QStringLiteral("*"));
  Add(catalogue, QStringLiteral("NASB"), mcNonStdBible, QStringLiteral("*"));
  Add(catalogue, QStringLiteral("Away"), mcBible, QStringLiteral("*"));
  Add(catalogue, QStringLiteral("KJV"), mcBible, QStringLiteral("*"));
  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("Away")));
  // Away is a Bible and would sort ahead of KJV by name; its absent medium sends it to the very
  // end instead.
  catalogue.SetModuleHeader(kHeaderAbsentMedium);
  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("KJV")));
  catalogue.SetModuleTitle(QString());

  QStringList order;
  // Splitting at blanks makes "&&" part 0, the kind part 1 and the abbreviation part 2.
  for (const QString& line : Summary(catalogue)) order << line.section(QLatin1Char(' '), 2, 2);
  EXPECT_EQ(order, (QStringList{"KJV", "NASB", "Notes", "_Mine", "Abc", "Zeta", "Away"}));
  const QString kjv = Summary(catalogue).first();
  EXPECT_TRUE(kjv.startsWith(QStringLiteral("&& Bible KJV English Undefined Text 0 \"*\" \"*\" ")))
      << kjv.toStdString();
  EXPECT_TRUE(kjv.endsWith(QStringLiteral(" Unicode=0 ReverseText=0 SpecialFont=0"))) << kjv.toStdString();
}

TEST_F(CatalogueTest, LoadDropsUnusableEntries) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  ASSERT_TRUE(catalogue.AddModuleWithNoteType(QStringLiteral("Unset"), NTS));  // code stays Undefined
  // Gone and Plain differ only in how they are stored. Neither folder is created, so the test
  // shows that a missing folder drops a compiled module but not a text one.
  Add(catalogue, QStringLiteral("Gone"), mcBook, HDPath + QStringLiteral("Gone"), kDbCompiled);
  Add(catalogue, QStringLiteral("Plain"), mcBook, HDPath + QStringLiteral("Plain"), kDbText);
  Add(catalogue, QStringLiteral("Escape"), mcBook, HDPath + QStringLiteral("Escape"), kDbText);
  catalogue.SetCdRomPath(QStringLiteral("/media/disc/Qel/"));
  ASSERT_TRUE(catalogue.FileSave(UDPath));
  // A stored path whose ".." steps leave its folder, as an altered file has it.
  QByteArray ext = TestSupport::ReadAll(UDPath + QStringLiteral("Bible.Ext"));
  ASSERT_TRUE(ext.contains("&hd\\Escape"));
  // Bible.Ext is plain text read by lines, so the longer path can be put in without upsetting the
  // entries after it.
  ext.replace("&hd\\Escape", "&hd\\..\\..\\outside\\Escape");
  ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Bible.Ext"), ext));

  TBibleCtl loaded;
  loaded.FileLoad(UDPath);
  EXPECT_FALSE(loaded.FindModule(QStringLiteral("Escape")));
  // The steps are counted from the prefix folder. Two ".." at the start leave it and give an empty
  // path; "Bible\.." goes down and back up, stays inside and is kept as written, ".." included.
  EXPECT_EQ(ExpandStoredPath(QStringLiteral("&hd\\..\\..\\outside\\KJV")), QString());
  EXPECT_EQ(ExpandStoredPath(QStringLiteral("&hd\\Bible\\..\\KJV")), HDPath + QStringLiteral("Bible/../KJV"));
  EXPECT_FALSE(loaded.FindModule(QStringLiteral("Unset")));
  EXPECT_FALSE(loaded.FindModule(QStringLiteral("Gone")));  // compiled, its folder is missing
  EXPECT_TRUE(loaded.FindModule(QStringLiteral("Plain")));
  EXPECT_TRUE(loaded.Dirty());  // the next save compacts

  // Without a Bible version there is no usable catalogue: the files go and
  // the folder entries are reset, so the next start rebuilds it.
  TBibleCtl noBible;
  Add(noBible, QStringLiteral("Plain"), mcBook, UDPath + QStringLiteral("Plain"));
  // A folder entry is given a value so that its reset during the load can be seen.
  noBible.SetCdRomPath(QStringLiteral("/media/disc/Qel/"));
  const QString dir = Folder(QStringLiteral("NoBible"));
  ASSERT_TRUE(noBible.FileSave(dir));
  TBibleCtl empty;
  empty.FileLoad(dir);
  EXPECT_TRUE(capture.LogLines().contains(QStringLiteral("ControlFile - No Bible Modules")));
  EXPECT_FALSE(QFile::exists(dir + QStringLiteral("Bible.Ext")));
  EXPECT_EQ(empty.GetCdRomPath(), QString());
  EXPECT_EQ(empty.GetPgm(), QStringLiteral("Reconfigure"));
}

// A deletion cut short, and a Bible.Ext that is empty, are no damaged
// Bible.Ctl: the next load builds the catalogue again without blaming it.
TEST_F(CatalogueTest, ADeletionCutShortOrAnEmptyExtensionIsNotReportedAsCorrupted) {
  // A save leaves three files, so the deletion is stopped before the first, the second and the
  // third in turn. With stopAt 2 one file has gone and two are left for the load to find.
  for (int stopAt = 1; stopAt <= 3; ++stopAt) {
    const QString dir = Folder(QStringLiteral("Cut%1").arg(stopAt));
    TBibleCtl catalogue;
    AddBible(catalogue);
    ASSERT_TRUE(catalogue.FileSave(dir));
    int step = 0;
    SetCatalogueSaveHook([&step, stopAt](TCatalogueSaveStep s) {
      // The step is counted only for a Delete, because && does not evaluate ++step for other
      // steps.
      return s == TCatalogueSaveStep::Delete && ++step == stopAt ? TSaveStepAction::Crash
                                                                 : TSaveStepAction::Run;
    });
    DeleteBibleCtlFiles(dir);
    // The hook is global. It is taken out before the load, which may delete files itself and must
    // not be stopped.
    SetCatalogueSaveHook(nullptr);
    capture.boxes.shown.clear();
    TBibleCtl loaded;
    loaded.FileLoad(dir);
    EXPECT_TRUE(capture.BoxTexts().isEmpty())
        << "stopped before deletion " << stopAt << ": " << capture.BoxTexts().join('|').toStdString();
  }
  const QString dir = Folder(QStringLiteral("EmptyExt"));
  TBibleCtl catalogue;
  AddBible(catalogue);
  ASSERT_TRUE(catalogue.FileSave(dir));
  // Bible.Ctl stays intact here. The one box must name the empty Bible.Ext as the cause.
  ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Bible.Ext"), QByteArray()));
  capture.boxes.shown.clear();
  TBibleCtl loaded;
  loaded.FileLoad(dir);
  ASSERT_EQ(capture.BoxTexts().size(), 1);
  EXPECT_TRUE(capture.BoxTexts()[0].startsWith(
      QStringLiteral("BibleCtl: ") + dir +
      QStringLiteral("Bible.Ext is empty; the module catalogue is built again.")))
      << capture.BoxTexts()[0].toStdString();
}

TEST_F(CatalogueTest, DamagedFilesAreReportedAndNeverMisread) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  Add(catalogue, QStringLiteral("Mine"), mcNotes, UDPath + QStringLiteral("Mine"));
  ASSERT_TRUE(catalogue.FileSave(UDPath));
  // The list starts with Bible.Ctl, followed by Bible.Ext. Each damaged folder below is put
  // together from these two good copies.
  const QList<QByteArray> good = Files(UDPath);

  struct Damage {
    const char* what;
    QByteArray control;
  };
  // The catalogue has two entries and so two records. One byte less breaks the record size, while
  // a record more or less keeps the size whole but no longer agrees with the entries in Bible.Ext.
  // An empty array stands for a file that is not written at all.
  const Damage damages[] = {
      {"one byte short", good[0].chopped(1)},
      {"one record too many", good[0] + good[0].left(kRecordSize)},
      {"one record too few", good[0].left(kRecordSize)},
      {"missing", QByteArray()},
  };
  for (const Damage& damage : damages) {
    const QString dir = Folder(QString::fromLatin1(damage.what));
    ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Bible.Ext"), good[1]));
    if (!damage.control.isEmpty()) {
      ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Bible.Ctl"), damage.control));
    }
    capture.boxes.shown.clear();
    TBibleCtl loaded;
    loaded.FileLoad(dir);
    EXPECT_TRUE(capture.BoxTexts().join(QLatin1Char('|')).contains(QStringLiteral("Bible.Ctl Corrupted")))
        << damage.what;
    EXPECT_FALSE(loaded.FindModule(QStringLiteral("KJV"))) << damage.what;
    // The good Bible.Ext is removed as well, since it is of no use without its records; the
    // Reconfigure mark then asks for a rebuild.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("Bible.Ext"))) << damage.what;
    EXPECT_EQ(loaded.GetPgm(), QStringLiteral("Reconfigure")) << damage.what;
  }

  // A Bible.Ext cut or lengthened (also the committed copy of a save that
  // was killed while writing it) is told the same way, and the load goes on
  // to the rebuild of this start instead of ending it.
  const struct {
    const char* what;
    QByteArray extension;
    bool staged;
  } extensions[] = {
      {"one line too many", good[1] + "extra\r\n", false},
      {"half", good[1].left(good[1].size() / 2), false},
      {"cut after its first line", good[1].left(good[1].indexOf("\r\n") + 2), false},
      {"staged copy cut", good[1].left(good[1].size() / 2), true},
  };
  for (const auto& damage : extensions) {
    const QString dir = Folder(QStringLiteral("Ext ") + QLatin1String(damage.what));
    ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Bible.Ctl"), good[0]));
    ASSERT_TRUE(
        TestSupport::WriteAll(dir + QStringLiteral("Bible.Ext"), damage.staged ? good[1] : damage.extension));
    // Bible.Ext itself is good in this case. The empty Bible.$$$ marks the save as committed, so
    // the load has to take the staged Bible.Ext.$$$, and that is the damaged one.
    if (damage.staged) {
      ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Bible.Ext.$$$"), damage.extension));
      ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Bible.$$$"), QByteArray()));
    }
    capture.boxes.shown.clear();
    TBibleCtl loaded;
    EXPECT_NO_THROW(loaded.FileLoad(dir)) << damage.what;
    // Exactly one box is expected, so the damage is told once and not again for Bible.Ctl, which
    // is good here.
    ASSERT_EQ(capture.BoxTexts().size(), 1) << damage.what;
    EXPECT_TRUE(capture.BoxTexts()[0].startsWith(QStringLiteral("Bible.Ext Corrupted"))) << damage.what;
    EXPECT_FALSE(loaded.FindModule(QStringLiteral("KJV"))) << damage.what;
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("Bible.Ctl"))) << damage.what;
    EXPECT_EQ(loaded.GetPgm(), QStringLiteral("Reconfigure")) << damage.what << ": the start rebuilds it";
  }
}

TEST_F(CatalogueTest, ReservedBytesGoBackAsReadAndLongDatesAreCut) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  ASSERT_TRUE(catalogue.FileSave(UDPath));
  QByteArray control = Bytes(UDPath, "Bible.Ctl");
  // The catalogue has a single entry, so offsets within a record are also offsets within the file.
  control[kReserved9] = '\x5A';
  control.replace(kReserved40, 4, "\x01\x02\x03\x04");
  // 127 is far more than a date can hold. The length must be limited to kDateLength on reading, or
  // the bytes of the next fields would become part of the date.
  control[kDate] = '\x7F';  // a damaged length byte
  ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Bible.Ctl"), control));

  TBibleCtl loaded;
  loaded.FileLoad(UDPath);
  ASSERT_TRUE(loaded.FindModule(QStringLiteral("KJV")));
  EXPECT_EQ(loaded.GetModuleDate().size(), kDateLength);
  // Only the first ten characters are kept. The change also matters for what follows: an unchanged
  // catalogue is not written, and the bytes checked would be just those put there by the test.
  loaded.SetModuleDate(QStringLiteral("2011/02/03 and more"));
  EXPECT_EQ(loaded.GetModuleDate(), QStringLiteral("2011/02/03"));
  ASSERT_TRUE(loaded.FileSave(UDPath));
  const QByteArray saved = Bytes(UDPath, "Bible.Ctl");
  EXPECT_EQ(saved[kReserved9], '\x5A');
  EXPECT_EQ(saved.mid(kReserved40, 4), QByteArray("\x01\x02\x03\x04"));
}

TEST_F(CatalogueTest, AnInterruptedSaveLeavesTheOldOrTheNewCatalogue) {
  TBibleCtl before;
  AddBible(before);
  Add(before, QStringLiteral("Old"), mcNotes, UDPath + QStringLiteral("Old"));
  TBibleCtl after;
  AddBible(after);
  Add(after, QStringLiteral("Old"), mcNotes, UDPath + QStringLiteral("Old"));
  Add(after, QStringLiteral("New"), mcNotes, UDPath + QStringLiteral("New"));
  // The new catalogue differs in an added entry and in a changed one, so a mixture of old and new
  // files would match neither summary.
  ASSERT_TRUE(after.FindModule(QStringLiteral("KJV")));
  after.SetModuleTitle(QStringLiteral("Changed"));
  const QStringList oldSummary = Summary(before);
  const QStringList newSummary = Summary(after);

  // The steps are in the order of a save. The test for a committed save compares their enumeration
  // values, so that order has to hold in the enumeration too.
  const TCatalogueSaveStep steps[] = {
      TCatalogueSaveStep::WriteControl,   TCatalogueSaveStep::WriteExtension,
      TCatalogueSaveStep::WriteSummary,   TCatalogueSaveStep::Commit,
      TCatalogueSaveStep::ReplaceControl, TCatalogueSaveStep::ReplaceExtension,
      TCatalogueSaveStep::ReplaceSummary, TCatalogueSaveStep::EndCommit};
  int run = 0;
  for (const TSaveStepAction action : {TSaveStepAction::Crash, TSaveStepAction::Fail}) {
    for (const TCatalogueSaveStep step : steps) {
      const QString dir = Folder(QStringLiteral("Run%1").arg(run++));
      // Both catalogues are clean after a successful save, and a clean one writes nothing. They
      // are marked as changed in each round so that the files are really written.
      before.SetDirty();
      ASSERT_TRUE(before.FileSave(dir));
      after.SetDirty();
      SetCatalogueSaveHook([&](TCatalogueSaveStep at) { return at == step ? action : TSaveStepAction::Run; });
      const bool saved = after.FileSave(dir);
      // Removed before the load, which has to finish or undo the save without being stopped.
      SetCatalogueSaveHook(nullptr);
      // The hook is asked before each step: a stop at Commit comes before the mark.
      const bool committed = step > TCatalogueSaveStep::Commit;
      const std::string where =
          std::to_string(static_cast<int>(step)) + (action == TSaveStepAction::Crash ? " crash" : " fail");
      // Only a failure at EndCommit counts as saved: the files are all in place by then and just
      // the tidying up is left. A crash answers false at each step, even where the next load finds
      // the new catalogue.
      EXPECT_EQ(saved, action == TSaveStepAction::Fail && step == TCatalogueSaveStep::EndCommit) << where;
      // A save that answers false leaves the catalogue changed, so it can be tried again.
      EXPECT_EQ(after.Dirty(), !saved) << where;

      TBibleCtl loaded;
      loaded.FileLoad(dir);
      EXPECT_EQ(Summary(loaded).join(QLatin1Char('\n')).toStdString(),
                (committed ? newSummary : oldSummary).join(QLatin1Char('\n')).toStdString())
          << where;
      // Whichever catalogue survives, the load clears the mark and the staged file, so they cannot
      // affect a later start.
      EXPECT_FALSE(QFile::exists(dir + QStringLiteral("Bible.$$$"))) << where;
      EXPECT_FALSE(QFile::exists(dir + QStringLiteral("Bible.Ext.$$$"))) << where;
    }
  }
}

TEST_F(CatalogueTest, DeleteControlFileMarksTheCatalogueForARebuild) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  Add(catalogue, QStringLiteral("Shared"), mcNotes, SDPath + QStringLiteral("Shared"));
  Add(catalogue, QStringLiteral("Elsewhere"), mcNotes, QStringLiteral("/srv/modules/Elsewhere"));
  ASSERT_TRUE(catalogue.FileSave(UDPath));

  // Entries in the user data folder are dropped, while those in the shared folder or elsewhere are
  // kept. The files go as well, and the mark makes the next start rebuild.
  catalogue.DeleteControlFile();
  EXPECT_EQ(catalogue.GetModuleHandle(), kNoModuleHandle);
  EXPECT_FALSE(catalogue.FindModule(QStringLiteral("KJV")));  // in the user data folder
  EXPECT_TRUE(catalogue.FindModule(QStringLiteral("Shared")));
  EXPECT_TRUE(catalogue.FindModule(QStringLiteral("Elsewhere")));
  EXPECT_EQ(catalogue.GetPgm(), QStringLiteral("Reconfigure"));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Bible.Ctl")));
}

TEST_F(CatalogueTest, LookUpsKeepTheCursor) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  Add(catalogue, QStringLiteral("Mine"), mcNotes, UDPath + QStringLiteral("Mine"));
  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("Mine")));
  catalogue.SetModuleDate(QStringLiteral("2010/01/02"));
  // Kept to show at the end of the look-ups that none of them moved the cursor.
  const TModuleHandle mine = catalogue.GetModuleHandle();

  EXPECT_EQ(catalogue.Name(VSN, 0), QStringLiteral("KJV"));
  EXPECT_EQ(catalogue.Title(VSN, 0), QStringLiteral("KJV - KJV title"));
  // Type ntUndefined with column -1 stands for the entry under the cursor.
  EXPECT_EQ(catalogue.Title(ntUndefined, -1), QStringLiteral("Mine - Mine title"));  // the current entry
  EXPECT_EQ(catalogue.TitleAndDate(NTS, 0), QStringLiteral("Mine - Mine title <2010/01/02>"));
  // A column that does not exist gives an empty text here, but Title answers a placeholder made of
  // the type and the number, as in "ntVSN-3".
  EXPECT_EQ(catalogue.TitleAndDate(NTS, 5), QString());
  EXPECT_EQ(catalogue.Title(VSN, 3), QStringLiteral("ntVSN-3"));
  EXPECT_EQ(catalogue.GetModuleTypeSpan(NTS, 9), 3000);
  EXPECT_FALSE(catalogue.ModuleOnCDRom(ntUndefined, -1));
  EXPECT_EQ(catalogue.GetModuleHandle(), mine);

  // The walk starts before the first slot. Each call moves the handle on and selects that entry;
  // the call that finds no more answers false and leaves nothing selected.
  TModuleHandle handle = -1;
  QStringList walked;
  while (catalogue.GetNextModuleHandle(handle)) walked << catalogue.GetModuleAbr();
  EXPECT_EQ(walked, (QStringList{"KJV", "Mine"}));
  EXPECT_EQ(catalogue.GetModuleHandle(), kNoModuleHandle);
}

// The cursor guard puts the cursor back on every way out of its scope: an
// access begun with nothing selected ends, one begun inside another gives
// the outer access its entry back, unless that entry has gone.
TEST_F(CatalogueTest, TheCursorGuardPutsTheCursorBack) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  Add(catalogue, QStringLiteral("Mine"), mcNotes, UDPath + QStringLiteral("Mine"));
  const auto findMine = [&catalogue] {
    ScopedCatalogueCursor cursor(&catalogue);
    // The result is worked out while the guard is still alive, so the caller gets the answer of
    // the search although the cursor has already been put back.
    return catalogue.FindModule(QStringLiteral("Mine"));
  };
  const auto failInsideAnAccess = [&catalogue] {
    ScopedCatalogueCursor cursor(&catalogue);
    if (catalogue.FindModule(QStringLiteral("Mine"))) throw std::runtime_error("stop");
  };

  // Begins with nothing selected, so both the normal return and the exception must end with
  // nothing selected.
  catalogue.EndAccess();
  EXPECT_TRUE(findMine());
  EXPECT_EQ(catalogue.GetModuleHandle(), kNoModuleHandle);
  EXPECT_THROW(failInsideAnAccess(), std::runtime_error);
  EXPECT_EQ(catalogue.GetModuleHandle(), kNoModuleHandle);

  // Now an outer access holds KJV, and the search for Mine inside the guard must give it back on
  // both ways out.
  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("KJV")));
  const TModuleHandle bible = catalogue.GetModuleHandle();
  EXPECT_TRUE(findMine());
  EXPECT_EQ(catalogue.GetModuleHandle(), bible);
  EXPECT_THROW(failInsideAnAccess(), std::runtime_error);
  EXPECT_EQ(catalogue.GetModuleAbr(), QStringLiteral("KJV"));

  ASSERT_TRUE(catalogue.FindModule(QStringLiteral("Mine")));
  {
    // The guard remembers a handle that lies past the end once the entry is deleted. Putting it
    // back would be out of range, so the cursor is cleared instead.
    ScopedCatalogueCursor cursor(&catalogue);
    (void)catalogue.DeleteEntry(catalogue.GetModuleHandle());  // the last entry goes
  }
  EXPECT_EQ(catalogue.GetModuleHandle(), kNoModuleHandle);
  ScopedCatalogueCursor none(nullptr);  // no catalogue: nothing to hold
}

TEST_F(CatalogueTest, AnEntryOnAnAbsentMediumIsSkipped) {
  CDPath = Folder(QStringLiteral("Medium/Qel"));
  TBibleCtl catalogue;
  Add(catalogue, QStringLiteral("KJV"), mcBible, CDPath + QStringLiteral("Bible/KJV"));
  // The module was added while the medium was there. With CDPath empty its stored path no longer
  // leads to a folder.
  CDPath.clear();

  catalogue.GetCdPath();  // no medium found (the scan is off)
  EXPECT_EQ(CDPath, QString());
  // This search refuses the entry, marks it as absent and leaves the cursor on it, so a caller can
  // still ask which module is missing. FindActiveModule below clears the cursor instead.
  EXPECT_FALSE(catalogue.FindModuleType(VSN, 0));
  EXPECT_EQ(catalogue.GetModuleAbr(), QStringLiteral("KJV"));  // the cursor stays on it
  EXPECT_EQ(catalogue.GetModuleHeader(), kHeaderAbsentMedium);
  EXPECT_FALSE(catalogue.FindActiveModule(QStringLiteral("KJV")));
  EXPECT_EQ(catalogue.GetModuleHandle(), kNoModuleHandle);
  // The absent mark set above is what makes the entry inactive; as the last one it takes the count
  // to 0.
  catalogue.DeleteInactiveEntries();
  EXPECT_EQ(catalogue.EntryCount(), 0);
}

TEST_F(CatalogueTest, AddingModules) {
  TBibleCtl catalogue;
  Add(catalogue, QStringLiteral("kjv"), mcBible, UDPath + QStringLiteral("Kjv"));
  // The name matches the existing entry without regard to case, so that entry is reused: its
  // spelling is updated and its code stays Bible.
  ASSERT_TRUE(catalogue.AddModuleWithNoteType(QStringLiteral("KJV"), VSN));
  EXPECT_EQ(catalogue.EntryCount(), 1);
  EXPECT_EQ(catalogue.GetModuleAbr(), QStringLiteral("KJV"));  // only the case changed
  EXPECT_EQ(catalogue.GetModuleCode(), mcBible);
  EXPECT_TRUE(catalogue.FindModule(QStringLiteral("Kjv")));

  ASSERT_TRUE(catalogue.AddModuleWithNoteType(QStringLiteral("Web"), VSN));
  // A new entry is only a shell, with no kind, the path "*" and no language. The caller has to
  // fill these in, and adding the same name again does not create a second one.
  EXPECT_EQ(catalogue.GetModuleCode(), mcUndefined);
  EXPECT_EQ(catalogue.GetModulePath(), QStringLiteral("*"));
  EXPECT_EQ(catalogue.GetModuleLanguageCode(), kUndefinedLanguage);
  ASSERT_TRUE(catalogue.AddModuleWithNoteType(QStringLiteral("Web"), VSN));
  EXPECT_EQ(catalogue.EntryCount(), 2);
  EXPECT_FALSE(catalogue.FindModuleType(VSN, 1));  // still Undefined
  // Web has handle 1, after KJV at 0. The search by type finds it only once it has a real code.
  catalogue.SetModuleHandle(1);
  catalogue.SetModuleCode(mcBible);
  EXPECT_TRUE(catalogue.FindModuleType(VSN, 1));

  SetIsWine(true);
  EXPECT_FALSE(catalogue.AddModuleWithNoteType(QStringLiteral("AudioKjv"), ADB));
  EXPECT_EQ(catalogue.EntryCount(), 2);
  SetIsWine(false);

  // The install placeholder has no key and is not counted.
  ASSERT_TRUE(catalogue.AddModuleWithNoteType(QStringLiteral("_DUMMY_"), VSN));
  // The placeholder sits in the slot just past the counted entries, so the cursor is at 2 while
  // the count stays 2.
  EXPECT_EQ(catalogue.GetModuleHandle(), 2);
  EXPECT_EQ(catalogue.EntryCount(), 2);
  EXPECT_FALSE(catalogue.FindModule(QStringLiteral("_DUMMY_")));
}

// Under Wine the system's media control does not play, so the audio Bible
// is refused there; the program's own player plays it whatever the system.
TEST_F(CatalogueTest, AnAudioModuleIsAddedWhereSomethingPlaysIt) {
  TBibleCtl catalogue;
  SetIsWine(true);
  EXPECT_FALSE(catalogue.AddModuleWithNoteType(QStringLiteral("AudioKjv"), ADB));
  EXPECT_EQ(catalogue.EntryCount(), 0);
  // The player is declared before the object that installs it, so it is taken out of use before it
  // is destroyed.
  Platform::MemoryMediaPlayer player;
  const Platform::ScopedMediaPlayer installed(&player);
  EXPECT_TRUE(catalogue.AddModuleWithNoteType(QStringLiteral("AudioKjv"), ADB));
  EXPECT_EQ(catalogue.EntryCount(), 1);
}

TEST_F(CatalogueTest, FontIdsAreGivenOnFirstUse) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  AddBible(catalogue, QStringLiteral("Web"));
  AddBible(catalogue, QStringLiteral("Asv"));
  // Numbers start at 10 and are given in the order of asking, not of the columns: column 1 is
  // asked first and gets 10, column 0 gets 11. An entry keeps its number, and a column that does
  // not exist answers 10.
  EXPECT_EQ(catalogue.GetModuleFontId(VSN, 1), QStringLiteral("10"));
  EXPECT_EQ(catalogue.GetModuleFontId(VSN, 0), QStringLiteral("11"));
  EXPECT_EQ(catalogue.GetModuleFontId(VSN, 1), QStringLiteral("10"));
  EXPECT_EQ(catalogue.GetModuleFontId(VSN, 2), QStringLiteral("12"));
  EXPECT_EQ(catalogue.GetModuleFontId(VSN, 7), QStringLiteral("10"));
}

TEST_F(CatalogueTest, DefaultNotesAndDefaults) {
  TBibleCtl catalogue;
  AddBible(catalogue);
  Add(catalogue, QStringLiteral("A"), mcNotes, UDPath + QStringLiteral("A"));
  Add(catalogue, QStringLiteral("B"), mcNotes, UDPath + QStringLiteral("B"));
  // A note added at position 0 pushes the earlier ones of its type down, so B ends up before A.
  // Positions are counted for each type, and KJV does not take up one of the note sets' places.
  catalogue.AddDefaultNote(NTS, 0, QStringLiteral("A"));
  catalogue.AddDefaultNote(VSN, 0, QStringLiteral("KJV"));
  catalogue.AddDefaultNote(NTS, 0, QStringLiteral("B"));
  catalogue.AddDefaultNote(NTS, 0, QString());  // ignored
  EXPECT_EQ(catalogue.FindDefaultNote(NTS, 0), QStringLiteral("B"));
  EXPECT_EQ(catalogue.FindDefaultNote(NTS, 1), QStringLiteral("A"));
  EXPECT_EQ(catalogue.FindDefaultNote(NTS, 2), QString());
  EXPECT_EQ(catalogue.FindDefaultNotePtr(NTS), 1);
  catalogue.ReplaceDefaultNote(NTS, 0, 1);
  EXPECT_EQ(catalogue.FindDefaultNote(NTS, 1), QStringLiteral("A"));
  EXPECT_TRUE(catalogue.DeleteDefaultNote(NTS, 0));
  // One note set is left after the first deletion, at position 0, so there is nothing at position
  // 1 to delete.
  EXPECT_FALSE(catalogue.DeleteDefaultNote(NTS, 1));
  EXPECT_EQ(catalogue.FindDefaultNote(VSN, 0), QStringLiteral("KJV"));

  // Making a module the default also selects it and leaves the cursor on it, which
  // GetModuleSelected reads. After the clearing the cursor is set again before the flag is
  // checked.
  catalogue.SetModuleDefault(NTS, 1);
  EXPECT_EQ(catalogue.GetModuleDefault(NTS), 1);
  EXPECT_TRUE(catalogue.GetModuleSelected());
  catalogue.ClearAllSelectedModules();
  ASSERT_TRUE(catalogue.FindModuleType(NTS, 1));
  EXPECT_FALSE(catalogue.GetModuleSelected());
}

TEST_F(CatalogueTest, LastChangeDatesOfModuleFolders) {
  const QString folder = Folder(QStringLiteral("Compiled"));
  // Without Text.Dat the part before the comma, the date, is empty. A module marked as user
  // compiled shows ",User" even with 10 errors; otherwise the error count is shown.
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("Version.Dat"), "x"));
  EXPECT_EQ(TBibleCtl::GetModuleLastAccessDateForBinaryModulePath(folder, 12, false),
            QStringLiteral(",Errors=12"));
  EXPECT_EQ(TBibleCtl::GetModuleLastAccessDateForBinaryModulePath(folder, 10, true), QStringLiteral(",User"));
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("Text.Dat"), "x"));
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
  EXPECT_EQ(TBibleCtl::GetModuleLastAccessDateForBinaryModulePath(folder, 0, false), today);

  TBibleCtl catalogue;
  AddBible(catalogue);
  Add(catalogue, QStringLiteral("Set"), mcNotes, UDPath + QStringLiteral("Set"));
  // The date of a note set is that of its control file, v03000 in the folder named after the path
  // with "00" added. Until that exists the answer is empty.
  EXPECT_EQ(catalogue.GetModuleLastAccessDate(NTS, 0), QString());  // no control file yet
  QDir().mkpath(UDPath + QStringLiteral("Set00"));
  ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Set00/v03000"), "Title=x\r\n"));
  EXPECT_EQ(catalogue.GetModuleLastAccessDate(NTS, 0), today);
}

TEST_F(CatalogueTest, ModulesAreRegisteredFromTheirHeaders) {
  TDBControl header;
  header.SetModuleCode(mcBible);
  header.FVersionExt.moduleAbr = QStringLiteral("Web");
  header.FVersionExt.title = QStringLiteral("World English Bible");
  header.FVersionExt.author = QStringLiteral("User Generated Module");
  header.FVersionExt.fontName = QStringLiteral("Gentium");
  header.SetStdByte(VersionFormat::kLanguageCode, 2);
  header.SetStdInt(VersionFormat::kErrorCount, 12);
  header.SetStdInt(VersionFormat::kNoteIndex, 7);
  header.SetUnicodeTokens(true);
  header.SetUseModuleFont(true);
  // This folder lies below SDPath, so the path is stored with the shared prefix.
  const QString folder = Folder(QStringLiteral("Shared/Bible/Web"));
  // The module's date is taken from its files, so one written now makes it today.
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("Text.Dat"), "x"));

  TBibleCtl catalogue;
  ASSERT_TRUE(catalogue.AddModuleFromVersionData(header, folder));
  EXPECT_EQ(catalogue.GetModuleAbr(), QStringLiteral("Web"));
  EXPECT_EQ(StoredPath(catalogue, QStringLiteral("Web")), QStringLiteral("&sd\\Bible\\Web"));
  EXPECT_EQ(catalogue.GetModuleDBCode(), kDbCompiled);
  EXPECT_EQ(catalogue.GetModuleNoteType(), VSN);
  EXPECT_EQ(catalogue.GetModuleAssociatedBibleVersion(), QStringLiteral("Web"));  // a Bible names itself
  EXPECT_EQ(catalogue.GetModuleLanguageCode(), 2);
  EXPECT_EQ(catalogue.GetModuleNoteIndex(), 7);
  EXPECT_TRUE(catalogue.GetModuleUserCompiled());
  EXPECT_TRUE(catalogue.GetModuleUnicode());
  EXPECT_TRUE(catalogue.GetModuleUseSpecialFont());
  EXPECT_TRUE(catalogue.GetModuleExtension());
  EXPECT_EQ(catalogue.GetModuleFontName(), QStringLiteral("Gentium"));
  EXPECT_EQ(catalogue.GetModuleDate(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
  EXPECT_TRUE(
      capture.LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("AddVND Entry: && Bible Web ")));

  // A second registration updates the one entry.
  header.FVersionExt.title = QStringLiteral("WEB");
  ASSERT_TRUE(catalogue.AddModuleFromVersionData(header, folder));
  EXPECT_EQ(catalogue.EntryCount(), 1);
  EXPECT_EQ(catalogue.GetModuleTitle(), QStringLiteral("WEB"));

  // The refusal shows a message from the messages file, so that has to be loaded. The scope guard
  // unloads it even if a later ASSERT leaves the test.
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  const auto unload = qScopeGuard([] { FinalMsgs(); });
  // A header without a kind is refused with a box, and no entry is left behind for it.
  header.SetModuleCode(mcUndefined);
  header.FVersionExt.moduleAbr = QStringLiteral("Odd");
  EXPECT_FALSE(catalogue.AddModuleFromVersionData(header, folder));
  EXPECT_TRUE(capture.BoxTexts().join(QLatin1Char('|')).contains(QStringLiteral("Odd - 9")));
  EXPECT_EQ(catalogue.EntryCount(), 1);
}

TEST_F(CatalogueTest, NoteSetsAreRegisteredFromTheirControlRecord) {
  TNoteControl record;
  InitNotesCtl(record);
  record.ModuleAbr = QStringLiteral("Mine");
  record.ModuleCode = mcNotes;
  record.Radix = 4;
  record.Language = 2;
  record.FontStyle = fsBold;
  // The control file is written before the module is registered, because the entry's date and
  // later its language are read from it.
  ASSERT_TRUE(SaveNotesCtl(UDPath + QStringLiteral("Mine00/v03000"), record));

  TBibleCtl catalogue;
  AddBible(catalogue);
  ASSERT_TRUE(catalogue.AddModuleFromNoteControlData(record, UDPath + QStringLiteral("Mine")));
  EXPECT_EQ(catalogue.GetModuleTitle(), QStringLiteral("Mine"));  // no title of its own
  EXPECT_EQ(catalogue.GetModuleDBCode(), kDbText);
  EXPECT_EQ(catalogue.GetModuleRadix(), 4);
  EXPECT_EQ(catalogue.GetModuleFontStyle(), fsBold);
  EXPECT_EQ(catalogue.GetModuleNoteControlFile(NTS), UDPath + QStringLiteral("Mine00/v03000"));
  EXPECT_EQ(catalogue.GetModuleDate(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
  EXPECT_TRUE(
      capture.LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("AddNCD Entry: && Notes Mine ")));

  // The language of a note set comes from its control file.
  BibleCtl = std::make_unique<TBibleCtl>();
  AddBible(*BibleCtl);
  ASSERT_TRUE(BibleCtl->AddModuleFromNoteControlData(record, UDPath + QStringLiteral("Mine")));
  EXPECT_EQ(GetLanguageAbr(NTS, 0), QStringLiteral("GER"));
  // There is no note set in column 4, and the answer falls back to English.
  EXPECT_EQ(GetLanguageAbr(NTS, 4), QStringLiteral("ENG"));

  // The note store finds the module through the catalogue, cursor kept.
  TBibleCtlNoteCatalogue notes;
  // The cursor is put on the Bible so that the check after the look-ups can tell whether they
  // moved it.
  BibleCtl->SetModuleHandle(0);
  const std::optional<TNoteModule> module = notes.FindModuleType(NTS, 0);
  ASSERT_TRUE(module);
  EXPECT_EQ(module->abbreviation, QStringLiteral("Mine"));
  EXPECT_EQ(module->path, UDPath + QStringLiteral("Mine"));
  // Both places derive from the module's path: "Mine" gives the folder "Mine00/" and the index
  // file "Mine.Map". The span of 1000 comes from radix 4.
  EXPECT_EQ(module->noteControlPath, UDPath + QStringLiteral("Mine00/"));
  EXPECT_EQ(module->indexPath, UDPath + QStringLiteral("Mine.Map"));
  EXPECT_EQ(module->span, 1000);
  EXPECT_EQ(notes.FindModule(QStringLiteral("kjv"))->noteType, VSN);
  EXPECT_FALSE(notes.FindModule(QStringLiteral("None")));
  EXPECT_EQ(BibleCtl->GetModuleHandle(), 0);
  FinalBibleCtl();
  // The store asks the global catalogue at each call, so once that has gone it answers nothing
  // instead of using an old one.
  EXPECT_FALSE(notes.FindModuleType(NTS, 0));
}

TEST_F(CatalogueTest, AlternateTitlesAndTheSummaryInTheLog) {
  const TOpt saved = Opt;
  // The language is the extension of the file that is read, here AltTitle.Ger.
  Opt.language = QStringLiteral("Ger");
  // A title may stand in quotation marks, which are taken off, or follow the abbreviation plainly.
  // KJV appears twice to show which line counts.
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("AltTitle.Ger"),
                                    "KJV \"König Jakob\"\r\nKJV Zweite\r\nMine Meine\r\n"));
  BibleCtl = std::make_unique<TBibleCtl>();
  AddBible(*BibleCtl);
  Add(*BibleCtl, QStringLiteral("Mine"), mcNotes, UDPath + QStringLiteral("Mine"));
  BibleCtl->SetAlternateTitles();
  // The titles are already in the catalogue, so the options can be put back before the checks.
  Opt = saved;
  EXPECT_EQ(BibleCtl->Title(VSN, 0), QStringLiteral("KJV - König Jakob"));  // the first line only
  EXPECT_EQ(BibleCtl->Title(NTS, 0), QStringLiteral("Mine - Meine"));
  EXPECT_EQ(BibleCtl->GetModuleHandle(), kNoModuleHandle);

  BibleWinLog(QStringLiteral("Catalogue:"));
  const QStringList log = capture.LogLines();
  const qsizetype heading = log.indexOf(QStringLiteral("Catalogue:"));
  ASSERT_GE(heading, 0);
  // The log holds the heading and one summary line for each of the two entries, and nothing after
  // them: heading + 1 + 2.
  ASSERT_EQ(log.size(), heading + 3);
  EXPECT_TRUE(log[heading + 1].startsWith(QStringLiteral("&& Bible KJV "))) << log[heading + 1].toStdString();
  FinalBibleCtl();
}
