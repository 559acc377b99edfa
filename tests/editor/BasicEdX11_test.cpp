// The editor on a real X server with a window manager, typed into with real
// keys: Enter keeps the indent, Ctrl+B wraps the word in bold codes, Ctrl+C
// puts the selection on the clipboard other programs read, and Ctrl+Z (which
// the text box would take for its own undo) saves and closes the editor. A
// note is typed into, reflowed (Ctrl+T), auto-formatted (Ctrl+Q), searched
// (Ctrl+F, Enter), replaced in (Ctrl+R) and saved as the window manager
// closes its window. Ctrl+K checks the note, and the spell check dialog is
// walked with its own keys.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/VBForms.h"
#include "editor/BasicEdCheck.h"
#include "editor/BasicEdGui.h"
#include "editor/EditRoutines.h"
#include "editor/MBCntrlGui.h"
#include "editor/Spell.h"
#include "editor/SpellCheckGui.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "platform/SystemClipboard.h"
#include "tests/editor/EditorMessages.h"
#include "tests/modules/NoteFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

namespace {

class BasicEditorX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    savedUser_ = UDPath;
    UDPath = dir_.path() + QLatin1Char('/');
    InstallEditorHost(&host_);
  }
  void TearDown() override {
    (void)CloseAllBasicEditors();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    InstallEditorHost(nullptr);
    UDPath = savedUser_;
  }

  QTemporaryDir dir_;
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam boxSeam_{&boxes_};
  Platform::SystemClipboard clipboard_;
  Platform::ScopedClipboardSeam clipboardSeam_{&clipboard_};
  EditorMessages messages_;
  TEditorHost host_;
  QString savedUser_;
};

TEST_F(BasicEditorX11, RealKeysIndentFormatCopyAndSaveAndExit) {
  QEL_REQUIRE_X11();
  const QString path = UDPath + QStringLiteral("Typed.txt");
  ASSERT_TRUE(SaveToFile({QStringLiteral("first"), QStringLiteral("   indented")}, path));
  TBasicEditor* editor = BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  editor->raise();
  editor->activateWindow();
  ASSERT_TRUE(
      X11::WaitFor([&] { return editor->windowHandle() != nullptr && editor->windowHandle()->isExposed(); }));
  ASSERT_FALSE(X11::FramedGeometry(editor).isEmpty());
  ASSERT_TRUE(X11::Click(editor->MwpBox->viewport(), QPoint(200, 200)));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->isActiveWindow() && editor->MwpBox->hasFocus(); }));
  QApplication::processEvents();

  // The caret at the end of the indented line: Enter keeps its indent.
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+End")));
  ASSERT_TRUE(X11::Key(QStringLiteral("Return")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Lines().size() == 3; }, 5000));
  ASSERT_TRUE(X11::TypeText(QStringLiteral("word")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Lines().value(2).contains(QStringLiteral("word")); }, 5000));
  EXPECT_EQ(editor->Lines()[2], QStringLiteral("   word "));

  // Ctrl+B wraps the word at the caret.
  ASSERT_TRUE(X11::Key(QStringLiteral("Left")));
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+b")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Lines()[2].contains(QStringLiteral("\\\\")); }, 5000));
  EXPECT_EQ(editor->Lines()[2], QStringLiteral("   \\\\word\\\\ "));

  // Ctrl+C: the selection goes to the clipboard others read.
  MemoSetSelection(editor->MwpBox, 0, 5);
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+c")));
  EXPECT_TRUE(X11::WaitFor([] { return X11::Clipboard() == "first"; }, 5000))
      << X11::Clipboard().toStdString();

  // Ctrl+Z saves and closes.
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+z")));
  ASSERT_TRUE(X11::WaitFor([] { return !IsBasicEditorActive(); }, 5000)) << "the editor stayed open";
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFile(onDisk, path));
  EXPECT_EQ(onDisk, (QStringList{QStringLiteral("first"), QStringLiteral("   indented"),
                                 QStringLiteral("   \\\\word\\\\")}));
}

// Brings the editor up on the screen with the focus in its text; false when
// it never gets there.
bool FocusOnScreen(TBasicEditor* editor) {
  editor->raise();
  editor->activateWindow();
  if (!X11::WaitFor([&] { return editor->windowHandle() != nullptr && editor->windowHandle()->isExposed(); }))
    return false;
  if (!X11::Click(editor->MwpBox->viewport(), QPoint(200, 200))) return false;
  if (!X11::WaitFor([&] { return editor->isActiveWindow() && editor->MwpBox->hasFocus(); })) return false;
  QApplication::processEvents();
  return true;
}

