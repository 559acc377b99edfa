// The Customise dialog: each page applied when it is left or on OK, and the
// settings it changes kept by the desktop and User.Ini; pictures of its pages.
#include "shell/Custom.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "display/PrntRTFGui.h"
#include "modules/BibleCtl.h"
#include "platform/WindowMessages.h"
#include "shell/Colours.h"
#include "shell/Configur.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/MenuActions.h"
#include "shell/ToolBarArea.h"
#include "study/Audio.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/TestSupport.h"

namespace {

// Stands in for the main form's message window: it notes the type of each event it gets and does
// nothing else, so a shut-down message can be seen without the program shutting down.
class EventRecorder : public QObject {
 public:
  bool event(QEvent* event) override {
    types.push_back(event->type());
    return true;
  }
  std::vector<QEvent::Type> types;
};

// Gives each test a main form that counts as started but is not shown, with user folders of its
// own. The dialog writes to globals such as Opt and the screen reader mode, so the destructor puts
// them back for the next test.
class CustomiseTest : public ::testing::Test {
 protected:
  CustomiseTest() : main_(new TMdiForm(nullptr, false)) {
    EXPECT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    InitialConfigur();
    // The recorder is a member and the form is deleted in the destructor's body, so the recorder
    // outlives the form that points to it.
    main_->messageWindow = &messages_;
    // Set by hand, because no normal start runs here to set them.
    main_->FLayoutReady = main_->FStarted = true;
    // This title decides which file the dialog saves to; SavedDesktop reads the same one.
    main_->FDesktopTitle = QStringLiteral("Study");
    QDir().mkpath(UDPath + QStringLiteral("Desktops"));
  }
  ~CustomiseTest() override {
    // The form goes first, while the messages, the folders and the recorder still exist.
    delete main_;
    FinalMsgs();
    SetScreenReader(false);
    LegacyMdiApplication = false;
    // Restored after the form is gone, so changes made while it was being deleted are undone as
    // well.
    Opt = savedOpt_;
  }
  QCheckBox* Box(TCustomise& dialog, const char* name) { return dialog.Control<QCheckBox>(name); }
  // Sends the key straight to the widget and returns when it has been handled, so neither focus
  // nor a shown window is needed.
  static void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  }
  // Pages count from 1 and tabs from 0, so page 5 is tab index 4. Turning the tab leaves the old
  // page as a reader would, which applies it if it was changed; FormInit applies nothing.
  void GoTo(TCustomise& dialog, uint8_t page) { dialog.Pages()->setCurrentIndex(page - 1); }
  QStringList SavedDesktop() {
    return QString::fromUtf8(TestSupport::ReadAll(GetDeskTopPath(QStringLiteral("Study"))))
        .split(QStringLiteral("\r\n"));
  }
  // A posted event waits in the queue until events are processed, so that comes before the count.
  // The recorder keeps its types for the whole test: once true, the answer stays true.
  bool ShutDownPosted() {
    QApplication::processEvents();
    return std::count(messages_.types.begin(), messages_.types.end(),
                      Platform::MessageEventType(CM_ShutDownMsg)) > 0;
  }

  // Copied when the fixture is constructed, ahead of the form below, so it holds the options as
  // they were before the test.
  TOpt savedOpt_ = Opt;
  UserFolderFixture folders_;
  EventRecorder messages_;
  TMdiForm* main_;
};

TEST_F(CustomiseTest, TheMenuOpensItAndItsPagesArePictured) {
  EXPECT_FALSE(MenuCommandWaits(QStringLiteral("ToolsCustomise")));
  EXPECT_FALSE(MenuCommandWaits(QStringLiteral("PrintSetPrinterOptions")));
  TCustomise dialog(*main_);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Customise"));
  const QString folder = TestSupport::OutputDir(QStringLiteral("shell"));
  static const char* const kNames[] = {"Preferences", "ToolBar", "Printer", "Fonts", "Colours", "Editor"};
  // The names above must stand in the order of the page numbers, since both the picture's name and
  // the tab index are taken from page - 1.
  for (uint8_t page = TCustomise::pgPreferences; page <= TCustomise::pgEditor; ++page) {
    dialog.FormInit(page);
    EXPECT_EQ(dialog.Pages()->currentIndex(), page - 1);
    dialog.show();
    // Lets the pending show and layout events run, so the picture has the page in its final shape.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/Customise") + QLatin1String(kNames[page - 1]) +
                                   QStringLiteral(".png")));
  }
  EXPECT_EQ(dialog.Pages()->tabText(4), QStringLiteral("Colours"));
  EXPECT_FALSE(dialog.FChanged) << "opening and turning pages by FormInit applies nothing";
}

