// The editor window: opening an item, the commands that apply, saving,
// closing with unsaved changes (a failing save loses nothing), the return
// to the dialog that opened it, the queue of places, and its keys and
// panels on real key events.
#include "editor/BasicEdGui.h"
#include "editor/EditRoutines.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cerrno>

#include "compiler/BMBldMod.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/MwpCntrl.h"
#include "display/RichBox.h"
#include "display/Tiling.h"
#include "editor/BMParaNo.h"
#include "editor/EditCheck.h"
#include "editor/MBCntrl.h"
#include "editor/MBCntrlGui.h"
#include "modules/DictCtl.h"
#include "modules/NoteFiles.h"
#include "platform/Boxes.h"
#include "platform/SystemErrors.h"
#include "platform/WindowMessages.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/TestSupport.h"

namespace {

// Records the program's messages the main window would receive.
class MessageRecorder : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() >= QEvent::User) received.push_back(event->type());
    return QObject::event(event);
  }
  std::vector<QEvent::Type> received;
};

class BasicEditorTest : public EditorNoteTest {
 protected:
  void SetUp() override {
    EditorNoteTest::SetUp();
    link.messageWindow = &recorder;
  }
  void TearDown() override {
    capture.boxes.answers.assign(20, Platform::kAnswerNo);
    SetSafeSaveHook({});
    EditorNoteTest::TearDown();
    EditorCommands() = TEditorCommands();
    ParagraphReflowHooks() = TParagraphReflowHooks();
  }

  static void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
  }

  static void Type(QWidget* widget, const QString& text) {
    for (QChar ch : text)
      Key(widget, ch == QLatin1Char(' ') ? int(Qt::Key_Space) : int(ch.toUpper().unicode()), {}, ch);
  }

  // Note 7 holds "Grace"; its editor is open with "Grace and peace" typed
  // over it and not saved.
  TBasicEditor* EditGraceInNoteSeven() {
    QStringList note = {QStringLiteral("Grace")};
    EXPECT_TRUE(NoteTextWrite(TPC, 0, 7, note, QString(), false, true));
    TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 7, QString(), QString(), 0, 0, rmNone);
    if (editor != nullptr) MemoSetLines(editor->MwpBox, {QStringLiteral("Grace and peace")});
    return editor;
  }

  // Save, with every file the save writes failing to write.
  void SaveWithEveryWriteFailing(TBasicEditor* editor) {
    SetSafeSaveHook([](TSaveStep step) {
      return step == TSaveStep::WriteTemporary ? TSaveStepAction::Fail : TSaveStepAction::Run;
    });
    EXPECT_FALSE(editor->TBSaveClick());
    Settle();
    SetSafeSaveHook({});
  }

  // The failed save was told in one box: the note-save message with the
  // file and the system's reason.
  void ExpectSaveToldOnce(const QString& file) {
    ASSERT_EQ(capture.boxes.shown.size(), 1u) << capture.BoxTexts().join(u'|').toStdString();
    const QString& told = capture.boxes.shown[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("ErrorNoteSaveFailed"))) << told.toStdString();
    EXPECT_TRUE(told.contains(file + QStringLiteral(" - ") + Platform::SystemErrorFromErrno(EIO).text))
        << told.toStdString();
  }

  // The editor's text was kept as not saved: closing asks about it, and Yes
  // puts it into note 7 ("Grace and peace" unless told otherwise).
  void ExpectClosingAsksAndSaves(TBasicEditor* editor,
                                 const QStringList& saved = {QStringLiteral("Grace and peace")}) {
    capture.boxes.shown.clear();
    capture.boxes.answers = {Platform::kAnswerYes};
    EXPECT_TRUE(editor->close());
    Settle();
    ASSERT_EQ(capture.boxes.shown.size(), 1u);
    EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("QueryEditDataChanged")));
    QStringList onDisk;
    ASSERT_TRUE(NoteRead(TPC, 0, 7, onDisk));
    EXPECT_EQ(onDisk, saved);
  }

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = root + name;
    NoteStoreTest::WriteFile(path, bytes);
    return path;
  }

  TBasicEditor* OpenFile(const QString& path, int32_t mode = rmNone) {
    return BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, mode);
  }

  bool Received(unsigned message) const {
    const QEvent::Type type = Platform::MessageEventType(message);
    return std::find(recorder.received.begin(), recorder.received.end(), type) != recorder.received.end();
  }

  MessageRecorder recorder;
};

TEST_F(BasicEditorTest, ANoteOpensSavesAndClosesWithTheGuardedCommandsOffMeanwhile) {
  QStringList note = {QStringLiteral("Grace and peace"), QStringLiteral("to you")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 7, note, QString(), false, true));

  TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 7, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Lines(), (QStringList{QStringLiteral("Grace and peace"), QStringLiteral("to you")}));
  EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Topics - Topics notes (7)")));
  EXPECT_TRUE(IsBasicEditorActive());
  EXPECT_TRUE(IsBasicEditorClipboardTarget());
  EXPECT_TRUE(IsBasicEditorForm(editor));
  EXPECT_EQ(FormType(editor), 1);
  EXPECT_FALSE(host.menuItems.at(QStringLiteral("FileExit")));
  EXPECT_EQ(host.menuItems.size(), 12u);

  // The same note again: the open editor, left as it is.
  editor->MwpBox->appendPlainText(QStringLiteral("amen"));
  EXPECT_EQ(BasicEditorFormInit(nullptr, TPC, 0, 7, QString(), QStringLiteral("peace"), 0, 0, rmNone),
            editor);
  EXPECT_EQ(editor->Lines().last(), QStringLiteral("amen"));
  EXPECT_EQ(BasicEditors().size(), 1u);

  // Closing asks about the change, the first box of the test; Yes saves it.
  EXPECT_TRUE(capture.boxes.shown.empty()) << capture.BoxTexts().join(u'|').toStdString();
  ASSERT_NO_FATAL_FAILURE(ExpectClosingAsksAndSaves(
      editor, {QStringLiteral("Grace and peace"), QStringLiteral("to you"), QStringLiteral("amen")}));
  EXPECT_FALSE(IsBasicEditorActive());
  EXPECT_TRUE(host.menuItems.at(QStringLiteral("FileExit")));
}

// The note's text window shows the note without its codes, wrapped and
// in paragraphs; its caret is handed over as the editor's column, as Edit
// Note does, and the editor's caret lands on the same text.
TEST_F(BasicEditorTest, ANoteOpenedFromItsTextWindowStartsAtThatWindowsCaret) {
  QStringList note = {QStringLiteral("\\@Grace\\@ and peace"), QStringLiteral("   from God our Father,"),
                      QString(), QStringLiteral("and the Lord 2 peace.")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 7, note, QString(), false, true));
  QPointer<TMdiChild> window = MdiMake(nullptr, ctNTS, wsNormal, QRect(40, 40, 500, 300), TPC, 0);
  ASSERT_NE(window, nullptr);
  window->FormId = ctNTS;
  window->NoteType = TPC;
  window->NotePtr = 0;
  window->NoteNmbr = 7;
  MWPBox_FormInit(*window->MWPBox, window->MwpCntrl, 0, 0, {}, TPC, window->WindowClass, 0);
  MWPBox_ParaInsert(window->MwpCntrl, 1,
                    QStringLiteral("\\b1 Grace\\b0  and peace from God our Father,\\par "));
  MWPBox_ParaInsert(window->MwpCntrl, 2, QStringLiteral("and the Lord 2 peace.\\par "));
  MWPBox_FormEnd(*window->MWPBox, window->MwpCntrl, window->WindowClass, 1, -1, -1);
  window->MwpCntrl.Enabled = 1;
  const QString shown = window->MWPBox->GetPlainText(0, window->MWPBox->TextLength());
  ASSERT_TRUE(shown.contains(QStringLiteral("Grace and peace from God"))) << shown.toStdString();

  struct Case {
    const char* shown;        // the caret stands in the window's text ...
    int into;                 // ... this many characters into this text
    const char* findText;     // the word at the caret Edit Note passes
    const char* editorAfter;  // the editor's text from its caret on begins so
  };
  const Case cases[] = {
      {"and peace from", 6, "peace", "peace\r\n"}, {"God our", 1, "God", "God our"},
      {"Father,", 2, "Father", "Father,"},         {"2 peace.", 0, "", "2 peace."},
      {"2 peace.", 4, "peace", "peace."},          {"Grace", 2, "Grace", "Grace\\@ and"},
  };
  for (const Case& c : cases) {
    const int found = window->MWPBox->FindText(QString::fromUtf8(c.shown), 0);
    ASSERT_GE(found, 0) << c.shown;
    window->MWPBox->SetSelStart(found + c.into);
    window->MWPBox->SetSelLength(0);
    const int32_t caret = window->MWPBox->GetSelStart();
    TBasicEditor* editor =
        BasicEditorFormInit(window, TPC, 0, 7, QString(), QString::fromUtf8(c.findText), 0, -caret, rmNone);
    ASSERT_NE(editor, nullptr);
    const int32_t selStart = MemoSelStart(editor->MwpBox);
    EXPECT_TRUE(editor->Text().mid(selStart).startsWith(QString::fromUtf8(c.editorAfter)))
        << c.shown << " -> " << editor->Text().mid(selStart, 12).toStdString();
    EXPECT_EQ(MemoSelLength(editor->MwpBox), 0) << c.shown;
    editor->close();
    Settle();
  }
  window->close();
  Settle();
}

TEST_F(BasicEditorTest, TwoEditorsKeepTheCommandsOffUntilTheLastCloses) {
  TBasicEditor* first = OpenFile(WriteFile(QStringLiteral("a.txt"), "a\r\n"));
  TBasicEditor* second = OpenFile(WriteFile(QStringLiteral("b.txt"), "b\r\n"));
  ASSERT_TRUE(first != nullptr && second != nullptr && first != second);
  EXPECT_EQ(CurrentBasicEditor(), second);
  EXPECT_TRUE(first->close());
  Settle();
  EXPECT_FALSE(host.menuItems.at(QStringLiteral("DeskTopLoad")));
  EXPECT_EQ(CurrentBasicEditor(), second);
  EXPECT_TRUE(second->close());
  Settle();
  EXPECT_TRUE(host.menuItems.at(QStringLiteral("DeskTopLoad")));
  EXPECT_EQ(CurrentBasicEditor(), nullptr);
  EXPECT_TRUE(capture.boxes.shown.empty()) << "nothing changed, nothing asked";
}

