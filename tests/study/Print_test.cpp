// The printer options dialog: its boxes follow the destination, and OK runs
// the job and remembers the choices in the main window.
#include "study/Print.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "display/PrntRTFGui.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "tests/display/VerseListFixture.h"
#include "tests/support/DialogFit.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Gives each test a main window record of its own, so the choices a dialog remembers start from
// defaults and can be read in main_. Message boxes are recorded instead of shown, and copies go to
// a clipboard in memory. Each double is declared before the scope that installs it, so the scope
// is undone first and never points at a destroyed object.
class PrinterOptions : public TextWindowKjv {
 protected:
  void SetUp() override {
    TextWindowKjv::SetUp();
    // The link in use is kept so that TearDown can put it back; main_ dies with the fixture and
    // must not stay installed.
    previous_ = MdiForm();
    InstallMdiLink(&main_);
  }
  void TearDown() override {
    InstallMdiLink(previous_);
    TextWindowKjv::TearDown();
  }
  TMdiLink main_;
  TMdiLink* previous_ = nullptr;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam boxScope{&boxes};
  Platform::MemoryClipboard clipboard;
  Platform::ScopedClipboardSeam clipboardScope{&clipboard};
};

// Each kind of the dialog opens whole at the default font: every tab of its
// row without scroll arrows, every button with its caption, its title.
TEST_F(PrinterOptions, EachKindOpensAsLargeAsItsContentsNeed) {
  for (const uint8_t kind : {pkMain, pkPassage, pkNotes, pkVerseList}) {
    auto* dialog = new TPrinter;
    dialog->FormInit(kind, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
    const QStringList cut = TestSupport::OpenAndMeasure(dialog);
    EXPECT_TRUE(cut.isEmpty()) << int(kind) << ": " << cut.join(QLatin1Char('\n')).toStdString();
  }
}

// A lexicon or topic prints the entry its window shows: the range box goes,
// and its label with it, so no "Range:" stands over nothing.
TEST_F(PrinterOptions, ALexiconOrTopicHidesTheRangeWithItsLabel) {
  // The passage kind is the counter-example: it keeps both widgets, which shows that they are
  // found by name and hidden by kind.
  for (const uint8_t kind : {pkGreek, pkHebrew, pkTopics, pkPassage}) {
    TPrinter dialog;
    dialog.FormInit(kind, {}, 0, EmptyVerseList(), QStringLiteral("Caption"), QStringLiteral("1"), 0);
    const bool shown = kind == pkPassage;
    // The dialog is never shown here, so isVisible would be false for all kinds. isVisibleTo tells
    // whether the widget would appear once the dialog does.
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("P_RangeTxt"))->isVisibleTo(&dialog), shown)
        << int(kind);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("P_Range"))->isVisibleTo(&dialog), shown) << int(kind);
  }
}

// A page title longer than its box opens at its start, as it reads.
TEST_F(PrinterOptions, ALongPageTitleOpensAtItsStart) {
  const QString title =
      QStringLiteral("Personal notes on the Gospel of John, chapter three, for the study group");
  TPrinter dialog;
  dialog.FormInit(pkNotes, {}, 0, EmptyVerseList(), title, QStringLiteral("John 3:16"), 0);
  dialog.show();
  QApplication::processEvents();
  ASSERT_EQ(dialog.PageTitle()->currentText(), title);
  // Read after the dialog is shown and its events have run, so a cursor moved by showing it would
  // be noticed.
  EXPECT_EQ(dialog.PageTitle()->lineEdit()->cursorPosition(), 0);
}

