// What the Restore Backups dialog does without the dialog: the archives it
// lists for a folder, and the steps around restoring one (note sets and
// their control file, the diary, the spelling folders).
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "install/ArcRestore.h"
#include "install/ArcWriter.h"
#include "install/Backup.h"
#include "install/Restore.h"
#include "modules/BibleCtl.h"
#include "modules/NoteMapFormat.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::ReadAll;
using TFiles = std::map<QString, QByteArray>;

// Makes missing parent folders first, so tests can name a file in a folder that does not exist
// yet. Existing contents are replaced.
void Put(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  ASSERT_TRUE(TestSupport::WriteAll(path, bytes)) << path.toStdString();
}

TEST(RestorableArchives, FirstVolumesOnlyWithoutTheInstallationsOwnOrObsoleteOnes) {
  QTemporaryDir dir;
  ErrorCapture errors;
  // The messages have to be loaded before the calls that report something, and FinalMsgs at the
  // end releases them again.
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  const QString folder = dir.path() + QStringLiteral("/Backups/");
  QDir().mkpath(folder);
  for (const char* name :
       {"KJV.801", "Web.101", "Web.102", "Web.803", "&Setup.801", "install.801", "Common.801", "LangEng.801",
        "Topics.801", "greek2.101", "Notes.txt", ".hidden.801"}) {
    ASSERT_TRUE(TestSupport::WriteAll(folder + QLatin1String(name), "x"));
  }
  // Web.102 and Web.803 are left out as later volumes, and Notes.txt is no archive. The order
  // tells case apart, so "greek2" comes after "Web".
  const QStringList everyone = {QStringLiteral("KJV.801"), QStringLiteral("Topics.801"),
                                QStringLiteral("Web.101"), QStringLiteral("greek2.101")};
  EXPECT_EQ(RestorableArchives(folder, false), everyone);
  EXPECT_EQ(RestorableArchives(folder, true).size(), everyone.size() + 3);

  // A medium with the current topics module: the older topic and lexicon
  // archives are reported and left out.
  const QString savedMedium = CDPath;
  // CDPath is shared by the whole program, so the old value is put back at the end. The file
  // written below it is what marks the medium as holding the current topics module.
  CDPath = dir.path() + QStringLiteral("/Medium/");
  QDir().mkpath(CDPath + QStringLiteral("bible/tpceng"));
  ASSERT_TRUE(TestSupport::WriteAll(CDPath + QStringLiteral("bible/tpceng/Text.Dat"), "x"));
  EXPECT_EQ(RestorableArchives(folder, false),
            (QStringList{QStringLiteral("KJV.801"), QStringLiteral("Web.101")}));
  // One box each for Topics.801 and greek2.101. The two listings made before the medium was set up
  // showed none.
  EXPECT_EQ(errors.boxes.shown.size(), 2u);
  CDPath = savedMedium;
  FinalMsgs();
}

// Program, shared and user data folders apart, an empty catalogue.
class RestoreSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown puts the paths back by position, so the order here and the indices there have to be
    // changed together.
    saved_ = {HDPath, SDPath, UDPath};
    HDPath = Path(QStringLiteral("Program/"));
    SDPath = Path(QStringLiteral("Shared/"));
    UDPath = Path(QStringLiteral("User/"));
    for (const QString& folder : {HDPath, SDPath, UDPath, Backups()}) QDir().mkpath(folder);
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    // A new, empty catalogue for each test, so modules that one test restores are not found by the
    // next.
    BibleCtl = std::make_unique<TBibleCtl>();
  }
  void TearDown() override {
    BibleCtl.reset();
    FinalMsgs();
    HDPath = saved_[0];
    SDPath = saved_[1];
    UDPath = saved_[2];
  }
  QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
  QString Backups() const { return Path(QStringLiteral("Backups/")); }

  // Archives `files` (in this order) as `base` into the backups folder; the
  // first volume.
  QString Archive(const QString& base, const std::vector<std::pair<QString, QByteArray>>& files,
                  uint8_t noteType) {
    const QString source = Path(QStringLiteral("source/"));
    // Clears what an earlier call left behind, so the folder holds only the files of this archive.
    QDir(source).removeRecursively();
    TArcWriter writer(Backups(), base, base + QStringLiteral(" - archived"));
    // Begin comes before the first Add, and the volumes are asked for only after End has completed
    // the archive.
    writer.Begin();
    for (const auto& [name, content] : files) {
      Put(source + name, content);
      EXPECT_TRUE(writer.Add(source + name, noteType, noteType == VSN ? 0 : 50));
    }
    EXPECT_TRUE(writer.End());
    // value(0) gives an empty string when no volume was written, where indexing an empty list
    // would be an error.
    return writer.Volumes().value(0);
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  QStringList saved_;
};

