/*
 * Runs the settings dialog of the main window, six tab pages over the main form's fields and the
 * shared options in Opt. The constructor first builds the controls of each page by name, then
 * FormCreate fills them with captions and current values. A change by the user sets FChanged, and
 * leaving a page or pressing OK applies the page named by FCurrentPage, while a chosen font takes
 * effect at once. building_ silences this bookkeeping while code itself sets controls. Colours are
 * edited in working copies and reach Opt when their page is applied. The routines at the top, for
 * reference styles, the printer choice and screen-reader defaults, work without the dialog.
 */
#include "shell/Custom.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "display/Jaws.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/PrntRTFGui.h"
#include "display/Tiling.h"
#include "editor/BasicEdGui.h"
#include "editor/Spell.h"
#include "modules/BibleCtl.h"
#include "shell/Colours.h"
#include "shell/Configur.h"
#include "shell/Desktop.h"
#include "shell/FServer.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/MenuActions.h"
#include "shell/Resource.h"
#include "shell/ToolBarArea.h"
#include "shell/WindowCommands.h"
#include "study/Audio.h"

namespace {

// Text-window kinds of MdiRefresh: bit 0 cross references, 1 search,
// 2 Bible, 3 notes.
constexpr uint8_t kNotesWindows = 8;
// The masks are sums of the bits above: 7 is 1 + 2 + 4, everything but notes, and 15 adds the 8 of
// the notes windows.
constexpr uint8_t kVerseWindows = 7;
constexpr uint8_t kAllTextWindows = 15;

// Help topics by page.
constexpr uint8_t kPageHelp[] = {104, 108, 107, 97, 94, 106};

// The spelling word lists of a folder (Greek, Hebrew and Latin lists are for
// the original languages and not offered for English checking).
QStringList WordLists(const QString& folder) {
  QStringList names;
  // Sorted by name without regard to case, which decides the fallback: FormInitEditor takes the
  // first entry when no stored name fits. A folder that does not exist gives an empty list. The
  // lists for the original languages are taken out by FormInitEditor, and for the system list
  // alone.
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (IsSpellingDictionaryFileName(name)) names << name;
  return names;
}

template <typename Visit>
void ForEachWindow(Visit visit) {
  // The walk starts with cursor 0 and goes on until GetChild answers false. The visitor is taken
  // by value, so anything it is to change outside itself must be captured by reference.
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) visit(*window);
}

// The object name is the key by which Control and Captions find the box later. The range also
// limits values set by code: a box of 50 to 200 given 0 holds 50.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QLatin1String(name));
  spin->setRange(low, high);
  return spin;
}

// The text stays empty until Captions fills it in. The buddy is the control that receives the
// focus when the label's shortcut key is pressed.
TStaticText* Label(QWidget* parent, const char* name, QWidget* buddy = nullptr) {
  auto* label = new TStaticText(QString(), parent);
  label->setObjectName(QLatin1String(name));
  if (buddy != nullptr) label->setBuddy(buddy);
  return label;
}

// Captions from the message `id`, line 1 read and not used, the following
// lines in the order of the named controls.
void Captions(QWidget* form, int id, std::initializer_list<const char*> names) {
  // reads: FormCustomUserPreferences FormCustomToolBar FormCustomPrinterOptions FormCustomFonts
  // FormCustomEditor
  (void)GetMessage(id);
  // Each name uses up one message line, so the list must follow the order of the message exactly.
  // A name left out or added in the middle would shift all captions after it.
  for (const char* name : names) {
    const QString text = GetMessage(0);
    SetCaptionForControl(form->findChild<QWidget*>(QLatin1String(name)), text);
  }
  ClearExcessMessageLines();
}

}  // namespace

// ---- Shared routines --------------------------------------------------------------------

void SetReferenceStyles(TMdiLink& main, int standardMenuCaptions) {
  // Caption style 3 gives verse labels 3 and titles 3; any other value gives 1 and 2. A main form
  // with captions 2, for example, ends with verse label style 1 and title style 2.
  const bool longCaptions = standardMenuCaptions == 3;
  main.FVerseLabelStyle = longCaptions ? 3 : 1;
  main.FTitleReferenceStyle = longCaptions ? 3 : 2;
}

void SetReferenceStyles(TMdiForm& main) {
  // Reads the caption style from the form itself, so FStandardMenuCaptions must already hold its
  // new value when this is called, as it does in ApplyPreferences.
  SetReferenceStyles(main, main.FStandardMenuCaptions);
}

// Turns the stored printer number into one that fits the printers present now. With printers A and
// B and a stored 5, the number is rejected, and a default printer B gives index 1 and row 1. If
// the default matches neither, index and row stay -1 and nothing is chosen.
TPrinterChoice ChoosePrinter(const QStringList& systemPrinters, int storedIndex,
                             const QString& defaultPrinter) {
  const int count = int(systemPrinters.size());
  TPrinterChoice choice;
  // The PDF printer is no position in the system list, so its number is accepted by a test of its
  // own; other numbers must lie from 0 to count - 1.
  choice.index =
      storedIndex == kPdfPrinterIndex || (storedIndex >= 0 && storedIndex < count) ? storedIndex : -1;
  if (choice.index == -1 && !defaultPrinter.isEmpty()) {
    for (int i = 0; i < count; ++i) {
      if (CompareFileName(systemPrinters[i], defaultPrinter) == 0) {
        choice.index = i;
        break;
      }
    }
  }
  // Comes after the search for the default printer: a single printer is taken even when the
  // default is empty or has another name.
  if (count == 1 && choice.index == -1) choice.index = 0;
  // Without system printers PDF is all that is left, whatever was stored, and the list is disabled
  // because there is nothing to choose between.
  if (count == 0) {
    choice.index = kPdfPrinterIndex;
    choice.listEnabled = false;
  }
  // The PDF entry stands after the system printers, so its row equals their number: with two
  // printers it is row 2.
  choice.row = choice.index == kPdfPrinterIndex ? count : choice.index;
  return choice;
}

// The way back from ChoosePrinter's row to the stored number. With two system printers, rows 0 and
// 1 stand for themselves, row 2 is PDF, and -1 or 3 gives -1 for no printer.
int PrinterIndexOfRow(int row, int systemPrinters) {
  if (row == systemPrinters) return kPdfPrinterIndex;
  return row >= 0 && row < systemPrinters ? row : -1;
}

QString GetDefaultPrinter() {
  return QPrinterInfo::defaultPrinterName();
}

// Sets the dependent options to what suits the given mode. Most are simply the opposite of `on`;
// book names become 3 in both cases, and menu captions become 3 with the reader and 1 without. It
// changes fields and menu marks but redraws nothing, which is left to the caller.
void SetDefaultsForScreenReader(TMdiForm& main, bool on) {
  main.FAutomaticPaste = !on;
  // The check marks in the menu have to follow the two lookup fields set below, or menu and
  // behaviour would disagree. An item that the menu does not have is passed over.
  for (const char* item : {"OptionsFloatingWindowLookup", "OptionsFloatingWindowWordLookup"}) {
    if (QAction* action = main.MainMenu()->Item(QLatin1String(item))) action->setChecked(!on);
  }
  main.FFloatingWindowLookup = !on;
  main.FFloatingWordLookup = !on;
  main.FShortBookNames = 3;
  main.FStandardMenuCaptions = on ? 3 : 1;
  main.SetNewWindowFlg(!on);
}

// ---- The dialog ---------------------------------------------------------------------------

QStringList TCustomise::PrinterNames() {
  return QPrinterInfo::availablePrinterNames();
}