TEST_F(CustomiseTest, ColoursApplyOnOkToTheEightWindowClassesAndTravelWithTheDesktop) {
  SetDefaultColours();
  TCustomise dialog(*main_);
  dialog.FormInit(TCustomise::pgColours);
  const QColor chosen(200, 10, 20);
  // Takes the place of the modal colour dialog: the choice goes back through the reference, and
  // true means the reader confirmed it.
  dialog.chooseColour = [&chosen](QWidget*, QColor& colour) {
    colour = chosen;
    return true;
  };
  dialog.ColourObjectClick(2);
  dialog.CmdBackgroundClick();
  // Red is in the lowest byte, then green, then blue: 200 + 10 * 256 + 20 * 65536 = 1313480, or
  // 0x140AC8.
  const int32_t value = 200 | (10 << 8) | (20 << 16);
  EXPECT_EQ(dialog.FBackgroundColours[2], value);
  EXPECT_NE(Opt.backgroundColour[2], value) << "nothing applied before OK";
  // Copies the colour just chosen for class 2 to the other classes, still within the dialog; Opt
  // gets it on OK.
  dialog.CmdApplyToAllClick();
  dialog.CmdOKClick();
  int32_t text = 0, highlight = 0, background = 0;
  GetDefaultColours(text, highlight, background, 9);
  // Classes 0 to 7 take the chosen colour, while from index 8 on the default background has to
  // remain.
  for (int c = 0; c < kWindowClassCount; ++c)
    EXPECT_EQ(Opt.backgroundColour[c], c < 8 ? value : background) << c;
  // The text form begins with the highest byte, so it reads blue, green, red.
  EXPECT_EQ(ExportColour(value), QStringLiteral("20.10.200"));

  // The desktop was saved: loading it again brings the colours back.
  const QStringList saved = SavedDesktop();
  // Wipes the chosen colour from Opt, so that finding it again below proves it came from the saved
  // lines.
  SetDefaultColours();
  EXPECT_TRUE(EnvLoad(saved, false, QStringLiteral("Study.Usr")));
  EXPECT_EQ(Opt.backgroundColour[5], value);
  EXPECT_TRUE(folders_.errors.BoxTexts().isEmpty()) << folders_.errors.BoxTexts().join(u'|').toStdString();
}

TEST_F(CustomiseTest, ColourDefaultsAndExitDroppingTheCurrentPagesChanges) {
  SetDefaultColours();
  // A value that is no default, put into Opt directly, so that an unwanted write by the dialog
  // would show.
  Opt.textColour[3] = 0x112233;
  TCustomise dialog(*main_);
  dialog.FormInit(TCustomise::pgColours);
  dialog.ColourObjectClick(3);
  // Resets the dialog's own copy of class 3: text to black and highlight to green, which is 128 *
  // 256 = 32768 as a number.
  dialog.CmdDefaultsClick();
  EXPECT_EQ(dialog.FTextColours[3], 0);
  EXPECT_EQ(dialog.FHighlightColours[3], ImportColour(QStringLiteral("0.128.0")));
  dialog.chooseColour = [](QWidget*, QColor&) { return false; };
  // Cleared so that the check below sees the effect of the cancelled colour dialog alone, not of
  // the clicks before it.
  dialog.FChanged = false;
  dialog.CmdTextClick();
  EXPECT_FALSE(dialog.FChanged) << "a cancelled colour dialog changes nothing";
  dialog.CmdSetDefaultsForAllWindowsClick();
  // At this point the dialog's copy holds default colours for the classes, yet Opt must still have
  // the value set at the start.
  dialog.CmdExitClick();
  EXPECT_EQ(Opt.textColour[3], 0x112233) << "Exit drops the changes of the page it is on";
}

