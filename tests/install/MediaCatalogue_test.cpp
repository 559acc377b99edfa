// Copying from the program medium, deleting from the disk and installing
// supplementary material, on a medium folder built here: what each does to
// the files and to the module catalogue.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "install/AddCD.h"
#include "install/ArcWriter.h"
#include "install/CopyCD.h"
#include "install/DeleteHD.h"
#include "install/ModuleArchive.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "platform/ProgramEnvironment.h"
#include "tests/install/MediaFixture.h"

namespace {

// The item text that stands for the picture stories. The list functions and the copier take it as
// a parameter, so a list entry is matched against the same words that produced it.
const QString kStories = QStringLiteral("Bible Picture Stories");

// Each test builds its own medium under CDPath and copies to SDPath. The catalogue behind BibleCtl
// records where a module is now and where it lies on the medium, so a test checks both the files
// and the recorded path. Error boxes are collected in errors_ and counted over the whole test.
class MediaCatalogueTest : public MediaFolders {
 protected:
  // The medium: a compiled Bible "Tiny", a note set "Study" and the
  // picture stories.
  void BuildMedium() {
    Put(CDPath + QStringLiteral("Bible/Tiny/Tokens.Dat"));
    ASSERT_NO_FATAL_FAILURE(AddBible(QStringLiteral("Tiny"), CDPath + QStringLiteral("Bible/Tiny/")));
    // The length is what the copy test compares afterwards, so a changed size here has to be
    // changed there too.
    Put(CDPath + QStringLiteral("Bible/Tiny/Text.Dat"), QByteArray(4000, 't'));
    // The setters below name no module: they write to the record the cursor stands on, so Tiny has
    // to be found first.
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Tiny")));
    BibleCtl->SetModuleCDPath(CDPath + QStringLiteral("Bible/Tiny"));
    BibleCtl->SetModuleTitle(QStringLiteral("Tiny Bible"));
    // The new record becomes the current one, and the setters that follow fill in Study, no longer
    // Tiny.
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Study"), mcNotes));
    BibleCtl->SetModuleCode(mcNotes);
    // Module path and medium path start out equal, which means the note set is still used from the
    // medium. Copying moves the first to the disk; the second is kept and is where deleting goes
    // back to.
    BibleCtl->SetModulePath(CDPath + QStringLiteral("Notes/Study"));
    BibleCtl->SetModuleCDPath(CDPath + QStringLiteral("Notes/Study"));
    BibleCtl->SetModuleTitle(QStringLiteral("Study Notes"));
    BibleCtl->EndAccess();
    // A note set is not one folder. Its path, Notes/Study, is a prefix shared by the numbered
    // folders Study00 and Study03 and by the file Study.Map, and a copy has to bring over each of
    // them.
    Put(CDPath + QStringLiteral("Notes/Study00/v03000"));
    Put(CDPath + QStringLiteral("Notes/Study03/v03001"));
    Put(CDPath + QStringLiteral("Notes/Study.Map"), "map");
    // The stories get no catalogue record here; their files alone have to make them appear in the
    // lists.
    Put(CDPath + QStringLiteral("BibleLnd/BibleLndEng/Story1.Qel"));
  }
  // Looks the module up under a scoped cursor, so that a check in the middle of a test does not
  // disturb the catalogue position. An unknown module gives a null string, which equals none of
  // the expected paths.
  QString PathOf(const QString& abbreviation) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindModule(abbreviation) ? UnMakePath(BibleCtl->GetModulePath()) : QString();
  }
  // A copier with its hooks left unset. Tests that need to watch the status text, interrupt the
  // copy or dictate the free space build their own with the three hooks, in that order.
  TMediumCopy Copier() {
    return TMediumCopy(SDPath, {QStringLiteral("Copying"), QStringLiteral("Free:"), kStories, QString()}, {});
  }
};

