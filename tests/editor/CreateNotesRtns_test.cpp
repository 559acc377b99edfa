// Creating user note sets: where they go, what is checked before anything is
// written, the control file, the map and the catalogue entry; regrouping a
// set's note files for another radix; renaming a set.
#include "editor/CreateNotesRtns.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/NotesCtl.h"
#include "tests/editor/CreateNotesFixture.h"

namespace {

// Rows of the kind list, counted from 0. Choices uses the row as an index into
// kUserMaterialTypeCodes, so these numbers have to follow the order of that table.
constexpr int kRowBibleText = 0;
constexpr int kRowNonStandardBibleText = 3;
constexpr int kRowBook = 4;
constexpr int kRowGreek = 6;
constexpr int kRowNotes = 9;

TEST(CreateNotesKinds, RadixAndCodeGroups) {
  // The decimal digits are read again as hex digits: 250 becomes 0x250, which is 2 * 256 + 5 * 16
  // = 592, and 12 becomes 0x12, which is 18.
  EXPECT_EQ(UserRadixInHex(50), 0x50);
  EXPECT_EQ(UserRadixInHex(250), 592);
  EXPECT_EQ(UserRadixInHex(12), 18);
  // The argument is a material type code, not a row of the kind list.
  EXPECT_EQ(DefaultRadix(20), 250);
  EXPECT_EQ(DefaultRadix(6), 50);
  // This goes the other way, from code to row; a code that is not in the list gives -1.
  EXPECT_EQ(UserMaterialTypeRow(21), 11);
  EXPECT_EQ(UserMaterialTypeRow(0), -1);
  EXPECT_TRUE(AssociatedModuleCodes(22).empty());
  EXPECT_EQ(AssociatedModuleCodes(23), std::vector<uint8_t>{mcApocrypha});
  EXPECT_EQ(AssociatedModuleCodes(6), std::vector<uint8_t>{mcBible});
}

class CreateNoteSet_ : public NoteSetTest {};

TEST_F(CreateNoteSet_, TheFolderBoxMayEndInTheNameInAnyLetterCase) {
  const QString work = root + QStringLiteral("Work");
  // The four spellings of the box name one place. A last folder equal to the set's name is not
  // doubled, and the result takes the spelling of the name, not that of the box, so "mINE/" still
  // gives "Mine". The control folder is the module path with "00/" added.
  for (const QString& box :
       {work + QLatin1Char('/'), work, work + QStringLiteral("/Mine"), work + QStringLiteral("/mINE/")}) {
    const TNoteSetPlace place = NoteSetPlace(box, QStringLiteral("Mine"));
    EXPECT_EQ(place.modulePath, work + QStringLiteral("/Mine")) << box.toStdString();
    EXPECT_EQ(place.controlFolder, work + QStringLiteral("/Mine00/")) << box.toStdString();
  }
  // A folder that merely ends in the same letters is a folder of its own.
  EXPECT_EQ(NoteSetPlace(root + QStringLiteral("Examine"), QStringLiteral("mine")).modulePath,
            root + QStringLiteral("Examine/mine"));
  // An empty box falls back to the user's own folder.
  EXPECT_EQ(NoteSetPlace(QString(), QStringLiteral("Mine")).modulePath, UDPath + QStringLiteral("Mine"));
}

TEST_F(CreateNoteSet_, ANewPersonalNotesSetGetsItsControlFileMapAndCatalogueEntry) {
  // The blanks around the name and the creator are there to be trimmed: the path, the control
  // record and the catalogue must all show "Mine".
  TNoteSetChoices choices = Choices(QStringLiteral("  Mine "), kRowNotes, root + QStringLiteral("Work/"));
  choices.creator = QStringLiteral(" Me ");
  choices.smartScrolling = true;
  const QString modulePath = Create(choices);
  EXPECT_EQ(modulePath, root + QStringLiteral("Work/Mine"));

  TNoteControl stored;
  // The control record lies beside the note files in the "00" folder, under the number 03000. The
  // letter before the number goes with the kind of set: "v" here, "t" for the book in the next
  // test.
  ASSERT_TRUE(LoadNotesCtl(root + QStringLiteral("Work/Mine00/v03000"), stored));
  EXPECT_EQ(stored.ModuleAbr, QStringLiteral("Mine"));
  EXPECT_EQ(stored.ModuleCode, mcNotes);
  EXPECT_EQ(stored.Radix, 50);
  EXPECT_EQ(stored.Creator, QStringLiteral("Me"));
  EXPECT_TRUE(stored.SmartScrolling);
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("Work/Mine.Map")));

  // The getters below read the entry this call finds, so the find has to come first; EndAccess
  // closes the access afterwards.
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Mine")));
  EXPECT_EQ(BibleCtl->GetModulePath(), modulePath);
  EXPECT_EQ(BibleCtl->GetModuleNoteType(), NTS);
  EXPECT_TRUE(BibleCtl->GetModuleSelected());
  BibleCtl->EndAccess();
  // The catalogue was saved, and a personal set is no library material.
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("Bible.Ext")));
  EXPECT_TRUE(flags.empty());
  EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join('|').toStdString();
}