// The colour dialog opens on the colour the class shows; a reader who
// confirms it unchanged keeps that colour (black text stays black).
TEST_F(CustomiseTest, TheColourDialogOpensOnTheColourShown) {
  SetDefaultColours();
  TCustomise dialog(*main_);
  dialog.FormInit(TCustomise::pgColours);
  dialog.ColourObjectClick(1);
  QColor offered;
  // Notes the colour it was opened with and confirms it untouched.
  dialog.chooseColour = [&offered](QWidget*, QColor& colour) {
    offered = colour;
    return true;
  };
  // Pairs each button's handler with the array it changes, by pointers to members, so one loop can
  // check all three.
  const struct {
    void (TCustomise::*click)();
    std::array<int32_t, kWindowClassCount> TCustomise::*colours;
    QColor shown;
  } cases[] = {
      {&TCustomise::CmdTextClick, &TCustomise::FTextColours, Qt::black},
      {&TCustomise::CmdHighLightClick, &TCustomise::FHighlightColours, QColor(0, 128, 0)},
      {&TCustomise::CmdBackgroundClick, &TCustomise::FBackgroundColours, Qt::white},
  };
  for (const auto& c : cases) {
    // The number is turned into a QColor for the dialog and back again afterwards; the round trip
    // must give the same number, for instance 0 for black.
    const int32_t before = (dialog.*c.colours)[1];
    (dialog.*c.click)();
    EXPECT_EQ(offered, c.shown) << c.shown.name().toStdString();
    EXPECT_EQ((dialog.*c.colours)[1], before) << c.shown.name().toStdString();
  }
}

// Turning hints off hides the tool bar buttons' hints at once, not only
// after the next start; turning them on brings them back.
TEST_F(CustomiseTest, ShowHintsTakesEffectOnTheToolBarAtOnce) {
  // The form has not been through a normal start, so the tool bar gets its row and its default
  // buttons here; button 0 is examined below.
  main_->FToolBarRows = 1;
  main_->ToolBar()->SetButtonDefaults();
  SetButtons();
  ASSERT_TRUE(main_->FShowHints);
  // The same pointer is used after both dialogs, so OK has to change the hints on the existing
  // buttons and may not replace the buttons.
  const QToolButton* first = main_->ToolBar()->Button(0);
  ASSERT_FALSE(first->toolTip().isEmpty());
  // Each new dialog shows the form's present setting, so one click turns it over: on to off in the
  // first round, off to on in the second.
  for (const bool on : {false, true}) {
    TCustomise dialog(*main_);
    Box(dialog, "PreferencesShowHints")->click();
    dialog.CmdOKClick();
    EXPECT_EQ(main_->FShowHints, on);
    EXPECT_EQ(first->toolTip().isEmpty(), !on) << first->toolTip().toStdString();
  }
}

TEST_F(CustomiseTest, TheTwoCaptionBoxesAreNeverBothChecked) {
  // Both settings ask for something here, and the book names at style 3 win: their box is checked
  // and the captions box is not.
  main_->FStandardMenuCaptions = 2;
  main_->FShortBookNames = 3;
  TCustomise dialog(*main_);
  EXPECT_FALSE(Box(dialog, "PreferencesMenuCaptions")->isChecked());
  EXPECT_TRUE(Box(dialog, "PreferencesMenuBookNames")->isChecked());
  // Checked it stands for full book names (style 3), so it says so.
  EXPECT_EQ(Box(dialog, "PreferencesMenuBookNames")->text(), QStringLiteral("Full &book names in menus"));
  Box(dialog, "PreferencesMenuCaptions")->click();
  EXPECT_FALSE(Box(dialog, "PreferencesMenuBookNames")->isChecked());
  EXPECT_TRUE(dialog.FChanged);
  dialog.CmdOKClick();
  // The captions keep style 2, and unchecking the other box takes the book names from 3 back to 1;
  // both are saved as Y.
  EXPECT_EQ(main_->FStandardMenuCaptions, 2);
  EXPECT_EQ(main_->FShortBookNames, 1);
  EXPECT_TRUE(EnvSysSave().contains(QStringLiteral("ShortBookNames=Y")));
  EXPECT_TRUE(EnvSysSave().contains(QStringLiteral("StandardMenuCaptions=Y")));
}

