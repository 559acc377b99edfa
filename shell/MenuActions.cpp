#include "shell/MenuActions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>
#include <QUrl>
#include <functional>
#include <map>

#include "bookkeeping/BkExecForm.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkSelectForm.h"
#include "compiler/Compile.h"
#include "compiler/ConvToolsForm.h"
#include "compiler/SelectTool.h"
#include "compiler/SystemToolsForm.h"
#include "converters/BMCnvTxt.h"
#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/CommonGui.h"
#include "core/Debug.h"
#include "core/IoLib.h"
#include "core/IoLibGui.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/RichBoxModel.h"
#include "display/WindowServices.h"
#include "editor/BasicEdGui.h"
#include "editor/CreateNotes.h"
#include "editor/ImportNotes.h"
#include "install/AddCDForm.h"
#include "install/BackupForm.h"
#include "install/CopyCDForm.h"
#include "install/DeleteHDForm.h"
#include "install/DeviceTests.h"
#include "install/DirBkup.h"
#include "install/HelpTest.h"
#include "install/ModStatForm.h"
#include "install/PDASyncForm.h"
#include "install/RestoreForm.h"
#include "install/VerifyCDForm.h"
#include "install/WinInfo.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DictLib.h"
#include "platform/PathResolver.h"
#include "platform/UrlOpener.h"
#include "shell/About.h"
#include "shell/Configur.h"
#include "shell/Custom.h"
#include "shell/Desktop.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/ProjectorMode.h"
#include "shell/Reconfigure.h"
#include "shell/Resource.h"
#include "shell/SetupReadMe.h"
#include "shell/Tutorial.h"
#include "shell/WindowCommands.h"
#include "shell/Wine.h"
#include "study/AstroCalculator.h"
#include "study/Audio.h"
#include "study/BibleLnd.h"
#include "study/BibleLndRtns.h"
#include "study/BookMark.h"
#include "study/CalendarCalculator.h"
#include "study/Dctnry.h"
#include "study/Print.h"
#include "study/SetNotes.h"
#include "study/ShowPass.h"
#include "study/ShowTpcs.h"
#include "study/Srch.h"
#include "study/Vlform.h"
#include "study/Vrs2Cpbd.h"
#include "study/Vrslst.h"

namespace {

constexpr uint8_t kHelpLibrary = 53;
constexpr uint8_t kHelpBibleStories = 11;

using TAction = std::function<void(TMdiForm&, const TCommandSource&)>;

// The main window's remembered folder of Open User Material > Text File.
constexpr int kTextFileFolderSlot = 3;

QString PlainCaption(const QAction* item) {
  QString caption = item != nullptr ? item->text() : QString();
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return caption;
}

// ---- The active text window ------------------------------------------------------

// The items of a text window's command menu that the main menu runs, by
// their place in the window's list of commands.
enum TWindowCommand : int {
  wcNext = 0,
  wcPrevious = 1,
  wcXrefs = 5,
  wcEditNote = 18,
  wcParagraphMode = 37,
  wcAnnotate = 40,
};

QAction* WindowItem(TMdiChild* window, TWindowCommand command) {
  return window != nullptr ? window->PopMenuItems[static_cast<size_t>(command)] : nullptr;
}

// Clicks the active text window's own item for the command, when the window
// has it and it is enabled; nothing without an active window.
void RunWindowItem(TWindowCommand command, bool needsLoadedText) {
  TMdiChild* window = GetActiveChild();
  if (window == nullptr) return;
  if (needsLoadedText && (window->MWPBox == nullptr || !window->MWPBox->IsTextBoxLoaded())) return;
  QAction* item = WindowItem(window, command);
  if (item != nullptr && item->isEnabled()) item->trigger();
}

template <typename Visit>
void ForEachWindow(Visit visit) {
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) visit(window);
}

// ---- Commands ---------------------------------------------------------------------

// The client selection, then the Process Books dialog for the client chosen.
// Tools > PDA Hotsync Interface. No handheld connection exists here: the
// device is the folder the user names for it, asked for when none is set.
void OpenPDAHotsync(TMdiForm& main) {
  if (!QueryMessage(kQueryPDARemoteLink)) return;
  if (!IsPocketPCExist()) {
    QString folder = PocketPCDeviceFolder();
    if (!DialogueBrowseDirectories(&main, folder) || folder.isEmpty()) return;
    IniRegistryWrite(QStringLiteral("PocketPCDeviceFolder"), folder);
    if (!IsPocketPCExist()) return;
  }
  (void)ShowForm(new TPDAHotsync(&main));
}

void ProcessBooks(TMdiForm& main) {
  (void)ShowForm(new TBooksSelect(&main));
  if (BooksCtl && !BooksCtl->ClientPath.isEmpty()) (void)ShowForm(new TBooksProcess(&main));
}