// The reader works in another window while another program changes the
// file; clicking back into the editor offers the changed file.
TEST_F(BasicEditorX11, ComingBackToTheEditorOffersTheFileAnotherProgramChanged) {
  QEL_REQUIRE_X11();
  const QString path = UDPath + QStringLiteral("Shared.txt");
  ASSERT_TRUE(SaveToFile({QStringLiteral("as opened")}, path));
  TBasicEditor* editor = BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(FocusOnScreen(editor));
  QPlainTextEdit elsewhere;
  elsewhere.setGeometry(editor->geometry().adjusted(40, 40, -40, -40));
  elsewhere.show();
  ASSERT_TRUE(
      X11::WaitFor([&] { return elsewhere.windowHandle() && elsewhere.windowHandle()->isExposed(); }));
  ASSERT_TRUE(X11::Click(&elsewhere, QPoint(20, 20)));
  ASSERT_TRUE(X11::WaitFor([&] { return elsewhere.isActiveWindow(); }));
  EXPECT_TRUE(boxes_.shown.empty());

  ASSERT_TRUE(SaveToFile({QStringLiteral("as opened"), QStringLiteral("and changed elsewhere")}, path));
  elsewhere.hide();
  boxes_.answers = {Platform::kAnswerYes};
  ASSERT_TRUE(X11::Click(editor->MwpBox->viewport(), QPoint(200, 200)));
  ASSERT_TRUE(X11::WaitFor([&] { return !boxes_.shown.empty(); })) << "nothing offered";
  EXPECT_TRUE(boxes_.shown[0].text.contains(path));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Lines().size() == 2; }));
  EXPECT_EQ(editor->Lines(),
            (QStringList{QStringLiteral("as opened"), QStringLiteral("and changed elsewhere")}));
}

class BasicEditorX11Note : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    InstallEditorHost(&host_);
    AddPlain(TPC, 0, QStringLiteral("Psalms"));
  }
  void TearDown() override {
    capture.boxes.answers.assign(5, Platform::kAnswerNo);
    (void)CloseAllBasicEditors();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EditorCommands() = TEditorCommands();
    ParagraphReflowHooks() = TParagraphReflowHooks();
    InstallEditorHost(nullptr);
    NoteStoreTest::TearDown();
  }

  EditorMessages messages_;
  TEditorHost host_;
};