// The audio-scan choice takes effect on OK: the audio Bible is looked for
// again (on the media only when the reader asked for that), and with the
// Audio menu off it is given up.
TEST_F(CustomiseTest, TheAudioScanChoiceIsAppliedOnOk) {
  // Kept so that the global setting can be put back at the end; the scan box has to be enabled for
  // this test, which runs with it off.
  const bool wine = IsWine();
  SetIsWine(false);
  const QString medium = folders_.Root() + QStringLiteral("Medium/");
  ASSERT_TRUE(QDir().mkpath(medium + QStringLiteral("Audio")));
  ASSERT_TRUE(TestSupport::WriteAll(medium + QStringLiteral("Audio/Bible.Ctl"), "control"));
  // Makes the test's folder the one medium to be searched, so the result doesn't depend on the
  // drives of the machine.
  SetAudioMediumRoots([medium] { return QStringList{medium}; });
  // The audio Bible is found just when the scan is on and the Audio menu is enabled; switching off
  // either one is enough to miss it.
  const struct {
    bool scan;
    bool audioMenu;
    bool found;
  } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scan " << c.scan << ", audio menu " << c.audioMenu);
    // Forgets what the case before found; otherwise the third case could still see the Bible of
    // the second.
    AudioBibleDisable();
    main_->MainMenu()->Item(QStringLiteral("mnuAudio"))->setEnabled(c.audioMenu);
    TCustomise dialog(*main_);
    QCheckBox* scan = Box(dialog, "PreferencesScanForAudioCD");
    ASSERT_TRUE(scan->isEnabled());
    // Set to the opposite first, so that the click ends on the wanted value and counts as a change
    // even if the box already had it. For scan false: checked by code, then unchecked by the
    // click.
    scan->setChecked(!c.scan);
    scan->click();
    ASSERT_TRUE(dialog.FChanged);
    dialog.CmdOKClick();
    EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForAudioCD")), BoolToStr(c.scan));
    EXPECT_EQ(IsAudioBiblePresent(), c.found);
    if (c.found) {
      EXPECT_EQ(GetAudioPath(), medium + QStringLiteral("Audio/"));
    }
  }
  AudioBibleDisable();
  SetAudioMediumRoots(nullptr);
  SetIsWine(wine);
}

