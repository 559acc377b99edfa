// The start-up unit's own decisions: pending deletions, note sets, the
// message file's revision, queued archives, the module scan and the move of
// text modules into the user folder.
#include "shell/Startup.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <algorithm>

#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "install/ArcInstall.h"
#include "install/ArcWriter.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/NotesCtl.h"
#include "shell/Configur.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MessageFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// The folder is made first, so a test can name a file in a folder that does not exist yet. The
// default "x" is for files of which only the existence matters. A failing ASSERT_TRUE returns from
// this helper alone and the calling test runs on; the helper has to stay void for that macro to
// compile.
void Write(const QString& path, const QByteArray& bytes = "x") {
  QDir().mkpath(QFileInfo(path).absolutePath());
  ASSERT_TRUE(TestSupport::WriteAll(path, bytes));
}

// BldMsg takes its orders from Setup.Del in the user folder, one path to a line with CRLF between
// them. The four lines cover a plain file, a wildcard, an absolute path elsewhere, and a path that
// begins with the user folder but climbs out of it through "..". A check of the path's beginning
// alone would let the last one pass.
TEST(Startup, PendingDeletionsStayInsideTheProgramFolders) {
  UserFolderFixture folders;
  const QString outside = folders.Root() + QStringLiteral("Elsewhere/keep.txt");
  Write(UDPath + QStringLiteral("old.dat"));
  Write(HDPath + QStringLiteral("a.tmp"));
  Write(HDPath + QStringLiteral("b.tmp"));
  Write(outside);
  // This file is in none of the lines of Setup.Del, yet it has to be gone afterwards: BldMsg
  // removes it of its own accord.
  Write(HDPath + QStringLiteral("Desktop_.901"));
  Write(UDPath + QStringLiteral("Setup.Del"),
        (UDPath + QStringLiteral("old.dat\r\n") + HDPath + QStringLiteral("*.tmp\r\n") + outside +
         QStringLiteral("\r\n") + UDPath + QStringLiteral("../Elsewhere/keep.txt\r\n"))
            .toUtf8());
  BldMsg();
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("old.dat")));
  EXPECT_FALSE(QFile::exists(HDPath + QStringLiteral("a.tmp")));
  EXPECT_FALSE(QFile::exists(HDPath + QStringLiteral("b.tmp")));
  EXPECT_FALSE(QFile::exists(HDPath + QStringLiteral("Desktop_.901")));
  EXPECT_TRUE(QFile::exists(outside)) << "a path outside the program's folders is never deleted";
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Setup.Del"))) << "every line was dealt with";
  // Two refusals are logged, one for the absolute path and one for the path with "..". Refused
  // lines count as handled too, which is why Setup.Del itself is gone.
  EXPECT_EQ(folders.errors.LogLines()
                .filter(QStringLiteral("BldMsg: Deletion outside the program folders refused"))
                .size(),
            2);
}

// Covers both sides of BldNote: without a map it creates one and clears away the empty group
// folder, and with a map present it leaves the file's bytes alone.
TEST(Startup, AnEmptyNoteSetIsAZeroMapWithItsRadix) {
  UserFolderFixture folders;
  QDir().mkpath(UDPath + QStringLiteral("Study03"));
  BldNote(QStringLiteral("Study"), 80, UDPath);
  const QByteArray map = TestSupport::ReadAll(UDPath + QStringLiteral("Study.Map"));
  // The map is 3888 zero bytes followed by a four-byte radix, 3892 in all. Other tests here write
  // maps of that same length.
  ASSERT_EQ(map.size(), 3892);
  EXPECT_EQ(map.left(3888), QByteArray(3888, '\0'));
  // The radix is stored low byte first: 80 is 0x50, so the bytes are 50 00 00 00. The length 4
  // must be given, because a plain C string would end at the first zero byte.
  EXPECT_EQ(map.mid(3888), QByteArray("\x50\0\0\0", 4));
  EXPECT_FALSE(QDir(UDPath + QStringLiteral("Study03")).exists()) << "the empty group folder goes";
  Write(UDPath + QStringLiteral("Study.Map"), "kept");
  // The second call passes another radix, 50, so a rewritten map would show at once. An existing
  // map may hold the reader's notes index and must survive a repeated call.
  BldNote(QStringLiteral("Study"), 50, UDPath);
  EXPECT_EQ(TestSupport::ReadAll(UDPath + QStringLiteral("Study.Map")), QByteArray("kept"));
}

TEST(Startup, AMessageFileOfAnotherRevisionStopsTheStart) {
  UserFolderFixture folders;
  TestSupport::MessageFixture messages;
  // Entry 1 of the control section is the line Loadmsgs compares with the revision it requires.
  // Only this entry is altered, so the refusal below can have no other cause in the file.
  messages.sections[kControl][1] = QStringLiteral("Revision 4.27");
  ASSERT_TRUE(messages.Write(HDPath + QStringLiteral("Messages.Eng")));
  // What a loaded message file sets stays with this test.
  const auto restore = qScopeGuard([savedMaps = MapsModuleAbbreviation, savedHelp = WebHelpBaseAddress] {
    MapsModuleAbbreviation = savedMaps;
    WebHelpBaseAddress = savedHelp;
  });
  // The language is also the suffix of the message file, so "Eng" leads Loadmsgs to the
  // Messages.Eng written above.
  Opt.language = QStringLiteral("Eng");
  EXPECT_FALSE(Loadmsgs());
  ASSERT_FALSE(folders.errors.boxes.shown.empty());
  EXPECT_EQ(folders.errors.boxes.shown.back().text,
            QStringLiteral("Wrong Revision of Message File, Requires 4.28"));
  // The box text names the revision required and its caption the one found, so both 4.28 and 4.27
  // reach the reader.
  EXPECT_EQ(folders.errors.boxes.shown.back().caption, QStringLiteral("Initialisation <Revision 4.27>"));
  // The same fixture with nothing but the revision corrected now loads, which shows that the
  // earlier refusal came from the revision check and that a failed load does not prevent a later
  // one.
  messages.sections[kControl][1] = QStringLiteral("Revision 4.28");
  ASSERT_TRUE(messages.Write(HDPath + QStringLiteral("Messages.Eng")));
  EXPECT_TRUE(Loadmsgs());
  EXPECT_EQ(MapsModuleAbbreviation, QStringLiteral("Maps"));
  FinalMsgs();
}

