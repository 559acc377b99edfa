// Walking commentary hits from the editor: the find panel's Edit and Save and
// exit open each hit's note, and the open Bible window follows to its verse;
// the notes window an entry was edited from shows it saved.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "core/QelTypes.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/WindowServices.h"
#include "editor/BasicEd.h"
#include "editor/BasicEdGui.h"
#include "editor/BasicEdNoteSet.h"
#include "editor/MBCntrlGui.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"
#include "modules/NoteMapFormat.h"
#include "modules/NoteMaps.h"
#include "tests/core/ErrorCapture.h"
#include "tests/display/DisplayOptions.h"
#include "tests/display/RegistryFixture.h"
#include "tests/editor/EditorMessages.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

class CommentaryWalk : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path() + QLatin1Char('/');
    savedOptions_ = Opt;
    savedUser_ = UDPath;
    UDPath = root_;
    UseDisplayTestOptions();
    engine_ = std::make_unique<EngineFixture::TEngineScope>();
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    BibleCtl->SetSelected(true);
    // A commentary kept as note files, known to the catalogue and to the
    // note store alike.
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Mine"), mcNotes));
    BibleCtl->SetModuleCode(mcNotes);
    BibleCtl->SetModulePath(root_ + QStringLiteral("Mine"));
    BibleCtl->SetModuleTitle(QStringLiteral("Mine title"));
    BibleCtl->SetModuleSelected(true);
    commentary_ = BibleCtl->GetModuleNotePtr();
    BibleCtl->EndAccess();
    TNoteModule module;
    module.noteType = NTS;
    module.notePtr = commentary_;
    module.abbreviation = QStringLiteral("Mine");
    module.title = QStringLiteral("Mine title");
    module.path = root_ + QStringLiteral("Mine");
    module.indexPath = root_ + QStringLiteral("Mine.Map");
    module.noteControlPath = root_ + QStringLiteral("Mine00/");
    notes_.modules.push_back(module);
    QFile map(module.indexPath);
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write(QByteArray(NoteMapFormat::kPlainMapBytes, '\0'));
    map.close();
    InitialDLLNotes();
    NoteMapClear();
    InstallEditorHost(&host_);
    InstallBasicEditor();
  }
  void TearDown() override {
    capture_.boxes.answers.assign(20, Platform::kAnswerNo);
    (void)CloseAllBasicEditors();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetEditorOpener(nullptr);
    SetShownFileDeleted(nullptr);
    WindowServices().editorIsClipboardTarget = {};
    InstallEditorHost(nullptr);
    TextWindowTest::TearDown();
    NoteTextReset();
    InitialDLLNotes();
    NoteMapClear();
    engine_.reset();
    UDPath = savedUser_;
    Opt = savedOptions_;
  }

  bool Write(int32_t verse, const QString& text) {
    QStringList lines = {text};
    return NoteTextWrite(NTS, commentary_, verse, lines, QString(), false, true);
  }
  // The passage window of the King James Version at the verse, shown and
  // following synchronised scrolling.
  TMdiChild* Passage(int32_t verse) {
    main.FTilingMode = 8;
    main.FSyncScrolling = true;
    TMdiChild* window = TB_Text(nullptr, verse, 0, {}, 0);
    if (window == nullptr) return nullptr;
    window->SetBounds(100, 100, 640, 360);
    window->show();
    (void)WaitUntil([&] { return !window->SyncScrollingDebounceTimer->isActive(); }, 2000);
    QApplication::processEvents();
    return window;
  }
  // The bundled cross references, compiled, in a folder of the test's own
  // (an edited entry is written beside the compiled files); its pointer.
  int32_t AddCompiledCrossReferences() {
    QString error;
    const QString compiled = TestSupport::CompiledNoteSet(QStringLiteral("ScofXref"), error);
    EXPECT_FALSE(compiled.isEmpty()) << error.toStdString();
    const QString folder = root_ + QStringLiteral("ScofXref/");
    EXPECT_TRUE(QDir().mkpath(folder));
    for (const QString& name : QDir(compiled).entryList(QDir::Files))
      EXPECT_TRUE(QFile::copy(compiled + name, folder + name)) << name.toStdString();
    EngineFixture::TEngineScope::AddCompiled(QStringLiteral("ScofXref"), mcXrefs, folder);
    const std::optional<TNoteModule> module = BibleCtl->NoteModuleNamed(QStringLiteral("ScofXref"));
    EXPECT_TRUE(module.has_value());
    if (!module) return -1;
    notes_.modules.push_back(*module);
    // As its definition asks: a verse without a note shows the chapter's
    // note before it.
    notes_.modules.back().smartScrolling = true;
    InstallCompiledNoteBuilder();
    return module->notePtr;
  }
  // Edits the entry `note` of the module `notePtr`, opened from `window`,
  // to `text`, saves it and closes the editor, as the reader does.
  static void SaveThroughTheEditor(TMdiChild* window, int32_t notePtr, int32_t note, const QString& text) {
    TBasicEditor* editor =
        BasicEditorFormInit(window, NTS, notePtr, note, QString(), QString(), 0, 0, rmNone);
    ASSERT_NE(editor, nullptr);
    MemoSetLines(editor->MwpBox, {text});
    ASSERT_TRUE(editor->TBSaveClick());
    ASSERT_TRUE(editor->close());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  static TBasicEditor* EditorOf(int32_t note) {
    for (const QPointer<TBasicEditor>& editor : BasicEditors()) {
      if (editor && editor->WorkSpace.NoteNumber == note) return editor.data();
    }
    return nullptr;
  }

  EditorMessages messages_;
  ErrorCapture capture_;
  TEditorHost host_;
  TestSupport::FakeNoteCatalogue notes_;
  TestSupport::ScopedNoteCatalogue notesScope_{&notes_};
  int32_t commentary_ = 0;

 private:
  QTemporaryDir dir_;
  QString root_;
  QString savedUser_;
  TOpt savedOptions_;
  std::unique_ptr<EngineFixture::TEngineScope> engine_;
};

