/*
 * Exercises the life of the companion module that a non-standard Bible gets on request: built
 * once, reused, refused for other modules, reported on failure and deleted. The fixture supplies a
 * default Bible to copy from, a non-standard Bible with its definition, and a plain note set.
 * Tests look modules up by abbreviation in BibleCtl, pass the note pointer to the calls under
 * test, then check the catalogue, the companion's folder and the captured message boxes.
 */
#include "compiler/NonStdBL.h"

#include <QDir>

#include "core/Common.h"
#include "tests/modules/EngineFixture.h"

namespace {

class CompanionTest : public EngineTest {
 protected:
  CompanionTest() {
    EngineFixture::TModuleSource bible;
    bible.abbreviation = "KJV";
    bible.words = {"Aaron", "abide"};
    AddModule(bible);
    // Folder ends in a delimiter, as the path built for the definition below shows; chopped(1)
    // takes it off for the catalogue entry.
    Add(*BibleCtl, "Odd", mcNonStdBibleText, Folder("Odd").chopped(1));
    Add(*BibleCtl, "Plain", mcNotes, Folder("Plain").chopped(1));
    const QStringList definition = {"ModuleShortTitle Odd_ ModuleTitle \"Odd Bible\"",
                                    "ModuleCode NonStdBible LanguageCode eng"};
    // The short title Odd_ in this definition is what the first test expects as the companion's
    // module title.
    EXPECT_TRUE(TestSupport::WriteAll(Folder("Odd00") + "Odd_.Def", definition.join("\r\n").toUtf8()));
  }
  static TNotePtr NotePtr(const QString& abbreviation) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // GetModuleNotePtr reads the entry FindModule has just moved to, so the order matters. An
    // unknown abbreviation gives kDefaultNotePtr, which the tests use to show that a module is
    // absent.
    return BibleCtl->FindModule(abbreviation) ? BibleCtl->GetModuleNotePtr() : kDefaultNotePtr;
  }
  QString CompanionFolder() const { return UDPath + "~NonStdBible/"; }
};

TEST_F(CompanionTest, ASetsFirstRequestBuildsTheCompanionAndTheNextReusesIt) {
  const TNotePtr odd = NotePtr("Odd");
  ASSERT_NE(odd, kDefaultNotePtr);
  EXPECT_TRUE(IsNonStandardBibleModule("Odd"));
  // Asked before the first request, since that request creates the companion.
  EXPECT_FALSE(IsAssociatedNonStdBibleExist(NTS, odd));

  const TNotePtr companion = GetAssociatedNonStandardBibleVersion(NTS, odd);
  ASSERT_NE(companion, kDefaultNotePtr) << capture.BoxTexts().join('|').toStdString();
  EXPECT_EQ(companion, NotePtr("~NonStdBible"));
  EXPECT_TRUE(IsAssociatedNonStdBibleExist(NTS, odd));
  for (const char* file :
       {"Text.Dat", "TextNdx.Dat", "TextOpt.Dat", "Tokens.Dat", "Xref.Dat", "XrefNdx.Dat", "Version.Dat"})
    EXPECT_TRUE(QFile::exists(CompanionFolder() + file)) << file;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModule("~NonStdBible"));
    EXPECT_EQ(BibleCtl->GetModuleTitle(), "Odd_");
    EXPECT_EQ(BibleCtl->GetModuleCode(), mcNonStdBible);
  }

  // The second request copies nothing: the default Bible may be gone.
  ASSERT_TRUE(QDir(root + "Modules/KJV").removeRecursively());
  EXPECT_EQ(GetAssociatedNonStandardBibleVersion(NTS, odd), companion);
  EXPECT_TRUE(capture.boxes.shown.empty());
}