TCustomise::TCustomise(TMdiForm& main, QWidget* parent) : TForm(parent), main_(main) {
  setObjectName(QStringLiteral("Customise"));
  // The font and colour dialogs are called through these two members, so a caller can put another
  // function in their place without touching the code that uses the answers.
  chooseFont = [](QWidget* form, uint32_t options, uint8_t device, QString& name, int32_t& size,
                  uint8_t& style) { return DialogueFont(form, options, device, name, size, style); };
  chooseColour = [](QWidget* form, QColor& colour) { return DialogueColour(form, colour); };
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(pages_);
  // The order of these calls fixes the page numbers: tab index plus 1 is the number kept in
  // FCurrentPage, passed to ApplyPage and used to pick the help topic. A page moved here must be
  // moved in those places and in the caption message too.
  BuildPreferences();
  BuildToolBar();
  BuildPrinter();
  BuildFonts();
  BuildColours();
  BuildEditor();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = DialogButton(this, "CmdOK", QStringLiteral("OK*"));
  QPushButton* exitButton = DialogButton(this, "CmdExit", QStringLiteral("Exit*"));
  QPushButton* help = DialogButton(this, "CmdHelp", QStringLiteral("Help*"));
  for (QPushButton* b : {ok, exitButton, help}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(exitButton, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(help, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
  // Needs all the pages built, since it looks the controls up by name. The tab signal is connected
  // after it, so adding and selecting the first page does not run PageControlChange.
  FormCreate();
  connect(pages_, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
}

// The page must already have its layout, because the box is added to it here without a test.
QCheckBox* TCustomise::AddBox(QWidget* page, const char* name) {
  auto* box = new QCheckBox(page);
  box->setObjectName(QLatin1String(name));
  page->layout()->addWidget(box);
  WatchChanges(box);
  return box;
}

void TCustomise::WatchChanges(QWidget* control) {
  // building_ is looked at when the signal arrives, not when it is connected. The same connection
  // is therefore silent while a page is being filled and active once the user works with it.
  const auto changed = [this] {
    if (!building_) FChanged = true;
  };
  // Check boxes and radio buttons both come in through QAbstractButton. A combo box is watched
  // through its edit text, so it has to be editable to report anything.
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    connect(button, &QAbstractButton::toggled, this, changed);
  else if (auto* spin = qobject_cast<QSpinBox*>(control))
    connect(spin, &QSpinBox::valueChanged, this, changed);
  else if (auto* combo = qobject_cast<QComboBox*>(control))
    connect(combo, &QComboBox::editTextChanged, this, changed);
  else if (auto* list = qobject_cast<QListWidget*>(control))
    // A choice made with the arrow keys is as much a choice as a click.
    connect(list, &QListWidget::itemSelectionChanged, this, changed);
}

void TCustomise::BuildPreferences() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("PreferencesTab"));
  new QVBoxLayout(page);
  menuCaptions_ = AddBox(page, "PreferencesMenuCaptions");
  menuBookNames_ = AddBox(page, "PreferencesMenuBookNames");
  for (const char* name :
       {"PreferencesScreenReader", "PreferencesMultiLineTabs", "PreferencesWordWrap",
        "PreferencesAutomaticPasteIntoWordProcessor", "PreferencesSockets", "PreferencesScanForQelCD",
        "PreferencesScanForAudioCD", "PreferencesShowHints", "PreferencesReverseHebrewText",
        "PreferencesDoubleClick", "PreferencesUseUSSpellings", "PreferencesLegacyWindowsMdiApplicationModel"})
    (void)AddBox(page, name);
  // The signal is clicked, not toggled: clicked comes from the user and not from setChecked. Code
  // that sets one of these boxes must call MenuCaptionBoxClicked itself where the other box is to
  // be cleared.
  connect(menuCaptions_, &QCheckBox::clicked, this, [this] { MenuCaptionBoxClicked(menuBookNames_); });
  connect(menuBookNames_, &QCheckBox::clicked, this, [this] { MenuCaptionBoxClicked(menuCaptions_); });
  pages_->addTab(page, QString());
}

void TCustomise::BuildToolBar() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("ToolBarTab"));
  new QVBoxLayout(page);
  for (const char* name : {"ToolBarShowToolBar", "ToolBarShowWindowToolBar", "ToolBarIconToolBar",
                           "ToolBarSelectDefaultToolBar", "ToolBarShowStatusLine", "ToolBarShowTabs"})
    (void)AddBox(page, name);
  auto* sizes = new QGroupBox(page);
  sizes->setObjectName(QStringLiteral("ToolBarIconSize"));
  auto* sizesLayout = new QVBoxLayout(sizes);
  // Radio buttons with the same parent exclude each other, so the group box as parent is what
  // keeps a single size checked.
  for (const char* name : {"ToolBarSmallIcons", "ToolBarMediumIcons", "ToolBarLargeIcons"}) {
    auto* radio = new QRadioButton(sizes);
    radio->setObjectName(QLatin1String(name));
    sizesLayout->addWidget(radio);
    WatchChanges(radio);
  }
  page->layout()->addWidget(sizes);
  // The boxes stay together at the top; the room left goes below them.
  static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
  // The icon tool bar is the only style here: its choices are kept but not
  // offered.
  for (const char* name : {"ToolBarIconToolBar", "ToolBarSelectDefaultToolBar", "ToolBarIconSize"})
    Control<QWidget>(name)->setVisible(false);
  pages_->addTab(page, QString());
}

void TCustomise::BuildPrinter() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("PrinterTab"));
  auto* layout = new QGridLayout(page);
  static const char* const kSpins[] = {"PrinterLineSize", "PrinterPageSize", "PrinterLeftMargin",
                                       "PrinterTopMargin", "PrinterLineSpacing"};
  static const char* const kSpinLabels[] = {"PrinterLineSizeLab", "PrinterPageSizeLab",
                                            "PrinterLeftMarginLab", "PrinterTopMarginLab",
                                            "PrinterLineSpacingLab"};
  static const int kHighest[] = {100, 100, 100, 500, 200};
  // The position in printerSpins_ has a fixed meaning that the fill, apply and default routines
  // rely on: 0 line size, 1 page size, 2 left margin, 3 top margin, 4 line spacing. Line spacing
  // alone has a lower limit above zero, 50.
  for (int i = 0; i < 5; ++i) {
    printerSpins_[i] = Spin(page, kSpins[i], i == 4 ? 50 : 0, kHighest[i]);
    layout->addWidget(Label(page, kSpinLabels[i], printerSpins_[i]), i, 0);
    layout->addWidget(printerSpins_[i], i, 1);
    WatchChanges(printerSpins_[i]);
  }
  printerSpins_[4]->setValue(100);
  printers_ = new QListWidget(page);
  printers_->setObjectName(QStringLiteral("PrinterList"));
  WatchChanges(printers_);
  layout->addWidget(Label(page, "PrinterListLab", printers_), 0, 2);
  layout->addWidget(printers_, 1, 2, 4, 1);
  auto* english = DialogButton(page, "CmdPOEnglishDefault", QString());
  auto* metric = DialogButton(page, "CmdPOMetricDefault", QString());
  layout->addWidget(english, 5, 0);
  layout->addWidget(metric, 5, 1);
  layout->addWidget(Label(page, "PrinterUnitsLab"), 6, 0, 1, 2);
  auto* colour = new QCheckBox(page);
  colour->setObjectName(QStringLiteral("PrinterPrintInColour"));
  WatchChanges(colour);
  layout->addWidget(colour, 5, 2);
  layout->setRowStretch(7, 1);
  connect(english, &QPushButton::clicked, this, [this] { CmdPOEnglishDefaultClick(); });
  connect(metric, &QPushButton::clicked, this, [this] { CmdPOMetricDefaultClick(); });
  pages_->addTab(page, QString());
}

