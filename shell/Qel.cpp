#include "shell/Qel.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <vector>

#include "bookkeeping/BKPrintGui.h"
#include "compiler/BMCheckVerses.h"
#include "converters/AutoFmt.h"
#include "converters/AutoFmtPara.h"
#include "converters/AutoFmtRefs.h"
#include "converters/BMCnvTxt.h"
#include "converters/CnvtInt.h"
#include "converters/InterLin.h"
#include "converters/OldEnglish.h"
#include "converters/Sermonix.h"
#include "core/Common.h"
#include "core/CrashLog.h"
#include "core/DLLMisc.h"
#include "core/Fonts.h"
#include "core/IoLib.h"
#include "core/MessageDialog.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/StartupStatus.h"
#include "core/StartupStatusForm.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "display/Annotate.h"
#include "display/DispImg.h"
#include "display/Float.h"
#include "display/FloatExt.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/PrntRTFGui.h"
#include "display/RichBox.h"
#include "display/Tiling.h"
#include "display/WindowServices.h"
#include "editor/BasicEd.h"
#include "editor/BasicEdGui.h"
#include "editor/EditRoutines.h"
#include "editor/ImportNotes.h"
#include "editor/MBCntrlGui.h"
#include "install/AddCDForm.h"
#include "install/CopyCDForm.h"
#include "install/InstallForm.h"
#include "modules/DictLib.h"
#include "platform/DesktopUrlOpener.h"
#include "platform/ProgramEnvironment.h"
#include "platform/QtMediaPlayer.h"
#include "platform/ScreenDisplayInfo.h"
#include "platform/SystemClipboard.h"
#include "platform/TerminationSignals.h"
#include "platform/TopLevelWindows.h"
#include "shell/CSrv.h"
#include "shell/Configur.h"
#include "shell/Custom.h"
#include "shell/DisplayLoss.h"
#include "shell/Initial.h"
#include "shell/LibCtl.h"
#include "shell/LibraryOutline.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/Multinst.h"
#include "shell/QelApplication.h"
#include "shell/Resource.h"
#include "shell/Startup.h"
#include "study/Audio.h"
#include "study/BibleLndRtns.h"
#include "study/BookMark.h"
#include "study/Dctnry.h"
#include "study/MultiMed.h"
#include "study/Print.h"
#include "study/SelWp.h"
#include "study/SelWpRtns.h"
#include "study/Setrange.h"
#include "study/ShowPass.h"
#include "study/Srch.h"
#include "study/WordCnt.h"

namespace {

constexpr uint8_t kProgramInitialization = 19;

// The text controls of the main window's text windows paint what they have
// pending now (a passage is painted line by line as it is shown). Not while
// a modal window's loop runs: what opened it (a key in a text window, a
// paint) may be in the middle of working on that very control; the windows
// then paint by themselves. A paint may run a loop of events in which a
// window closes: each is held by a guarded pointer.
void PaintTextWindowsNow(TMdiForm& main) {
  if (IsModalForm() || QApplication::activeModalWidget() != nullptr) return;
  std::vector<QPointer<TMdiChild>> windows;
  for (TMdiChild* window : main.findChildren<TMdiChild*>(QString(), Qt::FindDirectChildrenOnly))
    windows.emplace_back(window);
  for (const QPointer<TMdiChild>& window : windows) {
    if (window.isNull() || window->Closed || !window->isVisible() || window->MWPBox == nullptr) continue;
    (void)window->MWPBox->RenderToImage();
  }
}

// The picture of the screen with the main window and the windows it owns,
// each where it stands (the frames the window manager draws are left out,
// dark grey like the rest of the screen); a window reaching past the screen
// widens the picture.
QImage DesktopPicture(TMdiForm& main) {
  QRect area = main.screen() != nullptr ? main.screen()->geometry().united(main.frameGeometry())
                                        : main.frameGeometry();
  std::vector<QWidget*> owned;
  for (QObject* child : main.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && widget->isWindow() && widget->isVisible()) {
      owned.push_back(widget);
      area = area.united(widget->frameGeometry());
    }
  }
  PaintTextWindowsNow(main);
  QImage picture(area.size(), QImage::Format_RGB32);
  picture.fill(Qt::darkGray);
  QPainter painter(&picture);
  painter.drawPixmap(main.geometry().topLeft() - area.topLeft(), main.grab());
  for (QWidget* widget : owned)
    painter.drawPixmap(widget->geometry().topLeft() - area.topLeft(), widget->grab());
  return picture;
}

