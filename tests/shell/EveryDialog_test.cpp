// Every dialog the program makes, opened as the program opens it (ShowForm,
// fitted to its contents) with the captions of the message file it ships, at
// the standard font: on each page it shows no control reaches past its page,
// its group box or the dialog, and no two shown, enabled controls answer to
// the same access key (Alt+letter then only moves the focus between them),
// and its frame lies on the work area. CTest runs them again on a netbook's
// screen less its task bar and on a large screen at 200 % (tests/support/
// screens).
// Each dialog's pages are saved as pictures under the test output folder.
// Not here: the dialogs that need a medium, a spelling list, picture
// stories or a device before they show (their own suites open them).
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "bookkeeping/BKChequeForm.h"
#include "bookkeeping/BkExecForm.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkSelect.h"
#include "bookkeeping/BkSelectForm.h"
#include "compiler/Compile.h"
#include "compiler/ConvToolsForm.h"
#include "compiler/SelectTool.h"
#include "compiler/SystemToolsForm.h"
#include "core/KeyRtns.h"
#include "core/MessageIds.h"
#include "core/MultiSel.h"
#include "core/ShowText.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "display/Annotate.h"
#include "display/PrintJob.h"
#include "editor/CreateNotes.h"
#include "editor/ImportNotes.h"
#include "install/BackupForm.h"
#include "install/DeleteHDForm.h"
#include "install/DeviceTests.h"
#include "install/DirBkup.h"
#include "install/HelpTest.h"
#include "install/LanguageForm.h"
#include "install/ModStatForm.h"
#include "install/PDASyncForm.h"
#include "install/RestoreForm.h"
#include "install/SetupCopyForm.h"
#include "install/SetupDirsForm.h"
#include "install/VerifyCDForm.h"
#include "install/WinInfo.h"
#include "platform/Clipboard.h"
#include "shell/About.h"
#include "shell/CDOption.h"
#include "shell/ConfigureUserSystem.h"
#include "shell/Desktop.h"
#include "shell/Opening.h"
#include "shell/Reconfigure.h"
#include "shell/Setup4.h"
#include "shell/SetupReadMe.h"
#include "study/AstroCalculator.h"
#include "study/BibleLnd.h"
#include "study/BookMark.h"
#include "study/CalendarCalculator.h"
#include "study/Dctnry.h"
#include "study/PassageRtns.h"
#include "study/Print.h"
#include "study/SelWp.h"
#include "study/SetNotes.h"
#include "study/Setrange.h"
#include "study/ShowPass.h"
#include "study/ShowTpcs.h"
#include "study/Srch.h"
#include "study/Vlform.h"
#include "study/Vrs2Cpbd.h"
#include "study/Vrslst.h"
#include "study/Wheel.h"
#include "study/WordCnt.h"
#include "tests/study/DictionaryDialogs.h"
#include "tests/support/DialogFit.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ReaderNames.h"

namespace {

class EveryDialog;

struct TDialogRow {
  const char* name;
  // Makes the dialog, ready for ShowForm, which frees it.
  QWidget* (EveryDialog::*make)();
};

void PrintTo(const TDialogRow& row, std::ostream* out) {
  *out << row.name;
}

// The dialogs over a Bible and a dictionary; the verse lists, display
// choices and clipboard they touch are the test's own.
class EveryDialog : public DictionaryDialogs, public ::testing::WithParamInterface<TDialogRow> {
 protected:
  void SetUp() override {
    DictionaryDialogs::SetUp();
    // Loaded again with the main window link there, as the program loads
    // it: the standard buttons' captions are then the file's.
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    AddDictionary(QStringLiteral("Words"), WordIndex(20));
    // The longest and a short title of the modules the program ships, as
    // the lists of modules show them.
    Retitle(QStringLiteral("Words"),
            QStringLiteral("Cross References of the Scofield Reference Notes (1917)"));
    Retitle(QStringLiteral("KJV"), QStringLiteral("King James Version"));
    SelectAll();
    studyState_.emplace();
    KeyPush(folder_.filePath(QStringLiteral("Verse.Lst")), ktUVL);
  }
  void TearDown() override {
    ResetBooks();
    studyState_.reset();
    DictionaryDialogs::TearDown();
  }