TEST_F(CreateNoteSet_, ABookSetsTheLibraryRebuildAndBibleTextKeepsItsOptions) {
  TNoteSetChoices book = Choices(QStringLiteral("Essays"), kRowBook, root);
  // Without categories a book would be refused, as the "Essays" case of the next test shows.
  book.categories = {102, 101};
  Create(book);
  EXPECT_EQ(flags[QStringLiteral("RebuildSystemLibrary")], QStringLiteral("1"));
  TNoteControl stored;
  ASSERT_TRUE(LoadNotesCtl(root + QStringLiteral("Essays00/t03000"), stored));
  EXPECT_EQ(stored.Categories, (TCategories{102, 101}));
  // A book gets no map file, unlike the personal notes set above.
  EXPECT_FALSE(QFile::exists(root + QStringLiteral("Essays.Map")));

  // A non-standard Bible text needs no associated Bible; the huge-database
  // option is kept only together with Strong's numbers.
  TNoteSetChoices text = Choices(QStringLiteral("Odd"), kRowNonStandardBibleText, root);
  // Of the three options asked for, only the footnotes are kept. Smart scrolling, which the
  // personal notes set keeps, is dropped for this kind.
  text.largeDatabase = true;
  text.footNotes = true;
  text.smartScrolling = true;
  Create(text);
  ASSERT_TRUE(LoadNotesCtl(root + QStringLiteral("Odd00/v03000"), stored));
  EXPECT_EQ(stored.Radix, 250);
  EXPECT_FALSE(stored.LargeDatabase);
  EXPECT_TRUE(stored.FootNotes);
  EXPECT_FALSE(stored.SmartScrolling);
}

TEST_F(CreateNoteSet_, ARefusedSetLeavesNothingBehind) {
  struct Case {
    const char* name;
    int row;
    const char* author;
    const char* message;
  };
  // Each row breaks one rule and leaves the other fields as Choices fills them, so one message is
  // expected. An author of blanks counts as none, and the last row fails because Choices names no
  // associated Bible.
  const Case cases[] = {
      {"Common", kRowNotes, "Unknown", "ErrorInvalidNoteName"},
      {"langEng", kRowGreek, "Unknown", "ErrorInvalidNoteName"},
      {"Two words", kRowNotes, "Unknown", "ErrorInvalidNoteName"},
      {"Essays", kRowBook, "Unknown", "ErrorCategoriesNotSpecified"},
      {"Lexicon", kRowGreek, "  ", "ErrorAuthorNotSpecified"},
      {"MyBible", kRowBibleText, "Unknown", "ErrorAssociatedBibleNotSpecified"},
  };
  for (const Case& c : cases) {
    // The recorder collects the boxes of earlier cases too; it is emptied so that the count of one
    // below holds for this case alone.
    capture.boxes.shown.clear();
    TNoteSetChoices choices = Choices(QString::fromLatin1(c.name), c.row, root + QStringLiteral("Work/"));
    choices.author = QString::fromLatin1(c.author);
    TNoteControl record;
    QString modulePath;
    EXPECT_EQ(CreateNoteSet(record, choices, modulePath, {}), TNoteSetOutcome::Refused) << c.name;
    ASSERT_EQ(BoxTexts().size(), 1) << c.name;
    EXPECT_TRUE(BoxTexts()[0].contains(QLatin1String(c.message))) << BoxTexts()[0].toStdString();
    // The folder "Work" is not there beforehand, so finding it absent shows that a refusal comes
    // before any folder is made.
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("Work"))) << c.name;
    EXPECT_FALSE(BibleCtl->FindModule(QString::fromLatin1(c.name))) << c.name;
  }
  EXPECT_TRUE(flags.empty());
  TNoteControl record;
  QString modulePath;
  // A name of blanks only is not refused with an error but answered with Nothing, as if no set had
  // been asked for.
  EXPECT_EQ(CreateNoteSet(record, Choices(QStringLiteral("  "), kRowNotes, root), modulePath, {}),
            TNoteSetOutcome::Nothing);
}

