#pragma once
// The shared enumerations, records and dynamic arrays every subsystem passes
// around, and the program-wide state that no window owns. InitialQELTypes sets
// the state up at start-up; nothing here touches a file or a window.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// The kind of a module as the windows and the engine see it.
enum TNoteType : uint8_t {
  GRK = 0,   // Greek lexicon
  HEB = 1,   // Hebrew lexicon
  TPC = 2,   // topics and books
  IMG = 3,   // images
  NTS = 4,   // notes and commentaries
  VSN = 5,   // Bible text
  MMP = 6,   // media player
  SMP = 7,   // sound player
  WE = 8,    // outside documents opened through the desktop
  DOC = 9,   // document reader
  LAT = 10,  // Latin dictionary program
  PPC = 11,  // handheld edition
  ADB = 12,  // audio Bible
  ntReserved13 = 13,
  ntReserved14 = 14,
  ntUndefined = 15,
};

// The name of a note type as desktop and notes control files store it
// ("ntGRK" ... "ntADB", "nt???" for undefined); the two reserved values
// have no name (empty text). A value above 15 is named as undefined.
QString NoteTypeToStr(uint8_t noteType);
// The inverse: the note type whose name equals the text exactly (case
// matters); ntUndefined for any other text, the empty text included.
uint8_t StrToNoteType(const QString& text);

// Index of a module among the modules of its note type; -1 is the default
// module of that type. (note type, note pointer) names a module everywhere.
using TNotePtr = int32_t;
constexpr TNotePtr kDefaultNotePtr = -1;

// The kind of a text window.
enum TChildType : uint8_t { ctXRF = 0, ctSCH = 1, ctVSN = 2, ctNTS = 3, ctIMG = 4 };

// One value per main-menu command. Reserved values keep their numbers.
enum TMenuItems : uint8_t {
  miUndefined,
  mimnuFile,
  miFileOpen,
  miFileOpenUserMaterial,
  miEditCurrentNote,
  miEditAnnotateVerse,
  miEditNote,
  miEditModule,
  miEditTextFile,
  miEditVerseList,
  miFileImport,
  miImportModule,
  miImportVerseList,
  miFileExport,
  miExportModule,
  miExportVerseList,
  miExportVerses,
  miPrint,
  miPrintSetPrinterOptions,
  miFileExit,
  mimnuEdit,
  miEditTools,
  miEditModuleCheck,
  miEditCompileModule,
  miEditConversionTools,
  miEditCut,
  miEditCopy,
  miEditPaste,
  mimnuSearch,
  miSearchForPhrase,
  miSearchForWord,
  miSearchBookMark,
  mimnuView,
  miViewPassage,
  miViewVerseList,
  miViewNote,
  miViewDefinition,
  miViewLibrary,
  miViewTopic,
  miViewDictionary,
  miViewMaps,
  miViewNext,
  miViewPrevious,
  miViewBibleStories,
  miViewCrossReferences,
  miOptionsStrongs,
  miOptionsFootnotes,
  miOptionsVariants,
  miOptionsParagraphMode,
  miOptionsFloatingWindowLookup,
  miOptionsFloatingWindowWordLookup,
  miViewApplyProjectorOptions,
  miViewMeditationAid,
  mimnuWindow,
  miWindowTileDefault,
  miWindowTileCascade,
  miWindowTileHorizontal,
  miWindowTileVertical,
  miWindowTileVerticalHorizontal,
  miWindowTileQelStyle,
  miWindowTileSingleWindow,
  miWindowTileCustomCascade,
  miWindowSynchroniseScrolling,
  miWindowOpenNewWindow,
  miWindowCloseAllWindows,
  miWindowArrangeIcons,
  miWindowResourcesMenu,
  miDeskTopLoad,
  mimnuTools,
  miToolsUserMaterialTools,
  miToolsCustomise,
  miToolsCreateUserMaterial,
  miToolsCopyCDFilesToDisk,
  miToolsDeleteFilesFromDisk,
  miToolsModuleStatus,
  miToolsBackup,
  miToolsRestore,
  miToolsAddSupplementaryMaterial,
  miReserved78,
  miToolsPDASync,
  miToolsDirectoryBackup,
  miToolsReconfigureSystem,
  miToolsDiagnostics,
  miToolsDiagnosticsTestPrinter,
  miToolsDiagnosticsTestMouse,
  miToolsDiagnosticsTestVGA,
  miToolsDiagnosticsTestAudio,
  miToolsDiagnosticsTestCDRom,
  miToolsDiagnosticsWindowsResources,
  miToolsResetProgram,
  miToolsCalendar,
  miToolsAstroCalendar,
  mimnuLibrary,
  miLibraryIndicies,
  miLibrarySelectionPreferences,
  mimnuAudio,
  miAudioReadCurrentVerse,
  miAudioStartReadingFromCurrentVerse,
  mimnuHelp,
  miHelpGettingStartedTutorial,
  miHelpWhatisNew,
  miHelpTableOfContents,
  miHelpTechSupport,
  miHelpWebSite,
  miReserved104,
  miHelpOrdering,
  miHelpSubmitErrorReport,
  miHelpCheckForUpdates,
  miHelpHallOfShame,
  miHelpAbout,
  miHypertext,
  miUnknown,
};
static_assert(miToolsPDASync == 79 && miHelpOrdering == 105 && miUnknown == 111);