TEST_F(CustomiseTest, ScreenReaderModeSetsItsDefaultsTilesOneWindowAndIsKeptInUserIni) {
  // These three start away from the mode's values, so each check below proves a change: book names
  // 1 to 3, automatic paste off to on, new window on to off.
  main_->FShortBookNames = 1;
  main_->FAutomaticPaste = false;
  main_->SetNewWindowFlg(true);
  TCustomise dialog(*main_);
  Box(dialog, "PreferencesScreenReader")->click();
  GoTo(dialog, TCustomise::pgToolBar);  // leaving the page applies it
  EXPECT_TRUE(ScreenReader());
  EXPECT_EQ(main_->FShortBookNames, 3);
  EXPECT_EQ(main_->FStandardMenuCaptions, 3);
  EXPECT_TRUE(main_->FAutomaticPaste);
  EXPECT_FALSE(main_->FOpenNewWindow);
  EXPECT_FALSE(main_->FFloatingWindowLookup);
  EXPECT_EQ(main_->FTilingMode, 6);
  EXPECT_EQ(main_->FVerseLabelStyle, 3) << "long captions label verses with full book names";
  // Reads the file afresh, so the check is on what was written and not on what the program holds
  // in memory.
  std::unique_ptr<TUserIni> ini = TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("test"));
  EXPECT_TRUE(ini->ReadBool(QStringLiteral("Install"), QStringLiteral("ScreenReader"), false));
  TMemIniFileFree(ini);

  // Every later application with the mode on tiles to a single window again.
  main_->FTilingMode = 8;
  GoTo(dialog, TCustomise::pgPreferences);
  // Any change will do here: an unchanged page is not applied when left. The mode is still on, so
  // applying the page brings tiling from 8 back to 6.
  Box(dialog, "PreferencesWordWrap")->click();
  GoTo(dialog, TCustomise::pgPrinter);
  EXPECT_EQ(main_->FTilingMode, 6);

  // The captions and label styles come back with the desktop.
  const QStringList saved = EnvSysSave();
  EXPECT_TRUE(saved.contains(QStringLiteral("StandardMenuCaptions=XrefLong")));
  // A desktop without these lines falls back to the defaults 1, 1 and 2, so the threes after the
  // next load can only come from the saved lines.
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Plain")}, false,
                      QStringLiteral("P.Usr")));
  EXPECT_EQ(main_->FStandardMenuCaptions, 1);
  EXPECT_EQ(main_->FVerseLabelStyle, 1);
  EXPECT_EQ(main_->FTitleReferenceStyle, 2);
  EXPECT_TRUE(EnvLoad(saved, false, QStringLiteral("Study.Usr")));
  EXPECT_EQ(main_->FStandardMenuCaptions, 3);
  EXPECT_EQ(main_->FVerseLabelStyle, 3);
  EXPECT_EQ(main_->FTitleReferenceStyle, 3);
}

TEST_F(CustomiseTest, TheToolBarPageTakesTheIconSizeAndBoxesWhenLeft) {
  // The page shows 22 as large icons, but applying that choice writes 32. The number therefore
  // tells whether the page was applied: it stays 22 after the first visit and is 32 after the
  // second.
  main_->FIconSize = 22;
  main_->FShowStatusLine = true;
  TCustomise dialog(*main_);
  dialog.FormInit(TCustomise::pgToolBar);
  EXPECT_TRUE(dialog.Control<QRadioButton>("ToolBarLargeIcons")->isChecked());
  GoTo(dialog, TCustomise::pgPrinter);
  EXPECT_EQ(main_->FIconSize, 22) << "an unchanged page is not applied";
  GoTo(dialog, TCustomise::pgToolBar);
  // One changed box applies the whole page, which is why the icon size moves as well though its
  // button was not touched.
  Box(dialog, "ToolBarShowStatusLine")->click();
  GoTo(dialog, TCustomise::pgFonts);
  EXPECT_EQ(main_->FIconSize, 32);
  EXPECT_FALSE(main_->FShowStatusLine);
  EXPECT_TRUE(EnvSysSave().contains(QStringLiteral("ShowStatusLine=F")));
}