void ViewVerseList(TMdiForm& main, const TCommandSource&) {
  const auto holdsVerse = [](const TVerseListArray& list) { return list.size() > 1 && list[0] > 0; };
  const TVerseListArray* list = holdsVerse(UserVerseList)      ? &UserVerseList
                                : holdsVerse(CurrentVerseList) ? &CurrentVerseList
                                                               : nullptr;
  if (list == nullptr) {
    (void)InformMsgRtn(kErrorEmptyVerseList);  // no list yet is no fault
    return;
  }
  (void)TB_Xref(&main, *list, DefaultVersion, 0, DisplayFlags, AltVersions, false, false,
                main.FVerseListTitle);
}

// What the verse list dialogs need of the main window.
TVerseListShell VerseListShell(TMdiForm& main) {
  TVerseListShell shell;
  shell.lastSearchText = main.FSearchText;
  shell.setVerseListTitle = [&main](const QString& title) { main.FVerseListTitle = title; };
  shell.viewVerseList = [&main] { ViewVerseList(main, TCommandSource()); };
  return shell;
}

// Verses To Clipboard: the default Bible at the active window's verse.
void ExportVerses(TMdiForm& main, const TCommandSource&) {
  const TWindowServices& services = WindowServices();
  const bool editorTarget = services.editorIsClipboardTarget && services.editorIsClipboardTarget();
  TExportShell shell;
  shell.frenchStyle = main.FVerseStyle == 1;
  shell.referenceStyle = main.FShortBookNames == 3 ? 3 : 1;
  shell.paragraphMode = main.FParagraphMode;
  shell.wineForMac = IsWineEmulatorForMac();
  shell.editorTarget = editorTarget;
  shell.formatted = main.FCopyRTFMode;
  shell.verseNumbers = main.FCopyIncludeVerseNumbers;
  shell.remember = [&main](bool formatted, bool verseNumbers) {
    main.FCopyRTFMode = formatted;
    main.FCopyIncludeVerseNumbers = verseNumbers;
  };
  const TMdiChild* window = GetActiveChild();
  auto* dialog = new TExport2ClipBoard(&main);
  dialog->FormInit(DefaultVersion, window != nullptr ? window->CurrentBibleVerse() : -1, false, editorTarget,
                   std::move(shell));
  (void)ShowForm(dialog);
}

void ViewMaps(TMdiForm& main, const TCommandSource&) {
  if (main.FMapsModule < 0) return;
  (void)TB_Note(&main, QString(), TPC, main.FMapsModule, main.FMapsNote, QString(), false);
}

// Cut and Copy take the active text window's selection (the editor's when
// no text window is active, once the editor exists).
void EditCopy(TMdiForm& main, const TCommandSource&) {
  main.EditCopyClick();
}

void EditCut(TMdiForm&, const TCommandSource&) {
  // The text control is read-only: cutting copies.
  TMdiChild* window = GetActiveChild();
  if (window == nullptr || window->MWPBox == nullptr) return;
  window->MWPBox->CopyToClipboard();
}

// Paste puts the clipboard's text into the open editor.
void EditPaste(TMdiForm&, const TCommandSource&) {
  if (!IsBasicEditorActive() || ClipGetText().isEmpty()) return;
  (void)BasicEditorPasteClipboard();
}

// Open User Material > Text File: a text file chosen from the text-file
// folder, opened in the editor.
void EditTextFile(TMdiForm& main, const TCommandSource&) {
  const QString title = GetMessage(kFormEditFile);
  ClearExcessMessageLines();
  const auto remembered = main.FDefaultDirectory.find(kTextFileFolderSlot);
  const QString folder = remembered != main.FDefaultDirectory.end() && !remembered->second.isEmpty()
                             ? remembered->second
                             : UDPath;
  QString file;
  if (!DialogueOpen(&main, QString(), QStringLiteral("(Text) |*.Exp;*.Log;*.Lst;*.Txt"), folder,
                    title.trimmed(), ooFileMustExist, file)) {
    return;
  }
  SaveDefaultDirectory(QFileInfo(file).path(), kTextFileFolderSlot);
  (void)TB_Edit(&main, 0, ntUndefined, -1, -1, file, QString(), 0, 0, 0);
}

void SearchBookMark(TMdiForm& main, const TCommandSource& source);
void ShowNotAvailable(TMdiForm& main, const QString& name);

// The older library dialogs serve screen readers and program-style tiling
// instead of the Quick Study panel.
bool UserLegacyFavouritesForm(const TMdiForm& main) {
  return ScreenReader() || main.FTilingMode == 5;
}