// The picture saved, and where told. Not inside a paint (a loop of events
// that the paint ran): the windows are grabbed, that is painted again, once
// it has returned.
void SaveDesktopPicture(TMdiForm& main, const QString& file) {
  if (TRichBoxModel::IsAnyPaintInProgress()) {
    constexpr int kAgainMs = 100;
    QTimer::singleShot(kAgainMs, &main, [&main, file]() { SaveDesktopPicture(main, file); });
    return;
  }
  const bool saved = DesktopPicture(main).save(file, "PNG");
  std::printf(saved ? "Screenshot: %s\n" : "Screenshot failed: %s\n", qPrintable(file));
  std::fflush(stdout);
}

// Diagnostics for scripts and measurements, by setting: "ReportReady" prints
// "Ready <ms>" (milliseconds since the process started) once the main window
// is ready and its passage painted; "ReadyScreenshot" (a file name) saves a picture of the program
// then and prints where.
void InstallReadyReports(const QElapsedTimer& sinceStart) {
  const Platform::ProgramEnvironment& environment = Platform::CurrentProgramEnvironment();
  const bool reportReady = environment.Setting(QStringLiteral("ReportReady")).has_value();
  const std::optional<QString> file = environment.Setting(QStringLiteral("ReadyScreenshot"));
  if (!reportReady && !file) return;
  SetMainWindowReadyHook([reportReady, file, sinceStart](TMdiForm& main) {
    if (reportReady) {
      // Ready: the main window with its passage painted.
      PaintTextWindowsNow(main);
      std::printf("Ready %lld\n", static_cast<long long>(sinceStart.elapsed()));
      std::fflush(stdout);
    }
    if (!file) return;
    // Let the windows paint first.
    QTimer::singleShot(700, &main, [&main, file = *file]() { SaveDesktopPicture(main, file); });
  });
}

// Pasting into the reader's word processor: found among the X11 windows,
// asked about through the Select Word Processor dialog, and allowed by the
// main window's preference.
void InstallWordProcessorPaste() {
  static Platform::X11TopLevelWindows windows;
  Platform::InstallTopLevelWindows(&windows);
  TWordProcessorHooks& hooks = WordProcessorHooks();
  hooks.automaticPaste = [] {
    const TMdiForm* main = MdiFormWindow();
    return main != nullptr && main->FAutomaticPaste;
  };
  hooks.setAutomaticPaste = [](bool on) {
    if (TMdiForm* main = MdiFormWindow()) main->FAutomaticPaste = on;
  };
  hooks.editorIsTarget = [] {
    const TWindowServices& services = WindowServices();
    return services.editorIsClipboardTarget && services.editorIsClipboardTarget();
  };
  hooks.editorPaste = [] { (void)BasicEditorPasteClipboard(); };
  hooks.stopBringToFront = [] {
    if (TMdiForm* main = MdiFormWindow()) main->StopBringToFrontTimer();
  };
  InstallSelectWordProcessor();
  WindowServices().pasteIntoWordProcessor = ClipPasteIntoWordProcessor;
}

// The main window's answers to the text editor: the editors' shared place
// (its top kept relative to the child area, as the desktop stores it), the
// editing settings, the guarded menu items and the Quick Study panel.
class TMainWindowEditorHost : public TEditorHost {
 public:
  QRect EditorBounds() const override {
    const TMdiForm* main = MdiFormWindow();
    if (main == nullptr || main->FEditor.FEditorWidth <= 0 || main->FEditor.FEditorHeight <= 0)
      return QRect();
    return QRect(main->FEditor.FEditorLeft, ChildFormTopInternal(main->FEditor.FEditorTop),
                 main->FEditor.FEditorWidth, main->FEditor.FEditorHeight);
  }
  void SetEditorBounds(const QRect& rectangle) override {
    TMdiForm* main = MdiFormWindow();
    if (main == nullptr) return;
    main->FEditor.FEditorLeft = rectangle.left();
    main->FEditor.FEditorTop = ChildFormTopExternal(rectangle.top());
    main->FEditor.FEditorWidth = rectangle.width();
    main->FEditor.FEditorHeight = rectangle.height();
  }
  int RightMargin() const override {
    const TMdiForm* main = MdiFormWindow();
    return main != nullptr ? main->FEditor.FEditorRightMargin : rightMargin;
  }
  bool WrapText() const override {
    const TMdiForm* main = MdiFormWindow();
    return main != nullptr ? main->FEditor.FEditorWrapText : wrapText;
  }
  bool SmartMouseMove() const override {
    const TMdiForm* main = MdiFormWindow();
    return main != nullptr ? main->FSmartMouseMove : smartMouseMove;
  }
  void SetMenuItemEnabled(const QString& name, bool on) override {
    const TMdiForm* main = MdiFormWindow();
    if (main == nullptr || main->MainMenu() == nullptr) return;
    if (QAction* item = main->MainMenu()->Item(name)) item->setEnabled(on);
  }
  bool HideQuickStudy() override {
    TMdiForm* main = MdiFormWindow();
    return main != nullptr && main->Resources() != nullptr && main->ResourcesHide();
  }
  void ShowQuickStudy() override {
    TMdiForm* main = MdiFormWindow();
    if (main != nullptr && main->Resources() != nullptr) main->Resources()->ResourcesTurnOnOff();
  }
  bool IgnoreNumbers() const override {
    const TMdiForm* main = MdiFormWindow();
    return main != nullptr ? main->FIgnoreNumbersFilenamesInternetAddresses : ignoreNumbers;
  }
  void SetIgnoreNumbers(bool on) override {
    if (TMdiForm* main = MdiFormWindow()) main->FIgnoreNumbersFilenamesInternetAddresses = on;
  }
  void ShowCustomiseEditorPage() override {
    TMdiForm* main = MdiFormWindow();
    if (main == nullptr) return;
    auto* dialog = new TCustomise(*main, main);
    dialog->FormInit(TCustomise::pgEditor);
    (void)ShowForm(dialog);
  }
};

}  // namespace

