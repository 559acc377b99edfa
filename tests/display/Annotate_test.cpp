/*
 * Takes a verse annotation from a coloured word in the dialog to the verse text that shows it. The
 * fixture registers a compiled Bible and a notes module inside a temporary folder and points the
 * global user path there. A test fills a TAnnotate through FormInit, selects text in its control,
 * applies a colour and confirms, then reads the result back with ReadAnnotatedText or renders it
 * with VerseTxt. The catalogue, options, user path and note map are shared by the whole program,
 * so SetUp and TearDown have to mirror each other.
 */
#include "display/Annotate.h"

#include <gtest/gtest.h>
#include <QListWidget>
#include <QPushButton>

#include "display/Markup.h"
#include "display/RichBox.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"
#include "modules/NoteMapFormat.h"
#include "modules/NoteMaps.h"
#include "tests/display/DisplayOptions.h"
#include "tests/display/RegistryFixture.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

namespace {

// The bundled King James Version and an empty annotations module.
class AnnotateKjv : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    savedUd_ = UDPath;
    // The path must be set before the module is registered, because the module's path and map file
    // are built from it. Its trailing slash lets file names be appended directly.
    UDPath = folder_.path() + QLatin1Char('/');
    engine_ = std::make_unique<EngineFixture::TEngineScope>();
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(kAnnotationsModule, mcNotes));
    // These setters name no module: they fill the entry just added, so they belong between the add
    // and EndAccess.
    BibleCtl->SetModuleCode(mcNotes);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbText);
    BibleCtl->SetModulePath(UDPath + kAnnotationsModule);
    BibleCtl->SetModuleTitle(kAnnotationsTitle);
    BibleCtl->EndAccess();
    ASSERT_TRUE(TestSupport::WriteAll(UDPath + kAnnotationsModule + QStringLiteral(".Map"),
                                      QByteArray(NoteMapFormat::kPlainMapBytes, '\0')));
    InitialDLLNotes();
    NoteMapClear();
    InstallAnnotations();
    saved_ = Opt;
    UseDisplayTestOptions();
  }
  void TearDown() override {
    // The hook and the note state go first, while the engine they were set up over still exists;
    // the options and the path follow.
    InstallVerseAnnotations(nullptr);
    NoteTextReset();
    NoteMapClear();
    engine_.reset();
    Opt = saved_;
    UDPath = savedUd_;
    TextWindowTest::TearDown();
  }

  static QString Verse(int32_t verse, uint8_t flags) {
    QString text;
    // EXPECT rather than ASSERT, since a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(VerseTxt(VSN, 0, verse, flags, text, lsVerseNumber, true, {}, false, false), kVerseOk);
    return text;
  }

  QTemporaryDir folder_;
  QString savedUd_;
  TOpt saved_;
  std::unique_ptr<EngineFixture::TEngineScope> engine_;
  TBibleCtlNoteCatalogue notes_;
  // Takes the address of notes_, so it must stay declared after it; members are destroyed in
  // reverse order.
  TestSupport::ScopedNoteCatalogue notesScope_{&notes_};
};