TEST_F(BasicEditorTest, AnItemThatCannotBeReadOpensWithTheHintWhichTheFirstKeyClears) {
  TBasicEditor* editor = OpenFile(root + QStringLiteral("Missing.txt"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Lines(), QStringList{editor->EmptyNoteText});
  Key(editor->MwpBox, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("x")});
}

// The hint of an empty item goes at the first key or click, the Alt of
// Alt+F4 included; its going is no change of the reader's to ask about.
TEST_F(BasicEditorTest, AnEmptyItemWhoseHintWentClosesUnasked) {
  for (const int key : {int(Qt::Key_Alt), int(Qt::Key_Escape)}) {
    TBasicEditor* editor = OpenFile(root + QStringLiteral("Missing.txt"));
    ASSERT_NE(editor, nullptr);
    Key(editor->MwpBox, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(editor->Lines().join(QString()).isEmpty());
    if (key == Qt::Key_Escape) {
      Key(editor->MwpBox, key);
      Settle();
    } else {
      EXPECT_TRUE(editor->close());
      Settle();
    }
    EXPECT_EQ(CurrentBasicEditor(), nullptr);
    EXPECT_TRUE(capture.boxes.shown.empty()) << "asked to save a hint that went";
    capture.boxes.shown.clear();
  }
}

// A note not written yet shows the hint; the tool bar's buttons, pressed
// before any key, never make the hint the reader's text.
TEST_F(BasicEditorTest, TheToolBarNeverSavesTheHintOfANoteNotWrittenYet) {
  for (const QString& name : {QStringLiteral("TBSave"), QStringLiteral("TBBold")}) {
    SCOPED_TRACE(name.toStdString());
    TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 9, QString(), QString(), 0, 0, rmNone);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->Lines(), QStringList{editor->EmptyNoteText});
    auto* button = editor->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr);
    button->click();
    if (name != QLatin1String("TBSave")) Key(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
    QStringList saved;
    EXPECT_FALSE(NoteRead(TPC, 0, 9, saved))
        << "the hint became the note: " << saved.join(u'|').toStdString();
    EXPECT_TRUE(editor->close());
    Settle();
    EXPECT_TRUE(capture.boxes.shown.empty()) << "asked to save a hint";
    capture.boxes.shown.clear();
  }
}

TEST_F(BasicEditorTest, ASaveThatFailsAtAnyStepKeepsTheEditorOpenWithItsText) {
  const QString path = WriteFile(QStringLiteral("Books.txt"), "old text\r\n");
  const TSaveStep steps[] = {TSaveStep::WriteTemporary, TSaveStep::MakeBackup, TSaveStep::RenameNew,
                             TSaveStep::DeleteBackup};
  int failures = 0;
  for (TSaveStep failing : steps) {
    for (TSaveStepAction action : {TSaveStepAction::Fail, TSaveStepAction::Crash}) {
      SetSafeSaveHook(
          [failing, action](TSaveStep step) { return step == failing ? action : TSaveStepAction::Run; });
      // Some steps the safe save gets past on its own: then the text is saved.
      if (SaveToFile({QStringLiteral("probe")}, root + QStringLiteral("Probe.txt"), false)) continue;
      ++failures;
      SetSafeSaveHook({});
      TBasicEditor* editor = OpenFile(path);
      ASSERT_NE(editor, nullptr);
      MemoSetLines(editor->MwpBox, {QStringLiteral("new text")});
      SetSafeSaveHook(
          [failing, action](TSaveStep step) { return step == failing ? action : TSaveStepAction::Run; });
      capture.boxes.shown.clear();
      capture.boxes.answers = {Platform::kAnswerYes};
      EXPECT_FALSE(editor->close()) << static_cast<int>(failing);
      Settle();
      ASSERT_TRUE(IsBasicEditorForm(editor));
      EXPECT_TRUE(editor->isVisible());
      EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("new text")});
      ASSERT_EQ(capture.boxes.shown.size(), 2u);
      EXPECT_TRUE(capture.boxes.shown[1].text.contains(QStringLiteral("ErrorNoteSaveFailed")) ||
                  capture.boxes.shown[1].text.contains(QStringLiteral("Text of")))
          << capture.boxes.shown[1].text.toStdString();
      // The file holds the whole old or the whole new text.
      QStringList onDisk;
      ASSERT_TRUE(LoadFromFile(onDisk, path));
      EXPECT_TRUE(onDisk == QStringList{QStringLiteral("old text")} ||
                  onDisk == QStringList{QStringLiteral("new text")})
          << onDisk.join(u'|').toStdString();

      // Once saving works again, the close asks again and saves.
      SetSafeSaveHook({});
      capture.boxes.answers = {Platform::kAnswerYes};
      EXPECT_TRUE(editor->close());
      Settle();
      ASSERT_TRUE(LoadFromFile(onDisk, path));
      EXPECT_EQ(onDisk, QStringList{QStringLiteral("new text")});
      ASSERT_TRUE(SaveToFile({QStringLiteral("old text")}, path));
    }
  }
  SetSafeSaveHook({});
  EXPECT_GE(failures, 2) << "writing the new text and putting it in place can fail";
}

// The question about unsaved changes put away by its title bar (or Alt+F4)
// is no No: the editor stays open with the text. No closes it unsaved.
TEST_F(BasicEditorTest, TheSaveQuestionClosedUnansweredKeepsTheEditorOpen) {
  TBasicEditor* editor = EditGraceInNoteSeven();
  ASSERT_NE(editor, nullptr);
  QPointer<TBasicEditor> open = editor;
  capture.boxes.shown.clear();
  capture.boxes.answers = {Platform::kAnswerCancel};
  EXPECT_FALSE(editor->close());
  Settle();
  ASSERT_TRUE(open);
  EXPECT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("Grace and peace")});
  EXPECT_TRUE(IsBasicEditorActive());

  capture.boxes.answers = {Platform::kAnswerNo};
  EXPECT_TRUE(editor->close());
  Settle();
  EXPECT_FALSE(open);
  QStringList onDisk;
  ASSERT_TRUE(NoteRead(TPC, 0, 7, onDisk));
  EXPECT_EQ(onDisk, QStringList{QStringLiteral("Grace")});
}

// A note that cannot be written is told once, with its file and the
// system's reason; the text stays in the editor as not saved, so closing
// asks again.
TEST_F(BasicEditorTest, ANoteThatCannotBeWrittenIsToldOnceWithItsFileAndTheReason) {
  TBasicEditor* editor = EditGraceInNoteSeven();
  ASSERT_NE(editor, nullptr);
  const QString file = NotePth(TPC, 0, 7);
  capture.boxes.shown.clear();
  SaveWithEveryWriteFailing(editor);
  ASSERT_NO_FATAL_FAILURE(ExpectSaveToldOnce(file));
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("Grace and peace")});
  QStringList onDisk;
  ASSERT_TRUE(NoteRead(TPC, 0, 7, onDisk));
  EXPECT_EQ(onDisk, QStringList{QStringLiteral("Grace")});

  ExpectClosingAsksAndSaves(editor);
}

// A library note saved from the editor: the outline the library tree built
// from it goes, so that the tree shows the works as saved, with an index
// header or without (the system library's outline notes have none); another
// note's outline stays.
TEST_F(BasicEditorTest, SavingALibraryNoteDropsItsOutline) {
  for (const QString& first : {QStringLiteral("$Library"), QStringLiteral("Lumvera Bible Library")}) {
    QStringList note = {first, QStringLiteral(" Old heading")};
    ASSERT_TRUE(NoteTextWrite(TPC, 0, 7, note, QString(), false, true));
    const QStringList outline = {QStringLiteral("Topics\x1f")};
    LibraryOutlines()[BuildKey(QStringLiteral("Topics"), 7)] = outline;
    LibraryOutlines()[BuildKey(QStringLiteral("Topics"), 8)] = outline;
    TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 7, QString(), QString(), 0, 0, rmNone);
    ASSERT_NE(editor, nullptr);
    editor->MwpBox->appendPlainText(QStringLiteral(" New heading"));
    ASSERT_TRUE(editor->TBSaveClick());
    EXPECT_FALSE(LibraryOutlines().contains(BuildKey(QStringLiteral("Topics"), 7))) << first.toStdString();
    EXPECT_TRUE(LibraryOutlines().contains(BuildKey(QStringLiteral("Topics"), 8)));
    ASSERT_TRUE(CloseAllBasicEditors());
    Settle();
    UnloadDictionaries();
  }
}

// A save that must first write another note file the buffer holds, and
// cannot, is told once with that file and the reason. Nothing is dropped:
// the other file's change waits in the buffer for the next flush, and the
// editor keeps its text as not saved, so closing asks again.
TEST_F(BasicEditorTest, ASaveBehindAnotherNoteFileThatCannotBeWrittenIsToldOnce) {
  TBasicEditor* editor = EditGraceInNoteSeven();
  ASSERT_NE(editor, nullptr);
  QStringList other = {QStringLiteral("Mercy")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 207, other, QString(), false, false));
  const QString otherFile = NotePth(TPC, 0, 207);
  ASSERT_NE(otherFile, NotePth(TPC, 0, 7)) << "the two notes must live in different files";

  capture.boxes.shown.clear();
  SaveWithEveryWriteFailing(editor);
  ASSERT_NO_FATAL_FAILURE(ExpectSaveToldOnce(otherFile));
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("Grace and peace")});
  EXPECT_TRUE(NoteBuffer().modified);
  EXPECT_EQ(NoteBuffer().fileName, otherFile);

  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  QStringList onDisk;
  ASSERT_TRUE(NoteRead(TPC, 0, 207, onDisk));
  EXPECT_EQ(onDisk, QStringList{QStringLiteral("Mercy")});
  ASSERT_TRUE(NoteRead(TPC, 0, 7, onDisk));
  EXPECT_EQ(onDisk, QStringList{QStringLiteral("Grace")});

  ExpectClosingAsksAndSaves(editor);
}