void InstallEditor() {
  static TMainWindowEditorHost host;
  InstallEditorHost(&host);
  InstallBasicEditor();
  // Update Old English rewrites the text being edited, which is then changed.
  EditorCommands().updateOldEnglish = [](TBasicEditor& editor) {
    editor.CheckpointDo(false);
    QStringList lines = editor.Lines();
    if (!UpdateOldEnglish(editor.WorkSpace.NoteType, editor.WorkSpace.Module, lines, true)) return;
    editor.UpdateBegin();
    editor.PositionSaveCurrent();
    MemoSetLines(editor.MwpBox, lines);
    editor.UpdateEnd();
    editor.PositionRestoreCurrent();
    editor.TBSaveState(true);
  };
  // The system dictionary reads its sources' index notes as the editor loads them.
  InstallIndexNoteLoader([](QStringList& lines, uint8_t noteType, TNotePtr notePtr, int32_t noteNumber) {
    return Edit_FormLoadTextFile(lines, QString(), false, noteType, notePtr, noteNumber);
  });
  TCloseGuard guard;
  guard.audioActive = IsAudioActive;
  guard.editorOpen = IsBasicEditorActive;
  guard.bringEditorToFront = [] { (void)BasicEditorBringToFront(); };
  guard.closeEditors = CloseAllBasicEditors;
  SetCloseGuard(std::move(guard));
  // Format reflows through the paragraph formatter at the editor's right
  // margin; Auto Format runs the auto-format pipeline.
  TParagraphReflowHooks& reflow = ParagraphReflowHooks();
  reflow.formatParagraph = [](const QString& paragraph, const QString& prefix, QStringList& lines,
                              qsizetype at, QString& error, int32_t width, TNotePtr bible, bool link,
                              uint8_t noteType, TNotePtr module, int32_t noteNumber, int32_t indent) {
    return FormatParagraph(paragraph, prefix, lines, indent, noteNumber, module, noteType, link, bible, width,
                           error, at);
  };
  reflow.formatLibrary = FormatLibrary;
  reflow.isSermon = [](uint8_t noteType, TNotePtr module) { return IsSermonixSermon(noteType, module); };
  reflow.rightMargin = [] { return host.RightMargin(); };
  reflow.isVerseStart = [](const QString& line) {
    QString identifier = Token(line, 1);
    return CheckVerse(identifier, line);
  };
  EditorCommands().autoFormat = AutoFormat;
  // Set Range of the note import and export runs the search ranges dialog.
  InstallRangeDialog([](QWidget* parent, QString& range, TNotePtr bible) {
    bool answer = false;
    auto* dialog = new TSetRanges(parent);
    dialog->FormInit(range, bible, answer);
    (void)ShowForm(dialog);
    return answer;
  });
  // The sermon collection's steps on its sermons, and the developer's
  // commands of the editor's Custom items.
  EditorCommands().formatSermonQuotes = FormatSermonixQuotes;
  EditorCommands().addHymnTitles = [](QStringList& lines) { (void)AddHymnTitlesToSermon(lines); };
  EditorCommands().sermonLink = CreateSermonLink;
  // The interlinear note set formats with its own formatter and moves words
  // with two clicks (so does any text with the smart mouse preference).
  InstallInterlinearEditing();
  // The Convert Text tool picks its converter by the desktop in the caption.
  CurrentDesktopNameProvider() = [] { return MainWindowCaption(); };
  // The search dialog proposes what the reader selected in the editor.
  InstallEditorProposal([](QWidget* form) -> std::optional<TEditorProposal> {
    if (!IsBasicEditorForm(form)) return std::nullopt;
    const TBasicEditor* editor = GetEditorForm(form);
    return TEditorProposal{editor->SearchProposal(), editor->WorkSpace.NoteType, editor->WorkSpace.Module};
  });
}