TEST_F(MediaCatalogueTest, CopiedModulesPointAtTheirCopiesAndDeletingOneGoesBackToTheMedium) {
  BuildMedium();
  // Entries read "abbreviation - title", except for the stories, which have no abbreviation. The
  // comparison also fixes the order of the list.
  const QStringList items = CopyCDItems(SDPath, kStories);
  EXPECT_EQ(items, (QStringList{kStories, "Study - Study Notes", "Tiny - Tiny Bible"}));

  TMediumCopy copier = Copier();
  // CopyItem is given the listed text itself, so this also proves that each entry can be traced
  // back to its module.
  for (const QString& item : items) EXPECT_TRUE(copier.CopyItem(item)) << item.toStdString();
  EXPECT_TRUE(errors_.BoxTexts().isEmpty()) << errors_.BoxTexts().join(u'\n').toStdString();
  EXPECT_EQ(PathOf(QStringLiteral("Tiny")), SDPath + QStringLiteral("Tiny"));
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Tiny/Text.Dat")).size(), 4000);
  EXPECT_EQ(PathOf(QStringLiteral("Study")), SDPath + QStringLiteral("Study"));
  EXPECT_TRUE(QFile::exists(SDPath + QStringLiteral("Study00/v03000")));
  EXPECT_TRUE(QFile::exists(SDPath + QStringLiteral("Study03/v03001")));
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Study.Map")), QByteArray("map"));
  EXPECT_TRUE(QFile::exists(SDPath + QStringLiteral("BibleLnd/BibleLndEng/Story1.Qel")));
  // The files are still on the medium; the items drop out of the list because the disk now has
  // them.
  EXPECT_TRUE(CopyCDItems(SDPath, kStories).isEmpty()) << "nothing left on the medium to copy";

  const QStringList deletable = DeleteHDItems(kStories);
  EXPECT_EQ(deletable, (QStringList{kStories, "Study - Study Notes", "Tiny - Tiny Bible"}));
  ASSERT_TRUE(DeleteHDItem(QStringLiteral("Tiny - Tiny Bible"), kStories));
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Tiny")));
  EXPECT_EQ(PathOf(QStringLiteral("Tiny")), CDPath + QStringLiteral("Bible/Tiny")) << "back on the medium";
  ASSERT_TRUE(DeleteHDItem(kStories, kStories));
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("BibleLnd")));
  // Comes after the last deletion and before the lists are read again.
  FinishHDDeletion();
  // The two lists complement each other: of the three items only Study is still on the disk, and
  // the two deleted ones are offered for copying again.
  EXPECT_EQ(DeleteHDItems(kStories), QStringList{"Study - Study Notes"});
  EXPECT_EQ(CopyCDItems(SDPath, kStories), (QStringList{kStories, "Tiny - Tiny Bible"}));
}

TEST_F(MediaCatalogueTest, AFailedOrInterruptedCopyLeavesNoHalfModule) {
  BuildMedium();
  // A folder in the place of one of the module's files: that file cannot
  // be copied.
  QDir().mkpath(SDPath + QStringLiteral("Tiny/Tokens.Dat"));
  // The planted folder also means that SDPath/Tiny exists before the copy begins. The failed copy
  // must remove that whole folder, not just the files it wrote itself.
  TMediumCopy copier = Copier();
  EXPECT_FALSE(copier.CopyItem(QStringLiteral("Tiny - Tiny Bible")));
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Tiny")));
  EXPECT_EQ(PathOf(QStringLiteral("Tiny")), CDPath + QStringLiteral("Bible/Tiny"));
  // One failed file leads to two boxes, and the first of them names the file.
  ASSERT_EQ(errors_.BoxTexts().size(), 2);
  EXPECT_TRUE(errors_.BoxTexts()[0].contains(QStringLiteral("Tokens.Dat")));

  // Exit pressed while the note set is copied: what was copied goes.
  int files = 0;
  // The hook refers to the very copier being constructed. That works because it is called only
  // later, during CopyItem; the second call then sets exitRequested while the set is partly
  // copied.
  TMediumCopy interrupted(SDPath, {QStringLiteral("Copying"), QStringLiteral("Free:"), kStories, QString()},
                          {{},
                           [&] {
                             if (++files == 2) interrupted.exitRequested = true;
                           },
                           {}});
  EXPECT_FALSE(interrupted.CopyItem(QStringLiteral("Study - Study Notes")));
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Study00")));
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Study03")));
  // The catalogue must still name the medium, since the files on the disk are gone again.
  EXPECT_EQ(PathOf(QStringLiteral("Study")), CDPath + QStringLiteral("Notes/Study"));
}

TEST_F(MediaCatalogueTest, AMediumTakenOutAfterListingCopiesNothingAndSaysSo) {
  BuildMedium();
  const QStringList items = CopyCDItems(SDPath, kStories);
  ASSERT_EQ(items.size(), 3);
  // The listed items are plain texts and outlive the folder, so the copier is handed entries whose
  // files no longer exist.
  ASSERT_TRUE(QDir(CDPath).removeRecursively());
  TMediumCopy copier = Copier();
  for (const QString& item : items) EXPECT_FALSE(copier.CopyItem(item)) << item.toStdString();
  // One box for each item, each with the wording for its kind, as the loop below checks.
  ASSERT_EQ(errors_.BoxTexts().size(), 3) << errors_.BoxTexts().join(u'\n').toStdString();
  for (const char* lead : {"The Bible picture stories could not be copied",
                           "The note set could not be copied", "The Bible version could not be copied"}) {
    EXPECT_TRUE(errors_.BoxTexts().join(u'\n').contains(QLatin1String(lead))) << lead;
  }
  EXPECT_EQ(PathOf(QStringLiteral("Tiny")), CDPath + QStringLiteral("Bible/Tiny"));
  EXPECT_EQ(PathOf(QStringLiteral("Study")), CDPath + QStringLiteral("Notes/Study"));
  // Not even an empty target folder may stay behind after the failed copies.
  EXPECT_TRUE(QDir(SDPath).isEmpty())
      << QDir(SDPath).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(u' ').toStdString();
}