TEST_F(CustomiseTest, PaperPresetsAndThePrinterChoice) {
  // Neither paper preset may change this value; it is looked for again after both have run.
  Opt.printerLineSpacing = 150;
  TCustomise dialog(*main_);
  dialog.FormInit(TCustomise::pgPrinter);
  const auto value = [&dialog](const char* name) { return dialog.Control<QSpinBox>(name)->value(); };
  dialog.CmdPOEnglishDefaultClick();
  EXPECT_EQ(value("PrinterLineSize"), 65);
  EXPECT_EQ(value("PrinterPageSize"), 59);
  EXPECT_EQ(value("PrinterTopMargin"), 6);
  EXPECT_EQ(value("PrinterLeftMargin"), 6);
  // Goes from the 59 lines of the English preset to 66; the line size is 65 after either.
  dialog.CmdPOMetricDefaultClick();
  EXPECT_EQ(value("PrinterPageSize"), 66);
  EXPECT_EQ(value("PrinterLineSpacing"), 150) << "the presets leave the spacing alone";
  EXPECT_TRUE(dialog.FChanged);
  dialog.CmdOKClick();
  EXPECT_EQ(Opt.printerPageSize, 66);
  EXPECT_EQ(Opt.printerLineSize, 65);
  EXPECT_TRUE(EnvSysSave().contains(QStringLiteral("PrinterPageSize=66")))
      << "the desktop keeps it when next saved";

  TCustomise printers(*main_);
  printers.FormInit(TCustomise::pgPrinter);
  auto* list = printers.Control<QListWidget>("PrinterList");
  // The PDF file printer closes the list, so there is a row even on a machine without printers.
  ASSERT_GE(list->count(), 1);
  EXPECT_EQ(list->item(list->count() - 1)->text(), PdfPrinterName());
  list->setCurrentRow(list->count() - 1);
  printers.CmdOKClick();
  EXPECT_EQ(Opt.printerIndex, kPdfPrinterIndex);

  // The system's printers, then the PDF file printer: its stored index
  // stays apart from theirs, and with no system printer it is the one.
  const QStringList two = {QStringLiteral("Office"), QStringLiteral("Laser")};
  // Each case gives the system's printers, the stored index (-1 for none) and the system's
  // default, then the expected index, list row and whether the list is enabled. Index and row
  // differ for the PDF file printer: with two printers it is in row 2, but its index is
  // kPdfPrinterIndex.
  const struct {
    QStringList printers;
    int stored;
    const char* systemDefault;
    int index;
    int row;
    bool enabled;
  } cases[] = {
      {{QStringLiteral("Only")}, -1, "", 0, 0, true},  // a single printer is the one unless another is stored
      {{QStringLiteral("Only")}, kPdfPrinterIndex, "", kPdfPrinterIndex, 1, true},
      {two, -1, "LASER", 1, 1, true},  // the system's default, by file-name comparison
      {two, 0, "Laser", 0, 0, true},   // a stored choice stands
      {two, kPdfPrinterIndex, "Laser", kPdfPrinterIndex, 2, true},
      {two, 2, "Elsewhere", -1, -1, true},  // a printer gone is not taken for the PDF file printer
      {two, -1, "Elsewhere", -1, -1, true},
      {{}, -1, "", kPdfPrinterIndex, 0, false},
      {{}, 3, "", kPdfPrinterIndex, 0, false},
  };
  for (const auto& c : cases) {
    const TPrinterChoice choice = ChoosePrinter(c.printers, c.stored, QLatin1String(c.systemDefault));
    const std::string what =
        std::to_string(c.printers.size()) + " printers, stored " + std::to_string(c.stored);
    EXPECT_EQ(choice.index, c.index) << what;
    EXPECT_EQ(choice.row, c.row) << what;
    EXPECT_EQ(choice.listEnabled, c.enabled) << what;
    // Row -1 means that nothing is selected, so there is no row to turn back into an index. The
    // others must go both ways: of two printers, row 1 gives 1 and row 2 gives kPdfPrinterIndex.
    if (c.row >= 0) {
      EXPECT_EQ(PrinterIndexOfRow(c.row, int(c.printers.size())), c.index) << what;
    }
  }
}

TEST_F(CustomiseTest, FontsActWhenChosenAndTheFloatingSizeNeverEndsBelowTheStandardSize) {
  // With a standard size of 10, the 8 chosen below for the floating windows is raised to 10, not
  // stored as 8.
  Opt.standardFontSize = 10;
  Opt.floatingWindowFontSize = 12;
  TCustomise dialog(*main_);
  dialog.FormInit(TCustomise::pgFonts);
  int asked = 0;
  // Takes the place of the font dialog: it counts the calls, changes the size alone and confirms.
  dialog.chooseFont = [&asked](QWidget*, uint32_t, uint8_t, QString&, int32_t& size, uint8_t&) {
    ++asked;
    size = 8;
    return true;
  };
  auto* select = dialog.Control<QPushButton>("CmdFontsSelect");
  EXPECT_FALSE(select->isEnabled()) << "until an item is clicked";
  auto* list = dialog.Control<QListWidget>("FontObjects");
  ASSERT_EQ(list->count(), 8);
  EXPECT_EQ(list->item(7)->text(), QStringLiteral("Floating Windows"));
  list->setCurrentRow(TCustomise::foFloating);
  // Selecting the row from code is no click, so the handler is called by hand.
  dialog.FontObjectClick();
  EXPECT_TRUE(select->isEnabled());
  // The choice goes into Opt and the saved desktop here, without OK; the button is then disabled
  // until an item is clicked again.
  select->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Opt.floatingWindowFontSize, 10);
  EXPECT_TRUE(Opt.standardFontChosen);
  EXPECT_FALSE(select->isEnabled());
  EXPECT_TRUE(SavedDesktop().contains(QStringLiteral("FloatingWindowFontSize=10"))) << "saved at once";
  GoTo(dialog, TCustomise::pgColours);
  EXPECT_EQ(asked, 1) << "leaving the Fonts page applies nothing";
}