namespace {

// The audio Bible and the media links play through the system's media
// playback: the text windows read aloud and pronounce with it, the hover
// pop-ups wait while it plays, and File > Exit is off while a verse plays.
void InstallAudio() {
  Platform::InstallQtMediaPlayer();
  TAudioHooks& hooks = AudioHooks();
  hooks.setExitEnabled = [](bool enabled) {
    const TMdiForm* main = MdiFormWindow();
    if (main == nullptr || main->MainMenu() == nullptr) return;
    if (QAction* item = main->MainMenu()->Item(QStringLiteral("FileExit"))) item->setEnabled(enabled);
  };
  hooks.hideFloatingWindows = HideAllFloatingWindows;
  hooks.writeRegistry = IniRegistryWrite;
  SetAudioActive(IsAudioActive);
  TWindowServices& services = WindowServices();
  services.audioBibleEnabled = IsAudioBibleEnabled;
  services.audioDriversInstalled = IsAudioDriversInstalled;
  services.audioLexiconEnabled = IsAudioLexiconEnabled;
  services.readVerse = ReadVerse;
  services.pronounceWord = PronounceWord;
  services.recordingPath = GetAudioPathForItem;
  services.playRecording = MultiMediaFormInit;
  services.showMultiMedia = ShowMultiMedia;
  services.soundPlayer = SoundPlayer;
  // The Bible Stories item is there when stories were found.
  SetBibleLandMenuHook([](bool visible) {
    const TMdiForm* main = MdiFormWindow();
    if (main == nullptr || main->MainMenu() == nullptr) return;
    if (QAction* item = main->MainMenu()->Item(QStringLiteral("ViewBibleStories"))) item->setVisible(visible);
  });
}

}  // namespace

void InstallWindowSystemSeams() {
  Platform::InstallScreenDisplayInfo();
  // A screen reader that the accessibility layer serves counts as present.
  SetSystemScreenReaderQuery([] { return GetSystemParametersInfo(SPI_GETSCREENREADER) == 1; });
  static Platform::SystemClipboard clipboard;
  Platform::InstallClipboardSeam(&clipboard);
  Platform::InstallDesktopUrlOpener();
  // Nobody at the screen: the boxes are written to the error output and take
  // their default answers.
  if (!Platform::CurrentProgramEnvironment().Setting(QStringLiteral("Unattended"))) InstallProgramBoxes();
  InstallProgressWindow();
  SetFontRegistrar([](const QString& file) { (void)QFontDatabase::addApplicationFont(file); });
  // Help stops reading aloud as every opener does; Edit Note asks the
  // editor whether a notes set keeps its notes in one file.
  SetHelpPrefixRoutine(MdiPrefixRoutine);
  WindowServices().noteConsolidated = IsNoteConsolidated;
  InstallEditor();
  // The start offers a medium's supplementary material and copies the
  // program medium to the disk when the configuration asks for it.
  InstallServices().addSupplementaryMaterial = [] { AddSupplementaryMaterial(QString(), nullptr); };
  InstallServices().copyMediumToDisk = [] {
    auto* copy = new TCopyCD(nullptr, InstallAudioCD2HD);
    copy->FormAutoRunOnFormShow();
    (void)ShowForm(copy);
  };
  InstallStudyCommands();
  InstallPrinting();
  InstallReportPrinting();
  // Hover pop-ups and the Annotate command of the text windows.
  InstallFloatingWindows();
  WindowServices().annotate = AnnotateVerse;
  InstallPrintDialog();
  // A printed sermon brings in its hymns and the other sermons on its text.
  InstallSermonPrintExtras();
  // A literal lexicon's pop-up shows the English lexicon's entry under it.
  SetEnglishLexicons(AppendEnglishLexicons);
  // The auto-formatter reads references in the verse style of the desktop.
  InstallVerseStyle([] {
    const TMdiForm* main = MdiFormWindow();
    return main != nullptr ? main->FVerseStyle : int32_t{vsEnglish};
  });
  InstallPictureDriver();
  InstallWordProcessorPaste();
  InstallAudio();
  InstallOrderedEndOnRequest();
  // The display going away ends the process without the ordered shutdown:
  // the work is kept first.
  InstallDisplayLossWatch();
}

