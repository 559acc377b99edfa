// The editor's file changed or deleted by another program while it is open:
// a text without unsaved changes is offered the changed file, a save asks
// before it writes over a version the editor has not seen, and a file that
// went is told and its text kept to be saved again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <cerrno>

#include "core/StrngLst.h"
#include "display/MdiCTL.h"
#include "display/WindowServices.h"
#include "editor/BasicEdGui.h"
#include "editor/MBCntrlGui.h"
#include "platform/Boxes.h"
#include "platform/SystemErrors.h"
#include "tests/editor/EditorFixture.h"

namespace {

class EditorDiskTest : public EditorNoteTest {
 protected:
  void SetUp() override {
    EditorNoteTest::SetUp();
    path = root + QStringLiteral("Sermon.txt");
    OtherProgramWrites("Grace and peace\r\nto you\r\n");
    editor = BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, rmNone);
    ASSERT_NE(editor, nullptr);
    Settle();
    capture.boxes.shown.clear();
  }
  void TearDown() override {
    capture.boxes.answers.assign(20, Platform::kAnswerNo);
    EditorNoteTest::TearDown();
  }

  // Each write stands at a time of its own, as writes a while apart do.
  void OtherProgramWrites(const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600 + 60 * ++writes_),
                                 QFileDevice::FileModificationTime));
  }
  QStringList OnDisk() const {
    QStringList lines;
    EXPECT_TRUE(LoadFromFile(lines, path));
    return lines;
  }
  // The boxes shown since the last call, by their text.
  QStringList Boxes() {
    QStringList texts;
    for (const Platform::BoxRequest& box : capture.boxes.shown) texts << box.text;
    capture.boxes.shown.clear();
    return texts;
  }

  QString path;
  TBasicEditor* editor = nullptr;

 private:
  int writes_ = 0;
};

TEST_F(EditorDiskTest, AnUnchangedTextIsOfferedTheChangedFileOnce) {
  for (const int answer : {Platform::kAnswerYes, Platform::kAnswerNo}) {
    SCOPED_TRACE(answer == Platform::kAnswerYes ? "loaded" : "declined");
    MemoSetLines(editor->MwpBox, {QStringLiteral("Grace and peace"), QStringLiteral("to you")});
    ASSERT_TRUE(editor->TBSaveClick());
    OtherProgramWrites("Grace and peace\r\nto you all\r\n");
    capture.boxes.answers = {answer};
    editor->CheckFileOnDisk();
    const QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(path)) << boxes[0].toStdString();
    EXPECT_EQ(capture.boxes.shown.size(), 0u);
    editor->CheckFileOnDisk();
    EXPECT_TRUE(Boxes().isEmpty()) << "asked again about the same version";

    if (answer == Platform::kAnswerYes) {
      EXPECT_EQ(editor->Lines(),
                (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("to you all")}));
      EXPECT_EQ(editor->Text(), editor->BaselineText) << "the loaded file is no unsaved change";
    } else {
      EXPECT_EQ(editor->Lines(), (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("to you")}));
      // The reader chose this text: saving it asks nothing more.
      MemoSetLines(editor->MwpBox, {QStringLiteral("Grace and peace"), QStringLiteral("to you, amen")});
      ASSERT_TRUE(editor->TBSaveClick());
      EXPECT_TRUE(Boxes().isEmpty());
      EXPECT_EQ(OnDisk(), (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("to you, amen")}));
    }
  }
}

TEST_F(EditorDiskTest, UnsavedChangesAreNotWrittenOverAnotherProgramsVersionUnasked) {
  MemoSetLines(editor->MwpBox, {QStringLiteral("Grace and peace"), QStringLiteral("typed here")});
  OtherProgramWrites("Grace and peace\r\nwritten elsewhere\r\n");
  editor->CheckFileOnDisk();
  EXPECT_TRUE(Boxes().isEmpty()) << "nothing to decide before a save";

  // No: neither text is lost.
  capture.boxes.answers = {Platform::kAnswerNo};
  EXPECT_FALSE(editor->TBSaveClick());
  QStringList boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(path));
  EXPECT_EQ(OnDisk(), (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("written elsewhere")}));
  EXPECT_EQ(editor->Lines(), (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("typed here")}));

  // Closing asks to save; a No to writing over the other version keeps the
  // editor open with its text.
  capture.boxes.answers = {Platform::kAnswerYes, Platform::kAnswerNo};
  EXPECT_FALSE(editor->close());
  Settle();
  EXPECT_EQ(Boxes().size(), 2);
  ASSERT_TRUE(IsBasicEditorForm(editor));
  EXPECT_EQ(OnDisk(), (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("written elsewhere")}));

  // Yes writes it, and the next save asks nothing.
  capture.boxes.answers = {Platform::kAnswerYes};
  EXPECT_TRUE(editor->TBSaveClick());
  EXPECT_EQ(Boxes().size(), 1);
  EXPECT_EQ(OnDisk(), (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("typed here")}));
  MemoSetLines(editor->MwpBox, {QStringLiteral("Grace and peace"), QStringLiteral("typed here, amen")});
  EXPECT_TRUE(editor->TBSaveClick());
  EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(EditorDiskTest, AFileDeletedMeanwhileIsToldAndItsTextSavedAgainAtTheClose) {
  ASSERT_TRUE(QFile::remove(path));
  editor->CheckFileOnDisk();
  const QStringList boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(path)) << boxes[0].toStdString();
  EXPECT_EQ(editor->Lines(), (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("to you")}));
  editor->CheckFileOnDisk();
  EXPECT_TRUE(Boxes().isEmpty()) << "told once";

  capture.boxes.answers = {Platform::kAnswerYes};
  EXPECT_TRUE(editor->close());
  Settle();
  EXPECT_EQ(Boxes().size(), 1) << "the save question, nothing more";
  EXPECT_EQ(OnDisk(), (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("to you")}));
}