// The Library commands: the Quick Study panel, or the older dialogs: every
// selected library in the dictionary viewer.
void LibraryIndicies(TMdiForm& main, const TCommandSource&) {
  if (UserLegacyFavouritesForm(main)) {
    ViewDictionary(ntUndefined, -1, -1, true);
    return;
  }
  main.Resources()->SelectLibraryPage(true);
  // An empty page is no answer: the reader learns that no library is
  // installed and where to read how to add one.
  if (main.Resources()->LibraryItems()->topLevelItemCount() == 0)
    (void)ErrMsgRtn(kWarningViewUnavailable, HelpAddress(kHelpLibrary), false);
}

void LibrarySelectionPreferences(TMdiForm& main, const TCommandSource&) {
  if (UserLegacyFavouritesForm(main)) {
    SelectNotes();
    return;
  }
  main.Resources()->SelectFavouritesPage(true);
}

// The medium tools change installed material: they refuse a program folder
// that this account cannot change.
bool ProgramFolderChangeable() {
  if (!IsUserAccountControlActive()) return true;
  (void)ErrMsgRtn(kErrorVistaStandardAccountControl);
  return false;
}

// The copy dialog disables its command when the medium offers nothing more.
void ToolsCopyCDFilestoDisk(TMdiForm& main, const TCommandSource& source) {
  if (!ProgramFolderChangeable()) return;
  auto* copy = new TCopyCD(&main, InstallAudioCD2HD);
  copy->nothingToCopy = [&main] {
    main.MainMenu()->Item(QStringLiteral("ToolsCopyCDFilestoDisk"))->setEnabled(false);
  };
  copy->selectPreferences = [&main, source] { LibrarySelectionPreferences(main, source); };
  (void)ShowForm(copy);
}

void ViewLibrary(TMdiForm& main, const TCommandSource& source) {
  LibraryIndicies(main, source);
}

// The display options: the global bit, the item's check, and every verse
// window taking the bit and showing itself again. The focus returns to the
// window that had it.
void ToggleDisplayFlag(TMdiForm& main, const char* itemName, uint8_t bit) {
  TMdiChild* active = GetActiveChild();
  TRichBoxModel::SetFocusEnabled(false);
  DisplayFlags ^= bit;
  main.MainMenu()->Item(QLatin1String(itemName))->setChecked((DisplayFlags & bit) != 0);
  ForEachWindow([bit](TMdiChild* window) {
    if (window->FormId > ctVSN) return;
    if ((window->ChildDisplayFlags & bit) == (DisplayFlags & bit)) return;
    window->ChildDisplayFlags ^= bit;
    window->FormRefresh(window->NoteNmbr);
  });
  TRichBoxModel::SetFocusEnabled(true);
  if (active != nullptr && MdiCheck(active) != nullptr && active->MWPBox != nullptr)
    active->MWPBox->setFocus();
}

void OptionsParagraphMode(TMdiForm& main, const TCommandSource&) {
  main.FParagraphMode = !main.FParagraphMode;
  main.MainMenu()->Item(QStringLiteral("OptionsParagraphMode"))->setChecked(main.FParagraphMode);
  ForEachWindow([&main](TMdiChild* window) {
    QAction* item = WindowItem(window, wcParagraphMode);
    if (window->FormId != ctVSN || item == nullptr || item->isChecked() == main.FParagraphMode) return;
    item->setChecked(main.FParagraphMode);
    window->FormRefresh(window->NoteNmbr);
  });
}

void OptionsFloatingWindowLookup(TMdiForm& main, const TCommandSource&) {
  QAction* item = main.MainMenu()->Item(QStringLiteral("OptionsFloatingWindowLookup"));
  item->setChecked(!item->isChecked());
  main.FFloatingWindowLookup = item->isChecked();
  if (item->isChecked()) {
    main.FFloatingWordLookup = true;
    main.MainMenu()->Item(QStringLiteral("OptionsFloatingWindowWordLookup"))->setChecked(true);
  }
}

void OptionsFloatingWindowWordLookup(TMdiForm& main, const TCommandSource&) {
  main.FFloatingWordLookup = !main.FFloatingWordLookup;
  main.MainMenu()
      ->Item(QStringLiteral("OptionsFloatingWindowWordLookup"))
      ->setChecked(main.FFloatingWordLookup);
  (void)LoadDefaultDictionary();
}

// The release notes in their own form, which offers them for printing; a
// language without them closes it at once.
void HelpWhatIsNew(TMdiForm& main, const TCommandSource&) {
  (void)ShowForm(new TSetupReadMe(&main));
}