TEST_F(CustomiseTest, TheEditorPageChoosesADictionaryAndKeepsTheVerseStyle) {
  ASSERT_TRUE(QDir().mkpath(SDPath + QStringLiteral("SpellSys")));
  for (const char* name : {"Greek.Dct", "English.Dct", "Medical.Dct"})
    ASSERT_TRUE(TestSupport::WriteAll(SDPath + QStringLiteral("SpellSys/") + QLatin1String(name), "word\n"));
  // The stored dictionary is not in the folder, so the page has to settle on one that is.
  IniRegistryWrite(QStringLiteral("SystemSpellingDictionaryFileName"), QStringLiteral("Gone.Dct"));
  TCustomise dialog(*main_);
  dialog.FormInit(TCustomise::pgEditor);
  auto* list = dialog.Control<QListWidget>("EditorSystemDictionary");
  ASSERT_EQ(list->count(), 2) << "the original-language lists are not offered";
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("English.Dct"));
  // The replacement counts as a change although nobody clicked; without that, OK would leave the
  // missing file's name stored.
  EXPECT_TRUE(dialog.FChanged);
  EXPECT_EQ(dialog.Control<QComboBox>("EditorUserDictionary")->currentText(), QStringLiteral("User.Dct"));
  // The dialog isn't shown, so isVisible would be false in any case; isVisibleTo asks whether the
  // box would appear along with it.
  EXPECT_FALSE(dialog.Control<QSpinBox>("EditorMaximumLines")->isVisibleTo(&dialog));
  // German is style 2 in the form and the line GermanVerseStyle=T in the desktop; a desktop
  // without that line loads as style 0, as checked below.
  dialog.Control<QRadioButton>("EditorVerseStyleGerman")->click();
  dialog.CmdOKClick();
  EXPECT_EQ(IniRegistryRead(QStringLiteral("SystemSpellingDictionaryFileName")),
            QStringLiteral("English.Dct"));
  EXPECT_EQ(IniRegistryRead(QStringLiteral("UserSpellingDictionaryFileName")), QStringLiteral("User.Dct"));
  EXPECT_EQ(main_->FVerseStyle, 2);
  const QStringList saved = EnvSysSave();
  EXPECT_TRUE(saved.contains(QStringLiteral("GermanVerseStyle=T")));
  EXPECT_TRUE(EnvLoad({QStringLiteral("RunNumber=1")}, false, QStringLiteral("P.Usr")));
  EXPECT_EQ(main_->FVerseStyle, 0);
  EXPECT_TRUE(EnvLoad(saved, false, QStringLiteral("Study.Usr")));
  EXPECT_EQ(main_->FVerseStyle, 2);
}