TEST_F(MediaCatalogueTest, LowSpaceMeasuresFirstAndAModuleThatDoesNotFitIsNotCopied) {
  BuildMedium();
  struct Case {
    // Free space is counted in kilobytes, so 150 * 1024 stands for 150 MB, while the 16 of the
    // last case is just 16 KB.
    int64_t freeKB;
    const char* item;
    bool measured;
    bool copied;
  } const cases[] = {
      {150 * 1024, "Study - Study Notes", true, true},   // a note set below 200 MB: measured first
      {250 * 1024, "Study - Study Notes", false, true},  // above: copied at once
      {9 * 1024, "Bible Picture Stories", true, true},   // the stories below 10 MB
      {250 * 1024, "Tiny - Tiny Bible", true, true},     // a compiled module is always measured
      {16, "Tiny - Tiny Bible", true, false},            // and left alone when it does not fit
  };
  for (const Case& c : cases) {
    // Each case starts from an empty disk and from catalogue paths on the medium. Otherwise the
    // copy made by one case would change what the next one finds.
    QDir(SDPath).removeRecursively();
    QDir().mkpath(SDPath);
    {
      // The block ends the cursor's scope before the copier starts working on the catalogue.
      ScopedCatalogueCursor cursor(BibleCtl.get());
      ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Tiny")));
      BibleCtl->SetModulePath(CDPath + QStringLiteral("Bible/Tiny"));
      ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Study")));
      BibleCtl->SetModulePath(CDPath + QStringLiteral("Notes/Study"));
    }
    bool measured = false;
    // A status text ending in " KB" is taken as the sign that the item was measured. The flag is
    // kept once set, because later texts would otherwise clear it. The third hook ignores the
    // folder it is asked about and reports the case's figure.
    TMediumCopy copier(
        SDPath, {QStringLiteral("Copying"), QStringLiteral("Free:"), kStories, QString()},
        {[&](const QString& text) { measured = measured || text.endsWith(QStringLiteral(" KB")); },
         {},
         [&](const QString&) { return c.freeKB; }});
    EXPECT_EQ(copier.CopyItem(QLatin1String(c.item)), c.copied) << c.item << " " << c.freeKB;
    EXPECT_EQ(measured, c.measured) << c.item << " " << c.freeKB;
  }
  // The disk was emptied before the last case, so these checks speak of the Tiny copy that did not
  // fit.
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Tiny")));
  EXPECT_EQ(PathOf(QStringLiteral("Tiny")), CDPath + QStringLiteral("Bible/Tiny"));
  // The boxes add up over all five cases, so a single one also proves that the four successful
  // copies reported nothing.
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_TRUE(errors_.BoxTexts()[0].startsWith(QStringLiteral("The Bible version could not be copied")))
      << errors_.BoxTexts()[0].toStdString();
}

// Far lies beside the program's folders, not in them. It is still offered for deletion, with its
// folder appended so that the user sees what would go.
TEST_F(MediaCatalogueTest, AModuleOutsideTheProgramsFoldersShowsItsPath) {
  AddBible(QStringLiteral("Far"), dir_.path() + QStringLiteral("/Elsewhere/Far/"));
  const QStringList items = DeleteHDItems(kStories);
  ASSERT_EQ(items.size(), 1);
  EXPECT_TRUE(items[0].endsWith(QStringLiteral(" --> ") + dir_.path() + QStringLiteral("/Elsewhere/Far")))
      << items[0].toStdString();
}