TEST_F(CommentaryWalk, TheBibleWindowFollowsEachHitOfTheFindPanelsEdit) {
  constexpr int32_t kEdited = 10;      // Ge 1:10
  constexpr int32_t kFirstHit = 100;   // Ge 4:22
  constexpr int32_t kLastHit = 26137;  // Joh 3:16
  ASSERT_TRUE(Write(kEdited, QStringLiteral("grace in the note being edited")));
  ASSERT_TRUE(Write(kFirstHit, QStringLiteral("first grace")));
  ASSERT_TRUE(Write(kLastHit, QStringLiteral("the grace of God")));
  ASSERT_TRUE(Write(500, QStringLiteral("nothing here")));
  QPointer<TMdiChild> passage = Passage(1);
  ASSERT_NE(passage, nullptr);
  ASSERT_EQ(passage->SrchIndexPtr, 1);

  TBasicEditor* editor =
      BasicEditorFormInit(nullptr, NTS, commentary_, kEdited, QString(), QString(), 0, 0, rmNone);
  ASSERT_NE(editor, nullptr);
  TNoteSetPanel* panel = NoteSetPanel(*editor);
  ASSERT_NE(panel, nullptr);
  editor->FindWhat->setEditText(QStringLiteral("grace"));
  TestSupport::WhenModal([](QWidget* window) { window->close(); });
  panel->FindPreviewClick();
  ASSERT_TRUE(panel->FindEdit->isEnabled());

  panel->FindEditClick();
  TBasicEditor* first = EditorOf(kFirstHit);
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(passage.isNull());
  EXPECT_EQ(passage->SrchIndexPtr, kFirstHit);

  // Save and exit walks on to the last hit; the window follows again.
  first->PopupSaveExitClick();
  EXPECT_EQ(first->WorkSpace.NoteNumber, kLastHit);
  ASSERT_FALSE(passage.isNull());
  EXPECT_EQ(passage->SrchIndexPtr, kLastHit);
  EXPECT_FALSE(QFile::exists(AutoEditListPath()));
  EXPECT_TRUE(passage->MWPBox->RenderToImage().save(TestSupport::OutputDir(QStringLiteral("editor")) +
                                                    QStringLiteral("/CommentaryHitFollowed.png")));
}