// The boxes form a chain: file output allows HTML, and HTML allows split files. For notes each
// step opens the next one only, so with the file chosen HTML is enabled while splitting still
// waits for HTML to be checked.
TEST_F(PrinterOptions, NotesOfferHtmlAndSplitFilesOnlyForFileOutput) {
  TPrinter dialog;
  dialog.FormInit(pkNotes, {}, 0, EmptyVerseList(), QStringLiteral("Notes"), QStringLiteral("John 3:16"), 0);
  EXPECT_FALSE(dialog.HtmlFormat()->isEnabled());
  const auto* fileLabel = dialog.findChild<QLabel*>(QStringLiteral("P_FileLab"));
  const auto* copiesLabel = dialog.findChild<QLabel*>(QStringLiteral("P_CopiesLab"));
  EXPECT_FALSE(fileLabel->isEnabled()) << "greyed with the file box";
  EXPECT_TRUE(copiesLabel->isEnabled());
  dialog.Destination(pdFile)->setChecked(true);
  EXPECT_TRUE(fileLabel->isEnabled());
  EXPECT_FALSE(copiesLabel->isEnabled()) << "greyed with the copies box";
  EXPECT_TRUE(dialog.HtmlFormat()->isEnabled());
  EXPECT_FALSE(dialog.SplitFile()->isEnabled());
  dialog.HtmlFormat()->setChecked(true);
  EXPECT_TRUE(dialog.SplitFile()->isEnabled());
  dialog.SplitFile()->setChecked(true);
  // Leaving file output must also clear the two marks, not just grey them, or the choices of a
  // file job would go along to the clipboard.
  dialog.Destination(pdClipboard)->setChecked(true);
  EXPECT_FALSE(dialog.HtmlFormat()->isChecked());
  EXPECT_FALSE(dialog.SplitFile()->isChecked());

  TPrinter passage;
  passage.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
  passage.Destination(pdFile)->setChecked(true);
  // File output alone is not enough: a passage gets no HTML even then.
  EXPECT_FALSE(passage.HtmlFormat()->isEnabled());
  // Only the main window's Print adds notes and lexicon entries to verses.
  for (const char* name :
       {"P_Exegesis", "P_IncludeVerseNotes", "P_IncludeNoteXrefVerses", "P_IncludeVerseText"})
    EXPECT_FALSE(passage.findChild<QCheckBox*>(QString::fromLatin1(name))->isEnabled()) << name;
  EXPECT_FALSE(passage.findChild<QTabWidget*>(QStringLiteral("PageControl"))->isTabVisible(5));
}

// The last two arguments are the note pointer and its note type, VSN when left out. With VSN the
// pointer goes into versions, otherwise into notes, and the verse list passes through unchanged in
// both cases.
TEST_F(PrinterOptions, ASearchWindowOfACommentaryPrintsItsNotes) {
  TVerseListArray list = {1, 43};
  TPrinter bible;
  bible.FormInit(pkVerseList, {}, 0, list, QStringLiteral("KJV"), QString(), 0);
  TPrintChoices choices = bible.Choices();
  EXPECT_EQ(choices.versions, std::vector<int32_t>{0});
  EXPECT_EQ(choices.listNoteType, VSN);

  TPrinter commentary;
  commentary.FormInit(pkVerseList, {}, 0, list, QStringLiteral("MHCC"), QString(), 3, NTS);
  choices = commentary.Choices();
  EXPECT_TRUE(choices.versions.empty()) << "its note pointer is no Bible's";
  EXPECT_EQ(choices.notes, std::vector<int32_t>{3});
  EXPECT_EQ(choices.listNoteType, NTS);
  EXPECT_EQ(choices.list, list);
}