TEST_F(BasicEditorX11Note, ANoteIsTypedFormattedSearchedAndSavedAsItsWindowCloses) {
  QEL_REQUIRE_X11();
  QStringList note = {QStringLiteral("The lord is my shepherd;"), QStringLiteral("I shall not want.")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 23, note, QString(), false, true));
  // Format joins the paragraph into one line; Auto Format capitalises.
  ParagraphReflowHooks().formatParagraph = [](const QString& paragraph, const QString&, QStringList& lines,
                                              qsizetype at, QString&, int32_t, TNotePtr, bool, uint8_t,
                                              TNotePtr, int32_t, int32_t) {
    lines.insert(at, paragraph);
    return true;
  };
  EditorCommands().autoFormat = [](TWorkSpace& workSpace, QStringList&) {
    for (QString& line : *workSpace.Lines) line.replace(QStringLiteral("lord"), QStringLiteral("LORD"));
    return true;
  };
  EditorCommands().check = [](TBasicEditor& e) {
    MemoSetSelection(e.MwpBox, static_cast<int32_t>(e.Text().size()));
  };

  TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 23, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(FocusOnScreen(editor));

  // Typed at the end of the note.
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+End")));
  ASSERT_TRUE(X11::TypeText(QStringLiteral(" He leads me.")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Text().endsWith(QStringLiteral("He leads me.")); }, 5000))
      << editor->Text().toStdString();

  // Ctrl+T reflows the paragraph (and saves); Ctrl+Q formats the note.
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+t")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Lines().size() == 1; }, 5000))
      << editor->Text().toStdString();
  EXPECT_EQ(editor->Lines()[0], QStringLiteral("The lord is my shepherd; I shall not want. He leads me."));
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+q")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Text().contains(QStringLiteral("LORD")); }, 5000));

  // Ctrl+F and the find text typed: Enter selects it.
  MemoSetSelection(editor->MwpBox, 0);
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+f")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->IsFindActive() && editor->FindWhat->hasFocus(); }, 5000));
  ASSERT_TRUE(X11::TypeText(QStringLiteral("shall")));
  ASSERT_TRUE(X11::Key(QStringLiteral("Return")));
  const int32_t shall = static_cast<int32_t>(editor->Text().indexOf(QStringLiteral("shall")));
  ASSERT_TRUE(X11::WaitFor([&] { return MemoSelStart(editor->MwpBox) == shall; }, 5000))
      << MemoSelStart(editor->MwpBox) << " " << editor->FindWhat->currentText().toStdString();
  // The keys stay in the find box: Enter again finds on (here nothing more,
  // so the caret goes to the end) and does not type over the found text.
  const QString found = editor->Text();
  ASSERT_TRUE(X11::WaitFor([&] { return editor->FindWhat->lineEdit()->hasFocus(); }, 5000));
  ASSERT_TRUE(X11::Key(QStringLiteral("Return")));
  ASSERT_TRUE(X11::WaitFor([&] { return MemoSelStart(editor->MwpBox) == editor->Text().size(); }, 5000));
  EXPECT_EQ(editor->Text(), found);
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  ASSERT_TRUE(X11::WaitFor([&] { return !editor->IsFindActive(); }, 5000));

  // Ctrl+R, then Replace All by its button.
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+r")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->IsReplaceActive(); }, 5000));
  editor->ReplaceFindWhat->setEditText(QStringLiteral("leads"));
  editor->ReplaceReplaceWith->setEditText(QStringLiteral("leadeth"));
  QPushButton* all = editor->findChild<QPushButton*>(QStringLiteral("ReplaceReplaceAll"));
  ASSERT_NE(all, nullptr);
  ASSERT_TRUE(X11::Click(all, QPoint(all->width() / 2, all->height() / 2)));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Text().contains(QStringLiteral("leadeth")); }, 5000));

  // The window manager's close asks; Yes saves the note.
  capture.boxes.answers = {Platform::kAnswerYes};
  ASSERT_TRUE(X11::CloseByWindowManager(editor));
  ASSERT_TRUE(X11::WaitFor([] { return !IsBasicEditorActive(); }, 5000)) << "the editor stayed open";
  QStringList saved;
  ASSERT_TRUE(NoteRead(TPC, 0, 23, saved));
  EXPECT_EQ(saved, QStringList{QStringLiteral("The LORD is my shepherd; I shall not want. He leadeth me.")});
}