// A name another module has already (a compiled module, or a set of
// another kind) is refused and that module stays as it was; OK on a set of
// the chosen kind changes its description.
TEST_F(CreateNoteSet_, ANameTakenByAnotherModuleIsRefusedAndThatModuleKept) {
  // The path is kept to be compared after the refusals, which shows that the existing entry was
  // not overwritten.
  const QString compiled = root + QStringLiteral("Program/Nave");
  Add(*BibleCtl, QStringLiteral("Nave"), mcTopics, compiled, BibleCtlFormat::kDbCompiled);
  const QString journal = Create(Choices(QStringLiteral("Journal"), kRowNotes, root));
  ASSERT_FALSE(journal.isEmpty());
  capture.boxes.shown.clear();
  TNoteSetChoices book = Choices(QStringLiteral("journal"), kRowBook, root);
  // With a category given, the book passes that check, and the taken name is the only reason left
  // to refuse it.
  book.categories = {1};
  // The three clashes are a compiled module under its exact name, the same module in another
  // letter case and for another kind, and a personal notes set asked for again as a book.
  for (const TNoteSetChoices& choices : {Choices(QStringLiteral("Nave"), kRowNotes, root),
                                         Choices(QStringLiteral("nave"), kRowGreek, root), book}) {
    capture.boxes.shown.clear();
    TNoteControl record;
    QString modulePath;
    EXPECT_EQ(CreateNoteSet(record, choices, modulePath, {}), TNoteSetOutcome::Refused)
        << choices.name.toStdString();
    ASSERT_EQ(BoxTexts().size(), 1) << choices.name.toStdString();
    EXPECT_TRUE(BoxTexts()[0].contains(QLatin1String("ErrorDuplicateNoteName")))
        << BoxTexts()[0].toStdString();
  }
  // The new set would have gone into this folder under the root, away from the compiled module's
  // own path.
  EXPECT_FALSE(QFile::exists(root + QStringLiteral("Nave00")));
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Nave")));
  EXPECT_EQ(BibleCtl->GetModulePath(), compiled);
  EXPECT_EQ(BibleCtl->GetModuleDBCode(), BibleCtlFormat::kDbCompiled);
  EXPECT_EQ(BibleCtl->GetModuleCode(), mcTopics);
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Journal")));
  EXPECT_EQ(BibleCtl->GetModuleCode(), mcNotes);
  BibleCtl->EndAccess();

  // The same name with the same kind is no clash. Create expects the outcome Created here too, and
  // the same module path shows that the set was changed in place, with no second one beside it.
  TNoteSetChoices retitled = Choices(QStringLiteral("Journal"), kRowNotes, root);
  retitled.title = QStringLiteral("My journal");
  EXPECT_EQ(Create(retitled), journal);
  TNoteControl stored;
  ASSERT_TRUE(LoadNotesCtl(root + QStringLiteral("Journal00/v03000"), stored));
  EXPECT_EQ(stored.Title, QStringLiteral("My journal"));
}

// ---- Regrouping ------------------------------------------------------------------

class ReIndexNote_ : public NoteSetTest {
 protected:
  // A personal notes set of radix 50 whose notes 0 to 99 lie in the files
  // of bases 0 and 50 of its first group folder.
  void SetUp() override {
    // This registers the set with the default radix of 50 and writes v03000, so the two files made
    // below already fit the catalogue.
    Create(Choices(QStringLiteral("Mine"), kRowNotes, root));
    group = root + QStringLiteral("Mine00/");
    // Each file holds 50 notes of three lines, a numbered header and two lines of text: v00050 has
    // 150 lines, for the notes 50 to 99.
    for (int base : {0, 50}) {
      QStringList lines;
      for (int note = base; note < base + 50; ++note)
        lines << QStringLiteral("%1 <2020/01/01 10:00>").arg(note, 5, 10, QLatin1Char('0'))
              << QStringLiteral(" Note %1").arg(note) << QStringLiteral(" second line");
      WriteLines(group + QStringLiteral("v%1").arg(base, 5, 10, QLatin1Char('0')), lines);
    }
  }
  QString group;
};