// The log on the desktop is what the reader attaches to the report: when
// it could not be put there, the reader learns why and where the log is.
void HelpSubmitErrorReport(TMdiForm&, const TCommandSource&) {
  if (QString problem; !CopyStartupLogFileToDesktop(&problem)) {
    const QString log = UDPath + QStringLiteral("Startup.Log");
    QString detail = QStringLiteral("Startup.Log - ") + problem;
    if (File_Exists(log))
      detail +=
          QStringLiteral("; send ") + QDir::toNativeSeparators(log) + QStringLiteral(" with the report");
    (void)ErrMsgRtn(kErrorCopyingFile, detail);
  }
  ClipPutText(ProgramVersion + QStringLiteral(", ") + ProgramDate, 0);
  const QString address = GetMessage(kControlErrorReportWebsite);
  ClearExcessMessageLines();
  LinkToWindowsExplorer(address);
}

void HelpCheckForProgramUpdates(TMdiForm&, const TCommandSource&) {
  QString address = GetMessage(kControlCheckForProgramUpdates);
  ClearExcessMessageLines();
  address.replace(QStringLiteral("99999"), ProgramRevisionCode());
  LinkToWindowsExplorer(address);
}

// Go to Passage, Go to Note and Edit Note: the dialog of the mode.
TAction GoToPassageCommand(uint16_t mode) {
  return [mode](TMdiForm& main, const TCommandSource&) { GoToPassage(&main, mode); };
}

// The search dialog: a tool bar button opens it in the main window's word
// mode and keeps the mode it ends in; the menu's items ask for their mode.
TAction SearchCommand(bool wordMode) {
  return [wordMode](TMdiForm&, const TCommandSource& source) {
    SearchWordsOrPhrase(source.fromToolBar, wordMode);
  };
}

TAction Help(uint8_t topic) {
  return [topic](TMdiForm&, const TCommandSource&) { TB_Help(topic); };
}

TAction CompileModule(TCompileModule::TMode mode) {
  return [mode](TMdiForm& main, const TCommandSource&) {
    auto* dialog = new TCompileModule(&main);
    dialog->FormInit(mode);
    (void)ShowForm(dialog);
  };
}

TAction Tile(int mode) {
  return [mode](TMdiForm& main, const TCommandSource&) { WindowTileCommand(main, mode); };
}

TAction WindowCommand(TWindowCommand command, bool needsLoadedText) {
  return [command, needsLoadedText](TMdiForm&, const TCommandSource&) {
    RunWindowItem(command, needsLoadedText);
  };
}

TAction DisplayFlag(const char* itemName, uint8_t bit) {
  return [itemName, bit](TMdiForm& main, const TCommandSource&) { ToggleDisplayFlag(main, itemName, bit); };
}

// The Bible stories: the HTML edition in the reader's browser (the page of
// the language, else the English one, else its index page), else the
// picture stories.
void BibleStories(TMdiForm& main, const TCommandSource&) {
  if (!main.MainMenu()->Item(QStringLiteral("ViewBibleStories"))->isVisible()) return;
  if (!BibleLandHtml) {
    auto* stories = new TBibleLand(&main);
    if (stories->HasStories()) {
      (void)ShowForm(stories);
      return;
    }
    delete stories;
  } else {
    // The index page that marks the HTML edition comes last: an edition
    // without pages by language opens there, where it said nothing was
    // installed.
    for (const QString& page : {QStringLiteral("Index") + Opt.language + QStringLiteral(".Htm"),
                                QStringLiteral("IndexEng.Htm"), QStringLiteral("Index.Htm")}) {
      // File names are matched without regard to case, as on the medium.
      const QString file = Platform::ResolvePath(BibleLandPath + page);
      if (!Platform::PathExistsAnyCase(file)) continue;
      (void)Platform::OpenUrl(QUrl::fromLocalFile(file));
      return;
    }
  }
  // No stories to list: the reader learns so, and where to read how to add them.
  (void)ErrMsgRtn(kWarningViewUnavailable, HelpAddress(kHelpBibleStories), false);
}

// The audio items read aloud in the active loaded text window; without an
// audio module the reader is told there is none.
TAction AudioRead(bool readOn) {
  return [readOn](TMdiForm&, const TCommandSource&) {
    if (!IsAudioBibleEnabled()) {
      (void)ErrMsgRtn(kWarningNoAudioFilesFound);
      return;
    }
    TMdiChild* window = GetActiveChild();
    if (window == nullptr || window->MWPBox == nullptr || !window->MWPBox->IsTextBoxLoaded()) return;
    if (readOn) {
      window->PopMenuStartReadingFromCurrentVerseClick(false);
    } else {
      window->PopMenuReadCurrentVerseClick();
    }
  };
}

// The Topics dialog in one of its modes.
TAction TopicsCommand(int mode) {
  return [mode](TMdiForm&, const TCommandSource&) { ShowTopics(mode); };
}