// The checks on a real display: Ctrl+K in the text box checks the note and
// selects the error it reports (the text box's own Ctrl+K would cut the
// rest of the line); Ctrl+L opens the spell check dialog over the editor, and
// the letter and digit keys reach the dialog wherever its focus stands (the
// suggestion list would take a letter for its own search).
TEST_F(BasicEditorX11Note, RealKeysCheckTheNoteAndWalkTheSpellCheck) {
  QEL_REQUIRE_X11();
  InstallEditorCheckCommands();
  struct Restore {
    QString shared = SDPath;
    QString user = UDPath;
    ~Restore() {
      RemoveEditorCheckCommands();
      SpellLists() = TSpellLists();
      SDPath = shared;
      UDPath = user;
    }
  } restore;
  SDPath = root;
  UDPath = root;
  ASSERT_TRUE(QDir().mkpath(GetSystemSpellDictionaryPath()));
  ASSERT_TRUE(SaveToFile({QStringLiteral("grace"), QStringLiteral("receive"), QStringLiteral("the")},
                         GetSystemSpellDictionaryPath() + QStringLiteral("English.Dct")));
  SpellLists() = TSpellLists();
  for (const char* word : {"grace", "receive", "relieve", "the"})
    AddWord(QString::fromLatin1(word), SpellLists().systemWords, SpellLists().systemCodes);
  QStringList note = {QStringLiteral("Grace and peace"), QStringLiteral("to word,next you")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 23, note, QString(), false, true));

  TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 23, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(FocusOnScreen(editor));

  // Ctrl+K: the error is reported and selected; the text stays.
  capture.boxes.answers.assign(3, Platform::kAnswerOk);
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+End")));
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+k")));
  ASSERT_TRUE(X11::WaitFor([&] { return !capture.boxes.shown.empty(); }, 5000))
      << editor->Text().toStdString();
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("ErrorImbeddedPunctuation")));
  EXPECT_EQ(editor->Lines(), note);
  EXPECT_EQ(MemoSelStart(editor->MwpBox), 20);  // "word,next"
  EXPECT_EQ(MemoSelLength(editor->MwpBox), 2);

  // Ctrl+L: a suggestion picked by its letter, a repeated word taken out by
  // Skip ("2"), an unknown word added ("3"); the dialog closes at the end.
  MemoSetLines(editor->MwpBox, {QStringLiteral("Recieve grace the the end")});
  struct Walk {
    QString suggestion, repeated, unknown;
    bool closed = false;
  } walk;
  TestSupport::WhenModal([&walk](QWidget* window) {
    auto* dialog = dynamic_cast<TSpellCheck*>(window);
    if (dialog == nullptr) return;
    if (!X11::WaitFor(
            [&] { return dialog->windowHandle() != nullptr && dialog->windowHandle()->isExposed(); }))
      return;
    // The first dialog of a run waits for Start.
    if (dialog->Possibles->count() == 0 && dialog->CmdStart->isEnabled())
      (void)X11::Click(dialog->CmdStart,
                       QPoint(dialog->CmdStart->width() / 2, dialog->CmdStart->height() / 2));
    if (!X11::WaitFor([&] { return dialog->Possibles->count() > 0; }, 5000)) return;
    walk.suggestion = dialog->Possibles->item(0)->text();
    const auto selected = [dialog] { return dialog->TextData->textCursor().selectedText(); };
    QPointer<TSpellCheck> open = dialog;
    if (!X11::Key(QStringLiteral("a"))) return;
    if (!X11::WaitFor([&] { return selected() == QStringLiteral("the the"); }, 5000)) return;
    walk.repeated = selected();
    if (!X11::Key(QStringLiteral("2"))) return;
    if (!X11::WaitFor([&] { return selected() == QStringLiteral("end"); }, 5000)) return;
    walk.unknown = selected();
    if (!X11::Key(QStringLiteral("3"))) return;
    walk.closed = X11::WaitFor([&] { return open.isNull() || !open->isVisible(); }, 5000);
  });
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+l")));
  ASSERT_TRUE(X11::WaitFor([&] { return walk.closed; }, 20000))
      << walk.suggestion.toStdString() << "|" << walk.repeated.toStdString() << "|"
      << walk.unknown.toStdString();
  EXPECT_EQ(walk.suggestion, QStringLiteral("A.  receive"));
  // Skip takes the first "the" out up to the blank after it.
  ASSERT_TRUE(X11::WaitFor(
      [&] { return editor->Lines().value(0) == QStringLiteral("Receive grace  the end"); }, 5000))
      << editor->Text().toStdString();
  EXPECT_GE(FindWord(QStringLiteral("end"), SpellLists().userWords), 0);

  // Closed by Alt+F4 halfway, the dialog still hands back what was corrected
  // (the misspelling picked above is now put right by itself) and edited.
  MemoSetLines(editor->MwpBox, {QStringLiteral("Recieve grace wordy")});
  bool stoppedAtWordy = false, closedByFrame = false, driven = false;
  TestSupport::WhenModal([&](QWidget* window) {
    auto* dialog = dynamic_cast<TSpellCheck*>(window);
    if (dialog == nullptr) return;
    QPointer<TSpellCheck> open = dialog;
    driven = true;
    stoppedAtWordy = X11::WaitFor(
        [&] { return dialog->TextData->textCursor().selectedText() == QStringLiteral("wordy"); }, 5000);
    // Edit ("4"): the stopped word typed over in the dialog's text.
    if (!X11::WaitFor(
            [&] { return dialog->windowHandle() != nullptr && dialog->windowHandle()->isExposed(); }) ||
        !X11::Key(QStringLiteral("4")) || !X11::WaitFor([&] { return dialog->TextData->hasFocus(); }, 5000) ||
        !X11::TypeText(QStringLiteral("word")) ||
        !X11::WaitFor([&] { return dialog->TextData->toPlainText().endsWith(QStringLiteral("grace word")); },
                      5000) ||
        !X11::Key(QStringLiteral("alt+F4"))) {
      dialog->CmdExitClick();
      return;
    }
    closedByFrame = X11::WaitFor([&] { return open.isNull() || !open->isVisible(); }, 5000);
    if (!closedByFrame) dialog->CmdExitClick();
  });
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+l")));
  ASSERT_TRUE(X11::WaitFor([&] { return driven && !IsModalForm(); }, 20000));
  EXPECT_TRUE(stoppedAtWordy);
  EXPECT_TRUE(closedByFrame);
  ASSERT_TRUE(
      X11::WaitFor([&] { return editor->Lines().value(0) == QStringLiteral("Receive grace word"); }, 5000))
      << editor->Text().toStdString();
}

}  // namespace
