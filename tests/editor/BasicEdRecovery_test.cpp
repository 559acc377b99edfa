// The editor when the program is asked to end from outside (a signal, as
// the session's end sends it): a changed text is kept for the next start,
// nothing is asked and the note stays as saved, also when the question was
// already up; the next start opens the kept text in an editor on its note,
// marked as changed, and says so once; a text whose module is gone stays in
// its file, which the notice names; a text that cannot be kept keeps its
// editor open.
#include "editor/BasicEdGui.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <csignal>

#include "core/MdiLink.h"
#include "core/QelTypes.h"
#include "editor/EditRecovery.h"
#include "modules/NoteText.h"
#include "platform/Boxes.h"
#include "platform/TerminationSignals.h"
#include "tests/editor/EditorFixture.h"

namespace {

// Answers the editor's question as a request to end does: it comes while
// the box is up and puts it away unanswered.
class TerminatedWhileAsking : public Platform::BoxSeam {
 public:
  int Show(const Platform::BoxRequest& request) override {
    shown.push_back(request);
    if (request.text.contains(QLatin1String("QueryEditDataChanged"))) ::raise(SIGTERM);
    return Platform::kAnswerCancel;
  }
  std::vector<Platform::BoxRequest> shown;
};

class EditorRecoveryTest : public EditorNoteTest {
 protected:
  void SetUp() override {
    EditorNoteTest::SetUp();
    QStringList note = kSaved;
    ASSERT_TRUE(NoteTextWrite(TPC, 0, 7, note, QString(), false, true));
    Platform::InstallTerminationRequest([] {});
  }
  void TearDown() override {
    // A fresh installation forgets the request: the other tests run as usual.
    Platform::InstallTerminationRequest(nullptr);
    capture.boxes.answers.assign(20, Platform::kAnswerNo);
    EditorNoteTest::TearDown();
  }

  // The request to end, as the signal brings it.
  static void RequestTheEnd() {
    ::raise(SIGTERM);
    ASSERT_TRUE(Platform::TerminationRequested());
  }

  static TBasicEditor* OpenNote() {
    TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 7, QString(), QString(), 0, 0, rmNone);
    EXPECT_NE(editor, nullptr);
    editor->MwpBox->appendPlainText(QStringLiteral("typed, not saved"));
    return editor;
  }

  static QStringList SavedNote() {
    (void)NoteTextFlushNoteBufferAndReset();
    QStringList note;
    EXPECT_TRUE(NoteRead(TPC, 0, 7, note));
    return note;
  }

  int Boxes(const char* name) const {
    return static_cast<int>(capture.BoxTexts().filter(QLatin1String(name)).size());
  }

  const QStringList kSaved = {QStringLiteral("Grace and peace")};
  const QStringList kTyped = {QStringLiteral("Grace and peace"), QStringLiteral("typed, not saved")};
};

TEST_F(EditorRecoveryTest, ATextChangedWhenTheEndIsAskedForIsKeptUnaskedAndOpenedOnceAtTheNextStart) {
  TBasicEditor* editor = OpenNote();
  RequestTheEnd();
  EXPECT_TRUE(CloseAllBasicEditors());
  Settle();
  EXPECT_FALSE(IsBasicEditorActive());
  EXPECT_EQ(Boxes("QueryEditDataChanged"), 0) << "nobody may be there to answer";
  EXPECT_EQ(SavedNote(), kSaved) << "the note is not written over unasked";
  const TRecoveryList kept = ReadRecoveryList();
  ASSERT_EQ(kept.edits.size(), 1u);
  EXPECT_EQ(LoadRecoveredText(kept.edits[0]), kTyped);
  (void)editor;

  // The next start.
  Platform::InstallTerminationRequest([] {});
  ReopenRecoveredEdits();
  ASSERT_EQ(BasicEditors().size(), 1u);
  TBasicEditor* again = BasicEditors().front();
  EXPECT_EQ(again->WorkSpace.NoteType, TPC);
  EXPECT_EQ(again->WorkSpace.NoteNumber, 7);
  EXPECT_EQ(again->Lines(), kTyped);
  EXPECT_TRUE(again->SaveRequired);
  EXPECT_EQ(Boxes("ErrorInterruptedEditsKept"), 1);
  EXPECT_FALSE(QFile::exists(RecoveryFilePath(kept.edits[0])));
  EXPECT_FALSE(QFile::exists(RecoveryListPath()));
  ReopenRecoveredEdits();
  EXPECT_EQ(Boxes("ErrorInterruptedEditsKept"), 1) << "told once";

  // Closing asks as for any change; Yes stores the kept text.
  capture.boxes.answers = {Platform::kAnswerYes};
  EXPECT_TRUE(again->close());
  EXPECT_EQ(SavedNote(), kTyped);
}

TEST_F(EditorRecoveryTest, AQuestionPutAwayByTheRequestIsNoNoAndTheTextIsKept) {
  TBasicEditor* editor = OpenNote();
  TerminatedWhileAsking asking;
  Platform::ScopedBoxSeam seam(&asking);
  EXPECT_TRUE(editor->close());
  Settle();
  ASSERT_EQ(asking.shown.size(), 1u);
  EXPECT_FALSE(IsBasicEditorActive());
  EXPECT_EQ(SavedNote(), kSaved);
  const TRecoveryList kept = ReadRecoveryList();
  ASSERT_EQ(kept.edits.size(), 1u);
  EXPECT_EQ(LoadRecoveredText(kept.edits[0]), kTyped);
}

TEST_F(EditorRecoveryTest, ATextWhoseModuleIsGoneStaysInItsFileWhichTheNoticeNames) {
  OpenNote();
  RequestTheEnd();
  EXPECT_TRUE(CloseAllBasicEditors());
  Settle();
  const TRecoveryList kept = ReadRecoveryList();
  ASSERT_EQ(kept.edits.size(), 1u);
  catalogue.modules.clear();
  ReopenRecoveredEdits();
  EXPECT_FALSE(IsBasicEditorActive());
  const QStringList notices = capture.BoxTexts().filter(QLatin1String("ErrorInterruptedEditsKept"));
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].contains(RecoveryFilePath(kept.edits[0]))) << notices[0].toStdString();
  EXPECT_EQ(LoadRecoveredText(kept.edits[0]), kTyped);
  EXPECT_FALSE(QFile::exists(RecoveryListPath())) << "told once";
}

TEST_F(EditorRecoveryTest, ATextThatCannotBeKeptKeepsItsEditorOpen) {
  TBasicEditor* editor = OpenNote();
  ASSERT_TRUE(TestSupport::WriteAll(RecoveryFolder().chopped(1), "a file where the folder must go"));
  RequestTheEnd();
  EXPECT_FALSE(CloseAllBasicEditors());
  Settle();
  ASSERT_TRUE(IsBasicEditorActive());
  EXPECT_EQ(editor->Lines(), kTyped);
  EXPECT_EQ(Boxes("ErrorNoteSaveFailed"), 1);
  EXPECT_EQ(SavedNote(), kSaved);
}

}  // namespace