// Follows the module names through a whole job: remembered names become check marks when the
// dialog opens, and the marks become the remembered names after OK. In between it tries the boxes
// that depend on each other.
TEST_F(PrinterOptions, TheMainWindowsPrintOffersTheModulesAndRemembersThoseChosen) {
  for (const auto& [name, code] : {std::pair{"StrongsG", mcGreek}, {"StrongsH", mcHebrew}}) {
    QString error;
    const QString compiled = TestSupport::CompiledNoteSet(QLatin1String(name), error);
    ASSERT_FALSE(compiled.isEmpty()) << error.toStdString();
    EngineFixture::TEngineScope::AddCompiled(QLatin1String(name), code, compiled);
  }
  // The marks are set once both lexicons are in the catalogue, so that they are covered along with
  // the KJV.
  BibleCtl->SetSelected(true);
  TBibleCtlNoteCatalogue notes;
  TestSupport::ScopedNoteCatalogue notesScope(&notes);
  InitialDLLNotes();
  // One name of each sort: a lexicon, a Bible, and a name with no module behind it. StrongsH is
  // left out on purpose, so its line must appear unchecked.
  main_.FPrinter.FPrinterModules = {QStringLiteral("StrongsG"), QStringLiteral("KJV"),
                                    QStringLiteral("Gone")};
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  TPrinter dialog;
  dialog.FormInit(pkMain, {}, 0, CurrentVerseList, QString(), QString(), -1);
  EXPECT_TRUE(dialog.findChild<QTabWidget*>(QStringLiteral("PageControl"))->isTabVisible(5));
  // One module list's only line: which list, how the line begins and whether it is checked.
  struct Expected {
    uint8_t list;
    const char* line;
    Qt::CheckState state;
  };
  for (const Expected& e :
       {Expected{plGreek, "StrongsG - ", Qt::Checked}, Expected{plHebrew, "StrongsH - ", Qt::Unchecked},
        Expected{plVersions, "KJV - ", Qt::Checked}}) {
    const TCheckListBox* list = dialog.ModuleList(e.list);
    ASSERT_EQ(list->count(), 1) << e.line;
    EXPECT_TRUE(list->item(0)->text().startsWith(QLatin1String(e.line)))
        << list->item(0)->text().toStdString();
    EXPECT_EQ(list->item(0)->checkState(), e.state) << e.line;
  }
  EXPECT_EQ(dialog.ModuleList(plNotes)->count(), 0);
  // Pictures of the format tab and a module tab.
  auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl"));
  EXPECT_TRUE(dialog.grab().save(TestSupport::OutputDir(QStringLiteral("print")) +
                                 QStringLiteral("/PrintDialog.png")));
  pages->setCurrentIndex(4);
  EXPECT_TRUE(dialog.grab().save(TestSupport::OutputDir(QStringLiteral("print")) +
                                 QStringLiteral("/PrintDialogGreek.png")));
  pages->setCurrentIndex(0);

  // Verse text with notes asks for the notes, and the paragraphs cannot run on.
  const auto box = [&dialog](const char* name) {
    return dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
  };
  // Checking this box checks the verse notes as well, and either may hold paragraph mode back, so
  // both are cleared before it is expected to be enabled again.
  box("P_IncludeVerseTextWithVerseNotes")->setChecked(true);
  EXPECT_TRUE(box("P_IncludeVerseNotes")->isChecked());
  EXPECT_FALSE(box("P_ParagraphMode")->isEnabled());
  box("P_IncludeVerseTextWithVerseNotes")->setChecked(false);
  box("P_IncludeVerseNotes")->setChecked(false);
  EXPECT_TRUE(box("P_ParagraphMode")->isEnabled());

  // The exegesis of a verse to the clipboard, from the checked lexicon.
  box("P_Exegesis")->setChecked(true);
  // FormInit was given no reference, so the range is typed in as a reader would do it, before OK
  // reads it.
  dialog.Range()->setEditText(QStringLiteral("John 3:16"));
  dialog.Destination(pdClipboard)->setChecked(true);
  dialog.CmdOkClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted)
      << (boxes.shown.empty() ? "" : boxes.shown.back().text.toStdString());
  const QString rtf = QString::fromUtf8(clipboard.rtf);
  // The first phrase stands in the verse itself and the second in a lexicon definition, so
  // together they show that both sources reached the copy.
  EXPECT_TRUE(rtf.contains(QStringLiteral("only begotten")));
  EXPECT_TRUE(rtf.contains(QStringLiteral("to love (in a social or moral sense)")));
  // Gone has dropped out because no line stood for it, and StrongsH is absent because it was not
  // checked.
  EXPECT_EQ(main_.FPrinter.FPrinterModules, (QStringList{QStringLiteral("StrongsG"), QStringLiteral("KJV")}));
  NoteTextReset();
  InitialMsgs();
}

TEST_F(PrinterOptions, OkCopiesThePassageAndRemembersTheChoices) {
  int pasted = 0;
  TWindowServices services;
  // The clipboard is examined inside the callback, at the moment of pasting. Looking only after OK
  // could not tell a paste that came before the copy from one that came after it.
  services.pasteIntoWordProcessor = [&] {
    EXPECT_TRUE(QString::fromUtf8(clipboard.rtf).contains(QStringLiteral("For God so loved")))
        << "pasted once copied";
    ++pasted;
    return true;
  };
  ScopedWindowServices scope(services);
  TPrinter dialog;
  dialog.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
  dialog.Destination(pdClipboard)->setChecked(true);
  dialog.CmdOkClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(QString::fromUtf8(clipboard.rtf).contains(QStringLiteral("For God so loved the world")));
  // This record is the only link between the dialogs: the next one receives the same FormInit
  // arguments and must find the clipboard choice here.
  EXPECT_EQ(main_.FPrinter.FPrinterOutput, pdClipboard);

  EXPECT_EQ(pasted, 1) << "the copy went on into the word processor";

  // The next dialog starts where this one ended.
  TPrinter again;
  again.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
  EXPECT_TRUE(again.Destination(pdClipboard)->isChecked());

  // A range that does not parse keeps the dialog open.
  TPrinter wrong;
  wrong.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("Nowhere 99"), 0);
  // The destination is not set for this dialog; it is the remembered clipboard. A job that ran in
  // spite of the bad range would therefore raise the paste count.
  wrong.CmdOkClick();
  // A dialog that has not been closed has the result Rejected, so this shows only that OK did not
  // accept it.
  EXPECT_NE(wrong.result(), QDialog::Accepted);
  EXPECT_FALSE(boxes.shown.empty());
  EXPECT_EQ(wrong.Range()->currentText(), QStringLiteral("Nowhere 99")) << "the range stays to be mended";
  EXPECT_EQ(pasted, 1) << "nothing copied, nothing pasted";
  EXPECT_TRUE(wrong.findChild<QWidget*>(QStringLiteral("CmdExit"))->isEnabled());
}