// A note file that cannot be read when the save loads it is told once, with
// the file and the system's reason; the editor keeps its text as not saved.
TEST_F(BasicEditorTest, ASaveWhoseNoteFileCannotBeReadIsToldOnce) {
  TBasicEditor* editor = EditGraceInNoteSeven();
  ASSERT_NE(editor, nullptr);
  const QString file = NotePth(TPC, 0, 7);
  // Even the superuser cannot read the start of a process's memory: the
  // file stands in for one on a failing disk.
  NoteTextReset();
  const QString kept = file + QStringLiteral(".kept");
  ASSERT_TRUE(QFile::rename(file, kept));
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), file));

  capture.boxes.shown.clear();
  EXPECT_FALSE(editor->TBSaveClick());
  Settle();
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QFile::rename(kept, file));
  ASSERT_NO_FATAL_FAILURE(ExpectSaveToldOnce(file));
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("Grace and peace")});
  EXPECT_FALSE(NoteBuffer().modified);

  ExpectClosingAsksAndSaves(editor);
}

// The program's end closes every editor in turn, each behind the main
// window: each question names the text it is about.
TEST_F(BasicEditorTest, ClosingSeveralChangedEditorsNamesTheTextEachQuestionIsAbout) {
  const QStringList paths = {WriteFile(QStringLiteral("First.txt"), "first\r\n"),
                             WriteFile(QStringLiteral("Second.txt"), "second\r\n")};
  for (const QString& path : paths) {
    TBasicEditor* editor = OpenFile(path);
    ASSERT_NE(editor, nullptr);
    MemoSetLines(editor->MwpBox, {QStringLiteral("changed")});
  }
  capture.boxes.shown.clear();
  capture.boxes.answers = {Platform::kAnswerYes, Platform::kAnswerNo};
  EXPECT_TRUE(CloseAllBasicEditors());
  Settle();
  ASSERT_EQ(capture.boxes.shown.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(capture.boxes.shown[i].text.contains(paths[static_cast<int>(i)]))
        << capture.boxes.shown[i].text.toStdString();
  }
  QStringList first, second;
  ASSERT_TRUE(LoadFromFile(first, paths[0]));
  ASSERT_TRUE(LoadFromFile(second, paths[1]));
  EXPECT_EQ(first, QStringList{QStringLiteral("changed")});
  EXPECT_EQ(second, QStringList{QStringLiteral("second")});
}

// A read-only file is one its owner locked: the save is refused and said so,
// and the file keeps its text and its lock, as the editor keeps its text.
TEST_F(BasicEditorTest, SavingAReadOnlyFileIsRefusedAndLeavesTheFileLocked) {
  const QString path = WriteFile(QStringLiteral("Locked.txt"), "locked text\r\n");
  ASSERT_TRUE(FileReadOnlySet(path));
  TBasicEditor* editor = OpenFile(path);
  ASSERT_NE(editor, nullptr);
  MemoSetLines(editor->MwpBox, {QStringLiteral("changed text")});
  capture.boxes.shown.clear();
  EXPECT_FALSE(editor->TBSaveClick());
  Settle();
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("ErrorNoteSaveFailed")))
      << capture.boxes.shown[0].text.toStdString();
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(path + QStringLiteral(" - The file is read-only.")))
      << capture.boxes.shown[0].text.toStdString();
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFile(onDisk, path));
  EXPECT_EQ(onDisk, QStringList{QStringLiteral("locked text")});
  EXPECT_TRUE(IsFileReadOnly(path));
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("changed text")});

  // Unlocked again, the same text saves.
  ASSERT_TRUE(FileReadOnlyClr(path));
  EXPECT_TRUE(editor->TBSaveClick());
  ASSERT_TRUE(LoadFromFile(onDisk, path));
  EXPECT_EQ(onDisk, QStringList{QStringLiteral("changed text")});
  capture.boxes.answers = {Platform::kAnswerNo};
  EXPECT_TRUE(editor->close());
  Settle();
}

// A save the system refuses says why, with the file's name: here the
// file's folder has become a file (as when a drive's folder is replaced),
// so there is no path to save to. The editor keeps the text.
TEST_F(BasicEditorTest, ASaveTheSystemRefusesGivesTheSystemsReasonWithTheFileName) {
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("Gone")));
  const QString path = WriteFile(QStringLiteral("Gone/Note.txt"), "old text\r\n");
  TBasicEditor* editor = OpenFile(path);
  ASSERT_NE(editor, nullptr);
  MemoSetLines(editor->MwpBox, {QStringLiteral("new text")});
  ASSERT_TRUE(QDir(root + QStringLiteral("Gone")).removeRecursively());
  WriteFile(QStringLiteral("Gone"), "a file where the folder was\r\n");
  capture.boxes.shown.clear();
  // The editor first asks whether to save the text where the file was.
  capture.boxes.answers = {Platform::kAnswerYes};
  EXPECT_FALSE(editor->TBSaveClick());
  Settle();
  ASSERT_FALSE(capture.boxes.shown.empty());
  const QString text = capture.BoxTexts().join(QLatin1Char('|'));
  EXPECT_TRUE(text.contains(path + QStringLiteral(" - The system cannot find the path specified.")))
      << text.toStdString();
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("new text")});
  capture.boxes.answers = {Platform::kAnswerNo};
  EXPECT_TRUE(editor->close());
  Settle();
}

// With the captions the program ships, each shown control of the find and
// the replace panel answers to a letter of its own: Alt+letter shared by two
// buttons would only move the focus between them and press neither.
TEST_F(BasicEditorTest, EachControlOfTheFindAndReplacePanelsHasAnAccessKeyOfItsOwn) {
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("k.txt"), "the lord\r\n"));
  ASSERT_NE(editor, nullptr);
  editor->show();
  editor->TBFindClick();
  auto* find = editor->findChild<QFrame*>(QStringLiteral("FindMenu"));
  ASSERT_NE(find, nullptr);
  ASSERT_TRUE(find->isVisibleTo(editor));
  const QStringList findClashes = TestSupport::ClashingAccessKeys(*find);
  EXPECT_TRUE(findClashes.isEmpty()) << findClashes.join(u';').toStdString();
  editor->TBReplaceClick();
  auto* replace = editor->findChild<QFrame*>(QStringLiteral("ReplaceMenu"));
  ASSERT_NE(replace, nullptr);
  ASSERT_TRUE(replace->isVisibleTo(editor));
  const QStringList replaceClashes = TestSupport::ClashingAccessKeys(*replace);
  EXPECT_TRUE(replaceClashes.isEmpty()) << replaceClashes.join(u';').toStdString();
  // The note-set buttons a reader reaches most take keys too.
  for (const char* name : {"FindPreviewInNoteSet", "FindEditInNoteSet", "ReplacePreviewInNoteSet"}) {
    auto* button = editor->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->text().contains(u'&')) << name;
  }
  EXPECT_TRUE(editor->close());
  Settle();
}

TEST_F(BasicEditorTest, DiscardingLeavesTheFileAsItWas) {
  const QString path = WriteFile(QStringLiteral("List.txt"), "kept\r\n");
  TBasicEditor* editor = OpenFile(path);
  ASSERT_NE(editor, nullptr);
  MemoSetLines(editor->MwpBox, {QStringLiteral("thrown away")});
  capture.boxes.answers = {Platform::kAnswerNo};
  EXPECT_TRUE(editor->close());
  Settle();
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFile(onDisk, path));
  EXPECT_EQ(onDisk, QStringList{QStringLiteral("kept")});
}

// A compiled module's text is not rewritten: an edited entry must come back
// from where the reader looks first, or be refused when there is no such
// place; either way nothing lands in a plain note file nobody reads.
TEST_F(BasicEditorTest, AnEditedEntryOfACompiledModuleIsReadBackOrRefused) {
  TNoteModule& nave = AddCompiled(TPC, 1, QStringLiteral("Nave"));
  SetCompiledNoteBuilder([](uint8_t, TNotePtr, int32_t) -> std::optional<QString> {
    return QStringLiteral("GOD") + QChar(0x1F) + QStringLiteral("compiled text") + QChar(0x1F);
  });
  const QString plainFile = root + QStringLiteral("Nave00/t02000");

  TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 1, 2000, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->Lines(), (QStringList{QStringLiteral("GOD"), QStringLiteral("compiled text")}));
  MemoSetLines(editor->MwpBox, {QStringLiteral("GOD"), QStringLiteral("edited text")});
  ASSERT_TRUE(editor->TBSaveClick());
  EXPECT_TRUE(capture.boxes.shown.empty());
  EXPECT_FALSE(File_Exists(plainFile));
  QStringList read;
  ASSERT_TRUE(NoteRead(TPC, 1, 2000, read));
  EXPECT_EQ(read, (QStringList{QStringLiteral(" GOD"), QStringLiteral(" edited text")}));
  ASSERT_TRUE(editor->close());
  Settle();
  editor = BasicEditorFormInit(nullptr, TPC, 1, 2000, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Lines(), (QStringList{QStringLiteral("GOD"), QStringLiteral("edited text")}))
      << "reopened, the editor shows the edit";
  ASSERT_TRUE(editor->close());
  Settle();

  // Without a folder for changed entries the save is refused and the
  // editor keeps its text.
  nave.noteControlPath.clear();
  editor = BasicEditorFormInit(nullptr, TPC, 1, 7, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  MemoSetLines(editor->MwpBox, {QStringLiteral("kept in the editor")});
  EXPECT_FALSE(editor->TBSaveClick());
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("ErrorNoteSaveFailed")))
      << capture.boxes.shown[0].text.toStdString();
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("kept in the editor")});
  EXPECT_FALSE(File_Exists(root + QStringLiteral("Nave00/t00000")));
  capture.boxes.answers = {Platform::kAnswerNo};
  EXPECT_TRUE(editor->close());
  Settle();
}