// The commands that have a menu item and a caption line in message 223.
constexpr int kFirstMenuCommand = 1;
constexpr int kLastMenuCommand = 109;
constexpr bool IsMenuItemsSubSet(int item) {
  return item >= kFirstMenuCommand && item <= kLastMenuCommand;
}

using TFontCharSet = int32_t;

// A verse list: element 0 is the count n, elements 1..n absolute verse
// numbers (1..31102). Engine lists may hold a 0 between two verses (through)
// and 31103 + m (switch to module m); a search result carries a trailer of
// token records after its entries. Never empty: an empty list is {0}.
using TVerseListArray = std::vector<int32_t>;
TVerseListArray EmptyVerseList();

using TAltVersion = std::vector<int32_t>;
using TStringArray = QStringList;
using TFileNames = QStringList;
using TInt32DynArray = std::vector<int32_t>;

struct TNoteFindResult {
  int32_t noteKey = 0;
  int32_t position = 0;
  QString text;
};
using TNoteFindResults = std::vector<TNoteFindResult>;

// One parsed hypertext item, filled by the hypertext parser.
struct THT {
  QString language;  // three letters
  uint8_t noteType = ntUndefined;
  int32_t noteNumber = 0;  // note number or absolute verse
  int32_t modulePtr = kDefaultNotePtr;
  uint8_t linkedNoteType = ntUndefined;
  QString secondText;
  std::array<uint8_t, 3> flags{};  // flags[0] is cleared before every parse
  uint8_t linkKind = 0;            // 0 single target, 2 verse list
  TVerseListArray verseList = EmptyVerseList();
};

// One user tool bar button. The button control itself belongs to the main
// window and is kept there, index for index.
struct TButtons {
  QString iconKey;        // the icon loaded now; emptied whenever it must be loaded again
  int32_t iconSize = 0;   // the tool bar icon size the glyph was loaded for
  uint8_t command = 0;    // 1..109 a menu command, 110 miHypertext, 0 none, 111 obsolete
  QString iconName;       // icon file name without extension; "F" + (index + 1) when none was chosen
  uint16_t shortCut = 0;  // the key: a virtual-key code with the Shift, Ctrl and Alt bits
  QString hypertext;      // the link a hypertext button runs
  QString hint;           // a hypertext button's hint text
};

// A caret position of a text control: x and y in pixels, y counted from the
// top of the first visible line; z is the index of the token under the
// caret, -1 while it is not resolved. The origin caret is (0, 0, -1).
struct TCaretPosition {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = -1;
};

// A module's markup replacement list.
struct TReplaceList {
  bool loaded = false;
  QStringList find;
  QStringList replace;  // same length and order as find
};

// Font style bits, as the option fields keep them.
enum TFontStyleBit : uint8_t {
  fsBold = 1 << 0,
  fsItalic = 1 << 1,
  fsUnderline = 1 << 2,
  fsStrikeOut = 1 << 3,
};

// Window classes of the display, indexing the colour fields of TOpt.
constexpr int kWindowClassCount = 10;
// Text window kinds whose font size is kept apart.
constexpr int kWindowFontSizeCount = 9;
// The text sizes of the text windows, in points: the size buttons keep to
// them, and a desktop that holds another is not followed.
constexpr int32_t kTextSizeMinimum = 8;
constexpr int32_t kTextSizeMaximum = 100;
constexpr bool IsTextSize(int32_t points) {
  return points >= kTextSizeMinimum && points <= kTextSizeMaximum;
}

// The program options; one global instance, Opt. The desktop code stores it
// as key=value lines. Field numbers in the comments are those the option
// dialogs and desktop files refer to.
struct TOpt {
  QString language = QStringLiteral("***");                    // 1
  bool standardFontChosen = false;                             // 2
  bool useUSSpellings = false;                                 // 3
  QString standardFontName;                                    // 4
  QString standardFixedFont;                                   // 5
  uint8_t standardFontStyle = 0;                               // 6
  int32_t standardFontSize = 8;                                // 7
  QString fontName;                                            // 8
  int32_t fontSize = 10;                                       // 9
  std::array<int32_t, kWindowFontSizeCount> windowFontSize{};  // 10
  uint8_t fontStyle = 0;                                       // 11
  QString fixedFontName;                                       // 12
  int32_t fixedFontSize = 10;                                  // 13
  QString printerFontName;                                     // 14
  int32_t printerFontSize = 11;                                // 15
  int32_t printerFixedFontSize = 10;                           // 16
  uint8_t printerFontStyle = 0;                                // 17
  QString printerFixedFontName;                                // 18
  bool printInColour = false;                                  // 19
  QString editorFontName;                                      // 20
  int32_t editorFontSize = 9;                                  // 21
  uint8_t editorFontStyle = 0;                                 // 22
  int32_t editorTabSize = 0;                                   // 23
  int32_t editorMaximumMemoLines = 0;                          // 24
  int32_t floatingWindowFontSize = 8;                          // 25
  QString personalNotesFontName;                               // 26
  std::array<int32_t, kWindowClassCount> backgroundColour{};   // 27
  std::array<int32_t, kWindowClassCount> textColour{};         // 28
  std::array<int32_t, kWindowClassCount> highlightColour{};    // 29
  int32_t printerLeftMargin = 0;                               // 30
  int32_t printerTopMargin = 0;                                // 31
  int32_t printerLineSize = 0;                                 // 32
  int32_t printerPageSize = 0;                                 // 33
  int32_t printerLineSpacing = 0;                              // 34
  int32_t printerIndex = -1;                                   // 35
  QString printer;                                             // 36
};