TEST_F(ReIndexNote_, FourFilesOfTwentyFiveNotesReplaceTwoOfFifty) {
  ASSERT_TRUE(ReIndexNote(QStringLiteral("Mine"), 25, {}, root));
  // The control file v03000 lies in the same folder but holds no notes, so the regrouping must
  // leave it there.
  EXPECT_EQ(FilesIn(group),
            (QStringList{QStringLiteral("v00000"), QStringLiteral("v00025"), QStringLiteral("v00050"),
                         QStringLiteral("v00075"), QStringLiteral("v03000")}));
  // A file of 25 notes has 25 * 3 = 75 lines. The last note's header is at index 24 * 3 = 72, so
  // index 73 is its first text line: " Note 24" in v00000 and " Note 99" in v00075.
  for (int base : {0, 25, 50, 75}) {
    const QStringList lines = ReadLines(group + QStringLiteral("v%1").arg(base, 5, 10, QLatin1Char('0')));
    ASSERT_EQ(lines.size(), 75) << base;
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("%1").arg(base, 5, 10, QLatin1Char('0'))));
    EXPECT_EQ(lines[73], QStringLiteral(" Note %1").arg(base + 24));
  }
  ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Mine")));
  EXPECT_EQ(BibleCtl->GetModuleRadix(), 25);
  BibleCtl->EndAccess();
}

// The files are regrouped on disk: the new radix is there at once too, in
// the saved catalogue and in the notes control file, so neither a program
// stopped before its shutdown nor a catalogue rebuilt from the control
// files reads the new files with the old radix.
TEST_F(ReIndexNote_, TheNewRadixIsSavedWithTheRegroupedFiles) {
  ASSERT_TRUE(ReIndexNote(QStringLiteral("Mine"), 25, {}, root));
  // A second catalogue is loaded from the user folder, so the radix is read from the saved file
  // and not from the live object, which would hold it even if nothing had been saved.
  TBibleCtl saved;
  saved.FileLoad(UDPath);
  ASSERT_TRUE(saved.FindModule(QStringLiteral("Mine")));
  EXPECT_EQ(saved.GetModuleRadix(), 25);
  saved.EndAccess();
  TNoteControl record;
  InitNotesCtl(record);
  // The control file is read back as well, and the abbreviation is checked to show that the rest
  // of the record outlived the change of radix.
  ASSERT_TRUE(LoadNotesCtl(group + QStringLiteral("v03000"), record));
  EXPECT_EQ(record.Radix, 25);
  EXPECT_EQ(record.ModuleAbr, QStringLiteral("Mine"));
}

TEST_F(ReIndexNote_, AFileItCannotPlaceLeavesTheOldFilesAsTheyWere) {
  // A header that is no number: nothing can be placed safely.
  QStringList lines = ReadLines(group + QStringLiteral("v00050"));
  // Index 3 is the header of note 51, since the indexes 0 to 2 belong to note 50. The fault sits
  // in the second file, after a sound first one, so a regrouping that replaced files as it went
  // would already have changed v00000.
  lines[3] = QStringLiteral("xx051 broken");
  WriteLines(group + QStringLiteral("v00050"), lines);
  const QByteArray before = TestSupport::ReadAll(group + QStringLiteral("v00000"));

  EXPECT_FALSE(ReIndexNote(QStringLiteral("Mine"), 25, {}, root));
  // No v00025 or v00075 may remain: a failed run has to clear away or never place its new files.
  EXPECT_EQ(FilesIn(group),
            (QStringList{QStringLiteral("v00000"), QStringLiteral("v00050"), QStringLiteral("v03000")}));
  EXPECT_EQ(TestSupport::ReadAll(group + QStringLiteral("v00000")), before);
  EXPECT_EQ(ReadLines(group + QStringLiteral("v00050")), lines);
  ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Mine")));
  // The catalogue must keep the old radix as well, or it would look for the notes in files that do
  // not exist.
  EXPECT_EQ(BibleCtl->GetModuleRadix(), 50);
  BibleCtl->EndAccess();
}