// Without any message file the start says which file it looked for, once.
TEST(Startup, AMissingMessageFileIsNamedOnce) {
  UserFolderFixture folders;
  // The result is not checked, since it makes no difference whether there was a file to remove.
  QFile::remove(HDPath + QStringLiteral("Messages.Eng"));
  // The flag belongs to the start-up window, which outlives this test. It is cleared beforehand so
  // that the later check proves PStartUp set it, and cleared again at the end so that other tests
  // do not find an aborted start.
  StartupWindow().FStartupAborted = false;
  EXPECT_EQ(PStartUp(), kStartupFailed);
  ASSERT_EQ(folders.errors.boxes.shown.size(), 1u);
  EXPECT_TRUE(folders.errors.boxes.shown[0].text.contains(HDPath + QStringLiteral("Messages.Eng")));
  EXPECT_TRUE(StartupWindow().FStartupAborted) << "the general failure box is not shown as well";
  StartupWindow().FStartupAborted = false;
}

// ---- Queued archives ----------------------------------------------------------

class AutoLoadTest : public ::testing::Test {
 protected:
  // The catalogue is a global, made anew for each test. GoogleTest constructs the fixture object
  // before it calls SetUp, so folders_ is ready and its root can be used here.
  void SetUp() override {
    BibleCtl = std::make_unique<TBibleCtl>();
    archives_ = folders_.Root() + QStringLiteral("Download/");
  }
  void TearDown() override {
    // The installer and the registration hook are global and outlive the test. One test installs a
    // lambda that holds its own local variables by reference, so leaving it in place would give a
    // later test dangling references. The catalogue goes while folders_ still exists, because
    // members are destroyed only after TearDown.
    SetArchiveInstaller(nullptr);
    InstallServices().registerInstalledArchive = nullptr;
    BibleCtl.reset();
  }
  QString ListFile() const { return UDPath + QStringLiteral("AutoLoad.Lst"); }
  // The archive reader installs and registers, as at the program's start.
  static void InstallTheArchiveReader() {
    SetArchiveInstaller(InstallModuleArchive);
    InstallServices().registerInstalledArchive = RegisterInstalledArchive;
  }
  // The abbreviations the catalogue on disk lists.
  QStringList SavedAbbreviations() const {
    const QStringList lines = QString::fromUtf8(TestSupport::ReadAll(UDPath + QStringLiteral("Bible.Ext")))
                                  .split(QStringLiteral("\r\n"));
    QStringList names;
    // Each module takes nine lines in the catalogue file with its abbreviation first, so the names
    // stand at 0, 9, 18 and so on. If the file ends with a line break, the last piece of the split
    // is empty and may add an empty name, which does no harm to the contains checks made on this
    // list. A change in the number of lines per module must be followed here.
    for (qsizetype i = 0; i < lines.size(); i += 9) names << lines[i];
    return names;
  }

  UserFolderFixture folders_;
  QString archives_;
};

// With no installer set, an entry can neither succeed nor be refused. The count is 0 and the list
// stays on disk, so the queue is still there once an installer exists.
TEST_F(AutoLoadTest, WithoutAnInstallerTheQueueStays) {
  Write(ListFile(), (archives_ + QStringLiteral("Alpha.801\r\n")).toUtf8());
  EXPECT_EQ(AutoLoadModule(false), 0);
  EXPECT_TRUE(QFile::exists(ListFile()));
}

