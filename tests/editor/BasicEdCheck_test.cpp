// The editor's Check command and its note-set find and replace.
#include "editor/BasicEdCheck.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <vector>

#include "compiler/BMBldMod.h"
#include "core/MdiLink.h"
#include "core/StrngLst.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "editor/BasicEdGui.h"
#include "editor/BasicEdNoteSet.h"
#include "editor/EditCheck.h"
#include "editor/MBCntrlGui.h"
#include "editor/Spell.h"
#include "editor/SpellCheckGui.h"
#include "modules/DLLNotes.h"
#include "platform/Boxes.h"
#include "tests/editor/EditorFixture.h"
#include "tests/modules/NoteFixture.h"
#include "tests/support/ModalDriver.h"

namespace {

// Fixture for the tests below. The helpers all work on TPC notes with pointer 0, so a test names a
// note by its number alone.
class EditorTools : public EditorNoteTest {
 protected:
  void SetUp() override {
    EditorNoteTest::SetUp();
    // Set after the base set-up and before a test opens an editor or runs a check.
    CheckHooks().stripper = Stripper;
  }
  void TearDown() override {
    // The base tears down while the hooks and commands are still in place. They are shared beyond
    // the fixture object, so they are then put back to their defaults and no callback reaches the
    // next test.
    EditorNoteTest::TearDown();
    CheckHooks() = TCheckHooks();
    EditorCommands() = TEditorCommands();
  }
  TBasicEditor* Open(int32_t note) {
    return BasicEditorFormInit(nullptr, TPC, 0, note, QString(), QString(), 0, 0, rmNone);
  }
  static bool Write(int32_t number, QStringList lines) {
    return NoteTextWrite(TPC, 0, number, lines, QString(), false, true);
  }
  // Reads the stored note, not the text in an open editor, which lets a test tell a saved change
  // from an unsaved one.
  static QStringList Note(int32_t number) {
    QStringList lines;
    EXPECT_TRUE(NoteRead(TPC, 0, number, lines));
    return lines;
  }
};

TEST_F(EditorTools, CheckSelectsTheFirstErrorOfTheCaretsParagraph) {
  InstallEditorCheckCommands();
  // Installing fills the check slot of the shared command table; the end of the test expects
  // removal to empty it again.
  EXPECT_TRUE(static_cast<bool>(EditorCommands().check));
  ASSERT_TRUE(Write(7, {QStringLiteral("Grace and peace"), QStringLiteral("to word,next you")}));
  TBasicEditor* editor = Open(7);
  ASSERT_NE(editor, nullptr);
  // More answers are queued than the single box expected, so a surplus box shows up as a wrong
  // count below.
  capture.boxes.answers.assign(3, Platform::kAnswerOk);
  EditorCheckCommand(*editor);
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("ErrorImbeddedPunctuation")));
  // With a line break counted as two characters, the start is 15 for "Grace and peace", 2 for the
  // break and 3 for "to ", which makes 20.
  EXPECT_EQ(MemoSelStart(editor->MwpBox), 20);  // "word,next" on line 1
  EXPECT_EQ(MemoSelLength(editor->MwpBox), 2);
  RemoveEditorCheckCommands();
  EXPECT_FALSE(static_cast<bool>(EditorCommands().check));
}

// The check's error box is a real modal window over the editor: the editor
// paints beneath it though the check has not finished its change, so the
// text the box names stays in view rather than what stood there last.
TEST_F(EditorTools, TheEditorPaintsUnderTheChecksErrorBox) {
  // Answers box requests by running a real dialog, whose nested event loop runs while the check is
  // still on the call stack. A canned answer would return at once and never give the editor a
  // chance to paint.
  struct ModalBoxes : Platform::BoxSeam {
    // Turns null if the editor is destroyed, in which case the test in Show yields false instead
    // of reading a dead widget.
    QPointer<QWidget> editor;
    bool paintedUnderBox = false;
    int Show(const Platform::BoxRequest& /*request*/) override {
      QDialog box;
      // Must be registered before exec(), which does not return until the dialog is closed; the
      // reject() in this action is what ends it.
      TestSupport::WhenModal([this](QWidget* modal) {
        // Judged by whether updates are enabled at that moment; no paint event is counted.
        paintedUnderBox = editor && editor->updatesEnabled();
        static_cast<QDialog*>(modal)->reject();
      });
      (void)box.exec();
      return Platform::kAnswerOk;
    }
  } boxes;
  // Declared after the boxes it points to, so it is destroyed before them.
  const Platform::ScopedBoxSeam seam(&boxes);
  InstallEditorCheckCommands();
  ASSERT_TRUE(Write(7, {QStringLiteral("You* have said it")}));  // a review mark left on a word
  TBasicEditor* editor = Open(7);
  ASSERT_NE(editor, nullptr);
  // Has to be set before the check runs, since a null pointer would record false.
  boxes.editor = editor;
  EditorCheckCommand(*editor);
  EXPECT_TRUE(boxes.paintedUnderBox) << "the editor did not paint while the box was open";
  EXPECT_TRUE(editor->updatesEnabled()) << "the editor stayed frozen after the check";
  EXPECT_EQ(MemoSelStart(editor->MwpBox), 0);  // "You*" selected
  RemoveEditorCheckCommands();
}

