#pragma once
// The Customise dialog: the reader's preferences on six pages (Preferences,
// Tool Bar, Printer, Fonts, Colours, Editor). A page's changes stay in its
// controls until the page is left or OK is pressed; then they go into the
// main window's settings and the options, which the desktop keeps, and into
// User.Ini for the few settings that must be known before a desktop loads.
// Font choices act at once. Tools > Customise opens it on Preferences, File
// > Set Printer Options on Printer. GUI thread only.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "core/QelTypes.h"
#include "core/VBForms.h"

class QCheckBox;
class QColor;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TMdiForm;
class TMdiLink;
class TStaticText;

// The verse label style of verse-list windows and the reference style of
// window titles follow the menu-caption style: long cross-reference
// captions (3) give full book names in both, else the labels take the
// module's book abbreviations and the titles the default ones.
void SetReferenceStyles(TMdiLink& main, int standardMenuCaptions);
void SetReferenceStyles(TMdiForm& main);

// The printer list offers the system's printers and after them the PDF
// file printer. The printer it preselects: the stored index when one is
// stored (a printer's index, or kPdfPrinterIndex), else the printer named
// like the system's default printer (-1 when none). A single system printer
// is the one when none is stored; with no system printer the PDF file
// printer is the one, and the list is then not offered. `row` is the
// preselected row of the list, -1 for none.
struct TPrinterChoice {
  int index = -1;
  int row = -1;
  bool listEnabled = true;
};
TPrinterChoice ChoosePrinter(const QStringList& systemPrinters, int storedIndex,
                             const QString& defaultPrinter);
// The stored index of a row of the printer list.
int PrinterIndexOfRow(int row, int systemPrinters);
// The name of the printer the printing system selects now; empty when none.
QString GetDefaultPrinter();

// Screen-reader defaults: the floating look-ups off (on when leaving the
// mode), full book names, long captions with the mode and plain ones
// without, pasting into the word processor off with it, and new windows
// opened only without it.
void SetDefaultsForScreenReader(TMdiForm& main, bool on);

class TCustomise : public TForm {
 public:
  enum TPage : uint8_t { pgPreferences = 1, pgToolBar, pgPrinter, pgFonts, pgColours, pgEditor };
  // The font objects of the Fonts page, in list order.
  enum TFontObject : int {
    foDisplay,
    foFixedDisplay,
    foPrinter,
    foFixedPrinter,
    foPersonalNotes,
    foEditor,
    foMenu,
    foFloating,
  };

  explicit TCustomise(TMdiForm& main, QWidget* parent = nullptr);

  // Makes the page current without applying anything.
  void FormInit(uint8_t page);
  void FormKeyDown(int& key, int shiftState) override;

  void CmdOKClick();
  void CmdExitClick();
  void CmdHelpClick();

  // Page changes, as the tab control reports them.
  void PageControlChange();

  // The common dialogs, replaceable so that a test can answer them.
  std::function<bool(QWidget*, uint32_t, uint8_t, QString&, int32_t&, uint8_t&)> chooseFont;
  std::function<bool(QWidget*, QColor&)> chooseColour;
  // The printers offered (the system's printers by default).
  static QStringList PrinterNames();

  bool FChanged = false;
  uint8_t FCurrentPage = pgPreferences;
  bool FRestartRequired = false;
  bool FInitialScreenReader = false;
  uint8_t FColourClass = 0;
  std::array<int32_t, kWindowClassCount> FBackgroundColours{}, FHighlightColours{}, FTextColours{};

  QTabWidget* Pages() const { return pages_; }
  // A control by its component name (findChild), for the callers' tests.
  template <typename T>
  T* Control(const char* name) const {
    return findChild<T*>(QString::fromLatin1(name));
  }

  // The colour routines of the Colours page.
  void ColourObjectClick(int colourClass);
  void CmdTextClick();
  void CmdHighLightClick();
  void CmdBackgroundClick();
  void CmdDefaultsClick();
  void CmdApplyToAllClick();
  void CmdSetDefaultsForAllWindowsClick();
  // The Fonts page.
  void FontObjectClick();
  void CmdFontsSelectClick();
  void CmdDefaultFontsClick();
  // The Printer page's paper presets.
  void CmdPOEnglishDefaultClick();
  void CmdPOMetricDefaultClick();

 private:
  void FormCreate();
  void BuildPreferences();
  void BuildToolBar();
  void BuildPrinter();
  void BuildFonts();
  void BuildColours();
  void BuildEditor();
  void FormInitPreferences();
  void FormInitToolBar();
  void FormInitPrinter();
  void FormInitFonts();
  void FormInitColours();
  void FormInitEditor();
  void ApplyPage(uint8_t page);
  void ApplyPreferences();
  void ApplyToolBar();
  void ApplyPrinter();
  void ApplyFonts();
  void ApplyColours();
  void ApplyEditor();
  void InitialFonts();
  void InitialColours();
  void TX_Sample();
  void MenuCaptionBoxClicked(QCheckBox* other);
  // `shown` is what the sample shows for a colour of 0.
  void EditColour(std::array<int32_t, kWindowClassCount>& colours, const QColor& shown);
  // Marks the page changed whenever the control is edited.
  void WatchChanges(QWidget* control);
  QCheckBox* AddBox(QWidget* page, const char* name);

  TMdiForm& main_;
  QTabWidget* pages_ = nullptr;
  bool FInClick = false;
  bool building_ = true;
  int lastPage_ = 0;

  QCheckBox* menuCaptions_ = nullptr;
  QCheckBox* menuBookNames_ = nullptr;
  // The two caption boxes as the page showed them: the caption styles change
  // only when the reader (or the screen-reader mode) changed a box.
  bool shownCaptions_ = false;
  bool shownBookNames_ = false;
  QSpinBox* printerSpins_[5] = {};
  QListWidget* printers_ = nullptr;
  QListWidget* fontObjects_ = nullptr;
  QPushButton* selectFont_ = nullptr;
  QListWidget* colourClasses_ = nullptr;
  TStaticText* sampleText_ = nullptr;
  TStaticText* sampleHighlight_ = nullptr;
  QListWidget* systemDictionaries_ = nullptr;
  QComboBox* userDictionary_ = nullptr;
};