// A job that a failure stops half-way (a module found damaged while it is
// read; here the clipboard fails at the end): the failure goes on to the
// command's report, and the dialog is left as before the job, its Exit
// enabled, its range in the box and the pointer no longer busy.
TEST_F(PrinterOptions, AJobStoppedByAFailureLeavesTheDialogUsable) {
  // Fails at the copy, after the passage has been prepared, so the dialog is already in its busy
  // state when the exception starts.
  class TFailingClipboard : public Platform::MemoryClipboard {
   public:
    void SetRtf(const QByteArray&) override { throw SystemError(QStringLiteral("Clipboard: failed")); }
  } failing;
  // Laid over the fixture's clipboard and taken off again when the test body ends, before the
  // fixture's own scope goes.
  Platform::ScopedClipboardSeam failingScope(&failing);
  TPrinter dialog;
  dialog.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
  dialog.Destination(pdClipboard)->setChecked(true);
  // The exception has to leave CmdOkClick, so the checks below hold only if the dialog restores
  // itself while the exception passes through.
  EXPECT_THROW(dialog.CmdOkClick(), SystemError);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("CmdExit"))->isEnabled());
  EXPECT_EQ(dialog.Range()->currentText(), QStringLiteral("John 3:16"));
  // Qt keeps override cursors on a stack; null means that each one set was also taken off.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer stayed";
}

TEST_F(PrinterOptions, CtrlTabTurnsThePagesAndTheFileBoxOffersTheFilesUsedBefore) {
  TPrinter dialog;
  dialog.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
  auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_NE(pages, nullptr);
  // The key is passed by reference and set to 0 once the dialog has used it, which is why it is
  // filled in again before the second call. With 4 the page goes from 0 to 1, with 5 it goes back
  // to 0.
  int key = 9;
  dialog.FormKeyDown(key, 4);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(pages->currentIndex(), 1);
  key = 9;
  dialog.FormKeyDown(key, 5);
  EXPECT_EQ(pages->currentIndex(), 0);

  QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qel.print-XXXXXX"));
  ASSERT_TRUE(dir.isValid());
  // The name is typed with .txt, but the job writes john.rtf. What the dialog remembers is the
  // name as typed, so the next one offers john.txt.
  const QString name = dir.filePath(QStringLiteral("john.txt"));
  dialog.Destination(pdFile)->setChecked(true);
  dialog.FileName()->setEditText(name);
  dialog.CmdOkClick();
  ASSERT_EQ(dialog.result(), QDialog::Accepted)
      << (boxes.shown.empty() ? "" : boxes.shown.back().text.toStdString());
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("john.rtf"))));

  TPrinter again;
  again.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
  EXPECT_EQ(again.FileName()->currentText(), name);
  EXPECT_GE(again.FileName()->findText(name), 0) << "the file used is in the box's list";
}