// One queue runs through every outcome: Alpha and Gamma install, Beta is refused and Delta cannot
// be written. Gamma comes last on purpose, to show that neither kind of failure stops the entries
// after it.
TEST_F(AutoLoadTest, ModulesAreSwappedInOnlyWhenTheirArchiveRestoredAndOnlyItsVolumesGo) {
  Write(archives_ + QStringLiteral("Alpha.801"));
  Write(archives_ + QStringLiteral("Delta.801"));
  Write(SDPath + QStringLiteral("Delta/Text.Dat"), "the installed module");
  // It shares the archive's base name but is no volume of it, so clearing up by base name alone
  // would delete the user's file.
  Write(archives_ + QStringLiteral("Alpha.txt"), "the user's own file");
  Write(archives_ + QStringLiteral("Beta.101"));
  // Only Beta.101 is in the queue. Beta.802 belongs to the same set through its base name and has
  // to be set aside together with it.
  Write(archives_ + QStringLiteral("Beta.802"));
  Write(archives_ + QStringLiteral("Gamma.801"));
  Write(SDPath + QStringLiteral("Beta/Text.Dat"), "the installed module");
  // The list ends with a line that names no archive file. It must neither count as an installation
  // nor remain in the list when the queue is written back.
  Write(ListFile(), (archives_ + QStringLiteral("Alpha.801\r\n") + archives_ +
                     QStringLiteral("Beta.101\r\n") + archives_ + QStringLiteral("Delta.801\r\n") +
                     archives_ + QStringLiteral("Gamma.801\r\nSetup 2.0\r\n"))
                        .toUtf8());
  QStringList installedInto;
  // Stands in for the archive reader and picks the result by the archive's name. Both failing
  // branches write "half" first, as an interrupted restore would, so the checks below would notice
  // if the installer were given the module's own folder or if the partial copy were swapped in.
  SetArchiveInstaller([&](const QString& archive, const QString& folder) {
    installedInto << folder;
    if (archive.contains(QLatin1String("Beta"))) {
      Write(folder + QStringLiteral("Text.Dat"), "half");
      return TArchiveInstall::Refused;
    }
    if (archive.contains(QLatin1String("Delta"))) {
      Write(folder + QStringLiteral("Text.Dat"), "half");
      return TArchiveInstall::NotWritten;
    }
    Write(folder + QStringLiteral("Text.Dat"), "restored");
    return TArchiveInstall::Installed;
  });
  // Only finished installations count: Alpha and Gamma give 2, while Beta and Delta add nothing.
  EXPECT_EQ(AutoLoadModule(false), 2);
  // Alpha: restored beside its place, then swapped in; its one volume went.
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Alpha/Text.Dat")), QByteArray("restored"));
  // The first folder handed to the installer is Alpha's. It must lie outside the module's final
  // folder, since restoring straight into place would spoil an installed module whenever the
  // restore fails.
  EXPECT_FALSE(installedInto.first().startsWith(SDPath + QStringLiteral("Alpha/")));
  EXPECT_FALSE(QFile::exists(archives_ + QStringLiteral("Alpha.801")));
  EXPECT_TRUE(QFile::exists(archives_ + QStringLiteral("Alpha.txt")));
  // Beta failed: the installed module stays; its volumes are set aside, so
  // that no later start tries them again, and the reader is told once.
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Beta/Text.Dat")),
            QByteArray("the installed module"));
  const QString aside = UDPath + QStringLiteral("Refused Archives/");
  EXPECT_TRUE(QFile::exists(aside + QStringLiteral("Beta.101")));
  EXPECT_TRUE(QFile::exists(aside + QStringLiteral("Beta.802")));
  EXPECT_FALSE(QFile::exists(archives_ + QStringLiteral("Beta.101")));
  // The working folder beside the module, with its half-written text, is removed after a refusal
  // as well.
  EXPECT_FALSE(QDir(SDPath + QStringLiteral("Beta.$new")).exists());
  // Delta is sound but the disk would not take it: the installed module
  // stays, and the archive stays where it is, queued for the next start.
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Delta/Text.Dat")),
            QByteArray("the installed module"));
  EXPECT_TRUE(QFile::exists(archives_ + QStringLiteral("Delta.801")));
  EXPECT_FALSE(QFile::exists(aside + QStringLiteral("Delta.801")));
  EXPECT_FALSE(QDir(SDPath + QStringLiteral("Delta.$new")).exists());
  // The list is rewritten with what still has to be tried, here Delta alone. trimmed() drops the
  // closing line break before the comparison.
  EXPECT_EQ(TestSupport::ReadAll(ListFile()).trimmed(), (archives_ + QStringLiteral("Delta.801")).toUtf8());
  // The rest of the queue went on.
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Gamma/Text.Dat")), QByteArray("restored"));
  const auto& shown = folders_.errors.boxes.shown;
  // Counts boxes and not merely their presence: the refusal must be told exactly once, and the
  // text must say where the volumes went, so that the reader can find them again.
  EXPECT_EQ(
      std::count_if(shown.begin(), shown.end(),
                    [&](const Platform::BoxRequest& box) {
                      return box.text.contains(archives_ + QStringLiteral("Beta.101 (moved to ") + aside);
                    }),
      1);
  // A disk that refuses the write has a message of its own, because here the archive stays in
  // place and is tried again.
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                          [&](const Platform::BoxRequest& box) {
                            return box.text.contains(QStringLiteral("the disk would not take")) &&
                                   box.text.contains(archives_ + QStringLiteral("Delta.801"));
                          }),
            1);
}