TEST_F(BasicEditorTest, CommandsAreOfferedOnlyWhereTheyApply) {
  TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("c.txt"), "one two\r\n"));
  ASSERT_NE(editor, nullptr);
  const auto enabled = [editor](const char* name) {
    return editor->PopupItem(QLatin1String(name))->isEnabled();
  };

  // The developer's verb fix (which takes Save and Exit's place while text
  // is selected) is never on a user's menu: Save and Exit stays.
  MemoSetSelection(editor->MwpBox, 0, 3);
  editor->PopupMenuPopup();
  EXPECT_FALSE(editor->PopupItem(QStringLiteral("PopupNotFix"))->isVisible());
  EXPECT_TRUE(enabled("PopupSaveExit"));

  // Format, Auto Format and Check wait for their tools, and never apply to
  // a bookkeeping file; Number Paragraphs is always there.
  EXPECT_FALSE(enabled("PopupFormat"));
  EXPECT_FALSE(enabled("PopupCheck"));
  EXPECT_TRUE(enabled("PopupNumberParagraphs"));
  int formatted = 0;
  ParagraphReflowHooks().formatParagraph = [&formatted](const QString& paragraph, const QString&,
                                                        QStringList& lines, qsizetype at, QString&, int32_t,
                                                        TNotePtr, bool, uint8_t, TNotePtr, int32_t, int32_t) {
    ++formatted;
    lines.insert(at, paragraph);
    return true;
  };
  EditorCommands().check = [](TBasicEditor&) {};
  editor->PopupMenuPopup();
  EXPECT_TRUE(enabled("PopupFormat"));
  EXPECT_TRUE(enabled("PopupCheck"));
  Key(editor->MwpBox, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(formatted, 1);

  TBasicEditor* books = OpenFile(WriteFile(QStringLiteral("Books.acc"), "x\r\n"), rmBookkeeping);
  ASSERT_NE(books, nullptr);
  books->PopupMenuPopup();
  EXPECT_FALSE(books->PopupItem(QStringLiteral("PopupFormat"))->isEnabled());
  EXPECT_FALSE(books->PopupItem(QStringLiteral("PopupCheck"))->isEnabled());
  Key(books->MwpBox, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(formatted, 1);
}

// A book file and a report opened from the bookkeeping keep every
// character as written, loaded and saved: "## " still asks the check for a
// cheque number and the report's dotted columns stay in line. A note file
// gets the typography.
TEST_F(BasicEditorTest, ABookkeepingFileIsEditedAsWrittenAndANoteFileWithTypography) {
  const QStringList written = {QStringLiteral("03 e12a 113.00/13.00 ## Paper -- June // #ACME"),
                               QStringLiteral("                 MTD Total  ..............  $    5000.00")};
  const QByteArray bytes = written.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
  const QString books = WriteFile(QStringLiteral("Books09.Jun"), bytes);
  TBasicEditor* editor = OpenFile(books, rmBookkeeping);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Lines(), written);
  MemoSetLines(editor->MwpBox, QStringList(written) << QStringLiteral("05 e20a 10/0 ## Gas // Union"));
  ASSERT_TRUE(editor->TBSaveClick());
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFileEx(onDisk, books));
  EXPECT_EQ(onDisk, QStringList(written) << QStringLiteral("05 e20a 10/0 ## Gas // Union"));

  TBasicEditor* note = OpenFile(WriteFile(QStringLiteral("Note.Dat"), bytes));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Lines().value(0), QStringLiteral("03 e12a 113.00/13.00 ##Paper \u2014 June // #ACME"));
}

TEST_F(BasicEditorTest, TheDevelopersCustomCommandFormatsTheScannedDictionaryAndFillsInHymns) {
  AddPlain(TPC, 1, QStringLiteral("_TDNT"));
  AddPlain(TPC, 2, QStringLiteral("Sermons"));
  QStringList entry = {QStringLiteral("\\@logos\\@ and logos"), QStringLiteral("the round table")};
  QStringList hymns = {QStringLiteral("Hymn 12")};
  QStringList plain = {QStringLiteral("the round table")};
  ASSERT_TRUE(NoteTextWrite(TPC, 1, 3, entry, QString(), false, true));
  ASSERT_TRUE(NoteTextWrite(TPC, 2, 4, hymns, QString(), false, true));
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 5, plain, QString(), false, true));
  CheckHooks().stripper = Stripper;
  ParagraphReflowHooks().isSermon = [](uint8_t, TNotePtr module) { return module == 2; };
  EditorCommands().addHymnTitles = [](QStringList& lines) { lines << QStringLiteral("Titles filled in"); };

  // A user's menu has no Custom items.
  TBasicEditor* user = BasicEditorFormInit(nullptr, TPC, 0, 5, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(user, nullptr);
  EXPECT_FALSE(user->PopupItem(QStringLiteral("PopupCustom"))->isVisible());
  EXPECT_FALSE(user->PopupItem(QStringLiteral("PopupCustomLink"))->isVisible());
  ASSERT_TRUE(user->close());
  Settle();

  const bool wine = IsWine();
  SetDeveloperSetting(true);
  SetIsWine(false);
  WriteFile(QStringLiteral("MyComputer.Id"), "");
  const auto custom = [](TBasicEditor* editor) {
    EXPECT_TRUE(editor->PopupItem(QStringLiteral("PopupCustom"))->isVisible());
    editor->PopupItem(QStringLiteral("PopupCustom"))->trigger();
    return editor->Lines();
  };
  TBasicEditor* dictionary = BasicEditorFormInit(nullptr, TPC, 1, 3, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(custom(dictionary),
            (QStringList{QStringLiteral("\\@logos\\@ and \\@logos\\@"), QStringLiteral("the found??? table"),
                         QStringLiteral("* logos")}));
  EXPECT_TRUE(dictionary->SaveRequired);
  // One checkpoint before the command: undo gives the entry back.
  dictionary->CheckpointUnDo();
  EXPECT_EQ(dictionary->Lines(),
            (QStringList{QStringLiteral("\\@logos\\@ and logos"), QStringLiteral("the round table")}));

  TBasicEditor* sermon = BasicEditorFormInit(nullptr, TPC, 2, 4, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(sermon, nullptr);
  EXPECT_EQ(custom(sermon), (QStringList{QStringLiteral("Hymn 12"), QStringLiteral("Titles filled in")}));
  // Other notes are left as they are.
  TBasicEditor* other = BasicEditorFormInit(nullptr, TPC, 0, 5, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(custom(other), QStringList{QStringLiteral("the round table")});
  EXPECT_FALSE(other->SaveRequired);

  SetDeveloperSetting(false);
  SetIsWine(wine);
  CheckHooks() = TCheckHooks();
}

TEST_F(BasicEditorTest, FormatReflowsTheCaretsParagraphAndAutoFormatShowsItsProblems) {
  TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("f.txt"), "one\r\ntwo\r\n\r\nthree\r\nfour\r\n"));
  ASSERT_NE(editor, nullptr);
  QStringList paragraphs;
  ParagraphReflowHooks().formatParagraph =
      [&paragraphs](const QString& paragraph, const QString&, QStringList& lines, qsizetype at, QString&,
                    int32_t, TNotePtr, bool link, uint8_t, TNotePtr, int32_t, int32_t) {
        paragraphs << paragraph;
        EXPECT_FALSE(link) << "the editor's Format links no verses";
        lines.insert(at, paragraph);
        return true;
      };
  // The caret in "four": its paragraph starts after the empty line.
  MemoSetSelection(editor->MwpBox, static_cast<int32_t>(editor->Text().indexOf(QStringLiteral("four"))));
  editor->PopupMenuPopup();
  Key(editor->MwpBox, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(paragraphs, QStringList{QStringLiteral("three four")});
  EXPECT_EQ(editor->Lines(), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QString(),
                                          QStringLiteral("three four")}));

  int32_t firstLine = -1;
  EditorCommands().autoFormat = [&firstLine](TWorkSpace& workSpace, QStringList& problems) {
    firstLine = workSpace.Line;
    workSpace.Lines->replace(0, QStringLiteral("ONE"));
    problems << QStringLiteral("a problem");
    return true;
  };
  // The check finds nothing: its caret goes to the end.
  EditorCommands().check = [](TBasicEditor& e) {
    MemoSetSelection(e.MwpBox, static_cast<int32_t>(e.Text().size()));
  };
  MemoSetSelection(editor->MwpBox, static_cast<int32_t>(editor->Text().indexOf(QStringLiteral("two"))));
  editor->PopupMenuPopup();
  ASSERT_TRUE(editor->PopupItem(QStringLiteral("PopupAutoFormat"))->isEnabled());
  Key(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(firstLine, 1) << "formatting starts at the caret's row";
  EXPECT_EQ(editor->Lines(),
            (QStringList{QStringLiteral("ONE"), QStringLiteral("two"), QString(),
                         QStringLiteral("three four"), QStringLiteral("*"), QStringLiteral("a problem")}));
  EXPECT_EQ(MemoSelStart(editor->MwpBox), editor->Text().indexOf(QStringLiteral("two"))) << "the caret stays";
  // Declined: the text stays.
  EditorCommands().autoFormat = [](TWorkSpace& workSpace, QStringList&) {
    workSpace.Lines->clear();
    return false;
  };
  Key(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(editor->Lines().first(), QStringLiteral("ONE"));
}

// Auto Format in a note of the weather diary turns the reports pasted above
// the marker into summary lines and leaves the note under the marker as it
// was; a report cut short is reported and nothing of the note is taken.
TEST_F(BasicEditorTest, AutoFormatInTheWeatherDiaryConvertsThePastedReports) {
  AddPlain(TPC, 1, QStringLiteral("Diary"));
  const QStringList tail = {QStringLiteral("\\+"), QStringLiteral("A hot day."), QString(),
                            QStringLiteral("Storms.")};
  QStringList text = {QStringLiteral("July 15"),
                      QStringLiteral("*Extremes 90.0/1999 50.0/1988 1.0/2001"),
                      QStringLiteral("Observed: July 15, 2009 Riverbend"),
                      QString::fromUtf8("High temp: 33.5°C"),
                      QString::fromUtf8("Low temp: 15.0°C"),
                      QStringLiteral("Humidity: 40%"),
                      QStringLiteral("Total precip: 0.2")};
  text << tail;
  ASSERT_TRUE(NoteTextWrite(TPC, 1, 1, text, QString(), false, true));
  QStringList cut = {QStringLiteral("July 16"), QStringLiteral("Observed: July 16, 2009 Riverbend"),
                     QString::fromUtf8("High temp: 30.0°C")};
  cut << tail;
  ASSERT_TRUE(NoteTextWrite(TPC, 1, 2, cut, QString(), false, true));

  TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 1, 1, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  editor->PopupMenuPopup();
  ASSERT_TRUE(editor->PopupItem(QStringLiteral("PopupAutoFormat"))->isEnabled());
  Key(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
  QStringList lines = editor->Lines();
  ASSERT_GE(lines.size(), 4);
  EXPECT_TRUE(lines.contains(QStringLiteral("*Extremes 92.3/2009 50.0/1988 1.0/2001")))
      << lines.join(u'|').toStdString();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
    return line.startsWith(QStringLiteral("*2009 92.3 59.0 0.2 <"));
  })) << lines.join(u'|').toStdString();
  EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("\\+"))), tail);
  EXPECT_TRUE(capture.boxes.shown.empty()) << capture.BoxTexts().join(u'|').toStdString();
  (void)CloseAllBasicEditors();
  Settle();

  capture.boxes.shown.clear();
  editor = BasicEditorFormInit(nullptr, TPC, 1, 2, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  editor->PopupMenuPopup();
  Key(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
  lines = editor->Lines();
  EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("\\+"))), tail) << lines.join(u'|').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("Observed: July 16, 2009 Riverbend")));
  EXPECT_TRUE(capture.BoxTexts().join(u'|').contains(QStringLiteral("Incomplete weather report")))
      << capture.BoxTexts().join(u'|').toStdString();
}