// View Dictionary takes up the index or library a text window asked for.
void ViewDictionaryCommand(TMdiForm& main, const TCommandSource&) {
  const TMdiForm::TDictionaryRequest request = main.FDictionaryRequest;
  main.FDictionaryRequest = {};
  ViewDictionary(request.noteType, request.notePtr, request.noteNmbr, request.mode == 1);
}

// The Customise dialog on one of its pages.
TAction Customise(uint8_t page) {
  return [page](TMdiForm& main, const TCommandSource&) {
    auto* dialog = new TCustomise(main, &main);
    dialog->FormInit(page);
    (void)ShowForm(dialog);
  };
}

// ---- The table ------------------------------------------------------------------------

// Every command item of the menu. An empty action: the command's dialog is
// not in this version.
const std::map<QString, TAction>& Actions() {
  static const std::map<QString, TAction> actions = {
      // File > Open
      {QStringLiteral("ViewPassage"), GoToPassageCommand(pmViewPassage)},
      {QStringLiteral("ViewVerseList"), ViewVerseList},
      {QStringLiteral("ViewNote"), GoToPassageCommand(pmViewNote)},
      {QStringLiteral("ViewLibrary"), ViewLibrary},
      {QStringLiteral("ViewTopic"), TopicsCommand(tmViewTopic)},
      {QStringLiteral("ViewDictionary"), ViewDictionaryCommand},
      {QStringLiteral("ViewDefinition"), TopicsCommand(tmViewDefinition)},
      {QStringLiteral("ViewMaps"), ViewMaps},
      {QStringLiteral("ToolsCalendar"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TCalendarCalculator(&main)); }},
      {QStringLiteral("ToolsAstroCalendar"),
       [](TMdiForm& main, const TCommandSource&) {
         (void)ShowForm(new TAstroCalculator(main.FAstroCalendarSettings, &main));
       }},
      {QStringLiteral("ViewBibleStories"), BibleStories},
      // File > Open User Material, File
      {QStringLiteral("EditNote"), GoToPassageCommand(pmEditNote)},
      {QStringLiteral("EditModule"), TopicsCommand(tmEditEntry)},
      {QStringLiteral("EditTextFile"), EditTextFile},
      {QStringLiteral("EditVerseList"),
       [](TMdiForm& main, const TCommandSource&) { EditVerseList(&main, VerseListShell(main)); }},
      {QStringLiteral("Print"), [](TMdiForm&, const TCommandSource&) { PrintFromMainWindow(); }},
      {QStringLiteral("PrintSetPrinterOptions"), Customise(TCustomise::pgPrinter)},
      {QStringLiteral("FileExit"), [](TMdiForm& main, const TCommandSource&) { main.close(); }},
      // Edit
      {QStringLiteral("EditCut"), EditCut},
      {QStringLiteral("EditCopy"), EditCopy},
      {QStringLiteral("EditPaste"), EditPaste},
      {QStringLiteral("EditCurrentNote"), WindowCommand(wcEditNote, false)},
      {QStringLiteral("EditAnnotateVerse"), WindowCommand(wcAnnotate, true)},
      {QStringLiteral("SearchForPhrase"), SearchCommand(false)},
      {QStringLiteral("SearchForWord"), SearchCommand(true)},
      {QStringLiteral("SearchBookMark"), SearchBookMark},
      {QStringLiteral("ExportVerses"), ExportVerses},
      // View
      {QStringLiteral("DeskTopLoad"),
       [](TMdiForm& main, const TCommandSource&) {
         auto* dialog = new TDeskTops(&main);
         dialog->FormInit(TDeskTops::pgLoad);
         (void)ShowForm(dialog);
       }},
      {QStringLiteral("ViewNext"), WindowCommand(wcNext, true)},
      {QStringLiteral("ViewPrevious"), WindowCommand(wcPrevious, true)},
      {QStringLiteral("ViewCrossReferences"), WindowCommand(wcXrefs, false)},
      {QStringLiteral("OptionsStrongs"), DisplayFlag("OptionsStrongs", dfStrongs)},
      {QStringLiteral("OptionsFootNotes"), DisplayFlag("OptionsFootNotes", dfFootnotes)},
      {QStringLiteral("OptionsVariants"), DisplayFlag("OptionsVariants", dfVariants)},
      {QStringLiteral("ViewProjectorMode"),
       [](TMdiForm& main, const TCommandSource&) { ViewProjectorModeClick(main); }},
      {QStringLiteral("OptionsParagraphMode"), OptionsParagraphMode},
      {QStringLiteral("OptionsFloatingWindowLookup"), OptionsFloatingWindowLookup},
      {QStringLiteral("OptionsFloatingWindowWordLookup"), OptionsFloatingWindowWordLookup},
      {QStringLiteral("ViewMeditationAid"), Help(68)},
      // Library
      {QStringLiteral("LibraryIndicies"), LibraryIndicies},
      {QStringLiteral("LibrarySelectionPreferences"), LibrarySelectionPreferences},
      // Audio
      {QStringLiteral("AudioReadCurrentVerse"), AudioRead(false)},
      {QStringLiteral("AudioStartReadingFromCurrentVerse"), AudioRead(true)},
      {QStringLiteral("AudioDiagnosticsTestAudio"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TTstAudio(&main)); }},
      // Customer File
      {QStringLiteral("ProcessBooks"), [](TMdiForm& main, const TCommandSource&) { ProcessBooks(main); }},
      {QStringLiteral("MailOrders"), [](TMdiForm&, const TCommandSource&) {}},
      {QStringLiteral("MailInventory"), [](TMdiForm&, const TCommandSource&) {}},
      {QStringLiteral("MailIndex"), [](TMdiForm&, const TCommandSource&) {}},
      {QStringLiteral("MailPrinter"), [](TMdiForm&, const TCommandSource&) {}},
      {QStringLiteral("MailConfigure"), [](TMdiForm&, const TCommandSource&) {}},
      // Tools
      {QStringLiteral("ToolsCustomise"), Customise(TCustomise::pgPreferences)},
      {QStringLiteral("ToolsCopyCDFilestoDisk"), ToolsCopyCDFilestoDisk},
      {QStringLiteral("ToolsDeleteFilesFromDisk"),
       [](TMdiForm& main, const TCommandSource&) {
         if (ProgramFolderChangeable()) (void)ShowForm(new TDeleteHDFiles(&main));
       }},
      {QStringLiteral("ToolsAddSupplementaryMaterial"),
       [](TMdiForm& main, const TCommandSource&) {
         if (ProgramFolderChangeable()) AddSupplementaryMaterial(QString(), &main);
       }},
      {QStringLiteral("ToolsPDASync"), [](TMdiForm& main, const TCommandSource&) { OpenPDAHotsync(main); }},
      {QStringLiteral("ToolsCreateUserMaterial"),
       [](TMdiForm& main, const TCommandSource&) {
         (void)ShowForm(new TCreateNotes(&main, &main.FButtons));
       }},
      {QStringLiteral("EditModuleCheck"), CompileModule(TCompileModule::kCheck)},
      {QStringLiteral("EditCompileModule"), CompileModule(TCompileModule::kCompile)},
      {QStringLiteral("EditConversionTools"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TConversionTools(&main)); }},
      {QStringLiteral("EditNotesCheck"),
       [](TMdiForm& main, const TCommandSource&) {
         auto* tools = new TSystemToolsForm(&main);
         tools->FormInit(kToolCheckModule, DefaultVersion, false);
         (void)ShowForm(tools);
       }},
      {QStringLiteral("ToolsSystemTools"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TSelectTool(&main)); }},
      {QStringLiteral("ImportModule"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TImportNotes(true, &main)); }},
      {QStringLiteral("ImportVerseList"),
       [](TMdiForm& main, const TCommandSource&) { ImportVerseListFile(&main, true, VerseListShell(main)); }},
      {QStringLiteral("ExportModule"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TImportNotes(false, &main)); }},
      {QStringLiteral("ExportVerseList"),
       [](TMdiForm& main, const TCommandSource&) { ExportVerseListFile(&main, VerseListShell(main)); }},
      {QStringLiteral("ToolsBackup"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TBackup(&main)); }},
      {QStringLiteral("ToolsRestore"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TRestr(&main)); }},
      {QStringLiteral("ToolsDirectoryBackup"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TDirectoryBackup(&main)); }},
      {QStringLiteral("ToolsResetProgram"), [](TMdiForm&, const TCommandSource&) { ResetProgram(true); }},
      {QStringLiteral("ToolsReconfigureSystem"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TReconfigure(&main)); }},
      {QStringLiteral("ToolsDiagnosticsTestPrinter"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TTstPrinter(&main)); }},
      {QStringLiteral("ToolsDiagnosticsTestMouse"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TTestMouse(&main)); }},
      {QStringLiteral("ToolsDiagnosticsTestAudio"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TTstAudio(&main)); }},
      {QStringLiteral("ToolsDiagnosticsTestVGA"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TTstVideo(&main)); }},
      {QStringLiteral("ToolsDiagnosticsTestCDRom"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TVerifyCD(&main)); }},
      {QStringLiteral("ToolsDiagnosticsWindowsResources"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TWindowsResources(&main)); }},
      {QStringLiteral("ToolsDiagnosticsHelpTest"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TTestLumveraHelps(&main)); }},
      {QStringLiteral("ToolsCustom"),
       [](TMdiForm&, const TCommandSource&) {
         TBusyPointer busy;
         const std::function<QString()>& desktopName = CurrentDesktopNameProvider();
         (void)ConvertText(desktopName ? desktopName() : QString());
       }},
      // Window
      {QStringLiteral("WindowOpenNewWindow"),
       [](TMdiForm& main, const TCommandSource&) { main.SetNewWindowFlg(!main.FOpenNewWindow); }},
      {QStringLiteral("WindowResourcesMenu"),
       [](TMdiForm& main, const TCommandSource&) { main.Resources()->SelectLibraryPage(); }},
      {QStringLiteral("WindowTileDefault"), Tile(8)},
      {QStringLiteral("WindowTileQELStyle"), Tile(5)},
      {QStringLiteral("WindowTileCustomCascade"), Tile(7)},
      {QStringLiteral("WindowTileSingleWindow"), Tile(6)},
      {QStringLiteral("WindowTileCascade"), Tile(1)},
      {QStringLiteral("WindowTileHorizontal"), Tile(2)},
      {QStringLiteral("WindowTileVertical"), Tile(3)},
      {QStringLiteral("WindowTileVerticalHorizontal"), Tile(4)},
      {QStringLiteral("WindowSynchroniseScrolling"),
       [](TMdiForm& main, const TCommandSource&) {
         main.SetSyncScrolling(!main.FSyncScrolling);
         if (main.FSyncScrolling) MdiSyncAll();
         main.StatusUpDt();
       }},
      {QStringLiteral("WindowArrangeIcons"),
       [](TMdiForm& main, const TCommandSource&) { WindowArrangeIcons(main); }},
      {QStringLiteral("DebugState"),
       [](TMdiForm& main, const TCommandSource&) {
         main.FDebugFlag = !main.FDebugFlag;
         main.MainMenu()->Item(QStringLiteral("DebugState"))->setChecked(main.FDebugFlag);
       }},
      {QStringLiteral("WindowCloseAllWindows"),
       [](TMdiForm& main, const TCommandSource&) { WindowCloseAllWindows(main); }},
      // Help
      {QStringLiteral("HelpGettingStartedTutorial"),
       [](TMdiForm& main, const TCommandSource&) { (void)TQelTutorial::Open(main); }},
      {QStringLiteral("HelpWhatIsNew"), HelpWhatIsNew},
      {QStringLiteral("HelpTableOfContents"), Help(0)},
      {QStringLiteral("HelpTechSupport"), Help(114)},
      {QStringLiteral("HelpWebsite"), Help(72)},
      {QStringLiteral("HelpOrdering"), Help(75)},
      {QStringLiteral("HelpSubmitErrorReport"), HelpSubmitErrorReport},
      {QStringLiteral("HelpCheckForProgramUpdates"), HelpCheckForProgramUpdates},
      {QStringLiteral("ToolsModuleStatus"),
       [](TMdiForm& main, const TCommandSource&) { (void)ShowForm(new TModuleStatus(&main)); }},
      {QStringLiteral("HelpHallOfShame"), Help(48)},
      {QStringLiteral("HelpAbout"), [](TMdiForm& main, const TCommandSource&) { ShowAboutBox(&main); }},
  };
  return actions;
}