TEST_F(MediaCatalogueTest, SupplementaryArchivesAreListedFoundAndInstalled) {
  const QString medium = dir_.path() + QStringLiteral("/Extra/");
  QDir().mkpath(dir_.path() + QStringLiteral("/source"));
  Put(dir_.path() + QStringLiteral("/source/Text.Dat"), "extra text");
  QDir().mkpath(medium);
  // The third argument is the title. It becomes the text of the list entry, and its first word,
  // Extra, names the folder under SDPath that the archive is unpacked into.
  TArcWriter writer(medium, QStringLiteral("Extra"), QStringLiteral("Extra - An Extra Bible"));
  writer.Begin();
  ASSERT_TRUE(writer.Add(dir_.path() + QStringLiteral("/source/Text.Dat"), VSN, 50));
  ASSERT_TRUE(writer.End());
  // An archive of three volumes without a title record.
  Put(medium + QStringLiteral("Parts.101"), QByteArray(100, 'a'));
  Put(medium + QStringLiteral("Parts.102"), QByteArray(30, 'b'));
  Put(medium + QStringLiteral("Parts.803"), QByteArray(7, 'c'));
  Put(medium + QStringLiteral("QelOwner.Id"), "Extra material\r\nfor testing");
  Put(SDPath + QStringLiteral("QelOwner.Id"));  // a stray copy

  Platform::FakeProgramEnvironment environment;
  // Three candidates: a folder that was never made, the real medium, and the program's own disk
  // folder, which must not count as a medium although it holds an identification file.
  environment.volumes = {dir_.path() + QStringLiteral("/Nothing/"), medium, SDPath};
  Platform::ScopedProgramEnvironment scoped(&environment);
  EXPECT_EQ(FindSupplementaryMedia(), QStringList{medium});
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("QelOwner.Id")));

  const std::vector<TSupplementaryItem> items = SupplementaryItems(medium);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, QStringLiteral("Extra - An Extra Bible"));
  // Without a title the entry shows the file name of the first volume, and the target folder is
  // taken from its base name, Parts.
  EXPECT_EQ(items[1].text, QStringLiteral("Parts.101"));
  // 100 + 30 + 7 bytes: the three volumes differ in length, so a volume left out or counted twice
  // would show in the sum.
  EXPECT_EQ(items[1].size, 137);
  EXPECT_EQ(SupplementaryTarget(items[1]), SDPath + QStringLiteral("Parts/"));

  ASSERT_TRUE(InstallSupplementaryItem(items[0]));
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Extra/Text.Dat")), QByteArray("extra text"));
  EXPECT_EQ(PathOf(QStringLiteral("Extra")), SDPath + QStringLiteral("Extra"))
      << "the catalogue the program saves when it closes lists the new module";
  EXPECT_TRUE(QFile::exists(items[0].firstVolume)) << "the medium keeps its archive";
  // The volumes hold nothing but repeated letters, so the item can be listed but not unpacked; the
  // attempt ends in one box.
  EXPECT_FALSE(InstallSupplementaryItem(items[1])) << "no archive";
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
}

TEST_F(MediaCatalogueTest, ASupplementaryArchiveWhoseTitleNamesNoModuleIsRefused) {
  const QString medium = dir_.path() + QStringLiteral("/Extra/");
  QDir().mkpath(dir_.path() + QStringLiteral("/source"));
  Put(dir_.path() + QStringLiteral("/source/Readme.txt"), "escaped");
  QDir().mkpath(medium);
  // The title's first word names the folder the archive goes into.
  for (const QString& title :
       {QStringLiteral("../Escaped - Climbing out"), QStringLiteral(".. - The parent")}) {
    // Both rounds use the base name Crafted, so the second archive takes the place of the first
    // and the list has one entry each time.
    TArcWriter writer(medium, QStringLiteral("Crafted"), title);
    writer.Begin();
    ASSERT_TRUE(writer.Add(dir_.path() + QStringLiteral("/source/Readme.txt"), VSN));
    ASSERT_TRUE(writer.End());
    const std::vector<TSupplementaryItem> items = SupplementaryItems(medium);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(InstallSupplementaryItem(items[0])) << title.toStdString();
  }
  // These are the places the two titles would lead to, seen from the disk folder: ../Escaped
  // beside it, and .. its parent.
  EXPECT_FALSE(QFile::exists(dir_.path() + QStringLiteral("/Escaped/Readme.txt")));
  EXPECT_FALSE(QFile::exists(dir_.path() + QStringLiteral("/Readme.txt")));
  EXPECT_EQ(errors_.BoxTexts().size(), 2) << errors_.BoxTexts().join(u'|').toStdString();
}