// The sermon collection's steps reach its sermons only: the quote dashes
// are mended and a sermon proper is numbered as it opens, Save and Exit
// fills in the hymn titles, and the developer's Custom and sermon link
// commands are on a developer's menu only.
TEST_F(BasicEditorTest, TheSermonCollectionsStepsRunOnItsSermons) {
  AddPlain(TPC, 1, QStringLiteral("Other"));
  ParagraphReflowHooks().isSermon = [](uint8_t noteType, TNotePtr module) {
    return noteType == TPC && module == 0;
  };
  int quotes = 0;
  EditorCommands().formatSermonQuotes = [&quotes](QStringList& lines) {
    ++quotes;
    for (QString& line : lines) line.replace(QStringLiteral("- \u201c"), QStringLiteral("\u2014\u201c"));
  };
  int hymns = 0;
  EditorCommands().addHymnTitles = [&hymns](QStringList& lines) {
    ++hymns;
    for (QString& line : lines)
      line.replace(QStringLiteral("\u201c\u201d 12"), QStringLiteral("\u201cAll Hail\u201d 12"));
    return true;
  };
  std::vector<std::pair<int32_t, int32_t>> links;
  EditorCommands().sermonLink = [&links](QStringList& lines, int32_t caret, int32_t note) {
    links.emplace_back(caret, note);
    lines[0] += QStringLiteral(" linked");
  };
  const QStringList sermon = {QStringLiteral("The Title"),
                              QString(),
                              QStringLiteral("He said - \u201cCome.\u201d"),
                              QString(),
                              QStringLiteral("Sing {\\\\See Sermonix_Hymnal \u201c\u201d 12\\\\}."),
                              QString(),
                              QStringLiteral("Amen.")};
  for (const auto& [module, note] : {std::pair{0, 1}, std::pair{0, 7}, std::pair{1, 7}}) {
    QStringList copy = sermon;
    ASSERT_TRUE(NoteTextWrite(TPC, module, note, copy, QString(), false, true));
  }

  // Note 7 is a sermon proper: mended and numbered, so changed.
  TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 7, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(quotes, 1);
  EXPECT_TRUE(editor->Text().contains(QStringLiteral("He said \u2014\u201cCome.")));
  EXPECT_TRUE(IsModuleContainParagraphNumbers(editor->Lines())) << editor->Text().toStdString();
  EXPECT_TRUE(editor->SaveRequired);
  // Note 1 is mended but not numbered; another note set's note neither.
  TBasicEditor* first = BasicEditorFormInit(nullptr, TPC, 0, 1, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(quotes, 2);
  EXPECT_FALSE(IsModuleContainParagraphNumbers(first->Lines()));
  TBasicEditor* plain = BasicEditorFormInit(nullptr, TPC, 1, 7, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(quotes, 2);
  EXPECT_EQ(plain->Lines(), sermon);
  EXPECT_FALSE(plain->SaveRequired);

  // A user's menu has neither developer command; the clipboard items are there.
  for (TBasicEditor* e : {editor, plain}) {
    e->PopupMenuPopup();
    EXPECT_FALSE(e->PopupItem(QStringLiteral("PopupCustom"))->isVisible());
    EXPECT_FALSE(e->PopupItem(QStringLiteral("PopupCustomLink"))->isVisible());
    EXPECT_TRUE(e->PopupItem(QStringLiteral("PopupCopy"))->isVisible());
  }
  editor->PopupCustomLinkClick();
  EXPECT_TRUE(links.empty()) << "not reachable on a user's machine";

  // Save and Exit on the sermon: the hymn titles are filled in and saved.
  Key(editor->MwpBox, Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(hymns, 1);
  QStringList saved;
  ASSERT_TRUE(NoteRead(TPC, 0, 7, saved));
  EXPECT_TRUE(saved.join(u'|').contains(QStringLiteral("\u201cAll Hail\u201d 12")))
      << saved.join(u'|').toStdString();
  EXPECT_TRUE(IsModuleContainParagraphNumbers(saved));
  EXPECT_EQ(BasicEditors().size(), 2u);
  // Save and Exit elsewhere leaves the hymns alone.
  plain->PopupSaveExitClick();
  Settle();
  EXPECT_EQ(hymns, 1);

  // On a developer's machine: Custom and the link, for sermons only.
  struct DeveloperMachine {
    explicit DeveloperMachine(const QString& folder) : wine(IsWine()) {
      SetIsWine(false);
      SetDeveloperSetting(true);
      NoteStoreTest::WriteFile(folder + QStringLiteral("MyComputer.Id"), "1");
    }
    ~DeveloperMachine() {
      SetDeveloperSetting(false);
      SetIsWine(wine);
    }
    bool wine;
  } developerMachine(root);
  ASSERT_TRUE(IsMyComputer());
  TBasicEditor* developer = BasicEditorFormInit(nullptr, TPC, 1, 7, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(developer, nullptr);
  developer->PopupMenuPopup();
  EXPECT_TRUE(developer->PopupItem(QStringLiteral("PopupCustom"))->isVisible());
  EXPECT_FALSE(developer->PopupItem(QStringLiteral("PopupCopy"))->isVisible());
  EXPECT_FALSE(developer->PopupItem(QStringLiteral("PopupCustom"))->isEnabled());
  EXPECT_FALSE(developer->PopupItem(QStringLiteral("PopupCustomLink"))->isEnabled());
  first->close();
  Settle();
  TBasicEditor* own = BasicEditorFormInit(nullptr, TPC, 0, 1, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(own, nullptr);
  own->PopupMenuPopup();
  ASSERT_TRUE(own->PopupItem(QStringLiteral("PopupCustom"))->isVisible());
  ASSERT_TRUE(own->PopupItem(QStringLiteral("PopupCustomLink"))->isEnabled());
  own->PopupItem(QStringLiteral("PopupCustom"))->trigger();
  EXPECT_EQ(hymns, 2);
  EXPECT_TRUE(own->Text().contains(QStringLiteral("All Hail")));
  MemoSetSelection(own->MwpBox, 9);
  own->PopupItem(QStringLiteral("PopupCustomLink"))->trigger();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], std::make_pair(9, 1));
  EXPECT_EQ(own->Lines().first(), QStringLiteral("The Title linked"));
}

// Auto Format is not offered again after a run whose check stopped in the
// first line, nor Update Old English after a run, until an undo.
TEST_F(BasicEditorTest, AutoFormatAndUpdateOldEnglishWaitForAnUndoAfterTheirRun) {
  TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("u.txt"), "first line\r\nsecond line\r\n"));
  ASSERT_NE(editor, nullptr);
  const auto enabled = [editor](const char* name) {
    editor->PopupMenuPopup();
    return editor->PopupItem(QLatin1String(name))->isEnabled();
  };
  int32_t fault = 2;  // where the check stops
  EditorCommands().check = [&fault](TBasicEditor& e) { MemoSetSelection(e.MwpBox, fault); };
  EditorCommands().autoFormat = [](TWorkSpace& workSpace, QStringList&) {
    workSpace.Lines->append(QStringLiteral("formatted"));
    return true;
  };
  int updates = 0;
  EditorCommands().updateOldEnglish = [&updates](TBasicEditor&) { ++updates; };

  ASSERT_TRUE(enabled("PopupAutoFormat"));
  Key(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(editor->Lines().last(), QStringLiteral("formatted"));
  EXPECT_FALSE(enabled("PopupAutoFormat")) << "the check stopped in the first line";
  Key(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(editor->Lines().size(), 3) << "not run again";
  editor->CheckpointUnDo();
  EXPECT_EQ(editor->Lines().size(), 2);
  EXPECT_TRUE(enabled("PopupAutoFormat"));
  fault = 15;  // in the second line: offered again
  Key(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(enabled("PopupAutoFormat"));

  ASSERT_TRUE(enabled("PopupUpdateOldEnglish"));
  Key(editor->MwpBox, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(enabled("PopupUpdateOldEnglish"));
  Key(editor->MwpBox, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(updates, 1);
  editor->CheckpointDo(false);
  editor->MwpBox->appendPlainText(QStringLiteral("typed"));
  editor->CheckpointUnDo();
  EXPECT_FALSE(enabled("PopupUpdateOldEnglish")) << "a checkpoint taken after the run keeps it off";
}

TEST_F(BasicEditorTest, ClosingReturnsToTheDialogThatOpenedTheEditor) {
  struct Case {
    TEditorReturnMode mode;
    unsigned message;
  };
  const Case cases[] = {{rmBookkeeping, CM_ExecuteAccountingMsg},
                        {rmDirectoryBackup, CM_ExecuteBackupMsg},
                        {rmVerseList, CM_ExecuteVerseListMsg}};
  for (const Case& c : cases) {
    recorder.received.clear();
    TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("r.txt"), "r\r\n"), c.mode);
    ASSERT_NE(editor, nullptr);
    MemoSetLines(editor->MwpBox, {QStringLiteral("changed")});
    EXPECT_TRUE(editor->TBSaveClick());
    EXPECT_TRUE(editor->close());
    Settle();
    EXPECT_TRUE(Received(c.message)) << c.mode;
    QStringList onDisk;
    ASSERT_TRUE(LoadFromFile(onDisk, root + QStringLiteral("r.txt")));
    EXPECT_EQ(onDisk, QStringList{QStringLiteral("changed")}) << "the dialog sees the change";
  }
  recorder.received.clear();
  TBasicEditor* plain = OpenFile(WriteFile(QStringLiteral("p.txt"), "p\r\n"));
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->close());
  Settle();
  EXPECT_TRUE(recorder.received.empty());
}

// An index or library edited from the dictionary viewer: the viewer gives
// way but is kept, and closing the editor hands back to its own return,
// which brings it back with the look-up the edit came from (a library as
// that library), instead of asking for the viewer afresh, which showed the
// default dictionary.
TEST_F(BasicEditorTest, ClosingAnIndexEditedFromTheViewerBringsTheViewersLookUpBack) {
  int returns = 0;
  SetReturnToDictionary([&returns](TMdiChild*) { ++returns; });
  QStringList note = {QStringLiteral("$Library"), QStringLiteral(" Heading")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 7, note, QString(), false, true));
  recorder.received.clear();
  QDialog viewer;
  viewer.show();
  link.viewDictionaryForm = &viewer;
  TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 7, QString(), QString(), 0, 0, rmDictionary);
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(viewer.isVisible()) << "the viewer gives way to the editor";
  EXPECT_EQ(link.viewDictionaryForm, &viewer) << "and is kept with its look-ups";
  EXPECT_TRUE(editor->close());
  Settle();
  EXPECT_EQ(returns, 1);
  EXPECT_FALSE(Received(CM_ExecuteDictionaryMsg)) << "the viewer asked for afresh";
  link.viewDictionaryForm = nullptr;
  SetReturnToDictionary({});
}

// A check that opened the books and a statement gets its dialog back once
// both are closed: not while the other editor still waits behind it.
TEST_F(BasicEditorTest, TheBookkeepingDialogComesBackWhenItsLastEditorCloses) {
  TBasicEditor* books = OpenFile(WriteFile(QStringLiteral("Books09.Jun"), "x\r\n"), rmBookkeeping);
  TBasicEditor* statement = OpenFile(WriteFile(QStringLiteral("Stmts09.Jun"), "y\r\n"), rmBookkeeping);
  ASSERT_NE(books, nullptr);
  ASSERT_NE(statement, nullptr);
  recorder.received.clear();
  EXPECT_TRUE(statement->close());
  Settle();
  EXPECT_FALSE(Received(CM_ExecuteAccountingMsg));
  EXPECT_TRUE(books->close());
  Settle();
  EXPECT_TRUE(Received(CM_ExecuteAccountingMsg));
}

// A hit of a note-set search in lower case may stand capitalised (the
// search finds "Grace" for "grace"): the editor opened at it selects it.
TEST_F(BasicEditorTest, APlaceOpenedForALowerCaseFindSelectsACapitalisedHit) {
  QStringList text = {QStringLiteral("In the beginning"), QStringLiteral("Grace upon grace")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 16, text, QString(), false, true));
  for (const int line : {2, 0}) {
    TBasicEditor* editor =
        BasicEditorFormInit(nullptr, TPC, 0, 16, QString(), QStringLiteral("grace"), line, 1, rmNone);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(MemoSelStart(editor->MwpBox), 18) << line;
    EXPECT_EQ(MemoSelLength(editor->MwpBox), 5) << line;
    EXPECT_TRUE(editor->close());
    Settle();
  }
}

