/*
 * Runs one find-and-replace over a whole topics set on disk, first as a preview and then as a
 * write, and compares the note files, their ".UnDo" copies, the report, the hits, the file names
 * and the status text. Each run goes through Run, which hands the fixture's own members over as
 * outputs, so a check sees what the latest run left there. The workspace names note 1 as the one
 * held by the editor, and its text must stay out of counts and writes. Undo needs a preceding
 * write, because it works from the copies that the write made.
 */
#include "editor/EditReplace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/StrngLst.h"
#include "editor/BasicEd.h"
#include "tests/modules/NoteFixture.h"

namespace {

// A topics note set "Study" of two note files; the editor holds note 1.
class ReplaceInNoteSet : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    AddPlain(TPC, 0, QStringLiteral("Study"));
    WriteFile(root + QStringLiteral("Study00/t03000"), "ModuleAbr=Study\r\n");
    // Four lines hold "lord" in some case: one in note 1, two in note 2 and one in note 50. As
    // note 1 is being edited, a full run counts 3, the number the tests below rely on.
    WriteFile(
        First(),
        "00001 Edited\r\n the lord here\r\n00002 Second\r\n The Lord said\r\n nothing\r\n lord again\r\n");
    WriteFile(Second(), "00050 Third\r\n of the lord\r\n");
    workSpace.NoteType = TPC;
    workSpace.Module = 0;
    workSpace.NoteNumber = 1;
  }
  QString First() const { return root + QStringLiteral("Study00/t00000"); }
  QString Second() const { return root + QStringLiteral("Study00/t00050"); }
  int Run(bool preview, const QString& find, const QString& replace) {
    // The callback overwrites status, so a test sees the last text told and an empty string if
    // none was.
    return Edit_ReplaceInNoteSet(
        workSpace, [this](const QString& text) { status = text; }, preview, find, replace, report, results,
        files);
  }

  TWorkSpace workSpace;
  QString status;
  QStringList report;
  TNoteFindResults results;
  TFileNames files;
};

TEST_F(ReplaceInNoteSet, PreviewReplaceAndUndoKeepTheOriginals) {
  const QStringList firstBefore = Lines(First());
  const QStringList secondBefore = Lines(Second());
  EXPECT_EQ(Run(true, QStringLiteral("lord"), QStringLiteral("master")), 3);
  EXPECT_EQ(Lines(First()), firstBefore);
  EXPECT_EQ(files, (QStringList{First(), Second()}));
  EXPECT_EQ(status, QStringLiteral("3"));
  EXPECT_EQ(report,
            (QStringList{QStringLiteral("00002 Second"), QStringLiteral("   1    The Lord said"),
                         QStringLiteral("     -> The Master said"), QStringLiteral("   3    lord again"),
                         QStringLiteral("     -> master again"), QStringLiteral("00050 Third"),
                         QStringLiteral("   1    of the lord"), QStringLiteral("     -> of the master")}));
  // There is one result for each note and not for each hit: note 2 has two hits but one entry,
  // placed at its first hit line.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].noteKey, 2);
  EXPECT_EQ(results[0].position, 1);
  EXPECT_EQ(results[1].noteKey, 50);

  EXPECT_EQ(Run(false, QStringLiteral("lord"), QStringLiteral("master")), 3);
  EXPECT_EQ(Lines(First()), (QStringList{QStringLiteral("00001 Edited"), QStringLiteral(" the lord here"),
                                         QStringLiteral("00002 Second"), QStringLiteral(" The Master said"),
                                         QStringLiteral(" nothing"), QStringLiteral(" master again")}))
      << "the edited note is left to the editor";
  // The copy holds the whole former file, with the edited note in it, which is what lets Undo
  // restore the file exactly.
  EXPECT_EQ(Lines(First() + QStringLiteral(".UnDo")), firstBefore);
  EXPECT_EQ(Lines(Second() + QStringLiteral(".UnDo")), secondBefore);

  // Undo puts both files back and uses up the copies, so a second call has nothing to restore and
  // returns false.
  EXPECT_TRUE(Edit_ReplaceInNoteSetUndo(workSpace, {}, 1));
  EXPECT_EQ(Lines(First()), firstBefore);
  EXPECT_EQ(Lines(Second()), secondBefore);
  EXPECT_FALSE(QFile::exists(First() + QStringLiteral(".UnDo")));
  EXPECT_FALSE(Edit_ReplaceInNoteSetUndo(workSpace, {}, 0)) << "no copies are left";
}