// A Bible's archive that holds no module header, and one that is no archive
// at all, install nothing and are not announced as added; they are told
// once and set aside, and the next start is silent about them.
TEST_F(AutoLoadTest, ArchivesThatInstallNoModuleAreToldOnceAndSetAside) {
  Write(folders_.Root() + QStringLiteral("Source/Text.Dat"), "text without its header");
  // The writer puts Craft.801 straight into the user folder. No AutoLoad.Lst is written in this
  // test, so AutoLoadModule has to find both archives there by itself.
  TArcWriter writer(UDPath, QStringLiteral("Craft"), QStringLiteral("Craft - no module"));
  writer.Begin();
  ASSERT_TRUE(writer.Add(folders_.Root() + QStringLiteral("Source/Text.Dat"), VSN));
  ASSERT_TRUE(writer.End());
  Write(UDPath + QStringLiteral("Broken.801"), "not an archive at all");
  InstallTheArchiveReader();
  EXPECT_EQ(AutoLoadModule(false), 0);
  EXPECT_FALSE(QDir(SDPath + QStringLiteral("Craft")).exists());
  EXPECT_FALSE(SavedAbbreviations().contains(QStringLiteral("Craft")));
  const QString aside = UDPath + QStringLiteral("Refused Archives/");
  // Both failures share a single box, so its one text is searched for both paths below.
  ASSERT_EQ(folders_.errors.boxes.shown.size(), 1u);
  const QString told = folders_.errors.boxes.shown[0].text;
  EXPECT_FALSE(told.contains(QStringLiteral("were added"))) << told.toStdString();
  EXPECT_TRUE(told.contains(UDPath + QStringLiteral("Craft.801"))) << told.toStdString();
  EXPECT_TRUE(told.contains(UDPath + QStringLiteral("Broken.801"))) << told.toStdString();
  EXPECT_TRUE(QFile::exists(aside + QStringLiteral("Craft.801")));
  EXPECT_TRUE(QFile::exists(aside + QStringLiteral("Broken.801")));
  // Emptied so that the second start is judged by its own boxes only. Both archives have left the
  // user folder by then, so there is nothing for it to find.
  folders_.errors.boxes.shown.clear();
  EXPECT_EQ(AutoLoadModule(false), 0);
  EXPECT_TRUE(folders_.errors.boxes.shown.empty()) << "a refused archive is not tried again";
}

TEST_F(AutoLoadTest, AnArchiveLeftInTheUserFolderIsQueuedAndInstalledByTheArchiveReader) {
  // A real archive, as the backup writes it, where a download left it.
  Write(folders_.Root() + QStringLiteral("Source/Text.Dat"), "the module's text");
  // Version.Dat is what makes this archive a module. The Craft archive in the test before has only
  // Text.Dat and is refused.
  Write(folders_.Root() + QStringLiteral("Source/Version.Dat"), "the module's header");
  TArcWriter writer(UDPath, QStringLiteral("Alpha"), QStringLiteral("Alpha - a module"));
  writer.Begin();
  ASSERT_TRUE(writer.Add(folders_.Root() + QStringLiteral("Source/Version.Dat"), VSN));
  ASSERT_TRUE(writer.Add(folders_.Root() + QStringLiteral("Source/Text.Dat"), VSN));
  ASSERT_TRUE(writer.End());
  InstallTheArchiveReader();
  EXPECT_EQ(AutoLoadModule(false), 1);
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Alpha/Text.Dat")), QByteArray("the module's text"));
  // After success both the archive and the queue file are gone, otherwise the next start would
  // install the same module again.
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Alpha.801")));
  EXPECT_FALSE(QFile::exists(ListFile()));
  // The catalogue lists it, on disk too, before anything else is saved.
  EXPECT_TRUE(SavedAbbreviations().contains(QStringLiteral("Alpha")))
      << SavedAbbreviations().join(' ').toStdString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Alpha")));
  EXPECT_EQ(BibleCtl->GetModuleNoteType(), VSN);
  // The stored path goes through UnMakePath so that it can be compared in the form without a
  // closing slash.
  EXPECT_EQ(UnMakePath(BibleCtl->GetModulePath()), SDPath + QStringLiteral("Alpha"));
}

// An archive named after the installed KJV but made from another module
// replaces KJV only when the reader says so; a backup of KJV itself and a
// medium's archive titled by its name go in without a question.
TEST_F(AutoLoadTest, AnArchiveMadeFromAnotherModuleReplacesAnInstalledOneOnlyWhenTheReaderAgrees) {
  Write(SDPath + QStringLiteral("KJV/Text.Dat"), "the installed KJV");
  {
    // The cursor lives only inside this block, so it is destroyed before AutoLoadModule works on
    // the same catalogue.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->AddModuleWithNoteType(QStringLiteral("KJV"), VSN));
  }
  Write(folders_.Root() + QStringLiteral("Source/Version.Dat"), "a header");
  Write(folders_.Root() + QStringLiteral("Source/Text.Dat"), "the archive's text");
  // The file is named KJV whatever the title says; the title alone tells which module the archive
  // was made from. "Nave - Nave's Topical Bible" names Nave and so disagrees with the file name,
  // while "KJV - King James Version" and plain "KJV" agree with it.
  const auto archive = [&](const QString& title) {
    TArcWriter writer(UDPath, QStringLiteral("KJV"), title);
    writer.Begin();
    ASSERT_TRUE(writer.Add(folders_.Root() + QStringLiteral("Source/Version.Dat"), VSN));
    ASSERT_TRUE(writer.Add(folders_.Root() + QStringLiteral("Source/Text.Dat"), VSN));
    ASSERT_TRUE(writer.End());
  };
  InstallTheArchiveReader();
  auto& boxes = folders_.errors.boxes;

  archive(QStringLiteral("Nave - Nave's Topical Bible"));
  // The boxes take their answers from this list, so it must be filled before the call that asks.
  boxes.answers = {Platform::kAnswerNo};
  EXPECT_EQ(AutoLoadModule(false), 0);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("KJV - ")) &&
              boxes.shown[0].text.contains(QStringLiteral("Nave's Topical Bible")))
      << boxes.shown[0].text.toStdString();
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("KJV/Text.Dat")), QByteArray("the installed KJV"));
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("Refused Archives/KJV.801"))) << "asked once, set aside";

  boxes.shown.clear();
  // The archive has to be written again, because the refusal moved the first one into the folder
  // for refused archives.
  archive(QStringLiteral("Nave - Nave's Topical Bible"));
  boxes.answers = {Platform::kAnswerYes};
  EXPECT_EQ(AutoLoadModule(false), 1);
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("KJV/Text.Dat")), QByteArray("the archive's text"));

  for (const QString& title : {QStringLiteral("KJV - King James Version"), QStringLiteral("KJV")}) {
    // The old text is put back in each round, otherwise the text left by the previous installation
    // would satisfy the check without any new one.
    Write(SDPath + QStringLiteral("KJV/Text.Dat"), "the installed KJV");
    boxes.shown.clear();
    archive(title);
    // The prepared answer is No on purpose: if a question were asked after all, the archive would
    // be refused and the count would be 0 instead of 1.
    boxes.answers = {Platform::kAnswerNo};
    EXPECT_EQ(AutoLoadModule(false), 1) << title.toStdString();
    EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("KJV/Text.Dat")),
              QByteArray("the archive's text"));
    // Other boxes may well appear, so only the word of the question is looked for and not an empty
    // list.
    for (const Platform::BoxRequest& box : boxes.shown)
      EXPECT_FALSE(box.text.contains(QStringLiteral("Replace"))) << box.text.toStdString();
  }
}