TEST_F(BasicEditorTest, SaveAndExitWalksTheQueueOfPlaces) {
  for (int note : {12, 15}) {
    QStringList text = {QStringLiteral("In the beginning"), QStringLiteral("was grace upon grace")};
    ASSERT_TRUE(NoteTextWrite(TPC, 0, note, text, QString(), false, true));
  }
  ASSERT_TRUE(SaveToFile({AutoEditFindLine(15, 2, QStringLiteral("upon"))}, AutoEditListPath()));
  TBasicEditor* editor =
      BasicEditorFormInit(nullptr, TPC, 0, 12, QString(), QStringLiteral("grace"), 2, 1, rmNone);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(MemoSelStart(editor->MwpBox), 18 + 4);
  EXPECT_EQ(MemoSelLength(editor->MwpBox), 5);

  editor->PopupSaveExitClick();
  Settle();
  ASSERT_TRUE(IsBasicEditorForm(editor)) << "the same editor takes the next place";
  EXPECT_EQ(editor->WorkSpace.NoteNumber, 15);
  EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral("<Remaining:1>")))
      << editor->windowTitle().toStdString();
  EXPECT_EQ(MemoSelStart(editor->MwpBox), 18 + 10);
  EXPECT_EQ(MemoSelLength(editor->MwpBox), 4);
  EXPECT_FALSE(File_Exists(AutoEditListPath()));

  editor->PopupSaveExitClick();
  Settle();
  EXPECT_FALSE(IsBasicEditorActive());
}

TEST_F(BasicEditorTest, KeysIndentWrapFormatAndUndo) {
  host.rightMargin = 20;
  TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("k.txt"), "   indented\r\nend\r\n"));
  ASSERT_NE(editor, nullptr);
  QPlainTextEdit* box = editor->MwpBox;

  // Enter keeps the indent.
  MemoSetSelection(box, 11);
  Key(box, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(editor->Lines(),
            (QStringList{QStringLiteral("   indented"), QStringLiteral("    "), QStringLiteral("end")}));
  EXPECT_EQ(MemoSelStart(box), 13 + 3);

  // A blank typed past the margin carries the last word down.
  MemoSetLines(box, {QStringLiteral("   indented"), QStringLiteral("   alpha beta gamma")});
  MemoSetSelection(box, 13 + 19);
  Type(box, QStringLiteral(" delta "));
  EXPECT_EQ(editor->Lines().mid(1),
            (QStringList{QStringLiteral("   alpha beta gamma "), QStringLiteral("   delta  ")}));
  EXPECT_EQ(MemoSelStart(box), 13 + 22 + 9);

  // Ctrl+B wraps the word at the caret; the undo button brings back the
  // text before it.
  const QStringList before = editor->Lines();
  MemoSetSelection(box, 13 + 5);  // in "alpha"
  Key(box, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(editor->Lines()[1], QStringLiteral("   \\\\alpha\\\\ beta gamma "));
  editor->Button(QStringLiteral("TBCheckpointUndo"))->click();
  EXPECT_EQ(editor->Lines(), before);

  // Ctrl+Z is Save and Exit: the text is saved and the editor closes.
  MemoSetSelection(box, 0);
  Key(box, Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_FALSE(IsBasicEditorActive());
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFile(onDisk, root + QStringLiteral("k.txt")));
  EXPECT_EQ(onDisk.first(), QStringLiteral("   indented"));
  EXPECT_EQ(onDisk.last(), QStringLiteral("   delta"));
}

// A book file is one entry a line: typing past the margin with wrapping on
// keeps the entry whole, on screen and on disk.
TEST_F(BasicEditorTest, TypingPastTheMarginKeepsABookEntryOnOneLine) {
  host.rightMargin = 20;
  ASSERT_TRUE(host.wrapText);
  const QString books = WriteFile(QStringLiteral("Books09.Jun"), "01 a01 100.00 // Opening\r\n");
  TBasicEditor* editor = OpenFile(books, rmBookkeeping);
  ASSERT_NE(editor, nullptr);
  QPlainTextEdit* box = editor->MwpBox;
  MemoSetSelection(box, static_cast<int32_t>(editor->Lines().first().size()));
  const QString typed = QStringLiteral(" and the office supplies for June");
  Type(box, typed);
  const QString entry = QStringLiteral("01 a01 100.00 // Opening") + typed;
  EXPECT_EQ(editor->Lines().first(), entry);
  ASSERT_TRUE(editor->TBSaveClick());
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFileEx(onDisk, books));
  while (!onDisk.isEmpty() && onDisk.last().isEmpty()) onDisk.removeLast();
  EXPECT_EQ(onDisk, QStringList{entry});
}

// A search that finds nothing selects nothing: Find Next leaves the caret
// at the end, Find Previous at the start. A hit right at the caret is found
// (forwards from a caret with nothing selected, backwards at the start), and
// a selected hit is passed over to the next one.
TEST_F(BasicEditorTest, FindFromTheCaretAndAFailedFindLeavesOnlyTheCaret) {
  TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("f.txt"), "alpha beta\r\nbeta gamma\r\n"));
  ASSERT_NE(editor, nullptr);
  QPlainTextEdit* box = editor->MwpBox;
  editor->TBFindClick();
  const int32_t end = static_cast<int32_t>(editor->Text().size());
  struct Case {
    const char* find;
    int32_t caret, selected;
    bool backward;
    int32_t selStart, selLength;
  };
  for (const Case& c :
       {Case{"delta", 0, 0, false, end, 0}, Case{"delta", 20, 0, true, 0, 0}, Case{"gamma", 8, 0, true, 0, 0},
        Case{"beta", 3, 0, true, 0, 0}, Case{"alpha", 5, 0, true, 0, 5}, Case{"beta", 12, 0, true, 6, 4},
        Case{"alpha", 0, 0, false, 0, 5}, Case{"beta", 6, 0, false, 6, 4},
        Case{"beta", 6, 4, false, 12, 4}}) {
    SCOPED_TRACE(std::string(c.find) + (c.backward ? " back from " : " from ") + std::to_string(c.caret));
    editor->FindWhat->setEditText(QString::fromLatin1(c.find));
    MemoSetSelection(box, c.caret, c.selected);
    if (c.backward)
      editor->FindFindPreviousClick();
    else
      editor->FindFindNextClick();
    EXPECT_EQ(MemoSelStart(box), c.selStart);
    EXPECT_EQ(MemoSelLength(box), c.selLength);
  }
}