void ShowNotAvailable(TMdiForm& main, const QString& name) {
  (void)MessageBox(NotAvailableText(PlainCaption(main.MainMenu()->Item(name))), mtInformation, 0,
                   ProductName);
}

void SearchBookMark(TMdiForm& main, const TCommandSource&) {
  SearchBookMarks(main.FBookMarks);
}

}  // namespace

QString NotAvailableText(const QString& caption) {
  return caption + QStringLiteral(" is not available in this version.");
}

bool MenuCommandHasAction(const QString& name) {
  return Actions().count(name) != 0;
}

bool MenuCommandWaits(const QString& name) {
  const auto it = Actions().find(name);
  return it != Actions().end() && !it->second;
}

void RunMenuCommand(TMdiForm& main, const QString& name, const TCommandSource& source) {
  const auto it = Actions().find(name);
  if (it == Actions().end()) return;
  if (!it->second) {
    ShowNotAvailable(main, name);
    return;
  }
  // A command that fails is reported once, here; the program goes on.
  try {
    it->second(main, source);
  } catch (const std::exception& error) {
    SignalContinue(QString::fromUtf8(error.what()));
  }
}

void RunMenuCommand(TMdiForm& main, int value, const TCommandSource& source) {
  const QString name = MenuItemName(value);
  if (!name.isEmpty()) RunMenuCommand(main, name, source);
}