// Registered, a note set goes on into the user data folder, as a restored
// one does.
TEST_F(AutoLoadTest, ANoteSetArchiveLeavesOnlyItsNumberedFoldersInTheUserFolder) {
  Write(folders_.Root() + QStringLiteral("Source/g03000"), "control");
  Write(folders_.Root() + QStringLiteral("Source/g03001"), "note");
  TArcWriter writer(UDPath, QStringLiteral("Lexicon"), QStringLiteral("Lexicon - a lexicon"));
  writer.Begin();
  ASSERT_TRUE(writer.Add(folders_.Root() + QStringLiteral("Source/g03000"), GRK, 50));
  ASSERT_TRUE(writer.Add(folders_.Root() + QStringLiteral("Source/g03001"), GRK, 50));
  ASSERT_TRUE(writer.End());
  InstallTheArchiveReader();
  EXPECT_EQ(AutoLoadModule(false), 1);
  EXPECT_TRUE(SavedAbbreviations().contains(QStringLiteral("Lexicon")))
      << SavedAbbreviations().join(' ').toStdString();
  // Both files carry numbers from group 03 and so arrive in the folder Lexicon03, directly below
  // the user folder. The four checks after this one make sure that no second copy, unnumbered
  // folder or working folder stays behind in either place.
  EXPECT_EQ(TestSupport::ReadAll(UDPath + QStringLiteral("Lexicon03/g03001")), QByteArray("note"));
  EXPECT_FALSE(QDir(SDPath + QStringLiteral("Lexicon03")).exists());
  EXPECT_FALSE(QDir(SDPath + QStringLiteral("Lexicon")).exists());
  EXPECT_FALSE(QDir(UDPath + QStringLiteral("Lexicon")).exists());
  EXPECT_FALSE(QDir(SDPath + QStringLiteral("Lexicon.$new")).exists());
}

// ---- The module scan ------------------------------------------------------------------

TEST(StartupScan, NoteGroupFoldersBelongToTheirSetAndAMapGivesWayToAModuleFolder) {
  // Each row gives the entries before the call, the name to look for and the entries that must
  // remain. An entry starts with a marker digit, followed by the name as found on disk.
  const struct {
    QStringList entries;
    QString name;
    QStringList left;
  } cases[] = {
      {{QStringLiteral("1Study00"), QStringLiteral("1Study03"), QStringLiteral("1Study33"),
        QStringLiteral("2Study")},
       QStringLiteral("Study"),
       {QStringLiteral("1Study33"), QStringLiteral("2Study")}},
      // "???" takes the characters of the folder compared.
      {{QStringLiteral("1TSKabc00"), QStringLiteral("2TSK")},
       QStringLiteral("TSK???"),
       {QStringLiteral("2TSK")}},
  };
  for (const auto& c : cases) {
    // CheckDirectories strikes the matched entries out of the list it is given, so every row works
    // on copies and the table stays constant.
    QStringList entries = c.entries;
    QString name = c.name;
    EXPECT_TRUE(CheckDirectories(entries, name, 3, 30));
    EXPECT_EQ(entries, c.left) << c.name.toStdString();
  }
  // The name is compared without regard to case, so "1notes" answers to "Notes". The marker must
  // match as well: with "2Notes" alone, a search for marker 1 finds nothing.
  EXPECT_TRUE(
      CheckDBFiles({QStringLiteral("1notes"), QStringLiteral("2Notes")}, QStringLiteral("Notes"), u'1'));
  EXPECT_FALSE(CheckDBFiles({QStringLiteral("2Notes")}, QStringLiteral("Notes"), u'1'));
}