TEST_F(RestoreSteps, AnOlderNotesControlFileIsSavedAgainAsALineFile) {
  // In the first case the line ends change from LF to CRLF. The second shows the exception: a
  // control file that starts with a number is left exactly as it was stored.
  const struct {
    QByteArray stored;
    QByteArray restored;
  } cases[] = {
      {"ModuleAbr=Lex\nTitle=Lexicon\n", "ModuleAbr=Lex\r\nTitle=Lexicon\r\n"},
      // A file that begins with a number is kept byte for byte.
      {"12345\nTitle=Lexicon\n", "12345\nTitle=Lexicon\n"},
  };
  // Both rounds use the same archive name and the same note folder, so the second also restores
  // over the files of the first.
  for (const auto& c : cases) {
    const QString first =
        Archive(QStringLiteral("Lex"),
                {{QStringLiteral("g03000"), c.stored}, {QStringLiteral("g03001"), "a\nb\n"}}, GRK);
    TRestoreOptions options;
    options.notePath = Path(QStringLiteral("Notes/"));
    ASSERT_TRUE(RestoreArchive(first, options).ok);
    EXPECT_EQ(ReadAll(options.notePath + QStringLiteral("Lex00/g03000")), c.restored);
    // Only the control file: the notes stay as they were stored.
    EXPECT_EQ(ReadAll(options.notePath + QStringLiteral("Lex03/g03001")), QByteArray("a\nb\n"));
  }
}

TEST_F(RestoreSteps, ARestoredNoteSetMovesIntoTheUserFolderAndADictionaryBecomesTheDefault) {
  {
    // Known to the catalogue in the program folder.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->AddModuleWithNoteType(QStringLiteral("Easton"), TPC));
    // The module starts out registered in the program folder, so the path checked at the end can
    // only come from the restore.
    BibleCtl->SetModulePath(HDPath + QStringLiteral("Easton"));
  }
  // A negative value means that no default dictionary is set. Checked first, because the test is
  // about the restore choosing one.
  ASSERT_LT(BibleCtl->DefaultDictionary(), 0);
  const QString first =
      Archive(QStringLiteral("Easton"),
              {{QStringLiteral("t03000"),
                "ModuleAbr=Easton\nTitle=Easton's\nNoteType=ntTPC\nModuleCode=Dictionary\n"},
               {QStringLiteral("t00001"), "Aaron"}},
              TPC);
  // No note path is given in the options, so the restore picks the folder itself: the notes land
  // below UDPath and nothing is written to the program folder.
  ASSERT_TRUE(RestoreModuleArchive(first, {}));
  EXPECT_EQ(ReadAll(UDPath + QStringLiteral("Easton00/t00001")), QByteArray("Aaron"));
  EXPECT_FALSE(QDir(HDPath + QStringLiteral("Easton00")).exists());
  ScopedCatalogueCursor cursor(BibleCtl.get());
  ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Easton")));
  // Compared as absolute paths so that a difference in spelling does not matter. The module path
  // is only the stem "Easton"; the notes lie in folders such as Easton00 beside it.
  EXPECT_EQ(QFileInfo(BibleCtl->GetModulePath()).absoluteFilePath(),
            QFileInfo(UDPath + QStringLiteral("Easton")).absoluteFilePath());
  EXPECT_EQ(BibleCtl->GetModuleCode(), mcDictionary);
  // The line ModuleCode=Dictionary in the restored control file makes the module a dictionary, and
  // as none was set before, it becomes the default.
  EXPECT_EQ(BibleCtl->DefaultDictionary(), BibleCtl->GetModuleNotePtr());
  EXPECT_TRUE(errors_.boxes.shown.empty());
}