void ResetProgram(bool askFirst) {
  if (askFirst && !QueryMessage(kQueryResetProgram)) return;
  (void)FileDelete(UDPath + QStringLiteral("PPCError.Log"));
  (void)FileDelete(UDPath + QStringLiteral("Desktop.Idt"));
  LoadUserConfiguration();
  DoNotShowSplashMenu = false;
  SaveUserConfiguration();
  for (const char* key : {"LoadDefaultDesktop", "ScanForAudioCD", "ScanForQelCD", "RebuildSystemLibrary",
                          "RebuildSystemDictionary"}) {
    IniRegistryWrite(QLatin1String(key), QStringLiteral("1"));
  }
  ReconfigureAtShutdown = true;
  ShutDownProgram();
}

void ApplyEarlyMenuRules(TMdiForm& main) {
  TMainMenu& menu = *main.MainMenu();
  const bool myComputer = IsMyComputer();
  for (const char* name : {"DebugState", "ToolsSystemTools", "ToolsCustom"}) {
    menu.Item(QLatin1String(name))->setVisible(myComputer);
    menu.Item(QLatin1String(name))->setEnabled(myComputer);
  }
  menu.Item(QStringLiteral("WindowResourcesMenu"))->setVisible(false);
  menu.Item(QStringLiteral("DebugState"))->setChecked(false);
  menu.Item(QStringLiteral("ToolsModuleStatus"))->setVisible(IsModuleListFile());
}