TEST_F(MediaCatalogueTest, TheAudioBibleIsCopiedFromItsMediumAndDeletedFromTheDisk) {
  const QString audioItem = QStringLiteral("Audio Bible");
  const QString disc = dir_.path() + QStringLiteral("/Disc/");
  PutAudioBible(disc);
  // The media have to be set before InitialAudio, which then settles on the recording found there.
  UseAudioMedia({disc});
  InitialAudio(true);
  ASSERT_EQ(GetAudioPath(), disc + QStringLiteral("Audio/"));
  EXPECT_EQ(CopyCDItems(SDPath, kStories, audioItem), QStringList{audioItem});
  EXPECT_TRUE(CopyCDItems(SDPath, kStories).isEmpty()) << "not offered when the configuration says no";
  EXPECT_TRUE(DeleteHDItems(kStories, audioItem).isEmpty()) << "not on the disk";

  // The hook captures this variable by reference, so the same copier sees new free space when the
  // test changes it. 300 MB is refused and 400 MB is enough; the amount needed lies between the
  // two.
  int64_t freeKB = 300 * 1024;
  TMediumCopy copier(SDPath, {QStringLiteral("Copying"), QStringLiteral("Free:"), kStories, audioItem},
                     {{}, {}, [&freeKB](const QString&) { return freeKB; }});
  EXPECT_FALSE(copier.CopyItem(audioItem));
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_TRUE(errors_.BoxTexts()[0].contains(QStringLiteral("Free: 300 MB")))
      << errors_.BoxTexts()[0].toStdString();
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Audio")));

  freeKB = 400 * 1024;
  ASSERT_TRUE(copier.CopyItem(audioItem));
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Audio/Av/Ge1.wav")), QByteArray("chapter"));
  // After the copy the recording is played from the disk, without another call to InitialAudio
  // from the test.
  EXPECT_EQ(GetAudioPath(), SDPath + QStringLiteral("Audio/"));
  EXPECT_TRUE(IsAudioBibleOnHardDrive());
  EXPECT_TRUE(CopyCDItems(SDPath, kStories, audioItem).isEmpty()) << "copied: nothing left to offer";

  // A module whose name begins with "Audio" is deleted as a module, not as the recording.
  AddBible(QStringLiteral("Audiobook"), SDPath + QStringLiteral("Audiobook/"));
  const QString book = QStringLiteral("Audiobook - ") + QStringLiteral("Audiobook");
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Audiobook")));
    BibleCtl->SetModuleTitle(QStringLiteral("Audiobook"));
  }
  const QStringList deletable = DeleteHDItems(kStories, audioItem);
  EXPECT_EQ(deletable.size(), 2);
  EXPECT_TRUE(deletable.contains(audioItem) && deletable.contains(book))
      << deletable.join(u'|').toStdString();
  // The audio item's name is passed as well, so the choice between module and recording has to
  // rest on the whole entry and not on how it begins.
  ASSERT_TRUE(DeleteHDItem(book, kStories, audioItem));
  EXPECT_TRUE(QFile::exists(SDPath + QStringLiteral("Audio/Av.Ctl")));
  ASSERT_TRUE(DeleteHDItem(audioItem, kStories, audioItem));
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Audio")));
  EXPECT_TRUE(QFile::exists(disc + QStringLiteral("Audio/Av.Ctl"))) << "the medium keeps its recording";
  EXPECT_FALSE(IsAudioBibleOnHardDrive());
  EXPECT_TRUE(DeleteHDItems(kStories, audioItem).isEmpty());
  // Still the one box from the copy refused at 300 MB; the deletions added none.
  EXPECT_EQ(errors_.BoxTexts().size(), 1);
}

TEST_F(MediaCatalogueTest, ASupplementaryMediumOffersItsAudioBible) {
  const QString medium = dir_.path() + QStringLiteral("/Extra/");
  PutAudioBible(medium);
  Put(medium + QStringLiteral("QelOwner.Id"), "Extra material");
  UseAudioMedia({medium});
  EXPECT_FALSE(SupplementaryAudioBible(dir_.path() + QStringLiteral("/Elsewhere/"))) << "another folder's";
  ASSERT_TRUE(SupplementaryAudioBible(medium));
  // The entry is built by hand. The recording lies on the medium as plain files, so there is no
  // first volume to name, and the last field marks the entry as the audio Bible.
  TSupplementaryItem item{QStringLiteral("Audio Bible"), QString(), kSupplementaryAudioBibleBytes, true};
  ASSERT_TRUE(InstallSupplementaryItem(item)) << errors_.BoxTexts().join(u'\n').toStdString();
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Audio/Av/Ge1.wav")), QByteArray("chapter"));
  EXPECT_EQ(GetAudioPath(), SDPath + QStringLiteral("Audio/"));
  // The medium still holds its recording, but it is no longer offered once the audio path points
  // to the disk.
  EXPECT_FALSE(SupplementaryAudioBible(medium)) << "the copy on the disk is the recording now";
}

}  // namespace
