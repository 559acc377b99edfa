// Links in the editor's text: resting the mouse on a verse reference in
// the note being edited shows the verse, as in a text window, and a double
// click on it opens the Bible there.

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <memory>

#include "core/MdiLink.h"
#include "display/Float.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/TextBoxGui.h"
#include "display/WindowServices.h"
#include "editor/BasicEdGui.h"
#include "editor/MBCntrlGui.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteMaps.h"
#include "modules/NoteText.h"
#include "tests/core/ErrorCapture.h"
#include "tests/display/DisplayOptions.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class EditorHover : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<EngineFixture::TEngineScope>();
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    InitialDLLNotes();
    savedServices_ = WindowServices();
    InstallFloatingWindows();
    frame_.setGeometry(0, 0, 1200, 900);
    link_.window = &frame_;
    InstallMdiLink(&link_);
    ASSERT_TRUE(folder_.isValid());
  }
  void TearDown() override {
    CloseAllFloatingWindows();
    (void)CloseAllBasicEditors();
    MdiCloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InstallMdiLink(nullptr);
    WindowServices() = savedServices_;
    engine_.reset();
  }

  std::unique_ptr<EngineFixture::TEngineScope> engine_;
  TWindowServices savedServices_;
  QWidget frame_;
  TMdiLink link_;
  QTemporaryDir folder_;
};

TEST_F(EditorHover, ARestingMouseOnAReferenceShowsTheVerse) {
  const QString path = folder_.filePath(QStringLiteral("Note.txt"));
  // The reference stands well below where the editor was opened: after a
  // click or a key the pop-ups wait, unless the mouse moves well away.
  ASSERT_TRUE(TestSupport::WriteAll(path, "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nSee {#Ge 1:3} now"));
  TBasicEditor* editor = BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  editor->show();
  QApplication::processEvents();
  EXPECT_FALSE(TBasicEditor::FloatingLookupAllowed()) << "a new editor lets the pop-ups wait";

  QPlainTextEdit* box = editor->MwpBox;
  QTextCursor cursor(box->document());
  cursor.setPosition(box->toPlainText().indexOf(QStringLiteral("Ge 1:3")) + 1);
  const QPoint at = box->cursorRect(cursor).center();
  ASSERT_GT(at.y(), 100);
  for (int i = 0; i < 10; ++i) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), box->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &move);
  }
  EXPECT_EQ(FloatTimerDelay(), 1000) << "the hover is not armed";
  FloatTimerExpired();
  ASSERT_EQ(FloatingWindowCount(), 1);
  const QString shown = FloatingWindowAt(0)->MWPBox->GetPlainTextForClipBoard();
  EXPECT_TRUE(shown.contains(QStringLiteral("Let there be"))) << shown.toStdString();

  // The pop-up does not take the keys: Esc while it shows is meant for it,
  // not to close the editor under it (nor to ask about saving).
  QPointer<TBasicEditor> open(editor);
  const auto escape = [box] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &release);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  escape();
  EXPECT_EQ(FloatingWindowCount(), 0);
  ASSERT_FALSE(open.isNull());
  EXPECT_TRUE(open->isVisible()) << "Esc for the pop-up closed the editor";
  escape();
  EXPECT_TRUE(open.isNull() || !open->isVisible()) << "with no pop-up, Esc closes the editor";
}

// A left double click at the letter `at` of the editor's text, as the
// mouse sends it: press, release, double click, release.
void DoubleClickAt(TBasicEditor& editor, int32_t at) {
  QPlainTextEdit* box = editor.MwpBox;
  QTextCursor cursor(box->document());
  cursor.setPosition(at);
  const QPointF point = box->cursorRect(cursor).center() + QPointF(1, 0);
  const QPointF global = box->viewport()->mapToGlobal(point);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &event);
  }
}

std::vector<TMdiChild*> TextWindows() {
  std::vector<TMdiChild*> windows;
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) windows.push_back(window);
  return windows;
}