void ApplyStartMenuRules(TMdiForm& main) {
  TMainMenu& menu = *main.MainMenu();
  menu.Item(QStringLiteral("HelpWhatIsNew"))
      ->setVisible(File_Exists(HDPath + QStringLiteral("WhatsNew.") + Opt.language));
  // The handheld is a folder the user names (asked for by the command), so
  // the PDA item is always offered.
  menu.Item(QStringLiteral("ToolsPDASync"))->setEnabled(true);
  const QString controlLine = GetMessage(kControl);
  ClearExcessMessageLines();
  const bool hallOfShame = controlLine.contains(QLatin1Char(':'));
  menu.Item(QStringLiteral("HelpHallOfShame"))->setVisible(hallOfShame);
  menu.Item(QStringLiteral("HelpHallOfShame"))->setEnabled(hallOfShame);
  // Material is copied from a program medium, or an audio Bible from its medium.
  menu.Item(QStringLiteral("ToolsCopyCDFilestoDisk"))
      ->setEnabled(!CDPath.isEmpty() || IsAudioBibleOnCDDrive());
  for (int mode = 1; mode <= 8; ++mode) menu.Item(TilingItemName(mode))->setChecked(false);
  uint8_t noteType = ntUndefined;
  int32_t notePtr = -1;
  int32_t number = -1;
  GetTestImage(noteType, notePtr, number);
  menu.Item(QStringLiteral("ToolsDiagnosticsTestVGA"))->setEnabled(notePtr >= 0);
  main.FMapsModule = -1;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl && !MapsModuleAbbreviation.isEmpty() && BibleCtl->FindActiveModule(MapsModuleAbbreviation) &&
        BibleCtl->GetModuleNoteType() == TPC) {
      main.FMapsModule = BibleCtl->GetModuleNotePtr();
      main.FMapsNote = BibleCtl->GetModuleNoteIndex();
    }
  }
  menu.Item(QStringLiteral("ViewMaps"))->setEnabled(main.FMapsModule >= 0);
  // Reading aloud needs the media playback; AudioEnableMenu settles the
  // items once the start has looked for an audio Bible.
  menu.Item(QStringLiteral("AudioReadCurrentVerse"))->setEnabled(IsAudioDriversInstalled());
  menu.Item(QStringLiteral("AudioStartReadingFromCurrentVerse"))->setEnabled(IsAudioDriversInstalled());
  if (!AudioCanPlay()) {
    menu.Item(QStringLiteral("mnuAudio"))->setVisible(false);
    menu.Item(QStringLiteral("mnuAudio"))->setEnabled(false);
  }
  menu.Item(QStringLiteral("HelpGettingStartedTutorial"))->setEnabled(!IsWine());
}

void AudioEnableMenu(TMdiForm& main) {
  TMainMenu& menu = *main.MainMenu();
  const bool enabled = IsAudioBibleEnabled();
  menu.Item(QStringLiteral("AudioReadCurrentVerse"))->setEnabled(enabled);
  menu.Item(QStringLiteral("AudioStartReadingFromCurrentVerse"))->setEnabled(enabled);
  // Test Audio has the caption of its twin under Tools, which the message
  // file gives once the menus are captioned (before that it is the
  // design's placeholder).
  menu.Item(QStringLiteral("AudioDiagnosticsTestAudio"))
      ->setText(menu.Item(QStringLiteral("ToolsDiagnosticsTestAudio"))->text());
  if (!AudioCanPlay()) {
    menu.Item(QStringLiteral("mnuAudio"))->setEnabled(false);
    menu.Item(QStringLiteral("mnuAudio"))->setVisible(false);
  }
}