TEST_F(CustomiseTest, ListItemsChosenByKeyboardCountAsChosen) {
  ASSERT_TRUE(QDir().mkpath(SDPath + QStringLiteral("SpellSys")));
  for (const char* name : {"English.Dct", "Medical.Dct"})
    ASSERT_TRUE(TestSupport::WriteAll(SDPath + QStringLiteral("SpellSys/") + QLatin1String(name), "word\n"));
  // Both names are stored and the system dictionary exists, so the page opens unchanged and
  // FChanged can show the effect of the key alone.
  IniRegistryWrite(QStringLiteral("SystemSpellingDictionaryFileName"), QStringLiteral("English.Dct"));
  IniRegistryWrite(QStringLiteral("UserSpellingDictionaryFileName"), QStringLiteral("User.Dct"));
  TCustomise dialog(*main_);
  dialog.FormInit(TCustomise::pgFonts);
  auto* fonts = dialog.Control<QListWidget>("FontObjects");
  // No click handler is called here: moving the current row by key must enable the button by
  // itself.
  PressKey(fonts, Qt::Key_Down);
  EXPECT_TRUE(dialog.Control<QPushButton>("CmdFontsSelect")->isEnabled());

  GoTo(dialog, TCustomise::pgEditor);
  auto* dictionaries = dialog.Control<QListWidget>("EditorSystemDictionary");
  ASSERT_EQ(dictionaries->count(), 2);
  ASSERT_FALSE(dialog.FChanged);
  // Of the two rows this is the one not selected: 1 - 0 = 1 is reached with Down, 1 - 1 = 0 with
  // Up.
  const int other = 1 - dictionaries->currentRow();
  PressKey(dictionaries, other == 1 ? Qt::Key_Down : Qt::Key_Up);
  EXPECT_TRUE(dialog.FChanged);
  dialog.CmdOKClick();
  EXPECT_EQ(IniRegistryRead(QStringLiteral("SystemSpellingDictionaryFileName")),
            dictionaries->item(other)->text());
}

TEST_F(CustomiseTest, EachPageGivesEveryShownControlAnAccessKeyOfItsOwn) {
  TCustomise dialog(*main_);
  QTabWidget* pages = dialog.Pages();
  for (int page = 0; page < pages->count(); ++page) {
    // The keys are compared page by page, because controls on different pages are not shown
    // together and may share a letter.
    pages->setCurrentIndex(page);
    const QStringList clashes = TestSupport::ClashingAccessKeys(dialog);
    EXPECT_TRUE(clashes.isEmpty()) << pages->tabText(page).toStdString() << ": "
                                   << clashes.join(QLatin1Char('\n')).toStdString();
  }
}

// The few boxes of the Tool Bar page stay together at its top instead of
// spreading down the page.
TEST_F(CustomiseTest, TheToolBarBoxesStayTogether) {
  TCustomise dialog(*main_);
  // Positions are meaningful only after the layout has run, so the dialog is shown and its events
  // are processed before measuring.
  dialog.show();
  dialog.FormInit(TCustomise::pgToolBar);
  QApplication::processEvents();
  const QWidget* first = dialog.Control<QWidget>("ToolBarShowToolBar");
  const QWidget* last = dialog.Control<QWidget>("ToolBarShowTabs");
  // Allows four rows of one box height plus 12 pixels: with boxes 20 pixels high, the last may
  // start at most 128 below the first.
  EXPECT_LE(last->y() - first->y(), 4 * (first->height() + 12)) << "four boxes spread over the page";
}

TEST_F(CustomiseTest, ChangingTheWindowModelShutsTheProgramDownWhenTheDialogCloses) {
  {
    // The inner block destroys the dialog before the final checks, so they see the state after it
    // has closed.
    TCustomise dialog(*main_);
    Box(dialog, "PreferencesLegacyWindowsMdiApplicationModel")->click();
    // Leaving the page applies the new model and notes that a restart is needed, but the shut-down
    // waits while the dialog is open.
    GoTo(dialog, TCustomise::pgEditor);
    EXPECT_TRUE(dialog.FRestartRequired);
    EXPECT_FALSE(ShutDownPosted());
    // Exit drops the changes of the Editor page it is on; the window model was applied on leaving
    // Preferences, so it stands.
    dialog.CmdExitClick();
  }
  EXPECT_TRUE(ShutDownPosted()) << "Exit after leaving the page";
  EXPECT_TRUE(LegacyMdiApplication);
  // The choice must be in the file by now, since the program is about to close and the next start
  // has to find it there.
  std::unique_ptr<TUserIni> ini = TMemIniFileCreate(UserConfigurationFileName(), QStringLiteral("test"));
  EXPECT_TRUE(ini->ReadBool(QStringLiteral("Configure"), QStringLiteral("LegacyMdiApplication"), false));
  TMemIniFileFree(ini);
}

}  // namespace