// Topic notes of a plain book "Study" (module 0) over the compiled KJV,
// opened in the editor and double-clicked.
class EditorLinks : public EditorHover {
 protected:
  void SetUp() override {
    EditorHover::SetUp();
    savedUser_ = UDPath;
    savedOptions_ = Opt;
    UseDisplayTestOptions();
    UDPath = folder_.path() + QLatin1Char('/');
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Study"), mcBook));
    BibleCtl->SetModuleCode(mcBook);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbText);
    BibleCtl->SetModulePath(UDPath + QStringLiteral("Study"));
    BibleCtl->SetModuleTitle(QStringLiteral("Study title"));
    BibleCtl->EndAccess();
    InstallNoteCatalogue(&catalogue_);
    InitialDLLNotes();
    NoteMapClear();
  }
  void TearDown() override {
    (void)CloseAllBasicEditors();
    MdiCloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    NoteTextReset();
    NoteMapClear();
    InstallNoteCatalogue(nullptr);
    UDPath = savedUser_;
    Opt = savedOptions_;
    EditorHover::TearDown();
  }

  // The note in the editor, shown.
  TBasicEditor* Edit(int32_t number, const QString& text) {
    QStringList note{text};
    EXPECT_TRUE(NoteTextWrite(TPC, 0, number, note, QStringLiteral("T"), false, true));
    TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, 0, number, QString(), QString(), 0, 0, rmNone);
    if (editor == nullptr) return nullptr;
    editor->show();
    QApplication::processEvents();
    EXPECT_EQ(editor->Text(), text);
    return editor;
  }

  TBibleCtlNoteCatalogue catalogue_;
  ErrorCapture capture_;
  QString savedUser_;
  TOpt savedOptions_;
};

// A double click on a verse link in a note opens the default Bible at that
// verse; on a word that is no link it selects the word, as always.
TEST_F(EditorLinks, ADoubleClickOnAVerseLinkInANoteOpensTheBibleAtThatVerse) {
  const QString text = QStringLiteral("Read \\\\#Joh 3:16\\\\ today");
  TBasicEditor* editor = Edit(7, text);
  ASSERT_NE(editor, nullptr);

  DoubleClickAt(*editor, static_cast<int32_t>(text.indexOf(QStringLiteral("3:16"))));
  const std::vector<TMdiChild*> windows = TextWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->FormId, ctVSN);
  EXPECT_EQ(windows[0]->NoteNmbr, ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Joh 3:16")));
  EXPECT_TRUE(windows[0]->MWPBox->Text().contains(QStringLiteral("For God so loved the world")));
  EXPECT_EQ(editor->Text(), text);
  EXPECT_FALSE(editor->MwpBox->textCursor().hasSelection()) << "the link is followed, not selected";

  DoubleClickAt(*editor, static_cast<int32_t>(text.indexOf(QStringLiteral("today")) + 2));
  EXPECT_EQ(TextWindows().size(), 1u);
  EXPECT_EQ(editor->MwpBox->textCursor().selectedText(), QStringLiteral("today"));
  EXPECT_TRUE(capture_.boxes.shown.empty()) << capture_.BoxTexts().join(QLatin1Char('|')).toStdString();
}

// A link to another note of the book opens it in a notes window; a media
// link goes to the media window under the editor's caption.
TEST_F(EditorLinks, NoteAndMediaLinksOpenTheirWindows) {
  QStringList six{QStringLiteral("The sixth note.")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 6, six, QStringLiteral("T"), false, true));
  struct TMediaByName : TLinkServices {
    int32_t MultiMediaType(const QString& name) override {
      return name.endsWith(QLatin1String(".mp3")) ? 2 : 0;
    }
    uint8_t GetMultiMediaNoteType(const QString&) override { return MMP; }
  } media;
  InstallLinkServices(&media);
  std::vector<QString> shown;
  WindowServices().showMultiMedia = [&shown](uint8_t noteType, int32_t notePtr, uint8_t secondType,
                                             int32_t secondPtr, int32_t number, const QString& caption) {
    shown.push_back(QStringLiteral("%1 %2 %3 %4 %5 ")
                        .arg(noteType)
                        .arg(notePtr)
                        .arg(secondType)
                        .arg(secondPtr)
                        .arg(number) +
                    caption);
    return true;
  };
  const QString text = QStringLiteral("See \\\\see topic 6\\\\ and hear \\\\see topic 12 @@ psalm.mp3\\\\");
  TBasicEditor* editor = Edit(8, text);
  ASSERT_NE(editor, nullptr);

  DoubleClickAt(*editor, static_cast<int32_t>(text.indexOf(QStringLiteral("topic 6"))));
  std::vector<TMdiChild*> windows = TextWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->FormId, ctNTS);
  EXPECT_EQ(windows[0]->NoteType, TPC);
  EXPECT_EQ(windows[0]->NoteNmbr, 6);
  EXPECT_TRUE(windows[0]->MWPBox->Text().contains(QStringLiteral("The sixth note.")));

  DoubleClickAt(*editor, static_cast<int32_t>(text.indexOf(QStringLiteral("psalm"))));
  InstallLinkServices(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("%1 -1 %1 0 12 ").arg(TPC) + editor->CaptionText);
  EXPECT_FALSE(editor->CaptionText.isEmpty());
  EXPECT_EQ(TextWindows().size(), 1u);
  EXPECT_TRUE(capture_.boxes.shown.empty()) << capture_.BoxTexts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