TEST_F(ReplaceInNoteSet, NothingOutsideTheEditedNoteChangesNothing) {
  // In this set "here" stands only in note 1, the edited one, so there is neither a hit nor a
  // status text.
  EXPECT_EQ(Run(true, QStringLiteral("here"), QStringLiteral("there")), 0);
  EXPECT_TRUE(report.isEmpty());
  EXPECT_TRUE(files.isEmpty());
  EXPECT_TRUE(status.isEmpty());
  // With a file in the editor there is no note set to search, so even "lord" gives 0.
  workSpace.IsFile = true;
  EXPECT_EQ(Run(true, QStringLiteral("lord"), QStringLiteral("master")), 0);
}

TEST_F(ReplaceInNoteSet, FindOnlyReportsHitsAndNeverWrites) {
  const QStringList before = Lines(First());
  // kFindOnly travels in the place of the replacement text and outranks preview being false: hits
  // are counted but no file or copy is written.
  EXPECT_EQ(Run(false, QStringLiteral("lord"), QString(kFindOnly)), 3);
  // Two note headers and three hit lines; a replacement would add three "->" lines and make it 8.
  EXPECT_EQ(report.size(), 5);
  for (const QString& line : report) EXPECT_FALSE(line.contains(QStringLiteral("->"))) << line.toStdString();
  EXPECT_EQ(Lines(First()), before);
  EXPECT_FALSE(QFile::exists(First() + QStringLiteral(".UnDo")));
}

TEST_F(ReplaceInNoteSet, AFindTextOfTwoWordsIsReplacedAcrossALineBreak) {
  WriteFile(Second(), "00050 Third\r\n they came to the\r\n end of all\r\n and more\r\n");
  EXPECT_EQ(Run(false, QStringLiteral("the end"), QStringLiteral("the close")), 1);
  // The match begins with the last word of one line and ends with the first word of the next. The
  // replacement goes whole onto the second line, so "the" leaves the first and the number of lines
  // stays the same.
  EXPECT_EQ(Lines(Second()), (QStringList{QStringLiteral("00050 Third"), QStringLiteral(" they came to"),
                                          QStringLiteral(" the close of all"), QStringLiteral(" and more")}));
  EXPECT_EQ(report,
            (QStringList{QStringLiteral("00050 Third"), QStringLiteral("   1    they came to the"),
                         QStringLiteral("     -> they came to"), QStringLiteral("         the close of all"),
                         QStringLiteral("         and more")}));
}

TEST_F(ReplaceInNoteSet, AFailedSaveLeavesTheNoteFileAsItWas) {
  const QStringList before = Lines(Second());
  // The hook fails each step of a safe save, so no note file can be rewritten.
  SetSafeSaveHook([](TSaveStep) { return TSaveStepAction::Fail; });
  // Nothing reached the disk: nothing is counted or reported as replaced.
  EXPECT_EQ(Run(false, QStringLiteral("lord"), QStringLiteral("master")), 0);
  SetSafeSaveHook({});
  EXPECT_TRUE(report.isEmpty()) << report.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Lines(Second()), before);
  // The copy is there although the save failed, so it is made before the note file is written and
  // by a way the hook does not stop.
  EXPECT_EQ(Lines(Second() + QStringLiteral(".UnDo")), before);
}

// A note file whose previous text cannot be kept beside it for Undo is not
// changed, and says so; the count and the report hold only what was
// replaced.
TEST_F(ReplaceInNoteSet, AFileWithoutItsUndoCopyIsLeftAndTold) {
  const QStringList before = Lines(Second());
  // A folder under the copy's name keeps the copy from being made. Only note 50's file is blocked,
  // which leaves the two hits of note 2.
  ASSERT_TRUE(QDir().mkpath(Second() + QStringLiteral(".UnDo")));
  EXPECT_EQ(Run(false, QStringLiteral("lord"), QStringLiteral("master")), 2);
  EXPECT_EQ(Lines(Second()), before);
  EXPECT_EQ(Lines(First())[3], QStringLiteral(" The Master said"));
  EXPECT_FALSE(report.join(QLatin1Char('|')).contains(QStringLiteral("Third")))
      << report.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(status, QStringLiteral("2"));
  const QStringList boxes = capture.BoxTexts();
  ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(boxes[0].contains(Second())) << boxes[0].toStdString();
}

}  // namespace