TEST(StartupScan, AFolderIsScannedIntoTheCatalogue) {
  UserFolderFixture folders;
  BibleCtl = std::make_unique<TBibleCtl>();
  const QString scanned = folders.Root() + QStringLiteral("Works");
  QDir().mkpath(scanned + QStringLiteral("/Empty"));
  QDir().mkpath(scanned + QStringLiteral("/Pictures"));
  // This file keeps Pictures from counting as empty. The scan therefore logs it as a foreign
  // folder and leaves it, whereas Empty is removed.
  Write(scanned + QStringLiteral("/Pictures/readme.txt"));
  Write(scanned + QStringLiteral("/Paragrap.Map"));
  // A note set in the text form: its map and its group folders 00 and 03.
  TNoteControl record;
  record.ModuleAbr = QStringLiteral("Diary");
  InitNotesCtl(record);
  record.Title = QStringLiteral("My Diary");
  // Nothing has made the folder Diary00 yet, so SaveNotesCtl has to create it. The title set just
  // before is the one the catalogue must show after the scan, which proves that the control file
  // was read and not only the folder name.
  ASSERT_TRUE(SaveNotesCtl(scanned + QStringLiteral("/Diary00/v03000"), record));
  Write(scanned + QStringLiteral("/Diary03/v03001"));
  Write(scanned + QStringLiteral("/Diary.Map"), QByteArray(3892, '\0'));
  QStringList scanList{scanned};
  GetDirectoryContents(scanList, true);
  EXPECT_FALSE(QDir(scanned + QStringLiteral("/Empty")).exists()) << "empty folders are removed";
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Diary")));
  EXPECT_EQ(BibleCtl->GetModuleTitle(), QStringLiteral("My Diary"));
  EXPECT_EQ(BibleCtl->GetModuleNoteType(), NTS);
  // FindActiveModule makes an entry current and the getters read from that entry, so the access is
  // ended only after the last of them.
  BibleCtl->EndAccess();
  const QStringList log = folders.errors.LogLines();
  EXPECT_EQ(log.filter(QStringLiteral("  Ignored: Non-Qel Dir: Pictures")).size(), 1);
  EXPECT_EQ(log.filter(QStringLiteral("  Dir: File-1 Dropped: Paragrap.Map")).size(), 1);
  EXPECT_EQ(log.last(), QStringLiteral("** End **"));
  BibleCtl.reset();
}

// A topics note set of more than 3000 notes has a group folder 03 whose
// first note file is named like a notes control file: it is the reader's
// notes, not a damaged control file, so the scan neither enters a nameless
// module for it nor shows a box about it.
TEST(StartupScan, ANoteFileNamedLikeAControlFileAddsNoNamelessModule) {
  UserFolderFixture folders;
  BibleCtl = std::make_unique<TBibleCtl>();
  const QString scanned = folders.Root() + QStringLiteral("Works");
  // There is no Topics00 folder, and so no control file anywhere for this set.
  QDir().mkpath(scanned + QStringLiteral("/Topics03"));
  QFile notes(scanned + QStringLiteral("/Topics03/t03000"));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("03000 LASHA\r\n \\$LASHA\\$\r\n");
  notes.close();
  QStringList scanList{scanned};
  GetDirectoryContents(scanList, true);
  // Goes through all entries of this note type by position, since a nameless entry could hardly be
  // searched for by name. The lookup with an empty name after the loop covers the other module
  // types too.
  for (int32_t p = 0; p < BibleCtl->ModuleTypeCount(NTS); ++p) {
    ASSERT_TRUE(BibleCtl->FindModuleType(NTS, p));
    EXPECT_FALSE(BibleCtl->GetModuleAbr().isEmpty()) << "entry " << p;
    BibleCtl->EndAccess();
  }
  EXPECT_FALSE(BibleCtl->FindModule(QString()));
  BibleCtl->EndAccess();
  EXPECT_EQ(folders.errors.LogLines()
                .filter(QStringLiteral("  Vsn: No Notes Control File. Unknown Directory Ignored Topics03"))
                .size(),
            1);
  EXPECT_TRUE(folders.errors.BoxTexts().isEmpty()) << folders.errors.BoxTexts().join(u'|').toStdString();
  BibleCtl.reset();
}

TEST(StartupScan, TheProgramMediumsChosenGroupFoldersAreScanned) {
  UserFolderFixture folders;
  TestSupport::MessageFixture messages;
  messages.sections[24] = MediumGroupFoldersMessage();
  ASSERT_TRUE(messages.Write(HDPath + QStringLiteral("Messages.Eng")));
  ASSERT_EQ(LoadMessages(HDPath + QStringLiteral("Messages.Eng")), lmLoaded);
  CDPath = folders.Root() + QStringLiteral("Medium/");
  Write(CDPath + QStringLiteral("BibleDut/Dagboek.Map"), QByteArray(3892, '\0'));
  Write(CDPath + QStringLiteral("BibleEng/Journal.Map"), QByteArray(3892, '\0'));
  // Only the English group is switched off. The Dutch one has no line in the file and is scanned
  // all the same, so a missing setting counts as chosen. That leaves one module, Dagboek, for
  // GetModuleInfo to report.
  Write(UserConfigurationFileName(), "[CDOption]\r\nCDOptEnglish=0\r\n");
  BibleCtl = std::make_unique<TBibleCtl>();
  EXPECT_EQ(GetModuleInfo(), 1);
  EXPECT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Dagboek"))) << "the Dutch group is chosen";
  BibleCtl->EndAccess();
  EXPECT_FALSE(BibleCtl->FindActiveModule(QStringLiteral("Journal"))) << "the English group is switched off";
  BibleCtl->EndAccess();
  BibleCtl.reset();
  // These are globals that outlive the test's own objects. They are cleared by hand so that a
  // later test does not scan a medium whose folder is gone.
  CDPath.clear();
  CDPathCount = 0;
  CDGroupFolders = {};
  FinalMsgs();
}