// The listing of a tool's run, shown in the editor and deleted by the
// program as soon as it is shown (the compiler's errors): the editor keeps
// the listing without telling the reader the file went, and closes without
// a question, as nothing was changed.
TEST_F(EditorDiskTest, AListingTheProgramDeletesOnceShownIsNotToldGone) {
  InstallBasicEditor();
  DeleteShownFile(path);
  SetEditorOpener(nullptr);
  SetShownFileDeleted(nullptr);
  WindowServices().editorIsClipboardTarget = {};
  EXPECT_FALSE(QFile::exists(path));
  editor->CheckFileOnDisk();
  EXPECT_TRUE(Boxes().isEmpty());
  EXPECT_EQ(editor->Lines(), (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("to you")}));
  EXPECT_TRUE(editor->close());
  Settle();
  EXPECT_TRUE(Boxes().isEmpty()) << "asked to save a listing nobody changed";
  EXPECT_FALSE(QFile::exists(path));
}

// Another program replaced the file's folder (deleted it and made it
// again), so the file went with it, and the save fails too: the save tells
// its own reason, and the look that follows tells once that the file went,
// which that reason does not say. Once saving works, the text is written
// without further questions.
TEST_F(EditorDiskTest, AFailedSaveIntoAReplacedFolderAndTheFileThatWentAreEachToldOnce) {
  const QString folder = root + QStringLiteral("Replaced/");
  ASSERT_TRUE(QDir().mkpath(folder));
  path = folder + QStringLiteral("Psalm.txt");
  OtherProgramWrites("Praise\r\n");
  TBasicEditor* psalm = BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, rmNone);
  ASSERT_NE(psalm, nullptr);
  Settle();
  (void)Boxes();
  MemoSetLines(psalm->MwpBox, {QStringLiteral("Praise the Lord")});
  ASSERT_TRUE(QDir(folder).removeRecursively());
  ASSERT_TRUE(QDir().mkpath(folder));

  SetSafeSaveHook([](TSaveStep step) {
    return step == TSaveStep::WriteTemporary ? TSaveStepAction::Fail : TSaveStepAction::Run;
  });
  EXPECT_FALSE(psalm->TBSaveClick());
  SetSafeSaveHook({});
  QStringList boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
  EXPECT_TRUE(boxes[0].contains(path + QStringLiteral(" - ") + Platform::SystemErrorFromErrno(EIO).text))
      << boxes[0].toStdString();

  psalm->CheckFileOnDisk();
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
  EXPECT_TRUE(boxes[0].contains(path + QStringLiteral(" is no longer there"))) << boxes[0].toStdString();
  psalm->CheckFileOnDisk();
  EXPECT_TRUE(Boxes().isEmpty()) << "told once";

  EXPECT_TRUE(psalm->TBSaveClick());
  EXPECT_TRUE(Boxes().isEmpty());
  EXPECT_EQ(OnDisk(), QStringList{QStringLiteral("Praise the Lord")});
}

// The editor's own saves, and a file only touched, are no other program's
// change.
TEST_F(EditorDiskTest, OwnSavesAndATouchedFileAskNothing) {
  MemoSetLines(editor->MwpBox, {QStringLiteral("Grace and peace"), QStringLiteral("to you, amen")});
  ASSERT_TRUE(editor->TBSaveClick());
  editor->CheckFileOnDisk();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(
      file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime));
  file.close();
  editor->CheckFileOnDisk();
  MemoSetLines(editor->MwpBox, {QStringLiteral("Grace and peace")});
  EXPECT_TRUE(editor->TBSaveClick());
  EXPECT_TRUE(Boxes().isEmpty());
  EXPECT_EQ(OnDisk(), QStringList{QStringLiteral("Grace and peace")});
}

}  // namespace