TEST_F(BasicEditorTest, FindAndReplacePanels) {
  TBasicEditor* editor =
      OpenFile(WriteFile(QStringLiteral("f.txt"), "The LORD is my shepherd\r\nthe Lord\r\nmy lord\r\n"));
  ASSERT_NE(editor, nullptr);
  QPlainTextEdit* box = editor->MwpBox;
  Key(box, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(editor->IsFindActive());
  editor->FindWhat->setEditText(QStringLiteral("lord"));
  editor->FindCountClick();
  EXPECT_EQ(editor->FindCountResult->text(), QStringLiteral("3"));
  MemoSetSelection(box, 0);
  editor->FindFindNextClick();  // from one find text past the caret
  EXPECT_EQ(MemoSelStart(box), 4);
  editor->FindFindNextClick();
  EXPECT_EQ(MemoSelStart(box), 29);
  editor->FindFindPreviousClick();
  EXPECT_EQ(MemoSelStart(box), 4);
  // Enter in the find box finds the next place.
  Key(editor->FindWhat->lineEdit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(MemoSelStart(box), 29);
  EXPECT_EQ(editor->SearchProposal(), QStringLiteral("Lord"));
  // Ctrl+A in the find box selects the find text, to be typed over.
  Key(editor->FindWhat->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(editor->FindWhat->lineEdit()->selectedText(), QStringLiteral("lord"));
  Key(box, Qt::Key_Escape);
  EXPECT_FALSE(editor->IsFindActive());
  MemoSetSelection(box, 6);
  EXPECT_EQ(editor->SearchProposal(), QStringLiteral("LORD")) << "the word at the caret";

  Key(box, Qt::Key_R, Qt::ControlModifier);
  ASSERT_TRUE(editor->IsReplaceActive());
  editor->ReplaceFindWhat->setEditText(QStringLiteral("lord"));
  editor->ReplaceReplaceWith->setEditText(QStringLiteral("master"));
  // Replace acts only on a found text: with the caret elsewhere it finds.
  MemoSetSelection(box, 0);
  editor->ReplaceReplaceClick();
  EXPECT_EQ(editor->Lines()[0], QStringLiteral("The LORD is my shepherd"));
  EXPECT_EQ(MemoSelStart(box), 4);
  editor->ReplaceReplaceClick();
  EXPECT_EQ(editor->Lines()[0], QStringLiteral("The Master is my shepherd"));
  editor->ReplaceReplaceAllClick();
  EXPECT_EQ(editor->Lines(), (QStringList{QStringLiteral("The Master is my shepherd"),
                                          QStringLiteral("the Master"), QStringLiteral("my master")}));
}

// A panel opens at the size its texts take now: when the editor's font has
// grown since the panel was built, no button's caption runs over its edges.
TEST_F(BasicEditorTest, TheFindPanelsOpenWideEnoughForTheirTexts) {
  TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("w.txt"), "words\r\n"));
  ASSERT_NE(editor, nullptr);
  editor->resize(900, 600);
  for (const char* name : {"FindMenu", "ReplaceMenu"}) {
    auto* panel = editor->findChild<QFrame*>(QLatin1String(name));
    ASSERT_NE(panel, nullptr);
    QFont larger = panel->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    panel->setFont(larger);
  }
  for (const Qt::Key key : {Qt::Key_F, Qt::Key_R}) {
    Key(editor->MwpBox, key, Qt::ControlModifier);
    Settle();
    auto* panel = editor->findChild<QFrame*>(key == Qt::Key_F ? QStringLiteral("FindMenu")
                                                              : QStringLiteral("ReplaceMenu"));
    ASSERT_TRUE(panel->isVisible());
    for (const QPushButton* button : panel->findChildren<QPushButton*>())
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
  }
}

// Alt with a letter is a command key and types nothing: from the text box
// Alt+N is left to the find panel's Find Next (the word it had found was
// typed over with "n"), and an Alt key no command takes leaves the text as
// it was. Alt+F stays the editor's own. The panels' labels lead to their
// boxes, so that their access keys work and show no "&".
// A click on a panel's button (Count, Replace All, Preview) leaves the keys
// with it; the editor's keys still work from there.
TEST_F(BasicEditorTest, ThePanelsButtonsPassTheEditorsKeysOn) {
  const QString path = WriteFile(QStringLiteral("b.txt"), "the lord\r\n");
  TBasicEditor* editor = OpenFile(path);
  ASSERT_NE(editor, nullptr);
  QPlainTextEdit* box = editor->MwpBox;
  Type(box, QStringLiteral("my "));
  for (const QString& name : {QStringLiteral("FindCount"), QStringLiteral("ReplaceReplaceAll"),
                              QStringLiteral("ReplacePreviewInNoteSet")}) {
    SCOPED_TRACE(name.toStdString());
    Key(box, name.startsWith(QLatin1String("Find")) ? Qt::Key_F : Qt::Key_R, Qt::ControlModifier);
    auto* button = editor->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    Key(button, Qt::Key_Escape);
    EXPECT_FALSE(editor->IsFindActive() || editor->IsReplaceActive()) << "Esc left the panel open";
  }
  Key(box, Qt::Key_F, Qt::ControlModifier);
  Key(editor->findChild<QPushButton*>(QStringLiteral("FindCount")), Qt::Key_S, Qt::ControlModifier);
  QStringList onDisk;
  ASSERT_TRUE(LoadFromFile(onDisk, path));
  EXPECT_EQ(onDisk, QStringList{QStringLiteral("my the lord")}) << "Ctrl+S did not save";
}

TEST_F(BasicEditorTest, AltKeysAreLeftToTheAccessKeysAndTypeNothing) {
  TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("a.txt"), "light from darkness\r\n"));
  ASSERT_NE(editor, nullptr);
  QPlainTextEdit* box = editor->MwpBox;
  Key(box, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(editor->IsFindActive());
  editor->FindWhat->setEditText(QStringLiteral("darkness"));
  MemoSetSelection(box, 0);
  editor->FindFindNextClick();
  ASSERT_EQ(MemoSelLength(box), 8);
  const QStringList before = editor->Lines();

  const auto claimedByTheTextBox = [box](int key) {
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::AltModifier, QString(QChar(key).toLower()));
    override.ignore();
    QApplication::sendEvent(box, &override);
    return override.isAccepted();
  };
  for (const int key : {Qt::Key_N, Qt::Key_W, Qt::Key_Q}) {
    const char letter = static_cast<char>(key);
    EXPECT_FALSE(claimedByTheTextBox(key)) << "Alt+" << letter << " kept from the access keys";
    Key(box, key, Qt::AltModifier, QString(QChar(key).toLower()));
    EXPECT_EQ(editor->Lines(), before) << "Alt+" << letter << " typed into the text";
  }
  EXPECT_TRUE(claimedByTheTextBox(Qt::Key_F));

  Key(box, Qt::Key_R, Qt::ControlModifier);
  ASSERT_TRUE(editor->IsReplaceActive());
  for (QComboBox* field : {editor->FindWhat, editor->ReplaceFindWhat, editor->ReplaceReplaceWith}) {
    const QList<QLabel*> labels = editor->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [field](QLabel* l) { return l->buddy() == field; }))
        << field->objectName().toStdString() << " has no label that leads to it";
  }
  const QString typed = editor->ReplaceFindWhat->currentText();
  Key(editor->ReplaceFindWhat->lineEdit(), Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
  EXPECT_EQ(editor->ReplaceFindWhat->currentText(), typed) << "Alt+Q typed into the find box";
}

}  // namespace

namespace {

TEST_F(BasicEditorTest, ThePlaceIsFittedIntoTheChildAreaAndTheFontStopsAt8And100) {
  const QRect area = GetWindowChildSize();
  host.bounds = QRect(area.left() - 50, area.top(), 100, 100);  // starts left of the area
  TBasicEditor* outside = OpenFile(WriteFile(QStringLiteral("o.txt"), "o\r\n"));
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(host.bounds, area);
  EXPECT_TRUE(outside->close());
  Settle();

  // Running past the right and bottom edges, as a place kept from a larger
  // screen does: moved in whole, its size kept.
  const QSize half = area.size() / 2;
  host.bounds = QRect(area.bottomRight() - QPoint(half.width() / 2, half.height() / 2), half);
  TBasicEditor* past = OpenFile(root + QStringLiteral("o.txt"));
  ASSERT_NE(past, nullptr);
  EXPECT_EQ(host.bounds, QRect(area.bottomRight() - QPoint(half.width() - 1, half.height() - 1), half));
  EXPECT_EQ(past->geometry().size(), half);
  EXPECT_TRUE(past->close());
  Settle();

  host.bounds = QRect(area.topLeft(), QSize(10, 10));  // too small: a quarter of the area each way
  TBasicEditor* small = OpenFile(root + QStringLiteral("o.txt"));
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(host.bounds, QRect(area.topLeft(), QSize(area.width() / 4, area.height() / 4)));
  EXPECT_EQ(small->geometry().size(), host.bounds.size());

  const TOpt saved = Opt;
  Opt.editorFontSize = 99;
  for (int i = 0; i < 3; ++i) small->Button(QStringLiteral("CmdFontPlus"))->click();
  EXPECT_EQ(Opt.editorFontSize, 100);
  EXPECT_EQ(small->MwpBox->font().pointSize(), 100);
  Opt.editorFontSize = 9;
  for (int i = 0; i < 3; ++i) small->Button(QStringLiteral("CmdFontMinus"))->click();
  EXPECT_EQ(Opt.editorFontSize, 8);
  Opt = saved;
}

TEST_F(BasicEditorTest, AChangedQuietTimeDiaryNoteIsDatedWhenItCloses) {
  AddPlain(TPC, 1, QStringLiteral("QT_Diary2026"));
  const QString stamp = QStringLiteral("Date: ") +
                        QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) +
                        QStringLiteral("\\@\\!");
  struct Case {
    QStringList text;
    QString added;      // appended to the last line
    bool asked;         // the close asks about the change
    QString firstLine;  // as saved
  };
  const Case cases[] = {
      {{QStringLiteral("Date:\\@\\!"), QStringLiteral("Prayed.")}, QStringLiteral(" Read."), false, stamp},
      {{QStringLiteral("Date:\\@\\!"), QStringLiteral("Prayed.")},
       QString(),
       false,
       QStringLiteral("Date:\\@\\!")},
      {{QStringLiteral("Date:\\@\\!")}, QStringLiteral(" x"), true, QStringLiteral("Date:\\@\\! x")},
  };
  int note = 1;
  for (const Case& c : cases) {
    QStringList text = c.text;
    ASSERT_TRUE(NoteTextWrite(TPC, 1, note, text, QString(), false, true));
    TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 1, note, QString(), QString(), 0, 0, rmNone);
    ASSERT_NE(editor, nullptr);
    QStringList lines = editor->Lines();
    lines.last() += c.added;
    if (!c.added.isEmpty()) MemoSetLines(editor->MwpBox, lines);
    capture.boxes.shown.clear();
    capture.boxes.answers = {Platform::kAnswerYes};
    EXPECT_TRUE(editor->close());
    Settle();
    EXPECT_EQ(capture.boxes.shown.size(), c.asked ? 1u : 0u) << note;
    QStringList saved;
    ASSERT_TRUE(NoteRead(TPC, 1, note, saved));
    EXPECT_EQ(saved.first(), c.firstLine) << note;
    ++note;
  }
}