 public:
  // ---- study
  QWidget* GoToPassage() { return Passage(pmViewPassage); }
  QWidget* GoToNote() { return Passage(pmViewNote); }
  QWidget* Search() {
    auto* dialog = new TSearchDialog;
    dialog->FormInit(false, true);
    return dialog;
  }
  QWidget* SetRange() {
    auto* dialog = new TSetRanges;
    dialog->FormInit(range_, 0, answer_);
    return dialog;
  }
  QWidget* ViewDictionary() {
    auto* viewer = new TViewDictionary;
    EXPECT_TRUE(viewer->FormInit(ntUndefined, PtrOf(QStringLiteral("Words")), -1, -1, -1));
    return viewer;
  }
  QWidget* VersesToClipboard() {
    auto* dialog = new TExport2ClipBoard;
    TExportShell shell;
    shell.formatted = false;
    shell.remember = [](bool, bool) {};
    dialog->FormInit(DefaultVersion, 1, false, false, shell);
    return dialog;
  }
  QWidget* VerseListEditor() {
    auto* dialog = new TVerseLst;
    dialog->FormInit(TVerseListShell{});
    return dialog;
  }
  QWidget* ImportVerseList() {
    auto* dialog = new TVL;
    dialog->CreateFormInit(false, true, TVerseListShell{});
    return dialog;
  }
  QWidget* ExportVerseList() {
    auto* dialog = new TVL;
    dialog->CreateFormInit(true, false, TVerseListShell{});
    return dialog;
  }
  QWidget* PrintMain() { return Printing(pkMain); }
  QWidget* PrintGreek() { return Printing(pkGreek); }
  QWidget* PrintTopics() { return Printing(pkTopics); }
  QWidget* PrintNotes() { return Printing(pkNotes); }
  QWidget* Print() { return Printing(pkPassage); }
  QWidget* PrintVerseList() { return Printing(pkVerseList); }
  QWidget* SearchPhrase() {
    auto* dialog = new TSearchDialog;
    dialog->FormInit(false, false);
    return dialog;
  }
  QWidget* WordCount() {
    auto* dialog = new TWordCount;
    dialog->FormInit(VSN, 0, 0, {2, 1, 1}, QStringLiteral("the"));
    return dialog;
  }
  QWidget* WordWheel() {
    auto* dialog = new TWordWheel;
    dialog->FormInit(VSN, 0, answer_);
    return dialog;
  }
  QWidget* BibleStory() { return new TShowBibleStory; }
  QWidget* Topics() {
    auto* dialog = new TShowTopics;
    dialog->FormInit(nullptr, tmViewDefinition);
    return dialog;
  }
  QWidget* SelectNotes() { return new TSelectNotes; }
  QWidget* CalendarCalculator() { return new TCalendarCalculator; }
  QWidget* AstroCalculator() { return new TAstroCalculator(astroSettings_); }
  QWidget* BookMarks() { return new TBookMarks(bookMarks_, QString(), VSN, 0, 1, 0); }
  QWidget* SelectWordProcessor() {
    auto* dialog = new TSelectWordProcessor;
    dialog->FormInit({QStringLiteral("LibreOffice Writer"), QStringLiteral("AbiWord")});
    return dialog;
  }
  // ---- editor
  QWidget* ImportModule() { return new TImportNotes(true); }
  QWidget* ExportModule() { return new TImportNotes(false); }
  QWidget* CreateUserMaterial() { return new TCreateNotes; }
  // ---- compiler
  QWidget* CheckModule() { return Compile(TCompileModule::kCheck); }
  QWidget* CompileModule() { return Compile(TCompileModule::kCompile); }
  QWidget* ConversionTools() { return new TConversionTools; }
  // A tool that reads one file and writes another: both Browse buttons.
  QWidget* ConversionToolsBothFiles() {
    auto* dialog = new TConversionTools;
    dialog->Tools()->setCurrentRow(6);
    return dialog;
  }
  QWidget* SelectTool() { return new TSelectTool; }
  QWidget* SystemTools() {
    auto* dialog = new TSystemToolsForm;
    dialog->FormInit(0, -1, false);
    return dialog;
  }
  // ---- display and core
  QWidget* Annotate() {
    auto* dialog = new TAnnotate;
    EXPECT_TRUE(dialog->FormInit(VSN, 0, 1, RgbColour(255, 255, 255)));
    return dialog;
  }
  QWidget* ShowText() { return new TShowText; }
  QWidget* ModulesToSearch() {
    checkList_.clear();
    checkList_.addItems(
        {QStringLiteral("KJV - King James Version"),
         QStringLiteral("ScofXref - Cross References of the Scofield Reference Notes (1917)")});
    auto* dialog = new TMultiSelect;
    dialog->FormInit(&checkList_, kFormSelectSearchItems, true);
    return dialog;
  }
  // ---- install
  QWidget* Backup() { return new TBackup; }
  QWidget* RestoreBackups() { return new TRestr; }
  QWidget* DeleteFiles() { return new TDeleteHDFiles; }
  QWidget* TestAudio() { return new TTstAudio; }
  QWidget* TestPrinter() { return new TTstPrinter; }
  QWidget* TestMouse() { return new TTestMouse; }
  QWidget* TestVideo() { return new TTstVideo; }
  QWidget* DirectoryBackup() { return new TDirectoryBackup; }
  QWidget* TestHelps() { return new TTestLumveraHelps; }
  QWidget* ModuleStatus() { return new TModuleStatus; }
  QWidget* Language() {
    // The installer's texts the program ships, in the program folder.
    EXPECT_TRUE(QFile::copy(TestSupport::SourceDir() + QStringLiteral("/data/Install.Msg"),
                            HDPath + QStringLiteral("Install.Msg")));
    return new TLanguage;
  }
  QWidget* PDAHotsync() { return new TPDAHotsync; }
  QWidget* SetupFileCopy() { return new TSetUpFileCopy; }
  QWidget* SetupDirectory() { return new TSetupDirectory; }
  QWidget* VerifyCD() { return new TVerifyCD; }
  QWidget* WindowsResources() { return new TWindowsResources; }
  // ---- shell
  QWidget* About() { return new TAboutBox; }
  QWidget* CDOption() { return new TCDOption; }
  QWidget* ConfigureUserSystem() { return new TConfigureUserSystem; }
  QWidget* Desktops() {
    auto* dialog = new TDeskTops;
    dialog->FormInit(TDeskTops::pgLoad);
    return dialog;
  }
  QWidget* OpeningScreen() { return new TOpenscr; }
  QWidget* Reconfigure() { return new TReconfigure; }
  QWidget* VisuallyImpaired() { return new TVIForm; }
  QWidget* SetupReadMe() {
    EXPECT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("WhatsNew.") + Opt.language,
                                      "What is new\r\n\r\nEvery dialog fits.\r\n"));
    return new TSetupReadMe;
  }
  // ---- bookkeeping
  QWidget* ProcessBooks() { return new TBooksProcess; }
  QWidget* SelectBooks() { return new TBooksSelect; }
  QWidget* PrintCheques() {
    OpenBooks();
    return new TCheques;
  }

 private:
  // A client's books, chosen as the reader chooses them (Select Client).
  static void OpenBooks() {
    const QString client = UDPath + QStringLiteral("Smith.acc/");
    ASSERT_TRUE(QDir().mkpath(client));
    ASSERT_TRUE(TestSupport::WriteAll(client + QStringLiteral("Books.Ttl"),
                                      "t1 Smith Holdings\r\nopt 12\r\na01 Bank\r\ne12 Office supplies\r\n"));
    ASSERT_TRUE(
        TestSupport::WriteAll(client + QStringLiteral("Books09.Feb"), "090201 e12a 50 101 Paper\r\n"));
    LastClientIndex = 0;
    AccountingPath.clear();
    TBooksSelect select;
    select.CmdOK()->click();
    ASSERT_TRUE(BooksCtl);
  }
  static void Retitle(const QString& abbreviation, const QString& title) {
    ASSERT_TRUE(BibleCtl->FindModule(abbreviation));
    BibleCtl->SetModuleTitle(title);
    BibleCtl->EndAccess();
  }
  QWidget* Passage(uint16_t mode) {
    auto* dialog = new TShowPass;
    dialog->FormInit(nullptr, mode);
    return dialog;
  }
  QWidget* Printing(uint8_t kind) {
    auto* dialog = new TPrinter;
    dialog->FormInit(kind, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
    return dialog;
  }
  QWidget* Compile(TCompileModule::TMode mode) {
    auto* dialog = new TCompileModule;
    dialog->FormInit(mode);
    return dialog;
  }

  TCheckListBox checkList_;
  QString range_;
  bool answer_ = false;
  QString astroSettings_;
  QStringList bookMarks_;
  QTemporaryDir folder_;
  Platform::MemoryClipboard clipboard_;
  Platform::ScopedClipboardSeam clipboardScope_{&clipboard_};
  std::optional<ScopedDialogStudyState> studyState_;
};