TEST_F(CompanionTest, OnlyNonStandardBiblesHaveACompanion) {
  EXPECT_EQ(GetAssociatedNonStandardBibleVersion(NTS, NotePtr("Plain")), kDefaultNotePtr);
  EXPECT_EQ(GetAssociatedNonStandardBibleVersion(VSN, 0), kDefaultNotePtr) << "a standard Bible";
  EXPECT_FALSE(QDir(CompanionFolder()).exists());
  QString error;
  EXPECT_FALSE(CreateAssociatedNonStdBible(NotePtr("Plain"), error, CompanionFolder()));
  // The abbreviation follows the message without a space, hence "BiblePlain".
  EXPECT_EQ(error, "NonStdBl.CreateNonStdBible: Not a NonStandard BiblePlain");
  EXPECT_FALSE(CreateAssociatedNonStdBible(99, error, CompanionFolder()));
  EXPECT_EQ(error, "NonStdBl.CreateNonStdBible: Invalid NotePtr: 99");
}

TEST_F(CompanionTest, AFailedCopyNamesItsRealCause) {
  // The definition stays intact and one file of the default Bible goes, so the build fails in the
  // copying and not earlier.
  ASSERT_TRUE(QFile::remove(root + "Modules/KJV/Tokens.Dat"));
  QString error;
  EXPECT_FALSE(CreateAssociatedNonStdBible(NotePtr("Odd"), error, CompanionFolder()));
  EXPECT_TRUE(error.contains("Odd_: Missing ")) << error.toStdString();
  EXPECT_TRUE(error.contains("Tokens.Dat")) << error.toStdString();
  EXPECT_FALSE(error.contains("APC"));
  EXPECT_EQ(NotePtr("~NonStdBible"), kDefaultNotePtr) << "no companion is added";
}

// Every window of the set and the desktop ask for the companion; one fault
// is told once, not once a request, and told again once it changed or was
// mended and came back.
TEST_F(CompanionTest, AFailureIsToldOnceWhileItLasts) {
  const TNotePtr odd = NotePtr("Odd");
  const QString definition = Folder("Odd00") + "Odd_.Def";
  // Renamed, not removed, so that the same definition can be put back below.
  ASSERT_TRUE(QFile::rename(definition, definition + ".away"));
  for (int request = 0; request < 3; ++request)
    EXPECT_EQ(GetAssociatedNonStandardBibleVersion(NTS, odd), kDefaultNotePtr);
  // Three failed requests leave one box: the first shows it and the two repeats stay silent.
  ASSERT_EQ(capture.BoxTexts().size(), 1) << capture.BoxTexts().join('|').toStdString();
  EXPECT_TRUE(capture.BoxTexts()[0].contains("Version.Def File not found"))
      << capture.BoxTexts()[0].toStdString();

  ASSERT_TRUE(QFile::rename(definition + ".away", definition));
  // A successful request ends the fault, so the same failure later counts as new.
  ASSERT_NE(GetAssociatedNonStandardBibleVersion(NTS, odd), kDefaultNotePtr);
  // The companion must go first, or the next request would reuse it and never miss the definition.
  ASSERT_TRUE(DeleteAssociatedNonStandardBibleModule());
  ASSERT_TRUE(QFile::remove(definition));
  EXPECT_EQ(GetAssociatedNonStandardBibleVersion(NTS, odd), kDefaultNotePtr);
  // One box from the three early requests and one from the request after the mend make two.
  EXPECT_EQ(capture.BoxTexts().size(), 2) << "the fault came back after it was mended";
}

TEST_F(CompanionTest, DeletingRemovesTheEntryAndItsFolder) {
  ASSERT_NE(GetAssociatedNonStandardBibleVersion(NTS, NotePtr("Odd")), kDefaultNotePtr);
  EXPECT_TRUE(DeleteAssociatedNonStandardBibleModule());
  EXPECT_EQ(NotePtr("~NonStdBible"), kDefaultNotePtr);
  EXPECT_FALSE(QDir(CompanionFolder()).exists());
  // The entry is already gone, so a second deletion answers false.
  EXPECT_FALSE(DeleteAssociatedNonStandardBibleModule());
}

}  // namespace