TEST_F(BasicEditorTest, ClosingTheErrorListingWalksToItsFirstPlace) {
  QStringList text = {QStringLiteral("first"), QStringLiteral("the error is here")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 3, text, QString(), false, true));
  const QString listing = WriteFile(QStringLiteral("Tools.Txt"), "Note 3: error\r\n");
  ASSERT_TRUE(SaveToFile({AutoEditFindLine(3, 2, QStringLiteral("error"))}, AutoEditListPath()));
  TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, -1, listing, QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->close());
  Settle();
  ASSERT_TRUE(IsBasicEditorForm(editor));
  EXPECT_EQ(editor->WorkSpace.NoteNumber, 3);
  EXPECT_FALSE(editor->WorkSpace.IsFile);
  EXPECT_EQ(MemoSelStart(editor->MwpBox), 7 + 4);
  EXPECT_FALSE(File_Exists(AutoEditListPath()));
  EXPECT_TRUE(editor->close());
}

TEST_F(BasicEditorTest, ClipboardKeys) {
  TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("c.txt"), "one two\r\n"));
  ASSERT_NE(editor, nullptr);
  QPlainTextEdit* box = editor->MwpBox;
  MemoSetSelection(box, 0, 3);
  Key(box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(capture.clipboard.Text(), QStringLiteral("one"));
  EXPECT_EQ(MemoSelLength(box), 0);
  // Delete takes the selection away and leaves the clipboard alone.
  MemoSetSelection(box, 4, 3);
  Key(box, Qt::Key_Delete);
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("one ")});
  EXPECT_EQ(capture.clipboard.Text(), QStringLiteral("one"));
  Key(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("one one")});
  MemoSetSelection(box, 0, 4);
  Key(box, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("one")});
  EXPECT_EQ(capture.clipboard.Text(), QStringLiteral("one "));
  // Undo to the checkpoint before the cut.
  editor->CheckpointUnDo();
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("one one")});
  // What the program copies goes into the open editor at its caret.
  capture.clipboard.text = QStringLiteral(" Ge 1:1");
  MemoSetSelection(box, 7);
  EXPECT_TRUE(BasicEditorPasteClipboard());
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("one one Ge 1:1")});
  // Also from a dialog that is still open (Verses To Clipboard pastes
  // before it closes): the editor comes forward once the dialog has closed.
  capture.clipboard.text = QStringLiteral(" Ex 1:1");
  MemoSetSelection(box, 14);
  auto* dialog = new QDialog;
  bool pasted = false;
  QTimer::singleShot(0, dialog, [dialog, &pasted] {
    pasted = BasicEditorPasteClipboard();
    dialog->accept();
  });
  (void)ShowForm(dialog);
  EXPECT_TRUE(pasted);
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("one one Ge 1:1 Ex 1:1")});
  EXPECT_EQ(CurrentBasicEditor(), editor);
}

// Text that comes in past the editor's Paste (Shift+Insert, a drop, and on
// X the middle button, which reaches the text box as a drop does) is cleaned
// as Ctrl+V cleans it, and one undo takes each piece away again.
TEST_F(BasicEditorTest, ShiftInsertAndADropPasteAsCtrlVDoes) {
  TBasicEditor* editor = OpenFile(WriteFile(QStringLiteral("p.txt"), "one\r\n"));
  ASSERT_NE(editor, nullptr);
  editor->show();
  Settle();
  QPlainTextEdit* box = editor->MwpBox;
  capture.clipboard.text = QStringLiteral("\u2028two\uFEFF");
  MemoSetSelection(box, 3);
  Key(box, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(editor->Lines(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
  EXPECT_TRUE(editor->InsertMode) << "Shift+Insert is not the Insert key";
  EXPECT_TRUE(editor->SaveRequired);

  QMimeData dropped;
  dropped.setText(QStringLiteral("zero\u2029\u0007"));
  const QPoint at(1, 1);
  QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box->viewport(), &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box->viewport(), &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box->viewport(), &drop);
  EXPECT_EQ(editor->Lines(),
            (QStringList{QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")}));

  editor->CheckpointUnDo();
  EXPECT_EQ(editor->Lines(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
  editor->CheckpointUnDo();
  EXPECT_EQ(editor->Lines(), QStringList{QStringLiteral("one")});
}

// Greek, Hebrew with its points and accents, and a character beyond the
// 16-bit range, typed and pasted into a note: a line break of another
// program stays a line, Backspace and Delete take whole characters, and the
// note reads back exactly as the editor showed it.
TEST_F(BasicEditorTest, PastedAndEditedLettersOfEveryScriptAreSavedAsShown) {
  const QString hebrew =
      QStringLiteral("\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u0596\u05D9\u05EA");
  const QString greek = QStringLiteral("\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7");
  const QString emoji = QStringLiteral("\U0001F600");
  QStringList note = {hebrew};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 7, note, QString(), false, true));
  TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, 7, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  QPlainTextEdit* box = editor->MwpBox;
  MemoSetSelection(box, static_cast<int32_t>(hebrew.size()));
  capture.clipboard.text = QStringLiteral("\u2028") + greek + emoji + QStringLiteral("x\u2028") +
                           QString::fromUtf16(u"nul\0.", 5) + QStringLiteral("\uFEFF");
  Key(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->Lines(),
            (QStringList{hebrew, greek + emoji + QStringLiteral("x"), QStringLiteral("nul.")}));
  // Backspace after the emoji takes both its halves; Delete before the
  // first letter takes it with its points.
  MemoSetSelection(box, static_cast<int32_t>(hebrew.size() + 2 + greek.size() + emoji.size()));
  Key(box, Qt::Key_Backspace);
  MemoSetSelection(box, 0);
  Key(box, Qt::Key_Delete);
  const QStringList shown = {hebrew.mid(3), greek + QStringLiteral("x"), QStringLiteral("nul.")};
  EXPECT_EQ(editor->Lines(), shown);
  ASSERT_TRUE(editor->TBSaveClick());
  QStringList onDisk;
  ASSERT_TRUE(NoteRead(TPC, 0, 7, onDisk));
  EXPECT_EQ(onDisk, shown);
  // What the program pastes for another window goes in the same way.
  capture.clipboard.text = QStringLiteral("\u2028amen\u0000");
  MemoSetSelection(box, static_cast<int32_t>(editor->Text().size()));
  ASSERT_TRUE(BasicEditorPasteClipboard());
  EXPECT_EQ(editor->Lines(), shown + QStringList{QStringLiteral("amen")});
}

}  // namespace

namespace {

TEST_F(BasicEditorTest, PagesInsertModeAndThePopUpsWait) {
  QStringList text;
  for (int i = 0; i < 200; ++i) text << QStringLiteral("line %1").arg(i);
  TBasicEditor* editor =
      OpenFile(WriteFile(QStringLiteral("long.txt"), text.join(QStringLiteral("\r\n")).toUtf8()));
  ASSERT_NE(editor, nullptr);
  editor->resize(400, 300);
  editor->show();
  Settle();
  QPlainTextEdit* box = editor->MwpBox;
  MemoPositionBox(box, 0);
  Key(box, Qt::Key_PageDown);
  const int32_t page = MemoFirstVisibleLine(box);
  EXPECT_GT(page, 3);
  int32_t column = 0, row = 0;
  ASSERT_TRUE(MapSelStart2ColumnRow(editor->Lines(), MemoSelStart(box), column, row));
  EXPECT_EQ(row, page);
  EXPECT_EQ(column, 1);
  Key(box, Qt::Key_PageUp);
  EXPECT_EQ(MemoFirstVisibleLine(box), 0);

  // Insert switches the Enter behaviour (and the pointer).
  EXPECT_TRUE(editor->InsertMode);
  Key(box, Qt::Key_Insert);
  EXPECT_FALSE(editor->InsertMode);
  Key(box, Qt::Key_Insert);
  EXPECT_TRUE(editor->InsertMode);

  // A key makes the hover pop-ups wait; Ctrl+D turns them off in this editor.
  EXPECT_FALSE(TBasicEditor::FloatingLookupAllowed());
  EXPECT_FALSE(editor->Button(QStringLiteral("CmdFloatWindow"))->isVisible());
  EXPECT_TRUE(editor->FloatingLookup);
  Key(box, Qt::Key_D, Qt::ControlModifier);
  EXPECT_FALSE(editor->FloatingLookup);
}

}  // namespace