// Saves a picture of each page of the dialog (name-1.png, ...).
void SavePages(QWidget& dialog, const QString& name) {
  const QString folder = TestSupport::OutputDir(QStringLiteral("dialogs"));
  QList<QTabWidget*> pageControls = dialog.findChildren<QTabWidget*>();
  QTabWidget* pages = pageControls.isEmpty() ? nullptr : pageControls.first();
  const int count = pages != nullptr ? pages->count() : 1;
  const int shown = pages != nullptr ? pages->currentIndex() : 0;
  for (int page = 0; page < count; ++page) {
    if (pages != nullptr) pages->setCurrentIndex(page);
    QApplication::processEvents();
    dialog.grab().save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(page + 1)));
  }
  if (pages != nullptr) pages->setCurrentIndex(shown);
}

// Closes a dialog the test has looked at as the reader's Cancel would.
void PutAway(QWidget& modal) {
  if (auto* shown = qobject_cast<QDialog*>(&modal))
    shown->reject();
  else
    modal.close();
}

TEST_P(EveryDialog, FitsItsControlsAndGivesEachItsOwnAccessKey) {
  QWidget* dialog = (this->*GetParam().make)();
  ASSERT_NE(dialog, nullptr);
  const QString name = QString::fromLatin1(GetParam().name);
  QStringList findings{QStringLiteral("the dialog never showed")};
  TestSupport::WhenModal([&](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    findings = TestSupport::PageFindings(*modal);
    const QRect area = modal->screen()->availableGeometry();
    const QRect frame = modal->frameGeometry();
    if (!area.contains(frame))
      findings << QStringLiteral("its frame %1,%2 %3x%4 reaches past the work area %5x%6")
                      .arg(frame.x())
                      .arg(frame.y())
                      .arg(frame.width())
                      .arg(frame.height())
                      .arg(area.width())
                      .arg(area.height());
    SavePages(*modal, name);
    PutAway(*modal);
  });
  (void)ShowForm(dialog);
  EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

// Tab goes down each column of controls in the order they are shown, page
// by page, as a reader working by the keyboard or a screen reader expects.
TEST_P(EveryDialog, TabGoesDownEachColumnInTurn) {
  QWidget* dialog = (this->*GetParam().make)();
  ASSERT_NE(dialog, nullptr);
  QStringList findings{QStringLiteral("the dialog never showed")};
  TestSupport::WhenModal([&](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    findings.clear();
    QList<QTabWidget*> pageControls = modal->findChildren<QTabWidget*>();
    QTabWidget* pages = pageControls.isEmpty() ? nullptr : pageControls.first();
    const int count = pages != nullptr ? pages->count() : 1;
    for (int page = 0; page < count; ++page) {
      if (pages != nullptr) pages->setCurrentIndex(page);
      for (const QString& step : TestSupport::TabStepsBackUp(*modal))
        findings << (pages != nullptr ? pages->tabText(page) + QStringLiteral(": ") : QString()) + step;
    }
    PutAway(*modal);
  });
  (void)ShowForm(dialog);
  EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

// A screen reader says what a control is for as Tab reaches it, page by
// page: by its caption, or by the label that names it. A read-only text view
// is spoken by the text it shows.
TEST_P(EveryDialog, EveryTabStopHasANameAReaderCanSpeak) {
  QWidget* dialog = (this->*GetParam().make)();
  ASSERT_NE(dialog, nullptr);
  QStringList unnamed{QStringLiteral("the dialog never showed")};
  TestSupport::WhenModal([&](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    unnamed.clear();
    QList<QTabWidget*> pageControls = modal->findChildren<QTabWidget*>();
    QTabWidget* pages = pageControls.isEmpty() ? nullptr : pageControls.first();
    const int count = pages != nullptr ? pages->count() : 1;
    for (int page = 0; page < count; ++page) {
      if (pages != nullptr) pages->setCurrentIndex(page);
      for (QWidget* stop : TestSupport::TabStops(*modal)) {
        if (auto* view = qobject_cast<QPlainTextEdit*>(stop); view && view->isReadOnly()) continue;
        if (auto* view = qobject_cast<QTextEdit*>(stop); view && view->isReadOnly()) continue;
        if (!TestSupport::SpokenName(stop).isEmpty()) continue;
        const QString where = pages != nullptr ? pages->tabText(page) + QStringLiteral(": ") : QString();
        if (!unnamed.contains(where + TestSupport::Describe(stop)))
          unnamed << where + TestSupport::Describe(stop);
      }
    }
    PutAway(*modal);
  });
  (void)ShowForm(dialog);
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
}

#define QEL_DIALOG(name)      \
  TDialogRow {                \
#name, &EveryDialog::name \
  }

INSTANTIATE_TEST_SUITE_P(
    Dialogs, EveryDialog,
    ::testing::Values(
        QEL_DIALOG(GoToPassage), QEL_DIALOG(GoToNote), QEL_DIALOG(Search), QEL_DIALOG(SearchPhrase),
        QEL_DIALOG(SetRange), QEL_DIALOG(ViewDictionary), QEL_DIALOG(VersesToClipboard),
        QEL_DIALOG(VerseListEditor), QEL_DIALOG(ImportVerseList), QEL_DIALOG(ExportVerseList),
        QEL_DIALOG(PrintMain), QEL_DIALOG(PrintGreek), QEL_DIALOG(PrintTopics), QEL_DIALOG(PrintNotes),
        QEL_DIALOG(Print), QEL_DIALOG(PrintVerseList), QEL_DIALOG(WordCount), QEL_DIALOG(WordWheel),
        QEL_DIALOG(Topics), QEL_DIALOG(BibleStory), QEL_DIALOG(SelectNotes), QEL_DIALOG(CalendarCalculator),
        QEL_DIALOG(AstroCalculator), QEL_DIALOG(BookMarks), QEL_DIALOG(SelectWordProcessor),
        QEL_DIALOG(ImportModule), QEL_DIALOG(ExportModule), QEL_DIALOG(CreateUserMaterial),
        QEL_DIALOG(CheckModule), QEL_DIALOG(CompileModule), QEL_DIALOG(ConversionTools),
        QEL_DIALOG(ConversionToolsBothFiles), QEL_DIALOG(SelectTool), QEL_DIALOG(SystemTools),
        QEL_DIALOG(Annotate), QEL_DIALOG(ShowText), QEL_DIALOG(ModulesToSearch), QEL_DIALOG(Backup),
        QEL_DIALOG(RestoreBackups), QEL_DIALOG(DeleteFiles), QEL_DIALOG(TestAudio), QEL_DIALOG(TestPrinter),
        QEL_DIALOG(TestMouse), QEL_DIALOG(TestVideo), QEL_DIALOG(DirectoryBackup), QEL_DIALOG(TestHelps),
        QEL_DIALOG(ModuleStatus), QEL_DIALOG(Language), QEL_DIALOG(PDAHotsync), QEL_DIALOG(SetupFileCopy),
        QEL_DIALOG(SetupDirectory), QEL_DIALOG(VerifyCD), QEL_DIALOG(WindowsResources), QEL_DIALOG(About),
        QEL_DIALOG(CDOption), QEL_DIALOG(ConfigureUserSystem), QEL_DIALOG(Desktops),
        QEL_DIALOG(OpeningScreen), QEL_DIALOG(Reconfigure), QEL_DIALOG(VisuallyImpaired),
        QEL_DIALOG(SetupReadMe), QEL_DIALOG(ProcessBooks), QEL_DIALOG(SelectBooks), QEL_DIALOG(PrintCheques)),
    [](const ::testing::TestParamInfo<TDialogRow>& row) { return std::string(row.param.name); });

}  // namespace