void TCustomise::BuildFonts() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("FontsTab"));
  auto* layout = new QVBoxLayout(page);
  fontObjects_ = new QListWidget(page);
  fontObjects_->setObjectName(QStringLiteral("FontObjects"));
  layout->addWidget(Label(page, "FontObjectsLab", fontObjects_));
  layout->addWidget(fontObjects_);
  // The character-set choice belongs to older systems: made, never shown.
  auto* charSet = new QComboBox(page);
  charSet->setObjectName(QStringLiteral("FontCharSet"));
  auto* charSetLabel = Label(page, "FontCharSetLab", charSet);
  auto* charSetButton = DialogButton(page, "CmdFontCharSet", QString());
  for (QWidget* w : std::initializer_list<QWidget*>{charSetLabel, charSet, charSetButton}) {
    w->setVisible(false);
    w->setEnabled(false);
  }
  auto* row = new QHBoxLayout;
  selectFont_ = DialogButton(page, "CmdFontsSelect", QString());
  auto* defaults = DialogButton(page, "CmdDefaultFonts", QString());
  row->addWidget(selectFont_);
  row->addWidget(defaults);
  layout->addLayout(row);
  // Selecting with the arrow keys counts as choosing, so that Select Font can
  // be reached without a mouse; clearing the selection enables nothing.
  connect(fontObjects_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!fontObjects_->selectedItems().isEmpty()) FontObjectClick();
  });
  connect(selectFont_, &QPushButton::clicked, this, [this] { CmdFontsSelectClick(); });
  connect(defaults, &QPushButton::clicked, this, [this] { CmdDefaultFontsClick(); });
  pages_->addTab(page, QString());
}

void TCustomise::BuildColours() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("ColoursTab"));
  auto* layout = new QGridLayout(page);
  colourClasses_ = new QListWidget(page);
  colourClasses_->setObjectName(QStringLiteral("ColourObjects"));
  layout->addWidget(Label(page, "ColourObjectsLab", colourClasses_), 0, 0);
  layout->addWidget(colourClasses_, 1, 0, 6, 1);
  sampleText_ = Label(page, "TX_Sample");
  sampleHighlight_ = Label(page, "TX_SampleHighlight");
  for (TStaticText* sample : {sampleText_, sampleHighlight_}) sample->setMinimumWidth(220);
  layout->addWidget(sampleText_, 1, 1, 1, 2);
  layout->addWidget(sampleHighlight_, 2, 1, 1, 2);
  static const char* const kButtons[] = {"CmdText",     "CmdHighLight",  "CmdBackground",
                                         "CmdDefaults", "CmdApplyToAll", "CmdSetDefaultsForAllWindows"};
  // Runs parallel to kButtons: entry i is the action of button i, so both lists must be changed
  // together.
  const std::function<void()> actions[] = {
      [this] { CmdTextClick(); },       [this] { CmdHighLightClick(); },
      [this] { CmdBackgroundClick(); }, [this] { CmdDefaultsClick(); },
      [this] { CmdApplyToAllClick(); }, [this] { CmdSetDefaultsForAllWindowsClick(); }};
  for (int i = 0; i < 6; ++i) {
    QPushButton* button = DialogButton(page, kButtons[i], QString());
    // Fills two columns from row 3 on: button 0 goes to row 3, column 1, and button 3 to row 3 + 1
    // = 4, column 1 + 1 = 2.
    layout->addWidget(button, 3 + i / 2, 1 + i % 2);
    connect(button, &QPushButton::clicked, this, actions[i]);
  }
  // The room left goes to the list's last row, so that its label stays on it.
  layout->setRowStretch(6, 1);
  // The row is -1 when the list has no current entry; the class chosen last then stays in force.
  connect(colourClasses_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) ColourObjectClick(row);
  });
  pages_->addTab(page, QString());
}

void TCustomise::BuildEditor() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("EditorTab"));
  auto* layout = new QGridLayout(page);
  auto* smart = new QCheckBox(page);
  smart->setObjectName(QStringLiteral("PreferencesSmartMouseMove"));
  layout->addWidget(smart, 0, 0, 1, 2);
  auto* styles = new QGroupBox(page);
  styles->setObjectName(QStringLiteral("EditorVerseStyle"));
  auto* stylesLayout = new QVBoxLayout(styles);
  for (const char* name : {"EditorVerseStyleEnglish", "EditorVerseStyleFrench", "EditorVerseStyleGerman"}) {
    auto* radio = new QRadioButton(styles);
    radio->setObjectName(QLatin1String(name));
    stylesLayout->addWidget(radio);
    WatchChanges(radio);
  }
  layout->addWidget(styles, 1, 0, 1, 2);
  auto* wrap = new QCheckBox(page);
  wrap->setObjectName(QStringLiteral("PreferencesWrapEditorText"));
  auto* grammar = new QCheckBox(page);
  grammar->setObjectName(QStringLiteral("PreferencesEnglishGrammarCheck"));
  layout->addWidget(wrap, 2, 0, 1, 2);
  layout->addWidget(grammar, 3, 0, 1, 2);
  QSpinBox* tabSize = Spin(page, "EditorTabSize", 1, 100);
  QSpinBox* maximumLines = Spin(page, "EditorMaximumLines", 50, 2000);
  maximumLines->setSingleStep(50);
  layout->addWidget(Label(page, "EditorTabSizeLab", tabSize), 4, 0);
  layout->addWidget(tabSize, 4, 1);
  TStaticText* maximumLabel = Label(page, "EditorMaximumLinesLab", maximumLines);
  layout->addWidget(maximumLabel, 5, 0);
  layout->addWidget(maximumLines, 5, 1);
  systemDictionaries_ = new QListWidget(page);
  systemDictionaries_->setObjectName(QStringLiteral("EditorSystemDictionary"));
  userDictionary_ = new QComboBox(page);
  userDictionary_->setObjectName(QStringLiteral("EditorUserDictionary"));
  userDictionary_->setEditable(true);
  layout->addWidget(Label(page, "EditorSystemDictionaryLab", systemDictionaries_), 0, 2);
  layout->addWidget(systemDictionaries_, 1, 2, 3, 1);
  layout->addWidget(Label(page, "EditorUserDictionaryLab", userDictionary_), 4, 2);
  layout->addWidget(userDictionary_, 5, 2);
  // The three radio buttons were connected in their own loop above; this connects the rest of the
  // page. A control missing from both would be filled in but would not mark the page as changed.
  for (QWidget* w : std::initializer_list<QWidget*>{smart, wrap, grammar, tabSize, maximumLines,
                                                    systemDictionaries_, userDictionary_})
    WatchChanges(w);
  pages_->addTab(page, QString());
}

// Fills the pages in a set order. Everything up to the reset of building_ counts as program work,
// and FChanged is then cleared. FormInitEditor comes after that reset, so it raises building_
// itself where needed, and a mark it leaves in FChanged is still there when the dialog opens.
void TCustomise::FormCreate() {
  building_ = true;
  FormInit(pgPreferences);
  setWindowTitle(GetMessage(kFormCustom));
  for (int i = 0; i < pages_->count(); ++i) SetCaptionForTabSheet(pages_->widget(i), GetMessage(0));
  ClearExcessMessageLines();
  FormInitPreferences();
  FormInitToolBar();
  FormInitPrinter();
  FormInitColours();
  FormInitFonts();
  building_ = false;
  FChanged = false;
  FormInitEditor();
  SetFormDefaults(this);
  // Comes after SetFormDefaults so that the samples' own large font is the last one set.
  TX_Sample();
}