TEST_F(ReIndexNote_, RebuildingTheMapRegroupsForANewRadix) {
  // With 12 notes to a file the bases are multiples of 12: note 99 falls in the file of base 96,
  // and 50 is no longer a base, so v00050 has to go.
  ASSERT_TRUE(RebuildNoteSet(QStringLiteral("Mine"), 12, {}));
  EXPECT_TRUE(QFile::exists(group + QStringLiteral("v00096")));
  EXPECT_FALSE(QFile::exists(group + QStringLiteral("v00050")));
  // A set that is not a personal notes set cannot be rebuilt.
  Create(Choices(QStringLiteral("Lex"), kRowGreek, root));
  EXPECT_FALSE(RebuildNoteSet(QStringLiteral("Lex"), 12, {}));
  EXPECT_TRUE(BoxTexts().last().contains(QLatin1String("ErrorCreateNoteIndex")));
}

// ---- Renaming --------------------------------------------------------------------

class RenameNoteSet_ : public NoteSetTest {};

TEST_F(RenameNoteSet_, FoldersMapControlFileCatalogueAndToolBarFollowTheNewName) {
  Create(Choices(QStringLiteral("Abc"), kRowNotes, root));
  // A note in another group folder, "03", shows that the renaming reaches all folders of the set
  // and not just the one with the control file.
  WriteLines(root + QStringLiteral("Abc03/v03100"),
             {QStringLiteral("03100 <2020/01/01 10:00>"), QStringLiteral(" x")});
  std::vector<TButtons> buttons(2);
  // The link names the set as "ABC" where the set is "Abc": it must be found in any letter case
  // and take the new name as typed, without the blanks. The second button names another module and
  // must stay as it is.
  buttons[0].hypertext = QStringLiteral("\\\\#Gen 1:1 ABC \\\\");
  buttons[1].hypertext = QStringLiteral("\\\\#Gen 1:1 Other \\\\");

  ASSERT_TRUE(RenameNoteSet(QStringLiteral("Abc"), QStringLiteral(" Study "), &buttons));
  EXPECT_FALSE(QFile::exists(root + QStringLiteral("Abc00")));
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("Study03/v03100")));
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("Study.Map")));
  TNoteControl stored;
  ASSERT_TRUE(LoadNotesCtl(root + QStringLiteral("Study00/v03000"), stored));
  EXPECT_EQ(stored.ModuleAbr, QStringLiteral("Study"));
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Study")));
  EXPECT_EQ(BibleCtl->GetModulePath(), root + QStringLiteral("Study"));
  BibleCtl->EndAccess();
  // The old name must be gone from the catalogue; a second entry under it would point to folders
  // that have moved.
  EXPECT_FALSE(BibleCtl->FindActiveModule(QStringLiteral("Abc")));
  EXPECT_EQ(buttons[0].hypertext, QStringLiteral("\\\\#Gen 1:1 Study \\\\"));
  EXPECT_EQ(buttons[1].hypertext, QStringLiteral("\\\\#Gen 1:1 Other \\\\"));
}

TEST_F(RenameNoteSet_, OnlyAChangeOfLetterCaseMayReuseATakenName) {
  Create(Choices(QStringLiteral("Abc"), kRowNotes, root));
  Create(Choices(QStringLiteral("Other"), kRowNotes, root));
  // Refused in turn are the unchanged name, a name another set has in other letter case, a name
  // with a blank inside and a name that creating a set refuses too. The tool bar buttons may be
  // left out with a null pointer.
  EXPECT_FALSE(RenameNoteSet(QStringLiteral("Abc"), QStringLiteral("Abc"), nullptr));
  EXPECT_FALSE(RenameNoteSet(QStringLiteral("Abc"), QStringLiteral("other"), nullptr));
  EXPECT_FALSE(RenameNoteSet(QStringLiteral("Abc"), QStringLiteral("two words"), nullptr));
  EXPECT_FALSE(RenameNoteSet(QStringLiteral("Abc"), QStringLiteral("Common"), nullptr));
  // After the refusals both sets still have their control files under their old names.
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("Abc00/v03000")));
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("Other00/v03000")));
  // "ABC" clashes only with the set being renamed, so it is let through, while "other" above
  // belonged to a different set.
  EXPECT_TRUE(RenameNoteSet(QStringLiteral("Abc"), QStringLiteral("ABC"), nullptr));
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("ABC")));
  // The exact comparison shows that the entry took the new spelling, not merely that it can still
  // be found.
  EXPECT_EQ(BibleCtl->GetModuleAbr(), QStringLiteral("ABC"));
  BibleCtl->EndAccess();
  // Paths are found in any letter case, on disk the folders may keep theirs.
  EXPECT_TRUE(File_Exists(root + QStringLiteral("ABC00/v03000")));
}

}  // namespace