// Pasted paragraph marks and hyphen marks are dealt with before either check,
// so a note holding them checks clean and keeps the result.
TEST_F(EditorTools, CheckAndSpellCheckNumberPastedParagraphsAndRestoreHyphensFirst) {
  InstallEditorCheckCommands();
  // The two marks become 1 and 2, "~!~" becomes a plain hyphen, and the empty line between them
  // stays without taking a number.
  const QStringList pasted = {QStringLiteral("$$ grace well~!~known"), QString(), QStringLiteral("$$ grace")};
  const QStringList kept = {QStringLiteral("\\!\\@1.\\@\\! grace well-known"), QString(),
                            QStringLiteral("\\!\\@2.\\@\\! grace")};
  ASSERT_TRUE(Write(7, pasted));
  TBasicEditor* editor = Open(7);
  ASSERT_NE(editor, nullptr);
  capture.boxes.answers.assign(3, Platform::kAnswerOk);
  EditorCheckCommand(*editor);
  // The streamed front() is evaluated only when the expectation fails, which means the list has an
  // entry to show.
  EXPECT_TRUE(capture.boxes.shown.empty()) << capture.boxes.shown.front().text.toStdString();
  EXPECT_EQ(editor->Lines(), kept);

  // The spell check walks the prepared text: every word is known.
  const QString savedShared = SDPath;
  // Set before the dictionary path is asked for, so that the word list is written under the test's
  // own root. The directory is made first because opening a QFile does not create it.
  SDPath = root;
  ASSERT_TRUE(QDir().mkpath(GetSystemSpellDictionaryPath()));
  QFile list(GetSystemSpellDictionaryPath() + QStringLiteral("English.Dct"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // "well-known" needs no entry of its own: "well" and "known" are listed separately.
  list.write("grace\r\nknown\r\nwell\r\n");
  list.close();
  // Starts from empty lists so that words left by an earlier test cannot make the text pass, then
  // adds the same three words as the file holds.
  SpellLists() = TSpellLists();
  for (const char* word : {"grace", "known", "well"})
    AddWord(QString::fromLatin1(word), SpellLists().systemWords, SpellLists().systemCodes);
  // The check above has already numbered the editor's text, so the pasted form is put back to make
  // the spell check do the preparation itself.
  MemoSetLines(editor->MwpBox, pasted);
  // The dialog may finish on its own before the action runs: the action
  // then must leave a later test's dialog alone.
  QStringList reported;
  // Held by shared pointer and copied into the action, so the flag is still alive if the action
  // runs after this test has returned.
  const auto waiting = std::make_shared<bool>(true);
  TestSupport::WhenModal([&reported, waiting](QWidget* window) {
    auto* dialog = dynamic_cast<TSpellCheck*>(window);
    // The flag is tested before anything else because "reported" is captured by reference and may
    // no longer exist in a late run.
    if (!*waiting || dialog == nullptr) return;
    if (dialog->isVisible() && dialog->CmdStart->isEnabled()) dialog->CmdStartClick();
    // Visibility is asked again since starting the check can finish and close the dialog. If it is
    // still open, the check has stopped at a word: that word is recorded and the dialog is left.
    if (dialog->isVisible()) {
      reported << dialog->TextData->textCursor().selectedText();
      dialog->CmdExitClick();
    }
  });
  EditorSpellCheckCommand(*editor);
  *waiting = false;
  EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(editor->Lines(), kept);
  SpellLists() = TSpellLists();
  SDPath = savedShared;
  RemoveEditorCheckCommands();
}

// A dictionary index that is checked or formatted is rewritten: the notes
// windows showing that entry close, a window of another entry stays.
TEST_F(EditorTools, CheckingOrFormattingADictionaryIndexClosesTheNotesWindowsShowingIt) {
  InstallEditorCheckCommands();
  ASSERT_TRUE(Write(7, {QStringLiteral("$Index"), QStringLiteral("grace 12")}));
  // Makes a notes window and sets its identity fields by hand instead of filling it from the note.
  // Only the note number differs between two such windows. The result is a QPointer because
  // closing may delete the window.
  const auto notesWindow = [](int32_t note) {
    QPointer<TMdiChild> window = MdiMake(nullptr, ctNTS, wsNormal, QRect(40, 40, 300, 200), TPC, 0);
    EXPECT_NE(window, nullptr);
    window->FormId = ctNTS;
    window->NoteType = TPC;
    window->NotePtr = 0;
    window->NoteNmbr = note;
    window->show();
    return window;
  };
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // processEvents() does not itself carry out deferred deletions, so they are sent explicitly;
    // otherwise a closed window could linger as an object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  QPointer<TMdiChild> entry = notesWindow(7);
  QPointer<TMdiChild> other = notesWindow(8);
  TBasicEditor* editor = Open(7);
  ASSERT_NE(editor, nullptr);
  capture.boxes.answers.assign(3, Platform::kAnswerOk);
  EditorCheckCommand(*editor);
  settle();
  // Either outcome counts as closed: the object is gone, or it is still there but hidden.
  EXPECT_TRUE(entry.isNull() || !entry->isVisible()) << "the checked entry's window";
  // An assertion, since the next line dereferences the pointer.
  ASSERT_FALSE(other.isNull());
  EXPECT_TRUE(other->isVisible());

  // The check has closed the first window for note 7, so formatting needs a new one to act on.
  entry = notesWindow(7);
  editor->PopupFormatClick(true);
  settle();
  EXPECT_TRUE(entry.isNull() || !entry->isVisible()) << "the formatted entry's window";
  EXPECT_FALSE(other.isNull());
  if (other) other->close();
  settle();
}

TEST_F(EditorTools, ANoteSetReplaceCanBePreviewedAndUndone) {
  ASSERT_TRUE(Write(7, {QStringLiteral("grace here")}));
  ASSERT_TRUE(Write(8, {QStringLiteral("Grace and peace")}));
  TBasicEditor* editor = Open(7);
  ASSERT_NE(editor, nullptr);
  TNoteSetPanel* panel = NoteSetPanel(*editor);
  ASSERT_NE(panel, nullptr);
  editor->ReplaceFindWhat->setEditText(QStringLiteral("grace"));
  editor->ReplaceReplaceWith->setEditText(QStringLiteral("mercy"));
  QString shown;
  // Registered before the click because the preview is modal and holds the call until its window
  // closes.
  TestSupport::WhenModal([&shown](QWidget* window) {
    shown = window->windowTitle();
    window->close();
  });
  panel->ReplacePreviewClick();
  // The one hit is "Grace" in note 8. Note 7 holds the word too but is open in the editor and is
  // not counted.
  EXPECT_EQ(shown, QStringLiteral("Preview (1)"));
  EXPECT_TRUE(panel->ReplaceReplace->isEnabled());
  // Previewing writes nothing; the stored note is still as it was.
  EXPECT_EQ(Note(8).first(), QStringLiteral("Grace and peace"));

  TestSupport::WhenModal([](QWidget* window) { window->close(); });
  panel->ReplaceReplaceClick();
  // The search ignores case and the replacement takes over the capital of the word found: "Grace"
  // becomes "Mercy" although "mercy" was typed.
  EXPECT_EQ(Note(8).first(), QStringLiteral("Mercy and peace"));
  EXPECT_EQ(editor->Lines().first(), QStringLiteral("grace here")) << "the edited note is the editor's";
  EXPECT_TRUE(panel->ReplaceUndo->isEnabled());
  panel->ReplaceUndoClick();
  EXPECT_EQ(Note(8).first(), QStringLiteral("Grace and peace"));
  // The undo can be used once; restoring the note also disables the button.
  EXPECT_FALSE(panel->ReplaceUndo->isEnabled());
}

// The busy pointer stands while the note set's files are rewritten, and the
// normal pointer is back afterwards, also when a file cannot be saved.
TEST_F(EditorTools, ANoteSetReplaceShowsTheBusyPointerWhileItWorks) {
  ASSERT_TRUE(Write(7, {QStringLiteral("grace here")}));
  ASSERT_TRUE(Write(60, {QStringLiteral("Grace and peace")}));
  TBasicEditor* editor = Open(7);
  ASSERT_NE(editor, nullptr);
  TNoteSetPanel* panel = NoteSetPanel(*editor);
  ASSERT_NE(panel, nullptr);
  // Without this starting point, the later expectation that no override pointer remains could fail
  // for a reason unrelated to the replace.
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  std::vector<int> pointers;  // at each save of a file: the pointer's shape, -1 for none
  bool fail = false;
  // The hook sees several steps of a save. Sampling just the temporary write gives one entry per
  // attempt, and returning Fail there makes that save fail.
  SetSafeSaveHook([&pointers, &fail](TSaveStep step) {
    if (step != TSaveStep::WriteTemporary) return TSaveStepAction::Run;
    const QCursor* pointer = QGuiApplication::overrideCursor();
    pointers.push_back(pointer != nullptr ? static_cast<int>(pointer->shape()) : -1);
    return fail ? TSaveStepAction::Fail : TSaveStepAction::Run;
  });
  // A replace whose files all fail to save has nothing to report.
  const auto replace = [&](const char* find, const char* with, bool reported) {
    pointers.clear();
    editor->ReplaceFindWhat->setEditText(QString::fromLatin1(find));
    editor->ReplaceReplaceWith->setEditText(QString::fromLatin1(with));
    // -2 means the report never appeared, -1 that it appeared with no override pointer, and other
    // values are the pointer's shape.
    int shown = -2;
    // The action is armed only when a report is due, because an unused one could close a later
    // dialog.
    if (reported) {
      TestSupport::WhenModal([&shown](QWidget* window) {
        const QCursor* pointer = QGuiApplication::overrideCursor();
        shown = pointer != nullptr ? static_cast<int>(pointer->shape()) : -1;
        window->close();
      });
    }
    panel->ReplaceReplaceClick();
    // One save under the wait pointer is enough; the samples are not required to agree.
    EXPECT_NE(std::find(pointers.begin(), pointers.end(), static_cast<int>(Qt::WaitCursor)), pointers.end());
    if (reported) {
      EXPECT_NE(shown, -2) << "no report";
      EXPECT_NE(shown, static_cast<int>(Qt::WaitCursor)) << "the report is read with the normal pointer";
    }
    // In the failing run this also shows that the undo offered by the earlier successful replace
    // is no longer available.
    EXPECT_EQ(panel->ReplaceUndo->isEnabled(), reported);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  };
  replace("grace", "mercy", true);
  EXPECT_EQ(Note(60).first(), QStringLiteral("Mercy and peace"));

  // The hook holds this flag by reference, so the change applies from the next save on. "mercy" is
  // searched for because the first run left "Mercy" in note 60.
  fail = true;
  // Answers for the message boxes that failed saves may raise, so that none waits for a user.
  capture.boxes.answers.assign(10, Platform::kAnswerOk);
  replace("mercy", "love", false);
  // The hook refers to this function's local variables and must be removed before they go out of
  // scope.
  SetSafeSaveHook({});
  EXPECT_EQ(Note(60).first(), QStringLiteral("Mercy and peace")) << "the failed save changed nothing";
}

TEST_F(EditorTools, OpeningOrClosingAnEditorEndsTheUndoOfANoteSetReplace) {
  ASSERT_TRUE(Write(7, {QStringLiteral("grace here")}));
  ASSERT_TRUE(Write(60, {QStringLiteral("Grace and peace")}));
  // Counts the undo copies on disk, searching the test root and its subdirectories, so the test
  // sees the files themselves and not just the button's state.
  const auto undoCopies = [this] {
    int count = 0;
    QDirIterator files(root, {QStringLiteral("*.UnDo")}, QDir::Files, QDirIterator::Subdirectories);
    for (; files.hasNext(); files.next()) ++count;
    return count;
  };
  // Replaces "grace" with "mercy" from the given editor's panel, closes the report and expects the
  // undo to be on offer.
  const auto replace = [](TBasicEditor* editor) {
    TNoteSetPanel* panel = NoteSetPanel(*editor);
    editor->ReplaceFindWhat->setEditText(QStringLiteral("grace"));
    editor->ReplaceReplaceWith->setEditText(QStringLiteral("mercy"));
    TestSupport::WhenModal([](QWidget* window) { window->close(); });
    panel->ReplaceReplaceClick();
    EXPECT_TRUE(panel->ReplaceUndo->isEnabled());
  };

  TBasicEditor* first = Open(7);
  ASSERT_NE(first, nullptr);
  replace(first);
  EXPECT_EQ(undoCopies(), 1);
  // Opening note 60 in a second editor drops the undo copy but not the replacement already saved
  // there.
  TBasicEditor* second = Open(60);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(undoCopies(), 0);
  EXPECT_EQ(Note(60).first(), QStringLiteral("Mercy and peace")) << "the replace stays";

  // Note 60 now reads "Mercy", so a freshly written note 8 gives the second replace something to
  // find.
  ASSERT_TRUE(Write(8, {QStringLiteral("grace again")}));
  replace(second);
  EXPECT_EQ(undoCopies(), 1);
  // Closing the editor whose panel made the replace ends the undo as well.
  EXPECT_TRUE(second->close());
  EXPECT_EQ(undoCopies(), 0);
  // The word found was lower case, so the replacement is too.
  EXPECT_EQ(Note(8).first(), QStringLiteral("mercy again"));
}

}  // namespace