void TCustomise::FormInit(uint8_t page) {
  const uint8_t current = std::clamp<uint8_t>(page, pgPreferences, pgEditor);
  // The earlier value is put back instead of false, because FormCreate calls this while it is
  // still building. With building_ true, PageControlChange returns at once and applies nothing.
  const bool was = building_;
  building_ = true;
  pages_->setCurrentIndex(current - 1);
  building_ = was;
  // Set by hand, since the tab handler that normally keeps these two in step has been held back.
  lastPage_ = current - 1;
  FCurrentPage = current;
}

// ---- Preferences ------------------------------------------------------------------------

void TCustomise::FormInitPreferences() {
  Captions(this, kFormCustomUserPreferences,
           {"PreferencesMenuCaptions", "PreferencesMenuBookNames", "PreferencesScreenReader",
            "PreferencesMultiLineTabs", "PreferencesWordWrap", "PreferencesAutomaticPasteIntoWordProcessor",
            "PreferencesSockets", "PreferencesScanForQelCD", "PreferencesScanForAudioCD",
            "PreferencesShowHints", "PreferencesReverseHebrewText", "PreferencesDoubleClick",
            "PreferencesUseUSSpellings", "PreferencesLegacyWindowsMdiApplicationModel"});
  // Setting a box counts as a click: of two checked boxes the second stays.
  menuCaptions_->setChecked(main_.FStandardMenuCaptions == 2);
  // setChecked sends no clicked signal, so the exclusion is carried out by hand. With stored
  // captions 2 and book names 3, the captions box is checked first and then cleared again when the
  // book names box is set.
  if (menuCaptions_->isChecked()) MenuCaptionBoxClicked(menuBookNames_);
  menuBookNames_->setChecked(main_.FShortBookNames == 3);
  if (menuBookNames_->isChecked()) MenuCaptionBoxClicked(menuCaptions_);
  // Remembers what the user was shown. ApplyPreferences compares the boxes with these two and
  // leaves the stored styles alone when they agree.
  shownCaptions_ = menuCaptions_->isChecked();
  shownBookNames_ = menuBookNames_->isChecked();
  const auto set = [this](const char* name, bool on) { Control<QCheckBox>(name)->setChecked(on); };
  // The mode at the time the dialog opened. ApplyPreferences compares with it but does not renew
  // it, so it keeps its meaning over several visits to the page.
  FInitialScreenReader = ScreenReader();
  set("PreferencesScreenReader", FInitialScreenReader);
  set("PreferencesMultiLineTabs", main_.FMultiLineTabs);
  set("PreferencesWordWrap", main_.FWordWrap);
  set("PreferencesAutomaticPasteIntoWordProcessor", main_.FAutomaticPaste);
  set("PreferencesSockets", main_.FSockets);
  Control<QCheckBox>("PreferencesSockets")->setVisible(Userlevel(1));
  set("PreferencesScanForQelCD", StrToBool(IniRegistryRead(QStringLiteral("ScanForQelCD"))));
  set("PreferencesScanForAudioCD", StrToBool(IniRegistryRead(QStringLiteral("ScanForAudioCD"))));
  set("PreferencesShowHints", main_.FShowHints);
  set("PreferencesReverseHebrewText", main_.FReverseHebrewText);
  Control<QCheckBox>("PreferencesReverseHebrewText")->setVisible(IsWinXP());
  Control<QCheckBox>("PreferencesReverseHebrewText")->setEnabled(IsWinXP());
  set("PreferencesDoubleClick", main_.FDoubleClickHyperlinks);
  set("PreferencesUseUSSpellings", Opt.useUSSpellings);
  // With an empty replacement list there is nothing to convert spellings with, so the box cannot
  // be changed; its value is still shown and read back.
  Control<QCheckBox>("PreferencesUseUSSpellings")->setEnabled(!main_.FSpellingReplaceList.find.isEmpty());
  set("PreferencesLegacyWindowsMdiApplicationModel", LegacyMdiApplication);
  main_.FPowerUser = true;
}

// Clears the other box whether this one was checked or unchecked, so both can be off but not both
// on. FInClick makes a nested call return before it can clear the box that started it.
void TCustomise::MenuCaptionBoxClicked(QCheckBox* other) {
  if (!building_) FChanged = true;
  if (FInClick) return;
  FInClick = true;
  other->setChecked(false);
  FInClick = false;
}