TEST_F(AnnotateKjv, AColouredWordIsStoredShownAndUndone) {
  auto dialog = std::make_unique<TAnnotate>();
  ASSERT_TRUE(dialog->FormInit(VSN, 0, 1, RgbColour(255, 255, 255)));
  TRichBox* box = dialog->TextControl();
  const QString plain = dialog->CurrentText();
  EXPECT_TRUE(plain.startsWith(QStringLiteral("In the beginning"))) << plain.toStdString();
  EXPECT_FALSE(dialog->TextStyles()->isEnabled()) << "nothing selected";

  // "God" in the second colour.
  const int god = box->FindText(QStringLiteral("God"), 0);
  ASSERT_GE(god, 0);
  box->SetSelStart(god);
  box->SetSelLength(3);
  // The colour argument counts from 0: 1 puts \cf2 before the word, and \cf17 after it ends the
  // colour with the selection.
  dialog->TextColoursClick(1);
  EXPECT_TRUE(dialog->CurrentText().contains(QStringLiteral(R"(\cf2 God\cf17 )")))
      << dialog->CurrentText().toStdString();
  EXPECT_TRUE(dialog->CmdUndo()->isEnabled());
  dialog->CmdUndoClick();
  EXPECT_EQ(dialog->CurrentText(), plain);
  EXPECT_FALSE(dialog->CmdUndo()->isEnabled());

  box->SetSelStart(god);
  box->SetSelLength(3);
  dialog->TextColoursClick(1);
  dialog->show();
  (void)box->RenderToImage();
  EXPECT_TRUE(dialog->grab().save(TestSupport::OutputDir(QStringLiteral("display")) +
                                  QStringLiteral("/Annotate.png")));
  dialog->CmdOKClick();
  QStringList stored;
  ASSERT_TRUE(ReadAnnotatedText(VSN, 0, 1, stored));

  // The verse shows the annotation, starred, and its neighbours do not.
  const QString shown = Verse(1, 0);
  EXPECT_TRUE(shown.contains(QStringLiteral("{*"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral(R"(\cf2 God\cf17 )"))) << shown.toStdString();
  EXPECT_FALSE(Verse(2, 0).contains(QStringLiteral("{*")));

  // Clear removes it at once.
  auto again = std::make_unique<TAnnotate>();
  // A second dialog starts from the stored annotation rather than the plain verse, so the colour
  // codes are already in its text.
  ASSERT_TRUE(again->FormInit(VSN, 0, 1, RgbColour(255, 255, 255)));
  EXPECT_TRUE(again->CurrentText().contains(QStringLiteral(R"(\cf2 God\cf17 )")));
  again->CmdClearClick();
  EXPECT_FALSE(ReadAnnotatedText(VSN, 0, 1, stored));
  EXPECT_FALSE(Verse(1, 0).contains(QStringLiteral("{*")));
}

// An annotated verse opens a paragraph of its own as a plain verse does;
// without the opening it ran on from the verse before it.
TEST_F(AnnotateKjv, AnAnnotatedVerseIsAParagraphOfItsOwn) {
  auto dialog = std::make_unique<TAnnotate>();
  ASSERT_TRUE(dialog->FormInit(VSN, 0, 4, RgbColour(255, 255, 255)));
  TRichBox* box = dialog->TextControl();
  box->SetSelStart(box->FindText(QStringLiteral("light"), 0));
  box->SetSelLength(5);
  dialog->TextColoursClick(1);
  dialog->CmdOKClick();

  // The paragraph's indent code before the label and the paragraph end
  // after the text are those of the plain verse next to it.
  const QString annotated = Verse(4, 0);
  const QString plain = Verse(5, 0);
  // Everything up to and including the first space. With no space indexOf gives -1 and left(0) is
  // empty, which the assertion on the backslash catches.
  const QString indent = plain.left(plain.indexOf(QLatin1Char(' ')) + 1);
  ASSERT_TRUE(annotated.contains(QStringLiteral("{*"))) << annotated.toStdString();
  ASSERT_TRUE(indent.startsWith(QLatin1Char('\\'))) << plain.toStdString();
  EXPECT_TRUE(annotated.startsWith(indent)) << annotated.toStdString();
  // Five characters are the length of "\par " with its space.
  EXPECT_EQ(annotated.right(5), plain.right(5)) << annotated.toStdString();
}

TEST_F(AnnotateKjv, OnlyBibleVersionsAreAnnotated) {
  TAnnotate dialog;
  // The first call is refused for its note type, the second for its pointer of 5 although the type
  // is right.
  EXPECT_FALSE(dialog.FormInit(NTS, 0, 1, 0));
  EXPECT_FALSE(dialog.FormInit(VSN, 5, 1, 0));
}

}  // namespace