// A reader's notes restored onto a user folder of their own (a new machine):
// the verse map that tells the windows which verses have notes is made again
// from the notes restored, so that every restored note is found.
TEST_F(RestoreSteps, RestoredVerseNotesAreMarkedInTheirNoteMap) {
  // The same number opens the note's own text below as "07959", and that is how the restored note
  // and its mark in the map belong together.
  constexpr int32_t kGenesis1v2 = 7959;  // its verse note number
  const QString first = Archive(
      QStringLiteral("Notes"),
      {{QStringLiteral("v03000"),
        "ModuleAbr=Notes\nTitle=Notes\nNoteType=ntNTS\nModuleCode=Notes\nRadix=50\n"},
       {QStringLiteral("v07950"), "07959-Ge1.2 <2026/12/16 10:07>\n My own note on the second verse.\n"}},
      NTS);
  // A map of zero bytes marks no verse, so a bit found set afterwards must come from the restore.
  Put(UDPath + QStringLiteral("Notes.Map"), QByteArray(NoteMapFormat::kRebuiltMapBytes, '\0'));
  ASSERT_TRUE(RestoreModuleArchive(first, {}));
  ASSERT_TRUE(QFile::exists(UDPath + QStringLiteral("Notes06/v07950")));
  const QByteArray map = ReadAll(UDPath + QStringLiteral("Notes.Map"));
  // The length is checked with ASSERT because the next step indexes into the map.
  ASSERT_GE(map.size(), NoteMapFormat::kPlainMapBytes);
  EXPECT_TRUE(static_cast<uint8_t>(map[NoteMapFormat::NoteBitByte(kGenesis1v2)]) &
              NoteMapFormat::NoteBitMask(kGenesis1v2))
      << "the restored note is not in the note map";
  EXPECT_TRUE(errors_.boxes.shown.empty());
}

TEST_F(RestoreSteps, TheDiaryIsNotRestoredOverAnInstalledOne) {
  const QString first =
      Archive(QStringLiteral("QT_Diary"), {{QStringLiteral("Text.Dat"), "last year's diary"}}, VSN);
  // The installed diary consists of a map in the user folder and its text in the shared folder.
  // The restore then returns false and leaves the text alone, without showing a box, so the caller
  // learns of the refusal only from the result.
  Put(UDPath + QStringLiteral("QT_Diary.Map"), "map");
  Put(SDPath + QStringLiteral("QT_Diary/Text.Dat"), "today's diary");
  EXPECT_FALSE(RestoreModuleArchive(first, {}));
  EXPECT_EQ(ReadAll(SDPath + QStringLiteral("QT_Diary/Text.Dat")), QByteArray("today's diary"));
  EXPECT_TRUE(errors_.boxes.shown.empty());
}