// Takes the page over in steps that build on each other: the main form's fields first, then the
// open windows that copy them, then the redraw. redraw and kinds collect on the way whether text
// must be laid out again and in which windows.
void TCustomise::ApplyPreferences() {
  const auto box = [this](const char* name) { return Control<QCheckBox>(name)->isChecked(); };
  main_.FSockets = box("PreferencesSockets");
  if (main_.FSockets) (void)OpenServerTransportLayer();
  // The tool bar's buttons take their hints anew, so that a change shows at
  // once and not only after the next start.
  const bool hintsChanged = box("PreferencesShowHints") != main_.FShowHints;
  main_.FShowHints = box("PreferencesShowHints");
  bool redraw = false;
  if (box("PreferencesReverseHebrewText") != main_.FReverseHebrewText) {
    main_.FReverseHebrewText = box("PreferencesReverseHebrewText");
    SetReverseHebrewText(main_.FReverseHebrewText);
    redraw = true;
  }
  uint8_t kinds = kNotesWindows;
  if (box("PreferencesUseUSSpellings") != Opt.useUSSpellings) {
    Opt.useUSSpellings = box("PreferencesUseUSSpellings");
    redraw = true;
    // Spelling changes the text of any window, so the mask grows from notes alone to all four
    // kinds.
    kinds = kAllTextWindows;
  }
  main_.FAutomaticPaste = box("PreferencesAutomaticPasteIntoWordProcessor");
  const bool screenReader = box("PreferencesScreenReader");
  // Compares with the mode in force now, not the one at opening, so these steps run once for each
  // real switch even if the page is applied again.
  if (screenReader != ScreenReader()) {
    SetScreenReader(screenReader);
    SetDefaultsForScreenReader(main_, screenReader);
    // Brings the two boxes into line with the new mode, and the comparison further down then sees
    // them as changed. If both were shown off and the reader is switched on, book names is now
    // checked, which leads to book names 3 and captions 3.
    menuBookNames_->setChecked(screenReader);
    menuCaptions_->setChecked(false);
    main_.SetNewWindowFlg(!screenReader);
    main_.FAutomaticPaste = true;
    // The Quick Study panel gives way to the screen reader's single window.
    if (main_.Resources() != nullptr && main_.Resources()->IsResourceFormVisible() == screenReader)
      main_.Resources()->ResourcesTurnOnOff();
    SetBlinkingCursorRate();
    SaveUserConfiguration();
    redraw = true;
    // Adds to the mask instead of replacing it: 8 for notes becomes 8 + 7 = 15, and a 15 set
    // earlier stays 15.
    kinds |= kVerseWindows;
  }
  if (box("PreferencesMultiLineTabs") != main_.FMultiLineTabs) {
    main_.FMultiLineTabs = box("PreferencesMultiLineTabs");
    redraw = true;
    kinds = kAllTextWindows;
  }
  // This comparison is with the mode at opening. Switching the reader on and back off within one
  // dialog therefore skips this block the second time, though the block above has run for both
  // switches.
  if (screenReader != FInitialScreenReader) {
    main_.SaveCurrentDesktop();
    SetButtons();
    MdiRefresh(kAllTextWindows);
  }
  // Depends on the mode alone, so the window mode is set again whenever the page is applied with
  // the reader on.
  if (screenReader) {
    SetWindowMode(main_, 6);
    TileWindow();
  }
  // Boxes left as they were shown keep the styles as they are: a desktop's
  // own pair need not be one the two boxes can show.
  if (menuCaptions_->isChecked() != shownCaptions_ || menuBookNames_->isChecked() != shownBookNames_) {
    // The two boxes give a pair of numbers. Book names checked gives 3 and 3; captions checked
    // gives book names 1 and captions 2; neither gives 1 and 1, or 1 and 3 with the screen reader
    // on.
    const int bookNames = menuBookNames_->isChecked() ? 3 : 1;
    const int captions = menuCaptions_->isChecked() ? 2 : (screenReader ? 3 : bookNames);
    if (bookNames != main_.FShortBookNames || captions != main_.FStandardMenuCaptions) redraw = true;
    main_.FShortBookNames = bookNames;
    main_.FStandardMenuCaptions = captions;
    SetReferenceStyles(main_);
  }
  // Renewed after applying, so that coming back to this page later is compared with the boxes as
  // they stand now.
  shownCaptions_ = menuCaptions_->isChecked();
  shownBookNames_ = menuBookNames_->isChecked();
  // Notes windows lay their text out anew with the new word wrap.
  if (box("PreferencesWordWrap") != main_.FWordWrap) redraw = true;
  main_.FWordWrap = box("PreferencesWordWrap");
  QCheckBox* audio = Control<QCheckBox>("PreferencesScanForAudioCD");
  // A disabled box says nothing about the user's wish, so the stored setting is left as it is and
  // no audio search is started.
  if (audio->isEnabled()) {
    IniRegistryWrite(QStringLiteral("ScanForAudioCD"), BoolToStr(audio->isChecked()));
    // The choice takes effect now: the audio Bible is looked for again,
    // on the media too only when the reader asked for that.
    InitialAudio(audio->isChecked());
    // Looked at after InitialAudio, so that the test sees the menu as the new search has left it.
    const QAction* audioMenu = main_.MainMenu()->Item(QStringLiteral("mnuAudio"));
    if (audioMenu == nullptr || !audioMenu->isEnabled()) AudioBibleDisable();
    AudioEnableMenu(main_);
  }
  QCheckBox* programMedium = Control<QCheckBox>("PreferencesScanForQelCD");
  if (programMedium->isEnabled())
    IniRegistryWrite(QStringLiteral("ScanForQelCD"), BoolToStr(programMedium->isChecked()));
  main_.FDoubleClickHyperlinks = box("PreferencesDoubleClick");
  // The windows hold their own copies of these settings. The loop must come after the main form's
  // fields are set and before MdiRefresh, which would otherwise lay text out with the old word
  // wrap.
  ForEachWindow([this](TMdiChild& window) {
    window.ShowHint = main_.FShowHints;
    window.PopMenuSetPowerUserOptions();
    window.ChildWordWrap = main_.FWordWrap;
  });
  // When the reader mode differs from the one at opening, the tool bar buttons have already been
  // set above, so this avoids doing it twice.
  if (hintsChanged && screenReader == FInitialScreenReader) SetButtons();
  if (redraw) MdiRefresh(kinds);
  // The window model is saved at once but needs a new start. FRestartRequired makes CmdExitClick
  // shut the program down; changing the box back does not clear it.
  if (box("PreferencesLegacyWindowsMdiApplicationModel") != LegacyMdiApplication) {
    LegacyMdiApplication = box("PreferencesLegacyWindowsMdiApplicationModel");
    SaveUserConfiguration();
    FRestartRequired = true;
  }
}

// ---- Tool bar ---------------------------------------------------------------------------

void TCustomise::FormInitToolBar() {
  Captions(this, kFormCustomToolBar,
           {"ToolBarShowToolBar", "ToolBarShowWindowToolBar", "ToolBarIconToolBar",
            "ToolBarSelectDefaultToolBar", "ToolBarShowStatusLine", "ToolBarShowTabs", "ToolBarIconSize",
            "ToolBarSmallIcons", "ToolBarMediumIcons", "ToolBarLargeIcons"});
  Control<QCheckBox>("ToolBarShowToolBar")->setChecked(main_.FShowToolBar);
  Control<QCheckBox>("ToolBarShowWindowToolBar")->setChecked(main_.FShowWindowsToolBar);
  Control<QCheckBox>("ToolBarShowStatusLine")->setChecked(main_.FShowStatusLine);
  Control<QCheckBox>("ToolBarShowTabs")->setChecked(main_.FShowTabs);
  // The hidden boxes are filled as well; a single tool bar row counts as the icon tool bar.
  Control<QCheckBox>("ToolBarIconToolBar")->setChecked(main_.FToolBarRows == 1);
  Control<QCheckBox>("ToolBarSelectDefaultToolBar")->setChecked(false);
  // 16 is small and 24 is medium; any other stored size is shown as large, and ApplyToolBar then
  // stores it as 32.
  const char* size = main_.FIconSize == 16   ? "ToolBarSmallIcons"
                     : main_.FIconSize == 24 ? "ToolBarMediumIcons"
                                             : "ToolBarLargeIcons";
  Control<QRadioButton>(size)->setChecked(true);
}

// Sorts the changes by what they cost. layout means that the bars must be arranged again,
// adjustWindows that each open window must also be resized; with neither set, the method ends
// without touching the screen layout.
void TCustomise::ApplyToolBar() {
  // Held until the method returns, so all the steps below fall within it.
  ScopedDesktopUpdate bracket;
  const int iconSize = Control<QRadioButton>("ToolBarSmallIcons")->isChecked()    ? 16
                       : Control<QRadioButton>("ToolBarMediumIcons")->isChecked() ? 24
                                                                                  : 32;
  bool layout = false;
  bool adjustWindows = false;
  if (iconSize != main_.FIconSize) {
    main_.FIconSize = iconSize;
    layout = true;
  }
  // Stores the box in the field and answers true only if that changed it. Each call has this side
  // effect, so the calls must not be joined in a way that could skip one.
  const auto take = [this](const char* name, bool& field) {
    const bool on = Control<QCheckBox>(name)->isChecked();
    if (on == field) return false;
    field = on;
    return true;
  };
  if (take("ToolBarShowTabs", main_.FShowTabs)) layout = adjustWindows = true;
  // The icons are loaded again at their new size.
  if (main_.FToolBarRows == 1 && layout && main_.ToolBar() != nullptr) main_.ToolBar()->RefreshButtons();
  // This and the following changes set layout after the icon test above, so showing or hiding a
  // bar does not load the icons again.
  if (take("ToolBarShowToolBar", main_.FShowToolBar)) layout = true;
  if (take("ToolBarShowWindowToolBar", main_.FShowWindowsToolBar)) {
    // The main form keeps this state in two fields; both must change together or they would
    // disagree.
    main_.FShowWindowToolBar = main_.FShowWindowsToolBar;
    layout = adjustWindows = true;
  }
  if (take("ToolBarShowStatusLine", main_.FShowStatusLine)) layout = true;
  if (adjustWindows) {
    ForEachWindow([](TMdiChild& window) {
      window.FormResize();
      window.ShowTabs();
    });
  }
  // Runs after the windows have been resized: the bars are arranged and their buttons set, then
  // the visible state is applied, and the windows are tiled last into the room that is left.
  if (layout) {
    TileToolBar();
    SetButtons();
    main_.ApplyShowToolBar();
    TileWindow();
  }
}

// ---- Printer ----------------------------------------------------------------------------