// A newer module on the program medium replaces the installed files only
// when all of them could be copied.
TEST(StartupScan, AModuleUpdateThatFailsLeavesTheInstalledModuleWhole) {
  UserFolderFixture folders;
  CDPath = folders.Root() + QStringLiteral("Medium/");
  const QString medium = CDPath + QStringLiteral("BibleEng/KJV");
  const QString installed = folders.Root() + QStringLiteral("Modules/KJV");
  Write(installed + QStringLiteral("/Text.Dat"), "old text");
  Write(installed + QStringLiteral("/Version.Dat"), "old version");
  Write(medium + QStringLiteral("/Text.Dat"), "new text");
  Write(medium + QStringLiteral("/Version.Dat"), "new version");
  // An entry the copy cannot take, read after the text: the update fails
  // halfway through the medium's folder.
  ASSERT_TRUE(QDir().mkpath(medium + QStringLiteral("/Zz")));
  EXPECT_FALSE(UpdateModule(QStringLiteral("KJV"), medium, installed));
  EXPECT_EQ(TestSupport::ReadAll(installed + QStringLiteral("/Text.Dat")), "old text");
  EXPECT_EQ(TestSupport::ReadAll(installed + QStringLiteral("/Version.Dat")), "old version");
  EXPECT_FALSE(QDir(installed + QStringLiteral("/_Update")).exists()) << "nothing of the copy is left";

  ASSERT_TRUE(QDir(medium + QStringLiteral("/Zz")).removeRecursively());
  // An update replaces the module and does not merge into it: a file the medium lacks must be gone
  // afterwards, or old and new data would be mixed.
  Write(installed + QStringLiteral("/Gone.Dat"), "only in the old module");
  EXPECT_TRUE(UpdateModule(QStringLiteral("KJV"), medium, installed));
  EXPECT_EQ(TestSupport::ReadAll(installed + QStringLiteral("/Text.Dat")), "new text");
  EXPECT_EQ(TestSupport::ReadAll(installed + QStringLiteral("/Version.Dat")), "new version");
  EXPECT_FALSE(QFile::exists(installed + QStringLiteral("/Gone.Dat")));
  EXPECT_FALSE(QDir(installed + QStringLiteral("/_Update")).exists());
  CDPath.clear();
}

// ---- Text modules into the user folder ------------------------------------------------------

// A text module "Sermons" in the catalogue, its files at `path`.
void CatalogueNoteSet(const QString& path) {
  // The new entry stays current after it is added, so the setters below act on it until EndAccess.
  // The path is the stem without a group number: the folders are that stem plus 00, 01 and so on,
  // and the map is the stem plus ".Map".
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Sermons"), mcNotes));
  BibleCtl->SetModuleCode(mcNotes);
  BibleCtl->SetModuleDBCode(0);
  BibleCtl->SetModulePath(path);
  BibleCtl->EndAccess();
}

TEST(StartupMove, ANoteSetInTheProgramFolderMovesWithItsGroupFolders) {
  UserFolderFixture folders;
  BibleCtl = std::make_unique<TBibleCtl>();
  // The numbers have a gap on purpose. A move that stopped at the first missing group would leave
  // 05 behind.
  for (const char* group : {"00", "01", "05"})
    Write(HDPath + QStringLiteral("Sermons") + QLatin1String(group) + QStringLiteral("/n00001"));
  Write(HDPath + QStringLiteral("Sermons.Map"));
  CatalogueNoteSet(HDPath + QStringLiteral("Sermons"));
  MoveTextFilesToUserDirectory();
  for (const char* group : {"00", "01", "05"}) {
    EXPECT_TRUE(
        QFile::exists(UDPath + QStringLiteral("Sermons") + QLatin1String(group) + QStringLiteral("/n00001")))
        << group;
  }
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("Sermons.Map")));
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Sermons")));
  EXPECT_EQ(BibleCtl->GetModulePath(), UDPath + QStringLiteral("Sermons"));
  BibleCtl.reset();
}

// A move that cannot finish loses nothing: a target that already holds one
// of the module's folders keeps it and nothing moves; a folder that cannot
// be moved brings back what went before it.
TEST(StartupMove, AMoveThatFailsLeavesTheNoteSetWholeWhereItWas) {
  UserFolderFixture folders;
  // The first round puts a folder of the same name in the target, so nothing may move. The second
  // lets the move begin and makes it fail at 05, so 00 and 01 have to come back.
  for (const bool blocked : {false, true}) {
    BibleCtl = std::make_unique<TBibleCtl>();
    for (const char* group : {"00", "01", "05"}) {
      Write(HDPath + QStringLiteral("Sermons") + QLatin1String(group) + QStringLiteral("/n00001"), "old");
    }
    Write(HDPath + QStringLiteral("Sermons.Map"));
    if (blocked) {
      // The last folder's place is taken by a link to nowhere: its move fails.
      ASSERT_TRUE(
          QFile::link(folders.Root() + QStringLiteral("Nowhere"), UDPath + QStringLiteral("Sermons05")));
    } else {
      Write(UDPath + QStringLiteral("Sermons01/n00001"), "mine");
    }
    CatalogueNoteSet(HDPath + QStringLiteral("Sermons"));
    MoveTextFilesToUserDirectory();
    // The log belongs to the fixture outside the loop and goes on growing, so the second round
    // sees its own line and the first one's, 2 in all.
    EXPECT_EQ(folders.errors.LogLines()
                  .filter(QStringLiteral("MoveTextFiles-2: Module: Sermons Not Moved - Error"))
                  .size(),
              blocked ? 2 : 1);
    for (const char* group : {"00", "01", "05"}) {
      QFile file(HDPath + QStringLiteral("Sermons") + QLatin1String(group) + QStringLiteral("/n00001"));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << blocked << group;
      EXPECT_EQ(file.readAll(), QByteArray("old"));
    }
    EXPECT_TRUE(QFile::exists(HDPath + QStringLiteral("Sermons.Map")));
    EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Sermons.Map")));
    EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Sermons00")));
    if (!blocked) {
      QFile mine(UDPath + QStringLiteral("Sermons01/n00001"));
      ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
      EXPECT_EQ(mine.readAll(), QByteArray("mine"));
      // The obstacle has to go before the next round, otherwise that round would fail because of
      // this folder and never reach the link it is meant to test.
      QDir(UDPath + QStringLiteral("Sermons01")).removeRecursively();
    } else {
      QFile::remove(UDPath + QStringLiteral("Sermons05"));
    }
    ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Sermons")));
    EXPECT_EQ(BibleCtl->GetModulePath(), HDPath + QStringLiteral("Sermons"));
    BibleCtl->EndAccess();
    BibleCtl.reset();
  }
}