// A compiled entry is saved as its changed copy: the notes window the editor
// was opened from shows the edit when the editor closes, not the compiled
// text it showed before.
TEST_F(CommentaryWalk, TheNotesWindowShowsTheEditedEntryOfACompiledModule) {
  constexpr int32_t kGenesis1v1 = 1;
  const int32_t xrefs = AddCompiledCrossReferences();
  ASSERT_GE(xrefs, 0);
  QPointer<TMdiChild> window = TB_Note(nullptr, QString(), NTS, xrefs, kGenesis1v1, QString(), false);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->FormId, ctNTS);
  const auto shown = [&window] { return window->MWPBox->GetPlainText(0, window->MWPBox->TextLength()); };
  const QString compiled = shown();
  ASSERT_FALSE(compiled.trimmed().isEmpty());

  SaveThroughTheEditor(window, xrefs, kGenesis1v1, QStringLiteral("An entry added by the reader."));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(shown().contains(QStringLiteral("An entry added by the reader."))) << shown().toStdString();
}

// Every notes window on the module shows the saved edit once the editor
// closes, not only the one it was opened from; a window on another verse
// keeps its own note. For a plain note set and a compiled module alike.
TEST_F(CommentaryWalk, EveryNotesWindowOnTheModuleShowsTheEdit) {
  constexpr int32_t kGenesis1v1 = 1;
  constexpr int32_t kGenesis1v3 = 3;
  ASSERT_TRUE(Write(kGenesis1v1, QStringLiteral("the plain note before")));
  ASSERT_TRUE(Write(kGenesis1v3, QStringLiteral("the note of another verse")));
  const int32_t xrefs = AddCompiledCrossReferences();
  ASSERT_GE(xrefs, 0);
  main.FOpenNewWindow = true;  // each note in a window of its own
  for (const int32_t module : {commentary_, xrefs}) {
    const auto open = [module](int32_t verse) {
      return QPointer<TMdiChild>(TB_Note(nullptr, QString(), NTS, module, verse, QString(), false));
    };
    const QPointer<TMdiChild> caller = open(kGenesis1v1);
    const QPointer<TMdiChild> other = open(kGenesis1v1);
    const QPointer<TMdiChild> elsewhere = open(kGenesis1v3);
    ASSERT_TRUE(caller && other && elsewhere && caller != other) << module;
    const auto shown = [](const QPointer<TMdiChild>& window) {
      return window->MWPBox->GetPlainText(0, window->MWPBox->TextLength());
    };
    const QString elsewhereBefore = shown(elsewhere);
    const QString edit = QStringLiteral("Edited through one window, module %1.").arg(module);
    ASSERT_FALSE(shown(other).contains(edit));

    SaveThroughTheEditor(caller, module, kGenesis1v1, edit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(caller && other && elsewhere) << module;
    EXPECT_TRUE(shown(caller).contains(edit)) << shown(caller).toStdString();
    EXPECT_TRUE(shown(other).contains(edit)) << shown(other).toStdString();
    EXPECT_EQ(shown(elsewhere), elsewhereBefore);
    for (const QPointer<TMdiChild>& window : {caller, other, elsewhere}) window->close();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
}

// A note added where the compiled module had none is the note of its verse
// from then on: the notes window that follows the Bible to the next verse
// (which has none either) keeps showing it, as it does for a compiled note.
TEST_F(CommentaryWalk, ANoteAddedToACompiledModuleIsFoundAtTheVersesThatFollow) {
  constexpr int32_t kGenesis2v1 = 32;  // no cross references before Ge 2:4
  const int32_t xrefs = AddCompiledCrossReferences();
  ASSERT_GE(xrefs, 0);
  QPointer<TMdiChild> window = TB_Note(nullptr, QString(), NTS, xrefs, kGenesis2v1, QString(), false);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->NoteNmbr, kGenesis2v1);
  const auto shown = [&window] { return window->MWPBox->GetPlainText(0, window->MWPBox->TextLength()); };
  ASSERT_TRUE(shown().trimmed().isEmpty()) << shown().toStdString();

  SaveThroughTheEditor(window, xrefs, kGenesis2v1, QStringLiteral("A note added by the reader."));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(window.isNull());

  window->FormSync(kGenesis2v1 + 1);
  EXPECT_EQ(window->NoteNmbr, kGenesis2v1);
  EXPECT_TRUE(shown().contains(QStringLiteral("A note added by the reader."))) << shown().toStdString();
}

}  // namespace