void TCustomise::FormInitPrinter() {
  Captions(this, kFormCustomPrinterOptions,
           {"PrinterLineSizeLab", "PrinterPageSizeLab", "PrinterLeftMarginLab", "PrinterTopMarginLab",
            "PrinterLineSpacingLab", "PrinterListLab", "CmdPOEnglishDefault", "CmdPOMetricDefault",
            "PrinterUnitsLab", "PrinterPrintInColour"});
  // In the order of printerSpins_. The boxes limit what they are given, so a stored line spacing
  // of 20 is shown as 50, and 50 is stored when the page is applied.
  const int32_t values[] = {Opt.printerLineSize, Opt.printerPageSize, Opt.printerLeftMargin,
                            Opt.printerTopMargin, Opt.printerLineSpacing};
  for (int i = 0; i < 5; ++i) printerSpins_[i]->setValue(values[i]);
  const QStringList printers = PrinterNames();
  // The system printers go in first and PDF last. ChoosePrinter and PrinterIndexOfRow both count
  // on that order.
  printers_->addItems(printers);
  printers_->addItem(PdfPrinterName());
  Control<QCheckBox>("PrinterPrintInColour")->setChecked(Opt.printInColour);
  const TPrinterChoice choice = ChoosePrinter(printers, Opt.printerIndex, GetDefaultPrinter());
  // Stored as soon as the dialog opens, so a number that no longer fits is replaced even if the
  // user leaves with Exit.
  Opt.printerIndex = choice.index;
  printers_->setEnabled(choice.listEnabled);
  Control<QWidget>("PrinterListLab")->setEnabled(choice.listEnabled);
  // A row of -1 means no printer could be settled on; the list then opens without a selection, and
  // printer fonts cannot be chosen.
  if (choice.row >= 0) printers_->setCurrentRow(choice.row);
}

void TCustomise::ApplyPrinter() {
  Opt.printerLineSize = printerSpins_[0]->value();
  Opt.printerPageSize = printerSpins_[1]->value();
  Opt.printerLeftMargin = printerSpins_[2]->value();
  Opt.printerTopMargin = printerSpins_[3]->value();
  Opt.printerLineSpacing = printerSpins_[4]->value();
  // A current row counts only while it is selected. The list holds one entry more than there are
  // system printers, hence count - 1: with three entries and row 2, the call is
  // PrinterIndexOfRow(2, 2), which is PDF.
  Opt.printerIndex = printers_->currentItem() != nullptr && printers_->currentItem()->isSelected()
                         ? PrinterIndexOfRow(printers_->currentRow(), printers_->count() - 1)
                         : -1;
  Opt.printInColour = Control<QCheckBox>("PrinterPrintInColour")->isChecked();
}

void TCustomise::CmdPOEnglishDefaultClick() {
  // The English and metric presets differ only in page size, 59 against 66. Line spacing, colour
  // and printer are left alone. Values that change mark the page through the watched boxes and
  // reach Opt when the page is applied.
  printerSpins_[0]->setValue(65);
  printerSpins_[1]->setValue(59);
  printerSpins_[3]->setValue(6);
  printerSpins_[2]->setValue(6);
}

void TCustomise::CmdPOMetricDefaultClick() {
  printerSpins_[0]->setValue(65);
  printerSpins_[1]->setValue(66);
  printerSpins_[3]->setValue(6);
  printerSpins_[2]->setValue(6);
}

// ---- Fonts ------------------------------------------------------------------------------