// A range that cannot print is told at once: the reader is not first asked
// for a PDF file that would never be written.
TEST_F(PrinterOptions, AWrongRangeIsToldBeforeAPdfFileIsAskedFor) {
  // Opt is shared by the whole program, so a copy is kept to put back after the job.
  const TOpt saved = Opt;
  Opt.printerIndex = kPdfPrinterIndex;
  TPrinter dialog;
  dialog.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("Nowhere 99"), 0);
  dialog.Destination(pdPrinter)->setChecked(true);
  // If no file dialog opens, the callback may still be waiting when this test returns. The flags
  // are shared so that they outlive the test, and clearing armed makes a late call do nothing.
  auto asked = std::make_shared<bool>(false);
  auto armed = std::make_shared<bool>(true);
  TestSupport::WhenModal([asked, armed](QWidget* modal) {
    if (!*armed) return;
    *asked = true;
    // Should the question come after all, it is turned down, so the test fails on the flag instead
    // of hanging in the file dialog.
    if (auto* files = qobject_cast<QFileDialog*>(modal)) files->reject();
  });
  dialog.CmdOkClick();
  *armed = false;
  // Put back before the ASSERT below, because a failing ASSERT leaves the test at once and the PDF
  // printer would stay chosen for later tests.
  Opt = saved;
  EXPECT_FALSE(*asked) << "a PDF file was asked for";
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, Platform::BoxIcon::Error) << boxes.shown[0].text.toStdString();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(PrinterOptions, ThePdfFilePrinterPrintsToTheFileTheReaderNames) {
  const TOpt saved = Opt;
  // Font, margins and page size are fixed here so that the page count checked at the end does not
  // depend on settings left by other tests.
  Opt.printerIndex = kPdfPrinterIndex;
  Opt.printerFontName = QStringLiteral("DejaVu Serif");
  Opt.printerFontSize = 11;
  Opt.printerLeftMargin = 6;
  Opt.printerTopMargin = 6;
  Opt.printerLineSize = 65;
  Opt.printerPageSize = 59;
  Opt.printerLineSpacing = 100;
  const QString folder = TestSupport::OutputDir(QStringLiteral("print"));
  const QString pdf = folder + QStringLiteral("/PassageToPdf.pdf");
  // The output folder may hold the file of an earlier run, which would make both existence checks
  // below meaningless.
  QFile::remove(pdf);
  TPrinter dialog;
  dialog.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16-21"),
                  0);
  dialog.Destination(pdPrinter)->setChecked(true);
  dialog.FileName()->setEditText(folder + QStringLiteral("/PassageToPdf.txt"));

  // Cancelling the file's name prints nothing and leaves the dialog open.
  QString offered;
  // Set up before OK is clicked, since the file dialog runs inside CmdOkClick and the test gets no
  // turn until it closes.
  TestSupport::WhenModal([&offered](QWidget* modal) {
    auto* files = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(files, nullptr);
    // value(0) gives an empty string for an empty selection, so a missing offer fails the
    // comparison below instead of crashing.
    offered = files->selectedFiles().value(0);
    files->reject();
  });
  dialog.CmdOkClick();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(offered, pdf) << "the file box's name, made a PDF";
  EXPECT_FALSE(QFile::exists(pdf));
  // Cancelling is the reader's choice and not a failure, so no box may appear.
  EXPECT_TRUE(boxes.shown.empty());

  // The same dialog is used again, which also shows that a cancelled job leaves it ready for
  // another try.
  TestSupport::WhenModal([&pdf](QWidget* modal) {
    auto* files = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(files, nullptr);
    files->selectFile(pdf);
    // QFileDialog makes accept protected, while QDialog has it public. The call goes through the
    // base class and, being virtual, still runs the file dialog's own version.
    static_cast<QDialog*>(files)->accept();
  });
  dialog.CmdOkClick();
  Opt = saved;
  ASSERT_EQ(dialog.result(), QDialog::Accepted)
      << (boxes.shown.empty() ? "" : boxes.shown.back().text.toStdString());
  ASSERT_TRUE(QFile::exists(pdf));
  // PDF files begin with this mark, so an empty file or one in another format would fail here.
  EXPECT_TRUE(TestSupport::ReadAll(pdf).startsWith("%PDF"));
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/PassageToPdf.rtf")))
      << "a printer job writes no RTF file";
  const QStringList pages = TestSupport::PdfPagesAsPngs(pdf, QStringLiteral("PassageToPdf"));
  // Turning the PDF into pictures needs an outside tool. The checks above do without it, so only
  // the look at the page is skipped where it is missing.
  if (pages.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed; the PDF is kept at " << pdf.toStdString();
  ASSERT_EQ(pages.size(), 1);
  const QImage page(pages.first());
  // Counts the pixels darker than middle grey. A blank page would have next to none, so more than
  // 500 means that text was really drawn, without comparing the exact picture, which varies with
  // the fonts installed.
  int inked = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) inked += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(inked, 500) << "the passage is printed on the page";
}

}  // namespace