void InstallOrderedEndOnRequest() {
  // A session ending, the run script: the main window's shutdown waits for
  // any modal loop on the stack to return before it runs.
  Platform::InstallTerminationRequest([]() {
    if (MdiFormWindow() != nullptr) {
      ShutDownProgram();
    } else if (PhaseOneEnd() == TPhaseOneEnd::InstallMode) {
      // Install mode runs its own loops, where quitting the application's
      // loop would change nothing: it ends its run itself.
      RequestInstallModeEnd();
    } else {
      QCoreApplication::quit();
    }
  });
}

void InstallStudyCommands() {
  // A reference typed into a passage window opens Go to Passage.
  WindowServices().goToPassage = [](TMdiChild& window, const QString& typed) {
    GoToPassage(&window, pmViewPassage, typed);
  };
  // The windows' BookMark and Word Count commands; the bookmarks are the
  // main window's.
  WindowServices().bookMark = [](TMdiChild& window) {
    if (TMdiForm* main = MdiFormWindow()) BookMarkWindow(main->FBookMarks, window);
  };
  WindowServices().wordCount = WordCountWindow;
  // A notes window opened from the dictionary viewer brings it back.
  InstallDictionaryReturn();
  // The viewer's library mode shows the libraries as the library tree does;
  // a text window's Library command opens the main window's libraries.
  InstallLibraryRoutines({ShowLibrary, ShowLibraryForModule, LibraryExec});
  WindowServices().library = [] {
    if (TMdiForm* main = MdiFormWindow()) main->RunCommand(QStringLiteral("LibraryIndicies"));
  };
}

void ChooseWindowSystem() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
}

int QelMain(QApplication& app, const QElapsedTimer& sinceStart) {
  InstallWindowSystemSeams();
  InstallReadyReports(sinceStart);
  ProgressFormBegin(kProgramInitialization);
  ProgressFormStatus(QStringLiteral("Program Unit Initialization Phase"));
  bool goOn = false;
  try {
    goOn = InitialQEL();
  } catch (const SystemError& error) {
    // A damaged built-in table or an unusable folder: nothing can run.
    std::fprintf(stderr, "%s\n", qPrintable(error.Message()));
    WriteCrashReport(error.what());
    return 1;
  }
  // The single-instance rule ran inside phase 1, once UDPath was known.
  if (!goOn) {
    // Started from an install medium: the installation runs instead of the
    // main window, and the installed program it starts finishes the work.
    if (PhaseOneEnd() == TPhaseOneEnd::InstallMode) {
      ProgressFormEnd(kProgramInitialization);
      (void)DoSetup();
      // The setup program, run by a script, passes this on.
      return InstallModeExitCode();
    }
    return PhaseOneExitCode();
  }
  // Asked to end while phase 1 ran (no event loop heard it yet): the
  // workstation is not opened at all.
  if (Platform::TerminationRequested()) {
    StartupLog(QStringLiteral("The start was asked to end before the main window opened"));
    FinalizeMultInst();
    return 0;
  }
  SetCrashLogFile(UDPath + QStringLiteral("Startup.Log"));
  ApplicationTitle = RunningTitle();
  // Other programs of the user may drive the workstation from here on; they
  // are told it is not ready until the main window is laid out. Without a
  // session bus it serves nobody and goes on.
  (void)InitialAutomationServer();
  auto* main = new TMdiForm;
  ProgressFormStatus(QStringLiteral("Program Configuration and Verification Phase"));
  main->show();
  int code = app.exec();
  MultInstEnding();
  // A start that ended before the workstation was ready is a failed start,
  // unless the user cancelled it.
  if (code == 0 && !main->FStarted && !main->FConfigureCancelled) code = 1;
  FinalAutomationServer();
  FinalizeMultInst();
  delete main;
  return code;
}

int RunWorkstation(int argc, char** argv, const TWorkstationStart& start) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  InstallCrashLog();
  ResetStartupClock();
  ChooseWindowSystem();
  TQelApplication app(argc, argv);
  if (start.withApplication) start.withApplication(app);
  return QelMain(app, sinceStart);
}