// An obsolete library leaves the catalogue; the log says "Deleted" only when
// the installation routines removed its files.
TEST(StartupMove, AnObsoleteLibraryIsDeletedOnlyWhenItsFilesCanBeRemoved) {
  UserFolderFixture folders;
  for (const bool canRemove : {false, true}) {
    BibleCtl = std::make_unique<TBibleCtl>();
    Write(UDPath + QStringLiteral("LibOld00/t00000"));
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("LibOld"), mcLibraryIndex));
    BibleCtl->SetModuleCode(mcLibraryIndex);
    BibleCtl->SetModulePath(UDPath + QStringLiteral("LibOld"));
    BibleCtl->EndAccess();
    QStringList removed;
    if (canRemove) {
      // Stands in for the installation routine: it records the call, removes the files and changes
      // the catalogue entry. The recorded "LibOld absent" proves that the module is to be marked
      // absent, and that the call came exactly once.
      InstallServices().deleteModule = [&removed](const QString& abbreviation, bool markAbsent) {
        removed << abbreviation + (markAbsent ? QStringLiteral(" absent") : QString());
        QDir(UDPath + QStringLiteral("LibOld00")).removeRecursively();
        if (!BibleCtl->FindModule(abbreviation)) return false;
        BibleCtl->SetModuleHeader(2);
        BibleCtl->EndAccess();
        return true;
      };
    }
    MoveTextFilesToUserDirectory();
    // The lambda refers to `removed`, which ends with this round of the loop, so the hook must be
    // emptied before then.
    InstallServices().deleteModule = {};
    const QStringList log = folders.errors.LogLines();
    EXPECT_EQ(
        log.filter(QStringLiteral("Obsolete Library Deleted: <") + UDPath + QStringLiteral("LibOld>")).size(),
        canRemove ? 1 : 0);
    // The count is 1 in both rounds: the first writes the line, and the second, reading the same
    // growing log, must add none.
    EXPECT_EQ(log.filter(QStringLiteral("Obsolete Library Not Deleted, its Files Kept")).size(), 1);
    EXPECT_EQ(removed, canRemove ? QStringList{QStringLiteral("LibOld absent")} : QStringList{});
    EXPECT_EQ(QFile::exists(UDPath + QStringLiteral("LibOld00/t00000")), !canRemove);
    // The entry is no longer active in either round, even in the first one, where the files
    // themselves are kept.
    EXPECT_FALSE(BibleCtl->FindActiveModule(QStringLiteral("LibOld")));
    BibleCtl.reset();
  }
}

TEST(StartupMove, APortableInstallationKeepsItsModulesAndBookNameListsKeepTheirShape) {
  UserFolderFixture folders;
  // Source and target are now the same folder, so a move would run into the module's own files.
  // The module is passed over with a log line instead.
  UDPath = HDPath;  // the user data folder is the program folder
  BibleCtl = std::make_unique<TBibleCtl>();
  Write(HDPath + QStringLiteral("Notes.Map"));
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Notes"), mcNotes));
  BibleCtl->SetModuleCode(mcNotes);
  BibleCtl->SetModulePath(HDPath + QStringLiteral("Notes"));
  BibleCtl->EndAccess();
  MoveTextFilesToUserDirectory();
  EXPECT_EQ(folders.errors.LogLines()
                .filter(QStringLiteral("MoveTextFiles-4: Module: Notes Did Not Qualify for Move."))
                .size(),
            1);
  BibleCtl.reset();

  // A list of 66 lines yields NewBkNms.Lst and one of 65 does not. Each count has a folder of its
  // own, so the file made for 66 cannot be mistaken for a result of the 65 round.
  for (const int count : {66, 65}) {
    const QString folder = folders.Root() + QStringLiteral("Control%1/").arg(count);
    QStringList lines;
    for (int i = 0; i < count; ++i) lines << QStringLiteral("Book %1").arg(i);
    // join puts the breaks between the names only: 66 names have 65 breaks and no closing one, so
    // the last name has to be counted without a line end after it.
    Write(folder + QStringLiteral("BookName.Lst"), lines.join(QStringLiteral("\r\n")).toUtf8());
    RenameBookNameFile(folder);
    EXPECT_EQ(QFile::exists(folder + QStringLiteral("NewBkNms.Lst")), count == 66) << count;
  }
}

}  // namespace