// Display flag bits of DisplayFlags.
enum TDisplayFlagBit : uint8_t {
  dfStrongs = 1 << 0,
  dfFootnotes = 1 << 1,
  dfVariants = 1 << 2,
};

// The program's version as the start-up sets ProgramVersion. The module
// compiler stamps it into every module it writes, also when it runs without
// the start-up (the command-line builder).
inline constexpr char kProgramVersionText[] = "4.28";

// Program-wide state. Set by InitialQELTypes; owners named in the comments
// change it later. GUI thread only.
extern QString ProgramVersion;                          // "4.28"
extern int32_t ProgramVersionNumber;                    // 428000000
extern QString ProgramDate;                             // set by the start-up from the program file
extern QString ProductName;                             // "Lumvera Bible"
extern QString SPPath, CDPath, HDPath, SDPath, UDPath;  // the five paths; set by the catalogue
extern TOpt Opt;
extern TVerseListArray CurrentVerseList;
extern TVerseListArray UserVerseList;
extern TNotePtr DefaultVersion;
extern TAltVersion AltVersions;
extern uint8_t DisplayFlags;
extern bool ReconfigureAtShutdown;
extern QString ObsoleteVersionDirectories;
extern QString LanguageDefaultVersion;
extern int32_t CDPathCount;
// The program medium's folders of the language groups chosen: entries 1 to
// CDPathCount; entry 0 is a copy of entry 1.
extern std::array<QString, 11> CDGroupFolders;
extern int32_t PrintVerseLimit;
extern int32_t ExportVerseLimit;
extern int32_t ExportFlagsLimit;
extern QString SystemVariableFont;
extern QString SystemFixedFont;
extern std::array<QString, 13> DefaultFontNames;  // by font slot: 0 text, 1 Greek, 2 Hebrew

// The installer texts of the chosen language, indexes 0 to 34. They stay
// empty until the language form loads them (29 starts with a built-in
// English text); the core reads a few of them (12 the folder-creation
// failure, 29 the advice appended to failed writes, 31 the text appended to
// every copied error message).
extern std::array<QString, 35> InstallMessages;

extern const std::array<QString, 5> ImageFileExtensions;
extern const std::array<QString, 9> FormattingCodePairs;

// Start-up hook, once, after the string lists, Unicode tables and system
// layer are initialised.
void InitialQELTypes();

// Resets the default fonts and sizes of Opt. `window` is a window handle
// whose fonts may be listed; -1 means none, and every font test then fails.
void SetDefaultFonts(int window);

// Copies Opt's display font size into the nine per-window sizes.
void SetDefaultWindowFontSize();

// The three-letter code of the user's language, "***" when it is not one
// the program ships.
QString SetDefaultUserLanguage();
QString LanguageCodeForPrimaryId(int primaryLanguageId);

// ProgramVersion without points, cut or padded with "0" to 7 characters.
QString ProgramRevisionCode();

// Computes the version number as ProgramVersionNumber holds it.
int32_t VersionNumberFromText(const QString& version);

// The default Greek and Hebrew fonts: "Times New Roman"; on the
// compatibility branches, when it is not installed but Liberation Serif
// is, "Liberation Serif".
QString GreekFont();
QString HebrewFont();

// True when `level` is the current user level (1 developer, 0 everyone else).
bool Userlevel(uint8_t level);

// Developer level with a "MyComputer.Id" file in the user data folder.
bool IsMyComputer();

// Does nothing; a place to stop in a debugger.
bool BreakPoint();

// For tests and the start-up: whether the developer setting was found. The
// setting is the environment variable QEL_DEVELOPER=1, read by InitialQELTypes.
void SetDeveloperSetting(bool on);

// Sizes of the display (9), fixed (13), editor (21) and standard (7) fonts
// by the work-area height of the main window's monitor.
struct TDefaultFontSizes {
  int display;
  int fixed;
  int editor;
  int standard;
};
TDefaultFontSizes DefaultFontSizesForScreenHeight(int workAreaHeight);