TEST_F(RestoreSteps, TheSpellingFoldersAreBackedUpWithoutSoundCodesAndRestoredInPlace) {
  // The first word of an entry names the folder, and the rest is the description shown with it.
  const QStringList entries = {QStringLiteral("SpellSys System spelling dictionary"),
                               QStringLiteral("SpellUsr User spelling dictionary")};
  Put(SDPath + QStringLiteral("SpellSys/Greek.Dct"), "logos\r\n");
  // A Greek dictionary alone is not enough for either entry to be offered.
  EXPECT_TRUE(BackupSelectModules(false, false, entries).isEmpty());
  Put(SDPath + QStringLiteral("SpellSys/English.Dct"), "word\r\n");
  // English.Dct in the system folder brings in both entries, even though the test has not yet
  // written anything to the user's spelling folder.
  EXPECT_EQ(BackupSelectModules(false, false, entries), entries);

  const QString user = UDPath + QStringLiteral("SpellUsr/");
  Put(user + QStringLiteral("Mine.Dct"), "aaron\r\n");
  // Holds the sound codes worked out for Mine.Dct. The backup leaves it out, as the listing after
  // the restore shows.
  Put(user + QStringLiteral("Mine.Ctl"), "A650 aaron\r\n");
  TBackupRun run;
  run.item = entries[1];
  run.targetFolder = Backups();
  QStringList volumes;
  ASSERT_TRUE(RunBackup(run, &volumes));
  // ASSERT, because volumes[0] is used below.
  ASSERT_EQ(volumes.size(), 1);

  Put(user + QStringLiteral("Mine.Dct"), "changed\r\n");
  Put(user + QStringLiteral("Other.Ctl"), "stale");
  ASSERT_TRUE(RestoreModuleArchive(volumes[0], {}));
  EXPECT_EQ(ReadAll(user + QStringLiteral("Mine.Dct")), QByteArray("aaron\r\n"));
  // Mine.Ctl and Other.Ctl were both in the folder before the restore and are gone now. Old sound
  // codes would not fit the dictionary brought back, so the restore removes them as well as
  // replacing the word list.
  EXPECT_EQ(QDir(user).entryList(QDir::Files), QStringList{QStringLiteral("Mine.Dct")});
  // A spelling folder is no module.
  ScopedCatalogueCursor cursor(BibleCtl.get());
  EXPECT_FALSE(BibleCtl->FindModule(QStringLiteral("SpellUsr")));
}

TEST_F(RestoreSteps, ABookkeepingClientIsBackedUpAndRestoredIntoItsFolder) {
  const QString client = UDPath + QStringLiteral("Smith.acc/");
  Put(client + QStringLiteral("Books.Ttl"), "t1 Smith Holdings\r\nopt 12\r\n");
  Put(client + QStringLiteral("Books09.Jun"), "090601 e12a 50 101 Paper\r\n");
  const QStringList items = BackupSelectModules(false, false);
  // The item is put together from "$", the folder name without ".acc", and the title on the "t1"
  // line of Books.Ttl. The catalogue is empty, so the client is the only thing offered.
  ASSERT_EQ(items, QStringList{QStringLiteral("$Smith - Smith Holdings")});
  TBackupRun run;
  run.item = items[0];
  run.targetFolder = Backups();
  QStringList volumes;
  ASSERT_TRUE(RunBackup(run, &volumes));
  // The archive takes the client's bare name, without the "$" or the title.
  ASSERT_EQ(QFileInfo(volumes.value(0)).fileName(), QStringLiteral("Smith.801"));

  // With the folder gone, the file read below can only come from the archive.
  ASSERT_TRUE(QDir(client).removeRecursively());
  ASSERT_TRUE(RestoreModuleArchive(volumes[0], {}));
  EXPECT_EQ(ReadAll(client + QStringLiteral("Books09.Jun")), QByteArray("090601 e12a 50 101 Paper\r\n"));
  // The client goes back to its .acc folder in the user's data. It is not unpacked into the shared
  // folder as a module would be, and the catalogue does not list it.
  EXPECT_FALSE(QDir(SDPath + QStringLiteral("Smith")).exists());
  ScopedCatalogueCursor cursor(BibleCtl.get());
  EXPECT_FALSE(BibleCtl->FindModule(QStringLiteral("Smith")));
}

}  // namespace