void TCustomise::FormInitFonts() {
  Captions(this, kFormCustomFonts,
           {"FontObjectsLab", "FontCharSetLab", "CmdFontCharSet", "CmdFontsSelect", "CmdDefaultFonts"});
  (void)GetMessage(kControlFontObjects);
  // The row number is what ApplyFonts switches on, so these eight lines must stand in the order of
  // its font objects.
  for (int i = 0; i < 8; ++i) fontObjects_->addItem(GetMessage(0));
  ClearExcessMessageLines();
  InitialFonts();
  // Gives the keyboard a starting row without selecting it. A selection here would call
  // FontObjectClick and enable Select Font before the user has chosen anything.
  fontObjects_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TCustomise::InitialFonts() {
  // Clearing may send the selection signal, but its handler ignores an empty selection, so the
  // button stays disabled after the next line.
  fontObjects_->clearSelection();
  selectFont_->setEnabled(false);
}

void TCustomise::FontObjectClick() {
  selectFont_->setEnabled(true);
}

void TCustomise::CmdFontsSelectClick() {
  // The font is stored and shown right away, so nothing is left over for OK or a page change to
  // apply.
  ApplyFonts();
  FChanged = false;
}

// Opens the font dialog for the selected object and lets it write straight into the options.
// chosen stays false on a cancel, and the saving and redrawing at the end are then skipped; the
// selection is cleared in either case.
void TCustomise::ApplyFonts() {
  const QList<QListWidgetItem*> selected = fontObjects_->selectedItems();
  if (selected.isEmpty()) return;
  const int object = fontObjects_->row(selected.first());
  // The printer fonts depend on a printer being current in the list of the printer page. Without
  // one those two cases do nothing at all.
  const bool printerChosen = printers_->currentRow() >= 0 && printers_->count() > 0;
  bool chosen = false;
  switch (object) {
    case foDisplay:
      chosen = chooseFont(this, 0, fdScreen, Opt.fontName, Opt.fontSize, Opt.fontStyle);
      // The desktop is saved inside this case, before the main form takes its new defaults; the
      // common save after the switch leaves this object out so that it is not done twice.
      if (chosen) {
        main_.SaveCurrentDesktop();
        DefaultFontNames[0] = Opt.fontName;
        SetDefaultWindowFontSize();
        SetFormDefaults(&main_);
      }
      break;
    case foFixedDisplay:
      // Name and size are the fixed font's own, but the style is the one of the display font:
      // making one bold makes the other bold too. The two printer fonts share their style in the
      // same way, and personal notes and the editor share both size and style.
      chosen = chooseFont(this, kFontFixedPitchOnly, fdScreen, Opt.fixedFontName, Opt.fixedFontSize,
                          Opt.fontStyle);
      break;
    case foPrinter:
      if (printerChosen)
        chosen =
            chooseFont(this, 0, fdPrinter, Opt.printerFontName, Opt.printerFontSize, Opt.printerFontStyle);
      break;
    case foFixedPrinter:
      if (printerChosen)
        chosen = chooseFont(this, kFontFixedPitchOnly, fdPrinter, Opt.printerFixedFontName,
                            Opt.printerFixedFontSize, Opt.printerFontStyle);
      break;
    case foPersonalNotes:
      chosen =
          chooseFont(this, 0, fdScreen, Opt.personalNotesFontName, Opt.editorFontSize, Opt.editorFontStyle);
      break;
    case foEditor:
      chosen = chooseFont(this, kFontFixedPitchOnly, fdScreen, Opt.editorFontName, Opt.editorFontSize,
                          Opt.editorFontStyle);
      break;
    case foMenu:
      chosen =
          chooseFont(this, 0, fdScreen, Opt.standardFontName, Opt.standardFontSize, Opt.standardFontStyle);
      if (chosen) {
        Opt.standardFontChosen = true;
        SetFormDefaults(&main_);
        SetFormDefaults(this);
      }
      break;
    case foFloating: {
      // Only the size is kept for floating windows; name and style are local and thrown away. The
      // size may not fall below the standard font: 8 chosen with a standard of 10 gives 10.
      QString name;
      uint8_t style = 0;
      int32_t size = Opt.floatingWindowFontSize;
      chosen = chooseFont(this, 0, fdScreen, name, size, style);
      if (chosen) {
        Opt.floatingWindowFontSize = std::max(size, Opt.standardFontSize);
        Opt.standardFontChosen = true;
      }
      break;
    }
    default:
      break;
  }
  if (chosen && object != foDisplay) main_.SaveCurrentDesktop();
  // The editor has to be told separately of a font that belongs to it or to the personal notes.
  if (chosen && (object == foEditor || object == foPersonalNotes)) BasicEditorSetFont();
  InitialFonts();
  if (chosen) MdiRefresh(kAllTextWindows);
}

void TCustomise::CmdDefaultFontsClick() {
  // Takes effect at once like a chosen font, without waiting for OK, and Exit does not take it
  // back.
  SetDefaultFonts(0);
  main_.SaveCurrentDesktop();
  SetFormDefaults(&main_);
  update();
  MdiRefresh(kAllTextWindows);
  FChanged = false;
}

// ---- Colours ----------------------------------------------------------------------------

void TCustomise::FormInitColours() {
  (void)GetMessage(kFormCustomSetColours);
  static const char* const kButtons[] = {"CmdText", "CmdHighLight", "CmdBackground", "CmdDefaults"};
  QString captions[4];
  // Read by hand instead of through Captions, because the first two captions are needed again
  // below as the text of the samples, there without their shortcut marks.
  for (int i = 0; i < 4; ++i) {
    captions[i] = GetMessage(0);
    SetCaptionForButton(Control<QPushButton>(kButtons[i]), captions[i]);
  }
  auto* label = Control<QLabel>("ColourObjectsLab");
  SetCaptionForLabel(label, GetMessage(0), colourClasses_);
  SetCaptionForButton(Control<QPushButton>("CmdApplyToAll"), GetMessage(0));
  SetCaptionForButton(Control<QPushButton>("CmdSetDefaultsForAllWindows"), GetMessage(0));
  for (int i = 0; i < 8; ++i) colourClasses_->addItem(GetMessage(0));
  ClearExcessMessageLines();
  sampleText_->setText(DeleteShortCutKey(captions[0]));
  sampleHighlight_->setText(DeleteShortCutKey(captions[1]));
  // Working copies for the page. The buttons change these and the sample shows them; Opt keeps the
  // old colours until ApplyColours, so Exit drops what was changed on the open page.
  FBackgroundColours = Opt.backgroundColour;
  FHighlightColours = Opt.highlightColour;
  FTextColours = Opt.textColour;
  colourClasses_->setCurrentRow(0);
  InitialColours();
}

void TCustomise::InitialColours() {
  // Set directly as well, because the list sends no signal when row 0 is current already. The
  // sample is painted here for the same reason.
  FColourClass = 0;
  colourClasses_->setCurrentRow(0);
  TX_Sample();
}

void TCustomise::ColourObjectClick(int colourClass) {
  // Kept within 0 to 7, the eight listed classes, because it is used as an index into the colour
  // arrays without further tests.
  FColourClass = static_cast<uint8_t>(std::clamp(colourClass, 0, 7));
  TX_Sample();
}

// Shared by the three colour buttons: `colours` is the working array to change, and `shown` the
// colour to start from when the option holds none of its own. A cancelled dialog returns before
// anything is stored or marked.
void TCustomise::EditColour(std::array<int32_t, kWindowClassCount>& colours, const QColor& shown) {
  // The dialog opens on the colour the sample shows, so that confirming it
  // unchanged keeps black text black.
  QColor colour = ColourOfOption(colours[FColourClass], shown);
  if (!chooseColour(this, colour)) return;
  // Packed with red in the lowest byte, then green, then blue. Red 255, green 128 and blue 0 give
  // 255 + 128 * 256 = 33023.
  colours[FColourClass] = static_cast<int32_t>(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
  FChanged = true;
  TX_Sample();
}

void TCustomise::CmdTextClick() {
  EditColour(FTextColours, Qt::black);
}
void TCustomise::CmdHighLightClick() {
  EditColour(FHighlightColours, Qt::black);
}
void TCustomise::CmdBackgroundClick() {
  EditColour(FBackgroundColours, Qt::white);
}

void TCustomise::CmdDefaultsClick() {
  // The three array entries are handed over to be filled in, for the chosen class only. Opt is not
  // touched until the page is applied.
  GetDefaultColours(FTextColours[FColourClass], FHighlightColours[FColourClass],
                    FBackgroundColours[FColourClass], FColourClass);
  FChanged = true;
  TX_Sample();
}

void TCustomise::CmdApplyToAllClick() {
  FChanged = true;
  // The pass over the chosen class copies its colours onto themselves. The sample need not be
  // painted again, since the class it shows keeps its colours.
  for (int i = 0; i < 8; ++i) {
    FTextColours[i] = FTextColours[FColourClass];
    FHighlightColours[i] = FHighlightColours[FColourClass];
    FBackgroundColours[i] = FBackgroundColours[FColourClass];
  }
}

void TCustomise::CmdSetDefaultsForAllWindowsClick() {
  FChanged = true;
  for (int i = 0; i < kWindowClassCount; ++i)
    GetDefaultColours(FTextColours[i], FHighlightColours[i], FBackgroundColours[i], i);
  TX_Sample();
}

// Paints both samples from the working copies for the current class, so it has to be called after
// each change of FColourClass or of that class's colours.
void TCustomise::TX_Sample() {
  if (sampleText_ == nullptr) return;
  const QColor background = ColourOfOption(FBackgroundColours[FColourClass], Qt::white);
  const auto paint = [&background](TStaticText* sample, int32_t text) {
    sample->setStyleSheet(QStringLiteral("background-color: %1; color: %2; padding: 4px;")
                              .arg(background.name(), ColourOfOption(text, Qt::black).name()));
    QFont font = sample->font();
    font.setPointSize(30);
    sample->setFont(font);
  };
  paint(sampleText_, FTextColours[FColourClass]);
  paint(sampleHighlight_, FHighlightColours[FColourClass]);
}

void TCustomise::ApplyColours() {
  // Tests FChanged itself, so callers must clear that flag after this call and not before it.
  if (!FChanged) return;
  for (int i = 0; i < 8; ++i) {
    Opt.backgroundColour[i] = FBackgroundColours[i];
    Opt.textColour[i] = FTextColours[i];
    Opt.highlightColour[i] = FHighlightColours[i];
  }
  main_.SaveCurrentDesktop();
  // Windows and editor are redrawn only after Opt holds the new colours, since this is where the
  // working copies have gone.
  ForEachWindow([](TMdiChild& window) { window.FormRedraw(); });
  BasicEditorSetColor();
  if (QWidget* bar = main_.ToolBarArea()) {
    QPalette palette = bar->palette();
    palette.setColor(QPalette::ButtonText, ColourOfOption(Opt.textColour[9], Qt::black));
    bar->setPalette(palette);
  }
}

// ---- Editor -----------------------------------------------------------------------------

void TCustomise::FormInitEditor() {
  Captions(
      this, kFormCustomEditor,
      {"PreferencesSmartMouseMove", "EditorVerseStyle", "EditorVerseStyleEnglish", "EditorVerseStyleFrench",
       "EditorVerseStyleGerman", "PreferencesWrapEditorText", "PreferencesEnglishGrammarCheck",
       "EditorTabSizeLab", "EditorMaximumLinesLab", "EditorSystemDictionaryLab", "EditorUserDictionaryLab"});
  // FormCreate has already lowered this flag, so it is raised again here; otherwise filling the
  // controls would count as changes by the user.
  building_ = true;
  Control<QCheckBox>("PreferencesSmartMouseMove")->setChecked(main_.FSmartMouseMove);
  static const char* const kStyles[] = {"EditorVerseStyleEnglish", "EditorVerseStyleFrench",
                                        "EditorVerseStyleGerman"};
  // A stored style outside 0 to 2 is moved to the nearest one, so 7 shows as the third style
  // instead of reading past the array.
  Control<QRadioButton>(kStyles[std::clamp(main_.FVerseStyle, 0, 2)])->setChecked(true);
  Control<QCheckBox>("PreferencesWrapEditorText")->setChecked(main_.FEditor.FEditorWrapText);
  Control<QCheckBox>("PreferencesEnglishGrammarCheck")->setChecked(main_.FEditor.FEditorEnglishGrammarCheck);
  Control<QSpinBox>("EditorTabSize")->setValue(Opt.editorTabSize);
  Control<QSpinBox>("EditorMaximumLines")->setValue(Opt.editorMaximumMemoLines);
  building_ = false;

  const QString current = IniRegistryRead(QStringLiteral("SystemSpellingDictionaryFileName"));
  // The system folder is used when it exists, even if it turns out to be empty; the user's folder
  // stands in only when it is missing.
  const QString folder = QDir(GetSystemSpellDictionaryPath()).exists() ? GetSystemSpellDictionaryPath()
                                                                       : GetUserSpellDictionaryPath();
  QStringList candidates = WordLists(folder);
  candidates.removeIf([](const QString& name) { return IsOriginalLanguageDictionary(name); });
  // Without a word list there is nothing to check spelling against, so both dictionary controls
  // and their labels are disabled and the user dictionary is not looked up.
  if (candidates.isEmpty()) {
    for (const char* name : {"EditorSystemDictionaryLab", "EditorUserDictionaryLab"})
      Control<QWidget>(name)->setEnabled(false);
    systemDictionaries_->setEnabled(false);
    userDictionary_->setEnabled(false);
  } else {
    for (const QString& name : candidates) {
      systemDictionaries_->addItem(name);
      if (CompareFileName(name, current) == 0)
        systemDictionaries_->setCurrentRow(systemDictionaries_->count() - 1);
    }
    // No list matches the stored name, so the first is taken. That is a choice the user has not
    // seen stored yet, hence the mark in FChanged.
    if (systemDictionaries_->currentRow() < 0) {
      systemDictionaries_->setCurrentRow(0);
      FChanged = true;
    }
    // Adding entries to an editable combo box can change its text, which would count as a change
    // by the user.
    building_ = true;
    userDictionary_->addItems(WordLists(GetUserSpellDictionaryPath()));
    QString user = IniRegistryRead(QStringLiteral("UserSpellingDictionaryFileName"));
    const bool chosen = !user.isEmpty();
    // A stored name is kept even if no such file was found, as the field takes free text.
    // Otherwise the first list in the user's folder is proposed, and User.Dct when there is none.
    if (!chosen)
      user = userDictionary_->count() > 0 ? userDictionary_->itemText(0) : QStringLiteral("User.Dct");
    userDictionary_->setEditText(user);
    building_ = false;
    if (!chosen) FChanged = true;
  }
  // Hidden and disabled, but the box still carries its value: ApplyEditor writes it back, limited
  // to its range of 50 to 2000.
  for (const char* name : {"EditorMaximumLines", "EditorMaximumLinesLab"}) {
    Control<QWidget>(name)->setVisible(false);
    Control<QWidget>(name)->setEnabled(false);
  }
}

void TCustomise::ApplyEditor() {
  main_.FSmartMouseMove = Control<QCheckBox>("PreferencesSmartMouseMove")->isChecked();
  main_.FVerseStyle = Control<QRadioButton>("EditorVerseStyleGerman")->isChecked()   ? 2
                      : Control<QRadioButton>("EditorVerseStyleFrench")->isChecked() ? 1
                                                                                     : 0;
  main_.FEditor.FEditorWrapText = Control<QCheckBox>("PreferencesWrapEditorText")->isChecked();
  main_.FEditor.FEditorEnglishGrammarCheck =
      Control<QCheckBox>("PreferencesEnglishGrammarCheck")->isChecked();
  Opt.editorTabSize = Control<QSpinBox>("EditorTabSize")->value();
  Opt.editorMaximumMemoLines = Control<QSpinBox>("EditorMaximumLines")->value();
  const QListWidgetItem* item = systemDictionaries_->currentItem();
  // Falls back from the current entry to the first one, and to an empty name when the list has
  // none.
  const QString system = item != nullptr                ? item->text()
                         : systemDictionaries_->count() ? systemDictionaries_->item(0)->text()
                                                        : QString();
  // Written only when the name differs, so that applying the page for another reason does not
  // clear the dictionary in use.
  if (system != IniRegistryRead(QStringLiteral("SystemSpellingDictionaryFileName"))) {
    IniRegistryWrite(QStringLiteral("SystemSpellingDictionaryFileName"), system);
    ClearSystemDictionary();
  }
  const QString user = userDictionary_->currentText().trimmed();
  // Puts the trimmed name back into the field, so that the user sees exactly what is compared and
  // stored below.
  userDictionary_->setEditText(user);
  if (user != IniRegistryRead(QStringLiteral("UserSpellingDictionaryFileName"))) {
    IniRegistryWrite(QStringLiteral("UserSpellingDictionaryFileName"), user);
    ClearUserDictionary();
  }
}

// ---- Pages and buttons ------------------------------------------------------------------

void TCustomise::ApplyPage(uint8_t page) {
  // The number is the page to apply, which need not be the one on view: PageControlChange passes
  // the page being left.
  switch (page) {
    case pgPreferences:
      ApplyPreferences();
      break;
    case pgToolBar:
      ApplyToolBar();
      break;
    case pgPrinter:
      ApplyPrinter();
      break;
    case pgColours:
      ApplyColours();
      break;
    case pgEditor:
      ApplyEditor();
      break;
    default:
      break;  // fonts act when chosen
  }
}

void TCustomise::PageControlChange() {
  if (building_) return;
  // The tab widget has moved on already, but FCurrentPage still names the page being left. It must
  // be applied before the number is renewed below, or the wrong page would be stored.
  if (FChanged) ApplyPage(FCurrentPage);
  FChanged = false;
  FCurrentPage = static_cast<uint8_t>(pages_->currentIndex() + 1);
  lastPage_ = pages_->currentIndex();
  // Fonts and colours start afresh on each visit: no font object selected, and the first colour
  // class shown. The colours edited earlier stay in the working copies.
  if (FCurrentPage == pgFonts) InitialFonts();
  if (FCurrentPage == pgColours) InitialColours();
}

void TCustomise::CmdOKClick() {
  if (FChanged) {
    // ApplyPage does nothing for fonts, so that page is handled apart: an object still selected
    // opens its font dialog now.
    if (FCurrentPage == pgFonts)
      ApplyFonts();
    else
      ApplyPage(FCurrentPage);
  }
  FChanged = false;
  // The dialog leaves the screen before the desktop is made anew; CmdExitClick then closes it and
  // sees to a restart if one is needed.
  hide();
  (void)CreateNewDesktop();
  CmdExitClick();
}

// Drops what is unsaved on the open page, but pages left earlier have been applied already and
// stay so. A window model changed on one of them still shuts the program down here.
void TCustomise::CmdExitClick() {
  if (FRestartRequired) ShutDownProgram();
  hide();
  close();
}

void TCustomise::CmdHelpClick() {
  // Page numbers start at 1 and the table at 0: page 2 takes entry 1, topic 108. The number is
  // limited to 1 to 6 before it is used as an index.
  TB_Help(kPageHelp[std::clamp<int>(FCurrentPage, 1, 6) - 1]);
}

void TCustomise::FormKeyDown(int& key, int shiftState) {
  // A key that moved to another tab is set to 0 to mark it as used, and the base form does not get
  // to see it.
  if (NextTabPage(pages_, key, shiftState)) {
    key = 0;
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}
